/*
 * Tests that each lookup command registered by RegistrarComandosConsulta opens its lookup window
 * correctly from the menu. `executar` runs a command through ComandosDeTeste and catches each
 * modal TFrmLocalizaBase it opens. It records the window's class and title and whether the print
 * panel and the select button show, then rejects the window. The fixture's dm and message
 * presenter come from ReferenciasTeste. The CEP lookup asks first and opens only on Yes.
 */
#include "care/Referencias.h"
#include "ui/ComandosDeTeste.h"
#include "lookup/ComandosConsulta.h"
#include "lookup/FrmLocalizaCID.h"
#include "lookup/FrmLocalizaProcedimento.h"
#include "editing/QueryModel.h"
#include "support/JanelasModais.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

class ComandosConsultaTest : public ReferenciasTeste
{
protected:
    // Runs a menu command; true when it opened a lookup (closed again after `verificar`).
    bool executar(const QString& chave, const std::function<void(TFrmLocalizaBase&)>& verificar = {})
    {
        // ComJanelasModais runs the first lambda and hands each modal lookup it opens to the
        // second; the count it returns tells whether any window opened.
        const bool aberta = ComJanelasModais<TFrmLocalizaBase>([&] { principal.ExecutarComando(chave); },
                                                               [&](TFrmLocalizaBase& janela) {
                                                                   classe = janela.metaObject()->className();
                                                                   titulo = janela.windowTitle();
                                                                   impressao = janela.PanCons->isVisible();
                                                                   selecionar = janela.BtnSelecionar->isVisible();
                                                                   if (verificar)
                                                                       verificar(janela);
                                                                   // Rejecting ends the window's modal run, which lets
                                                                   // the command return.
                                                                   janela.reject();
                                                               })
                            > 0;
        return aberta;
    }

    ComandosDeTeste principal;
    QString classe;
    QString titulo;
    bool impressao = false;
    // Starts true, so a test that never saw a window cannot find the select button hidden.
    bool selecionar = true;
};

} // namespace

TEST_F(ComandosConsultaTest, CadaItemAbreSuaConsultaSemSelecionar)
{
    RegistrarComandosConsulta(principal, dm);
    struct Caso
    {
        const char* chave;
        const char* classe;
        const char* titulo;
        bool impressao;
    };
    const std::vector<Caso> casos = {
        {"ConsultaCid", "TFrmLocalizaCID", "Localizar CID", true},
        {"ConsultaVrakAdesao", "TFrmLocalizaVRAKAdesao", "Localiza VRAK Adesão", true},
        {"ConsultaFonteRemuneracao", "TFrmLocalizaFonteRemuneracao", "Localiza Fonte de Remuneração", true},
        {"ConsultaModalidade", "TFrmLocalizaModalidade", "Localiza Modalidade", true},
        {"ConsultaMotivoEncerramento", "TFrmLocalizaMotivoSaida", "Localiza Motivo de Encerramento", true},
        {"ConsultaMunicipio", "TFrmLocalizaMunicipio", "Localiza Município", true},
        {"ConsultaOperadora", "TFrmLocalizaOperadora", "Localiza Operadora", true},
        {"ConsultaPaciente", "TFrmLocalizaPaciente", "Localizar Paciente", false},
        {"ConsultaProcedimento", "TFrmLocalizaProcedimento", "Localiza Procedimento", true},
        {"ConsultaProcedimentoCid", "TFrmLocalizaProcedimento_CID", "Localiza Procedimento / CID", true},
        {"ConsultaProcedimentoModalidade", "TFrmLocalizaProcedimento_Modalidade", "Localiza Procedimento / Modalidade",
         true},
        {"ConsultaProcedimentoRegistro", "TFrmLocalizaProcedimento_Registro", "Localiza Procedimento / Registro", true},
        {"ConsultaRegistro", "TFrmLocalizaRegistro", "Localiza Registro", true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.chave);
        // Cleared so that a case which opened nothing cannot pass with the class left over from
        // the previous case.
        classe.clear();
        ASSERT_TRUE(executar(caso.chave));
        EXPECT_EQ(classe, caso.classe);
        EXPECT_EQ(titulo, QString::fromUtf8(caso.titulo));
        EXPECT_EQ(impressao, caso.impressao);
        // Opened from the menu, no lookup shows its select button, and of these only the patient
        // lookup lacks the print panel.
        EXPECT_FALSE(selecionar);
    }
    // None of the thirteen commands asks anything before opening.
    EXPECT_TRUE(presenter.boxes.empty());
}

TEST_F(ComandosConsultaTest, CidDoMenuListaTodosSemRotulos)
{
    RegistrarComandosConsulta(principal, dm);
    bool verificado = false;
    executar("ConsultaCid", [&](TFrmLocalizaBase& janela) {
        auto& cid = static_cast<TFrmLocalizaCID&>(janela);
        EXPECT_FALSE(cid.LbTipo->isVisible());
        EXPECT_FALSE(cid.LbCompativel->isVisible());
        EXPECT_EQ(cid.CbComp->currentText(), "TODOS");
        EXPECT_FALSE(cid.CbComp->isEnabled());
        EXPECT_EQ(cid.resultado().rowCount(), 6);
        verificado = true;
    });
    // verificado proves the callback ran, since none of its checks run if no window opened.
    EXPECT_TRUE(verificado);
    executar("ConsultaProcedimento", [](TFrmLocalizaBase& janela) {
        EXPECT_TRUE(static_cast<TFrmLocalizaProcedimento&>(janela).TipoAtendimento.isEmpty());
        EXPECT_EQ(janela.resultado().rowCount(), 6);
    });
}

TEST_F(ComandosConsultaTest, CepPerguntaAntesDeAbrir)
{
    RegistrarComandosConsulta(principal, dm);
    // The presenter answers the next question No, so the command must return without opening a
    // window.
    presenter.answer(MessageButton::No);
    EXPECT_FALSE(executar("ConsultaCep"));
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].title, "CONSULTA CEP");
    EXPECT_EQ(presenter.boxes[0].text, "CONSULTA DEMORADA! DESEJA CONTINUAR?");
    EXPECT_EQ(presenter.boxes[0].icon, MessageIcon::Question);
    EXPECT_EQ(presenter.boxes[0].buttons, std::vector<MessageButton>({MessageButton::Yes, MessageButton::No}));

    // Answering Yes lets the same command open the CEP lookup, which, like the patient lookup,
    // shows no print panel.
    presenter.answer(MessageButton::Yes);
    ASSERT_TRUE(executar("ConsultaCep"));
    EXPECT_EQ(classe, "TFrmLocalizaCEP");
    EXPECT_EQ(titulo, "Localizar CEP");
    EXPECT_FALSE(impressao);
    EXPECT_FALSE(selecionar);
}
