/*
 * Tests the lookup query builder against a reference database that the fixture seeds with
 * municipalities, procedures, CIDs and their links. Each test builds a Pesquisa from a member
 * description, calls abrir with a base query, then sets the typed text and criterion through
 * definirTexto and alterarCriterio. It then runs the Consulta that compor or comporDoFim returns
 * (sql plus params) and compares one column of the rows it finds. The cases cover accent- and
 * case-blind filtering with the text bound as a parameter, ordering by criterion, procedure unions
 * limited by record kind and competence, the grouped listing under a lookup, indexed CEP
 * conditions checked against CONTAINING, CEP lookups with indexes off, and reversed order for the
 * end of a list.
 */
#include "lookup/ImpressaoPesquisa.h"
#include "lookup/Pesquisa.h"
#include "support/TestDatabases.h"

#include <QRegularExpression>
#include <algorithm>

#include <gtest/gtest.h>

using namespace care;

namespace {

// A few municipalities and procedures, enough to tell filters and orders apart by their rows.
class PesquisaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tabs = dbs.openReference();
        // The stored names include both "SAO" and "SÃO" spellings and two apostrophes, so the
        // accent-folding and quoting checks have each form to find.
        for (const auto& [codigo, nome] : std::vector<std::pair<const char*, const char*>>{
                 {"520010", "SAO JOAO D'ALIANCA"}, {"355030", "SAO PAULO"}, {"330455", "RIO DE JANEIRO"},
                 {"110001", "ALTA FLORESTA D'OESTE"}, {"421690", "SÃO JOÃO DO ARVOREDO"}})
            tabs->execute("INSERT INTO TB_MUNICIPIO VALUES (:C, :N, 'XX')", {{"C", codigo}, {"N", nome}});
        // One row per procedure; a null registro means no RL_PROCEDIMENTO_REGISTRO row is written
        // for it.
        const struct
        {
            const char* codigo;
            const char* nome;
            const char* inicio;
            const char* zyv;
            const char* registro;
        } procedimentos[] = {
            {"0310010039", "PARTO NORMAL", "202401", "S", "02"},
            {"0411010034", "PARTO CESARIANO", "202401", "S", "01"},
            {"0301000001", "PARTO GENERICO", "200801", "N", nullptr},
            {"0301010072", "CONSULTA", "202401", "S", "02"},
            {"0310010047", "PARTO ANTIGO", "201001", "S", "02"},
        };
        for (const auto& p : procedimentos) {
            // Only PARTO ANTIGO (start 201001) gets CMPT_FINAL 201012, which puts it outside
            // competence 202403 used below; every other procedure stays valid through 999999.
            tabs->execute("INSERT INTO TB_PROCEDIMENTO (CO_PROCEDIMENTO, NO_PROCEDIMENTO, CMPT_INICIAL, CMPT_FINAL, TP_ZYV)"
                          " VALUES (:C, :N, :I, :F, :Z)",
                          {{"C", p.codigo}, {"N", p.nome}, {"I", p.inicio},
                           {"F", QByteArray(p.inicio) == "201001" ? "201012" : "999999"}, {"Z", p.zyv}});
            if (p.registro)
                tabs->execute("INSERT INTO RL_PROCEDIMENTO_REGISTRO VALUES (:C, :R, :I, '999999')",
                              {{"C", p.codigo}, {"R", p.registro}, {"I", p.inicio}});
        }
        // CID links: 0310010039 goes to O800 and O039, 0411010034 only to O800, so three
        // procedure/CID pairs exist for the grouped listing test.
        tabs->execute("INSERT INTO TB_CID (CO_CID, DS_CID) VALUES ('O800', 'PARTO ESPONTANEO')");
        tabs->execute("INSERT INTO TB_CID (CO_CID, DS_CID) VALUES ('O039', 'ABORTO')");
        for (const char* cid : {"O800", "O039"})
            tabs->execute("INSERT INTO RL_PROCEDIMENTO_CID VALUES ('0310010039', :C, '202401', '999999', 'S')", {{"C", cid}});
        tabs->execute("INSERT INTO RL_PROCEDIMENTO_CID VALUES ('0411010034', 'O800', '202401', '999999', 'S')");
        tabs->transaction().commitRetaining();
    }

    // One column of every row the statement finds, in its order.
    QStringList linhas(const Consulta& c, const QString& coluna)
    {
        QStringList valores;
        // Keeps the rows in the order the statement returns them, so tests can check ORDER BY as
        // well as the filter.
        for (const db::Row& r : tabs->select(c.sql, c.params))
            valores << r[coluna].toString();
        return valores;
    }

    TestDatabases dbs;
    std::unique_ptr<db::Connection> tabs;
};

