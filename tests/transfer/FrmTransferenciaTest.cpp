/*
 * Covers two transfer windows through the keyboard and mouse. The patient import lists each
 * refused line with a summary in its message box, and that text can be copied to the clipboard.
 * The consolidated export stops with a duplicate list while two records share competence,
 * procedure and source. Once the duplicate is gone it writes its file and closes. The presenter
 * records message boxes and answers file dialogs, and contar() reads the database to confirm what
 * was stored.
 */
#include "support/QtPrinters.h"
#include "ui/WindowTesting.h"
#include "care/Referencias.h"
#include "ui/MaskEdit.h"
#include "ui/MemoMensagens.h"
#include "consistency/FrmDuplicadosConsolidados.h"
#include "support/JanelasModais.h"
#include "transfer/ArquivoTroca.h"
#include "transfer/FrmExportarAtendimentoConsolidado.h"
#include "transfer/FrmImportarPaciente.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

class FrmTransferenciaTeste : public ReferenciasTeste
{
protected:
    // Full path in the temporary folder for a file name.
    QString caminho(const QString& nome) const { return QDir(pasta.path()).filePath(nome); }

    qint64 contar(const QString& sql)
    {
        // Reads one count, then commits so the read leaves no transaction open.
        const qint64 n = dm.QIRO01().selectValue(sql).toInt();
        dm.QIRO01().transaction().commit();
        return n;
    }

    QTemporaryDir pasta;
};

} // namespace

