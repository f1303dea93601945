/*
 * Tests two windows: the patient lookup filter and the window that asks for a competence for the
 * indicators report. The checks cover record-number padding, the preview's header, saving the
 * listing to a PDF at the path the presenter answers, and the messages shown when nothing matches
 * or no competence is typed. The fixture's emitir<T> clicks a button and counts the previews of
 * type T that open, handing each to a check before closing it.
 */
#include "PacientesTeste.h"
#include "ui/MaskEdit.h"
#include "ui/WindowTesting.h"
#include "reports/CamposFiltroAtendimento.h"
#include "reports/FrmFiltroPaciente.h"
#include "reports/FrmFiltroPacienteDia.h"
#include "support/PdfTexto.h"
#include "reports/QrPaciente.h"
#include "reports/QrPacienteDia.h"
#include "support/JanelasModais.h"
#include "support/TempFolder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class FiltroPacienteTeste : public PacientesTeste
{
protected:
    // Clicks the button; answers how many previews of type T opened, each handed to `verificar`
    // before it is closed.
    template <typename T>
    int emitir(QPushButton* botao, const std::function<void(T&)>& verificar)
    {
        // The count answered by ComJanelasModais lets a test prove, with 0, that no preview
        // opened.
        return ComJanelasModais<T>([&] { QTest::mouseClick(botao, Qt::LeftButton); },
                                   [&](T& previa) {
                                       verificar(previa);
                                       previa.close();
                                   });
    }
};

} // namespace

TEST_F(FiltroPacienteTeste, ProntuarioCompletadoEListagemSalvaEmPdf)
{
    TFrmFiltroPaciente janela(dm);
    ASSERT_TRUE(showActive(janela));
    EXPECT_EQ(janela.windowTitle(), "Consulta de Paciente");
    EXPECT_EQ(janela.BtnOk->text(), "Exibir");
    EXPECT_EQ(janela.BtnFechar->text(), "&Fechar");
    EXPECT_EQ(janela.RgSexo->title(), "[ Sexo ]");
    EXPECT_EQ(janela.RgSexo->Botao(0)->text(), "TODOS");
    EXPECT_EQ(janela.RgSexo->Botao(1)->text(), "FEMININO");
    EXPECT_EQ(janela.RgSexo->Botao(2)->text(), "MASCULINO");
    EXPECT_EQ(janela.RgSexo->ItemIndex(), 0);
    // Record numbers are limited to 12 characters and QEV to 15.
    EXPECT_EQ(janela.EdtProntuario->maxLength(), 12);
    EXPECT_EQ(janela.EdtQEV->maxLength(), 15);
    EXPECT_TRUE(janela.EdtProntuario->hasFocus());

    // Typing "77" and tabbing out pads the number to twelve digits.
    QTest::keyClicks(janela.EdtProntuario, "77");
    QTest::keyClick(janela.EdtProntuario, Qt::Key_Tab);
    EXPECT_EQ(janela.EdtProntuario->text(), "000000000077");

    TempFolder pasta;
    const QString pdf = pasta.file("pacientes.pdf");
    // The presenter answers the save dialog with this path, so salvarPdf writes the listing into
    // the temporary folder.
    presenter.answerFile(pdf);
    EXPECT_EQ(emitir<TQrPaciente>(janela.BtnOk,
                                  [&](TQrPaciente& previa) {
                                      EXPECT_EQ(previa.relatorio().cabecalho.titulo, QString::fromUtf8("Relatório de Paciente"));
                                      EXPECT_EQ(previa.relatorio().cabecalho.estabelecimento, "HOSPITAL DE EXEMPLO");
                                      previa.salvarPdf();
                                  }),
              1);
    // The saved pages are joined by form feeds; one patient's name must appear and another's must
    // not, showing the record filter applied.
    const QString t = pdf::paginas(pdf).join('\f');
    EXPECT_TRUE(t.contains("ANA PEREIRA"));
    EXPECT_FALSE(t.contains("BRUNO COSTA"));

    // Nothing found: told, no preview.
    janela.EdtProntuario->clear();
    // The record number is cleared so only QEV "999" filters; it matches nobody, so no preview
    // opens and an information box appears.
    janela.EdtQEV->setText("999");
    EXPECT_EQ(emitir<TQrPaciente>(janela.BtnOk, [](TQrPaciente&) {}), 0);
    ASSERT_FALSE(presenter.boxes.empty());
    EXPECT_EQ(presenter.boxes.back().text, QString::fromUtf8("NÃO EXISTEM DADOS PARA ESTE RELATÓRIO!"));
    EXPECT_EQ(presenter.boxes.back().title, "AVISO");
    EXPECT_EQ(presenter.boxes.back().icon, MessageIcon::Information);
}

TEST_F(FiltroPacienteTeste, IndicadoresPedemACompetencia)
{
    TFrmFiltroPacienteDia janela(dm);
    ASSERT_TRUE(showActive(janela));
    EXPECT_EQ(janela.windowTitle(), QString::fromUtf8("Relatório de Indicadores"));
    EXPECT_EQ(janela.LbCompetencia->text(), QString::fromUtf8("Informe a competência:"));
    EXPECT_EQ(janela.MskCMPT->editMask(), "99/9999;0");
    EXPECT_EQ(janela.BtnOK->text(), "Emitir");
    EXPECT_EQ(janela.BtnSair->text(), "&Fechar");

    // Clicked directly rather than through emitir, since only a warning is expected.
    QTest::mouseClick(janela.BtnOK, Qt::LeftButton);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, QString::fromUtf8("COMPETÊNCIA NÃO PREENCHIDA!"));
    EXPECT_EQ(presenter.boxes[0].title, "AVISO");
    EXPECT_EQ(presenter.boxes[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(janela.MskCMPT->hasFocus());

    // Focus went back to the competence field, so keyClicks types into it.
    QTest::keyClicks(janela.MskCMPT, "032024");
    EXPECT_EQ(emitir<TQrPacienteDia>(janela.BtnOK,
                                     [](TQrPacienteDia& previa) {
                                         const rel::Relatorio& r = previa.relatorio();
                                         EXPECT_EQ(r.cabecalho.titulo,
                                                   QString::fromUtf8("Relatório de Indicadores de Atendimentos Prestados por Competência"));
                                         // The establishment read again from the database.
                                         EXPECT_EQ(r.cabecalho.estabelecimento, "HOSPITAL DE EXEMPLO");
                                     }),
              1);
    // Still one box: the successful run added no message.
    EXPECT_EQ(presenter.boxes.size(), 1u);
}

