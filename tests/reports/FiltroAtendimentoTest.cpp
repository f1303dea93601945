/*
 * Drives the care-report filter windows for individual or consolidated records and for generic
 * procedures through simulated clicks and keys. It checks which controls each choice shows or
 * resets, how a record number is padded and completed with the patient's name, the validation
 * messages, and the report each run previews. The fixture's emitir clicks the button inside
 * ComJanelasModais, so a preview that opens modally is inspected, then closed, and its title
 * returned. Messages are read from presenter.boxes, which tests clear before each step they check.
 */
#include "AtendimentosTeste.h"
#include "ui/DataGrid.h"
#include "ui/MaskEdit.h"
#include "ui/WindowTesting.h"
#include "lookup/FrmLocalizaPaciente.h"
#include "editing/QueryModel.h"
#include "reports/CamposFiltroAtendimento.h"
#include "reports/FrmFiltroAtendimento.h"
#include "reports/FrmFiltroAtendimentoProcedimentoGenerico.h"
#include "ui/FrmPadraoRelatorio.h"
#include "support/JanelasModais.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>

namespace {

class FiltroAtendimentoTeste : public AtendimentosTeste
{
protected:
    // A click on the button's circle (the row is wider than its caption).
    static void marcar(GrupoOpcoes* grupo, int item)
    {
        // Botao answers the radio button at the item index. The click lands 8 pixels in from its
        // left edge, halfway down.
        QRadioButton* botao = grupo->Botao(item);
        QTest::mouseClick(botao, Qt::LeftButton, {}, QPoint(8, botao->height() / 2));
    }
    // Focus is given as a Tab would give it, so a later Tab key makes the field lose focus and run
    // what happens on leaving.
    static void entrar(QWidget* campo) { campo->setFocus(Qt::TabFocusReason); }

    // Clicks "Emitir"; answers the title of the report previewed, or nothing when none opened.
    QString emitir(QPushButton* botao, const std::function<void(TFrmPadraoRelatorio&)>& verificar = {})
    {
        // The title stays empty when no preview opens, so "" means validation stopped the report.
        QString titulo;
        ComJanelasModais<TFrmPadraoRelatorio>([&] { QTest::mouseClick(botao, Qt::LeftButton); },
                                              [&](TFrmPadraoRelatorio& previa) {
                                                  // The title is read before the preview is closed
                                                  // below.
                                                  titulo = previa.relatorio().cabecalho.titulo;
                                                  if (verificar)
                                                      verificar(previa);
                                                  previa.close();
                                              });
        return titulo;
    }
};

} // namespace

