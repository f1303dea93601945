/*
 * Runs every lookup window through one scenario driven by the Caso table. The scenario checks the
 * opening list and order, upper-casing and searching of typed text, a change of criterion, input
 * with an apostrophe or a non-Latin character, and choosing the second row with the navigator.
 * Further tests cover the consult-only mode, Return and Esc handling, the print panel shown on the
 * caller's request, reading a large CEP list in batches, a database error while opening, and CEP
 * ordering after its indexes are dropped. Every window uses the fixture's dm, and presenter.boxes
 * collects each message box shown, so an empty list means no error was reported.
 */
#include "Localiza.h"
#include "care/Referencias.h"
#include "ui/DataGrid.h"
#include "ui/WindowTesting.h"
#include "editing/QueryModel.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using care::Membro;

namespace {

// What each lookup lists at opening, after a search typed under its initial criterion, and after
// another criterion is chosen (the filter stays).
struct Caso
{
    Membro membro;
    // The columns that make up a row's key. With two columns, a key reads like 1234567/0910.
    QStringList chave;
    QStringList aoAbrir;
    QString digitado;
    QStringList aposBusca;
    // The CbSelecionar index chosen after the search. aposCriterio is the list it gives while the
    // typed filter is still in place.
    int criterio;
    QStringList aposCriterio;
    // Whether PanCons is visible at opening when MostrarImpressao has not been called.
    bool impressaoAoAbrir;
};

// The procedures of the loaded competence in the lookup's opening order, which is not code order.
const QStringList TodosProcedimentos = {"0301010072", "0211020036", "0310010039", "9999999991", "0415010012",
                                        "0303010010"};
// Every code and name of the procedure table, whatever its competence.
const QStringList ProcedimentosDeTodasCompetencias = {"0301010072", "0401010015", "0211020036", "0310010039",
                                                      "9999999991", "0415010012", "0303010010"};

std::vector<Caso> casos()
{
    const QStringList tratamentos = {"0415010012", "0303010010"};
    const QStringList tratamentosPorCodigo = {"0303010010", "0415010012"};
    const QStringList procedimento = {"CO_PROCEDIMENTO"};
    // Where aposBusca and aposCriterio differ only in order, the criterion changed the sort and
    // not the filter. For example, Municipio goes from 520870, 355030 to 355030, 520870.
    return {
        {Membro::Procedimento, procedimento, TodosProcedimentos, "trátamento", tratamentos, 0, tratamentosPorCodigo, true},
        {Membro::Cid, {"CO_CID"}, {"A000", "Z000", "O809", "O800", "O801", "J189"}, "espontâneo",
         {"O809", "O800", "O801"}, 0, {"O800", "O801", "O809"}, true},
        {Membro::Municipio, {"CO_MUNICIPIO"}, {"310620", "330455", "520870", "355030"}, "são", {"520870", "355030"},
         0, {"355030", "520870"}, false},
        {Membro::FonteRemuneracao, {"CO_FONTE_REMUNERACAO"}, {"12", "11", "10"}, "saúde", {"11", "10"}, 0,
         {"10", "11"}, false},
        {Membro::Modalidade, {"CO_MODALIDADE"}, {"01", "03", "02"}, "à", {"01", "03", "02"}, 0, {"01", "02", "03"}, true},
        {Membro::MotivoSaida, {"CO_MOTIVO_SAIDA"}, {"15", "11", "12", "41"}, "álta", {"15", "11", "12"}, 0,
         {"11", "12", "15"}, true},
        // Opens by name although its criterion shows "CODIGO", so typing searches the codes.
        {Membro::Operadora, {"CO_OPERADORA"}, {"326305", "005711", "000701"}, "00", {"005711", "000701"}, 1,
         {"005711", "000701"}, false},
        {Membro::Registro, {"CO_REGISTRO"}, {"03", "06", "01", "02"}, "á", {"03", "06", "01", "02"}, 0,
         {"01", "02", "03", "06"}, true},
        {Membro::VrakAdesao, {"NU_VRAK", "CO_REGRA"}, {"1234567/0910", "1234567/0915", "2345678/0914"}, "567",
         {"1234567/0910", "1234567/0915", "2345678/0914"}, 1, {"1234567/0910", "2345678/0914", "1234567/0915"}, false},
        // The criterion only chooses the search column: the order stays the municipality's name.
        {Membro::Cep, {"CO_CEP"}, {"30110000", "20010000", "73760000", "01001000"}, "são", {"73760000", "01001000"}, 0,
         {"73760000", "01001000"}, false},
        {Membro::Paciente, {"NU_PRONTUARIO"}, {"000000000003", "000000000005", "000000000002"}, "dá",
         {"000000000005", "000000000002"}, 1, {"000000000002", "000000000005"}, false},
        {Membro::ProcedimentoCid, procedimento, ProcedimentosDeTodasCompetencias, "trátamento", tratamentos, 0,
         tratamentosPorCodigo, true},
        {Membro::ProcedimentoModalidade, procedimento, ProcedimentosDeTodasCompetencias, "trátamento", tratamentos, 0,
         tratamentosPorCodigo, true},
        {Membro::ProcedimentoRegistro, procedimento, ProcedimentosDeTodasCompetencias, "trátamento", tratamentos, 0,
         tratamentosPorCodigo, true},
    };
}

class LocalizaTest : public ReferenciasTeste
{
};

// The member's title, used as the trace label. The same title is checked below as the window
// title.
std::string nome(const Caso& caso)
{
    return care::DescricaoMembro(caso.membro).titulo.toStdString();
}

} // namespace

