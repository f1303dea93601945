/*
 * Tests submission generation end to end against a fixture database holding five records of
 * 05/2024. GeracaoRemessa::Executar reads the competence's records and writes the text file inside
 * a ZIP, plus .VYX and AGR_ notice files. It then marks the exported records, records the run in
 * TB_REMESSA and TB_EXPORTA, and saves a protocol and a backup. The fixture injects a fixed clock
 * and collects the memo lines, and its helpers read back files, statuses and counts. Other tests
 * cover a pending record, an invalid competence, a run without movement, reruns within one second,
 * failures after the files exist, a lock held by another connection, the window flow and a server
 * lost mid-run.
 */
#include "care/Referencias.h"
#include "submission/ArquivoCompactado.h"
#include "submission/FrmGerarArquivo.h"
#include "submission/FrmRelProtocolo.h"
#include "submission/GeracaoRemessa.h"
#include "support/FirebirdServer.h"
#include "support/SemRede.h"
#include "support/JanelasModais.h"
#include "ui/WindowTesting.h"
#include "ui/MaskEdit.h"

#include <QDir>
#include <QFile>
#include "ui/MemoMensagens.h"
#include <QProgressBar>
#include <QPushButton>
#include <QStringDecoder>
#include <QTest>
#include <optional>

namespace {

const QString kNumero = QStringLiteral("1234567202405");

// A competence (05/2024) of the small reference set: an ambulatory record with a notifiable CID, a
// hospital stay, a consolidated record (all verified), one in error, and an individual record still
// open (no discharge, status "0"), which neither stops nor enters the submission.
class GeracaoTeste : public ReferenciasTeste
{
protected:
    // Adds the notifiable CID and records 11 to 15, whose ST_ATENDIMENTO starts as 2, 3, 2, 1, 0,
    // so "23210" is the untouched state that situacoes() reports.
    void SetUp() override
    {
        ReferenciasTeste::SetUp();
        if (HasFatalFailure())
            return;
        // The CID goes through the QIRO01TABS connection and the records through QIRO01, and each
        // is committed before any generation runs.
        dm.QIRO01TABS().execute("INSERT INTO TB_CID VALUES ('A90', 'DENGUE', 'I', '2', '0')");
        dm.QIRO01TABS().transaction().commit();
        const char* colunas = "INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO,"
                              " CO_FONTE_REMUNERACAO, NU_PRONTUARIO, DT_ADMISSAO, DT_SAIDA, CO_MODALIDADE, CO_CID_PRINCIPAL,"
                              " TP_INFORMACAO, TP_ZYV, QT_ATENDIMENTO, ST_ATENDIMENTO) VALUES ";
        // Record 11 stores its CID in lower case, 'a90', yet its notice shows A90-DENGUE. Record
        // 12 is already at status 3 and is still read and exported. Record 13 is consolidated with
        // quantity 7, 14 is in error, and 15 has no DT_SAIDA.
        for (const char* valores : {
                 "(11, '202405', 'I', '0301010072', '7', '000000000002', '2024-05-02', '2024-05-02', '01', 'a90', 'D', 'S', 2, '2')",
                 "(12, '202405', 'I', '0303010037', '01', '000000000005', '2024-05-03', '2024-05-09', '02', 'Z000', 'D', 'S', 1, '3')",
                 "(13, '202405', 'C', '0301010072', '01', NULL, NULL, NULL, NULL, NULL, 'C', 'S', 7, '2')",
                 "(14, '202405', 'I', '0301010072', '01', '000000000003', '2024-05-04', '2024-05-04', '01', NULL, 'D', 'S', 1, '1')",
                 "(15, '202405', 'I', '0303010037', '01', '000000000003', '2024-05-20', NULL, '02', NULL, 'D', 'S', 1, '0')",
             })
            dm.QIRO01().execute(QString::fromLatin1(colunas) + QString::fromLatin1(valores));
        dm.QIRO01().transaction().commit();
    }

    // Runs one generation with the fixed clock and an emptied memo; the default competence is
    // given as MM/YYYY.
    ResultadoGeracao gerar(const QString& cmpt = "05/2024")
    {
        memo.clear();
        GeracaoRemessa g(dm);
        // The injected clock makes the protocol name predictable, as the 03062024_143005 part
        // checked below shows.
        g.Agora = [this] { return agora; };
        AcompanhamentoGeracao a;
        // Every line the generation reports is appended in order, so tests can check its last
        // lines and what follows "Fim".
        a.registrar = [this](const QString& l) { memo << l; };
        return g.Executar(cmpt, a);
    }

