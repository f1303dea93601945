/*
 * Exercises the competence-removal window against a fixture database that holds three care records
 * for 202403, one of which also has a civil-registry row and a consistency row. SetUp seeds that
 * data and commits it. The first test drives the form through an empty field, a declined
 * confirmation, a modality-filtered removal and a full removal. The second test covers an
 * impossible month, the Enter and Escape keys, and a removal that fails because another attachment
 * holds a row, after which every row remains.
 */
#include "CadastroFixture.h"

#include "ui/MaskEdit.h"
#include "ui/WindowTesting.h"
#include "registers/FrmRemoverCMPT.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class RemoverTest : public CadastroTest
{
protected:
    void SetUp() override
    {
        CadastroTest::SetUp();
        // The returned keys are kept so tests can tell which records survived a removal.
        consolidado = atendimento("202403", "C");
        ambulatorial = atendimento("202403", "I", "01");
        // Only this record gets dependent rows, so removing it must also clear both child tables.
        hospitalar = atendimento("202403", "I", "02", {}, "3");
        dm.QIRO01().execute("INSERT INTO TB_REGISTRO_CIVIL (SQ_ATENDIMENTO, SQ_REGISTRO, NU_DNV) VALUES (:SQ, '1', '1')",
                            {{"SQ", hospitalar}});
        dm.QIRO01().execute("INSERT INTO TB_CONSISTENCIA (SQ_ATENDIMENTO, SQ_CONSISTENCIA, CO_MENSAGEM, DS_COMPLEMENTO)"
                            " VALUES (:SQ, 1, 10, 'X')", {{"SQ", hospitalar}});
        // Committing makes the seed visible to the window's work and to a second attachment opened
        // by a test, while the transaction stays open for the fixture.
        dm.QIRO01().transaction().commitRetaining();
    }

    // A click on the button's circle (the row is wider than its caption).
    static void marcar(QRadioButton* botao) { QTest::mouseClick(botao, Qt::LeftButton, {}, QPoint(8, botao->height() / 2)); }

    // Counts care records of every kind, since removal may touch any of them.
    qint64 registros() { return contar("SELECT COUNT(*) FROM TB_ATENDIMENTO"); }

    int consolidado = 0, ambulatorial = 0, hospitalar = 0;
};

} // namespace