TEST_F(LocalizaTest, CadaLookupAbreFiltraOrdenaESeleciona)
{
    for (const Caso& caso : casos()) {
        SCOPED_TRACE(nome(caso));
        auto janela = CriarLocaliza(caso.membro, dm);
        ASSERT_TRUE(showActive(*janela));
        EXPECT_EQ(janela->windowTitle(), care::DescricaoMembro(caso.membro).titulo);
        EXPECT_EQ(Chaves(*janela, caso.chave), caso.aoAbrir);
        EXPECT_EQ(janela->PanCons->isVisible(), caso.impressaoAoAbrir);
        // Focus must start in the search input, so the first keys typed reach the filter directly.
        EXPECT_EQ(QApplication::focusWidget(), janela->EdtPesquisa);
        EXPECT_TRUE(janela->EdtPesquisa->text().isEmpty());

        // Accents are removed from what is typed, and letters become capitals as they are typed.
        Digitar(*janela, caso.digitado);
        // The input must equal the typed text in upper case; for example, "são" must read "SÃO".
        EXPECT_EQ(janela->EdtPesquisa->text(), caso.digitado.toUpper());
        EXPECT_EQ(Chaves(*janela, caso.chave), caso.aposBusca);
        janela->CbSelecionar->setCurrentIndex(caso.criterio);
        EXPECT_EQ(Chaves(*janela, caso.chave), caso.aposCriterio);

        // Apostrophes and characters no table holds are searched, never run as SQL.
        janela->EdtPesquisa->clear();
        // An apostrophe and then a character no table holds must both leave an empty list, with no
        // error box shown for either one.
        Digitar(*janela, "'");
        Digitar(*janela, QString::fromUtf8("日"));
        EXPECT_TRUE(Chaves(*janela, caso.chave).isEmpty());
        EXPECT_TRUE(presenter.boxes.empty()) << presenter.texts().join('\n').toStdString();

        // The chosen row is the answer: the second one, reached with the navigator.
        janela->EdtPesquisa->clear();
        const QStringList lista = Chaves(*janela, caso.chave);
        ASSERT_GE(lista.size(), 2);
        // BtnProximo moves the current row from the first row to the second, and Return in the
        // grid then accepts the dialog with that row.
        janela->DBNavigator1->findChild<QToolButton*>("BtnProximo")->click();
        janela->DBGrid1->setFocus();
        QTest::keyClick(janela->DBGrid1, Qt::Key_Return);
        EXPECT_EQ(janela->result(), QDialog::Accepted);
        // Only the first key part is compared, so for VrakAdesao a key such as 2345678/0914 must
        // give Codigo 2345678.
        EXPECT_EQ(janela->Codigo(), lista[1].section('/', 0, 0));
        ASSERT_TRUE(janela->LinhaAtual().has_value());
    }
}