    QString pasta() const { return GeracaoRemessa::PastaCompetencia(dm.PastaSistema, "202405"); }
    QString arquivo(const QString& nome) const { return QDir(pasta()).filePath(nome); }

    static QByteArray ler(const QString& caminho)
    {
        QFile f(caminho);
        // A missing or unreadable file yields an empty array, which then fails the comparison that
        // uses it.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The submission text file, as the secretariat opens it.
    QByteArray textoDoArquivo() const
    {
        // Extracts the .TXT from the competence's archive with the submission password configured
        // on dm.
        return ArquivoCompactado::LerInteiro(arquivo(kNumero + ".ZIP"), kNumero + ".TXT", dm.SenhaArquivoRemessa, 1 << 20);
    }

    qint64 contar(const QString& sql)
    {
        // Reads the first column of the first row; the commit closes this read before the next
        // step of the test.
        const qint64 n = dm.QIRO01().select(sql).at(0).at(0).toInt();
        dm.QIRO01().transaction().commit();
        return n;
    }
    QString situacoes()
    {
        QStringList s;
        // One character per record, in SQ_ATENDIMENTO order, so the fourth character is always
        // record 14.
        for (const db::Row& r : dm.QIRO01().select("SELECT ST_ATENDIMENTO FROM TB_ATENDIMENTO WHERE DT_CMPT = '202405'"
                                                   " ORDER BY SQ_ATENDIMENTO"))
            s << r.at(0).toString();
        dm.QIRO01().transaction().commit();
        return s.join(QString());
    }

    // The moment Agora returns. Protocol names carry it, but DT_REMESSA comes out as 10/04/2024,
    // so the history date does not come from it.
    QDateTime agora{QDate(2024, 6, 3), QTime(14, 30, 5)};
    QStringList memo;
};

} // namespace

TEST_F(GeracaoTeste, GeraArquivosMarcaExportadosEGuardaHistoricoResumoProtocoloEBackup)
{
    const ResultadoGeracao r = gerar();
    ASSERT_EQ(r.situacao, ResultadoGeracao::Concluida) << r.motivo.toStdString();
    EXPECT_EQ(r.numero, kNumero);
    // Records 11, 12 and 13 are read; 14 (status 1) and 15 (open) are not.
    EXPECT_EQ(r.lidos, 3);
    EXPECT_EQ(situacoes(), "33310"); // exported; the one in error and the open one untouched

    const QByteArray texto = textoDoArquivo();
    const QList<QByteArray> linhas = texto.split('\n');
    ASSERT_EQ(linhas.size(), 5) << texto.toStdString(); // four lines, each ended by CR LF
    // The header has HEADER, then a 1 where the run without movement has 0, then the competence
    // 202405 and the code 1234567.
    EXPECT_EQ(linhas.at(0), "HEADER12024051234567" "2033\r");
    EXPECT_EQ(linhas.at(1).size(), 601);
    // Record 11's line is 601 bytes counting its CR, and starts with type I, competence 202405 and
    // procedure 0301010072.
    EXPECT_TRUE(linhas.at(1).startsWith("I2024050301010072000002070000000205202402052024"));
    EXPECT_EQ(linhas.at(2).size(), 601);
    // The consolidated record 13 ends the file, with its quantity 7 written as 000007.
    EXPECT_EQ(linhas.at(3), "C202405030101007200000701000000\r"); // 31 characters
    EXPECT_TRUE(linhas.at(4).isEmpty());
    // The .VYX is the same lines without the header; the text file lives only in the archive.
    EXPECT_EQ(ler(arquivo(kNumero + ".VYX")), texto.mid(texto.indexOf('\n') + 1));
    EXPECT_FALSE(QFile::exists(arquivo(kNumero + ".TXT")));
    // The notice exists because record 11's CID is notifiable. It is Windows-1252 text, and each
    // entry is closed by a row of 112 asterisks.
    EXPECT_EQ(QStringDecoder("windows-1252").decode(ler(arquivo("AGR_" + kNumero + ".TXT"))),
              "PACIENTE: MARIA DA SILVA\r\nADMISSÃO: 02/05/2024\r\nAGRAVO..: A90-DENGUE\r\n" + QString(112, u'*') + "\r\n");
    // Nothing of the private folder is left beside the competence's.
    EXPECT_EQ(QDir(QDir(dm.PastaSistema).filePath("ARQUIVO")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"202405"});

    // Ambulatory: 1 record (with discharge), 2 procedures; hospital 1; consolidated 1 record, 7.
    const db::Row h = dm.QIRO01().select("SELECT QT_ATENDIMENTO_AMBULATORIAL, QT_PROCEDIMENTO_AMBULATORIAL,"
                                         " QT_ATENDIMENTO_HOSPITAL, QT_REGISTRO_CONSOLIDADO, QT_ATENDIMENTO_CONSOLIDADO,"
                                         " QT_TOTAL_ATENDIMENTO, QT_REGISTRO_LIDO, QT_REGISTRO_INSERIDO, ST_REMESSA,"
                                         " TP_REMESSA, DT_REMESSA FROM TB_REMESSA").at(0);
    QStringList valores;
    for (int i = 0; i < 11; ++i)
        valores << h.at(i).toString();
    // The total of 10 adds procedures, hospital stays and consolidated quantity: 2 + 1 + 7.
    // TP_REMESSA is E, the generated type.
    EXPECT_EQ(valores.join(' '), "1 2 1 1 7 10 3 3 1 E 10/04/2024");
    // The export summary keeps the same total of 10 for the competence.
    EXPECT_EQ(contar("SELECT QT_ATENDIMENTO_TOTAL FROM TB_EXPORTA WHERE DT_CMPT = '202405'"), 10);

    EXPECT_TRUE(r.erroProtocolo.isEmpty()) << r.erroProtocolo.toStdString();
    EXPECT_TRUE(QFile::exists(r.protocolo));
    // The name carries competence 202405 and the injected moment 03/06/2024 14:30:05, written as
    // 03062024_143005.
    EXPECT_TRUE(QFileInfo(r.protocolo).fileName().startsWith("PROTOCOLO_EXP_202405_2033_03062024_143005"));
    EXPECT_TRUE(r.erroBackup.isEmpty()) << r.erroBackup.toStdString();
    EXPECT_TRUE(QFile::exists(r.backup));
    // Each record read is logged with its SQ_ATENDIMENTO and type.
    EXPECT_TRUE(memo.contains(QStringLiteral("Nº do Atendimento: 13 Tipo: C")));
    EXPECT_TRUE(memo.contains("-> ARQUIVO DE REMESSA SALVO NA PASTA:"));
    // Then what stayed out, and why: the record in error and the open stay.
    EXPECT_EQ(memo.mid(memo.size() - 4),
              (QStringList{"Total de Atendimentos:3", "", "Fim",
                           QString::fromUtf8("ATENDIMENTOS DA COMPETÊNCIA FORA DA REMESSA: 2 (COM ERROS: 1; NÃO VERIFICADOS: 1)")}));
}

TEST_F(GeracaoTeste, UmRegistroNovoRecusaSemMudarNada)
{
    // Record 13 goes back to status 0. It is a new record that is not an open stay, so it blocks
    // the whole generation.
    dm.QIRO01().execute("UPDATE TB_ATENDIMENTO SET ST_ATENDIMENTO = '0' WHERE SQ_ATENDIMENTO = 13");
    dm.QIRO01().transaction().commit();
    const ResultadoGeracao r = gerar();
    EXPECT_EQ(r.situacao, ResultadoGeracao::Pendente);
    EXPECT_EQ(GeracaoRemessa::Aviso(r).texto, "VERIFICAR PENDÊNCIA ANTES DE EXPORTAR!");
    // The memo holds only the warning between Início and Fim.
    EXPECT_EQ(memo, (QStringList{"Início", "", "VERIFICAR PENDÊNCIA ANTES DE EXPORTAR!", "", "Fim"}));
    // Statuses stay exactly as set, no history row is written and not even the competence folder
    // is created.
    EXPECT_EQ(situacoes(), "23010");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_REMESSA"), 0);
    EXPECT_FALSE(QDir(pasta()).exists());

    // Month 13 gives CompetenciaInvalida; each gerar call is a new run, so the next line runs it
    // again to get the warning text.
    EXPECT_EQ(gerar("13/2024").situacao, ResultadoGeracao::CompetenciaInvalida);
    EXPECT_EQ(GeracaoRemessa::Aviso(gerar("13/2024")).texto, "COMPETÊNCIA INVÁLIDA!");
}

TEST_F(GeracaoTeste, CompetenciaSemMovimentoGeraSoOCabecalhoNoArquivoCompactado)
{
    // Everything but the open stay 15 is put in error, so no record qualifies.
    dm.QIRO01().execute("UPDATE TB_ATENDIMENTO SET ST_ATENDIMENTO = '1' WHERE DT_CMPT = '202405' AND SQ_ATENDIMENTO <> 15");
    dm.QIRO01().transaction().commit();
    const ResultadoGeracao r = gerar();
    ASSERT_EQ(r.situacao, ResultadoGeracao::Concluida) << r.motivo.toStdString();
    EXPECT_TRUE(r.semMovimento());
    // Only the header, with 0 where the first test has 1, followed by its CR LF.
    EXPECT_EQ(textoDoArquivo(), "HEADER02024051234567" "2033\r\n");
    // With nothing to send, neither a .VYX nor an AGR_ notice is left beside the archive.
    EXPECT_EQ(QDir(pasta()).entryList(QDir::Files), QStringList{kNumero + ".ZIP"});
    // The history row is still written, with status 0 and no record read.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_REMESSA WHERE ST_REMESSA = '0' AND QT_REGISTRO_LIDO = 0"), 1);
    // No backup is made for a run without movement, but the protocol is still saved.
    EXPECT_TRUE(r.backup.isEmpty());
    EXPECT_TRUE(QFile::exists(r.protocolo));
    EXPECT_TRUE(memo.contains(QStringLiteral("ATENÇÃO!  ARQUIVO GERADO SEM MOVIMENTO")));
}

TEST_F(GeracaoTeste, SegundaGeracaoNoMesmoSegundoAcrescentaHistoricoESubstituiArquivos)
{
    ASSERT_EQ(gerar().situacao, ResultadoGeracao::Concluida);
    const QByteArray primeiroVyx = ler(arquivo(kNumero + ".VYX"));
    // The kept copies are named from the first .VYX's modification time, not from the injected
    // clock, so that time is captured before the rerun.
    const QString hora = QFileInfo(arquivo(kNumero + ".VYX")).lastModified().toString("yyyyMMdd_HHmmss");
    // Record 12 is put in error, so the second run reads only 11 and 13.
    dm.QIRO01().execute("UPDATE TB_ATENDIMENTO SET ST_ATENDIMENTO = '1' WHERE SQ_ATENDIMENTO = 12");
    dm.QIRO01().transaction().commit();
    const ResultadoGeracao r = gerar();
    ASSERT_EQ(r.situacao, ResultadoGeracao::Concluida) << r.motivo.toStdString();
    EXPECT_EQ(r.lidos, 2);
    // Both runs share the same clock second, yet their history rows must differ in HR_REMESSA for
    // both to be kept.
    EXPECT_EQ(contar("SELECT COUNT(DISTINCT HR_REMESSA) FROM TB_REMESSA WHERE NU_REMESSA = '1234567202405'"), 2);
    // TB_EXPORTA is replaced rather than added to: one row, now 2 + 7 = 9.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_EXPORTA"), 1);
    EXPECT_EQ(contar("SELECT QT_ATENDIMENTO_TOTAL FROM TB_EXPORTA"), 9);
    // The header plus two record lines.
    EXPECT_EQ(textoDoArquivo().count('\n'), 3);
    // The files the first generation made may have been sent: they are kept under their own date
    // and time, and the memo says where, after its last line.
    const QDir anteriores(QDir(pasta()).filePath("anteriores"));
    const QStringList guardados{QString("1234567202405_%1.VYX").arg(hora), QString("1234567202405_%1.ZIP").arg(hora),
                                QString("AGR_1234567202405_%1.TXT").arg(hora)};
    // Each of the three previous files is kept with the timestamp inserted before its extension.
    EXPECT_EQ(anteriores.entryList(QDir::Files, QDir::Name), guardados);
    EXPECT_EQ(ler(anteriores.filePath(guardados[0])), primeiroVyx);
    EXPECT_EQ(r.anteriores.size(), 3);
    EXPECT_EQ(memo.mid(memo.indexOf("Fim") + 1).filter(QString::fromUtf8("ARQUIVO DA GERAÇÃO ANTERIOR GUARDADO EM: ")).size(), 3);
    // A third, again in the same second: never the same backup, protocol or kept file.
    const ResultadoGeracao terceira = gerar();
    // Even with the clock stuck on one second, names differ: three runs leave three protocol files
    // and six kept files.
    EXPECT_NE(r.backup, terceira.backup);
    EXPECT_NE(r.protocolo, terceira.protocolo);
    EXPECT_EQ(QDir(QDir(dm.PastaSistema).filePath("PROTOCOLO")).entryList(QDir::Files).size(), 3);
    EXPECT_EQ(anteriores.entryList(QDir::Files).size(), 6);
}

// What goes wrong once the files are written leaves the database and the previous files as they were.
TEST_F(GeracaoTeste, FalhaDepoisDosArquivosEscritosNaoDeixaNada)
{
    ASSERT_EQ(gerar().situacao, ResultadoGeracao::Concluida);
    const QByteArray zip = ler(arquivo(kNumero + ".ZIP")), vyx = ler(arquivo(kNumero + ".VYX"));
    // 11 and 12 are set back to status 2, so a new run would export and mark them again.
    dm.QIRO01().execute("UPDATE TB_ATENDIMENTO SET ST_ATENDIMENTO = '2' WHERE SQ_ATENDIMENTO IN (11, 12)");
    dm.QIRO01().transaction().commit();
    // Each case installs DDL that makes one step of the run raise 'recusado'; the loop then checks
    // that the first run's state survived.
    const struct
    {
        const char* nome;
        QStringList ddl;
    } falhas[] = {
        // the history row refused
        {"historico",
         {"CREATE EXCEPTION E_TESTE 'recusado'",
          "CREATE TRIGGER T_TESTE FOR TB_REMESSA BEFORE INSERT AS BEGIN EXCEPTION E_TESTE; END"}},
        // the commit itself refused, after the new files took the old ones' place
        {"commit",
         {"CREATE EXCEPTION E_TESTE 'recusado'",
          "CREATE TRIGGER T_TESTE ON TRANSACTION COMMIT AS BEGIN"
          " IF ((SELECT COUNT(*) FROM TB_REMESSA) > 1) THEN EXCEPTION E_TESTE; END"}},
    };
    for (const auto& f : falhas) {
        SCOPED_TRACE(f.nome);
        for (const QString& ddl : f.ddl) {
            // Each statement is committed on its own, so the exception exists before the trigger
            // that raises it.
            dm.QIRO01().execute(ddl);
            dm.QIRO01().transaction().commit();
        }
        const ResultadoGeracao r = gerar();
        EXPECT_EQ(r.situacao, ResultadoGeracao::Falhou);
        EXPECT_TRUE(r.motivo.contains("recusado")) << r.motivo.toStdString();
        EXPECT_EQ(memo.last(), "Fim - Erro ao criar arquivo");
        // The trigger is dropped before the exception it uses, so the next case starts from the
        // same state.
        dm.QIRO01().execute("DROP TRIGGER T_TESTE");
        dm.QIRO01().transaction().commit();
        dm.QIRO01().execute("DROP EXCEPTION E_TESTE");
        dm.QIRO01().transaction().commit();
        // Statuses are as they were set before the run, so no record was marked.
        EXPECT_EQ(situacoes(), "22310");
        EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_REMESSA"), 1);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_EXPORTA"), 1);
        // The files match the first run's byte for byte, even in the case where the new files had
        // already taken their place.
        EXPECT_EQ(ler(arquivo(kNumero + ".ZIP")), zip);
        EXPECT_EQ(ler(arquivo(kNumero + ".VYX")), vyx);
        // No temporary or private folder is left in ARQUIVO.
        EXPECT_EQ(QDir(QDir(dm.PastaSistema).filePath("ARQUIVO")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{"202405"});
    }
}

