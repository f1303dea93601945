/*
 * Drives the municipality lookup from the patient register and the establishment register and
 * checks what each form gets back. In both cases the lookup runs modal inside ComJanelasModais,
 * which is given the action that opens it and a body that works the lookup window while it is
 * open. From the patient register, F1 in the municipality field opens it with its print panel
 * shown, and the chosen row fills the code and the name label. From the establishment register,
 * the lookup button opens it without that panel, and closing it leaves the field as it was.
 */
#include "CadastroFixture.h"

#include "ui/DataGrid.h"
#include "ui/MaskEdit.h"
#include "ui/WindowTesting.h"
#include "lookup/FrmLocalizaMunicipio.h"
#include "registers/FrmCadastroEstabelecimento.h"
#include "registers/FrmCadastroPaciente.h"
#include "support/JanelasModais.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TEST_F(CadastroTest, MunicipalityLookupFromBothRegisters)
{
    // The patient register shows the lookup's print panel and takes the chosen code.
    TFrmCadastroPaciente paciente(dm);
    ASSERT_TRUE(showActive(paciente));
    QTest::mouseClick(paciente.BtnNovo, Qt::LeftButton);
    QTest::keyClicks(paciente.EdtProntuario, "5"); // a blank prontuário keeps the focus
    // The prontuário was already typed, so the focus can move on to the municipality field.
    entrar(paciente.EdtMunicipio);
    // The test expects ComJanelasModais to answer 1 here, and again in the establishment case
    // below.
    EXPECT_EQ(ComJanelasModais<TFrmLocalizaMunicipio>([&] { QTest::keyClick(paciente.EdtMunicipio, Qt::Key_F1); },
                                                      [](TFrmLocalizaMunicipio& localiza) {
                                                          EXPECT_TRUE(localiza.PanCons->isVisible());
                                                          QTest::keyClicks(localiza.EdtPesquisa, "rio");
                                                          // Column 1 of the first row filtered by "rio" is
                                                          // chosen; the form then holds RIO DE JANEIRO's code,
                                                          // 330455.
                                                          localiza.DBGrid1->setCurrentIndex(localiza.DBGrid1->model()->index(0, 1));
                                                          localiza.BtnSelecionar->click();
                                                      }),
              1);
    EXPECT_EQ(paciente.EdtMunicipio->text(), "330455");
    EXPECT_EQ(paciente.LbNomeMunicipio->text(), "RIO DE JANEIRO");
    paciente.close();

    // The establishment register opens it without the print panel; closing it chooses nothing.
    TFrmCadastroEstabelecimento estabelecimento(dm, {});
    ASSERT_TRUE(showActive(estabelecimento));
    // A mouse click on the button is used here, where the patient register used F1 in the field.
    EXPECT_EQ(ComJanelasModais<TFrmLocalizaMunicipio>([&] { QTest::mouseClick(estabelecimento.BtnMunicipio, Qt::LeftButton); },
                                                      [](TFrmLocalizaMunicipio& localiza) {
                                                          EXPECT_FALSE(localiza.PanCons->isVisible());
                                                          localiza.BtnFechar->click();
                                                      }),
              1);
    EXPECT_EQ(estabelecimento.EdtMunicipio->text(), "");
    // Closing the lookup without a choice hands the focus back to the municipality field.
    EXPECT_EQ(estabelecimento.focusWidget(), estabelecimento.EdtMunicipio);
}
