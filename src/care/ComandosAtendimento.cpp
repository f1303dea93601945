#include "care/ComandosAtendimento.h"

#include "app/FrmPrincipal.h"
#include "care/FrmCadastroAtendimentoConsolidado.h"
#include "care/FrmCadastroAtendimentoIndividualizado.h"

namespace {

// Modal and maximised: one window of each kind at a time.
template <class Janela>
void abrir(TFrmPrincipal& principal, TDMQIRO01& dm)
{
    Janela janela(dm, &principal);
    janela.setWindowState(Qt::WindowMaximized);
    janela.exec();
}

} // namespace

void RegistrarComandosAtendimento(TFrmPrincipal& principal, TDMQIRO01& dm)
{
    principal.DefinirComando(QStringLiteral("CadastroAtendimentoIndividualizado"),
                             [&principal, &dm] { abrir<TFrmCadastroAtendimentoIndividualizado>(principal, dm); });
    principal.DefinirComando(QStringLiteral("CadastroAtendimentoConsolidado"),
                             [&principal, &dm] { abrir<TFrmCadastroAtendimentoConsolidado>(principal, dm); });
}
