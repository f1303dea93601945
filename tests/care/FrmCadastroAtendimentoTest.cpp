/*
 * Drives the individual and consolidated care windows from the keyboard, then checks fields, focus
 * moves, warnings, error lists and the stored rows. The fixture starts a short timer that reads
 * and dismisses any modal TFrmErros, collecting its lines in erros. Message boxes are gathered by
 * presenter, which avisos reads and empties. digitar asserts that the field has focus before
 * typing and pressing Enter, so each test also checks the order the focus takes. A test opens a
 * window with abrir, starts a record with F2, saves with F5, searches with F3, deletes with F4 and
 * cancels with F6.
 */
#include "AtendimentoTeste.h"

#include "ui/FrmErros.h"
#include "ui/MaskEdit.h"
#include "ui/WindowTesting.h"
#include "ui/DataGrid.h"
#include "care/FrmCadastroAtendimentoConsolidado.h"
#include "care/FrmCadastroAtendimentoIndividualizado.h"
#include "care/PaginaPesquisaAtendimento.h"
#include "consistency/FrmDuplicadosConsolidados.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <map>

namespace {

// The care windows driven from the keyboard over the small reference set. Error-list windows are
// read and closed as they come up.
class JanelaAtendimentoTeste : public AtendimentoTeste
{
protected:
    // The base setup runs first; an ASSERT failing inside it only returns from that call, so
    // HasFatalFailure is checked before touching any window.
    void SetUp() override
    {
        AtendimentoTeste::SetUp();
        if (HasFatalFailure())
            return;
        estabelecimentoDasJanelas();
        // A modal window runs its own event loop and timers keep firing inside it. Polling every
        // 10 ms therefore reaches the error list while the F5 key click is still blocked.
        vigia_.setInterval(10);
        QObject::connect(&vigia_, &QTimer::timeout, [this] {
            // Only the error list is handled here; other modals, such as the duplicates window,
            // are left to the test that opens them.
            if (auto* janela = qobject_cast<TFrmErros*>(QApplication::activeModalWidget())) {
                // Lines are appended in list order, so erros.value(0) is the first message of the
                // first error list seen in the test.
                for (int i = 0; i < janela->LstErros->count(); ++i)
                    erros << janela->LstErros->item(i)->text();
                // Clicking Retornar ends the modal loop, which lets the blocked key click return
                // to the test.
                janela->BtnRetornar->click();
            }
        });
        vigia_.start();
    }

    // Types into the focused field and presses Enter, as a clerk does.
    static void digitar(QWidget* campo, const QString& texto)
    {
        // An ASSERT in a helper only leaves the helper, so the test goes on; the message names the
        // expected field and the one that really holds the focus.
        ASSERT_TRUE(campo->hasFocus()) << campo->objectName().toStdString() << " has no focus; "
                                       << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
        escrever(campo, texto);
        // Enter is what moves the focus on, so the next digitar finds the following field focused.
        QTest::keyClick(campo, Qt::Key_Return);
    }