TEST_F(LocalizaTest, ModoConsultaSemSelecionarFechaComDuploCliqueOuEnter)
{
    for (const Caso& caso : casos()) {
        SCOPED_TRACE(nome(caso));
        auto janela = CriarLocaliza(caso.membro, dm);
        janela->ApenasConsultar();
        ASSERT_TRUE(showActive(*janela));
        EXPECT_FALSE(janela->BtnSelecionar->isVisible());
        // A press followed by a double click on the centre of the first cell accepts the dialog
        // with row 0, even though the Selecionar button is hidden.
        const QRect celula = janela->DBGrid1->visualRect(janela->resultado().index(0, 0));
        QTest::mousePress(janela->DBGrid1->viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(janela->DBGrid1->viewport(), Qt::LeftButton, {}, celula.center());
        EXPECT_EQ(janela->result(), QDialog::Accepted);
        EXPECT_EQ(janela->Codigo(), caso.aoAbrir.first().section('/', 0, 0));
    }

    auto janela = CriarLocaliza(Membro::Municipio, dm);
    janela->ApenasConsultar();
    ASSERT_TRUE(showActive(*janela));
    janela->DBGrid1->setFocus();
    // Key_Down moves from the first municipality to the second in opening order, 330455, and
    // Return accepts it.
    QTest::keyClick(janela->DBGrid1, Qt::Key_Down);
    QTest::keyClick(janela->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(janela->result(), QDialog::Accepted);
    EXPECT_EQ(janela->Codigo(), "330455");
}

TEST_F(LocalizaTest, EnterPassaAoProximoCampoEEscCancela)
{
    auto janela = CriarLocaliza(Membro::Municipio, dm);
    // The two windows differ in button text: Municipio carries the & mnemonic, while
    // FonteRemuneracao below has plain Selecionar.
    EXPECT_EQ(janela->BtnSelecionar->text(), "&Selecionar");
    QStringList dicas;
    for (const QToolButton* botao : janela->DBNavigator1->findChildren<QToolButton*>())
        dicas << botao->toolTip();
    // The tooltips are compared in child order, so the navigator buttons must come first,
    // previous, next, last.
    EXPECT_EQ(dicas, QStringList({"Primeiro Registro", "Registro Anterior", QString::fromUtf8("Próximo Registro"),
                                  QString::fromUtf8("Último Registro")}));
    ASSERT_TRUE(showActive(*janela));
    janela->CbSelecionar->setFocus();
    // Return moves focus forward instead of accepting: from the combo to the search input, then
    // from the input to the grid, and the window stays open.
    QTest::keyClick(janela->CbSelecionar, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), janela->EdtPesquisa);
    QTest::keyClick(janela->EdtPesquisa, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), janela->DBGrid1);
    EXPECT_TRUE(janela->isVisible());

    janela->EdtPesquisa->setFocus();
    QTest::keyClick(janela->EdtPesquisa, Qt::Key_Escape);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(janela->result(), QDialog::Rejected);

    auto outra = CriarLocaliza(Membro::FonteRemuneracao, dm);
    EXPECT_EQ(outra->BtnSelecionar->text(), "Selecionar");
    ASSERT_TRUE(showActive(*outra));
    outra->BtnFechar->click();
    EXPECT_EQ(outra->result(), QDialog::Rejected);
}

TEST_F(LocalizaTest, ImpressaoPeloChamadorSoNosMembrosQueImprimem)
{
    for (const Membro membro : {Membro::Municipio, Membro::FonteRemuneracao, Membro::Operadora, Membro::VrakAdesao,
                                Membro::Cep, Membro::Paciente}) {
        auto janela = CriarLocaliza(membro, dm);
        janela->MostrarImpressao();
        ASSERT_TRUE(showActive(*janela));
        // Cep and Paciente keep the print panel hidden even after MostrarImpressao. The other
        // four, all hidden at opening in the Caso table, show it.
        const bool imprime = membro != Membro::Cep && membro != Membro::Paciente;
        EXPECT_EQ(janela->PanCons->isVisible(), imprime) << care::DescricaoMembro(membro).titulo.toStdString();
    }
}

