/*
 * Tests the submission history kept in TB_REMESSA and the protocol built from one of its rows.
 * remessa() builds the expected rows, and the fixture stores six of them out of date order.
 * HistoricoRemessas lists, locates and finds the newest row. LerDadosProtocolo and MontarProtocolo
 * build the report, which is checked as printed by writing a PDF and reading its text back.
 * TFrmRemessaGerada and TFrmRemessaRecebida list a competence's rows of their type and preview the
 * chosen row's protocol.
 */
#include "ui/DataGrid.h"
#include "ui/MaskEdit.h"
#include "ui/WindowTesting.h"
#include "support/PdfTexto.h"
#include "print/RenderizadorRelatorio.h"
#include "submission/FrmRelProtocolo.h"
#include "submission/FrmRemessaGerada.h"
#include "submission/FrmRemessaRecebida.h"
#include "submission/HistoricoRemessa.h"
#include "submission/ProtocoloRemessa.h"
#include "support/DataModuleTest.h"
#include "support/JanelasModais.h"
#include "support/QtPrinters.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QGroupBox>
#include <array>
#include <QPushButton>

using namespace protocolo;

namespace {

// qt gives, in order: ambulatory records, ambulatory procedures, hospital records, consolidated
// records, consolidated quantity, lines read, lines inserted, and a situation flag.
HistoricoRemessa remessa(const char* competencia, TipoRemessa tipo, QDate data, QTime hora,
                         std::array<qint64, 8> qt)
{
    HistoricoRemessa r;
    r.numero = QStringLiteral("1234567") + QLatin1String(competencia);
    r.competencia = QLatin1String(competencia);
    r.tipo = tipo;
    r.data = data;
    r.hora = hora;
    r.atendimentosAmbulatoriais = qt[0];
    r.procedimentosAmbulatoriais = qt[1];
    r.atendimentosHospitalares = qt[2];
    r.registrosConsolidados = qt[3];
    r.atendimentosConsolidados = qt[4];
    // The total adds qt[1], qt[2] and qt[4]: for Tarde, 1234 + 2 + 8 = 1244, the grid's QTD TOTAL.
    r.totalAtendimentos = qt[1] + qt[2] + qt[4];
    r.registrosLidos = qt[5];
    r.registrosInseridos = qt[6];
    // Any nonzero flag stores situation "1"; zero stores "0".
    r.situacao = qt[7] ? QStringLiteral("1") : QStringLiteral("0");
    return r;
}

// 03/2024 generated three times: the evening of the 4th (late in the day, but the oldest), then the
// morning and the afternoon of the 5th. 02/2024 generated without movement. Imports of both, the
// one of 02/2024 with no line counted.
const HistoricoRemessa AnteVespera = remessa("202403", TipoRemessa::Gerada, QDate(2024, 4, 4), QTime(23, 0, 0),
                                             {1, 1, 0, 0, 0, 1, 1, 1});
const HistoricoRemessa Manha = remessa("202403", TipoRemessa::Gerada, QDate(2024, 4, 5), QTime(9, 15, 0),
                                       {3, 7, 2, 1, 5, 6, 6, 1});
const HistoricoRemessa Tarde = remessa("202403", TipoRemessa::Gerada, QDate(2024, 4, 5), QTime(16, 40, 30, 250),
                                       {4, 1234, 2, 2, 8, 8, 8, 1});
const HistoricoRemessa SemMovimentoFev = remessa("202402", TipoRemessa::Gerada, QDate(2024, 3, 2), QTime(8, 0, 0),
                                                 {0, 0, 0, 0, 0, 0, 0, 0});
const HistoricoRemessa ImportadaMar = remessa("202403", TipoRemessa::Recebida, QDate(2024, 4, 3), QTime(10, 0, 0),
                                              {5, 5, 0, 0, 0, 10, 5, 1});
const HistoricoRemessa ImportadaFev = remessa("202402", TipoRemessa::Recebida, QDate(2024, 3, 1), QTime(10, 0, 0),
                                              {0, 0, 0, 0, 0, 0, 0, 1});

class HistoricoRemessaTeste : public DataModuleTest
{
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        if (HasFatalFailure())
            return;
        // The connection date, printed on every protocol as DATA: 10/04/2024.
        dm.DataConexao = QDate(2024, 4, 10);
        db::Connection& c = dm.QIRO01();
        c.execute("INSERT INTO TB_ESTABELECIMENTO (CO_VRAK, NO_ESTABELECIMENTO, CO_MUNICIPIO)"
                  " VALUES ('1234567', 'HOSPITAL DE TESTE', '330455')");
        // Inserted out of date order, so any order the listing shows can only come from sorting.
        for (const HistoricoRemessa& r : {Manha, AnteVespera, Tarde, SemMovimentoFev, ImportadaMar, ImportadaFev})
            inserir(r);
        c.transaction().commit();
    }