    // Key by key, accented letters included.
    static void escrever(QWidget* campo, const QString& texto)
    {
        for (const QChar c : texto) {
            // ASCII characters map straight to a key. Others, such as the "ã" in "rua são joão",
            // are sent as Key_unknown carrying the character as text.
            if (c.unicode() < 128)
                QTest::keyClick(campo, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // Sends the key to whatever holds the focus, as a real keypress would, so window shortcuts
    // fire from any field.
    static void tecla(int key)
    {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_TRUE(foco) << "no focus for key " << key;
        QTest::keyClick(foco, Qt::Key(key));
    }

    // Returns the texts of the boxes shown since the last call and forgets them. Tests also call
    // it only to discard earlier boxes.
    QStringList avisos()
    {
        QStringList t = presenter.texts();
        presenter.boxes.clear();
        return t;
    }

    // A new record with its header typed; the focus on the patient's health card.
    static void novoComCabecalho(TFrmCadastroAtendimentoIndividualizado& j, const QString& prontuario = "5")
    {
        // The default "5" is a patient from the reference set, so the header is accepted.
        tecla(Qt::Key_F2);
        digitar(j.DBPRONTUARIO, prontuario);
        digitar(j.MskDataAdmissao, "15032024");
    }

    // Never cleared, so it accumulates over every save in one test.
    QStringList erros;

private:
    // Owned by the fixture and destroyed with it, which stops the polling between tests.
    QTimer vigia_;
};

using Individual = TFrmCadastroAtendimentoIndividualizado;
using Consolidado = TFrmCadastroAtendimentoConsolidado;

} // namespace

// The whole individual record, typed field by field with Enter through the patient, care and birth
// pages, then saved.
TEST_F(JanelaAtendimentoTeste, ADeliveryTypedAtTheKeyboardIsSavedWithF5)
{
    auto j = abrir<Individual>();
    EXPECT_EQ(j->windowTitle(), "Cadastro Atendimento Individualizado");
    // A window opens on its search page, with saving and deleting disabled.
    EXPECT_TRUE(j->Pesquisando());
    EXPECT_EQ(j->BtnGravar->text(), "Gravar\n[F5]");
    EXPECT_FALSE(j->BtnGravar->isEnabled());
    EXPECT_FALSE(j->BtnExcluir->isEnabled());

    tecla(Qt::Key_F2);
    ASSERT_FALSE(j->Pesquisando());
    EXPECT_EQ(j->LbEstabelecimento->text(), "HOSPITAL DE TESTE");
    EXPECT_FALSE(j->BtnPaginaParto->isVisible());
    digitar(j->DBPRONTUARIO, "77");
    // The prontuario is zero-padded to twelve digits: "77" becomes "000000000077".
    EXPECT_EQ(j->DBPRONTUARIO->text(), "000000000077");
    digitar(j->MskDataAdmissao, "28022024");
    digitar(j->EdtQEV, "");
    digitar(j->DBNOMEPAC, "joana da conceicao");
    EXPECT_EQ(j->DBNOMEPAC->text(), "JOANA DA CONCEICAO");
    digitar(j->MskDataNascimento, "10051990");
    digitar(j->DBSEXO, "F");
    digitar(j->DBENDERECO, QString::fromUtf8("rua são joão"));
    digitar(j->DBNUMERO, "5");
    digitar(j->DBCOMPL, "");
    digitar(j->DBCEP, "01001000");
    // The CEP fills in the municipality code, the state and the municipality name.
    EXPECT_EQ(j->DBCODMUN->text(), "355030");
    EXPECT_EQ(j->DBUF->text(), "SP");
    EXPECT_EQ(j->LbNomeMunicipio->text(), "SAO PAULO");
    // Enter on the filled municipality moves to the button that advances to the care page.
    digitar(j->DBCODMUN, "");
    ASSERT_TRUE(j->BtnAvancarAtendimento->hasFocus());
    QTest::keyClick(j->BtnAvancarAtendimento, Qt::Key_Return);

    digitar(j->DBPROCEDIMENTO, "0310010039");
    // This procedure is a delivery, which makes the birth page and its advance button appear.
    EXPECT_EQ(j->LbNomeProcedimento->text(), "PARTO NORMAL");
    EXPECT_TRUE(j->BtnPaginaParto->isVisible());
    EXPECT_TRUE(j->BtnAvancarParto->isVisible());
    digitar(j->DBDESCRPROC, "");
    digitar(j->DBMODALIDADE, "2");
    EXPECT_EQ(j->DBMODALIDADE->text(), "02");
    // Modality "2" becomes "02", fixes the quantity at a read-only 1 and shows the discharge
    // group.
    EXPECT_EQ(j->MskQuant->text(), "1");
    EXPECT_TRUE(j->MskQuant->isReadOnly());
    EXPECT_TRUE(j->GrAlta->isVisible());
    digitar(j->MskQuant, "");
    digitar(j->DBCIDPRINC, "o800");
    digitar(j->DBCIDSEC, "");
    digitar(j->DBFONTEREMUNERACAO, "2");
    EXPECT_EQ(j->DBFONTEREMUNERACAO->text(), "02");
    for (QWidget* c : {static_cast<QWidget*>(j->DBCNPJFR), static_cast<QWidget*>(j->DBTISS),
                       static_cast<QWidget*>(j->DBOPERADORA), static_cast<QWidget*>(j->DBCNPJ),
                       static_cast<QWidget*>(j->DBCODBENEFICIARIO)})
        digitar(c, "");
    digitar(j->MskDataSaida, "02032024");
    digitar(j->MskDiasUTI, "0");
    // The ICU days are padded to three digits: "0" becomes "000".
    EXPECT_EQ(j->MskDiasUTI->text(), "000");
    EXPECT_FALSE(j->DBOBITO->isVisible());
    // Reason 12 does not show the death document field, so Enter goes straight to the birth-page
    // button.
    digitar(j->DBMOTIVO_SAIDA, "12");
    ASSERT_TRUE(j->BtnAvancarParto->hasFocus());
    QTest::keyClick(j->BtnAvancarParto, Qt::Key_Return);
    digitar(j->EdtDNV[0], "111");
    digitar(j->EdtDNV[1], "");
    // The third number is typed without Enter; the empty second field is skipped, so two records
    // are numbered 1 and 2.
    QTest::keyClicks(j->EdtDNV[2], "333");
    EXPECT_EQ(avisos(), QStringList{});

    tecla(Qt::Key_F5);
    EXPECT_EQ(erros, QStringList{});
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, QString::fromUtf8("CONCLUÍDO COM SUCESSO!"));
    EXPECT_EQ(presenter.boxes[0].title, "SUCESSO");
    EXPECT_EQ(presenter.boxes[0].icon, MessageIcon::Information);

    const db::Row r = *dm.QIRO01().selectOne(
        "SELECT A.*, P.NO_PACIENTE, P.DS_LOGRADOURO FROM TB_ATENDIMENTO A JOIN TB_PACIENTE P ON P.NU_PRONTUARIO = A.NU_PRONTUARIO"
        " WHERE A.SQ_ATENDIMENTO = 101");
    EXPECT_EQ(r["NO_PACIENTE"].toString().trimmed(), "JOANA DA CONCEICAO");
    // The competence 202403 follows the March discharge date, not the February admission.
    EXPECT_EQ(r["DT_CMPT"].toString(), "202403");
    EXPECT_EQ(r["CO_MODALIDADE"].toString(), "02");
    EXPECT_EQ(r["QT_REGISTRO_CIVIL"].toInt(), 2);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_REGISTRO_CIVIL WHERE SQ_ATENDIMENTO = 101 AND"
                     " ((SQ_REGISTRO = '1' AND NU_DNV = '111') OR (SQ_REGISTRO = '2' AND NU_DNV = '333'))"),
              2);

