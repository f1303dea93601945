#pragma once

#include "ui/FrmPadraoRelatorio.h"
#include "submission/ProtocoloRemessa.h"

// The protocol of a submission in the previewer: the whole page in a normal window, with printing
// and saving as PDF.
class TFrmRelProtocolo : public TFrmPadraoRelatorio
{
    Q_OBJECT

public:
    explicit TFrmRelProtocolo(const protocolo::DadosProtocolo& dados, QWidget* parent = nullptr);

    // Lets the calling window repaint, then previews the protocol modally.
    static void visualizar(const protocolo::DadosProtocolo& dados, QWidget* parent = nullptr);
};