TEST_F(FrmTransferenciaTeste, ImportarPacientePeloTecladoECopiarAMensagem)
{
    TFrmImportarPaciente janela(dm);
    EXPECT_EQ(janela.LbMensagem->text(), "Mensagem");
    EXPECT_EQ(janela.BtnTexto->text(), "Copiar Texto da Mensagem");
    EXPECT_EQ(janela.FiltroArquivo, "Documentos Txt (.txt) (*.txt)");
    ASSERT_TRUE(showActive(janela));
    EXPECT_TRUE(janela.EdtArquivo->hasFocus());
    // Copying is disabled until an import has produced text to copy.
    EXPECT_FALSE(janela.BtnTexto->isEnabled());

    // Importing with an empty path gives exactly one warning and nothing else.
    QTest::keyClick(janela.BtnImportar, Qt::Key_Space);
    EXPECT_EQ(presenter.texts(), QStringList{"ARQUIVO NÃO INFORMADO!"});
    EXPECT_EQ(presenter.boxes.back().title, "AVISO");

    PacienteArquivo pedro;
    pedro.nome = "PEDRO";
    // A line of the full patient width, blank except a prontuario of twelve zeros, which the
    // import reports and skips.
    const QString semProntuario = QString(ArquivoTroca::LarguraPaciente, u' ').replace(0, 12, "000000000000");
    QFile f(caminho("pacientes.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A header line, then two data lines, each ending in CRLF, written as Latin-1 bytes.
    f.write((ArquivoTroca::CabecalhoPaciente() + "\r\n" + ArquivoTroca::LinhaPaciente("42", pedro).linha + "\r\n"
             + semProntuario + "\r\n")
                .toLatin1());
    f.close();

    QTest::keyClicks(janela.EdtArquivo, f.fileName());
    QTest::keyClick(janela.BtnImportar, Qt::Key_Space);
    EXPECT_EQ(presenter.texts().last(), "IMPORTADO COM SUCESSO!");
    EXPECT_EQ(presenter.boxes.back().title, "SUCESSO");
    EXPECT_EQ(janela.MemoMsg->toPlainText(),
              QStringList({" Linha 2 - NÃO IMPORTADA", " ->ERRO NO PRONTUARIO! 000000000000", QString(34, u'-'), "",
                           "RESUMO:", "Total de Linha: 2", "Total SEM ERRO: 1", "Total COM ERRO: 1"})
                  .join(u'\n'));
    EXPECT_EQ(janela.Progresso->value(), janela.Progresso->maximum());
    EXPECT_TRUE(janela.BtnImportar->isEnabled());
    // "42" is stored left-padded to twelve digits.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_PACIENTE WHERE NU_PRONTUARIO = '000000000042'"), 1);

    ASSERT_TRUE(janela.BtnTexto->isEnabled());
    QTest::keyClick(janela.BtnTexto, Qt::Key_Space);
    EXPECT_EQ(presenter.texts().last(), "TEXTO COPIADO!");
    EXPECT_EQ(presenter.boxes.back().title, "SUCESSO");
    // The clipboard receives the memo text as it is.
    EXPECT_EQ(QApplication::clipboard()->text(), janela.MemoMsg->toPlainText());
}

TEST_F(FrmTransferenciaTeste, ExportarConsolidadoMostraADuplicidadeEDepoisExportaEFecha)
{
    // Two records that differ only in key share competence 202403, type C, procedure and source
    // 10, which the export treats as a duplicate.
    for (int sq : {20, 21})
        dm.QIRO01().execute(QStringLiteral("INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO,"
                                           " CO_FONTE_REMUNERACAO, TP_INFORMACAO, TP_ZYV, QT_ATENDIMENTO, ST_ATENDIMENTO)"
                                           " VALUES (%1, '202403', 'C', '0301010072', '10', 'D', 'S', 1, '0')")
                                .arg(sq));
    // Committed before the window is built, so its checks find both records.
    dm.QIRO01().transaction().commit();

    TFrmExportarAtendimentoConsolidado janela(dm);
    EXPECT_EQ(janela.windowTitle(), "Exportar Atendimento Consolidado");
    ASSERT_TRUE(showActive(janela));
    EXPECT_TRUE(janela.MskCMPT->hasFocus());

    QStringList vistas;
    // The duplicate window is expected to open once during the key presses; the second lambda
    // records its title and closes it.
    EXPECT_EQ(ComJanelasModais<TFrmDuplicadosConsolidados>(
                  [&] {
                      QTest::keyClicks(janela.MskCMPT, "032024");
                      // Enter in the competence mask moves focus on, and the next Enter presses
                      // the focused control, which starts the export.
                      QTest::keyClick(janela.MskCMPT, Qt::Key_Return);
                      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                  },
                  [&](TFrmDuplicadosConsolidados& duplicados) {
                      vistas << duplicados.windowTitle();
                      duplicados.close();
                  }),
              1);
    EXPECT_EQ(vistas, QStringList{"Os Registros devem ser corrigidos no Cadastro de Atendimento Consolidado"});
    // After the duplicate list, one warning follows, no save dialog opens and the window stays up.
    EXPECT_EQ(presenter.texts(), QStringList{"EXISTE DUPLICIDADE NO ATENDIMENTO CONSOLIDADO!\r\nCORRIGIR PARA EXPORTAR!"});
    EXPECT_EQ(presenter.boxes.back().title, "ATENÇÃO");
    EXPECT_TRUE(presenter.dialogs.empty());
    EXPECT_TRUE(janela.isVisible());

    // Removing one of the pair clears the duplicate, so the next export goes through.
    dm.QIRO01().execute("DELETE FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO = 21");
    dm.QIRO01().transaction().commit();
    const QString destino = caminho("consolidado.txt");
    presenter.answerFile(destino);
    QTest::mouseClick(janela.BtnExportar, Qt::LeftButton);
    EXPECT_EQ(presenter.texts().last(), "EXPORTAÇÃO CONCLUÍDA!");
    EXPECT_EQ(presenter.boxes.back().title, "SUCESSO");
    ASSERT_EQ(presenter.dialogs.size(), 1u);
    // The save dialog filters on "*.Txt" and suggests its own file name; after success the window
    // closes itself.
    EXPECT_EQ(presenter.dialogs.back().filter, "*.Txt");
    EXPECT_EQ(QFileInfo(presenter.dialogs.back().initialPath).fileName(), "QIRO01_Consolidado.txt");
    EXPECT_FALSE(janela.isVisible());
    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The single remaining record becomes one CRLF-ended line.
    EXPECT_EQ(f.readAll(), "C1234567202403030101007200110000000\r\n");
}