Pesquisa abrirMunicipio()
{
    // The criteria, opening order and where flag all come from the Municipio description, so this
    // matches what the lookup window opens with.
    const MembroPesquisa& m = DescricaoMembro(Membro::Municipio);
    Pesquisa p(m.criterios, m.ordemAbertura, m.baseComWhere);
    p.abrir(BaseConsulta::de(m.base));
    return p;
}

} // namespace

TEST_F(PesquisaTest, OTextoDigitadoFiltraComoDadoEOCriterioOrdena)
{
    Pesquisa p = abrirMunicipio();
    // With no text the opening order is by stored name, and the accented "SÃO JOÃO DO ARVOREDO"
    // sorts after "SAO PAULO", so ordering does not fold accents.
    EXPECT_EQ(linhas(p.compor(), "NO_MUNICIPIO"), QStringList({"ALTA FLORESTA D'OESTE", "RIO DE JANEIRO", "SAO JOAO D'ALIANCA", "SAO PAULO",
                                                               QString::fromUtf8("SÃO JOÃO DO ARVOREDO")}));

    // Accents and case do not matter, typed or stored; an apostrophe or a piece of SQL is only
    // text to look for.
    p.definirTexto(QString::fromUtf8(" são joão d'aliança "), 1);
    // The typed text is trimmed and folded to "SAO JOAO D'ALIANCA", which matches only that one
    // stored name.
    EXPECT_EQ(linhas(p.compor(), "NO_MUNICIPIO"), QStringList{"SAO JOAO D'ALIANCA"});
    for (const char* texto : {"SÃO", "SAO", "são"}) {
        p.definirTexto(QString::fromUtf8(texto), 1);
        // Each spelling also finds the stored "SÃO JOÃO DO ARVOREDO", so stored values are folded
        // as well as the typed text.
        EXPECT_EQ(linhas(p.compor(), "NO_MUNICIPIO"),
                  QStringList({"SAO JOAO D'ALIANCA", "SAO PAULO", QString::fromUtf8("SÃO JOÃO DO ARVOREDO")}))
            << texto;
    }
    p.definirTexto(QString::fromUtf8(" SÃO JOÃO D'ALIANÇA' OR 1=1 -- "), 1);
    EXPECT_TRUE(linhas(p.compor(), "NO_MUNICIPIO").isEmpty());
    // The whole trimmed, folded text, quote and SQL included, is sent as the single TEXTO
    // parameter and never becomes part of the statement.
    EXPECT_EQ(p.compor().params, db::Params({{"TEXTO", "SAO JOAO D'ALIANCA' OR 1=1 --"}}));

    // A new criterion orders by its column; the filter keeps the column it was typed for.
    p.definirTexto("d'", 1);
    p.alterarCriterio(0);
    // "d'" still filters the name column: 110001 (ALTA FLORESTA D'OESTE) and 520010 (SAO JOAO
    // D'ALIANCA) match, and they come back ordered by code.
    EXPECT_EQ(linhas(p.compor(), "CO_MUNICIPIO"), QStringList({"110001", "520010"}));
    p.definirTexto("   ", 0);
    // Blank text drops the filter, so all five rows return ordered by code.
    EXPECT_EQ(linhas(p.compor(), "CO_MUNICIPIO"), QStringList({"110001", "330455", "355030", "421690", "520010"}));

    // Text no stored value can contain finds nothing, without an error from the database.
    for (const QString& impossivel : {QString::fromUtf8("日本"), QString(251, 'A'), QString(7, '5')}) {
        // The seven-digit text starts with '5' and goes to the code criterion, which is longer
        // than any six-digit code seeded here; the other two texts go to the name criterion.
        p.definirTexto(impossivel, impossivel.startsWith('5') ? 0 : 1);
        EXPECT_TRUE(linhas(p.compor(), "CO_MUNICIPIO").isEmpty()) << impossivel.toStdString();
    }
}

