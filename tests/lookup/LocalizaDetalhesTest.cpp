/*
 * Tests the detailed behaviour of single lookup windows against the reference data of the
 * ReferenciasTeste fixture. It checks which procedures the procedure lookup lists for each
 * attendance type, and how its side panel follows the current row. It checks how the CID list
 * depends on the diagnosis kind, the procedure and the selector. It also covers the patient's
 * address and admission history, and the relation grids of the three procedure relation lookups.
 * Each test opens a window with showActive, moves the current row with posicionar, and reads back
 * labels, list widgets or model columns.
 */
#include "Localiza.h"
#include "care/Referencias.h"
#include "ui/DataGrid.h"
#include "ui/WindowTesting.h"
#include "lookup/FrmLocalizaCID.h"
#include "lookup/FrmLocalizaPaciente.h"
#include "lookup/FrmLocalizaProcedimento.h"
#include "lookup/FrmLocalizaProcedimentoRelacao.h"
#include "editing/QueryModel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

using care::Membro;

namespace {

// An empty subclass that gives these tests their own suite name while reusing the reference
// fixture's dm.
class LocalizaDetalhesTest : public ReferenciasTeste
{
};

// Returns the item texts of a QListWidget in display order. Used to compare whole lists, so a
// leftover or missing entry shows up as a mismatch.
QStringList itens(const QListWidget* lista)
{
    QStringList textos;
    for (int i = 0; i < lista->count(); ++i)
        textos << lista->item(i)->text();
    return textos;
}

// Finds the value in the result model and makes that row current in the grid, which is how a test
// selects a record. ASSERT_GE inside a void helper only returns from this helper, so on a missing
// value the calling test carries on and its later checks report against the previous row.
void posicionar(TFrmLocalizaBase& janela, const QString& coluna, const QString& valor)
{
    const int linha = janela.resultado().find(coluna, valor);
    ASSERT_GE(linha, 0) << valor.toStdString();
    janela.DBGrid1->setCurrentIndex(janela.resultado().index(linha, 0));
}

// Reads the display data of a column given by number, unlike Chaves, which reads row values by
// column name. For example, column 1 of the patient history shows 01 / 03 / 2024.
QStringList textosDaGrade(const db::QueryModel& modelo, int coluna)
{
    QStringList textos;
    for (int i = 0; i < modelo.rowCount(); ++i)
        textos << modelo.index(i, coluna).data().toString();
    return textos;
}

} // namespace

TEST_F(LocalizaDetalhesTest, ProcedimentosConformeOTipoDeAtendimento)
{
    const QStringList codigo = {"CO_PROCEDIMENTO"};
    struct Caso
    {
        QString tipo;
        QStringList esperados;
    };
    // Individual records: instruments 02, 03 and 06 of the competence, and the generic procedures,
    // each once. Consolidated records: instrument 01. Anything else: every procedure valid in 03/2024.
    const std::vector<Caso> casos = {
        {"I", {"0211020036", "0310010039", "9999999991", "0415010012", "0303010010"}},
        {"C", {"0301010072", "0211020036"}},
        {"", {"0301010072", "0211020036", "0310010039", "9999999991", "0415010012", "0303010010"}},
    };
    // Each case gets its own window because TipoAtendimento is assigned before the window is
    // shown. The print panel must be visible whatever the type.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tipo.toStdString());
        TFrmLocalizaProcedimento janela(dm);
        janela.TipoAtendimento = caso.tipo;
        ASSERT_TRUE(showActive(janela));
        EXPECT_EQ(Chaves(janela, codigo), caso.esperados);
        EXPECT_TRUE(janela.PanCons->isVisible());
    }

    // In the union of the individual list the search goes inside both halves, survives a change of
    // criterion and, once deleted, gives the whole list back.
    TFrmLocalizaProcedimento janela(dm);
    janela.TipoAtendimento = "I";
    ASSERT_TRUE(showActive(janela));
    Digitar(janela, "int");
    EXPECT_EQ(Chaves(janela, codigo), QStringList({"9999999991"}));
    janela.EdtPesquisa->clear();
    Digitar(janela, "trat");
    EXPECT_EQ(Chaves(janela, codigo), QStringList({"0415010012", "0303010010"}));
    // Criterion 0 orders by code, so the same two filtered rows swap to 0303010010 then 0415010012
    // while the typed "trat" still applies.
    janela.CbSelecionar->setCurrentIndex(0);
    EXPECT_EQ(Chaves(janela, codigo), QStringList({"0303010010", "0415010012"}));
    // Clearing the search brings back all five rows of the individual list, now in code order,
    // because criterion 0 is still selected.
    janela.EdtPesquisa->clear();
    EXPECT_EQ(Chaves(janela, codigo),
              QStringList({"0211020036", "0303010010", "0310010039", "0415010012", "9999999991"}));
}