TEST_F(FiltroAtendimentoTeste, MostraEEscondeConformeAsEscolhas)
{
    TFrmFiltroAtendimento janela(dm);
    ASSERT_TRUE(showActive(janela));
    EXPECT_EQ(janela.windowTitle(), QString::fromUtf8("Relatório de Atendimento"));
    EXPECT_EQ(janela.BtnOK->text(), "Emitir");
    EXPECT_EQ(janela.BtnFechar->text(), "&Fechar");
    EXPECT_EQ(janela.RgTipoAtendimento->title(), "[ Tipo do Atendimento ]");
    EXPECT_EQ(janela.RgTipoAtendimento->Botao(0)->text(), "Consolidado");
    EXPECT_EQ(janela.RgOrdemConsolidado->Botao(3)->text(), "Quantidade decrescente");
    EXPECT_EQ(janela.RgOrdemIndividualizado->Botao(2)->text(), "QEV");
    // With the ";0" mask the stored text holds digits only, as the Filtro().competencia value
    // "032024" further on shows.
    EXPECT_TRUE(janela.MskCMPT->hasFocus());
    EXPECT_EQ(janela.MskCMPT->editMask(), "99/9999;0");
    EXPECT_EQ(janela.BtnPaciente->toolTip(), "TECLE F1 PARA CONSULTAR");
    // The payment sources in code order after "TODAS".
    QStringList fontes;
    for (int i = 0; i < janela.CbFonte->count(); ++i)
        fontes << janela.CbFonte->itemText(i);
    // The sources come after "TODAS" in code order: "01" before "10", even though the fixture
    // inserts 10 first.
    EXPECT_EQ(fontes, QStringList({"TODAS", "01-SUS", "10-PLANO PRIVADO"}));
    EXPECT_EQ(janela.CbFonte->currentText(), "TODAS");

    // Consolidated at the start: no record number, modality or discharge date.
    EXPECT_EQ(janela.RgTipoAtendimento->ItemIndex(), 0);
    EXPECT_EQ(janela.PgOrdem->currentWidget(), janela.RgOrdemConsolidado);
    EXPECT_FALSE(janela.GrProntuario->isVisible());
    EXPECT_FALSE(janela.RgInd->isVisible());
    EXPECT_FALSE(janela.RgSaida->isVisible());

    // Choosing Individualizado (item 1) shows the record number and modality, starts the modality
    // at item 0 and switches the order page.
    marcar(janela.RgTipoAtendimento, 1);
    EXPECT_TRUE(janela.GrProntuario->isVisible());
    EXPECT_TRUE(janela.RgInd->isVisible());
    EXPECT_EQ(janela.RgInd->ItemIndex(), 0);
    EXPECT_FALSE(janela.RgSaida->isVisible());
    EXPECT_EQ(janela.PgOrdem->currentWidget(), janela.RgOrdemIndividualizado);

    // The discharge date only for hospital records, back to "Todos" whenever the modality changes.
    marcar(janela.RgInd, 2);
    EXPECT_TRUE(janela.RgSaida->isVisible());
    EXPECT_EQ(janela.RgSaida->ItemIndex(), 0);
    marcar(janela.RgSaida, 2);
    // Choosing another modality hides the discharge choice and resets it from item 2 to 0.
    marcar(janela.RgInd, 1);
    EXPECT_FALSE(janela.RgSaida->isVisible());
    EXPECT_EQ(janela.RgSaida->ItemIndex(), 0);
    // The hospital modality and a discharge choice are set again, so the switch back can be seen
    // to reset both.
    marcar(janela.RgInd, 2);
    marcar(janela.RgSaida, 1);

    // Back to consolidated: the individual choices hide and start again.
    janela.EdtProntuario->setText("000000000001");
    janela.LbNomePac->setText("MARIA SOUZA");
    marcar(janela.RgTipoAtendimento, 0);
    EXPECT_FALSE(janela.GrProntuario->isVisible());
    EXPECT_FALSE(janela.RgInd->isVisible());
    EXPECT_FALSE(janela.RgSaida->isVisible());
    EXPECT_EQ(janela.RgInd->ItemIndex(), 0);
    EXPECT_EQ(janela.RgSaida->ItemIndex(), 0);
    EXPECT_EQ(janela.EdtProntuario->text(), "");
    EXPECT_EQ(janela.LbNomePac->text(), "");
    EXPECT_EQ(janela.PgOrdem->currentWidget(), janela.RgOrdemConsolidado);
}

TEST_F(FiltroAtendimentoTeste, ProntuarioCompletadoComONomeDoPaciente)
{
    TFrmFiltroAtendimento janela(dm);
    ASSERT_TRUE(showActive(janela));
    marcar(janela.RgTipoAtendimento, 1);

    entrar(janela.EdtProntuario);
    // Typing "1" and tabbing out pads the number to twelve digits with leading zeros and looks up
    // the patient's name.
    QTest::keyClicks(janela.EdtProntuario, "1");
    QTest::keyClick(janela.EdtProntuario, Qt::Key_Tab);
    EXPECT_EQ(janela.EdtProntuario->text(), "000000000001");
    EXPECT_EQ(janela.LbNomePac->text(), "MARIA SOUZA");
    // Changing the number clears the name.
    entrar(janela.EdtProntuario);
    // Backspace leaves eleven zeros. Typing 9 then gives the full twelve characters 000000000009,
    // which matches no seeded patient.
    QTest::keyClick(janela.EdtProntuario, Qt::Key_Backspace);
    EXPECT_EQ(janela.LbNomePac->text(), "");
    // A number of no patient shows no name.
    QTest::keyClicks(janela.EdtProntuario, "9");
    QTest::keyClick(janela.EdtProntuario, Qt::Key_Tab);
    EXPECT_EQ(janela.EdtProntuario->text(), "000000000009");
    EXPECT_EQ(janela.LbNomePac->text(), "");

    // F1 opens the patient lookup; closed without a choice, nothing changes.
    entrar(janela.EdtProntuario);
    // The count answers how many lookup windows opened. Rejecting leaves the number as it was.
    EXPECT_EQ(ComJanelasModais<TFrmLocalizaPaciente>([&] { QTest::keyClick(janela.EdtProntuario, Qt::Key_F1); },
                                                     [](TFrmLocalizaPaciente& localiza) { localiza.reject(); }),
              1);
    EXPECT_EQ(janela.EdtProntuario->text(), "000000000009");

    // Its button too; the patient chosen fills the number and the name.
    EXPECT_EQ(ComJanelasModais<TFrmLocalizaPaciente>([&] { QTest::mouseClick(janela.BtnPaciente, Qt::LeftButton); },
                                                     [](TFrmLocalizaPaciente& localiza) {
                                                         EXPECT_EQ(localiza.windowTitle(), "Localizar Paciente");
                                                         // The row of record 2 is found in the lookup's
                                                         // model, column 1 of that row is made current, and
                                                         // the selection is confirmed.
                                                         const int linha = localiza.resultado().find("NU_PRONTUARIO",
                                                                                                     "000000000002");
                                                         localiza.DBGrid1->setCurrentIndex(localiza.resultado().index(linha, 1));
                                                         localiza.BtnSelecionar->click();
                                                     }),
              1);
    EXPECT_EQ(janela.EdtProntuario->text(), "000000000002");
    EXPECT_EQ(janela.LbNomePac->text(), "JOAO LIMA");
}

