/*
 * Tests the reference listings: rows are built in memory or read through prepararListagem, montar
 * turns them into a Relatorio, and gravarPdf writes it to a temporary PDF. The PDF text is then
 * searched line by line with regular expressions. The cases cover the basic listing's flag
 * columns, one group per procedure in the grouped listing, the procedure record's values, ages and
 * totals, and the notice each listing gives when its query finds no rows.
 */
#include "print/ListagensReferencia.h"
#include "support/PdfTexto.h"
#include "print/RenderizadorRelatorio.h"
#include "support/RecordingPresenter.h"
#include "support/TempFolder.h"
#include "support/TestDatabases.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace rel;

namespace {

std::vector<db::Row> linhas(const QStringList& colunas, const std::vector<std::vector<db::Value>>& valores)
{
    // All rows share one column-name list, and each row looks its values up by name.
    const auto nomes = std::make_shared<const db::Columns>(colunas);
    std::vector<db::Row> resultado;
    for (const auto& v : valores)
        resultado.emplace_back(nomes, v);
    return resultado;
}

QString texto(const Relatorio& relatorio)
{
    TempFolder pasta;
    const QString arquivo = pasta.file("listagem.pdf");
    EXPECT_TRUE(gravarPdf(relatorio, arquivo));
    // Pages are joined with a form feed, so one string holds the whole document and patterns can
    // search every page at once.
    return pdf::paginas(arquivo).join('\f');
}

CabecalhoPagina cabecalho()
{
    CabecalhoPagina c;
    c.estabelecimento = "HOSPITAL DE EXEMPLO";
    c.data = QDate(2024, 4, 10);
    return c;
}

bool linha(const QString& texto, const QString& padrao)
{
    // Multiline mode makes ^ and $ match at each text line, which lets the tests check that a row
    // ends right after a given value.
    return texto.contains(QRegularExpression(padrao, QRegularExpression::MultilineOption));
}

} // namespace

TEST(ListagensReferencia, BasicaImprimeSinalizadoresComoPalavras)
{
    // The arguments are the title, the search text printed under it, and the column captions each
    // paired with the field they show.
    ListagemBasica listagem{"RELATÓRIO DA CONSULTA DE CID", "CÓLERA",
                            {{"CID", "CO_CID"}, {"NOME DO CID", "DS_CID"}, {"AGRAVO", "CO_AGRAVO"},
                             {"INDICAÇÃO", "CO_INDICACAO"}}};
    const auto rows = linhas({"CO_CID", "DS_CID", "CO_AGRAVO", "CO_INDICACAO"},
                             {{"A000", "COLERA", "1", "0"},
                              {"A001", "COLERA CLASSICA", "0", "1"},
                              {"A009", "COLERA NAO ESPECIFICADA", "2", "999999"}});
    const Relatorio r = listagem.montar(rows, cabecalho());
    EXPECT_TRUE(r.alternarFundo);
    const QString t = texto(r);
    EXPECT_TRUE(t.contains("RELATÓRIO DA CONSULTA DE CID"));
    EXPECT_TRUE(t.contains("HOSPITAL DE EXEMPLO"));
    EXPECT_TRUE(linha(t, "Relatório baseado na pesquisa feita por:\\s+CÓLERA"));
    EXPECT_TRUE(linha(t, "CID\\s+NOME DO CID\\s+AGRAVO\\s+INDICAÇÃO"));
    // Third column: "1" SIM, "0" blank. Fourth: "1" SIM, "0" and 999999 blank. Anything else as it is.
    EXPECT_TRUE(linha(t, "A000\\s+COLERA\\s+SIM$"));
    EXPECT_TRUE(linha(t, "A001\\s+COLERA CLASSICA\\s+SIM$"));
    EXPECT_TRUE(linha(t, "A009\\s+COLERA NAO ESPECIFICADA\\s+2$"));
    EXPECT_TRUE(linha(t, "Total impresso:\\s+3"));
}

TEST(ListagensReferencia, AgrupadaAbreUmGrupoPorProcedimento)
{
    ListagemAgrupada listagem;
    listagem.titulo = "RELATÓRIO DA CONSULTA DE PROCEDIMENTO COM CID";
    listagem.colunas = {{"CID", "CO_CID"}, {"NOME DO CID", "DS_CID"}};
    const auto rows = linhas({"CO_CID", "DS_CID", "CO_PROCEDIMENTO", "NO_PROCEDIMENTO"},
                             {{"O800", "PARTO ESPONTANEO CEFALICO", "0310010039", "PARTO NORMAL"},
                              {"O801", "PARTO ESPONTANEO PELVICO", "0310010039", "PARTO NORMAL"},
                              {"A000", "COLERA", "0303010010", "TRATAMENTO DE DOENCAS INFECCIOSAS"}});
    const Relatorio r = listagem.montar(rows, cabecalho());
    // The three rows give two procedure groups: 0310010039 with two CIDs and 0303010010 with one.
    ASSERT_EQ(r.grupos.size(), 2);
    EXPECT_EQ(r.grupos[0].detalhes.size(), 2);
    EXPECT_EQ(r.grupos[1].detalhes.size(), 1);
    const QString t = texto(r);
    EXPECT_TRUE(linha(t, "Código:\\s+0310010039\\s+Nome:\\s+PARTO NORMAL"));
    EXPECT_TRUE(linha(t, "Código:\\s+0303010010\\s+Nome:\\s+TRATAMENTO DE DOENCAS INFECCIOSAS"));
    // The caption line appears once per group, so two groups print it twice.
    EXPECT_EQ(t.count("NOME DO CID"), 2); // the captions under every group header
    EXPECT_TRUE(linha(t, "O801\\s+PARTO ESPONTANEO PELVICO"));
    // With no search text set, the grouped listing still prints the search label, followed by
    // nothing.
    EXPECT_TRUE(linha(t, "Relatório baseado na pesquisa feita por:$"));
}

