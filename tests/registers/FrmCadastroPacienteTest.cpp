/*
 * Drives the patient register through its two pages: the search list, a grid of stored patients,
 * and the entry page for one patient. Pesquisando and Entrando tell which mode the window is in,
 * and the botoes helper reads which of the five command buttons are on in each. Patients and care
 * records are stored through the fixture. Changes made "by another user" go through a second
 * connection from dbs.openMain and are committed before the window saves, so the tests can check
 * how the window rereads and refuses a stale row or a key that is already taken. Question boxes
 * are answered through presenter.answer before the click that asks. Error lists are read with
 * errosMostrados.
 */
#include "CadastroFixture.h"

#include "ui/DataGrid.h"
#include "ui/MaskEdit.h"
#include "ui/WindowTesting.h"
#include "editing/EditCopy.h"
#include "registers/FrmCadastroPaciente.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The message expected when the row being saved was changed elsewhere after it was read.
const QString kAlterado = QString::fromUtf8("O REGISTRO FOI MODIFICADO OU ALTERADO POR OUTRO USUÁRIO!\r\n"
                                            "O SISTEMA ATUALIZARÁ OS DADOS PARA POSSÍVEL CORREÇÃO.");

class PacienteTest : public CadastroTest
{
protected:
    // Uses EXPECT and not ASSERT, since a gtest ASSERT can only be used in a function that returns
    // void.
    std::unique_ptr<TFrmCadastroPaciente> abrir()
    {
        auto janela = std::make_unique<TFrmCadastroPaciente>(dm);
        EXPECT_TRUE(showActive(*janela));
        return janela;
    }

    // Enters the field as Tab would, types the text and leaves with Tab, so the field's rule runs
    // just as it does for a clerk.
    static void digitar(QWidget* campo, const QString& texto)
    {
        entrar(campo);
        QTest::keyClicks(campo, texto);
        QTest::keyClick(campo, Qt::Key_Tab);
    }

    // Fills every required field after the prontuário with accepted values. An empty qev only
    // passes through the QEV field, and "F" typed in the sex box picks FEMININO.
    static void preencher(TFrmCadastroPaciente& j, const QString& nome, const QString& qev = {})
    {
        digitar(j.EdtQev, qev);
        digitar(j.EdtNome, nome);
        digitar(j.EdtNascimento, "15011980");
        digitar(j.CbSexo, "F");
        digitar(j.EdtLogradouro, "RUA A");
        digitar(j.EdtCep, "01001000");
    }

    // Which of Novo, Gravar, Cancelar, Excluir, Localizar are enabled.
    static std::vector<bool> botoes(const TFrmCadastroPaciente& j)
    {
        return {j.BtnNovo->isEnabled(), j.BtnGravar->isEnabled(), j.BtnCancelar->isEnabled(),
                j.BtnExcluir->isEnabled(), j.BtnLocalizar->isEnabled()};
    }

    // Reads column 2 of the grid, the NOME DO PACIENTE column, in the order the list shows now.
    static QStringList nomes(TFrmCadastroPaciente& j)
    {
        QStringList n;
        for (int i = 0; i < j.DBGrid1->model()->rowCount(); ++i)
            n << j.DBGrid1->model()->index(i, 2).data().toString();
        return n;
    }

    // Clicks, then double-clicks, at the centre of the row's first cell. A negative row instead
    // aims 5 pixels above the bottom of the viewport, where the list has no row; index 0 is used
    // there only so that the call is well formed.
    static void duploClique(TFrmCadastroPaciente& j, int linha)
    {
        const QRect r = j.DBGrid1->visualRect(j.DBGrid1->model()->index(std::max(linha, 0), 0));
        const QPoint ponto = linha < 0 ? QPoint(10, j.DBGrid1->viewport()->height() - 5) : r.center();
        QTest::mouseClick(j.DBGrid1->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(j.DBGrid1->viewport(), Qt::LeftButton, {}, ponto);
    }

    static void escolher(TFrmCadastroPaciente& j, int linha)
    {
        QTest::mouseClick(j.DBGrid1->viewport(), Qt::LeftButton, {},
                          j.DBGrid1->visualRect(j.DBGrid1->model()->index(linha, 0)).center());
    }

    // Reads through a separate connection, so only committed data is seen; the row must exist.
    db::Row armazenado(const QString& prontuario)
    {
        auto outra = dbs.openMain();
        return *outra->selectOne("SELECT * FROM TB_PACIENTE WHERE NU_PRONTUARIO = :P", {{"P", prontuario}});
    }
};

} // namespace