TEST_F(LocalizaTest, ListaDeMilharesLidaAosPoucos)
{
    // Adds 1000 CEPs, 50000000 through 50000999, all in municipality 355030, so the list is far
    // longer than one batch.
    dm.QIRO01TABS().execute("INSERT INTO TB_CEP (CO_CEP, CO_MUNICIPIO, SG_UF) WITH RECURSIVE N (I) AS "
                            "(SELECT 0 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N WHERE I < 999) "
                            "SELECT LPAD(50000000 + I, 8, '0'), '355030', 'SP' FROM N");
    dm.QIRO01TABS().transaction().commit();
    auto janela = CriarLocaliza(Membro::Cep, dm);
    ASSERT_TRUE(showActive(*janela));
    // Only 300 rows are loaded at opening, and the model reports that more can be fetched.
    EXPECT_EQ(janela->resultado().rowCount(), 300);
    EXPECT_TRUE(janela->resultado().canFetchMore({}));

    // "Último Registro" reads the order backwards: the last batch, not every row before it.
    const QString ultimoMunicipio = dm.QIRO01TABS()
                                        .selectValue("SELECT MAX(M.NO_MUNICIPIO) FROM TB_CEP C JOIN TB_MUNICIPIO M"
                                                     " ON M.CO_MUNICIPIO = C.CO_MUNICIPIO")
                                        .toString();
    // After BtnUltimo the model still holds 300 rows and reports nothing more to fetch. It holds
    // the final batch, with the current row on its last row, 299.
    janela->DBNavigator1->findChild<QToolButton*>("BtnUltimo")->click();
    EXPECT_EQ(janela->resultado().rowCount(), 300);
    EXPECT_FALSE(janela->resultado().canFetchMore({}));
    EXPECT_EQ(janela->DBGrid1->currentIndex().row(), 299);
    EXPECT_EQ(janela->resultado().row(299)["NO_MUNICIPIO"].toString(), ultimoMunicipio);
    // In the list's own order: names do not decrease downwards.
    EXPECT_LE(janela->resultado().row(0)["NO_MUNICIPIO"].toString(), janela->resultado().row(299)["NO_MUNICIPIO"].toString());
    // BtnPrimeiro goes back to 30110000 at the top, and the model can fetch more again, so it
    // holds the first batch once more.
    janela->DBNavigator1->findChild<QToolButton*>("BtnPrimeiro")->click();
    EXPECT_EQ(janela->Codigo(), "30110000");
    EXPECT_TRUE(janela->resultado().canFetchMore({}));
}

TEST_F(LocalizaTest, ErroDoBancoAvisaEDeixaAListaVazia)
{
    // With the table dropped, the VrakAdesao query fails as soon as the window opens.
    dm.QIRO01().executeDefinition("DROP TABLE TB_VRAK_REGRA");
    auto janela = CriarLocaliza(Membro::VrakAdesao, dm);
    ASSERT_TRUE(showActive(*janela));
    // Exactly one error box must appear, and its text must name the missing table. The window
    // stays open with no rows and an empty Codigo.
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].title, "QIRO-01");
    EXPECT_EQ(presenter.boxes[0].icon, MessageIcon::Error);
    EXPECT_TRUE(presenter.boxes[0].text.contains("TB_VRAK_REGRA")) << presenter.boxes[0].text.toStdString();
    EXPECT_EQ(janela->resultado().rowCount(), 0);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_TRUE(janela->Codigo().isEmpty());
}

TEST_F(LocalizaTest, CepListaTambemEmBancoSemOsIndicesDeOrdem)
{
    // The CEP list is checked with both indexes in place, then again after each one is dropped in
    // turn. The rows and their order must not change, and no error box may appear.
    for (const char* indice : {"IX_CEP_MUNICIPIO", "IX_MUNICIPIO_NOME"}) {
        auto janela = CriarLocaliza(Membro::Cep, dm);
        ASSERT_TRUE(showActive(*janela));
        EXPECT_EQ(Chaves(*janela, {"CO_CEP"}), QStringList({"30110000", "20010000", "73760000", "01001000"}));
        janela.reset();
        dm.QIRO01TABS().executeDefinition(QStringLiteral("DROP INDEX %1").arg(indice));
    }
    auto janela = CriarLocaliza(Membro::Cep, dm);
    ASSERT_TRUE(showActive(*janela));
    EXPECT_EQ(Chaves(*janela, {"CO_CEP"}), QStringList({"30110000", "20010000", "73760000", "01001000"}));
    EXPECT_TRUE(presenter.boxes.empty()) << presenter.texts().join('\n').toStdString();
}
