/*
 * Puts the two care-record entry windows on the command list. Each one opens through AbrirJanela,
 * with `maximizar` as the step applied to the window before it is shown.
 */
#include "care/ComandosAtendimento.h"

#include "care/FrmCadastroAtendimentoConsolidado.h"
#include "care/FrmCadastroAtendimentoIndividualizado.h"

namespace {

// Modal and maximised: one window of each kind at a time.
template <class Janela>
void maximizar(Janela& janela)
{
    janela.setWindowState(Qt::WindowMaximized);
}

} // namespace

void RegistrarComandosAtendimento(Comandos& comandos, TDMQIRO01& dm)
{
    // One registration per window kind; both share the same data module `dm`.
    comandos.DefinirComando(Comando::CadastroAtendimentoIndividualizado,
                            AbrirJanela<TFrmCadastroAtendimentoIndividualizado>(
                                comandos, dm, maximizar<TFrmCadastroAtendimentoIndividualizado>));
    comandos.DefinirComando(Comando::CadastroAtendimentoConsolidado,
                            AbrirJanela<TFrmCadastroAtendimentoConsolidado>(
                                comandos, dm, maximizar<TFrmCadastroAtendimentoConsolidado>));
}