TEST_F(PacienteTest, OpensOnTheListAndEntersANewPatient)
{
    paciente("000000000001", "ANA");
    auto j = abrir();
    EXPECT_EQ(j->windowTitle(), "Cadastro de Paciente");
    EXPECT_EQ(j->BtnNovo->text(), "Novo\n[F2]");
    EXPECT_EQ(j->BtnExcluir->text(), "Excluir\n[F4]");
    EXPECT_EQ(j->BtnLocalizar->text(), "Localizar\n[F3]");
    // The window opens on the search list with only its tab shown and the focus in the search
    // text. Novo, Cancelar, Excluir and Localizar are on; Gravar is off.
    EXPECT_TRUE(j->Pesquisando());
    EXPECT_TRUE(j->PagCentral->isTabVisible(0));
    EXPECT_FALSE(j->PagCentral->isTabVisible(1));
    EXPECT_TRUE(j->EdtPesquisa->hasFocus());
    EXPECT_EQ(botoes(*j), (std::vector<bool>{true, false, true, true, true}));
    QStringList titulos;
    for (int c = 0; c < j->DBGrid1->model()->columnCount(); ++c)
        titulos << j->DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{QString::fromUtf8("PRONTUÁRIO"), "QEV", "NOME DO PACIENTE", "DATA NASC"}));
    // The birth date shows in the grid as day/month/year.
    EXPECT_EQ(j->DBGrid1->model()->index(0, 3).data().toString(), "15/01/1980");

    QTest::mouseClick(j->BtnNovo, Qt::LeftButton);
    EXPECT_FALSE(j->Pesquisando());
    EXPECT_FALSE(j->PagCentral->isTabVisible(0));
    EXPECT_TRUE(j->EdtProntuario->isEnabled());
    EXPECT_TRUE(j->EdtProntuario->hasFocus());
    // On the entry page Novo and Excluir are off, Gravar is on, and the prontuário field is open
    // for typing.
    EXPECT_EQ(botoes(*j), (std::vector<bool>{false, true, true, false, true}));

    // A blank prontuário holds the focus; 123 becomes 000000000123.
    QTest::keyClick(j->EdtProntuario, Qt::Key_Tab);
    EXPECT_TRUE(j->EdtProntuario->hasFocus());
    QTest::keyClicks(j->EdtProntuario, "123");
    QTest::keyClick(j->EdtProntuario, Qt::Key_Return);
    EXPECT_EQ(j->EdtProntuario->text(), "000000000123");
    EXPECT_TRUE(j->EdtQev->hasFocus());
    // Up arrow goes back from the QEV; an untouched birth date warns and holds the focus.
    QTest::keyClick(j->EdtQev, Qt::Key_Up);
    EXPECT_TRUE(j->EdtProntuario->hasFocus());
    entrar(j->EdtNascimento);
    QTest::keyClick(j->EdtNascimento, Qt::Key_Tab);
    EXPECT_TRUE(j->EdtNascimento->hasFocus());
    EXPECT_EQ(presenter.texts(), QStringList{QString::fromUtf8("DATA DE NASCIMENTO INVÁLIDA!")});
    presenter.boxes.clear();
    // Typed with the mask, 15021990 is stored as 15 February 1990, as checked after the save.
    QTest::keyClicks(j->EdtNascimento, "15021990");

    digitar(j->EdtNome, "maria da silva");
    digitar(j->CbSexo, "F");
    digitar(j->EdtLogradouro, "rua b");
    digitar(j->EdtNumero, "12a");
    digitar(j->EdtComplemento, "apto 3");
    // The CEP is in TB_CEP, so it fills the municipality, the state and the municipality name from
    // the fixture's rows.
    digitar(j->EdtCep, "01001000");
    EXPECT_EQ(j->EdtMunicipio->text(), "355030");
    EXPECT_EQ(j->EdtUf->text(), "SP");
    EXPECT_EQ(j->LbNomeMunicipio->text(), "SAO PAULO");
    EXPECT_TRUE(presenter.boxes.empty()) << presenter.texts().join('|').toStdString();

    QTest::mouseClick(j->BtnGravar, Qt::LeftButton);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, QString::fromUtf8("CONCLUÍDO COM SUCESSO!"));
    EXPECT_EQ(presenter.boxes[0].title, QString::fromUtf8("INFORMAÇÃO"));
    EXPECT_EQ(presenter.boxes[0].icon, MessageIcon::Information);
    const db::Row r = armazenado("000000000123");
    EXPECT_EQ(r["NO_PACIENTE"].toString(), "MARIA DA SILVA");
    EXPECT_EQ(r["DT_NASCIMENTO"].toDate(), QDate(1990, 2, 15));
    EXPECT_EQ(r["TP_SEXO"].toString(), "F");
    EXPECT_EQ(r["DS_LOGRADOURO"].toString(), "RUA B");
    // Number and complement are stored in capitals: "12a" becomes 12A.
    EXPECT_EQ(r["NU_LOGRADOURO"].toString(), "12A");
    EXPECT_EQ(r["DS_COMPLEMENTO"].toString(), "APTO 3");
    EXPECT_EQ(r["CO_MUNICIPIO"].toString(), "355030");
    EXPECT_EQ(r["SG_UF"].toString(), "SP");
    // The QEV was left blank and is stored as NULL, not as an empty text.
    EXPECT_TRUE(r["NU_QEV"].isNull());

    // Ready for the next patient.
    EXPECT_FALSE(j->Pesquisando());
    EXPECT_TRUE(j->Entrando());
    EXPECT_EQ(j->EdtProntuario->text(), "");
    EXPECT_EQ(j->EdtNome->text(), "");
    // After a save the window stays on an empty new row, ready for the next patient.
    EXPECT_TRUE(j->EdtProntuario->hasFocus());
}

