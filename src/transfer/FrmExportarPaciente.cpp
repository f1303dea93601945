/*
 * Window that exports every patient. It proposes the file in the system folder and runs
 * ExportacaoPaciente inside the base class's Executar, with DefinirTotal and Avancar driving the
 * progress. It shows the result's message and leaves the export button usable only after a
 * completed or cancelled run.
 */
#include "transfer/FrmExportarPaciente.h"

#include "session/DMQIRO01.h"
#include "transfer/ExportacaoTroca.h"

#include <QDir>
#include <QPushButton>

TFrmExportarPaciente::TFrmExportarPaciente(TDMQIRO01& dm, QWidget* parent) : TFrmExportarArquivo(false, parent), dm_(dm)
{
    setObjectName(QStringLiteral("FrmExportarPaciente"));
    setWindowTitle(QStringLiteral("Exportar Paciente"));
}

void TFrmExportarPaciente::exportar()
{
    if (Exportando())
        return;
    // Copied before the lambda, which holds it by reference for the dialog's starting path.
    const QString pasta = dm_.PastaSistema;
    const auto escolherArquivo = [&pasta](const QString& nomeProposto) {
        return EscolherArquivo(QStringLiteral("Exportar Pacientes"), QStringLiteral("*.txt"), QDir(pasta).filePath(nomeProposto));
    };
    AcompanhamentoTroca a;
    a.definirTotal = [this](qint64 total) { DefinirTotal(total); };
    a.avancar = [this](qint64 feitos) { Avancar(feitos); };

    ResultadoExportacaoTroca r;
    Executar([&] {
        ExportacaoPaciente exportacao(dm_.QIRO01());
        r = exportacao.Executar(escolherArquivo, a);
    });

    UFuncoes::Mostrar(AvisoExportacao(r));
    // With nothing to export, or after a failure, the button waits for the window to be opened again.
    const bool outraVez = r.situacao == ResultadoExportacaoTroca::Concluida || r.situacao == ResultadoExportacaoTroca::Cancelada;
    // Focus follows the button state, so Enter after a completed or cancelled run exports again,
    // and after any other result closes the window.
    BtnExportar->setEnabled(outraVez);
    (outraVez ? BtnExportar : BtnFechar)->setFocus();
}
