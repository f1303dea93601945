/*
 * Drives the two import windows from the keyboard against the reference database.
 * TFrmImportarRemessa rejects a whole file when any line is bad, shows and saves the error log,
 * and after a good file shows a protocol preview. TFrmImportarArquivoVYX checks the code in the
 * file name before replacing the competence. SetUp empties 03/2024 and sets the record sequence
 * generator to 100; `arquivo` writes files into a temporary folder and `contar` reads one number
 * from the database.
 */
#include "care/Referencias.h"
#include "ui/WindowTesting.h"
#include "submission/ArquivoRemessa.h"
#include "submission/FrmImportarArquivoVYX.h"
#include "submission/FrmImportarRemessa.h"
#include "submission/FrmRelProtocolo.h"
#include "support/JanelasModais.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

class FrmImportacaoTeste : public ReferenciasTeste
{
protected:
    void SetUp() override
    {
        ReferenciasTeste::SetUp();
        if (HasFatalFailure())
            return;
        // Each test starts with no records in 03/2024, so the counts afterwards come only from the
        // import.
        dm.QIRO01().execute("DELETE FROM TB_ATENDIMENTO WHERE DT_CMPT = '202403'");
        dm.QIRO01().transaction().commit();
        // The generator starts from a known value before the imports insert records.
        dm.QIRO01().executeDefinition("SET GENERATOR GEN_ATENDIMENTO_SEQ TO 100");
    }

    QString arquivo(const QString& nome, const QByteArray& conteudo)
    {
        const QString caminho = QDir(pasta.path()).filePath(nome);
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return caminho;
    }

    // Types the file's name, goes on with Enter to the browse button and with Tab past it to
    // "Importar", then presses it with Enter.
    static void importarPeloTeclado(TFrmPadraoImportar& janela, const QString& caminho)
    {
        QTest::keyClicks(janela.EdtArquivo, caminho);
        QTest::keyClick(janela.EdtArquivo, Qt::Key_Return);
        // Enter in the name field leaves focus on the browse button, so one Tab reaches Importar.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // ASSERT so that a wrong tab order does not press whatever other widget has focus.
        ASSERT_EQ(QApplication::focusWidget(), janela.BtnImportar);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    qint64 contar(const QString& sql)
    {
        // Returns the first value as an integer and commits, as SetUp does after its statement.
        const qint64 n = dm.QIRO01().selectValue(sql).toInt();
        dm.QIRO01().transaction().commit();
        return n;
    }

    QTemporaryDir pasta;
};

// An ambulatory record of 03/2024 in the remessa layout; `prontuario` all zeros makes it refused.
QByteArray linhaRemessa(const char* prontuario)
{
    // Starts from 609 spaces and overwrites fields at 0-based offsets: the leading 38 characters,
    // two 8-character dates, a 2-character code, the 12-character prontuário at 178, a name at 205
    // and three zeros at 506. CR LF is appended at the end.
    QByteArray l(609, ' ');
    l.replace(0, 38, "2024031234567I0301010072000001100000000");
    l.replace(38, 8, "05032024");
    l.replace(46, 8, "00000000");
    l.replace(54, 2, "01");
    l.replace(178, 12, prontuario);
    l.replace(205, 5, "MARIA");
    l.replace(506, 3, "000");
    return l + "\r\n";
}

} // namespace

