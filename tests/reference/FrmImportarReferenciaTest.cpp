/*
 * Drives the reference-table import windows as a user would, typing a path into EdtArquivo and
 * clicking BtnImportar. It then checks the log in MemoMsg, the message boxes recorded by the
 * presenter, the rows of the target table and whether the button stays enabled. The tabelas() list
 * describes each window's file, a row seeded beforehand by preparar, the query that reads the
 * table back and the rows expected after a load, and most tests loop over it. Files are written as
 * Windows-1252 with CR LF, optionally wrapped by CriarZip, in a fresh TempFolder per case.
 */
#include "support/ArquivosTeste.h"
#include "session/DMQIRO01.h"
#include "ui/ComandosDeTeste.h"
#include "ui/WindowTesting.h"
#include "data/Query.h"
#include "reference/FrmImportarReferencia.h"
#include "support/DataModuleTest.h"
#include "support/JanelasModais.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Janela = std::unique_ptr<TFrmImportarReferencia>;

// Returns a factory, so a table entry can create its window later against the data module of the
// running test.
template <typename T>
std::function<Janela(TDMQIRO01&)> janela()
{
    return [](TDMQIRO01& dm) { return std::make_unique<T>(dm); };
}

// Pads with spaces on the right and never truncates; for example fixo("UF", 4) gives "UF  ", which
// is how the fixed-width fields of the files are built.
QString fixo(const QString& texto, int largura)
{
    return texto.leftJustified(largura, u' ');
}

// One table as its official file has it, and what the table holds once the file is loaded.
struct Tabela
{
    const char* nome;
    std::function<Janela(TDMQIRO01&)> criar;
    // Name of the text file on disk, and of the member inside the archive in the archive runs.
    QString membro;
    // File name given to the archive that holds membro.
    QString arquivoZip;
    // A header line written before the data for the tables whose file has one; comCabecalho
    // prepends it.
    std::optional<QString> cabecalho;
    QStringList dados; // at least three lines; the first key may not repeat
    bool principal;    // the main database rather than the reference one
    QString previo;    // a row the table holds before (and keeps when a load fails)
    // Reads the whole table in key order; conteudo joins each row's fields with |, which is the
    // form esperado is written in.
    QString consulta;
    QStringList esperado;
    // Whether the window first asks the slow-process question; esperarPergunta then expects that
    // box before the others.
    bool pergunta;
    // Whether the log holds the Importando Arquivo step; memoAteCarga adds it only then.
    bool linhaImportando;
};

