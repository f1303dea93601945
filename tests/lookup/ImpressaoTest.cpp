/*
 * Tests printing from the lookup windows. `imprimir` picks all rows or the selected one, clicks
 * the print button and captures the report, keeping it in `ultimo` for checks on its groups and
 * returning its text. `posicionar` moves the grid to the row whose column holds a value, and
 * `mostra` matches a label and its value across any spacing. The tests cover plain listings, the
 * warning when there is nothing to print, a print following the open window's own query, the CID
 * flags, listings grouped by procedure and the procedure sheet.
 */
#include "Localiza.h"
#include "care/Referencias.h"
#include "ui/DataGrid.h"
#include "ui/WindowTesting.h"
#include "lookup/FrmLocalizaProcedimento.h"
#include "editing/QueryModel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>

using care::Membro;

namespace {

class ImpressaoTest : public ReferenciasTeste
{
protected:
    // Prints from the lookup and answers the listing as text ("" when no previewer opened).
    QString imprimir(TFrmLocalizaBase& janela, bool itemSelecionado = false)
    {
        (itemSelecionado ? janela.RbIemSel : janela.RbTodasCons)->setChecked(true);
        // An empty optional means no report was produced at all.
        const std::optional<rel::Relatorio> relatorio = CapturarRelatorio([&] { janela.BtnImpCons->click(); });
        // The message panel must stay hidden through every print.
        EXPECT_FALSE(janela.PanMsg->isVisible());
        ultimo = relatorio;
        return relatorio ? TextoDoRelatorio(*relatorio) : QString();
    }

    std::optional<rel::Relatorio> ultimo;
};

void posicionar(TFrmLocalizaBase& janela, const QString& coluna, const QString& valor)
{
    // find gives the row where the column holds the value, and the grid's current index moves to
    // column 0 of that row, which is what a selected-item print reads.
    janela.DBGrid1->setCurrentIndex(janela.resultado().index(janela.resultado().find(coluna, valor), 0));
}

// "Rótulo: valor" as the PDF shows it, whatever the room between them.
bool mostra(const QString& texto, const QString& rotulo, const QString& valor)
{
    // Both texts are escaped so characters such as ':' or '$' in "Valor SH: R$" match literally,
    // and \s+ accepts whatever spaces or line breaks fall between label and value.
    return texto.contains(
        QRegularExpression(QRegularExpression::escape(rotulo) + QStringLiteral("\\s+") + QRegularExpression::escape(valor)));
}

} // namespace

TEST_F(ImpressaoTest, ListagemSimplesDaConsultaNaTelaOuDoItemSelecionado)
{
    auto janela = CriarLocaliza(Membro::Municipio, dm);
    janela->MostrarImpressao();
    ASSERT_TRUE(showActive(*janela));
    EXPECT_TRUE(janela->RbTodasCons->isChecked());
    // The header echoes this search as "SÃO", while the stored parameter, checked in a later test,
    // is "SAO".
    Digitar(*janela, "são");

    const QString todos = imprimir(*janela);
    EXPECT_TRUE(todos.contains("RELATÓRIO DA CONSULTA DE MUNICÍPIO")) << todos.toStdString();
    EXPECT_TRUE(todos.contains("HOSPITAL DE TESTE"));
    EXPECT_TRUE(mostra(todos, "Relatório baseado na pesquisa feita por:", "SÃO"));
    EXPECT_TRUE(todos.contains("NOME DO MUNICÍPIO"));
    EXPECT_TRUE(todos.contains("SAO JOAO D'ALIANCA"));
    EXPECT_TRUE(todos.contains("SAO PAULO"));
    EXPECT_FALSE(todos.contains("BELO HORIZONTE"));
    // Two municipalities match: SAO JOAO D'ALIANCA and SAO PAULO.
    EXPECT_TRUE(mostra(todos, "Total impresso:", "2"));

    posicionar(*janela, "CO_MUNICIPIO", "355030");
    // With the selected item, only SAO PAULO, the row posicionar moved to, is printed.
    const QString item = imprimir(*janela, true);
    EXPECT_TRUE(item.contains("SAO PAULO"));
    EXPECT_FALSE(item.contains("SAO JOAO"));
    EXPECT_TRUE(mostra(item, "Total impresso:", "1"));
    EXPECT_TRUE(presenter.boxes.empty());
}