// A CEP missing from the table fills nothing; the municipality, typed or chosen, brings the state.
TEST_F(PacienteTest, APatientWithACepOutsideTheTableIsSavedWithTheMunicipalitysState)
{
    auto j = abrir();
    QTest::mouseClick(j->BtnNovo, Qt::LeftButton);
    digitar(j->EdtProntuario, "77");
    digitar(j->EdtQev, {});
    digitar(j->EdtNome, "JOSE DAS NEVES");
    digitar(j->EdtNascimento, "15011980");
    digitar(j->CbSexo, "M");
    digitar(j->EdtLogradouro, "RUA NOVA");
    // 22290900 is not in TB_CEP, so the form warns and the state stays blank, yet the clerk can go
    // on.
    digitar(j->EdtCep, "22290900");
    EXPECT_EQ(presenter.texts(), QStringList{QString::fromUtf8("CEP INVÁLIDO!")});
    presenter.boxes.clear();
    EXPECT_EQ(j->EdtUf->text(), "");
    // The municipality code brings its own state: 330455 gives RJ.
    digitar(j->EdtMunicipio, "330455");
    EXPECT_EQ(j->EdtUf->text(), "RJ");
    EXPECT_TRUE(errosMostrados([&] { QTest::mouseClick(j->BtnGravar, Qt::LeftButton); }).isEmpty());
    EXPECT_EQ(presenter.texts(), QStringList{QString::fromUtf8("CONCLUÍDO COM SUCESSO!")});
    // 77 is stored padded to twelve digits, with the state that the municipality gave.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_PACIENTE WHERE NU_PRONTUARIO = '000000000077' AND SG_UF = 'RJ'"), 1);
}