TEST_F(LocalizaDetalhesTest, PainelDoProcedimentoSegueALinhaAtual)
{
    TFrmLocalizaProcedimento janela(dm);
    ASSERT_TRUE(showActive(janela));
    struct Caso
    {
        QString codigo;
        QStringList textos; // sex, min age, max age, max qty, average stay, kind
        QStringList registros;
        QStringList modalidades;
    };
    const std::vector<Caso> casos = {
        // Ages are kept in months; 9999 means no limit and shows nothing. Only the relations of the
        // loaded competence are listed.
        {"0310010039", {"FEMININO", "20", "", "1", "2", "SIM"}, {"AIH (PROC. PRINCIPAL)"}, {"HOSPITALAR"}},
        {"0211020036", {"TODOS", "0", "130", "1", "", "SIM"}, {"BPA (CONSOLIDADO)", "BPA (INDIVIDUALIZADO)"},
         {"AMBULATORIAL", "HOSPITALAR"}},
        {"0301010072", {"TODOS", "0", "130", "1", "", "SIM"}, {"BPA (CONSOLIDADO)"}, {}},
        {"9999999991", {"TODOS", "", "", "", "", "NÃO"}, {}, {}},
        {"0303010010", {"MASCULINO", "0", "130", "1", "5", "SIM"}, {"AIH (PROC. PRINCIPAL)"}, {}},
    };
    // One window serves every case, and posicionar only moves the current row. So the labels and
    // lists must refresh on every row change, not just when the window opens.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.codigo.toStdString());
        posicionar(janela, "CO_PROCEDIMENTO", caso.codigo);
        const QStringList textos = {janela.LbSexo->text(),      janela.LbIdadeMinima->text(),
                                    janela.LbIdadeMaxima->text(), janela.LbQtdMaxima->text(),
                                    janela.LbMediaPermanencia->text(), janela.LbPelsor->text()};
        EXPECT_EQ(textos, caso.textos);
        // Lists are compared whole. Because 9999999991 comes right after 0301010072, it also
        // checks that the registro entry left by the previous row is cleared.
        EXPECT_EQ(itens(janela.LstRegistro), caso.registros);
        EXPECT_EQ(itens(janela.LstModalidade), caso.modalidades);
    }
}

