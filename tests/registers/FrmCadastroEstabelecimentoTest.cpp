/*
 * Drives the establishment register the way a clerk would, with typed keys, Tab, Return, F5 and
 * mouse clicks. Each test checks the boxes the presenter collected, the texts and masks shown,
 * where the focus lands and what a second connection reads from TB_ESTABELECIMENTO. Two kinds of
 * check run here. A field is judged when the clerk leaves it, and saving judges the whole row,
 * with the misses listed in an error-list window. The fixture's timer reads and closes that
 * window. A save calls the callback given to the window, and the first test links that callback to
 * the main window's commands.
 */
#include "CadastroFixture.h"

#include "shell/FrmPrincipal.h"
#include "ui/WidgetPresenter.h"
#include "ui/MaskEdit.h"
#include "ui/WindowTesting.h"
#include "registers/FrmCadastroEstabelecimento.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace {

class EstabelecimentoTest : public CadastroTest
{
protected:
    // Enters the field as Tab would, types the text and leaves with Tab, so the rule that runs on
    // leaving the field is applied.
    void digitar(QWidget* campo, const QString& texto)
    {
        entrar(campo);
        QTest::keyClicks(campo, texto);
        QTest::keyClick(campo, Qt::Key_Tab);
    }

    // Fills the row with values these tests accept. The CEP 01001000 and the municipality 355030
    // match the fixture's reference rows, so the municipality name and state labels get filled.
    void preencher(TFrmCadastroEstabelecimento& janela)
    {
        digitar(janela.EdtVrak, "1234560");
        digitar(janela.EdtNome, "HOSPITAL SANTA CLARA");
        digitar(janela.EdtCnpj, "11222333000181");
        digitar(janela.EdtLogradouro, "RUA DAS FLORES");
        digitar(janela.EdtNumero, "120");
        digitar(janela.EdtBairro, "CENTRO");
        digitar(janela.EdtCep, "01001000");
        digitar(janela.EdtMunicipio, "355030");
    }
};

} // namespace

TEST_F(EstabelecimentoTest, FirstSaveEnablesTheMainWindowAtOnce)
{
    TFrmPrincipal principal(dm);
    // With no establishment stored, the main window starts with the patient register action
    // disabled.
    principal.VerificarEstabelecimento();
    ASSERT_FALSE(principal.Acao("CadastroPaciente")->isEnabled());
    // Discards any box the check above showed, so only the boxes of this test are counted below.
    presenter.boxes.clear();

    // The after-save callback enables the main window's commands, which is what the checks after
    // the save rely on.
    TFrmCadastroEstabelecimento janela(dm, [&] { principal.HabilitarComandos(); });
    ASSERT_TRUE(showActive(janela));
    EXPECT_EQ(janela.windowTitle(), QString::fromUtf8("Cadastro de Estabelecimento de Saúde"));
    EXPECT_FALSE(janela.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // The window is centred on the screen's available area, not on the whole screen.
    EXPECT_EQ(janela.frameGeometry().center(), janela.screen()->availableGeometry().center());
    EXPECT_TRUE(janela.EdtVrak->hasFocus());
    EXPECT_FALSE(janela.BtnNovo->isVisible());
    EXPECT_FALSE(janela.BtnExcluir->isVisible());
    EXPECT_FALSE(janela.BtnLocalizar->isVisible());
    EXPECT_EQ(janela.BtnGravar->text(), "Gravar\n[F5]");
    EXPECT_EQ(janela.BtnCancelar->text(), "Cancelar\n[F6]");

    preencher(janela);
    // The masks show the punctuation; the stored values checked at the end have none.
    EXPECT_EQ(janela.EdtVrak->displayText(), "123456-0");
    EXPECT_EQ(janela.EdtCnpj->displayText(), "11.222.333/0001-81");
    EXPECT_EQ(janela.LbNomeMunicipio->text(), "SAO PAULO");
    EXPECT_EQ(janela.LbUf->text(), "SP");
    EXPECT_TRUE(presenter.boxes.empty()) << presenter.texts().join('|').toStdString();

    QTest::mouseClick(janela.BtnGravar, Qt::LeftButton);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, "CADASTRADO COM SUCESSO.");
    EXPECT_EQ(presenter.boxes[0].title, "SUCESSO");
    EXPECT_EQ(presenter.boxes[0].icon, MessageIcon::Information);
    EXPECT_FALSE(janela.isVisible());
    // A successful first save closes the window as Accepted, after the success box.
    EXPECT_EQ(janela.result(), QDialog::Accepted);

    EXPECT_TRUE(principal.Acao("CadastroPaciente")->isEnabled());
    EXPECT_TRUE(principal.Botao("MnuManutencao")->isEnabled());
    EXPECT_TRUE(principal.Botao("BtnAtendimentoIndividualizado")->isEnabled());
    // Status panel 4 shows the establishment as its code, a dash and its name.
    EXPECT_EQ(principal.TextoStatus(4), "1234560 - HOSPITAL SANTA CLARA");

    // A separate connection reads the row, so the save must have been committed and not only be
    // visible inside dm's transaction.
    auto outra = dbs.openMain();
    const db::Row linha = *outra->selectOne("SELECT * FROM TB_ESTABELECIMENTO");
    EXPECT_EQ(linha["CO_VRAK"].toString(), "1234560");
    EXPECT_EQ(linha["NU_CNPJ"].toString(), "11222333000181");
    EXPECT_EQ(linha["DS_LOGRADOURO"].toString(), "RUA DAS FLORES");
    EXPECT_EQ(linha["NU_LOGRADOURO"].toString(), "120");
    EXPECT_EQ(linha["DS_BAIRRO"].toString(), "CENTRO");
    EXPECT_EQ(linha["CO_CEP"].toString(), "01001000");
    EXPECT_EQ(linha["CO_MUNICIPIO"].toString(), "355030");
}