TEST_F(PacienteTest, ChangesAStoredPatientAndRereadsOneChangedByAnotherUser)
{
    paciente("000000000007", "ANA");
    auto j = abrir();
    // A double-click opens the chosen patient for change: the prontuário is locked, the stored F
    // shows as FEMININO and the focus starts in the QEV.
    duploClique(*j, 0);
    EXPECT_FALSE(j->Pesquisando());
    EXPECT_FALSE(j->Entrando());
    EXPECT_FALSE(j->EdtProntuario->isEnabled());
    EXPECT_EQ(j->EdtProntuario->text(), "000000000007");
    EXPECT_EQ(j->EdtNascimento->text(), "15/01/1980");
    EXPECT_EQ(j->CbSexo->currentText(), "FEMININO");
    EXPECT_TRUE(j->EdtQev->hasFocus());
    EXPECT_EQ(botoes(*j), (std::vector<bool>{false, true, true, false, true}));

    // Someone else changes the patient between the read and the save.
    auto outra = dbs.openMain();
    // The other connection commits a new name after the window has read the row.
    outra->execute("UPDATE TB_PACIENTE SET NO_PACIENTE = 'ANA MARIA' WHERE NU_PRONTUARIO = '000000000007'");
    outra->transaction().commit();
    j->EdtNome->selectAll();
    digitar(j->EdtNome, "ANA PAULA");
    QTest::mouseClick(j->BtnGravar, Qt::LeftButton);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, kAlterado);
    EXPECT_EQ(presenter.boxes[0].title, "ERRO");
    EXPECT_EQ(presenter.boxes[0].icon, MessageIcon::Error);
    // The stale save is refused, and what the other user stored is kept.
    EXPECT_EQ(armazenado("000000000007")["NO_PACIENTE"].toString(), "ANA MARIA");
    // What is stored now is on screen, the row in edit mode, the list on that patient.
    EXPECT_EQ(j->EdtNome->text(), "ANA MARIA");
    // The window rereads the row and stays in edit mode, on the same single patient, so the clerk
    // can correct it and save again.
    EXPECT_EQ(j->Cadastro().Copia().state(), db::EditCopy::State::Edit);
    ASSERT_EQ(j->Cadastro().Linhas(), 1);
    EXPECT_EQ(j->Cadastro().ProntuarioDaLinha(0), "000000000007");

    j->EdtNome->selectAll();
    digitar(j->EdtNome, "ANA PAULA");
    presenter.boxes.clear();
    QTest::mouseClick(j->BtnGravar, Qt::LeftButton);
    EXPECT_EQ(presenter.texts(), QStringList{QString::fromUtf8("CONCLUÍDO COM SUCESSO!")});
    EXPECT_EQ(armazenado("000000000007")["NO_PACIENTE"].toString(), "ANA PAULA");
    // The second save changes only the name and leaves the birth date stored before.
    EXPECT_EQ(armazenado("000000000007")["DT_NASCIMENTO"].toDate(), QDate(1980, 1, 15));
}