const std::vector<Tabela>& tabelas()
{
    // Built once on first use and shared by every test. The expected rows show what each load does
    // to the text: for operadoras, the second line is too short to reach the fantasy name, and the
    // COALESCE to <nulo> shows it is stored as an empty string, not as null. The procedure and
    // closing-reason names come back in upper case without accents, while the seeded 0301010072
    // procedure row keeps its nulls.
    static const std::vector<Tabela> todas{
        {"CEP", janela<TFrmImportarCEP>(), "CEP.TXT", "CEP_Brasil.zip", std::nullopt,
         {"01001000 SP 355030", "  ", "69900062 AC 120040", "88010400 SC 420540"}, false,
         "UPDATE OR INSERT INTO TB_CEP VALUES ('99999999', '999999', 'ZZ')",
         "SELECT CO_CEP, SG_UF, CO_MUNICIPIO FROM TB_CEP ORDER BY 1",
         {"01001000|SP|355030", "69900062|AC|120040", "88010400|SC|420540"}, true, true},
        {"municípios", janela<TFrmImportarMunicipio>(), "MUNICIPIO.TXT", "MUNICIPIO_BRASIL.ZIP",
         fixo("CO_MUNNO_MUNICIPIO", 46) + "UF",
         {"355031" + fixo("SÃO JOÃO DO ARVOREDO", 40) + "SP", "354781" + fixo("PEDRA D'ÁGUA DO NORTE", 40) + "SP",
          "530011" + fixo("BOA VISTA DAS GARÇAS", 40) + "GO"},
         false, "UPDATE OR INSERT INTO TB_MUNICIPIO VALUES ('999999', 'ANTIGO', 'ZZ')",
         "SELECT CO_MUNICIPIO, NO_MUNICIPIO, SG_UF FROM TB_MUNICIPIO ORDER BY 1",
         {"354781|PEDRA D'ÁGUA DO NORTE|SP", "355031|SÃO JOÃO DO ARVOREDO|SP", "530011|BOA VISTA DAS GARÇAS|GO"}, false,
         true},
        {"fontes de remuneração", janela<TFrmImportarFonteRemuneracao>(), "FONTEREMUNERACAO.TXT", "fontes.zip",
         std::nullopt, {"01SUS - SISTEMA ÚNICO DE SAÚDE", "10PLANO DE SAÚDE PRIVADO", "11PARTICULAR"}, false,
         "UPDATE OR INSERT INTO TB_FONTE_REMUNERACAO VALUES ('99', 'ANTIGA')",
         "SELECT CO_FONTE_REMUNERACAO, DS_FONTE_REMUNERACAO FROM TB_FONTE_REMUNERACAO ORDER BY 1",
         {"01|SUS - SISTEMA ÚNICO DE SAÚDE", "10|PLANO DE SAÚDE PRIVADO", "11|PARTICULAR"}, false, true},
        {"operadoras", janela<TFrmImportarOperadora>(), "OPERADORAS.TXT", "OPERADORAS.ZIP", std::nullopt,
         {"312345" "20080101" "12345678000195" "ATIVA" + fixo("OPERADORA MODELO DE SAÚDE S.A.", 47) + fixo("MODELO SAÚDE", 60),
          // shorter than 140: the fantasy name lies wholly beyond its end
          "412345" "20090101" "98765432000110" "ATIVA" "COOPERATIVA MÉDICA DO VALE",
          "512345" "20100101" "11222333000181" "ATIVA" + fixo("ASSOCIAÇÃO D'OESTE", 47) + "D'OESTE"},
         false, "UPDATE OR INSERT INTO TB_OPERADORA (CO_OPERADORA, NU_CNPJ, NO_OPERADORA) VALUES ('999999', '1', 'ANTIGA')",
         "SELECT CO_OPERADORA, NU_CNPJ, NO_OPERADORA, COALESCE(NO_FANTASIA, '<nulo>') FROM TB_OPERADORA ORDER BY 1",
         {"312345|12345678000195|OPERADORA MODELO DE SAÚDE S.A.|MODELO SAÚDE",
          "412345|98765432000110|COOPERATIVA MÉDICA DO VALE|", "512345|11222333000181|ASSOCIAÇÃO D'OESTE|D'OESTE"},
         false, true},
        {"VRAK adesão", janela<TFrmImportarVRAKAdesao>(), "TERMOSADESAOVRAK.TXT", "adesao.zip",
         QString("VRAK   REGRINI   FIM   "),
         {"1234567" "0914" "201801" "999999", "7654321" "0915" "202001" "202312", "7654321" "0914" "202001" "999999"},
         true, "UPDATE OR INSERT INTO TB_VRAK_REGRA VALUES ('9999999', '0914', '200001', '200012')",
         "SELECT NU_VRAK, CO_REGRA, DT_CMPT_INICIAL, DT_CMPT_FINAL FROM TB_VRAK_REGRA ORDER BY 1, 2, 3",
         {"1234567|0914|201801|999999", "7654321|0914|202001|999999", "7654321|0915|202001|202312"}, false, true},
        {"procedimentos genéricos", janela<TFrmImportarProcedimentoGenerico>(), "tb_procedimento_nzyv.txt",
         "procedimentos.zip", std::nullopt,
         {"0000000001consulta médica em atenção básica", "0000000002Curativo de ferida crônica",
          "0000000003SESSÃO DE FISIOTERAPIA"},
         false,
         // a row of the procedure table proper, which the load leaves alone
         "UPDATE OR INSERT INTO TB_PROCEDIMENTO (CO_PROCEDIMENTO, NO_PROCEDIMENTO, CMPT_INICIAL, CMPT_FINAL, TP_ZYV) "
         "VALUES ('0301010072', 'CONSULTA', '202401', '202401', 'S')",
         "SELECT CO_PROCEDIMENTO, NO_PROCEDIMENTO, COALESCE(TP_SEXO, '-'), QT_MAXIMA, QT_DIAS, QT_PONTOS, IDADE_MINIMA,"
         " IDADE_MAXIMA, VL_SA, VL_SH, VL_SP, CMPT_INICIAL, CMPT_FINAL, TP_ZYV, COALESCE(TP_COMPLEXIDADE, '-'),"
         " COALESCE(CO_FINANCIAMENTO, '-'), COALESCE(CO_RUBRICA, '-') FROM TB_PROCEDIMENTO ORDER BY 1",
         {"0000000001|CONSULTA MEDICA EM ATENCAO BASICA|N|9999|9999|0|9999|9999|0.00|0.00|0.00|200801|999999|N|-|-|-",
          "0000000002|CURATIVO DE FERIDA CRONICA|N|9999|9999|0|9999|9999|0.00|0.00|0.00|200801|999999|N|-|-|-",
          "0000000003|SESSAO DE FISIOTERAPIA|N|9999|9999|0|9999|9999|0.00|0.00|0.00|200801|999999|N|-|-|-",
          "0301010072|CONSULTA|-|||||||||202401|202401|S|-|-|-"},
         false, false},
        {"motivos de encerramento", janela<TFrmImportarMotivoEncerramento>(), "MOTIVOENCERRAMENTO.TXT", "motivos.zip",
         std::nullopt,
         {"11Alta curado", "41Óbito com declaração de óbito fornecida pelo médico assistente", "65Óbito da gestante"},
         false, "UPDATE OR INSERT INTO TB_MOTIVO_SAIDA VALUES ('99', 'ANTIGO')",
         "SELECT CO_MOTIVO_SAIDA, DS_MOTIVO_SAIDA FROM TB_MOTIVO_SAIDA ORDER BY 1",
         {"11|ALTA CURADO", "41|OBITO COM DECLARACAO DE OBITO FORNECIDA PELO MEDICO ASSISTENTE", "65|OBITO DA GESTANTE"},
         false, false},
    };
    return todas;
}

