/*
 * Tests the export of one competence to a QIRO01 file, both through ExportacaoCompetenciaQiro01
 * and through the TFrmExportarQIRO01 window. The fixture adds five records of 05/2024 to the
 * reference database. `exportar` runs Executar with a chooser that records the proposed file name
 * and answers with the given path, plus progress callbacks that store the total and the count
 * done. The tests check the order and content of the lines, that the database and folder are left
 * unchanged, which results stop before a file is asked for, and the window's keyboard path and
 * messages.
 */
#include "ui/WindowTesting.h"
#include "care/Referencias.h"
#include "ui/MaskEdit.h"
#include "submission/ExportacaoCompetenciaQiro01.h"
#include "submission/FrmExportarQIRO01.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

// 05/2024 holds a record in every status, consolidated and individual ones interleaved by key: an
// individual with its exit date, one without it after it, and one whose patient row is missing.
class ExportacaoTeste : public ReferenciasTeste
{
protected:
    void SetUp() override
    {
        ReferenciasTeste::SetUp();
        // Skips the inserts when the base fixture has already failed.
        if (HasFatalFailure())
            return;
        const char* colunas = "INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO,"
                              " CO_FONTE_REMUNERACAO, CO_OPERADORA, NU_PRONTUARIO, DT_ADMISSAO, DT_SAIDA, CO_MODALIDADE,"
                              " DS_PROCEDIMENTO_GENERICO, TP_INFORMACAO, TP_ZYV, QT_ATENDIMENTO, ST_ATENDIMENTO) VALUES ";
        for (const char* valores : {
                 "(21, '202405', 'I', '0301010072', '01', NULL, '000000000002', '2024-05-02', '2024-05-03', '01', NULL, 'D', 'S', 1, '0')",
                 "(22, '202405', 'C', '0301010072', '01', NULL, NULL, NULL, NULL, NULL, NULL, 'D', 'S', 7, '1')",
                 "(23, '202405', 'I', '0303010037', '01', NULL, '000000000005', '2024-05-03', NULL, '02', NULL, 'D', 'S', 1, '2')",
                 "(24, '202405', 'C', '0101010010', '02', '123456', NULL, NULL, NULL, NULL, NULL, 'D', 'S', 999, '3')",
                 "(25, '202405', 'I', '0301010072', '01', NULL, '000000000099', '2024-05-04', '2024-05-04', '01',"
                 " 'CURATIVO ESPECIAL', 'I', 'N', 1, '3')",
             })
            dm.QIRO01().execute(QString::fromLatin1(colunas) + QString::fromLatin1(valores));
        // Committed so the rows are in place before any test exports.
        dm.QIRO01().transaction().commit();
    }

    // The export of 05/2024 (or `cmpt`) to `arquivo`, remembering what it asked and reported.
    ResultadoExportacao exportar(const QString& arquivo, const QString& cmpt = "05/2024", const QString& vrak = "1234567")
    {
        // Cleared on every call, so a test that exports several times sees only the last call's
        // file requests and progress.
        propostos.clear();
        total = feitos = 0;
        AcompanhamentoExportacao a;
        a.definirTotal = [this](qint64 t) { total = t; };
        a.avancar = [this](qint64 f) { feitos = f; };
        ExportacaoCompetenciaQiro01 e(dm.QIRO01(), vrak);
        // When `arquivo` is empty the chooser answers with an empty path, which the tests expect
        // as Cancelada.
        return e.Executar(cmpt, [&](const QString& proposto) {
            propostos << proposto;
            return arquivo;
        }, a);
    }

    void alterar(const QString& sql)
    {
        dm.QIRO01().execute(sql);
        dm.QIRO01().transaction().commit();
    }

    static QByteArray ler(const QString& caminho)
    {
        QFile f(caminho);
        // A missing or unreadable file reads as empty bytes instead of failing here.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Hidden files are listed too, so a temporary file left beside the output would show up.
    QStringList arquivosNaPasta() const { return QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden); }