TEST(ListagensReferencia, FichaDoProcedimento)
{
    const QStringList colunas = {"CO_PROCEDIMENTO", "NO_PROCEDIMENTO", "TP_SEXO", "QT_DIAS", "IDADE_MINIMA",
                                 "IDADE_MAXIMA", "VL_SA", "VL_SH", "VL_SP"};
    const auto rows = linhas(colunas, {{"0310010039", "PARTO NORMAL", "F", 2, 240, 9999, db::Decimal{0, 2},
                                        db::Decimal{10000, 2}, db::Decimal{5050, 2}},
                                       {"0301010072", "CONSULTA MEDICA", "N", 9999, 0, 1560, db::Decimal{123456, 2},
                                        db::Value(), db::Value()},
                                       {"0211020036", "ELETROCARDIOGRAMA", "I", db::Value(), 23, 1439,
                                        db::Decimal{515, 2}, db::Decimal{0, 2}, db::Decimal{0, 2}}});
    const QString t = texto(ListagemProcedimento{"PARTO"}.montar(rows, cabecalho()));
    EXPECT_TRUE(t.contains("Relatório de Procedimento"));
    EXPECT_TRUE(linha(t, "Relatório baseado na pesquisa feita por:\\s+PARTO"));
    // Worked total: SH 100,00 + SP 50,50 + SA 0,00 = 150,50.
    EXPECT_TRUE(linha(t, "Valor SH: R\\$\\s+100,00\\s+Valor SP: R\\$\\s+50,50\\s+Valor SA: R\\$\\s+0,00\\s+Total: R\\$\\s+150,50"));
    // Ages are stored in months and printed in whole years rounded down: 240 prints 20. The 9999
    // maximum prints blank, as does the 9999 stay on the next row.
    EXPECT_TRUE(linha(t, "Sexo:\\s+FEMININO\\s+Média Perman.:\\s+2\\s+Idade Mínima:\\s+20\\s+Idade Máxima:$"));
    // "N" prints blank, 9999 days blank; a value that is missing counts 0 in the total.
    EXPECT_TRUE(linha(t, "Valor SA: R\\$\\s+1.234,56\\s+Total: R\\$\\s+0,00"));
    // Ages 0 and 1560 months print as 0 and 130 years.
    EXPECT_TRUE(linha(t, "Sexo:\\s+Média Perman.:\\s+Idade Mínima:\\s+0\\s+Idade Máxima:\\s+130"));
    EXPECT_TRUE(linha(t, "Sexo:\\s+TODOS\\s+Média Perman.:\\s+Idade Mínima:\\s+1\\s+Idade Máxima:\\s+119"));

    // Without a search text there is no search line.
    EXPECT_FALSE(texto(ListagemProcedimento{"  "}.montar(rows, cabecalho())).contains("pesquisa feita por"));
}

TEST(ListagensReferencia, SemLinhasAvisaComOTextoDeCadaListagem)
{
    TestDatabases dbs;
    auto tabs = dbs.openReference();
    const QString vazio = "SELECT * FROM TB_CID WHERE CO_CID = :CODIGO";
    const db::Params params{{"CODIGO", "X999"}};
    // The query finds no row, so each kind returns no report and its own notice text instead.
    const ListagemPreparada vazias[] = {
        prepararListagem(ListagemBasica{}, *tabs, vazio, params, cabecalho()),
        prepararListagem(ListagemAgrupada{}, *tabs, vazio, params, cabecalho()),
        prepararListagem(ListagemProcedimento{}, *tabs, vazio, params, cabecalho()),
    };
    QStringList textos;
    for (const ListagemPreparada& v : vazias) {
        EXPECT_FALSE(v.relatorio);
        EXPECT_EQ(v.semDados.titulo, "AVISO");
        EXPECT_EQ(v.semDados.tipo, TipoMensagem::Informacao); // information icon
        textos << v.semDados.texto;
    }
    EXPECT_EQ(textos, QStringList({"NÃO EXISTEM DADOS PARA O RELATÓRIO!", "NÃO EXISTE DADOS PARA ESSE RELATÓRIO!",
                                   "NÃO EXISTE DADOS PARA ESTE RELATÓRIO!"}));

    // A query that finds rows gives a report with no notice; the reference TB_MODALIDADE here
    // yields two details.
    const auto linhas = prepararListagem(ListagemBasica{"T", "", {{"MODALIDADE", "CO_MODALIDADE"}, {"NOME", "DS_MODALIDADE"}}},
                                         *tabs, "SELECT * FROM TB_MODALIDADE ORDER BY CO_MODALIDADE", {}, cabecalho());
    ASSERT_TRUE(linhas.relatorio.has_value());
    EXPECT_TRUE(linhas.semDados.vazio());
    EXPECT_EQ(linhas.relatorio->totalDetalhes(), 2);
}
