/*
 * Registers the CONSULTA lookups on the main window as named commands. Each command builds a fresh
 * lookup window on the stack, puts it in browse-only mode, applies the optional `preparar` step
 * and runs it modally. The window is destroyed when it closes.
 */
#include "care/ComandosConsulta.h"

#include "app/FrmPrincipal.h"
#include "care/FrmLocalizaCEP.h"
#include "care/FrmLocalizaCID.h"
#include "care/FrmLocalizaFonteRemuneracao.h"
#include "care/FrmLocalizaModalidade.h"
#include "care/FrmLocalizaMotivoSaida.h"
#include "care/FrmLocalizaMunicipio.h"
#include "care/FrmLocalizaOperadora.h"
#include "care/FrmLocalizaPaciente.h"
#include "care/FrmLocalizaProcedimento.h"
#include "care/FrmLocalizaProcedimento_CID.h"
#include "care/FrmLocalizaProcedimento_Modalidade.h"
#include "care/FrmLocalizaProcedimento_Registro.h"
#include "care/FrmLocalizaRegistro.h"
#include "care/FrmLocalizaVRAKAdesao.h"
#include "rules/UFuncoes.h"

namespace {

// Opens the lookup modally for browsing; `preparar` sets the menu's own inputs first.
template <class Janela>
TFrmPrincipal::Comando consultar(TFrmPrincipal& principal, TDMQIRO01& dm,
                                 std::function<void(Janela&)> preparar = {})
{
    // The main window and `dm` are captured by reference, so both must outlive every registered
    // command.
    return [&principal, &dm, preparar] {
        Janela janela(dm, &principal);
        // Browse-only mode is set before `preparar` runs, so a preparation step can still adjust
        // the window afterwards.
        janela.ApenasConsultar();
        if (preparar)
            preparar(janela);
        janela.exec();
    };
}

template <class Janela>
TFrmPrincipal::Comando consultarComImpressao(TFrmPrincipal& principal, TDMQIRO01& dm)
{
    // The print panel is the only preparation these lookups need.
    return consultar<Janela>(principal, dm, [](Janela& janela) { janela.MostrarImpressao(); });
}

} // namespace

void RegistrarComandosConsulta(TFrmPrincipal& principal, TDMQIRO01& dm)
{
    // The CEP command is built first and copied into the confirming wrapper, which runs it only
    // when the answer is Yes.
    const TFrmPrincipal::Comando cep = consultar<TFrmLocalizaCEP>(principal, dm);
    principal.DefinirComando(QStringLiteral("ConsultaCep"), [cep] {
        if (UFuncoes::Mensagem(QStringLiteral("CONSULTA DEMORADA! DESEJA CONTINUAR?"), QStringLiteral("CONSULTA CEP"), 0)
            == MessageButton::Yes)
            cep();
    });
    // For the CID lookup, `ConsultarTodos` is called before the window opens.
    principal.DefinirComando(QStringLiteral("ConsultaCid"),
                             consultar<TFrmLocalizaCID>(principal, dm, [](TFrmLocalizaCID& j) { j.ConsultarTodos(); }));
    principal.DefinirComando(QStringLiteral("ConsultaVrakAdesao"),
                             consultarComImpressao<TFrmLocalizaVRAKAdesao>(principal, dm));
    principal.DefinirComando(QStringLiteral("ConsultaFonteRemuneracao"),
                             consultarComImpressao<TFrmLocalizaFonteRemuneracao>(principal, dm));
    principal.DefinirComando(QStringLiteral("ConsultaModalidade"), consultar<TFrmLocalizaModalidade>(principal, dm));
    principal.DefinirComando(QStringLiteral("ConsultaMotivoEncerramento"),
                             consultar<TFrmLocalizaMotivoSaida>(principal, dm));
    principal.DefinirComando(QStringLiteral("ConsultaMunicipio"),
                             consultarComImpressao<TFrmLocalizaMunicipio>(principal, dm));
    principal.DefinirComando(QStringLiteral("ConsultaOperadora"),
                             consultarComImpressao<TFrmLocalizaOperadora>(principal, dm));
    principal.DefinirComando(QStringLiteral("ConsultaPaciente"), consultar<TFrmLocalizaPaciente>(principal, dm));
    principal.DefinirComando(QStringLiteral("ConsultaProcedimento"),
                             consultar<TFrmLocalizaProcedimento>(principal, dm, [](TFrmLocalizaProcedimento& j) {
                                 // An empty TipoAtendimento removes the care-type filter from the
                                 // procedure list.
                                 j.TipoAtendimento.clear(); // every procedure of the competence
                             }));
    principal.DefinirComando(QStringLiteral("ConsultaProcedimentoCid"),
                             consultar<TFrmLocalizaProcedimento_CID>(principal, dm));
    principal.DefinirComando(QStringLiteral("ConsultaProcedimentoModalidade"),
                             consultar<TFrmLocalizaProcedimento_Modalidade>(principal, dm));
    principal.DefinirComando(QStringLiteral("ConsultaProcedimentoRegistro"),
                             consultar<TFrmLocalizaProcedimento_Registro>(principal, dm));
    principal.DefinirComando(QStringLiteral("ConsultaRegistro"), consultar<TFrmLocalizaRegistro>(principal, dm));
}
