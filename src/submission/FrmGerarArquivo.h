#pragma once

#include "ui/FrmPadraoExportar.h"
#include "submission/HistoricoRemessa.h"

#include <optional>

class MaskEdit;
class MemoMensagens;
class QProgressBar;
class TDMQIRO01;

// "Gerar Remessa": the generation of a competence's submission, its log and progress, and the
// protocol of the submission just made.
class TFrmGerarArquivo : public TFrmPadraoExportar
{
    Q_OBJECT
public:
    explicit TFrmGerarArquivo(TDMQIRO01& dm, QWidget* parent = nullptr);

    MaskEdit* MskCMPT = nullptr;
    MemoMensagens* MemoMensagem = nullptr;
    QProgressBar* Gauge1 = nullptr;
    QPushButton* BtnProtocolo = nullptr;
    QPushButton* BtnLimpar = nullptr;

    bool Gerando() const { return gerando_; }

public slots:
    void exportar() override;
    void protocolo();
    void limpar();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void habilitar(bool sim);

    TDMQIRO01& dm_;
    bool gerando_ = false;
    std::optional<HistoricoRemessa> ultima_; // the submission this window made last
};
