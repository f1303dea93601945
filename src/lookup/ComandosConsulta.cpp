/*
 * Binds each CONSULTA command to a function that opens its lookup window for browsing. Each
 * function is built once, at registration, from AbrirJanela with a setup step for that window.
 * consultar hides "Selecionar" before running any extra setup, and consultarComImpressao adds the
 * print panel on top of that. The CEP command runs its opener only after the user answers Yes to
 * the slow-lookup question.
 */
#include "lookup/ComandosConsulta.h"

#include "lookup/FrmLocalizaCEP.h"
#include "lookup/FrmLocalizaCID.h"
#include "lookup/FrmLocalizaFonteRemuneracao.h"
#include "lookup/FrmLocalizaModalidade.h"
#include "lookup/FrmLocalizaMotivoSaida.h"
#include "lookup/FrmLocalizaMunicipio.h"
#include "lookup/FrmLocalizaOperadora.h"
#include "lookup/FrmLocalizaPaciente.h"
#include "lookup/FrmLocalizaProcedimento.h"
#include "lookup/FrmLocalizaProcedimento_CID.h"
#include "lookup/FrmLocalizaProcedimento_Modalidade.h"
#include "lookup/FrmLocalizaProcedimento_Registro.h"
#include "lookup/FrmLocalizaRegistro.h"
#include "lookup/FrmLocalizaVRAKAdesao.h"
#include "rules/UFuncoes.h"

namespace {

// preparar is copied into the lambda, so it outlives this call and runs on every opening, after
// ApenasConsultar.
template <class Janela>
Comandos::Execucao consultar(Comandos& comandos, TDMQIRO01& dm, std::function<void(Janela&)> preparar = {})
{
    // Browsing only: no "Selecionar".
    return AbrirJanela<Janela>(comandos, dm, [preparar](Janela& janela) {
        // Hiding the button first means any extra setup sees the window already in browse-only
        // mode.
        janela.ApenasConsultar();
        if (preparar)
            preparar(janela);
    });
}

// Shows the print panel through MostrarImpressao, which does nothing for members that do not
// print.
template <class Janela>
Comandos::Execucao consultarComImpressao(Comandos& comandos, TDMQIRO01& dm)
{
    return consultar<Janela>(comandos, dm, [](Janela& janela) { janela.MostrarImpressao(); });
}

} // namespace

void RegistrarComandosConsulta(Comandos& comandos, TDMQIRO01& dm)
{
    // Built outside the command, so the confirmation lambda only wraps the opener it captured by
    // value.
    const Comandos::Execucao cep = consultar<TFrmLocalizaCEP>(comandos, dm);
    comandos.DefinirComando(Comando::ConsultaCep, [cep] {
        if (UFuncoes::Mensagem(QStringLiteral("CONSULTA DEMORADA! DESEJA CONTINUAR?"), QStringLiteral("CONSULTA CEP"), TipoMensagem::Pergunta)
            == MessageButton::Yes)
            cep();
    });
    // The CID lookup is told to show every CID from the start.
    comandos.DefinirComando(Comando::ConsultaCid,
                            consultar<TFrmLocalizaCID>(comandos, dm, [](TFrmLocalizaCID& j) { j.ConsultarTodos(); }));
    // The print panel is offered only for VRAK adhesion, pay source, municipality and operator.
    comandos.DefinirComando(Comando::ConsultaVrakAdesao, consultarComImpressao<TFrmLocalizaVRAKAdesao>(comandos, dm));
    comandos.DefinirComando(Comando::ConsultaFonteRemuneracao,
                            consultarComImpressao<TFrmLocalizaFonteRemuneracao>(comandos, dm));
    comandos.DefinirComando(Comando::ConsultaModalidade, consultar<TFrmLocalizaModalidade>(comandos, dm));
    comandos.DefinirComando(Comando::ConsultaMotivoEncerramento, consultar<TFrmLocalizaMotivoSaida>(comandos, dm));
    comandos.DefinirComando(Comando::ConsultaMunicipio, consultarComImpressao<TFrmLocalizaMunicipio>(comandos, dm));
    comandos.DefinirComando(Comando::ConsultaOperadora, consultarComImpressao<TFrmLocalizaOperadora>(comandos, dm));
    comandos.DefinirComando(Comando::ConsultaPaciente, consultar<TFrmLocalizaPaciente>(comandos, dm));
    comandos.DefinirComando(Comando::ConsultaProcedimento,
                            consultar<TFrmLocalizaProcedimento>(comandos, dm, [](TFrmLocalizaProcedimento& j) {
                                j.TipoAtendimento.clear(); // every procedure of the competence
                            }));
    comandos.DefinirComando(Comando::ConsultaProcedimentoCid, consultar<TFrmLocalizaProcedimento_CID>(comandos, dm));
    comandos.DefinirComando(Comando::ConsultaProcedimentoModalidade,
                            consultar<TFrmLocalizaProcedimento_Modalidade>(comandos, dm));
    comandos.DefinirComando(Comando::ConsultaProcedimentoRegistro,
                            consultar<TFrmLocalizaProcedimento_Registro>(comandos, dm));
    comandos.DefinirComando(Comando::ConsultaRegistro, consultar<TFrmLocalizaRegistro>(comandos, dm));
}
