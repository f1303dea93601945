/*
 * The maximised previewer: it passes width fitting and the maximised state to the protected base
 * constructor. visualizar repeats the base's repaint-then-show-modally steps with this type.
 */
#include "ui/QrPadraoRelatorio.h"

#include <QCoreApplication>

TQrPadraoRelatorio::TQrPadraoRelatorio(const rel::Relatorio& relatorio, QWidget* parent)
    : TFrmPadraoRelatorio(relatorio, QPrintPreviewWidget::FitToWidth, true, parent)
{
}

void TQrPadraoRelatorio::visualizar(const rel::Relatorio& relatorio, QWidget* parent)
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    TQrPadraoRelatorio janela(relatorio, parent);
    janela.exec();
}