TEST_F(RemoverTest, RemovesTheChosenRecordsAfterConfirmation)
{
    TFrmRemoverCMPT janela(dm);
    ASSERT_TRUE(showActive(janela));
    EXPECT_EQ(janela.windowTitle(), QString::fromUtf8("Remover Competência"));
    EXPECT_EQ(janela.BtnImportar->text(), "Excluir");
    EXPECT_FALSE(janela.EdtArquivo->isVisible());
    EXPECT_TRUE(janela.EdtCompetencia->hasFocus());
    EXPECT_TRUE(janela.RbTodos->isChecked());
    EXPECT_FALSE(janela.GrpModalidade->isVisible());

    // Nothing typed.
    QTest::mouseClick(janela.BtnImportar, Qt::LeftButton);
    // The empty competence is caught before any confirmation is asked.
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, QString::fromUtf8("COMPETÊNCIA NÃO PRENCHIDA!"));
    EXPECT_EQ(presenter.boxes[0].title, "AVISO");
    EXPECT_EQ(presenter.boxes[0].icon, MessageIcon::Warning);

    // The modality shows only while "Individualizado" is chosen.
    marcar(janela.RbIndividualizado);
    EXPECT_TRUE(janela.GrpModalidade->isVisible());
    EXPECT_TRUE(janela.RbTodas->isChecked());
    marcar(janela.RbHospitalar);

    entrar(janela.EdtCompetencia);
    QTest::keyClicks(janela.EdtCompetencia, "032024");
    EXPECT_EQ(janela.EdtCompetencia->displayText(), "03/2024");
    presenter.boxes.clear();
    // Declining the confirmation must leave all three records in place.
    presenter.answer(MessageButton::No);
    QTest::mouseClick(janela.BtnImportar, Qt::LeftButton);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, "DESEJA EXCLUIR OS ATENDIMENTOS?");
    EXPECT_EQ(presenter.boxes[0].title, "AVISO");
    EXPECT_EQ(presenter.boxes[0].icon, MessageIcon::Question);
    EXPECT_EQ(registros(), 3);

    presenter.boxes.clear();
    // The question is shown again (boxes[0]), then the success box is shown, so the removal went
    // ahead.
    QTest::mouseClick(janela.BtnImportar, Qt::LeftButton);
    ASSERT_EQ(presenter.boxes.size(), 2u);
    EXPECT_EQ(presenter.boxes[1].text, QString::fromUtf8("EXCLUÍDO COM SUCESSO!"));
    EXPECT_EQ(presenter.boxes[1].title, "SUCESSO");
    EXPECT_EQ(presenter.boxes[1].icon, MessageIcon::Information);
    // After a successful removal the competence field is cleared for the next entry.
    EXPECT_EQ(janela.EdtCompetencia->text(), "");
    // With Individualizado plus Hospitalar, only the "02" record goes; the consolidated and
    // ambulatorial ones stay.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO IN (:A, :B)",
                     {{"A", consolidado}, {"B", ambulatorial}}),
              2);
    EXPECT_EQ(registros(), 2);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_REGISTRO_CIVIL"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_CONSISTENCIA"), 0);

    // Back to "Todos": the modality hides and plays no part.
    marcar(janela.RbTodos);
    EXPECT_FALSE(janela.GrpModalidade->isVisible());
    entrar(janela.EdtCompetencia);
    QTest::keyClicks(janela.EdtCompetencia, "032024");
    QTest::mouseClick(janela.BtnImportar, Qt::LeftButton);
    EXPECT_EQ(presenter.boxes.back().text, QString::fromUtf8("EXCLUÍDO COM SUCESSO!"));
    EXPECT_EQ(registros(), 0);
}

TEST_F(RemoverTest, RefusesAnImpossibleCompetenceAndReportsAFailure)
{
    TFrmRemoverCMPT janela(dm);
    ASSERT_TRUE(showActive(janela));
    entrar(janela.EdtCompetencia);
    // Month 13 is accepted by the mask but rejected on removal.
    QTest::keyClicks(janela.EdtCompetencia, "132024");
    QTest::keyClick(janela.EdtCompetencia, Qt::Key_Return); // Enter moves on, it does not remove
    EXPECT_TRUE(presenter.boxes.empty());
    QTest::mouseClick(janela.BtnImportar, Qt::LeftButton);
    EXPECT_EQ(presenter.texts(), QStringList{QString::fromUtf8("COMPETÊNCIA INVÁLIDA!")});

    // Another user holds a record: nothing is removed.
    auto outra = dbs.openMain();
    outra->execute("UPDATE TB_ATENDIMENTO SET QT_ATENDIMENTO = 2 WHERE SQ_ATENDIMENTO = :SQ", {{"SQ", consolidado}});
    janela.EdtCompetencia->setText("032024");
    presenter.boxes.clear();
    QTest::mouseClick(janela.BtnImportar, Qt::LeftButton);
    ASSERT_EQ(presenter.boxes.size(), 2u);
    EXPECT_EQ(presenter.boxes[1].text, QString::fromUtf8("ERRO AO APAGAR COMPETÊNCIA!"));
    EXPECT_EQ(presenter.boxes[1].title, "ERRO");
    EXPECT_EQ(presenter.boxes[1].icon, MessageIcon::Error);
    outra->transaction().rollback();
    // The failed removal is undone as a whole: the record count and the civil-registry row are
    // unchanged.
    EXPECT_EQ(registros(), 3);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_REGISTRO_CIVIL"), 1);
    // Unlike a success, a failure keeps the typed competence so the user can retry.
    EXPECT_EQ(janela.EdtCompetencia->text(), "032024");

    QTest::keyClick(janela.EdtCompetencia, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
}