TEST_F(FiltroAtendimentoTeste, EmitirConfereACompetenciaEMostraORelatorio)
{
    TFrmFiltroAtendimento janela(dm);
    ASSERT_TRUE(showActive(janela));

    // With no competence no preview opens, one warning is shown and focus goes back to the
    // competence field.
    EXPECT_EQ(emitir(janela.BtnOK), "");
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, QString::fromUtf8("COMPETÊNCIA NÃO INFORMADA!"));
    EXPECT_EQ(presenter.boxes[0].title, "AVISO");
    EXPECT_EQ(presenter.boxes[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(janela.MskCMPT->hasFocus());

    // Month 13 gives the "invalid" message rather than "not informed".
    QTest::keyClicks(janela.MskCMPT, "132024");
    EXPECT_EQ(emitir(janela.BtnOK), "");
    EXPECT_EQ(presenter.boxes.back().text, QString::fromUtf8("COMPETÊNCIA INVÁLIDA!"));
    EXPECT_TRUE(janela.MskCMPT->hasFocus());

    // A competence without consolidated records: the message and no preview.
    janela.MskCMPT->setText("042024");
    presenter.boxes.clear();
    EXPECT_EQ(emitir(janela.BtnOK), "");
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, QString::fromUtf8("NENHUM REGISTRO PARA ESTE RELATÓRIO!"));
    EXPECT_EQ(presenter.boxes[0].title, "AVISO");
    EXPECT_EQ(presenter.boxes[0].icon, MessageIcon::Information);

    // 03/2024 has consolidated records 11, 12 and 13, so the preview opens in landscape with the
    // fixture's header.
    janela.MskCMPT->setText("032024");
    presenter.boxes.clear();
    EXPECT_EQ(emitir(janela.BtnOK,
                     [](TFrmPadraoRelatorio& previa) {
                         EXPECT_EQ(previa.relatorio().orientacao, rel::Orientacao::Paisagem);
                         EXPECT_EQ(previa.relatorio().cabecalho.estabelecimento, "HOSPITAL DE EXEMPLO");
                         EXPECT_EQ(previa.relatorio().cabecalho.data, QDate(2024, 4, 10));
                     }),
              "Listagem de Atendimentos Consolidados");
    // A run that opens a report shows no message box.
    EXPECT_TRUE(presenter.boxes.empty());

    // The window stays for another report: the individual one, with every choice read.
    ASSERT_TRUE(janela.isVisible());
    // Each choice is set, then read back through Filtro before emitting.
    marcar(janela.RgTipoAtendimento, 1);
    janela.EdtProntuario->setText("000000000001");
    marcar(janela.RgInd, 2);
    marcar(janela.RgSaida, 2);
    janela.CbFonte->setCurrentIndex(1);
    marcar(janela.RgOrdemIndividualizado, 2);
    const rel::FiltroAtendimento f = janela.Filtro();
    EXPECT_EQ(f.competencia, "032024");
    EXPECT_EQ(f.tipo, rel::TipoAtendimentoFiltro::Individualizado);
    EXPECT_EQ(f.prontuario, "000000000001");
    EXPECT_EQ(f.modalidade, rel::ModalidadeFiltro::Hospitalar);
    EXPECT_EQ(f.saida, rel::SaidaFiltro::Preenchida);
    // The source holds only the code from the item "01-SUS".
    EXPECT_EQ(f.fonte, "01");
    EXPECT_EQ(f.ordemIndividualizado, rel::OrdemIndividualizado::Qev);
    // Record 1 is the only match: patient 1, hospital, discharge filled, source 01. Record 3 is
    // the same patient and modality but has no discharge date.
    EXPECT_EQ(emitir(janela.BtnOK,
                     [](TFrmPadraoRelatorio& previa) { EXPECT_EQ(previa.relatorio().totalDetalhes(), 1); }),
              QString::fromUtf8("Relatório de Atendimentos Individualizados"));
}