    // Ready for the next record, the buttons as they were.
    EXPECT_TRUE(j->DBPRONTUARIO->hasFocus());
    // After a successful save the window is cleared for the next record, and the birth page and
    // discharge group are hidden again.
    EXPECT_TRUE(j->DBPRONTUARIO->text().isEmpty());
    EXPECT_TRUE(j->BtnGravar->isEnabled());
    EXPECT_FALSE(j->BtnNovo->isEnabled());
    EXPECT_FALSE(j->BtnPaginaParto->isVisible());
    EXPECT_FALSE(j->GrAlta->isVisible());
}

TEST_F(JanelaAtendimentoTeste, AnIncompleteHeaderGoesBackToTheSavedProntuarioForWhoeverLeavesTheRecord)
{
    auto j = abrir<Individual>();
    tecla(Qt::Key_F2);
    digitar(j->DBPRONTUARIO, "2");
    EXPECT_EQ(j->DBNOMEPAC->text(), "MARIA DA SILVA"); // the stored patient fills the page
    EXPECT_EQ(j->MskDataNascimento->text(), "10/05/1990");
    ASSERT_TRUE(j->MskDataAdmissao->hasFocus());
    // Enter on an empty admission date warns that fields are missing and returns the focus to the
    // prontuario.
    QTest::keyClick(j->MskDataAdmissao, Qt::Key_Return);
    EXPECT_EQ(avisos(), QStringList{"OS CAMPOS DEVEM SER PREENCHIDOS!"});
    EXPECT_TRUE(j->DBPRONTUARIO->hasFocus());

    // F3 leaves for the search page without a word; so does F6 (nothing typed but the header).
    tecla(Qt::Key_F3);
    EXPECT_TRUE(j->Pesquisando());
    EXPECT_EQ(avisos(), QStringList{});

    // A date after today and an impossible date hold the focus in the admission.
    tecla(Qt::Key_F2);
    digitar(j->DBPRONTUARIO, "2");
    // 31/02/2024 does not exist, so the focus stays in the admission date.
    digitar(j->MskDataAdmissao, "31022024");
    EXPECT_TRUE(j->MskDataAdmissao->hasFocus());
    EXPECT_EQ(avisos(), QStringList{QString::fromUtf8("DATA INVÁLIDA!")});
}