QStringList comCabecalho(const Tabela& t, const QStringList& dados)
{
    // Prepends the header only for tables that have one, so callers can build any table's file the
    // same way.
    return t.cabecalho ? QStringList{*t.cabecalho} + dados : dados;
}

// The log of a run that got as far as loading; `fim` are its last lines.
QStringList memoAteCarga(bool zip, bool linhaImportando, const QStringList& fim)
{
    // Expected start of the log; each message is followed by a blank line. For example, an archive
    // run with linhaImportando gives ten lines (Início, Descompactando, Calculando, Preparando,
    // Importando, each with its blank line) before the lines of fim.
    QStringList m{"-> Início", ""};
    if (zip)
        m << "-> Descompactando o arquivo" << "";
    m << "-> Calculando tamanho do arquivo." << "" << "-> Preparando Tabela." << "";
    if (linhaImportando)
        m << "-> Importando Arquivo." << "";
    return m + fim;
}

// The tail shared by every run whose unpacking failed; the cases prepend the lines logged before
// it.
const QStringList falhaDescompactar{"-> O Sistema não conseguiu descompactar o arquivo.",
                                    "-> Favor descompactar manualmente e importar o arquivo .txt", "", "-> Fim"};

class ImportacaoTest : public DataModuleTest
{
protected:

    // Picks QIRO01 for the tables of the main database and QIRO01TABS otherwise, so preparar and
    // conteudo act on the database the window loads into.
    db::Connection& banco(const Tabela& t) { return t.principal ? dm.QIRO01() : dm.QIRO01TABS(); }

    void preparar(const Tabela& t)
    {
        // UPDATE OR INSERT keeps seeding repeatable across runs over the same table, and the row
        // gives a known state that a failed load must keep.
        banco(t).execute(t.previo);
        // Committed so that the window's own work on the table sees the seeded row.
        banco(t).transaction().commit();
    }

    QStringList conteudo(db::Connection& c, const QString& consulta)
    {
        QStringList linhas;
        for (const db::Row& row : c.select(consulta)) {
            QStringList campos;
            for (int i = 0; i < row.size(); ++i)
                campos << row.at(i).toString();
            linhas << campos.join(u'|');
        }
        // Commits after reading, so this connection does not keep the read transaction open into
        // the next step of the test.
        c.transaction().commit();
        return linhas;
    }
    QStringList conteudo(const Tabela& t) { return conteudo(banco(t), t.consulta); }

    // Types the path and presses Importar, as the user does; answers the log.
    QStringList importar(TFrmImportarReferencia& janela, const QString& caminho)
    {
        // Focus and clear first, so the typed text replaces any earlier path; keyClicks then types
        // the path character by character, with native separators.
        janela.EdtArquivo->setFocus();
        janela.EdtArquivo->clear();
        QTest::keyClicks(janela.EdtArquivo, QDir::toNativeSeparators(caminho));
        QTest::mouseClick(janela.BtnImportar, Qt::LeftButton);
        return memo(janela);
    }
    // The memo's text split on newlines, so blank log lines become empty strings in the list.
    static QStringList memo(const TFrmImportarReferencia& janela) { return janela.MemoMsg->toPlainText().split(u'\n'); }

    void esperarCaixas(const std::vector<std::tuple<QString, QString, MessageIcon>>& esperadas)
    {
        // The count is asserted first, with every text in the failure message, so a missing or
        // extra box is reported before the loop indexes into the list.
        ASSERT_EQ(presenter.boxes.size(), esperadas.size()) << presenter.texts().join(" / ").toStdString();
        for (size_t i = 0; i < esperadas.size(); ++i) {
            const auto& [texto, titulo, icone] = esperadas[i];
            EXPECT_EQ(presenter.boxes[i].text, texto);
            EXPECT_EQ(presenter.boxes[i].title, titulo);
            EXPECT_EQ(presenter.boxes[i].icon, icone);
        }
        // Clearing consumes the boxes just checked, so the next call in the same test sees only
        // new ones.
        presenter.boxes.clear();
    }

    void esperarPergunta(const Tabela& t, std::vector<std::tuple<QString, QString, MessageIcon>> depois)
    {
        // The question comes before any result box of the run.
        if (t.pergunta)
            depois.insert(depois.begin(), {"PROCESSO DEMORADO, DESEJA IMPORTAR?", "AVISO", MessageIcon::Question});
        esperarCaixas(depois);
    }

};

} // namespace