TEST_F(LocalizaDetalhesTest, CidConformeDiagnosticoEProcedimento)
{
    const QStringList cid = {"CO_CID"};
    const QStringList todos = {"A000", "Z000", "O809", "O800", "O801", "J189"};
    const QStringList principais = {"A000", "Z000", "O809", "O800", "O801"};
    const QStringList compativeis = {"O809", "O800", "O801"};

    {   // Main diagnosis without a procedure: nothing is compatible, and the user is told why.
        TFrmLocalizaCID janela(dm);
        // The arguments are the diagnosis label, the procedure code and a flag. In these cases the
        // flag is true only for the generic procedure below.
        janela.DefinirDiagnostico("CID PRINCIPAL", "", false);
        ASSERT_TRUE(showActive(janela));
        EXPECT_TRUE(Chaves(janela, cid).isEmpty());
        EXPECT_TRUE(janela.LbCompativel->isVisible());
        EXPECT_EQ(janela.LbCompativel->text(), "Proc. Principal não informado!");
        EXPECT_EQ(janela.CbComp->currentText(), "COMPATIVEL");
        EXPECT_TRUE(janela.CbComp->isEnabled());
        // The selector stays enabled but is taken out of the tab chain, so tabbing skips it while
        // a mouse can still change it.
        EXPECT_FALSE(janela.CbComp->focusPolicy() & Qt::TabFocus);
    }
    {   // Main diagnosis of a procedure: the CIDs it allows as main diagnosis, in any competence.
        TFrmLocalizaCID janela(dm);
        janela.DefinirDiagnostico("CID PRINCIPAL", "0310010039", false);
        ASSERT_TRUE(showActive(janela));
        EXPECT_EQ(janela.LbTipo->text(), "CID PRINCIPAL");
        EXPECT_EQ(Chaves(janela, cid), compativeis);
        EXPECT_FALSE(janela.LbCompativel->isVisible());
        janela.CbComp->setCurrentText("TODOS");
        EXPECT_EQ(Chaves(janela, cid), principais);
    }
    {   // Secondary diagnosis: every CID at opening although the selector shows "COMPATIVEL"; the
        // selector then switches the list and keeps the typed filter.
        TFrmLocalizaCID janela(dm);
        janela.DefinirDiagnostico("CID SECUNDÁRIO", "0310010039", false);
        ASSERT_TRUE(showActive(janela));
        EXPECT_EQ(janela.CbComp->currentText(), "COMPATIVEL");
        EXPECT_EQ(Chaves(janela, cid), todos);
        janela.CbComp->setCurrentText("TODOS");
        EXPECT_EQ(Chaves(janela, cid), principais);
        // The accented search text keeps only O801 under both selector values, so the filter is
        // applied again after each switch instead of being dropped.
        Digitar(janela, "pélvico");
        janela.CbComp->setCurrentText("COMPATIVEL");
        EXPECT_EQ(Chaves(janela, cid), QStringList({"O801"}));
        janela.CbComp->setCurrentText("TODOS");
        EXPECT_EQ(Chaves(janela, cid), QStringList({"O801"}));
    }
    {   // A generic procedure takes any CID; the selector is fixed.
        TFrmLocalizaCID janela(dm);
        janela.DefinirDiagnostico("CID PRINCIPAL", "9999999991", true);
        ASSERT_TRUE(showActive(janela));
        EXPECT_EQ(janela.CbComp->currentText(), "TODOS");
        EXPECT_FALSE(janela.CbComp->isEnabled());
        EXPECT_EQ(Chaves(janela, cid), todos);
    }
    {   // The main menu: labels hidden, every CID, flags shown as words.
        TFrmLocalizaCID janela(dm);
        janela.ConsultarTodos();
        ASSERT_TRUE(showActive(janela));
        EXPECT_FALSE(janela.LbTipo->isVisible());
        EXPECT_EQ(janela.LbTipo->text(), "TIPO DO CID");
        EXPECT_FALSE(janela.LbCompativel->isVisible());
        EXPECT_EQ(janela.CbComp->currentText(), "TODOS");
        EXPECT_FALSE(janela.CbComp->isEnabled());
        EXPECT_EQ(Chaves(janela, cid), todos);
        EXPECT_EQ(textosDaGrade(janela.resultado(), 2), QStringList({"SIM", "", "", "", "", ""}));
        EXPECT_EQ(textosDaGrade(janela.resultado(), 3), QStringList({"", "", "", "SIM", "", ""}));
        EXPECT_EQ(janela.resultado().headerData(3, Qt::Horizontal).toString(), "INDICAÇÃO");
    }
}