TEST_F(GeracaoTeste, OutraEstacaoComACompetenciaRecusaAGeracao)
{
    // Another workstation verifying the competence holds one of its records.
    db::Connection outra;
    // A second connection with the same parameters plays the other workstation.
    outra.open(dm.QIRO01().params());
    // A no-op update leaves record 14 locked by an uncommitted transaction.
    outra.execute("UPDATE TB_ATENDIMENTO SET ST_ATENDIMENTO = ST_ATENDIMENTO WHERE SQ_ATENDIMENTO = 14");
    const ResultadoGeracao r = gerar();
    // EmAndamento while the lock is held; the rollback after it releases the lock.
    EXPECT_EQ(r.situacao, ResultadoGeracao::EmAndamento);
    outra.transaction().rollback();
    // Nothing changed: statuses as the fixture set them and no export summary.
    EXPECT_EQ(situacoes(), "23210");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_EXPORTA"), 0);
    // Another generation of it, even of a competence without records, holds its export summary.
    outra.execute("INSERT INTO TB_EXPORTA VALUES ('202406', '1234567202406', '2024-04-10', 0, 0, 0, 0, 0, 0)");
    EXPECT_EQ(gerar("06/2024").situacao, ResultadoGeracao::EmAndamento);
    outra.transaction().rollback();
    // Once rolled back, the same competence generates, here with no movement.
    EXPECT_EQ(gerar("06/2024").situacao, ResultadoGeracao::Concluida);
}