TEST_F(ImpressaoTest, SemLinhasAvisaENaoImprime)
{
    auto janela = CriarLocaliza(Membro::MotivoSaida, dm);
    ASSERT_TRUE(showActive(*janela));
    Digitar(*janela, "inexistente");
    ASSERT_EQ(janela->resultado().rowCount(), 0);
    for (const bool itemSelecionado : {false, true}) {
        // Cleared on each pass, so each mode must raise exactly one warning of its own.
        presenter.boxes.clear();
        EXPECT_TRUE(imprimir(*janela, itemSelecionado).isEmpty());
        // No report at all was captured, not even an empty one.
        EXPECT_FALSE(ultimo.has_value());
        ASSERT_EQ(presenter.boxes.size(), 1u);
        EXPECT_EQ(presenter.boxes[0].text.toStdString(), "NÃO EXISTEM DADOS PARA O RELATÓRIO!");
        EXPECT_EQ(presenter.boxes[0].title, "AVISO");
        EXPECT_EQ(presenter.boxes[0].icon, MessageIcon::Information);
    }
}

TEST_F(ImpressaoTest, TodaConsultaImprimeALinhaDaJanelaAberta)
{
    {
        auto municipio = CriarLocaliza(Membro::Municipio, dm);
        ASSERT_TRUE(showActive(*municipio));
        Digitar(*municipio, "são");
        // The statement is kept with its values, so the print reads exactly the list on screen.
        EXPECT_EQ(care::UltimaConsulta().sql, municipio->resultado().statement());
        EXPECT_EQ(care::UltimaConsulta().params, db::Params({{"TEXTO", "SAO"}}));
    }
    auto fonte = CriarLocaliza(Membro::FonteRemuneracao, dm);
    fonte->MostrarImpressao();
    ASSERT_TRUE(showActive(*fonte));
    const QString texto = imprimir(*fonte);
    EXPECT_TRUE(texto.contains("RELATÓRIO DA CONSULTA DE FONTE DE REMUNERAÇÃO"));
    EXPECT_TRUE(texto.contains("SAUDE SUPLEMENTAR"));
    EXPECT_FALSE(texto.contains("SAO PAULO"));
    // All three rows print, since nothing was typed in this lookup.
    EXPECT_TRUE(mostra(texto, "Total impresso:", "3"));
}

TEST_F(ImpressaoTest, ListagemDoCidComSinalizadores)
{
    auto janela = CriarLocaliza(Membro::Cid, dm);
    ASSERT_TRUE(showActive(*janela));
    Digitar(*janela, "a");
    const QString texto = imprimir(*janela);
    EXPECT_TRUE(texto.contains("RELATÓRIO DA CONSULTA DE CID"));
    // Each row ends with its flag column, either SIM or a count, and O801 ends with none.
    EXPECT_TRUE(texto.contains(QRegularExpression("A000\\s+COLERA DEVIDA A VIBRIO CHOLERAE\\s+SIM\\n")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression("O800\\s+PARTO ESPONTANEO CEFALICO\\s+SIM\\n")));
    EXPECT_TRUE(texto.contains(QRegularExpression("J189\\s+PNEUMONIA NAO ESPECIFICADA\\s+2\\n")));
    EXPECT_TRUE(texto.contains(QRegularExpression("O801\\s+PARTO ESPONTANEO PELVICO\\n")));
}

