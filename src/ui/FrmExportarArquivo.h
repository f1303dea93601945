#pragma once

#include "ui/FrmPadraoExportar.h"

#include <functional>

class MaskEdit;
class QProgressBar;

// An export window that writes one file the user chooses, with a gauge along the bottom. While an
// export runs the window's controls are disabled and it refuses to close; the gauge follows the
// export without letting the user start anything else meanwhile.
class TFrmExportarArquivo : public TFrmPadraoExportar
{
    Q_OBJECT
public:
    // With `competencia`, the "[ Competência do Movimento ]" group above the gauge: focused first,
    // and Enter goes from it to "Exportar". Without it the gauge fills the window.
    explicit TFrmExportarArquivo(bool competencia, QWidget* parent = nullptr);

    MaskEdit* MskCMPT = nullptr;
    QProgressBar* Gauge1 = nullptr;

protected:
    bool Exportando() const { return exportando_; }
    // Runs `exportacao` with the controls disabled, all enabled again after it.
    void Executar(const std::function<void()>& exportacao);
    // The gauge's side of an export's progress callbacks.
    void DefinirTotal(qint64 total);
    void Avancar(qint64 feitos);

    // The save dialog of a text export, proposing `caminhoProposto`; empty when cancelled.
    static QString EscolherArquivo(const QString& titulo, const QString& filtro, const QString& caminhoProposto);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void habilitar(bool sim);

    bool exportando_ = false;
};
