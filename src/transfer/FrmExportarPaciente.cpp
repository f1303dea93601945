#include "transfer/FrmExportarPaciente.h"

#include "app/DMQIRO01.h"
#include "rules/Presenter.h"
#include "transfer/ExportacaoTroca.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

TFrmExportarPaciente::TFrmExportarPaciente(TDMQIRO01& dm, QWidget* parent) : TFrmPadraoExportar(parent), dm_(dm)
{
    setObjectName(QStringLiteral("FrmExportarPaciente"));
    setWindowTitle(QStringLiteral("Exportar Paciente"));

    Gauge1 = new QProgressBar;
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setTextVisible(true);
    Gauge1->setAlignment(Qt::AlignCenter);
    Gauge1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* layout = new QVBoxLayout(contentArea());
    layout->addWidget(Gauge1);

    setTabOrder(BtnExportar, BtnFechar);
    BtnExportar->setFocus();
    resize(420, 200);
}

void TFrmExportarPaciente::showEvent(QShowEvent* event)
{
    Gauge1->setValue(0);
    TFrmPadraoExportar::showEvent(event);
}

void TFrmExportarPaciente::exportar()
{
    if (exportando_)
        return;
    BtnExportar->setEnabled(false);
    const QString pasta = dm_.PastaSistema;
    const auto escolherArquivo = [&pasta](const QString& nomeProposto) {
        FileDialogRequest pedido;
        pedido.mode = FileDialogRequest::Mode::Save;
        pedido.title = QStringLiteral("Exportar Pacientes");
        pedido.filter = QStringLiteral("*.txt");
        pedido.defaultSuffix = QStringLiteral("txt");
        pedido.initialPath = QDir(pasta).filePath(nomeProposto);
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

    exportando_ = true;
    BtnFechar->setEnabled(false);
    ExportacaoPaciente exportacao(dm_.QIRO01());
    const ResultadoExportacaoTroca r = exportacao.Executar(escolherArquivo, a);
    exportando_ = false;
    BtnFechar->setEnabled(true);

    UFuncoes::Mostrar(AvisoExportacao(r));
    // With nothing to export, or after a failure, the button waits for the window to be opened again.
    const bool outraVez = r.situacao == ResultadoExportacaoTroca::Concluida || r.situacao == ResultadoExportacaoTroca::Cancelada;
    BtnExportar->setEnabled(outraVez);
    (outraVez ? BtnExportar : BtnFechar)->setFocus();
}

void TFrmExportarPaciente::closeEvent(QCloseEvent* event)
{
    if (exportando_) {
        event->ignore();
        return;
    }
    TFrmPadraoExportar::closeEvent(event);
}