TEST_F(JanelaAtendimentoTeste, ModalityDecidesDischargeAndQuantityAndADeathReasonShowsTheDocument)
{
    auto j = abrir<Individual>();
    novoComCabecalho(*j);
    j->BtnPaginaAtendimento->click();
    j->DBPROCEDIMENTO->setFocus(Qt::TabFocusReason);
    digitar(j->DBPROCEDIMENTO, "0303010010");
    digitar(j->DBDESCRPROC, "");
    digitar(j->DBMODALIDADE, "2");
    EXPECT_TRUE(j->GrAlta->isVisible());
    EXPECT_TRUE(j->MskQuant->isReadOnly());
    // selectAll makes the typed digit replace "02" instead of being appended to it.
    j->DBMODALIDADE->setFocus(Qt::TabFocusReason);
    j->DBMODALIDADE->selectAll();
    digitar(j->DBMODALIDADE, "1");
    EXPECT_EQ(j->DBMODALIDADE->text(), "01");
    // Modality "01" hides the discharge group and makes the quantity editable.
    EXPECT_FALSE(j->GrAlta->isVisible());
    EXPECT_FALSE(j->MskQuant->isReadOnly());

    j->DBMODALIDADE->setFocus(Qt::TabFocusReason);
    j->DBMODALIDADE->selectAll();
    digitar(j->DBMODALIDADE, "2");
    j->DBMOTIVO_SAIDA->setFocus(Qt::TabFocusReason);
    // Reason 65 shows the death document field and moves the focus into it.
    digitar(j->DBMOTIVO_SAIDA, "65");
    EXPECT_TRUE(j->DBOBITO->isVisible());
    EXPECT_TRUE(j->DBOBITO->hasFocus());
    QTest::keyClicks(j->DBOBITO, "DO123");
    j->DBMOTIVO_SAIDA->setFocus(Qt::TabFocusReason);
    // Backspace leaves "6", which hides the death document field and also empties it.
    QTest::keyClick(j->DBMOTIVO_SAIDA, Qt::Key_Backspace);
    EXPECT_FALSE(j->DBOBITO->isVisible());
    EXPECT_TRUE(j->DBOBITO->text().isEmpty());
    EXPECT_EQ(avisos(), QStringList{});
}