TEST_F(LocalizaDetalhesTest, PacienteComEnderecoEHistorico)
{
    TFrmLocalizaPaciente janela(dm);
    ASSERT_TRUE(showActive(janela));
    EXPECT_EQ(janela.findChild<QGroupBox*>("GrpHistorico")->title(), "HISTÓRICO DE ATENDIMENTO DO PACIENTE");
    // Right after opening, the history already holds one admission for the first listed patient,
    // while the sex label stays empty until posicionar moves the row.
    EXPECT_EQ(textosDaGrade(janela.historico(), 1), QStringList({"01 / 12 / 2023"}));
    EXPECT_EQ(janela.LbSexo->text(), "");

    // The history follows the patient the user is on, newest admission first.
    posicionar(janela, "NU_PRONTUARIO", "000000000002");
    EXPECT_EQ(janela.LbLogradouro->text(), "RUA DAS FLORES 10 APTO 1");
    EXPECT_EQ(janela.LbNascimento->text(), "10/05/1990");
    EXPECT_EQ(janela.LbSexo->text(), "Feminino");
    // The municipality label shows the code 355030, not a name.
    EXPECT_EQ(janela.LbMunicipio->text(), "355030");
    EXPECT_EQ(janela.LbUf->text(), "SP");
    EXPECT_EQ(janela.LbCep->text(), "01001000");
    // Dates are formatted day / month / year with spaced slashes, so 01 / 03 / 2024 comes before
    // 15 / 01 / 2024.
    EXPECT_EQ(textosDaGrade(janela.historico(), 1), QStringList({"01 / 03 / 2024", "15 / 01 / 2024"}));
    EXPECT_EQ(textosDaGrade(janela.historico(), 2), QStringList({"0310010039", "0301010072"}));
    EXPECT_EQ(janela.historico().headerData(1, Qt::Horizontal).toString(), "DATA DA ADMISSÃO");

    posicionar(janela, "NU_PRONTUARIO", "000000000005");
    EXPECT_EQ(janela.LbSexo->text(), "Masculino");
    // A patient with no admissions empties the history instead of keeping the previous patient's
    // rows.
    EXPECT_EQ(janela.historico().rowCount(), 0);
}

TEST_F(LocalizaDetalhesTest, RelacoesDoProcedimentoDeTodasAsCompetencias)
{
    struct Caso
    {
        Membro membro;
        QString grupo;
        QString procedimento;
        QStringList relacionados;
    };
    const std::vector<Caso> casos = {
        {Membro::ProcedimentoCid, "CID COMPATÍVEL", "0310010039", {"O800", "O801", "O809", "Z000"}},
        {Membro::ProcedimentoCid, "CID COMPATÍVEL", "0401010015", {"Z000"}},
        {Membro::ProcedimentoModalidade, "MODALIDADE COMPATÍVEL", "0310010039", {"02"}},
        {Membro::ProcedimentoModalidade, "MODALIDADE COMPATÍVEL", "0211020036", {"01", "02"}},
        {Membro::ProcedimentoRegistro, "REGISTRO COMPATÍVEL", "0310010039", {"03", "06"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.procedimento.toStdString());
        auto base = CriarLocaliza(caso.membro, dm);
        // The static_cast takes for granted that the window built for these three members is a
        // TFrmLocalizaProcedimentoRelacao. No run-time check is made.
        auto& janela = static_cast<TFrmLocalizaProcedimentoRelacao&>(*base);
        ASSERT_TRUE(showActive(janela));
        EXPECT_EQ(janela.GrpRelacionados->title(), caso.grupo);
        posicionar(janela, "CO_PROCEDIMENTO", caso.procedimento);
        // Relations come from every competence. So 0401010015, which is missing from the current
        // competence's procedure list, still shows Z000 here.
        EXPECT_EQ(textosDaGrade(janela.relacionados(), 0), caso.relacionados);
    }
}