TEST_F(PacienteTest, StoredProntuarioDuplicateDataAndDuplicateKey)
{
    paciente("000000000001", "JOSE", "100000000060018", QDate(1980, 1, 15), "F");
    auto j = abrir();
    QTest::mouseClick(j->BtnNovo, Qt::LeftButton);

    // The number of a stored patient: No keeps a new, empty row with that number.
    presenter.answer(MessageButton::No);
    digitar(j->EdtProntuario, "1");
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text,
              QString::fromUtf8("DADOS ANTERIORES SERÃO SUBSTITUÍDOS PELOS ATUAIS!\r\nDESEJA CONTINUAR?"));
    EXPECT_EQ(presenter.boxes[0].title, "AVISO");
    EXPECT_EQ(presenter.boxes[0].icon, MessageIcon::Question);
    EXPECT_TRUE(j->EdtProntuario->hasFocus());
    EXPECT_EQ(j->EdtProntuario->text(), "000000000001");
    EXPECT_EQ(j->EdtNome->text(), "");
    // With No the row stays a new, empty insert under that number, and the focus stays in the
    // prontuário.
    EXPECT_EQ(j->Cadastro().Copia().state(), db::EditCopy::State::Insert);

    // Yes shows the stored data, which what is typed then replaces.
    presenter.answer(MessageButton::Yes);
    // Leaving the prontuário again asks again, and this time Yes loads the stored data for change.
    QTest::keyClick(j->EdtProntuario, Qt::Key_Tab);
    EXPECT_EQ(j->EdtNome->text(), "JOSE");
    EXPECT_TRUE(j->EdtQev->hasFocus());
    j->EdtNome->selectAll();
    digitar(j->EdtNome, "JOSE DA SILVA");
    presenter.boxes.clear();
    QTest::mouseClick(j->BtnGravar, Qt::LeftButton);
    EXPECT_EQ(presenter.texts(), QStringList{QString::fromUtf8("CONCLUÍDO COM SUCESSO!")});
    EXPECT_EQ(armazenado("000000000001")["NO_PACIENTE"].toString(), "JOSE DA SILVA");
    // Still one patient: the save replaced the stored data and added no row.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_PACIENTE"), 1);

    // The same person under another number is refused with the other number.
    digitar(j->EdtProntuario, "2");
    preencher(*j, "JOSE DA SILVA", "100000000060018");
    presenter.boxes.clear();
    // A new number with the same data as patient 000000000001 is refused in the error list, which
    // names that stored number.
    EXPECT_EQ(errosMostrados([&] { QTest::mouseClick(j->BtnGravar, Qt::LeftButton); }),
              QStringList{QString::fromUtf8("01) PACIENTE JÁ CADASTRADO COM OUTRO PRONTUÁRIO - 000000000001")});
    EXPECT_EQ(j->focusWidget(), j->EdtProntuario);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_PACIENTE"), 1);

    // A number taken by someone else after it was checked: the key is refused.
    digitar(j->EdtQev, "");
    j->EdtQev->clear();
    auto outra = dbs.openMain();
    outra->execute("INSERT INTO TB_PACIENTE (NU_PRONTUARIO, NO_PACIENTE) VALUES ('000000000002', 'OUTRO')");
    outra->transaction().commit();
    QTest::mouseClick(j->BtnGravar, Qt::LeftButton);
    // Only the last box is checked, the refusal of the key.
    ASSERT_FALSE(presenter.boxes.empty());
    EXPECT_EQ(presenter.boxes.back().text, QString::fromUtf8("PACIENTE JÁ CADASTRADO!"));
    EXPECT_EQ(presenter.boxes.back().title, "ERRO");
    EXPECT_EQ(armazenado("000000000002")["NO_PACIENTE"].toString(), "OUTRO");
    // The refused save leaves the patient stored by the other connection as it was.
    EXPECT_EQ(j->EdtNome->text(), "JOSE DA SILVA"); // nothing typed is lost
}