    void inserir(const HistoricoRemessa& r)
    {
        dm.QIRO01().execute(
            "INSERT INTO TB_REMESSA (NU_REMESSA, DT_CMPT, TP_REMESSA, DT_REMESSA, HR_REMESSA,"
            " QT_ATENDIMENTO_AMBULATORIAL, QT_PROCEDIMENTO_AMBULATORIAL, QT_ATENDIMENTO_HOSPITAL,"
            " QT_REGISTRO_CONSOLIDADO, QT_ATENDIMENTO_CONSOLIDADO, QT_TOTAL_ATENDIMENTO, QT_REGISTRO_LIDO,"
            " QT_REGISTRO_INSERIDO, ST_REMESSA) VALUES (:NUM, :CMPT, :TIPO, :DATA, :HORA, :A, :P, :H, :RC, :C,"
            " :T, :L, :I, :ST)",
            {{"NUM", r.numero}, {"CMPT", r.competencia}, {"TIPO", CodigoTipoRemessa(r.tipo)}, {"DATA", r.data},
             {"HORA", r.hora}, {"A", r.atendimentosAmbulatoriais}, {"P", r.procedimentosAmbulatoriais},
             {"H", r.atendimentosHospitalares}, {"RC", r.registrosConsolidados}, {"C", r.atendimentosConsolidados},
             {"T", r.totalAtendimentos}, {"L", r.registrosLidos}, {"I", r.registrosInseridos}, {"ST", r.situacao}});
    }

    // The protocol as printed: its lines with each run of blanks made one, and its page count.
    static QStringList linhasDoPdf(const QString& arquivo, int* paginas = nullptr)
    {
        const QStringList texto = pdf::paginas(arquivo);
        if (paginas)
            *paginas = int(texto.size());
        QStringList linhas;
        // Pages are joined and split again into lines; lines left empty once whitespace is
        // collapsed are dropped.
        for (const QString& l : texto.join('\n').split('\n'))
            if (!l.simplified().isEmpty())
                linhas << l.simplified();
        return linhas;
    }

    static QStringList linhasDoProtocolo(const rel::Relatorio& protocolo, int* paginas = nullptr)
    {
        // Writes the report to a temporary PDF so it is checked as it would print.
        TempFolder pasta;
        const QString arquivo = pasta.file("protocolo.pdf");
        EXPECT_TRUE(rel::gravarPdf(protocolo, arquivo));
        return linhasDoPdf(arquivo, paginas);
    }
};

} // namespace

TEST_F(HistoricoRemessaTeste, ListaAsRemessasDaCompetenciaETipoDaMaisNovaParaAMaisVelha)
{
    HistoricoRemessas historico(dm.QIRO01());
    // Newest first by date and time: AnteVespera's 23:00 is the latest hour, but its date of 04/04
    // makes it the oldest.
    EXPECT_EQ(historico.Listar("202403", TipoRemessa::Gerada), (std::vector<HistoricoRemessa>{Tarde, Manha, AnteVespera}));
    EXPECT_EQ(historico.Listar("202403", TipoRemessa::Recebida), std::vector<HistoricoRemessa>{ImportadaMar});
    EXPECT_EQ(historico.Listar("202402", TipoRemessa::Gerada), std::vector<HistoricoRemessa>{SemMovimentoFev});
    EXPECT_TRUE(historico.Listar("202401", TipoRemessa::Gerada).empty());
    // A competence containing quotes is taken as a plain value and matches nothing.
    EXPECT_TRUE(historico.Listar("202403' OR '1'='1", TipoRemessa::Gerada).empty());

    // A row found again by its whole key, and the newest of a number; a key that is not stored finds nothing.
    EXPECT_EQ(historico.Localizar(Manha), Manha);
    EXPECT_EQ(historico.Localizar(Tarde), Tarde);
    HistoricoRemessa outraHora = Manha;
    outraHora.hora = QTime(9, 15, 1);
    // One second off the stored time, or another type, locates nothing, because the key includes
    // both.
    EXPECT_EQ(historico.Localizar(outraHora), std::nullopt);
    HistoricoRemessa outroTipo = ImportadaMar;
    outroTipo.tipo = TipoRemessa::Gerada;
    EXPECT_EQ(historico.Localizar(outroTipo), std::nullopt);
    // Ultima picks the newest row for a number, competence and type.
    EXPECT_EQ(historico.Ultima("1234567202403", "202403", TipoRemessa::Gerada), Tarde);
    EXPECT_EQ(historico.Ultima("1234567202403", "202403", TipoRemessa::Recebida), ImportadaMar);
    EXPECT_EQ(historico.Ultima("1234567202404", "202404", TipoRemessa::Gerada), std::nullopt);

    // A row committed after the first question is seen by the next.
    const HistoricoRemessa Noite = remessa("202403", TipoRemessa::Gerada, QDate(2024, 4, 5), QTime(21, 0, 0),
                                           {1, 1, 0, 0, 0, 1, 1, 1});
    inserir(Noite);
    dm.QIRO01().transaction().commit();
    // Noite, at 21:00 on 05/04, is newer than Tarde, and the same HistoricoRemessas returns it
    // once it is committed.
    EXPECT_EQ(historico.Ultima("1234567202403", "202403", TipoRemessa::Gerada), Noite);
}

