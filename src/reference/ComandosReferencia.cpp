#include "reference/ComandosReferencia.h"

#include "app/FrmPrincipal.h"
#include "reference/FrmConsultaTUPImportada.h"
#include "reference/FrmImportarReferencia.h"
#include "reference/FrmImportarTUP.h"

namespace {

template <typename Janela>
TFrmPrincipal::Comando abrir(TFrmPrincipal& principal, TDMQIRO01& dm)
{
    return [&principal, &dm] {
        Janela janela(dm, &principal);
        janela.exec();
    };
}

} // namespace

void RegistrarComandosReferencia(TFrmPrincipal& principal, TDMQIRO01& dm)
{
    principal.DefinirComando("AtualizarCep", abrir<TFrmImportarCEP>(principal, dm));
    principal.DefinirComando("AtualizarVrakAdesao", abrir<TFrmImportarVRAKAdesao>(principal, dm));
    principal.DefinirComando("AtualizarFonteRemuneracao", abrir<TFrmImportarFonteRemuneracao>(principal, dm));
    principal.DefinirComando("AtualizarMotivoEncerramento", abrir<TFrmImportarMotivoEncerramento>(principal, dm));
    principal.DefinirComando("AtualizarMunicipios", abrir<TFrmImportarMunicipio>(principal, dm));
    principal.DefinirComando("AtualizarOperadoras", abrir<TFrmImportarOperadora>(principal, dm));
    principal.DefinirComando("AtualizarProcedimentosGenericos", abrir<TFrmImportarProcedimentoGenerico>(principal, dm));
    principal.DefinirComando("AtualizarProcedimentosZyv", abrir<TFrmImportarTUP>(principal, dm));
    principal.DefinirComando("ConsultaTabelaImportada", abrir<TFrmConsultaTUPImportada>(principal, dm));
}