TEST_F(GeracaoTeste, JanelaGeraMostraOProtocoloEOMostraDeNovo)
{
    TFrmGerarArquivo janela(dm);
    // The window opens with focus on the competence and without Protocolo until a generation
    // succeeds.
    ASSERT_TRUE(showActive(janela));
    EXPECT_TRUE(janela.MskCMPT->hasFocus());
    EXPECT_FALSE(janela.BtnProtocolo->isVisible());

    // A competence not typed: told, and nothing is generated.
    QTest::mouseClick(janela.BtnExportar, Qt::LeftButton);
    // presenter collects the message boxes the window asks for, so they can be checked and then
    // cleared.
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes.at(0).text, QStringLiteral("COMPETÊNCIA NÃO PREENCHIDA!"));
    presenter.boxes.clear();

    // From the keyboard: the competence, Enter to "Exportar", Enter again.
    QTest::keyClicks(janela.MskCMPT, "052024");
    // Enter in the competence field moves focus to Exportar instead of generating.
    QTest::keyClick(janela.MskCMPT, Qt::Key_Return);
    ASSERT_TRUE(janela.BtnExportar->hasFocus());
    QStringList titulos;
    // ComJanelasModais runs the first lambda and hands each TFrmRelProtocolo that opens to the
    // second lambda. It returns how many opened, here one preview, which is closed so the click
    // returns.
    EXPECT_EQ(ComJanelasModais<TFrmRelProtocolo>([&] { QTest::keyClick(janela.BtnExportar, Qt::Key_Return); },
                                                 [&](TFrmRelProtocolo& previa) {
                                                     titulos << previa.relatorio().cabecalho.titulo;
                                                     previa.close();
                                                 }),
              1);
    EXPECT_EQ(titulos, QStringList{"Protocolo de Atendimentos Exportados"});
    // After the preview closes, exactly one success box names the PROTOCOLO folder.
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes.at(0).title, "SUCESSO");
    EXPECT_EQ(presenter.boxes.at(0).text, "ARQUIVO SALVO NA PASTA PROTOCOLO!");
    EXPECT_EQ(presenter.boxes.at(0).icon, MessageIcon::Information);
    EXPECT_TRUE(janela.BtnProtocolo->isVisible());
    EXPECT_TRUE(janela.MemoMensagem->toPlainText().endsWith(
        QString::fromUtf8("Total de Atendimentos:3\n\nFim\nATENDIMENTOS DA COMPETÊNCIA FORA DA REMESSA: 2 (COM ERROS: 1; NÃO VERIFICADOS: 1)")));
    // The gauge ends at the number of records read, 3.
    EXPECT_EQ(janela.Gauge1->value(), 3);

    // Tab goes through every button in the order they are seen, "Protocolo" now among them.
    EXPECT_EQ(percursoDoTab(janela.MskCMPT, 5),
              (QStringList{"BtnExportar", "BtnProtocolo", "BtnLimpar", "BtnFechar", "MskCMPT"}));

    // "Protocolo" shows the same submission again.
    EXPECT_EQ(ComJanelasModais<TFrmRelProtocolo>([&] { QTest::mouseClick(janela.BtnProtocolo, Qt::LeftButton); },
                                                 [&](TFrmRelProtocolo& previa) { previa.close(); }),
              1);
    ASSERT_TRUE(showActive(janela)); // back from the previewer
    // Limpar hides Protocolo, empties the memo and gauge and puts focus back on the competence.
    QTest::mouseClick(janela.BtnLimpar, Qt::LeftButton);
    EXPECT_FALSE(janela.BtnProtocolo->isVisible());
    EXPECT_TRUE(janela.MemoMensagem->toPlainText().isEmpty());
    EXPECT_EQ(janela.Gauge1->value(), 0);
    EXPECT_TRUE(janela.MskCMPT->hasFocus());
}

