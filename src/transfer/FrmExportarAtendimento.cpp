#include "transfer/FrmExportarAtendimento.h"

#include "app/DMQIRO01.h"
#include "app/base/MaskEdit.h"
#include "rules/Presenter.h"
#include "submission/FrmDuplicadosConsolidados.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

TFrmExportarAtendimento::TFrmExportarAtendimento(TDMQIRO01& dm, ExportacaoAtendimentos::Tipo tipo, const QString& titulo,
                                                 QWidget* parent)
    : TFrmPadraoExportar(parent), dm_(dm), tipo_(tipo)
{
    setWindowTitle(titulo);

    QGroupBox* grupo = GrupoCompetencia(MskCMPT);

    Gauge1 = new QProgressBar;
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setTextVisible(true);
    Gauge1->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(contentArea());
    layout->addWidget(grupo);
    layout->addStretch(1);
    layout->addWidget(Gauge1);

    setTabOrder(MskCMPT, BtnExportar); // Enter goes from the competence to the button
    setTabOrder(BtnExportar, BtnFechar);
    setFocusProxy(MskCMPT);
    MskCMPT->setFocus();
    resize(420, 200);
}

void TFrmExportarAtendimento::showEvent(QShowEvent* event)
{
    Gauge1->setValue(0);
    TFrmPadraoExportar::showEvent(event);
}

void TFrmExportarAtendimento::habilitar(bool sim)
{
    MskCMPT->setEnabled(sim);
    BtnExportar->setEnabled(sim);
    BtnFechar->setEnabled(sim);
}

void TFrmExportarAtendimento::exportar()
{
    if (exportando_ || MskCMPT->text().trimmed().isEmpty())
        return;
    try {
        dm_.AtualizarEstabelecimento();
    } catch (const db::Error&) {
        // The code read at start stands; the export names any trouble with the database itself.
    }
    const auto escolherArquivo = [](const QString& nomeProposto) {
        FileDialogRequest pedido;
        pedido.mode = FileDialogRequest::Mode::Save;
        pedido.title = QStringLiteral("Salvar Como");
        pedido.filter = QStringLiteral("*.Txt");
        pedido.defaultSuffix = QStringLiteral("txt");
        pedido.initialPath = QDir::current().filePath(nomeProposto);
        return Presenter::current().chooseFile(pedido);
    };
    AcompanhamentoTroca a;
    a.definirTotal = [this](qint64 total) {
        Gauge1->setRange(0, int(std::clamp<qint64>(total, 1, INT_MAX)));
        Gauge1->setValue(0);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    a.avancar = [this](qint64 feitos) {
        Gauge1->setValue(int(std::min<qint64>(feitos, Gauge1->maximum())));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };

    habilitar(false);
    exportando_ = true;
    ExportacaoAtendimentos exportacao(dm_.QIRO01(), tipo_, dm_.VrakEstabelecimento);
    const ResultadoExportacaoTroca r = exportacao.Executar(MskCMPT->text(), escolherArquivo, a);
    exportando_ = false;
    habilitar(true);

    UFuncoes::Mostrar(AvisoExportacao(r));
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
    Gauge1->setValue(0);
    MskCMPT->setFocus();
}

void TFrmExportarAtendimento::closeEvent(QCloseEvent* event)
{
    if (exportando_) {
        event->ignore();
        return;
    }
    TFrmPadraoExportar::closeEvent(event);
}