TEST(ProtocoloRemessa, SemMovimentoSoNaGeracaoSemRegistrosLidos)
{
    EXPECT_TRUE(SemMovimento(SemMovimentoFev));
    EXPECT_FALSE(SemMovimento(Manha));
    EXPECT_FALSE(SemMovimento(ImportadaFev)); // an import always read lines
}

TEST_F(HistoricoRemessaTeste, OProtocoloEUmaPaginaComAsContagensDaRemessa)
{
    // Gathers the establishment's code and name for the row, with the title and the connection
    // date.
    DadosProtocolo dados = LerDadosProtocolo(dm.QIRO01(), Tarde, TituloExportados(), dm.DataConexao);
    EXPECT_EQ(dados.vrak, "1234567");
    EXPECT_EQ(dados.estabelecimento, "HOSPITAL DE TESTE");
    EXPECT_FALSE(dados.semMovimento);

    const rel::Relatorio protocolo = MontarProtocolo(dados);
    EXPECT_EQ(protocolo.orientacao, rel::Orientacao::Retrato);
    EXPECT_TRUE(protocolo.cabecalho.emMoldura);
    TempFolder pasta;
    const QString arquivo = pasta.file("PROTOCOLO/protocolo.pdf"); // the folder does not exist yet
    QString erro;
    // SalvarProtocoloPdf creates the missing PROTOCOLO folder itself.
    ASSERT_TRUE(SalvarProtocoloPdf(dados, arquivo, &erro)) << erro.toStdString();
    const QSizeF pagina = pdf::tamanhoDaPagina(arquivo); // A4 portrait, in points
    EXPECT_NEAR(pagina.width(), 595.3, 1);
    EXPECT_NEAR(pagina.height(), 841.9, 1);
    int paginas = 0;
    const QStringList linhas = linhasDoPdf(arquivo, &paginas);
    EXPECT_EQ(paginas, 1);
    // Top to bottom. The records' total adds ambulatory, hospital and consolidated records
    // (4 + 2 + 2); the procedures' total is the stored one.
    const QStringList esperadas = {
        "SECRETARIA DE ESTADO DA SAÚDE QIRO-01 - QIRO PAG.: 1",
        "VERSÃO: 20.33 DATA: 10/04/2024",
        "HOSPITAL DE TESTE",
        "Protocolo de Atendimentos Exportados",
        "VRAK: 1234567",
        "Prestador: HOSPITAL DE TESTE",
        "Gestor: HOSPITAL DE TESTE",
        "Remessa: 1234567202403",
        "Competência: 03/2024",
        "Data/Hora: 05/04/2024 16:40:30",
        "Qtd Registros Qtd Procedimentos",
        "Individ. Ambulatorial 4 1.234",
        "Individ. Hospitalar 2 2",
        "Consolidado 2 8",
        "Total: 8 1.244",
        "Total Lidos...: 8",
        "Total Válidos: 8",
        "Assinatura: ____________________________________________________________",
        "Data: ____/____/________",
    };
    EXPECT_EQ(linhas, esperadas);

    // Without movement the mark goes between the totals and the signature.
    dados = LerDadosProtocolo(dm.QIRO01(), SemMovimentoFev, TituloExportados(), dm.DataConexao);
    EXPECT_TRUE(dados.semMovimento);
    const QStringList semMovimento = linhasDoProtocolo(MontarProtocolo(dados));
    const qsizetype marca = semMovimento.indexOf("*** SEM MOVIMENTO ***");
    ASSERT_GT(marca, 0) << semMovimento.join('\n').toStdString();
    EXPECT_EQ(semMovimento[marca - 1], "Total Válidos: 0");
    EXPECT_EQ(semMovimento.value(marca + 1).left(11), "Assinatura:");
    EXPECT_TRUE(semMovimento.contains("Total: 0 0"));
}

