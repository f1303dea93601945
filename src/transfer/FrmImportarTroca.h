#pragma once

#include "ui/FrmPadraoImportar.h"
#include "transfer/ImportacaoTroca.h"

class MemoMensagens;
class QLabel;
class TDMQIRO01;

// The import windows of the exchange files: the file, its progress, and under them the message
// memo that lists the refused lines and the run's summary, which "Copiar Texto da Mensagem"
// copies to the clipboard.
class TFrmImportarTroca : public TFrmPadraoImportar
{
    Q_OBJECT
public:
    TFrmImportarTroca(TDMQIRO01& dm, const QString& titulo, QWidget* parent = nullptr);

    QLabel* LbMensagem = nullptr;
    MemoMensagens* MemoMsg = nullptr;
    QPushButton* BtnTexto = nullptr;

public slots:
    void importar() override;
    void copiarTexto();

protected:
    // Runs the window's import on the file.
    virtual ResultadoImportacaoTroca executar(const QString& arquivo, const AcompanhamentoTroca& a) = 0;
    void closeEvent(QCloseEvent* event) override;

    TDMQIRO01& dm_;

private:
    bool importando_ = false;
};