TEST_F(FrmImportacaoTeste, RemessaComErroMostraOLogQueSalvarGravaECertaMostraOProtocolo)
{
    TFrmImportarRemessa janela(dm);
    EXPECT_EQ(janela.windowTitle(), "Importar Remessa");
    EXPECT_EQ(janela.LbAtencao->text(),
              "Atenção: O Arquivo de Remessa a ser importado precisa está de acordo com Layout do QIRO01!");
    ASSERT_TRUE(showActive(janela));
    EXPECT_TRUE(janela.EdtArquivo->hasFocus());
    EXPECT_FALSE(janela.BtnSalvar->isVisible());
    EXPECT_FALSE(janela.BtnProtocolo->isVisible());

    // Space on Importar with the name blank only warns.
    QTest::keyClick(janela.BtnImportar, Qt::Key_Space);
    EXPECT_EQ(presenter.texts(), QStringList{"ARQUIVO NÃO INFORMADO!"});

    importarPeloTeclado(janela, arquivo("ERRADA.txt", linhaRemessa("000000000002") + linhaRemessa("000000000000")));
    EXPECT_EQ(presenter.texts().last(), QString::fromUtf8("ARQUIVO COM ERRO! DEVERÁ SER CORRIGIDO!"));
    EXPECT_EQ(presenter.boxes.back().title, "ERRO");
    EXPECT_EQ(janela.PagCentral->currentWidget(), janela.TabErro);
    EXPECT_FALSE(janela.BtnImportar->isEnabled());
    EXPECT_TRUE(janela.BtnSalvar->isVisible());
    EXPECT_TRUE(janela.BtnSalvar->hasFocus());
    EXPECT_TRUE(janela.MemoErro->toPlainText().contains(" ERRO 1 Linha: 2\n")) << janela.MemoErro->toPlainText().toStdString();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE DT_CMPT = '202403'"), 0);

    const QString log = QDir(pasta.path()).filePath("erros.txt");
    // The save dialog's answer is queued before Salvar is pressed.
    presenter.answerFile(log);
    QTest::keyClick(janela.BtnSalvar, Qt::Key_Space);
    ASSERT_FALSE(presenter.dialogs.empty());
    EXPECT_EQ(presenter.dialogs.back().title, "Salvar Erros");
    EXPECT_EQ(QFileInfo(presenter.dialogs.back().initialPath).fileName(), "LogErroImportacaoRemessa.Txt");
    QFile salvo(log);
    ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
    const QByteArray conteudo = salvo.readAll();
    // The memo separates lines with a newline, while the saved file uses CR LF.
    EXPECT_TRUE(conteudo.startsWith(" OBS: Para melhor visualiza\xE7\xE3o, utilize o Bloco de Notas.\r\n \r\n ERRO 1 Linha: 2\r\n"));

    // Opened again, a good file loads, shows its protocol and offers it again.
    TFrmImportarRemessa outra(dm);
    ASSERT_TRUE(showActive(outra));
    presenter.boxes.clear();
    QStringList titulos;
    // Exactly one protocol preview is expected while the import runs; the callback closes it so
    // the import can return.
    EXPECT_EQ(ComJanelasModais<TFrmRelProtocolo>(
                  [&] { importarPeloTeclado(outra, arquivo("CERTA.txt", linhaRemessa("000000000002"))); },
                  [&](TFrmRelProtocolo& previa) {
                      titulos << previa.relatorio().cabecalho.titulo;
                      previa.close();
                  }),
              1);
    EXPECT_EQ(titulos, QStringList{"Protocolo de Atendimentos Importados"});
    // The first message reports the import and the second reports the protocol file that was
    // saved.
    EXPECT_EQ(presenter.texts(), (QStringList{"IMPORTADO COM SUCESSO!", "ARQUIVO SALVO NA PASTA PROTOCOLO!"}));
    EXPECT_EQ(presenter.boxes.front().title, QString::fromUtf8("INFORMAÇÃO"));
    EXPECT_EQ(presenter.boxes.back().title, "SUCESSO");
    EXPECT_TRUE(outra.BtnProtocolo->isVisible());
    EXPECT_TRUE(outra.BtnImportar->isEnabled());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE DT_CMPT = '202403'"), 1);
    // BtnProtocolo opens the same preview again.
    EXPECT_EQ(ComJanelasModais<TFrmRelProtocolo>([&] { QTest::mouseClick(outra.BtnProtocolo, Qt::LeftButton); },
                                                 [&](TFrmRelProtocolo& previa) { previa.close(); }),
              1);
}

TEST_F(FrmImportacaoTeste, VyxDeOutroEstabelecimentoNaoMudaNadaEOCertoSubstituiACompetencia)
{
    TFrmImportarArquivoVYX janela(dm);
    EXPECT_EQ(janela.windowTitle(), "Importar Arquivo .VYX");
    EXPECT_EQ(janela.LbAtencao->text(), "Atenção! O arquivo .VYX é a produção enviada ao Gestor. Caso exista na "
                                        "competência atendimento não enviado, ele será excluído!");
    ASSERT_TRUE(showActive(janela));
    EXPECT_TRUE(janela.EdtArquivo->hasFocus());
    EXPECT_TRUE(janela.BtnImportar->isEnabled());

    // A record already in 03/2024 that a successful import is expected to remove.
    dm.QIRO01().execute("INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO,"
                        " CO_FONTE_REMUNERACAO, QT_ATENDIMENTO, TP_INFORMACAO, TP_ZYV, ST_ATENDIMENTO)"
                        " VALUES (50, '202403', 'C', '0301010072', '10', 3, 'D', 'S', '0')");
    dm.QIRO01().transaction().commit();
    const QByteArray linha = "C202403021102003600000910000000\r\n";
    // The file name starts with a code other than 1234567.
    importarPeloTeclado(janela, arquivo("7654321202403.VYX", linha));
    EXPECT_EQ(presenter.texts(), QStringList{"VRAK DO ARQUIVO DIFERENTE DO VRAK CADASTRADO!"});
    EXPECT_EQ(presenter.boxes.back().title, "AVISO");
    // The name is there to be corrected, not "Fechar" to be pressed by the next Enter.
    EXPECT_TRUE(janela.EdtArquivo->hasFocus());
    // Record 50 is still there after the refused file.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO = 50"), 1);

    janela.EdtArquivo->clear();
    janela.EdtArquivo->setFocus();
    // Same content, under a name that starts with the registered code.
    importarPeloTeclado(janela, arquivo("1234567202403.VYX", linha));
    EXPECT_EQ(presenter.texts().last(), "IMPORTADO COM SUCESSO!");
    EXPECT_EQ(presenter.boxes.back().title, QString::fromUtf8("INFORMAÇÃO"));
    EXPECT_TRUE(janela.BtnImportar->isEnabled());
    EXPECT_FALSE(janela.BtnSalvar->isVisible());
    // The existing record is gone, and the competence now holds the file's record with quantity 9.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO = 50"), 0);
    EXPECT_EQ(contar("SELECT QT_ATENDIMENTO FROM TB_ATENDIMENTO WHERE DT_CMPT = '202403'"), 9);
}