TEST_F(JanelaAtendimentoTeste, F1WritesTheChosenCodeAndMovesToTheNextField)
{
    auto j = abrir<Individual>();
    // Each field's F1 choice; std::nullopt stands for the dialog closed without choosing.
    std::map<CampoAtendimento, std::optional<QString>> escolhas{
        {CampoAtendimento::Prontuario, "5"},
        {CampoAtendimento::Procedimento, "9999999991"},
        {CampoAtendimento::Modalidade, "02"},
        {CampoAtendimento::CidPrincipal, std::nullopt}, // closed without a choice
        {CampoAtendimento::Fonte, "01"},
        {CampoAtendimento::MotivoSaida, "41"},
        {CampoAtendimento::Municipio, "330455"},
    };
    std::vector<CampoAtendimento> abertas;
    // Localizar stands in for the search dialog. escolhas.at throws for an unlisted field, so an
    // unexpected F1 fails the test.
    j->Localizar = [&](CampoAtendimento c) {
        abertas.push_back(c);
        return escolhas.at(c);
    };
    tecla(Qt::Key_F2);
    tecla(Qt::Key_F1);
    EXPECT_EQ(j->DBPRONTUARIO->text(), "000000000005");
    EXPECT_EQ(j->DBNOMEPAC->text(), "JOAO DA COSTA");
    // Enter on the prontuario already chosen through F1 moves on to the admission date.
    digitar(j->DBPRONTUARIO, "");
    digitar(j->MskDataAdmissao, "15032024");

    j->BtnPaginaPaciente->click();
    j->DBCODMUN->setFocus(Qt::TabFocusReason);
    tecla(Qt::Key_F1);
    EXPECT_EQ(j->DBCODMUN->text(), "330455");
    EXPECT_EQ(j->LbNomeMunicipio->text(), "RIO DE JANEIRO");
    EXPECT_TRUE(j->BtnAvancarAtendimento->hasFocus());

    j->BtnPaginaAtendimento->click();
    j->DBPROCEDIMENTO->setFocus(Qt::TabFocusReason);
    tecla(Qt::Key_F1);
    EXPECT_EQ(j->DBPROCEDIMENTO->text(), "9999999991");
    EXPECT_TRUE(j->DBDESCRPROC->hasFocus()); // a generic procedure asks for its description
    j->DBMODALIDADE->setFocus(Qt::TabFocusReason);
    tecla(Qt::Key_F1);
    EXPECT_TRUE(j->MskQuant->hasFocus());
    EXPECT_EQ(j->MskQuant->text(), "1");
    EXPECT_TRUE(j->GrAlta->isVisible());
    j->DBCIDPRINC->setFocus(Qt::TabFocusReason);
    tecla(Qt::Key_F1);
    // With no choice, the field stays empty and keeps the focus.
    EXPECT_TRUE(j->DBCIDPRINC->hasFocus());
    EXPECT_TRUE(j->DBCIDPRINC->text().isEmpty());
    j->DBFONTEREMUNERACAO->setFocus(Qt::TabFocusReason);
    tecla(Qt::Key_F1);
    EXPECT_TRUE(j->DBTISS->hasFocus());
    // After the F1 choice, the focus lands on the TISS field.
    EXPECT_EQ(j->LbNomeFonte->text(), "PLANO DE SAUDE");
    j->DBMOTIVO_SAIDA->setFocus(Qt::TabFocusReason);
    tecla(Qt::Key_F1);
    // Reason 41 from F1 shows the death document field, just as typing a reason would.
    EXPECT_TRUE(j->DBOBITO->isVisible());
    EXPECT_TRUE(j->DBOBITO->hasFocus());
    // The seven openings match the seven entries.
    EXPECT_EQ(abertas.size(), escolhas.size());
}

TEST_F(JanelaAtendimentoTeste, KeysTheFieldsRefuse)
{
    auto j = abrir<Individual>();
    novoComCabecalho(*j);
    j->BtnPaginaAtendimento->click();
    // Each case gives the keys typed and the text that survives the field's filter.
    const struct
    {
        QLineEdit* campo;
        const char* digitado;
        const char* fica;
    } casos[] = {
        {j->MskQuant, "0a12.3", "123"},
        {j->DBCIDPRINC, "a0-0.1", "A001"},
        {j->DBTISS, "12a 3-4", "12 34"},
        {j->DBCODBENEFICIARIO, "x9 8", "9 8"},
    };
    for (const auto& c : casos) {
        c.campo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(c.campo, c.digitado);
        EXPECT_EQ(c.campo->text(), c.fica) << c.campo->objectName().toStdString();
    }
}

