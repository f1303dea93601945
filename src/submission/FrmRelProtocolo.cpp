/*
 * Shows a protocol page, built by protocolo::MontarProtocolo from its data, in a modal preview
 * window that exists only for the duration of visualizar.
 */
#include "submission/FrmRelProtocolo.h"

#include <QCoreApplication>

TFrmRelProtocolo::TFrmRelProtocolo(const protocolo::DadosProtocolo& dados, QWidget* parent)
    : TFrmPadraoRelatorio(protocolo::MontarProtocolo(dados), parent)
{
    setObjectName(QStringLiteral("FrmRelProtocolo"));
}

void TFrmRelProtocolo::visualizar(const protocolo::DadosProtocolo& dados, QWidget* parent)
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    TFrmRelProtocolo janela(dados, parent);
    janela.exec();
}
