#include "submission/ComandosRemessa.h"

#include "app/FrmPrincipal.h"
#include "submission/FrmExportarQIRO01.h"
#include "submission/FrmGerarArquivo.h"
#include "submission/FrmImportarArquivoVYX.h"
#include "submission/FrmImportarRemessa.h"
#include "submission/FrmRemessaGerada.h"
#include "submission/FrmRemessaRecebida.h"

void RegistrarComandosRemessa(TFrmPrincipal& principal, TDMQIRO01& dm)
{
    principal.DefinirComando(QStringLiteral("GerarRemessa"), [&principal, &dm] {
        TFrmGerarArquivo janela(dm, &principal);
        janela.exec();
    });
    principal.DefinirComando(QStringLiteral("ExportarQiro01"), [&principal, &dm] {
        TFrmExportarQIRO01 janela(dm, &principal);
        janela.exec();
    });
    principal.DefinirComando(QStringLiteral("ImportarRemessa"), [&principal, &dm] {
        TFrmImportarRemessa janela(dm, &principal);
        janela.exec();
    });
    principal.DefinirComando(QStringLiteral("ImportarArquivoVyx"), [&principal, &dm] {
        TFrmImportarArquivoVYX janela(dm, &principal);
        janela.exec();
    });
    principal.DefinirComando(QStringLiteral("ConsultaRemessasGeradas"), [&principal, &dm] {
        TFrmRemessaGerada janela(dm, &principal);
        janela.exec();
    });
    principal.DefinirComando(QStringLiteral("ConsultaRemessasRecebidas"), [&principal, &dm] {
        TFrmRemessaRecebida janela(dm, &principal);
        janela.exec();
    });
}