TEST_F(PacienteTest, DeletesOnlyPatientsWithoutCareRecords)
{
    paciente("000000000001", "ANA");
    paciente("000000000002", "BRUNO");
    paciente("000000000003", "CARLA");
    // A care record for patient 1 is what blocks deleting ANA below.
    atendimento("202403", "I", "01", "000000000001");
    auto j = abrir();
    ASSERT_EQ(nomes(*j), (QStringList{"ANA", "BRUNO", "CARLA"}));

    escolher(*j, 0);
    QTest::mouseClick(j->BtnExcluir, Qt::LeftButton);
    ASSERT_EQ(presenter.boxes.size(), 1u); // no confirmation asked
    EXPECT_EQ(presenter.boxes[0].text,
              QString::fromUtf8("NÃO FOI POSSÍVEL EXCLUIR O REGISTRO!\r\nEXISTE ATENDIMENTO PARA O PRONTUÁRIO!"));
    EXPECT_EQ(presenter.boxes[0].title, QString::fromUtf8("ATENÇÃO"));
    EXPECT_EQ(presenter.boxes[0].icon, MessageIcon::Warning);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_PACIENTE"), 3);

    presenter.boxes.clear();
    escolher(*j, 1);
    // The No is given to the confirmation. The next click on Excluir, after it, deletes BRUNO.
    presenter.answer(MessageButton::No);
    QTest::mouseClick(j->BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(presenter.texts(), QStringList{QString::fromUtf8("CONFIRMA EXCLUSÃO?")});
    EXPECT_EQ(presenter.boxes[0].title, "AVISO");
    EXPECT_EQ(nomes(*j), (QStringList{"ANA", "BRUNO", "CARLA"}));
    QTest::mouseClick(j->BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(nomes(*j), (QStringList{"ANA", "CARLA"}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_PACIENTE WHERE NU_PRONTUARIO = '000000000002'"), 0);
    // Rows are left, so Excluir stays on.
    EXPECT_TRUE(j->BtnExcluir->isEnabled());

    // A patient changed elsewhere since the list was read is not deleted.
    auto outra = dbs.openMain();
    outra->execute("UPDATE TB_PACIENTE SET NO_PACIENTE = 'CARLA SOUZA' WHERE NU_PRONTUARIO = '000000000003'");
    outra->transaction().commit();
    presenter.boxes.clear();
    escolher(*j, 1);
    QTest::mouseClick(j->BtnExcluir, Qt::LeftButton);
    // A first box comes before the error; the error is the second box.
    ASSERT_EQ(presenter.boxes.size(), 2u);
    EXPECT_EQ(presenter.boxes[1].text, QString::fromUtf8("O REGITRO FOI MODIFICADO OU ALTERADO POR OUTRO USUÁRIO!\r\n"
                                                         "O SISTEMA ATUALIZARÁ OS DADOS PARA POSSÍVEL CORREÇÃO."));
    EXPECT_EQ(presenter.boxes[1].title, "ERRO");
    // The delete is refused and the list is reread, showing the new name.
    EXPECT_EQ(nomes(*j), (QStringList{"ANA", "CARLA SOUZA"}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_PACIENTE"), 2);

    // An empty list has nothing to delete or change.
    dm.QIRO01().execute("DELETE FROM TB_ATENDIMENTO");
    dm.QIRO01().execute("DELETE FROM TB_PACIENTE");
    dm.QIRO01().transaction().commitRetaining();
    // Localizar rereads the list, now empty, and Excluir turns off.
    QTest::mouseClick(j->BtnLocalizar, Qt::LeftButton);
    EXPECT_FALSE(j->BtnExcluir->isEnabled());
    presenter.boxes.clear();
    // Called directly, since the disabled button cannot be clicked, to see the message for an
    // empty list.
    j->excluir();
    // A double-click where no row is gets the message that there is nothing to change, and the
    // window stays on the list.
    duploClique(*j, -1);
    EXPECT_EQ(presenter.texts(), (QStringList{QString::fromUtf8("NÃO EXISTE REGISTRO PARA SER EXCLUÍDO!"),
                                              QString::fromUtf8("NÃO EXISTE REGISTRO A SER ALTERADO!")}));
    EXPECT_TRUE(j->Pesquisando());
}

TEST_F(PacienteTest, SearchCriterionAndCancel)
{
    paciente("000000000003", "JOAO DE SAO PAULO");
    paciente("000000000001", "SAMUEL");
    paciente("000000000002", "BEATRIZ");
    auto j = abrir();
    QTest::keyClicks(j->EdtPesquisa, "s");
    // ã is sent as one key with its text, since keyClicks types only plain letters.
    QTest::sendKeyEvent(QTest::Click, j->EdtPesquisa, Qt::Key_Atilde, QString::fromUtf8("ã"), Qt::NoModifier);
    QTest::keyClicks(j->EdtPesquisa, "o");
    // The search text keeps the accent, yet it finds the name stored as SAO.
    EXPECT_EQ(j->EdtPesquisa->text(), QString::fromUtf8("SÃO"));
    EXPECT_EQ(nomes(*j), QStringList{"JOAO DE SAO PAULO"});
    // The criterion changes the column searched and the order; the text goes on filtering.
    j->CbSelecionar->setCurrentIndex(1);
    EXPECT_TRUE(nomes(*j).isEmpty());
    j->EdtPesquisa->clear();
    // With no text the list is in prontuário order, 1, 2, 3, and "3" then leaves only JOAO, whose
    // number is 000000000003.
    EXPECT_EQ(nomes(*j), (QStringList{"SAMUEL", "BEATRIZ", "JOAO DE SAO PAULO"}));
    QTest::keyClicks(j->EdtPesquisa, "3");
    EXPECT_EQ(nomes(*j), QStringList{"JOAO DE SAO PAULO"});

    // Cancelar on the list is Localizar: the whole list in name order, the search text gone.
    QTest::mouseClick(j->BtnCancelar, Qt::LeftButton);
    EXPECT_EQ(j->EdtPesquisa->text(), "");
    // After Cancelar the list is back in name order with no box shown.
    EXPECT_EQ(nomes(*j), (QStringList{"BEATRIZ", "JOAO DE SAO PAULO", "SAMUEL"}));
    EXPECT_TRUE(presenter.boxes.empty());

    // On the entry page it asks, unless the prontuário is blank.
    QTest::mouseClick(j->BtnNovo, Qt::LeftButton);
    QTest::mouseClick(j->BtnCancelar, Qt::LeftButton);
    // With the prontuário still blank, Cancelar on the entry page asks nothing and the focus stays
    // in that field.
    EXPECT_TRUE(presenter.boxes.empty());
    EXPECT_TRUE(j->EdtProntuario->hasFocus());
    digitar(j->EdtProntuario, "9");
    digitar(j->EdtNome, "TESTE");
    presenter.answer(MessageButton::No);
    QTest::mouseClick(j->BtnCancelar, Qt::LeftButton);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, "DESEJA CANCELAR O CADASTRO?");
    EXPECT_EQ(presenter.boxes[0].title, "AVISO");
    EXPECT_EQ(presenter.boxes[0].icon, MessageIcon::Question);
    // The question comes with No preselected, and the No answered keeps TESTE typed.
    EXPECT_EQ(presenter.boxes[0].preselected, MessageButton::No);
    EXPECT_EQ(j->EdtNome->text(), "TESTE");
    // The second Cancelar, after the No, clears the row and stays on the entry page.
    QTest::mouseClick(j->BtnCancelar, Qt::LeftButton);
    EXPECT_EQ(j->EdtNome->text(), "");
    EXPECT_EQ(j->EdtProntuario->text(), "");
    EXPECT_TRUE(j->Entrando());

    // Localizar from the entry page drops the new row.
    QTest::mouseClick(j->BtnLocalizar, Qt::LeftButton);
    EXPECT_TRUE(j->Pesquisando());
    EXPECT_EQ(nomes(*j).size(), 3);
    // Localizar leaves the new row unsaved and shows all three patients, with the buttons of the
    // search list.
    EXPECT_EQ(botoes(*j), (std::vector<bool>{true, false, true, true, true}));
}

TEST_F(PacienteTest, HealthCardButtonOpensTheRegistrationPage)
{
    auto j = abrir();
    QTest::mouseClick(j->BtnNovo, Qt::LeftButton);
    QTest::mouseClick(j->BtnQev, Qt::LeftButton);
    // The button opens one valid address through the presenter and shows no box.
    ASSERT_EQ(presenter.urls.size(), 1u);
    EXPECT_TRUE(presenter.urls[0].isValid());
    EXPECT_TRUE(j->EdtProntuario->hasFocus()); // the button takes no focus, so no rule runs
}

// Typed work is not thrown away by a stray key: closing the window with a row changed and not
// saved asks first, No preselected, and No goes back to the field the clerk was in. Each way of
// closing is tried; a row given up or never touched, and a search typed, close without a word.
TEST_F(PacienteTest, ClosingWithTypedChangesAsksFirst)
{
    // Each way of closing is given with a label, which SCOPED_TRACE adds to any failure so the
    // failing way is named.
    const std::pair<const char*, std::function<void(TFrmCadastroPaciente&)>> fechamentos[] = {
        {"Esc", [](TFrmCadastroPaciente& j) { QTest::keyClick(j.EdtMunicipio, Qt::Key_Escape); }},
        {"Fechar", [](TFrmCadastroPaciente& j) { QTest::mouseClick(j.BtnFechar, Qt::LeftButton); }},
        {"barra de título", [](TFrmCadastroPaciente& j) { j.close(); }},
    };
    for (const auto& [como, fechar] : fechamentos) {
        SCOPED_TRACE(como);
        presenter.boxes.clear();
        auto j = abrir();
        // A search typed before Novo is not a reason to ask on closing; only the changed row is.
        QTest::keyClicks(j->EdtPesquisa, "ANA");
        QTest::mouseClick(j->BtnNovo, Qt::LeftButton);
        digitar(j->EdtProntuario, "9");
        preencher(*j, "MARIA");
        entrar(j->EdtMunicipio);
        ASSERT_TRUE(j->EdtMunicipio->hasFocus());

        presenter.answer(MessageButton::No);
        fechar(*j);
        ASSERT_EQ(presenter.boxes.size(), 1u);
        EXPECT_EQ(presenter.boxes[0].text, "DESEJA SAIR SEM GRAVAR?");
        EXPECT_EQ(presenter.boxes[0].title, "AVISO");
        EXPECT_EQ(presenter.boxes[0].icon, MessageIcon::Question);
        EXPECT_EQ(presenter.boxes[0].preselected, MessageButton::No);
        EXPECT_TRUE(j->isVisible());
        // No keeps the window open on the field the clerk was in, with the typed name still there.
        EXPECT_TRUE(j->EdtMunicipio->hasFocus());
        EXPECT_EQ(j->EdtNome->text(), "MARIA");

        presenter.answer(MessageButton::Yes);
        fechar(*j);
        // Yes adds only the second box and closes the window.
        EXPECT_EQ(presenter.boxes.size(), 2u);
        EXPECT_FALSE(j->isVisible());
    }

    presenter.boxes.clear();
    auto j = abrir();
    QTest::keyClicks(j->EdtPesquisa, "ANA");
    QTest::mouseClick(j->BtnNovo, Qt::LeftButton);
    digitar(j->EdtProntuario, "9");
    presenter.answer(MessageButton::Yes);
    // Yes to the cancel question gives the row up, so Fechar after it closes with no box.
    QTest::mouseClick(j->BtnCancelar, Qt::LeftButton);
    presenter.boxes.clear();
    QTest::mouseClick(j->BtnFechar, Qt::LeftButton);
    EXPECT_TRUE(presenter.boxes.empty());
    EXPECT_FALSE(j->isVisible());
}

// Letters typed with accents (a Spanish "ñ" too) become the plain capitals the submission carries,
// as they are typed: the name rule, which refuses accents, has nothing to warn about.
TEST_F(PacienteTest, AccentedLettersTypedBecomePlainCapitals)
{
    auto j = abrir();
    QTest::mouseClick(j->BtnNovo, Qt::LeftButton);
    digitar(j->EdtProntuario, "9");
    presenter.boxes.clear();
    // Sends each character as one key: a plain ASCII character with the key code of its capital,
    // any other with Key_unknown and only its text, as a keyboard sends accented letters.
    const auto escrever = [](QWidget* campo, const QString& texto) {
        entrar(campo);
        for (const QChar c : texto)
            QTest::sendKeyEvent(QTest::Click, campo, c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown,
                                QString(c), Qt::NoModifier);
        QTest::keyClick(campo, Qt::Key_Tab);
    };
    escrever(j->EdtNome, QString::fromUtf8("josé muñoz da conceição"));
    digitar(j->EdtNascimento, "15011980");
    digitar(j->CbSexo, "F");
    escrever(j->EdtLogradouro, QString::fromUtf8("rua são joão"));
    digitar(j->EdtNumero, "1");
    escrever(j->EdtComplemento, QString::fromUtf8("fundos através"));
    // Accents and ñ become plain capitals in the name, the street and the complement.
    EXPECT_EQ(j->EdtNome->text(), "JOSE MUNOZ DA CONCEICAO");
    EXPECT_EQ(j->EdtLogradouro->text(), "RUA SAO JOAO");
    EXPECT_EQ(j->EdtComplemento->text(), "FUNDOS ATRAVES");
    // No warning was shown, since nothing left with an accent was for the name rule to refuse.
    EXPECT_EQ(presenter.texts(), QStringList{});
}
