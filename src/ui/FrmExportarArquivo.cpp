/*
 * Runs a file export from a window with an optional competence field and a progress bar. Executar
 * disables the controls, marks the export as running, calls the export and undoes both on every
 * exit; closeEvent refuses to close meanwhile. DefinirTotal and Avancar move the bar and let paint
 * events through without user input.
 */
#include "ui/FrmExportarArquivo.h"

#include "ui/MaskEdit.h"
#include "rules/Presenter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

TFrmExportarArquivo::TFrmExportarArquivo(bool competencia, QWidget* parent) : TFrmPadraoExportar(parent)
{
    Gauge1 = new QProgressBar;
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setTextVisible(true);
    Gauge1->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(contentArea());
    if (competencia) {
        layout->addWidget(GrupoCompetencia(MskCMPT));
        layout->addStretch(1);
        layout->addWidget(Gauge1);
        setTabOrder(MskCMPT, BtnExportar);
        setFocusProxy(MskCMPT);
        MskCMPT->setFocus();
    } else {
        Gauge1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(Gauge1);
        BtnExportar->setFocus();
    }
    setTabOrder(BtnExportar, BtnFechar);
    resize(420, 200);
}

void TFrmExportarArquivo::showEvent(QShowEvent* event)
{
    // Reset on each show, so a window opened again starts from an empty gauge.
    Gauge1->setValue(0);
    TFrmPadraoExportar::showEvent(event);
}

void TFrmExportarArquivo::closeEvent(QCloseEvent* event)
{
    if (exportando_) {
        event->ignore();
        return;
    }
    TFrmPadraoExportar::closeEvent(event);
}

void TFrmExportarArquivo::habilitar(bool sim)
{
    // MskCMPT starts null and the constructor touches it only with competencia, hence the check.
    if (MskCMPT)
        MskCMPT->setEnabled(sim);
    BtnExportar->setEnabled(sim);
    BtnFechar->setEnabled(sim);
}

void TFrmExportarArquivo::Executar(const std::function<void()>& exportacao)
{
    habilitar(false);
    exportando_ = true;
    // Enabled again however the export ends: its result is then told by the caller.
    struct Fim
    {
        TFrmExportarArquivo* janela;
        ~Fim()
        {
            janela->exportando_ = false;
            janela->habilitar(true);
        }
    } fim{this};
    exportacao();
}

void TFrmExportarArquivo::DefinirTotal(qint64 total)
{
    // A total of 0 or less becomes the range 0..1, not 0..0, which QProgressBar draws as a busy
    // indicator; a total of 5000000000 is cut to INT_MAX.
    Gauge1->setRange(0, int(std::clamp<qint64>(total, 1, INT_MAX)));
    Gauge1->setValue(0);
    // The bar repaints while the export keeps this thread; clicks and keys wait in the queue.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmExportarArquivo::Avancar(qint64 feitos)
{
    // Progress past the maximum is capped, e.g. 3000000000 done against a maximum of INT_MAX shows
    // INT_MAX.
    Gauge1->setValue(int(std::min<qint64>(feitos, Gauge1->maximum())));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString TFrmExportarArquivo::EscolherArquivo(const QString& titulo, const QString& filtro, const QString& caminhoProposto)
{
    FileDialogRequest pedido;
    pedido.mode = FileDialogRequest::Mode::Save;
    pedido.title = titulo;
    pedido.filter = filtro;
    pedido.defaultSuffix = QStringLiteral("txt");
    pedido.initialPath = caminhoProposto;
    return Presenter::current().chooseFile(pedido);
}