TEST_F(ImportacaoTest, EachTableLoadsFromItsTextFileOrArchive)
{
    for (const Tabela& t : tabelas()) {
        // Each table runs twice: once from the bare text file, once with the same bytes as the
        // only member of an archive.
        for (const bool zip : {false, true}) {
            SCOPED_TRACE(std::string(t.nome) + (zip ? " from the archive" : " from the text file"));
            preparar(t);
            TempFolder pasta;
            const QByteArray bytes = LinhasWindows1252(comCabecalho(t, t.dados));
            QString caminho = pasta.file(t.membro);
            if (zip) {
                caminho = pasta.file(t.arquivoZip);
                CriarZip(caminho, {{t.membro, bytes}});
            } else {
                pasta.write(t.membro, bytes);
            }
            // A new window per run, so no field or log from an earlier import carries over.
            Janela janela = t.criar(dm);
            ASSERT_TRUE(showActive(*janela));

            const QStringList memo = importar(*janela, caminho);

            EXPECT_EQ(memo, memoAteCarga(zip, t.linhaImportando, {"-> Arquivo Importado com sucesso.", "", "-> Fim"}));
            esperarPergunta(t, {{"IMPORTADO COM SUCESSO!", "SUCESSO", MessageIcon::Information}});
            EXPECT_EQ(conteudo(t), t.esperado);
            EXPECT_TRUE(janela->BtnImportar->isEnabled());
            // A finished load leaves the progress bar at its maximum.
            EXPECT_EQ(janela->Progresso->value(), janela->Progresso->maximum());
        }
    }
}

TEST_F(ImportacaoTest, AFailedLineLeavesTheTableAsItWas)
{
    for (const Tabela& t : tabelas()) {
        SCOPED_TRACE(t.nome);
        preparar(t);
        const QStringList antes = conteudo(t);
        // The fifth line of the file repeats the first key; blank lines count as lines.
        const QStringList dados = t.cabecalho ? QStringList{t.dados[0], t.dados[2], "", t.dados[0]}
                                              : QStringList{t.dados[0], t.dados[2], "", t.dados[1], t.dados[0]};
        TempFolder pasta;
        const QString caminho = pasta.write(t.membro, LinhasWindows1252(comCabecalho(t, dados)));
        Janela janela = t.criar(dm);
        ASSERT_TRUE(showActive(*janela));

        const QStringList memo = importar(*janela, caminho);

        const QString linha = t.cabecalho ? "4" : "5";
        // The memo keeps its lines and says why after them, in the user's words, then as the
        // database put it; so does the box.
        const QString porque = QString::fromUtf8("REGISTRO REPETIDO: A TABELA JÁ TEM UMA LINHA COM A MESMA CHAVE");
        ASSERT_GE(memo.size(), 2);
        // Everything but the last two lines is compared whole; the second to last is the user's
        // wording and the last is the database's message, checked only for its key phrase.
        EXPECT_EQ(memo.mid(0, memo.size() - 2), memoAteCarga(false, t.linhaImportando, {"-> Erro na linha: " + linha, "", "-> Fim"}));
        EXPECT_EQ(memo[memo.size() - 2], "-> " + porque);
        EXPECT_TRUE(memo.last().contains("violation of PRIMARY or UNIQUE KEY")) << memo.last().toStdString();
        esperarPergunta(t, {{"ARQUIVO COM ERRO!\r\nMOTIVO: LINHA " + linha + ": " + porque, "ERRO", MessageIcon::Error}});
        // The rows read before the import come back unchanged, so the lines loaded before the
        // failing one did not stay.
        EXPECT_EQ(conteudo(t), antes);
        // The file must be mended and the window opened again.
        EXPECT_FALSE(janela->BtnImportar->isEnabled());
    }
}

// A file with no line to load (nothing at all, blank lines, a header alone) used to empty the table
// and call it a success; now the table keeps what it held and the user is told.
TEST_F(ImportacaoTest, AFileWithNothingToLoadChangesNothing)
{
    for (const Tabela& t : tabelas()) {
        // An empty file, and one holding only spaces, blank lines, a tab and a final \x1A byte;
        // tables with a header also try a file holding just that header.
        QList<QByteArray> vazios{QByteArray(), "  \r\n\r\n \t\r\n\x1A"};
        if (t.cabecalho)
            vazios << LinhasWindows1252({*t.cabecalho});
        for (const QByteArray& vazio : vazios) {
            SCOPED_TRACE(std::string(t.nome) + " / " + std::to_string(vazio.size()) + " bytes");
            preparar(t);
            const QStringList antes = conteudo(t);
            TempFolder pasta;
            const QString caminho = pasta.write(t.membro, vazio);
            Janela janela = t.criar(dm);
            ASSERT_TRUE(showActive(*janela));
            const QStringList log = importar(*janela, caminho);
            esperarPergunta(t, {{QString::fromUtf8("ARQUIVO VAZIO!"), "AVISO", MessageIcon::Warning}});
            // Only the last three lines are checked, because the steps logged before them vary
            // with the table.
            EXPECT_EQ(log.mid(log.size() - 3), QStringList({QString::fromUtf8("-> Arquivo vazio: não há linhas para importar."), "",
                                                             "-> Fim"}));
            EXPECT_EQ(conteudo(t), antes);
            EXPECT_TRUE(janela->BtnImportar->isEnabled());
        }
    }
}

namespace {

const Tabela& tabela(const char* nome)
{
    // Compares as QStrings decoded from UTF-8, so names with accents such as "municípios" match;
    // an unknown name throws and fails the test that asked.
    for (const Tabela& t : tabelas())
        if (QString::fromUtf8(t.nome) == QString::fromUtf8(nome))
            return t;
    throw std::logic_error("no such table");
}

} // namespace