TEST_F(JanelaAtendimentoTeste, ARefusedSaveListsTheErrorsAndSavesNothing)
{
    auto j = abrir<Individual>();
    tecla(Qt::Key_F2);
    // Prontuario 88 is not in the reference set, so the patient fields start empty.
    digitar(j->DBPRONTUARIO, "88");
    digitar(j->MskDataAdmissao, "15032024");
    const qint64 antes = contar("SELECT COUNT(*) FROM TB_ATENDIMENTO");
    avisos();
    tecla(Qt::Key_F5);
    // Every missing field is listed at once.
    EXPECT_EQ(erros.size(), 11);
    EXPECT_EQ(erros.value(0), QString::fromUtf8("01) NOME DO PACIENTE NÃO INFORMADO"));
    EXPECT_EQ(erros.value(10), QString::fromUtf8("11) FONTE DE REMUNERAÇÃO NÃO INFORMADA"));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ATENDIMENTO"), antes);
    // Neither the care row nor the new patient is written.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_PACIENTE WHERE NU_PRONTUARIO = '000000000088'"), 0);
    EXPECT_FALSE(j->Pesquisando());
    EXPECT_EQ(j->DBPRONTUARIO->text(), "000000000088"); // the record stays as typed
}

TEST_F(JanelaAtendimentoTeste, SearchLoadsAsksBeforeCancellingAndDeletes)
{
    auto j = abrir<Individual>();
    PaginaPesquisaAtendimento& p = *j->TabPesquisa;
    ASSERT_TRUE(p.BtnPesquisar->isEnabled());
    p.BtnPesquisar->click();
    // The search with no criteria finds all three reference records.
    EXPECT_EQ(p.LbQuantidade->text(), "3");
    EXPECT_TRUE(j->BtnExcluir->isEnabled());

    // The second row (ordered by name: ANA D'AVILA, then MARIA's two) is record 1.
    p.GrdPesquisa->setCurrentIndex(p.GrdPesquisa->model()->index(1, 0));
    const qint64 numero = p.NumeroSelecionado();
    const QPoint ponto = p.GrdPesquisa->visualRect(p.GrdPesquisa->currentIndex()).center();
    // A double-click opens the selected record in the record page.
    QTest::mouseDClick(p.GrdPesquisa->viewport(), Qt::LeftButton, {}, ponto);
    ASSERT_FALSE(j->Pesquisando());
    EXPECT_EQ(j->NumeroAtual(), numero);
    EXPECT_EQ(j->DBPRONTUARIO->text(), "000000000002");
    EXPECT_FALSE(j->BtnNovo->isEnabled());
    EXPECT_FALSE(j->BtnExcluir->isEnabled());

    // Cancelling a record asks, No first; No keeps it.
    presenter.answer(MessageButton::No);
    tecla(Qt::Key_F6);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, "DESEJA CANCELAR O ATENDIMENTO?");
    // No is preselected, so an Enter would keep the record.
    EXPECT_EQ(presenter.boxes[0].preselected, MessageButton::No);
    EXPECT_EQ(j->NumeroAtual(), numero);
    avisos();

    // The search is run again and the row reselected, because opening a record left the search
    // page.
    tecla(Qt::Key_F3);
    p.BtnPesquisar->click();
    p.GrdPesquisa->setCurrentIndex(p.GrdPesquisa->model()->index(1, 0));
    presenter.answer(MessageButton::Yes);
    tecla(Qt::Key_F4);
    // Yes to the question deletes the record, then a success box follows.
    EXPECT_EQ(avisos(), (QStringList{"DESEJA EXCLUIR O ATENDIMENTO?", QString::fromUtf8("REGISTRO EXCLUÍDO COM SUCESSO")}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO = :N", {{"N", numero}}), 0);
    // The count on the search page drops from three to two.
    EXPECT_EQ(p.LbQuantidade->text(), "2");
}

TEST_F(JanelaAtendimentoTeste, AConsolidatedIsTypedSavedAndFoundDuplicatedInTheSearchedCompetence)
{
    auto j = abrir<Consolidado>();
    EXPECT_EQ(j->windowTitle(), "Cadastro Atendimento Consolidado");
    EXPECT_FALSE(j->DBCNPJFR->isVisible());
    std::optional<QString> fonte = "02";
    // F1 answers only for the remuneration source; every other field gets no choice.
    j->Localizar = [&](CampoConsolidado c) { return c == CampoConsolidado::Fonte ? fonte : std::nullopt; };

    // The same record is saved twice, which is what the duplicate search looks for below.
    for (int vez = 0; vez < 2; ++vez) {
        tecla(Qt::Key_F2);
        // Going from an empty competence straight to "Gravar" does not warn: the list names it.
        j->BtnGravar->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(avisos(), QStringList{});
        j->MskCMPT->setFocus(Qt::TabFocusReason);
        digitar(j->MskCMPT, "032024");
        digitar(j->DBPROCEDIMENTO, "0301010072");
        digitar(j->MskQuant, "25");
        // Enter on the quantity left the focus on the source, so F1 fills it and moves to the
        // operator field.
        tecla(Qt::Key_F1);
        EXPECT_EQ(j->DBFONTEREMUNERACAO->text(), "02");
        EXPECT_TRUE(j->DBOPERADORA->hasFocus());
        tecla(Qt::Key_F5);
        EXPECT_EQ(erros, QStringList{});
        EXPECT_EQ(avisos(), QStringList{QString::fromUtf8("CONCLUÍDO COM SUCESSO!")});
        EXPECT_TRUE(j->MskCMPT->hasFocus());
    }
    // Both copies are stored with status '0' and information type 'D'.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE TP_ATENDIMENTO = 'C' AND DT_CMPT = '202403'"
                     " AND QT_ATENDIMENTO = 25 AND ST_ATENDIMENTO = '0' AND TP_INFORMACAO = 'D'"),
              2);

    // A refused save lists the lines and stores nothing.
    tecla(Qt::Key_F2);
    digitar(j->MskCMPT, "");
    tecla(Qt::Key_F5);
    EXPECT_EQ(erros.value(0), QString::fromUtf8("COMPETÊNCIA NÃO INFORMADA!"));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE TP_ATENDIMENTO = 'C'"), 2);
    avisos();
    // The error list was dismissed by the timer; the window must be active again for the keys that
    // follow.
    ASSERT_TRUE(showActive(*j)); // back from the error list

    tecla(Qt::Key_F3);
    PaginaPesquisaAtendimento& p = *j->TabPesquisa;
    // The competence entry is looked up by its criterion index and used as a MaskEdit.
    auto* competencia = static_cast<MaskEdit*>(p.Entrada(int(CriterioConsolidado::Competencia)));
    QTest::keyClicks(competencia, "022024");
    p.BtnDuplicidade->click();
    // February 2024 has no consolidated records, so no duplicates are reported.
    EXPECT_EQ(avisos(), QStringList{QString::fromUtf8("NÃO EXISTE DUPLICIDADE!")});
    competencia->setText("032024");
    int janelas = 0;
    // The duplicates window is modal and blocks click(). This one-shot callback runs inside its
    // loop, counts it and closes it.
    QTimer::singleShot(50, [&] {
        if (auto* d = qobject_cast<TFrmDuplicadosConsolidados*>(QApplication::activeModalWidget())) {
            ++janelas;
            d->close();
        }
    });
    p.BtnDuplicidade->click();
    EXPECT_EQ(janelas, 1);
}

