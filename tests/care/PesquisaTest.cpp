/*
 * Tests Pesquisa, the generic lookup built from a MembroPesquisa description. abrir sets the base
 * query, definirTexto and alterarCriterio set the typed text and the criterion, and compor returns
 * the SQL with its bound parameters. The cases check that typed text reaches the database only as
 * the :TEXTO parameter, and that a two-half union is filtered in each half. They also check how
 * ConsultaListagem stacks its lines and, against a real reference database, that
 * CondicaoCepIndexada finds the same CEPs as CondicaoContem.
 */
#include "care/ImpressaoPesquisa.h"
#include "care/Pesquisa.h"
#include "support/TestDatabases.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace care;

namespace {

// Opens the individual procedure lookup for competence 202403; its base query is the union checked
// below.
Pesquisa procedimentoIndividual()
{
    const MembroPesquisa& m = DescricaoMembro(Membro::Procedimento);
    Pesquisa p(m.criterios, m.ordemAbertura, m.baseComWhere);
    p.abrir(BaseProcedimento("I", "202403"));
    return p;
}

} // namespace

TEST(Pesquisa, TextoDigitadoVaiComoParametroNuncaNoComando)
{
    const MembroPesquisa& m = DescricaoMembro(Membro::Municipio);
    Pesquisa p(m.criterios, m.ordemAbertura, m.baseComWhere);
    p.abrir(BaseConsulta::de(m.base));
    // With no text, compor gives only the base and the opening order.
    EXPECT_EQ(p.compor().sql, "select CO_MUNICIPIO, NO_MUNICIPIO, SG_UF from TB_MUNICIPIO ORDER BY NO_MUNICIPIO");

    // The text holds accents, an apostrophe, an SQL fragment and outer spaces. The parameter comes
    // out trimmed and unaccented, and the SQL gains only the cast placeholder.
    p.definirTexto(QString::fromUtf8(" SÃO JOÃO D'ALIANÇA' OR 1=1 -- "), 1);
    const Consulta c = p.compor();
    EXPECT_EQ(c.sql, "select CO_MUNICIPIO, NO_MUNICIPIO, SG_UF from TB_MUNICIPIO"
                     " WHERE NO_MUNICIPIO CONTAINING CAST(:TEXTO AS VARCHAR(250)) ORDER BY NO_MUNICIPIO");
    EXPECT_EQ(c.params, db::Params({{"TEXTO", "SAO JOAO D'ALIANCA' OR 1=1 --"}}));

    // A new criterion orders by its column; the filter keeps the column it was typed for.
    p.alterarCriterio(0);
    EXPECT_TRUE(p.compor().sql.endsWith(" WHERE NO_MUNICIPIO CONTAINING CAST(:TEXTO AS VARCHAR(250)) ORDER BY CO_MUNICIPIO"));
    // Text made only of spaces clears the filter.
    p.definirTexto("   ", 0);
    EXPECT_EQ(p.compor().sql, "select CO_MUNICIPIO, NO_MUNICIPIO, SG_UF from TB_MUNICIPIO ORDER BY CO_MUNICIPIO");

    // Text no column can contain finds nothing instead of failing in the database.
    for (const QString& impossivel : {QString::fromUtf8("日本"), QString(251, 'A')}) {
        // Neither text can match: the first holds characters the column cannot contain, and the
        // second has 251 characters against the cast's 250. So compor gives WHERE 1 = 0 and binds
        // no parameter.
        p.definirTexto(impossivel, 1);
        EXPECT_TRUE(p.compor().sql.contains(" WHERE 1 = 0 ORDER BY")) << p.compor().sql.toStdString();
        EXPECT_TRUE(p.compor().params.empty());
    }
}

TEST(Pesquisa, ProcedimentosIndividuaisFiltramDentroDeCadaMetadeDaUniao)
{
    Pesquisa p = procedimentoIndividual();
    p.definirTexto("parto", 1);
    const Consulta c = p.compor();
    // Splitting on " UNION " must give two halves, each with the filter once; only the last ends
    // in ORDER BY 2.
    const QStringList metades = c.sql.split(" UNION ");
    ASSERT_EQ(metades.size(), 2);
    for (const QString& metade : metades)
        EXPECT_EQ(metade.count("P.NO_PROCEDIMENTO CONTAINING CAST(:TEXTO AS VARCHAR(250))"), 1) << metade.toStdString();
    EXPECT_TRUE(metades[1].endsWith(" AND P.NO_PROCEDIMENTO CONTAINING CAST(:TEXTO AS VARCHAR(250)) ORDER BY 2"));
    EXPECT_FALSE(metades[0].contains("ORDER BY"));

    // The other kinds restrict the competence on every run, before the filter.
    Pesquisa todos(p.criterios(), "2", true);
    todos.abrir(BaseProcedimento("", "202403"));
    todos.definirTexto("parto", 0);
    EXPECT_TRUE(todos.compor().sql.endsWith(" WHERE P.CO_PROCEDIMENTO=P.CO_PROCEDIMENTO"
                                            " AND P.CMPT_INICIAL<=:CMPT AND P.CMPT_FINAL>=:CMPT"
                                            " AND P.CO_PROCEDIMENTO CONTAINING CAST(:TEXTO AS VARCHAR(250)) ORDER BY 2"));
}