TEST_F(ImportacaoTest, FilesThatCannotBeLoadedChangeNothingAndLeaveTheWindowUsable)
{
    using Caixas = std::vector<std::tuple<QString, QString, MessageIcon>>;
    // The CEP data lines without a header, reused by the cases that need a valid CEP file.
    const QByteArray cep = LinhasWindows1252(tabela("CEP").dados);
    // Bytes that cannot be read as an archive; the cases expect the reason that the file is not a
    // ZIP.
    const QByteArray danificado = "PK\x03\x04\x14\x00 arquivo cortado";
    struct Caso
    {
        const char* nome;
        const char* tabela;
        std::function<QString(const TempFolder&)> preparar; // the path typed
        QStringList memo;
        Caixas caixas;
        QStringList restantes = {}; // files left in the folder, when it matters
    };
    // The blank path gets neither a question nor any log line other than an empty one. A text path
    // whose file does not exist still logs the unpacking failure and shows only the question box.
    // For the generic procedures, an archive named with upper-case .ZIP is not treated as an
    // archive and is reported as not found.
    const std::vector<Caso> casos{
        {"no file named", "CEP", [](const TempFolder&) { return QString("   "); }, {""},
         {{"ARQUIVO NÃO INFORMADO!", "AVISO", MessageIcon::Warning}}},
        {"damaged archive", "CEP", [&](const TempFolder& p) { return p.write("CEP_Brasil.zip", danificado); },
         QStringList{"-> Início", "", "-> Descompactando o arquivo", ""} + falhaDescompactar,
         {{"PROCESSO DEMORADO, DESEJA IMPORTAR?", "AVISO", MessageIcon::Question},
          {"NÃO FOI POSSÍVEL DESCOMPACTAR O ARQUIVO!\r\nMOTIVO: O ARQUIVO NÃO É UM ZIP.", "ERRO", MessageIcon::Error}}},
        {"archive without the member", "CEP",
         [&](const TempFolder& p) {
             CriarZip(p.file("CEP_Brasil.zip"), {{"LEIAME.TXT", cep}});
             return p.file("CEP_Brasil.zip");
         },
         QStringList{"-> Início", "", "-> Descompactando o arquivo", ""} + falhaDescompactar,
         {{"PROCESSO DEMORADO, DESEJA IMPORTAR?", "AVISO", MessageIcon::Question},
          {"NÃO FOI POSSÍVEL DESCOMPACTAR O ARQUIVO!\r\nMOTIVO: O ARQUIVO ZIP NÃO CONTÉM CEP.TXT.", "ERRO", MessageIcon::Error}}},
        // The user's own text file beside a damaged archive is neither loaded nor deleted.
        {"text file beside a damaged archive", "CEP",
         [&](const TempFolder& p) {
             p.write("CEP.TXT", cep);
             return p.write("cep.zip", danificado);
         },
         QStringList{"-> Início", "", "-> Descompactando o arquivo", ""} + falhaDescompactar,
         {{"PROCESSO DEMORADO, DESEJA IMPORTAR?", "AVISO", MessageIcon::Question},
          {"NÃO FOI POSSÍVEL DESCOMPACTAR O ARQUIVO!\r\nMOTIVO: O ARQUIVO NÃO É UM ZIP.", "ERRO", MessageIcon::Error}},
         {"CEP.TXT", "cep.zip"}},
        {"text file whose member is not in its folder", "CEP",
         [](const TempFolder& p) { return p.file("CEP.TXT"); }, QStringList{"-> Início", ""} + falhaDescompactar,
         {{"PROCESSO DEMORADO, DESEJA IMPORTAR?", "AVISO", MessageIcon::Question}}},
        {"text file with another name", "CEP",
         [&](const TempFolder& p) {
             // Both files exist, but the typed name CEP2024.TXT is not the table's file name, so
             // the window refuses it as invalid even with CEP.TXT beside it.
             p.write("CEP.TXT", cep);
             return p.write("CEP2024.TXT", cep);
         },
         {"-> Início", "", "-> Arquivo informado não é válido!", "", "-> Fim"},
         {{"PROCESSO DEMORADO, DESEJA IMPORTAR?", "AVISO", MessageIcon::Question},
          {"ARQUIVO INVÁLIDO!", "AVISO", MessageIcon::Warning}}},
        {"generic procedures: an upper-case .ZIP is not an archive", "procedimentos genéricos",
         [](const TempFolder& p) {
             CriarZip(p.file("PROCEDIMENTOS.ZIP"), {{"tb_procedimento_nzyv.txt", "0000000001CONSULTA\r\n"}});
             return p.file("PROCEDIMENTOS.ZIP");
         },
         {"-> Início", "", "-> Arquivo não encontrado.", "", "-> Fim"},
         {{"ARQUIVO NÃO ENCONTRADO!", "AVISO", MessageIcon::Warning}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const Tabela& t = tabela(c.tabela);
        preparar(t);
        const QStringList antes = conteudo(t);
        TempFolder pasta;
        const QString caminho = c.preparar(pasta);
        Janela janela = t.criar(dm);
        ASSERT_TRUE(showActive(*janela));

        EXPECT_EQ(importar(*janela, caminho), c.memo);
        esperarCaixas(c.caixas);
        EXPECT_EQ(conteudo(t), antes);
        // Every case ends with the button enabled, so the user can correct the file and try again
        // in the same window.
        EXPECT_TRUE(janela->BtnImportar->isEnabled());
        // Folder contents are compared only where a case lists them, as for the damaged archive
        // that must leave CEP.TXT and cep.zip in place.
        if (!c.restantes.isEmpty()) {
            EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), c.restantes);
        }
    }
}