    TempFolder pasta;
    QStringList propostos;
    qint64 total = 0, feitos = 0;
};

} // namespace

TEST_F(ExportacaoTeste, TodasAsSituacoesConsolidadosPrimeiroCadaUmNaOrdemDaChave)
{
    const QString arquivo = pasta.file("saida.txt");
    const ResultadoExportacao r = exportar(arquivo);
    ASSERT_EQ(r.situacao, ResultadoExportacao::Concluida) << r.motivo.toStdString();
    // All five records are exported, whatever their status.
    EXPECT_EQ(r.exportados, 5);
    // The proposed name is QIR01_, then the competence as yyyyMM, then the code.
    EXPECT_EQ(propostos, QStringList{"QIR01_202405_1234567.txt"});
    EXPECT_EQ(total, 5);
    EXPECT_EQ(feitos, 5);
    EXPECT_EQ(ExportacaoCompetenciaQiro01::Aviso(r).texto, "EXPORTADO COM SUCESSO!");

    const QByteArray bytes = ler(arquivo);
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    // Dropping the final CR LF before splitting gives exactly one item per record, with no empty
    // last item.
    const QStringList linhas = QString::fromLatin1(bytes.chopped(2)).split("\r\n");
    ASSERT_EQ(linhas.size(), 5) << bytes.toStdString();
    // Consolidated lines come first, 22 then 24, followed by the individuals 21, 23 and 25 in key
    // order. Each starts with competence, code, type, procedure, a 3-digit quantity, the source
    // and the operator.
    EXPECT_EQ(linhas.at(0), "2024051234567C0301010072007" "01" "000000");    // 22
    EXPECT_EQ(linhas.at(1), "2024051234567C0101010010999" "02" "123456");    // 24
    EXPECT_EQ(linhas.at(2).left(35), "2024051234567I0301010072001" "01" "000000"); // 21
    EXPECT_EQ(linhas.at(3).left(35), "2024051234567I0303010037001" "01" "000000"); // 23
    EXPECT_EQ(linhas.at(4).left(35), "2024051234567I0301010072001" "01" "000000"); // 25
    // Individual lines are 604 wide; the consolidated ones were already compared whole at 35.
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(linhas.at(i).size(), 604) << i;

    // The dates: the one without exit date after one with it writes zeros, not the previous date.
    EXPECT_EQ(linhas.at(2).mid(35, 16), "02052024" "03052024");
    EXPECT_EQ(linhas.at(3).mid(35, 16), "03052024" "00000000");
    // Index 203 is column 204, where the 70-character name starts.
    EXPECT_EQ(linhas.at(3).mid(203, 70).trimmed(), "JOAO DA COSTA");
    // No patient row: blanks and zeros of the patient's widths, the description still at 505.
    const QString semPaciente = QString(15, '0') + QString(70, ' ') + "00000000" + "0" + QString(45, ' ')
                                + "00000000" + "000000" + "00";
    // Column 177 holds the 12-digit prontuário.
    EXPECT_EQ(linhas.at(4).mid(176, 12), "000000000099");
    // From column 189 the 155 patient columns hold zero and blank fillers; in this layout a
    // missing birth date is 00000000.
    EXPECT_EQ(linhas.at(4).mid(188, 155), semPaciente);
    // From index 504 to the end is the 100-character description: 17 characters followed by 83
    // spaces.
    EXPECT_EQ(linhas.at(4).mid(504), "CURATIVO ESPECIAL" + QString(83, ' '));

    // Nothing changed in the database, and nothing but the file was left in its folder.
    QString situacoes;
    for (const db::Row& l : dm.QIRO01().select("SELECT ST_ATENDIMENTO FROM TB_ATENDIMENTO WHERE DT_CMPT = '202405'"
                                               " ORDER BY SQ_ATENDIMENTO"))
        situacoes += l.at(0).toString();
    dm.QIRO01().transaction().commit();
    // The statuses are read back in key order 21-25 and are unchanged.
    EXPECT_EQ(situacoes, "01233");
    EXPECT_EQ(arquivosNaPasta(), QStringList{"saida.txt"});
}

