#pragma once

#include "ui/FrmPadraoProcessar.h"

class MaskEdit;
class MemoMensagens;
class QProgressBar;
class QRadioButton;
class TDMQIRO01;

// "Verificar Pendência": the verification of a competence, its log and progress, a stop button
// while it runs and, after a run that found errors, their report.
class TFrmConsistirProducao : public TFrmPadraoProcessar
{
    Q_OBJECT
public:
    explicit TFrmConsistirProducao(TDMQIRO01& dm, QWidget* parent = nullptr);

    MaskEdit* MskCMPT = nullptr;
    QRadioButton* RbTodos = nullptr;
    QRadioButton* RbNovoAlterado = nullptr;
    MemoMensagens* MemoMensagem = nullptr;
    QProgressBar* Progresso = nullptr;
    QPushButton* BtnParar = nullptr;
    QPushButton* BtnErro = nullptr;

    bool Verificando() const { return verificando_; }

public slots:
    void confirmar() override; // "Verificar"
    void parar();
    void erros();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void habilitar(bool sim);

    TDMQIRO01& dm_;
    bool verificando_ = false;
    bool pararPedido_ = false;
};