TEST_F(ImportacaoTest, NamesInLowerCaseAreRecognised)
{
    const Tabela& t = tabela("CEP");
    const QByteArray cep = LinhasWindows1252(t.dados);
    struct Caso
    {
        const char* nome;
        std::function<QString(const TempFolder&)> preparar;
        bool zip;
    };
    // Lower case in the archive name, in the member name or in the text file name must all still
    // load the CEP table.
    const std::vector<Caso> casos{
        {"cep.zip holding CEP.TXT", [&](const TempFolder& p) {
             CriarZip(p.file("cep.zip"), {{"CEP.TXT", cep}});
             return p.file("cep.zip");
         }, true},
        {"cep.zip holding cep.txt", [&](const TempFolder& p) {
             CriarZip(p.file("cep.zip"), {{"cep.txt", cep}});
             return p.file("cep.zip");
         }, true},
        {"cep.txt chosen", [&](const TempFolder& p) { return p.write("cep.txt", cep); }, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        preparar(t);
        TempFolder pasta;
        Janela janela = t.criar(dm);
        ASSERT_TRUE(showActive(*janela));
        EXPECT_EQ(importar(*janela, c.preparar(pasta)),
                  memoAteCarga(c.zip, true, {"-> Arquivo Importado com sucesso.", "", "-> Fim"}));
        // Only the last box matters here; the question box before it is discarded with the rest.
        EXPECT_EQ(presenter.texts().last(), "IMPORTADO COM SUCESSO!");
        presenter.boxes.clear();
        EXPECT_EQ(conteudo(t), t.esperado);
    }
}

TEST_F(ImportacaoTest, AnsweringNoToTheQuestionTouchesNothing)
{
    const Tabela& t = tabela("CEP");
    preparar(t);
    TempFolder pasta;
    const QString caminho = pasta.write("CEP.TXT", LinhasWindows1252(t.dados));
    Janela janela = t.criar(dm);
    ASSERT_TRUE(showActive(*janela));
    // The earlier text must survive, which shows that a No answer stops the run before the log is
    // cleared.
    janela->MemoMsg->setPlainText("anterior");
    presenter.answer(MessageButton::No);
    EXPECT_EQ(importar(*janela, caminho), QStringList{"anterior"});
    esperarCaixas({{"PROCESSO DEMORADO, DESEJA IMPORTAR?", "AVISO", MessageIcon::Question}});
    // Only the seeded row is there, so the load never started.
    EXPECT_EQ(conteudo(t), QStringList{"99999999|ZZ|999999"});
}

TEST_F(ImportacaoTest, AnUnreadableFileIsReportedAndChangesNothing)
{
    const Tabela& t = tabela("municípios");
    preparar(t);
    const QStringList antes = conteudo(t);
    TempFolder pasta;
    // Reading the process's own memory at offset 0 fails with an I/O error, even for root.
    ASSERT_TRUE(QFile::link("/proc/self/mem", pasta.file("MUNICIPIO.TXT")));
    Janela janela = t.criar(dm);
    ASSERT_TRUE(showActive(*janela));

    const QStringList memo = importar(*janela, pasta.file("MUNICIPIO.TXT"));

    // Eight lines: two steps with their blank lines, the user's wording at index 4, the system's
    // error at index 5, a blank line and Fim.
    ASSERT_EQ(memo.size(), 8);
    EXPECT_EQ(memo.mid(0, 5), (QStringList{"-> Início", "", "-> Calculando tamanho do arquivo.", "",
                                           "-> Não foi possível ler o arquivo."}));
    EXPECT_EQ(memo.mid(6), (QStringList{"", "-> Fim"}));
    // The box repeats the system's error from index 5 without the leading "-> ", which mid(3)
    // removes.
    esperarCaixas({{"NÃO FOI POSSÍVEL LER O ARQUIVO!\r\nMOTIVO: " + memo[5].mid(3), "ERRO", MessageIcon::Error}});
    EXPECT_EQ(conteudo(t), antes);
    EXPECT_TRUE(janela->BtnImportar->isEnabled());
}

TEST_F(ImportacaoTest, ATableThatCannotBeEmptiedIsReportedAndTheWindowCanTryAgain)
{
    const Tabela& t = tabela("fontes de remuneração");
    preparar(t);
    TempFolder pasta;
    const QString caminho = pasta.write(t.membro, LinhasWindows1252(t.dados));
    // Another user is changing a row and has not finished.
    std::unique_ptr<db::Connection> outro = dbs.openReference();
    // The other connection's uncommitted update holds the rows, so the window's attempt to empty
    // the table meets a concurrent update conflict.
    outro->execute("UPDATE TB_FONTE_REMUNERACAO SET DS_FONTE_REMUNERACAO = 'EM USO'");
    Janela janela = t.criar(dm);
    ASSERT_TRUE(showActive(*janela));

    const QStringList memo = importar(*janela, caminho);

    // Ten lines; index 6 holds the user's wording and index 7 the database's message.
    ASSERT_EQ(memo.size(), 10);
    EXPECT_EQ(memo[6], QString::fromUtf8("-> A tabela está sendo atualizada por outra estação."));
    EXPECT_TRUE(memo[7].contains("update conflicts with concurrent update")) << memo[7].toStdString();
    esperarCaixas({{"A TABELA ESTÁ SENDO ATUALIZADA POR OUTRA ESTAÇÃO!\r\nTENTE NOVAMENTE QUANDO AQUELA IMPORTAÇÃO TERMINAR.", "AVISO",
                    MessageIcon::Warning}});
    EXPECT_TRUE(janela->BtnImportar->isEnabled());

    // Rolling back releases the rows, and the seeded row is still there, so the failed attempt
    // removed nothing.
    outro->transaction().rollback();
    EXPECT_EQ(conteudo(t), QStringList{"99|ANTIGA"});
    // The same window, with the path still in its field, now loads; no question box is expected
    // because this table's window asks none.
    QTest::mouseClick(janela->BtnImportar, Qt::LeftButton);
    esperarCaixas({{"IMPORTADO COM SUCESSO!", "SUCESSO", MessageIcon::Information}});
    EXPECT_EQ(conteudo(t), t.esperado);
}

namespace {

// A presenter whose browser does not start.
class SemNavegador : public RecordingPresenter
{
public:
    bool openUrl(const QUrl& url) override
    {
        // Records the address as the base presenter does, then reports that the browser did not
        // start.
        RecordingPresenter::openUrl(url);
        return false;
    }
};

} // namespace

TEST_F(ImportacaoTest, TheDownloadLinkOpensTheConfiguredAddress)
{
    TFrmImportarCEP cep(dm);
    TFrmImportarMunicipio municipio(dm);
    ASSERT_TRUE(showActive(cep));
    EXPECT_TRUE(
        cep.LbInformacao->text().startsWith("O arquivo CEP_Brasil.zip pode ser encontrado no site do VRAK\nhttps://"));
    EXPECT_TRUE(municipio.LbInformacao->text().startsWith(
        "O arquivo MUNICIPIO_BRASIL.ZIP pode ser encontrado no site do VRAK\nhttps://"));
    EXPECT_EQ(cep.Label2->text(), QString::fromUtf8("Clique aqui e faça o download"));

    QTest::mouseClick(cep.Label2, Qt::LeftButton);
    ASSERT_EQ(presenter.urls.size(), 1u);
    EXPECT_EQ(presenter.urls[0].scheme(), "https");
    EXPECT_TRUE(presenter.boxes.empty());

    // An address of the configuration file wins; one that is not a web address does not.
    QFile ini(dm.ArquivoConfiguracao());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[DB]\r\nPATH=x\r\n"
              "[DOWNLOAD]\r\nCEP=https://tabelas.exemplo.org/cep\r\nMUNICIPIO=file:///etc/passwd\r\n");
    ini.close();
    // The configuration file was written after the windows were created, yet the new CEP address
    // is used, so the address is read from it at click time.
    emit cep.Label2->clicado();
    emit municipio.Label2->clicado();
    ASSERT_EQ(presenter.urls.size(), 3u);
    EXPECT_EQ(presenter.urls[1], QUrl("https://tabelas.exemplo.org/cep"));
    // The MUNICIPIO entry is not a web address, so that window falls back to an https address of
    // its own, different from the CEP default.
    EXPECT_EQ(presenter.urls[2].scheme(), "https");
    EXPECT_NE(presenter.urls[2], presenter.urls[0]);

    SemNavegador semNavegador;
    emit cep.Label2->clicado();
    // The box lands in semNavegador, the presenter created last, and not in the fixture's
    // presenter.
    ASSERT_EQ(semNavegador.boxes.size(), 1u);
    EXPECT_EQ(semNavegador.boxes[0].text, QString::fromUtf8("NÃO FOI POSSÍVEL ACESSAR O SITE!"));
    EXPECT_EQ(semNavegador.boxes[0].title, "ERRO");
    EXPECT_EQ(semNavegador.boxes[0].icon, MessageIcon::Error);
}