TEST_F(HistoricoRemessaTeste, ONomeDoArquivoEAGravacaoDoProtocolo)
{
    const QString pasta = dbs.folder();
    const QDateTime momento(QDate(2024, 4, 5), QTime(16, 40, 30));
    const QString protocolos = QDir(pasta).filePath("PROTOCOLO");
    // The name is the prefix, 2033, the moment as ddMMyyyy and HHmmss, then .pdf, all inside
    // PROTOCOLO.
    EXPECT_EQ(ArquivoProtocoloPdf(pasta, PrefixoProtocoloExportacao("202403"), momento),
              QDir(protocolos).filePath("PROTOCOLO_EXP_202403_2033_05042024_164030.pdf"));
    // The import prefix carries no competence.
    EXPECT_EQ(ArquivoProtocoloPdf(pasta, PrefixoProtocoloImportacao(), QDateTime(QDate(2024, 12, 31), QTime(8, 5, 9))),
              QDir(protocolos).filePath("PROTOCOLO_IMP_2033_31122024_080509.pdf"));
    // Whatever the competence holds, the file stays in PROTOCOLO.
    EXPECT_EQ(ArquivoProtocoloPdf(pasta, PrefixoProtocoloExportacao("../../x"), momento),
              QDir(protocolos).filePath("PROTOCOLO_EXP_.._.._x_2033_05042024_164030.pdf"));

    // A path that cannot be written (a file where the folder should be) is reported, with its name.
    const DadosProtocolo dados = LerDadosProtocolo(dm.QIRO01(), Manha, TituloExportados(), dm.DataConexao);
    // BLOQUEIO is a plain file, so no folder can be created under it.
    QFile bloqueio(QDir(pasta).filePath("BLOQUEIO"));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    const QString impossivel = QDir(bloqueio.fileName()).filePath("protocolo.pdf");
    QString erro;
    EXPECT_FALSE(SalvarProtocoloPdf(dados, impossivel, &erro));
    // The error names the target path with native separators.
    EXPECT_TRUE(erro.contains(QDir::toNativeSeparators(impossivel))) << erro.toStdString();
    EXPECT_FALSE(QFile::exists(impossivel));
}