// The clerk types on after a warning: the Enter that closes the box is not also taken by the
// window, and the focus is back where the warning leaves it, whether the field holds it (CNPJ) or
// the warning lets the clerk move on (district).
TEST_F(EstabelecimentoTest, KeysAfterAWarningLandInTheirOwnFields)
{
    // Message boxes shown as widgets: the Returns the clerk types below go to a real box and close
    // it, and are not left for the form to take.
    WidgetPresenter boxes;
    ScopedPresenter real(boxes);
    TFrmCadastroEstabelecimento janela(dm, {});
    ASSERT_TRUE(showActive(janela));

    entrar(janela.EdtCnpj);
    Teclado clerk;
    // The first Return leaves the CNPJ and brings up the warning, and the second closes it. The
    // CNPJ keeps the focus, so the next text is typed over the refused value.
    clerk.texto("11222333000182").tecla(Qt::Key_Return).tecla(Qt::Key_Return);
    clerk.texto("11222333000181").tecla(Qt::Key_Return); // typed over the refused one
    clerk.texto("RUA DAS FLORES").tecla(Qt::Key_Return).texto("120").tecla(Qt::Key_Return);
    // The district "123" warns, and the Return after it closes the box. This warning lets the
    // clerk move on, so the CEP typed next lands in its own field.
    clerk.texto("123").tecla(Qt::Key_Return).tecla(Qt::Key_Return);
    clerk.texto("01001000").tecla(Qt::Key_Return);
    // Sends the queued keys in order; the test stops if they could not all be delivered.
    ASSERT_TRUE(clerk.digitar());

    EXPECT_EQ(janela.EdtCnpj->displayText(), "11.222.333/0001-81");
    EXPECT_EQ(janela.EdtLogradouro->text(), "RUA DAS FLORES");
    EXPECT_EQ(janela.EdtNumero->text(), "120");
    EXPECT_EQ(janela.EdtBairro->text(), "123");
    EXPECT_EQ(janela.EdtCep->displayText(), "01001-000");
    // The CEP's Return moves the focus to the municipality field, and no box is left open.
    EXPECT_EQ(QApplication::focusWidget(), janela.EdtMunicipio) << QApplication::focusWidget()->objectName().toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(EstabelecimentoTest, FieldWarningsWhenLeavingAndNoneTowardsCancelar)
{
    TFrmCadastroEstabelecimento janela(dm, {});
    ASSERT_TRUE(showActive(janela));

    // 1234 becomes 0001234 and is then judged; the focus comes back.
    QTest::keyClicks(janela.EdtVrak, "1234");
    QTest::keyClick(janela.EdtVrak, Qt::Key_Tab);
    // Four digits are padded with leading zeros to seven, and the result is then refused.
    EXPECT_EQ(janela.EdtVrak->text(), "0001234");
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, "VRAK INVALIDO!");
    EXPECT_EQ(presenter.boxes[0].title, "AVISO");
    EXPECT_EQ(presenter.boxes[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(janela.EdtVrak->hasFocus());

    // Clicking "Cancelar" judges nothing and brings the empty row back.
    entrar(janela.EdtCnpj); // leaving the VRAK warns again
    QTest::keyClicks(janela.EdtCnpj, "11222333000182");
    // Discards the warning that leaving the VRAK brought again, so the check below sees only what
    // Cancelar shows.
    presenter.boxes.clear();
    QTest::mouseClick(janela.BtnCancelar, Qt::LeftButton);
    EXPECT_TRUE(presenter.boxes.empty()) << presenter.texts().join('|').toStdString();
    EXPECT_EQ(janela.EdtCnpj->text(), "");
    // Cancelar clears the typed CNPJ, puts the focus back on the first field and keeps Gravar
    // enabled.
    EXPECT_TRUE(janela.EdtVrak->hasFocus());
    EXPECT_TRUE(janela.BtnGravar->isEnabled());

    // A name with a digit cannot be typed; a district of digits can, with a warning that does
    // not hold the focus.
    entrar(janela.EdtNome);
    QTest::keyClicks(janela.EdtNome, "hosp1tal");
    // The digit is dropped as it is typed and the letters become capitals: "hosp1tal" shows as
    // HOSPTAL.
    EXPECT_EQ(janela.EdtNome->text(), "HOSPTAL");
    entrar(janela.EdtBairro);
    QTest::keyClicks(janela.EdtBairro, "123");
    QTest::keyClick(janela.EdtBairro, Qt::Key_Tab);
    EXPECT_EQ(presenter.texts(), QStringList{QString::fromUtf8("BAIRRO INVÁLIDO!")});
    // The district warning does not hold the focus, which moves on to the CEP.
    EXPECT_TRUE(janela.EdtCep->hasFocus());

    // The municipality: blank and unknown codes warn; Esc there closes the window.
    presenter.boxes.clear();
    entrar(janela.EdtMunicipio);
    // Leaving the field blank warns that it is not filled in; the unknown code 999999 below gets
    // the second warning.
    QTest::keyClick(janela.EdtMunicipio, Qt::Key_Tab);
    entrar(janela.EdtMunicipio);
    QTest::keyClicks(janela.EdtMunicipio, "999999");
    QTest::keyClick(janela.EdtMunicipio, Qt::Key_Tab);
    EXPECT_EQ(presenter.texts(), (QStringList{QString::fromUtf8("MUNICÍPIO NÃO PREENCHIDO!"),
                                              QString::fromUtf8("MUNICÍPIO INVÁLIDO!")}));
    entrar(janela.EdtMunicipio);
    // Esc in a field closes the window here, with no question asked.
    QTest::keyClick(janela.EdtMunicipio, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
}

TEST_F(EstabelecimentoTest, SaveListsTheMissingItemsAndF5SavesAChangedRow)
{
    TFrmCadastroEstabelecimento janela(dm, {});
    ASSERT_TRUE(showActive(janela));
    // F5 with every field empty lists the missing items in one error-list window. A missing VRAK
    // is not among them, and only the database refuses it, as the last test shows.
    const QStringList erros = errosMostrados([&] { QTest::keyClick(janela.EdtVrak, Qt::Key_F5); });
    EXPECT_EQ(erros, (QStringList{QString::fromUtf8("Nome do Estabelecimento não informado!"),
                                  QString::fromUtf8("Endereço não informado!"), QString::fromUtf8("CEP não informado!"),
                                  QString::fromUtf8("Município não informado!")}));
    // The focus goes to the municipality field, the field of the last item listed.
    EXPECT_EQ(janela.focusWidget(), janela.EdtMunicipio);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ESTABELECIMENTO"), 0);
    janela.close();

    // With a stored row, the window opens on it in edit mode and fills the form and the
    // municipality label.
    dm.QIRO01().execute("INSERT INTO TB_ESTABELECIMENTO (CO_VRAK, NO_ESTABELECIMENTO, DS_LOGRADOURO, CO_CEP, CO_MUNICIPIO)"
                        " VALUES ('1234560', 'CLINICA', 'RUA A', '01001000', '355030')");
    dm.QIRO01().transaction().commitRetaining();
    bool gravou = false;
    TFrmCadastroEstabelecimento edicao(dm, [&] { gravou = true; });
    ASSERT_TRUE(showActive(edicao));
    EXPECT_EQ(edicao.EdtNome->text(), "CLINICA");
    EXPECT_EQ(edicao.LbNomeMunicipio->text(), "SAO PAULO");
    edicao.EdtNome->selectAll();
    QTest::keyClicks(edicao.EdtNome, "CLINICA NOVA");
    presenter.boxes.clear();
    QTest::keyClick(edicao.EdtNome, Qt::Key_F5);
    EXPECT_EQ(presenter.texts(), QStringList{"CADASTRADO COM SUCESSO."});
    EXPECT_TRUE(gravou);
    // The count is still 1, so F5 changed the stored row and added none.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ESTABELECIMENTO"), 1);
    EXPECT_EQ(dm.QIRO01().selectValue("SELECT NO_ESTABELECIMENTO FROM TB_ESTABELECIMENTO").toString(), "CLINICA NOVA");
}

// F5 saves without leaving the field: what leaving it would have refused is refused by the save.
TEST_F(EstabelecimentoTest, F5InAFieldStillBeingTypedSavesNothingInvalid)
{
    TFrmCadastroEstabelecimento janela(dm, {});
    ASSERT_TRUE(showActive(janela));
    preencher(janela);
    presenter.boxes.clear();
    // setText puts bad CEP and CNPJ values in place without leaving the fields, so their leave
    // checks never run.
    janela.EdtCep->setText("0100");
    janela.EdtCnpj->setText("11222333000182");
    entrar(janela.EdtVrak);
    janela.EdtVrak->selectAll();
    // The VRAK becomes "1234" and keeps the focus, so its leave check has not run either when F5
    // comes.
    QTest::keyClicks(janela.EdtVrak, "1234");
    const QStringList erros = errosMostrados([&] { QTest::keyClick(janela.EdtVrak, Qt::Key_F5); });
    // The save refuses all three fields in one list, in the order of the form: VRAK, CNPJ, CEP.
    EXPECT_EQ(erros, (QStringList{QString::fromUtf8("VRAK INVÁLIDO!"), QString::fromUtf8("CNPJ INVÁLIDO!"),
                                  QString::fromUtf8("CEP INVÁLIDO!")}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ESTABELECIMENTO"), 0);
    janela.close();
}

TEST_F(EstabelecimentoTest, AccentedLettersAreTypedAsTheirPlainLetters)
{
    // Key by key, as a keyboard sends accented letters (QTest only types plain ones).
    const auto digitarAcentos = [](QWidget* campo, const QString& texto) {
        for (const QChar c : texto) {
            QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(campo, &tecla);
        }
    };
    TFrmCadastroEstabelecimento janela(dm, {});
    ASSERT_TRUE(showActive(janela));
    entrar(janela.EdtNome);
    digitarAcentos(janela.EdtNome, QString::fromUtf8("hospital são joão da conceição"));
    EXPECT_EQ(janela.EdtNome->text(), "HOSPITAL SAO JOAO DA CONCEICAO");
    entrar(janela.EdtBairro);
    // In the district, accents are dropped and letters capitalised, digits kept and "!" refused:
    // "Água Branca 2!" becomes AGUA BRANCA 2.
    digitarAcentos(janela.EdtBairro, QString::fromUtf8("Água Branca 2!"));
    EXPECT_EQ(janela.EdtBairro->text(), "AGUA BRANCA 2");
    janela.close();
}

TEST_F(EstabelecimentoTest, AFailedSaveKeepsWhatWasTypedAndSavesNothing)
{
    TFrmCadastroEstabelecimento janela(dm, {});
    ASSERT_TRUE(showActive(janela));
    digitar(janela.EdtNome, "HOSPITAL");
    digitar(janela.EdtLogradouro, "RUA A");
    digitar(janela.EdtCep, "01001000");
    digitar(janela.EdtMunicipio, "355030");
    presenter.boxes.clear();
    // No VRAK code: the database refuses the row.
    QTest::mouseClick(janela.BtnGravar, Qt::LeftButton);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    // The failed save shows one error box, with the title ERROR.
    EXPECT_EQ(presenter.boxes[0].text, QString::fromUtf8("OPERAÇÃO CANCELADA. OS DADOS NÃO FORAM SALVOS!"));
    EXPECT_EQ(presenter.boxes[0].title, "ERROR");
    EXPECT_EQ(presenter.boxes[0].icon, MessageIcon::Error);
    // The window stays open and keeps what was typed, and no row was stored.
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(janela.EdtNome->text(), "HOSPITAL");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ESTABELECIMENTO"), 0);

    // Once the VRAK is typed, the same window saves the row with no retyping.
    digitar(janela.EdtVrak, "1234560");
    presenter.boxes.clear();
    QTest::mouseClick(janela.BtnGravar, Qt::LeftButton);
    EXPECT_EQ(presenter.texts(), QStringList{"CADASTRADO COM SUCESSO."});
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ESTABELECIMENTO"), 1);
}