TEST_F(ImportacaoTest, TheSamplesLoadInEveryForm)
{
    struct Amostra
    {
        std::function<Janela(TDMQIRO01&)> criar;
        const char* texto;
        const char* zip;
        const char* contagem;
        qint64 linhas;
    };
    const std::vector<Amostra> amostras{
        {janela<TFrmImportarCEP>(), "CEP.TXT", "CEP_Brasil.zip", "SELECT COUNT(*) FROM TB_CEP", 14},
        {janela<TFrmImportarMunicipio>(), "MUNICIPIO.TXT", "MUNICIPIO_BRASIL.ZIP",
         "SELECT COUNT(*) FROM TB_MUNICIPIO WHERE NO_MUNICIPIO LIKE '%D''%'", 2},
        {janela<TFrmImportarFonteRemuneracao>(), "FONTEREMUNERACAO.TXT", "FONTEREMUNERACAO.zip",
         "SELECT COUNT(*) FROM TB_FONTE_REMUNERACAO", 11},
        {janela<TFrmImportarOperadora>(), "OPERADORAS.TXT", "OPERADORAS.zip", "SELECT COUNT(*) FROM TB_OPERADORA", 5},
        {janela<TFrmImportarVRAKAdesao>(), "TERMOSADESAOVRAK.TXT", "TERMOSADESAOVRAK.zip",
         "SELECT COUNT(*) FROM TB_VRAK_REGRA", 4},
        {janela<TFrmImportarProcedimentoGenerico>(), "tb_procedimento_nzyv.txt", "tb_procedimento_nzyv.zip",
         "SELECT COUNT(*) FROM TB_PROCEDIMENTO WHERE TP_ZYV = 'N'", 5},
        {janela<TFrmImportarMotivoEncerramento>(), "MOTIVOENCERRAMENTO.TXT", "MOTIVOENCERRAMENTO.zip",
         "SELECT COUNT(*) FROM TB_MOTIVO_SAIDA", 13},
    };
    const QDir amostrasDir(QStringLiteral(QIRO_SOURCE_DIR "/samples/referencia"));
    for (const Amostra& a : amostras) {
        // Each sample is loaded both from its text file and from its archive.
        for (const QString& origem : {QString("texto/") + a.texto, QString("zip/") + a.zip}) {
            SCOPED_TRACE(origem.toStdString());
            TempFolder pasta; // the archive's member is extracted beside it
            // The sample is copied first, so the extracted member and any other output go to the
            // temporary folder, not to the samples in the source tree.
            const QString copia = pasta.file(QFileInfo(origem).fileName());
            ASSERT_TRUE(QFile::copy(amostrasDir.filePath(origem), copia));
            Janela janela = a.criar(dm);
            ASSERT_TRUE(showActive(*janela));
            importar(*janela, copia);
            EXPECT_EQ(presenter.texts().last(), "IMPORTADO COM SUCESSO!");
            presenter.boxes.clear();
            // The programme adhesions live in the main database.
            db::Connection& c = QString(a.texto) == "TERMOSADESAOVRAK.TXT" ? dm.QIRO01() : dm.QIRO01TABS();
            // The municipality count covers only names with an apostrophe (escaped as '' in the
            // SQL), so it checks that quotes in names reach the database intact.
            EXPECT_EQ(c.selectValue(a.contagem).toInt(), a.linhas);
            c.transaction().commit();
        }
    }
}