// A quantity this layout cannot hold stops the export naming the record; the file the user chose
// is left as it was (or never appears), and no part of the new one stays beside it.
TEST_F(ExportacaoTeste, ValorQueNaoCabeRecusaAExportacaoENaoDeixaArquivo)
{
    // A quantity of 1500 needs 4 digits, but this layout has 3.
    alterar("UPDATE TB_ATENDIMENTO SET QT_ATENDIMENTO = 1500 WHERE SQ_ATENDIMENTO = 23");
    const QString anterior = pasta.write("anterior.txt", "ANTERIOR\r\n");
    // The export runs once over a file that already exists and once over a new name.
    for (const QString& arquivo : {anterior, pasta.file("novo.txt")}) {
        SCOPED_TRACE(arquivo.toStdString());
        const ResultadoExportacao r = exportar(arquivo);
        EXPECT_EQ(r.situacao, ResultadoExportacao::Falhou);
        EXPECT_EQ(r.motivo, QStringLiteral("ATENDIMENTO 23: O VALOR DE QT_ATENDIMENTO NÃO CABE NAS 3 POSIÇÕES DO ARQUIVO!"));
        const UFuncoes::Aviso aviso = ExportacaoCompetenciaQiro01::Aviso(r);
        EXPECT_EQ(aviso.titulo, "ERRO");
        EXPECT_TRUE(aviso.texto.endsWith(r.motivo));
        // Only the file that was there before remains; the new one never appears.
        EXPECT_EQ(arquivosNaPasta(), QStringList{"anterior.txt"});
    }
    EXPECT_EQ(ler(anterior), "ANTERIOR\r\n");
}

