/*
 * Runs the QIRO01 export of the typed competence inside the base window's Executar, reporting
 * progress through its DefinirTotal and Avancar. The save dialog proposes the export's file name
 * in the current folder.
 */
#include "submission/FrmExportarQIRO01.h"

#include "session/DMQIRO01.h"
#include "ui/MaskEdit.h"
#include "submission/ExportacaoCompetenciaQiro01.h"

#include <QDir>
#include <QProgressBar>

TFrmExportarQIRO01::TFrmExportarQIRO01(TDMQIRO01& dm, QWidget* parent) : TFrmExportarArquivo(true, parent), dm_(dm)
{
    setObjectName(QStringLiteral("FrmExportarQIRO01"));
    setWindowTitle(QStringLiteral("Exportar para o QIRO01"));
}

void TFrmExportarQIRO01::exportar()
{
    // A click during an export, or with an empty field, does nothing.
    if (Exportando() || MskCMPT->text().trimmed().isEmpty())
        return;
    // Refreshes the establishment first, so VrakEstabelecimento is current when the export reads
    // it.
    dm_.AtualizarEstabelecimento();
    const auto escolherArquivo = [](const QString& nomeProposto) {
        return EscolherArquivo(QStringLiteral("Salvar Como"), QStringLiteral("*.Txt"), QDir::current().filePath(nomeProposto));
    };
    AcompanhamentoExportacao a;
    a.definirTotal = [this](qint64 total) { DefinirTotal(total); };
    a.avancar = [this](qint64 feitos) { Avancar(feitos); };

    ResultadoExportacao r;
    Executar([&] {
        ExportacaoCompetenciaQiro01 exportacao(dm_.QIRO01(), dm_.VrakEstabelecimento);
        r = exportacao.Executar(MskCMPT->text(), escolherArquivo, a);
    });

    UFuncoes::Mostrar(ExportacaoCompetenciaQiro01::Aviso(r));
    Gauge1->setValue(0);
    // Only a finished export clears the competence; every other result keeps it for another try.
    if (r.situacao == ResultadoExportacao::Concluida)
        MskCMPT->clear();
    MskCMPT->setFocus();
}