TEST_F(HistoricoRemessaTeste, AJanelaDasGeradasListaEImprimeOProtocoloDaLinhaEscolhida)
{
    TFrmRemessaGerada janela(dm);
    ASSERT_TRUE(showActive(janela));
    EXPECT_EQ(janela.windowTitle(), "Consulta - Remessas Geradas");
    EXPECT_EQ(janela.GrCompetencia->title(), "[ Competência do Movimento ]");
    EXPECT_EQ(janela.MskCMPT->editMask(), "99/9999;0");
    // Seven characters hold MM/YYYY with its slash.
    EXPECT_EQ(janela.MskCMPT->maxLength(), 7);
    EXPECT_TRUE(janela.MskCMPT->hasFocus());
    for (QPushButton* b : {janela.BtnExibir, janela.BtnLimpar, janela.BtnFechar})
        EXPECT_TRUE(b->isVisible()) << b->text().toStdString();
    EXPECT_EQ(janela.BtnExibir->text(), "Exibir");
    EXPECT_EQ(janela.BtnLimpar->text(), "Limpar");
    EXPECT_EQ(janela.BtnFechar->text(), "&Fechar");
    EXPECT_EQ(janela.BtnProtocolo->text(), "Protocolo");
    EXPECT_FALSE(janela.BtnProtocolo->isVisible());
    EXPECT_FALSE(janela.BtnConfirmar->isVisible());

    // Eleven columns; the last two, DT_CMPT and TP_REMESSA, are in the model but hidden.
    const QAbstractItemModel& m = *janela.GrdRemessa->model();
    QStringList titulos, visiveis;
    for (int c = 0; c < m.columnCount(); ++c) {
        titulos << m.headerData(c, Qt::Horizontal).toString();
        if (!janela.GrdRemessa->isColumnHidden(c))
            visiveis << titulos.last();
    }
    EXPECT_EQ(titulos, QStringList({"REMESSA", "DATA", "HORA", "AMBULATORIAL", "HOSPITAL", "CONSOLIDADO", "QTD TOTAL",
                                    "LIDOS", "VALIDADOS", "DT_CMPT", "TP_REMESSA"}));
    EXPECT_EQ(visiveis, titulos.mid(0, 9));

    // What the user types, "Exibir" clicked: the box shown, if any.
    const auto exibir = [&](const char* digitado) {
        presenter.boxes.clear();
        janela.MskCMPT->setText(QString());
        janela.MskCMPT->setFocus();
        janela.MskCMPT->setCursorPosition(0);
        QTest::keyClicks(janela.MskCMPT, QString::fromLatin1(digitado));
        QTest::mouseClick(janela.BtnExibir, Qt::LeftButton);
        EXPECT_LE(presenter.boxes.size(), 1u);
        return presenter.boxes.empty() ? MessageBoxRequest{} : presenter.boxes.front();
    };
    // Empty, month 13, too few digits, and a competence with no rows: each warns, keeps focus on
    // the field and leaves the list empty.
    for (const auto& [digitado, mensagem] : std::vector<std::pair<const char*, QString>>{
             {"", "COMPETÊNCIA NÃO INFORMADA!"},
             {"132020", "COMPETÊNCIA INVÁLIDA!"},
             {"0320", "COMPETÊNCIA INVÁLIDA!"},
             {"012024", "NÃO EXISTE REMESSA PARA A CMPT INFORMADA!"}}) {
        SCOPED_TRACE(digitado);
        const MessageBoxRequest caixa = exibir(digitado);
        EXPECT_EQ(caixa.text, mensagem);
        EXPECT_EQ(caixa.title, "AVISO");
        EXPECT_EQ(caixa.icon, MessageIcon::Warning);
        EXPECT_TRUE(janela.MskCMPT->hasFocus());
        EXPECT_EQ(m.rowCount(), 0);
        EXPECT_FALSE(janela.BtnProtocolo->isVisible());
    }

    // 03/2024: its three generations, newest first, with the hidden competence and type.
    EXPECT_EQ(exibir("032024").text, "");
    ASSERT_EQ(m.rowCount(), 3);
    const auto linha = [&](int r) {
        QStringList textos;
        for (int c = 0; c < m.columnCount(); ++c)
            textos << m.index(r, c).data().toString();
        return textos.join('|');
    };
    // AMBULATORIAL shows ambulatory records and CONSOLIDADO the consolidated quantity. Tarde's
    // time shows no milliseconds, though it was stored with 250.
    EXPECT_EQ(linha(0), "1234567202403|05/04/2024|16:40:30|4|2|8|1244|8|8|202403|E");
    EXPECT_EQ(linha(1), "1234567202403|05/04/2024|09:15:00|3|2|5|14|6|6|202403|E");
    EXPECT_EQ(linha(2), "1234567202403|04/04/2024|23:00:00|1|0|0|1|1|1|202403|E");
    EXPECT_TRUE(janela.BtnProtocolo->isVisible());
    // The first row is current, so Protocolo starts on the newest generation.
    EXPECT_EQ(janela.GrdRemessa->currentIndex().row(), 0);

    // "Protocolo" on a row: the previewed protocol, as printed; nothing when no protocol came up.
    const auto protocoloDaLinha = [&](int r) {
        janela.GrdRemessa->selectRow(r);
        QStringList impresso;
        ComJanelasModais<TFrmRelProtocolo>([&] { QTest::mouseClick(janela.BtnProtocolo, Qt::LeftButton); },
                                           [&](TFrmRelProtocolo& previa) {
                                               EXPECT_EQ(previa.relatorio().cabecalho.titulo,
                                                         "Protocolo de Atendimentos Exportados");
                                               impresso = linhasDoProtocolo(previa.relatorio());
                                               previa.close();
                                           });
        return impresso;
    };
    const QStringList manha = protocoloDaLinha(1);
    EXPECT_TRUE(manha.contains("Data/Hora: 05/04/2024 09:15:00")) << manha.join('\n').toStdString();
    // Manha's records total 3 + 2 + 1 = 6 and its procedures 7 + 2 + 5 = 14.
    for (const char* contagem : {"Individ. Ambulatorial 3 7", "Individ. Hospitalar 2 2", "Consolidado 1 5",
                                 "Total: 6 14", "Total Lidos...: 6", "Total Válidos: 6"})
        EXPECT_TRUE(manha.contains(QString::fromUtf8(contagem))) << contagem;
    EXPECT_FALSE(manha.contains("*** SEM MOVIMENTO ***"));

    // Enter on a row of the list does what a click on "Protocolo" does.
    janela.GrdRemessa->setFocus();
    janela.GrdRemessa->selectRow(0);
    QStringList pelaTecla;
    ComJanelasModais<TFrmRelProtocolo>([&] { QTest::keyClick(janela.GrdRemessa, Qt::Key_Return); },
                                       [&](TFrmRelProtocolo& previa) {
                                           pelaTecla = linhasDoProtocolo(previa.relatorio());
                                           previa.close();
                                       });
    EXPECT_TRUE(pelaTecla.contains("Data/Hora: 05/04/2024 16:40:30")) << pelaTecla.join('\n').toStdString();

    // A row removed since the list was read prints nothing.
    dm.QIRO01().execute("DELETE FROM TB_REMESSA WHERE DT_CMPT = '202403' AND HR_REMESSA = '23:00:00'");
    dm.QIRO01().transaction().commit();
    // Its row, still in the grid, gets neither a preview nor a warning box.
    EXPECT_TRUE(protocoloDaLinha(2).isEmpty());
    EXPECT_TRUE(presenter.boxes.empty());

    // The competence without movement prints the mark.
    EXPECT_EQ(exibir("022024").text, "");
    ASSERT_EQ(m.rowCount(), 1);
    // The generation without movement prints the mark.
    EXPECT_TRUE(protocoloDaLinha(0).contains("*** SEM MOVIMENTO ***"));

    // "Limpar" closes the list and clears the competence; showing the window again closes the list too.
    QTest::mouseClick(janela.BtnLimpar, Qt::LeftButton);
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_FALSE(janela.BtnProtocolo->isVisible());
    EXPECT_EQ(janela.MskCMPT->text(), "");
    EXPECT_EQ(janela.focusWidget(), janela.MskCMPT);
    // Now two rows, since the 23:00 generation was deleted.
    exibir("032024");
    ASSERT_EQ(m.rowCount(), 2);
    janela.hide();
    // Hiding and showing the window again empties the list.
    ASSERT_TRUE(showActive(janela));
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_FALSE(janela.BtnProtocolo->isVisible());
    EXPECT_TRUE(janela.MskCMPT->hasFocus());
}