TEST_F(ExportacaoTeste, SemProducaoSemArquivoOuSemEstabelecimentoNadaEGravado)
{
    const struct
    {
        const char* caso;
        QString cmpt, arquivo, vrak;
        ResultadoExportacao::Situacao situacao;
        QString aviso;
        bool perguntou; // the file was asked for
    } casos[] = {
        {"sem produção", "06/2024", "x.txt", "1234567", ResultadoExportacao::SemProducao, "NÃO EXISTE PRODUÇÃO!", false},
        {"competência inválida", "13/2024", "x.txt", "1234567", ResultadoExportacao::CompetenciaInvalida,
         "COMPETÊNCIA INVÁLIDA!", false},
        {"diálogo cancelado", "05/2024", "", "1234567", ResultadoExportacao::Cancelada, "EXPORTAÇÃO CANCELADA!", true},
        {"sem estabelecimento", "05/2024", "x.txt", "", ResultadoExportacao::Falhou,
         "ARQUIVO NÃO EXPORTADO!\r\nESTABELECIMENTO NÃO CADASTRADO!", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // An empty name in the table makes the chooser return an empty path, as a cancelled dialog
        // does.
        const ResultadoExportacao r = exportar(c.arquivo.isEmpty() ? QString() : pasta.file(c.arquivo), c.cmpt, c.vrak);
        EXPECT_EQ(r.situacao, c.situacao);
        EXPECT_EQ(ExportacaoCompetenciaQiro01::Aviso(r).texto, c.aviso);
        // Only the cancelled case reached the file request. No production, an invalid competence
        // and a blank code all stop before it.
        EXPECT_EQ(propostos.size(), c.perguntou ? 1 : 0);
        EXPECT_TRUE(arquivosNaPasta().isEmpty());
    }
}

TEST_F(ExportacaoTeste, JanelaExportaPeloTecladoEDizQuandoNadaFoiGravado)
{
    TFrmExportarQIRO01 janela(dm);
    ASSERT_TRUE(showActive(janela));
    EXPECT_EQ(janela.windowTitle(), "Exportar para o QIRO01");
    EXPECT_TRUE(janela.MskCMPT->hasFocus());
    EXPECT_EQ(janela.Gauge1->value(), 0);

    // Tab from the competence goes to Exportar, then to Fechar, then wraps back to the competence.
    EXPECT_EQ(percursoDoTab(janela.MskCMPT, 3), (QStringList{"BtnExportar", "BtnFechar", "MskCMPT"}));

    // A blank competence does nothing.
    QTest::mouseClick(janela.BtnExportar, Qt::LeftButton);
    EXPECT_TRUE(presenter.boxes.empty());
    EXPECT_TRUE(presenter.dialogs.empty());

    // Enter in the competence moves focus to Exportar, and Enter there runs the export. Each run
    // must show exactly one message, which is why the boxes are cleared first.
    const auto exportarPeloTeclado = [&](const char* cmpt) {
        presenter.boxes.clear();
        janela.MskCMPT->setFocus();
        janela.MskCMPT->clear();
        QTest::keyClicks(janela.MskCMPT, cmpt);
        QTest::keyClick(janela.MskCMPT, Qt::Key_Return);
        EXPECT_TRUE(janela.BtnExportar->hasFocus());
        QTest::keyClick(janela.BtnExportar, Qt::Key_Return);
        EXPECT_EQ(presenter.boxes.size(), 1u);
    };

    exportarPeloTeclado("062024");
    EXPECT_EQ(presenter.boxes.at(0).title, "AVISO");
    EXPECT_EQ(presenter.boxes.at(0).text, QStringLiteral("NÃO EXISTE PRODUÇÃO!"));
    EXPECT_EQ(presenter.boxes.at(0).icon, MessageIcon::Warning);
    EXPECT_TRUE(presenter.dialogs.empty());
    // After the warning, focus returns to the competence so it can be corrected.
    EXPECT_TRUE(janela.MskCMPT->hasFocus());

    // The save dialog cancelled: told so, and no file.
    exportarPeloTeclado("052024");
    // The save dialog is shown with the proposed name, and since no answer has been queued yet, it
    // ends as cancelled.
    ASSERT_EQ(presenter.dialogs.size(), 1u);
    EXPECT_EQ(presenter.dialogs.at(0).mode, FileDialogRequest::Mode::Save);
    EXPECT_EQ(presenter.dialogs.at(0).filter, "*.Txt");
    EXPECT_EQ(QFileInfo(presenter.dialogs.at(0).initialPath).fileName(), "QIR01_202405_1234567.txt");
    EXPECT_EQ(presenter.boxes.at(0).text, QStringLiteral("EXPORTAÇÃO CANCELADA!"));
    EXPECT_NE(presenter.boxes.at(0).text, "EXPORTADO COM SUCESSO!");
    EXPECT_EQ(janela.MskCMPT->text(), "052024"); // kept, to try again
    EXPECT_TRUE(arquivosNaPasta().isEmpty());

    const QString arquivo = pasta.file("QIR01_202405_1234567.txt");
    // Queues this path, inside the temp folder, as the dialog's next answer.
    presenter.answerFile(arquivo);
    exportarPeloTeclado("052024");
    EXPECT_EQ(presenter.boxes.at(0).title, "SUCESSO");
    EXPECT_EQ(presenter.boxes.at(0).text, "EXPORTADO COM SUCESSO!");
    EXPECT_EQ(presenter.boxes.at(0).icon, MessageIcon::Information);
    // Five lines, each ending in CR LF.
    EXPECT_EQ(ler(arquivo).count("\r\n"), 5);
    // After a success the progress bar is back at 0 and the competence is cleared for the next
    // one.
    EXPECT_EQ(janela.Gauge1->value(), 0);
    EXPECT_TRUE(janela.MskCMPT->text().isEmpty());
    EXPECT_TRUE(janela.MskCMPT->hasFocus());
}