// A record half typed is not lost to a stray Esc: the window asks, No keeps the record and the
// field; after a save, Fechar closes without a word.
TEST_F(JanelaAtendimentoTeste, EscWithAnUnsavedRecordAsksBeforeClosing)
{
    auto j = abrir<Consolidado>();
    tecla(Qt::Key_F2);
    j->MskCMPT->setFocus(Qt::TabFocusReason);
    digitar(j->MskCMPT, "032024");
    // escrever types without Enter, so the focus stays in the procedure field.
    escrever(j->DBPROCEDIMENTO, "0301010072");
    avisos();

    presenter.answer(MessageButton::No);
    // Esc over an unsaved record asks first; the No answer keeps the window open.
    tecla(Qt::Key_Escape);
    EXPECT_EQ(avisos(), QStringList{"DESEJA SAIR SEM GRAVAR?"});
    EXPECT_TRUE(j->isVisible());
    EXPECT_TRUE(j->DBPROCEDIMENTO->hasFocus());
    EXPECT_EQ(j->DBPROCEDIMENTO->text(), "0301010072");

    QTest::keyClick(j->DBPROCEDIMENTO, Qt::Key_Return);
    digitar(j->MskQuant, "25");
    j->DBFONTEREMUNERACAO->setFocus(Qt::TabFocusReason);
    digitar(j->DBFONTEREMUNERACAO, "02");
    tecla(Qt::Key_F5);
    EXPECT_EQ(avisos(), QStringList{QString::fromUtf8("CONCLUÍDO COM SUCESSO!")});
    // After a save there is nothing unsaved, so Fechar asks nothing.
    QTest::mouseClick(j->BtnFechar, Qt::LeftButton);
    EXPECT_EQ(avisos(), QStringList{});
    EXPECT_FALSE(j->isVisible());
}