TEST_F(HistoricoRemessaTeste, AJanelaDasRecebidasNuncaImprimeSemMovimento)
{
    TFrmRemessaRecebida janela(dm);
    ASSERT_TRUE(showActive(janela));
    EXPECT_EQ(janela.windowTitle(), "Consulta - Remessas Recebidas");
    // The received window differs in type and protocol title, and lists only received rows.
    EXPECT_EQ(janela.Tipo(), TipoRemessa::Recebida);
    EXPECT_EQ(janela.TituloProtocolo(), "Protocolo de Atendimentos Importados");

    // Enter moves from the competence to "Exibir", which Enter presses.
    QTest::keyClicks(janela.MskCMPT, "022024");
    QTest::keyClick(janela.MskCMPT, Qt::Key_Return);
    ASSERT_EQ(janela.focusWidget(), janela.BtnExibir);
    QTest::keyClick(janela.BtnExibir, Qt::Key_Return);
    const QAbstractItemModel& m = *janela.GrdRemessa->model();
    ASSERT_EQ(m.rowCount(), 1);
    // Column 10 holds the type code I; column 7, LIDOS, is 0 for ImportadaFev.
    EXPECT_EQ(m.index(0, 10).data().toString(), "I");
    EXPECT_EQ(m.index(0, 7).data().toString(), "0");

    QStringList impresso;
    EXPECT_EQ(ComJanelasModais<TFrmRelProtocolo>([&] { QTest::mouseClick(janela.BtnProtocolo, Qt::LeftButton); },
                                                 [&](TFrmRelProtocolo& previa) {
                                                     impresso = linhasDoProtocolo(previa.relatorio());
                                                     previa.close();
                                                 }),
              1);
    EXPECT_TRUE(impresso.contains("Protocolo de Atendimentos Importados")) << impresso.join('\n').toStdString();
    EXPECT_TRUE(impresso.contains("Total Lidos...: 0"));
    // Zero lines read, but the row was received, so no mark is printed.
    EXPECT_FALSE(impresso.contains("*** SEM MOVIMENTO ***"));
    EXPECT_TRUE(presenter.boxes.empty());
}

