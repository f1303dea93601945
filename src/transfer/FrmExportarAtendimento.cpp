/*
 * Window that exports the care records of one kind for the typed competence. It refreshes the
 * establishment code, then runs ExportacaoAtendimentos inside the base class's Executar, with
 * DefinirTotal and Avancar driving the gauge. It shows the result's message and then either closes
 * or stays for another competence.
 */
#include "transfer/FrmExportarAtendimento.h"

#include "session/DMQIRO01.h"
#include "ui/MaskEdit.h"
#include "data/DbError.h"
#include "consistency/FrmDuplicadosConsolidados.h"

#include <QDir>
#include <QProgressBar>

TFrmExportarAtendimento::TFrmExportarAtendimento(TDMQIRO01& dm, ExportacaoAtendimentos::Tipo tipo, const QString& titulo,
                                                 QWidget* parent)
    : TFrmExportarArquivo(true, parent), dm_(dm), tipo_(tipo)
{
    setWindowTitle(titulo);
}

void TFrmExportarAtendimento::exportar()
{
    // Ignores a second press while an export runs, and also a blank competence, without any
    // message.
    if (Exportando() || MskCMPT->text().trimmed().isEmpty())
        return;
    try {
        dm_.AtualizarEstabelecimento();
    } catch (const db::Error&) {
        // The code read at start stands; the export names any trouble with the database itself.
    }
    const auto escolherArquivo = [](const QString& nomeProposto) {
        return EscolherArquivo(QStringLiteral("Salvar Como"), QStringLiteral("*.Txt"), QDir::current().filePath(nomeProposto));
    };
    AcompanhamentoTroca a;
    a.definirTotal = [this](qint64 total) { DefinirTotal(total); };
    a.avancar = [this](qint64 feitos) { Avancar(feitos); };

    ResultadoExportacaoTroca r;
    Executar([&] {
        // Built inside the call so it takes the establishment code as refreshed just above.
        ExportacaoAtendimentos exportacao(dm_.QIRO01(), tipo_, dm_.VrakEstabelecimento);
        r = exportacao.Executar(MskCMPT->text(), escolherArquivo, a);
    });

    UFuncoes::Mostrar(AvisoExportacao(r));
    // Duplicidade lists the repeated groups and keeps the window open. An invalid competence or no
    // records also keep it open. Every other outcome, Cancelada and Falhou included, closes the
    // window.
    switch (r.situacao) {
    case ResultadoExportacaoTroca::Duplicidade:
        TFrmDuplicadosConsolidados::mostrar(r.duplicados, this);
        break;
    case ResultadoExportacaoTroca::CompetenciaInvalida:
    case ResultadoExportacaoTroca::SemRegistro:
        break;
    default:
        close();
        return;
    }
    // Reached only when the window stays open: the gauge restarts empty and the competence takes
    // focus for another attempt.
    Gauge1->setValue(0);
    MskCMPT->setFocus();
}