TEST(Pesquisa, ListagemAgrupadaLinhaALinha)
{
    const MembroPesquisa& m = DescricaoMembro(Membro::ProcedimentoCid);
    Pesquisa p(m.criterios, m.ordemAbertura, m.baseComWhere);
    p.abrir(BaseConsulta::de(m.base));
    p.alterarCriterio(0);
    p.definirTexto("03'", 0);
    PedidoListagem pedido;
    pedido.itemSelecionado = true;
    pedido.codigo = db::Value("0310010039");
    // ConsultaListagem puts the base listing, the selected code, the text filter and the order
    // each on its own line; the apostrophe reaches TEXTO unchanged.
    const Consulta c = ConsultaListagem(m, p, pedido);
    const QStringList linhas = c.sql.split('\n');
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[0], m.baseListagem);
    EXPECT_EQ(linhas[1], "AND P.CO_PROCEDIMENTO=:CODIGO");
    EXPECT_EQ(linhas[2], "AND P.CO_PROCEDIMENTO CONTAINING CAST(:TEXTO AS VARCHAR(250))");
    EXPECT_EQ(linhas[3], "ORDER BY P.CO_PROCEDIMENTO");
    EXPECT_EQ(c.params, db::Params({{"CODIGO", "0310010039"}, {"TEXTO", "03'"}}));

    const MembroPesquisa& modalidade = DescricaoMembro(Membro::ProcedimentoModalidade);
    Pesquisa aberta(modalidade.criterios, modalidade.ordemAbertura, modalidade.baseComWhere);
    aberta.abrir(BaseConsulta::de(modalidade.base));
    // With no request and no text, only the base listing and its order remain.
    const QStringList semFiltro = ConsultaListagem(modalidade, aberta, {}).sql.split('\n');
    EXPECT_EQ(semFiltro, QStringList({modalidade.baseListagem, " ORDER BY NO_PROCEDIMENTO"}));
}

TEST(Pesquisa, CepPelosIndicesAchaOMesmoQueContaining)
{
    // Fresh reference databases, loaded with six CEPs that hold 1070 at offsets 0 to 5 and four
    // that do not.
    TestDatabases dbs;
    auto tabs = dbs.openReference();
    for (const char* cep : {"10700000", "01070000", "21070000", "31107000", "41110700", "51111070", "01234567",
                            "76543210", "12341234", "00000000"})
        tabs->execute("INSERT INTO TB_CEP (CO_CEP, CO_MUNICIPIO, SG_UF) VALUES (:C, '355030', 'SP')", {{"C", cep}});
    // Runs a condition and returns the CEPs sorted, so the two methods compare as ordered lists.
    const auto ceps = [&](const QString& condicao, const db::Params& params) {
        QStringList achados;
        for (const db::Row& r : tabs->select("SELECT C.CO_CEP FROM TB_CEP C WHERE " + condicao + " ORDER BY 1", params))
            achados << r["CO_CEP"].toString();
        return achados;
    };
    // Texts run from four to nine digits, plus two with letters; a nine-digit text is longer than
    // any stored CEP, so both methods must find nothing.
    for (const char* texto : {"1070", "10700", "107000", "1070000", "10700000", "107000000", "0000", "1234", "4567",
                              "3210", "ABCD", "10A0"}) {
        db::Params indexada;
        const QString condicao = CondicaoCepIndexada("C.CO_CEP", texto, indexada);
        db::Params contem;
        const QStringList esperado = ceps(CondicaoContem("C.CO_CEP", texto, contem), contem);
        // An empty indexed condition is accepted only for text that holds a non-digit.
        if (condicao.isEmpty()) {
            EXPECT_TRUE(QString(texto).contains(QRegularExpression("[^0-9]"))) << texto;
            continue;
        }
        EXPECT_EQ(ceps(condicao, indexada), esperado) << texto;
    }
    // Fewer digits find so many CEPs at once that CONTAINING serves them.
    db::Params params;
    // Three digits give an empty indexed condition.
    EXPECT_TRUE(CondicaoCepIndexada("C.CO_CEP", "107", params).isEmpty());
}