TEST_F(FiltroAtendimentoTeste, GenericoAguardaEAvisaSemDados)
{
    TFrmFiltroAtendimentoProcedimentoGenerico janela(dm);
    ASSERT_TRUE(showActive(janela));
    EXPECT_EQ(janela.windowTitle(), QString::fromUtf8("Relatório de Atendimento com Procedimento Generico"));
    EXPECT_EQ(janela.BtnOK->text(), "Emitir");
    // This window has no type choice: the record number and modality show from the start, the
    // discharge choice does not.
    EXPECT_TRUE(janela.GrProntuario->isVisible());
    EXPECT_TRUE(janela.RgInd->isVisible());
    EXPECT_FALSE(janela.RgSaida->isVisible());
    // The waiting label stays hidden until a report is being generated.
    EXPECT_FALSE(janela.LbAguarde->isVisible());
    EXPECT_EQ(janela.LbAguarde->text(), QString::fromUtf8("Aguarde, gerando relatório..."));
    marcar(janela.RgInd, 2);
    EXPECT_TRUE(janela.RgSaida->isVisible());
    marcar(janela.RgSaida, 1);
    // Going back to modality 0 hides the discharge choice and resets it to 0.
    marcar(janela.RgInd, 0);
    EXPECT_FALSE(janela.RgSaida->isVisible());
    EXPECT_EQ(janela.RgSaida->ItemIndex(), 0);

    emitir(janela.BtnOK);
    // Exactly one message, the missing competence.
    EXPECT_EQ(presenter.texts(), QStringList{QString::fromUtf8("COMPETÊNCIA NÃO INFORMADA!")});

    // No individual record of 02/2024 uses the generic procedure, so this run finds no data.
    janela.MskCMPT->setText("022024");
    presenter.boxes.clear();
    EXPECT_EQ(emitir(janela.BtnOK), "");
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, QString::fromUtf8("NÃO EXISTEM DADOS PARA O RELATÓRIO!"));
    EXPECT_EQ(presenter.boxes[0].title, "AVISO");
    EXPECT_EQ(presenter.boxes[0].icon, MessageIcon::Information);
    // After a run that finds nothing, the button is enabled again and the waiting label is hidden.
    EXPECT_TRUE(janela.BtnOK->isEnabled());
    EXPECT_FALSE(janela.LbAguarde->isVisible());

    // The record number typed short is completed when the field is left.
    janela.MskCMPT->setText("032024");
    entrar(janela.EdtProntuario);
    // "2" is padded to patient 2's number when the field is left, and the name appears.
    QTest::keyClicks(janela.EdtProntuario, "2");
    QTest::keyClick(janela.EdtProntuario, Qt::Key_Tab);
    EXPECT_EQ(janela.LbNomePac->text(), "JOAO LIMA");
    // Set inside the preview callback, so it captures the button's state while the report is open.
    bool emitirDesligado = false;
    // Patient 2 has generic-procedure records 5 and 6, but only 6 is in 202403, so the report has
    // one detail.
    EXPECT_EQ(emitir(janela.BtnOK,
                     [&](TFrmPadraoRelatorio& previa) {
                         emitirDesligado = !janela.BtnOK->isEnabled();
                         EXPECT_EQ(previa.relatorio().totalDetalhes(), 1);
                     }),
              QString::fromUtf8("Relatório de Atendimentos de Procedimentos Genéricos"));
    EXPECT_TRUE(emitirDesligado);
    // Once the preview closes, the button is enabled again and the waiting label hidden.
    EXPECT_TRUE(janela.BtnOK->isEnabled());
    EXPECT_FALSE(janela.LbAguarde->isVisible());
}