// The server that holds the databases stops in the middle of a generation: the clerk is told so in
// Portuguese, the memo keeps Firebird's own words, and nothing of the generation is left.
TEST(GeracaoServidor, UmServidorQueParaNoMeioEDitoNasPalavrasDoAtendente)
{
    // Held in an optional so the server can be destroyed at a chosen moment, from inside the memo
    // callback.
    std::optional<FirebirdServer> servidor(std::in_place);
    // Skipped where no server could be started.
    SKIP_WITHOUT_NETWORK(servidor->problem());
    TestDatabases dbs;
    TDMQIRO01 dm(dbs.folder());
    dm.Usuario = TestDatabases::user;
    dm.Senha = TestDatabases::password;
    dm.Servidor = servidor->host();
    // The databases are opened through the server's host, so stopping the server cuts the
    // connection.
    ASSERT_TRUE(dm.ConectarBancos(dbs.files().main)) << dm.UltimoErroConexao().toStdString();
    ASSERT_EQ(dm.ServidorConectado(), servidor->host());
    // An establishment and three consolidated records of 03/2024 at status 2, so the run gets as
    // far as logging records.
    dm.QIRO01().execute("INSERT INTO TB_ESTABELECIMENTO (CO_VRAK, NO_ESTABELECIMENTO, CO_MUNICIPIO)"
                        " VALUES ('1234567', 'HOSPITAL DE TESTE', '355030')");
    for (int sq = 1; sq <= 3; ++sq)
        dm.QIRO01().execute("INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO,"
                            " CO_FONTE_REMUNERACAO, QT_ATENDIMENTO, TP_INFORMACAO, TP_ZYV, ST_ATENDIMENTO)"
                            " VALUES (:SQ, '202403', 'C', '0301010072', '02', 3, 'D', 'S', '2')",
                            {{"SQ", sq}});
    dm.QIRO01().transaction().commit();

    QStringList memo;
    AcompanhamentoGeracao a;
    // Stops the server at the first record line, after reading has begun.
    a.registrar = [&](const QString& l) {
        memo << l;
        if (l.startsWith(QString::fromUtf8("Nº do Atendimento")))
            servidor.reset();
    };
    const ResultadoGeracao r = GeracaoRemessa(dm).Executar("03/2024", a);
    EXPECT_EQ(r.situacao, ResultadoGeracao::Falhou);
    EXPECT_EQ(r.motivo, QString::fromUtf8("A CONEXÃO COM O SERVIDOR FOI PERDIDA."));
    // The server's own message is logged on a line starting "MENSAGEM DO FIREBIRD: ", and the next
    // memo line is the Portuguese reason.
    const auto firebird = std::find_if(memo.begin(), memo.end(), [](const QString& l) { return l.startsWith("MENSAGEM DO FIREBIRD: "); });
    ASSERT_NE(firebird, memo.end()) << memo.join('\n').toStdString();
    EXPECT_EQ(*(firebird + 1), r.motivo);
    // The clerk's warning is a fixed first sentence, then CR LF, then the reason.
    EXPECT_EQ(GeracaoRemessa::Aviso(r).texto, QString::fromUtf8("A REMESSA NÃO FOI GERADA!\r\nA CONEXÃO COM O SERVIDOR FOI PERDIDA."));
    // Nothing at all is left in ARQUIVO, not even the competence folder.
    EXPECT_EQ(QDir(QDir(dbs.folder()).filePath("ARQUIVO")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
}