TEST_F(ImpressaoTest, ListagensAgrupadasPorProcedimento)
{
    auto janela = CriarLocaliza(Membro::ProcedimentoCid, dm);
    ASSERT_TRUE(showActive(*janela));
    QString texto = imprimir(*janela);
    ASSERT_TRUE(ultimo.has_value());
    // One header per procedure, in the lookup's order (name), then its CIDs.
    ASSERT_EQ(ultimo->grupos.size(), 3);
    EXPECT_EQ(ultimo->grupos[1].detalhes.size(), 4);
    EXPECT_TRUE(texto.contains("RELATÓRIO DA CONSULTA DE PROCEDIMENTO COM CID"));
    EXPECT_TRUE(mostra(texto, "Código:", "0310010039"));
    EXPECT_TRUE(mostra(texto, "Nome:", "PARTO NORMAL"));
    EXPECT_LT(texto.indexOf("CURATIVO GRAU II"), texto.indexOf("PARTO NORMAL"));
    EXPECT_LT(texto.indexOf("PARTO NORMAL"), texto.indexOf("TRATAMENTO DE DOENCAS"));
    EXPECT_TRUE(texto.contains("NOME DO CID"));

    // Searching by code reads the procedure table's code; the selected item narrows to one.
    janela->CbSelecionar->setCurrentIndex(0);
    // "0303" matches a single procedure, so one group remains.
    Digitar(*janela, "0303");
    texto = imprimir(*janela);
    ASSERT_TRUE(ultimo.has_value());
    ASSERT_EQ(ultimo->grupos.size(), 1);
    EXPECT_TRUE(texto.contains("TRATAMENTO DE DOENCAS INFECCIOSAS"));
    EXPECT_TRUE(mostra(texto, "Relatório baseado na pesquisa feita por:", "0303"));
    // The search is cleared so the selected-item print carries only the chosen procedure with all
    // 4 of its CIDs, the same count as its group in the full listing.
    janela->EdtPesquisa->clear();
    posicionar(*janela, "CO_PROCEDIMENTO", "0310010039");
    texto = imprimir(*janela, true);
    ASSERT_TRUE(ultimo.has_value());
    ASSERT_EQ(ultimo->grupos.size(), 1);
    EXPECT_EQ(ultimo->grupos[0].detalhes.size(), 4);

    auto modalidade = CriarLocaliza(Membro::ProcedimentoModalidade, dm);
    ASSERT_TRUE(showActive(*modalidade));
    texto = imprimir(*modalidade);
    EXPECT_TRUE(texto.contains("RELATÓRIO DA CONSULTA DE PROCEDIMENTO COM MODALIDADE"));
    EXPECT_TRUE(texto.contains("NOME DA MODALIDADE"));
    EXPECT_TRUE(texto.contains("HOSPITALAR"));
    posicionar(*modalidade, "CO_PROCEDIMENTO", "0301010072"); // no modality
    // This procedure has no modality row, so the selected-item print yields nothing and one
    // warning, worded "ESSE" here unlike the "EXISTEM" of the plain lookups.
    EXPECT_TRUE(imprimir(*modalidade, true).isEmpty());
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text.toStdString(), "NÃO EXISTE DADOS PARA ESSE RELATÓRIO!");
    EXPECT_EQ(presenter.boxes[0].title, "AVISO");

    auto registro = CriarLocaliza(Membro::ProcedimentoRegistro, dm);
    ASSERT_TRUE(showActive(*registro));
    texto = imprimir(*registro);
    EXPECT_TRUE(texto.contains("RELATÓRIO DA CONSULTA DE PROCEDIMENTO COM REGISTRO"));
    EXPECT_TRUE(texto.contains("NOME DO REGISTRO"));
    EXPECT_TRUE(texto.contains("APAC (PROC. PRINCIPAL)"));
}

TEST_F(ImpressaoTest, FichaDoProcedimento)
{
    TFrmLocalizaProcedimento janela(dm);
    ASSERT_TRUE(showActive(janela));
    Digitar(janela, "parto");
    QString texto = imprimir(janela);
    EXPECT_TRUE(texto.contains("Relatório de Procedimento"));
    EXPECT_TRUE(mostra(texto, "Relatório baseado na pesquisa feita por:", "PARTO"));
    EXPECT_TRUE(mostra(texto, "Código:", "0310010039"));
    // The sheet's total is SH plus SP: 100,00 + 50,50 = 150,50.
    EXPECT_TRUE(mostra(texto, "Valor SH: R$", "100,00"));
    EXPECT_TRUE(mostra(texto, "Valor SP: R$", "50,50"));
    EXPECT_TRUE(mostra(texto, "Total: R$", "150,50"));
    EXPECT_TRUE(mostra(texto, "Sexo:", "FEMININO"));
    EXPECT_TRUE(mostra(texto, "Idade Mínima:", "20"));
    // An unset maximum age prints its label with nothing after it before the line ends.
    EXPECT_TRUE(texto.contains(QRegularExpression("Idade Máxima:\\s*\\n"))) << texto.toStdString();

    // The selected generic procedure is printed as the list shows it, valid in the competence.
    janela.EdtPesquisa->clear();
    posicionar(janela, "CO_PROCEDIMENTO", "9999999991");
    texto = imprimir(janela, true);
    EXPECT_TRUE(mostra(texto, "Nome:", "PROCEDIMENTO GENERICO DE INTERNACAO"));
    // The search was cleared, so the search header is left out.
    EXPECT_FALSE(texto.contains("Relatório baseado na pesquisa feita por:"));
    EXPECT_TRUE(mostra(texto, "Sexo:", "TODOS"));

    Digitar(janela, "nada assim");
    // A search with no match prints nothing and gives one warning, worded "ESTE" for the sheet.
    EXPECT_TRUE(imprimir(janela).isEmpty());
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text.toStdString(), "NÃO EXISTE DADOS PARA ESTE RELATÓRIO!");
    EXPECT_EQ(presenter.boxes[0].title, "AVISO");
}