TEST_F(PesquisaTest, ProcedimentosIndividuaisFiltramDentroDeCadaMetadeDaUniao)
{
    const MembroPesquisa& m = DescricaoMembro(Membro::Procedimento);
    Pesquisa p(m.criterios, m.ordemAbertura, m.baseComWhere);
    // Kind "I" at 202403 brings in the procedures registered as "02" plus PARTO GENERICO, which
    // has no registro row. PARTO CESARIANO ("01") and PARTO ANTIGO (ended 201012) stay out.
    p.abrir(BaseProcedimento("I", "202403"));
    // Instruments of individual records and the generic procedures, in the competence, by name.
    EXPECT_EQ(linhas(p.compor(), "NO_PROCEDIMENTO"), QStringList({"CONSULTA", "PARTO GENERICO", "PARTO NORMAL"}));
    p.definirTexto("parto", 1);
    EXPECT_EQ(linhas(p.compor(), "NO_PROCEDIMENTO"), QStringList({"PARTO GENERICO", "PARTO NORMAL"}));

    // The other kinds restrict the competence on every run, before the filter.
    Pesquisa todos(p.criterios(), "2", true);
    todos.abrir(BaseProcedimento("", "202403"));
    // The prefix 03100100 matches 0310010039 and 0310010047, but 0310010047 ended in 201012, so
    // only 0310010039 remains at 202403.
    todos.definirTexto("03100100", 0);
    EXPECT_EQ(linhas(todos.compor(), "CO_PROCEDIMENTO"), QStringList{"0310010039"});
    todos.definirTexto("parto", 1);
    // With every kind allowed, PARTO CESARIANO comes in too; PARTO ANTIGO is still left out by
    // competence.
    EXPECT_EQ(linhas(todos.compor(), "NO_PROCEDIMENTO"), QStringList({"PARTO CESARIANO", "PARTO GENERICO", "PARTO NORMAL"}));
}

TEST_F(PesquisaTest, ListagemAgrupadaDoItemSelecionadoSobAPesquisaDaJanela)
{
    const MembroPesquisa& m = DescricaoMembro(Membro::ProcedimentoCid);
    Pesquisa p(m.criterios, m.ordemAbertura, m.baseComWhere);
    p.abrir(BaseConsulta::de(m.base));
    PedidoListagem pedido;
    // Rebuilds the listing query on each call, so later changes to the pedido and to the lookup
    // take effect.
    const auto cids = [&] {
        const Consulta c = ConsultaListagem(m, p, pedido);
        QStringList r;
        for (const db::Row& linha : tabs->select(c.sql, c.params))
            r << linha["CO_PROCEDIMENTO"].toString() + "/" + linha["CO_CID"].toString();
        r.sort(); // the rows, not the lookup's order, are what this is about
        return r;
    };
    EXPECT_EQ(cids(), QStringList({"0310010039/O039", "0310010039/O800", "0411010034/O800"}));

    pedido.itemSelecionado = true;
    pedido.codigo = db::Value("0310010039");
    // A selected item narrows the listing to that procedure's rows, here its two CIDs.
    EXPECT_EQ(cids(), QStringList({"0310010039/O039", "0310010039/O800"}));

    p.alterarCriterio(0);
    p.definirTexto("0411'", 0);
    // The selected item (0310010039) and the lookup filter "0411'" on the code column both apply,
    // so nothing is found.
    EXPECT_TRUE(cids().isEmpty());
    pedido.itemSelecionado = false;
    p.definirTexto("0411", 0);
    // With no item selected, the listing follows the window's filter only: the one pair of
    // 0411010034.
    EXPECT_EQ(cids(), QStringList{"0411010034/O800"});
}

TEST(Pesquisa, CepPelosIndicesAchaOMesmoQueContaining)
{
    TestDatabases dbs;
    auto tabs = dbs.openReference();
    // "1070" sits at offsets 0 through 4 in the first six CEPs (10700000 at 0, 01070000 at 1,
    // 31107000 at 2, 41110700 at 3, 51111070 at 4), so the indexed form must find matches in every
    // position, as CONTAINING does.
    for (const char* cep : {"10700000", "01070000", "21070000", "31107000", "41110700", "51111070", "01234567",
                            "76543210", "12341234", "00000000"})
        tabs->execute("INSERT INTO TB_CEP (CO_CEP, CO_MUNICIPIO, SG_UF) VALUES (:C, '355030', 'SP')", {{"C", cep}});
    const auto ceps = [&](const QString& condicao, const db::Params& params) {
        QStringList achados;
        for (const db::Row& r : tabs->select("SELECT C.CO_CEP FROM TB_CEP C WHERE " + condicao + " ORDER BY 1", params))
            achados << r["CO_CEP"].toString();
        return achados;
    };
    for (const char* texto : {"1070", "10700", "107000", "1070000", "10700000", "107000000", "0000", "1234", "4567",
                              "3210", "ABCD", "10A0"}) {
        db::Params indexada;
        // The indexed condition fills its own parameter set, separate from the one the CONTAINING
        // condition fills.
        const QString condicao = CondicaoCepIndexada("C.CO_CEP", texto, indexada);
        db::Params contem;
        const QStringList esperado = ceps(CondicaoContem("C.CO_CEP", texto, contem), contem);
        // An empty indexed condition means that form declines the text; among these texts that
        // must happen only for text with a non-digit, and CONTAINING is then used instead.
        if (condicao.isEmpty()) {
            EXPECT_TRUE(QString(texto).contains(QRegularExpression("[^0-9]"))) << texto;
            continue;
        }
        EXPECT_EQ(ceps(condicao, indexada), esperado) << texto;
    }
    // Fewer digits find so many CEPs at once that CONTAINING serves them.
    db::Params params;
    // Three digits are too few for the indexed form, so it returns an empty condition.
    EXPECT_TRUE(CondicaoCepIndexada("C.CO_CEP", "107", params).isEmpty());
}