TEST_F(ImportacaoTest, PostalCodeIndexesAreOnAgainAfterEveryLoad)
{
    // Counts the TB_CEP indexes marked inactive in the system table RDB$INDICES; zero means all of
    // them are active.
    const auto inativos = [&] {
        return dm.QIRO01TABS()
            .selectValue("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$RELATION_NAME = 'TB_CEP' AND RDB$INDEX_INACTIVE = 1")
            .toInt();
    };
    for (const Tabela& t : tabelas()) {
        if (t.membro != QLatin1String("CEP.TXT"))
            continue;
        for (const bool falha : {false, true}) {
            SCOPED_TRACE(falha ? "failed load" : "good load");
            preparar(t);
            const QStringList dados = falha ? QStringList{t.dados[0], t.dados[0]} : t.dados;
            TempFolder pasta;
            const QString caminho = pasta.write(t.membro, LinhasWindows1252(comCabecalho(t, dados)));
            Janela janela = t.criar(dm);
            ASSERT_TRUE(showActive(*janela));
            importar(*janela, caminho);
            EXPECT_EQ(inativos(), 0);
            // The rebuilt indexes serve the search by part of the code, and find by it.
            db::Query busca(dm.QIRO01TABS(), "SELECT CO_CEP FROM TB_CEP WHERE SUBSTRING(CO_CEP FROM 2) STARTING WITH :P");
            // The plan must name IX_CEP_DIGITO2, so the search on the code from its second
            // character goes through that index.
            EXPECT_TRUE(busca.plan().contains("IX_CEP_DIGITO2")) << busca.plan().toStdString();
            // 9900062 is 69900062 without its first digit. On the failed run that row comes from
            // the good run before it, since a failed load keeps what the table held.
            busca.bind("P", "9900062");
            const auto achados = busca.fetchAll();
            ASSERT_EQ(achados.size(), 1u);
            EXPECT_EQ(achados[0].at(0).toString(), "69900062");
            // Boxes are dropped unchecked; only the indexes are under test here.
            presenter.boxes.clear();
        }
    }
}
