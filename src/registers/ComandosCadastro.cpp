/*
 * Binds the register commands to actions that open their windows modally. The establishment window
 * is built here, with a callback that enables the main window's commands after a save.
 */
#include "registers/ComandosCadastro.h"

#include "registers/FrmCadastroEstabelecimento.h"
#include "registers/FrmCadastroPaciente.h"
#include "registers/FrmRemoverCMPT.h"

void RegistrarComandosCadastro(Comandos& comandos, TDMQIRO01& dm)
{
    comandos.DefinirComando(Comando::CadastroEstabelecimento, [&comandos, &dm] {
        TFrmCadastroEstabelecimento janela(dm, [&comandos] { comandos.HabilitarComandos(); }, &comandos.Janela());
        // exec blocks until the window closes, so the stack window outlives its use.
        janela.exec();
    });
    comandos.DefinirComando(Comando::CadastroPaciente, AbrirJanela<TFrmCadastroPaciente>(comandos, dm));
    comandos.DefinirComando(Comando::RemoverCompetencia, AbrirJanela<TFrmRemoverCMPT>(comandos, dm));
}