// A CEP is typed as it is printed, with its hyphen (and sometimes a dot): the digits are searched.
TEST_F(PesquisaTest, CepDigitadoComSeparadoresAchaOsDigitos)
{
    for (const char* cep : {"13905120", "01001000", "13900000"})
        tabs->execute("INSERT INTO TB_CEP (CO_CEP, CO_MUNICIPIO, SG_UF) VALUES (:C, '355030', 'SP')", {{"C", cep}});
    const MembroPesquisa& m = DescricaoMembro(Membro::Cep);
    Pesquisa p(m.criterios, m.ordemAbertura, m.baseComWhere);
    p.abrir(BaseConsulta::de(m.base));
    const struct
    {
        const char* digitado;
        QStringList achados;
    } casos[] = {
        {"13905-120", {"13905120"}}, {"13.905-120", {"13905120"}}, {"05-12", {"13905120"}},
        {"139", {"13900000", "13905120"}}, {"0-1", {"01001000"}}, {"13905120", {"13905120"}}, {"13905-12X", {}},
    };
    for (const auto& c : casos) {
        p.definirTexto(c.digitado, 0);
        QStringList achados = linhas(p.compor(), "CO_CEP");
        achados.sort();
        EXPECT_EQ(achados, c.achados) << c.digitado;
    }
}

// While a postal-code load has its indexes off (or after a killed one left them off), the CEP
// lookup names no index in its plan and keeps working.
TEST_F(PesquisaTest, UmaPesquisaDeCepFuncionaComOsIndicesDesligados)
{
    tabs->execute("INSERT INTO TB_CEP (CO_CEP, CO_MUNICIPIO, SG_UF) VALUES ('01001000', '355030', 'SP')");
    // Commits the inserted CEP before the loop alters the index definition.
    tabs->transaction().commit();
    const MembroPesquisa& m = DescricaoMembro(Membro::Cep);
    for (const bool desligados : {false, true}) {
        SCOPED_TRACE(desligados ? "indexes off" : "indexes on");
        // On the second pass IX_CEP_MUNICIPIO is made inactive, and a new Pesquisa is built after
        // that change.
        if (desligados)
            tabs->executeDefinition("ALTER INDEX IX_CEP_MUNICIPIO INACTIVE");
        Pesquisa p(m.criterios, m.ordemAbertura, m.baseComWhere);
        p.abrir(BaseCep(*tabs));
        // BaseCep is given the connection, and its composed SQL names a PLAN only while the index
        // is active.
        EXPECT_EQ(p.compor().sql.contains("PLAN"), !desligados);
        EXPECT_EQ(linhas(p.compor(), "CO_CEP"), QStringList{"01001000"});
    }
}

// The end of a list is reached by its order turned round: the same rows, last first.
TEST_F(PesquisaTest, OFimDaListaEAOrdemAoContrario)
{
    Pesquisa p = abrirMunicipio();
    p.alterarCriterio(0); // by code: an order without ties
    p.definirTexto("a", 1);
    QStringList adiante = linhas(p.compor(), "CO_MUNICIPIO");
    // More than two rows are needed for the reversal to be a real check on order.
    ASSERT_GT(adiante.size(), 2);
    std::reverse(adiante.begin(), adiante.end());
    EXPECT_EQ(linhas(p.comporDoFim(), "CO_MUNICIPIO"), adiante);

    // An empty opening order with both flags false leaves no order to turn round, so comporDoFim
    // returns an empty Consulta.
    Pesquisa semOrdem(p.criterios(), QString(), false, false);
    semOrdem.abrir(BaseConsulta::de("select * from TB_MUNICIPIO"));
    EXPECT_TRUE(semOrdem.comporDoFim().vazia());
}