// After a save the window says beneath its buttons what the verification will say of that record
// (nothing is stored: the record stays "new"), and keeps it there while the next one is typed.
TEST_F(JanelaAtendimentoTeste, AfterASaveShowsWhatTheVerificationWillPointOut)
{
    auto j = abrir<Consolidado>();
    EXPECT_FALSE(j->LstConferencia->isVisible());
    // Saves one consolidated record with the given source and returns the highest record number,
    // which is the record just saved.
    const auto gravarConsolidado = [&](const QString& fonte) {
        tecla(Qt::Key_F2);
        j->MskCMPT->setFocus(Qt::TabFocusReason);
        digitar(j->MskCMPT, "032024");
        digitar(j->DBPROCEDIMENTO, "0301010072");
        digitar(j->MskQuant, "25");
        j->DBFONTEREMUNERACAO->setFocus(Qt::TabFocusReason);
        digitar(j->DBFONTEREMUNERACAO, fonte);
        avisos();
        tecla(Qt::Key_F5);
        EXPECT_EQ(avisos(), QStringList{QString::fromUtf8("CONCLUÍDO COM SUCESSO!")});
        return contar("SELECT MAX(SQ_ATENDIMENTO) FROM TB_ATENDIMENTO");
    };
    const auto linhas = [&] {
        QStringList l;
        for (int i = 0; i < j->LstConferencia->count(); ++i)
            l << j->LstConferencia->item(i)->text();
        return l;
    };

    const qint64 certo = gravarConsolidado("02");
    EXPECT_TRUE(j->LstConferencia->isVisible());
    // A valid record gets a single line saying no pending item was found.
    EXPECT_EQ(linhas(), QStringList{QString::fromUtf8("ATENDIMENTO Nº %1: NENHUMA PENDÊNCIA ENCONTRADA.").arg(certo)});

    // Source "07" yields one pending item, listed under the header with its code 2.
    const qint64 errado = gravarConsolidado("07");
    EXPECT_EQ(linhas().value(0), QString::fromUtf8("ATENDIMENTO Nº %1: 1 PENDÊNCIA(S) QUE A VERIFICAÇÃO APONTARÁ").arg(errado))
        << linhas().join('|').toStdString();
    EXPECT_EQ(linhas().value(1), QString::fromUtf8("   2 - VALOR INVÁLIDO (FONTE DE REMUNERAÇÃO)"));
    EXPECT_EQ(linhas().size(), 2);
    // The check is only displayed: nothing goes to TB_CONSISTENCIA and the status stays '0'.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TB_CONSISTENCIA WHERE SQ_ATENDIMENTO = %1").arg(errado)), 0);
    EXPECT_EQ(dm.QIRO01().selectValue(QStringLiteral("SELECT ST_ATENDIMENTO FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO = %1").arg(errado)).toString(), "0");

    // The next record is typed with the list still there, and the list never takes the keyboard.
    EXPECT_TRUE(j->MskCMPT->hasFocus() || j->DBPROCEDIMENTO->hasFocus());
    EXPECT_TRUE(linhas().value(0).startsWith(QString::fromUtf8("ATENDIMENTO Nº %1:").arg(errado)));
    // With no focus policy, the list cannot take the keyboard away from the next record.
    EXPECT_EQ(j->LstConferencia->focusPolicy(), Qt::NoFocus);
}
