#include "registers/ComandosCadastro.h"

#include "app/FrmPrincipal.h"
#include "registers/FrmCadastroEstabelecimento.h"
#include "registers/FrmCadastroPaciente.h"
#include "registers/FrmRemoverCMPT.h"

void RegistrarComandosCadastro(TFrmPrincipal& principal, TDMQIRO01& dm)
{
    principal.DefinirComando(QStringLiteral("CadastroEstabelecimento"), [&principal, &dm] {
        TFrmCadastroEstabelecimento janela(dm, [&principal] { principal.HabilitarComandos(); }, &principal);
        janela.exec();
    });
    principal.DefinirComando(QStringLiteral("CadastroPaciente"), [&principal, &dm] {
        TFrmCadastroPaciente janela(dm, &principal);
        janela.exec();
    });
    principal.DefinirComando(QStringLiteral("RemoverCompetencia"), [&principal, &dm] {
        TFrmRemoverCMPT janela(dm, &principal);
        janela.exec();
    });
}
