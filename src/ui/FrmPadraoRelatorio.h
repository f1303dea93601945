#pragma once

#include "print/Relatorio.h"

#include <QDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

class QAction;
class QLabel;

// The report previewer: the pages of a report with printing and saving as PDF. This base opens
// in a normal window showing whole pages (listings, the care sheet); a landscape report is simply
// a report whose orientation is landscape. TQrPadraoRelatorio is the maximised variant.
class TFrmPadraoRelatorio : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmPadraoRelatorio(const rel::Relatorio& relatorio, QWidget* parent = nullptr);

    // Lets the calling window repaint, then previews the report modally; the previewer is freed
    // when it closes.
    static void visualizar(const rel::Relatorio& relatorio, QWidget* parent = nullptr);

    const rel::Relatorio& relatorio() const { return relatorio_; }
    QPrintPreviewWidget* previa() const { return previa_; }

    void imprimir();
    void salvarPdf();

protected:
    TFrmPadraoRelatorio(const rel::Relatorio& relatorio, QPrintPreviewWidget::ZoomMode zoom,
                        bool maximizada, QWidget* parent);

private:
    void criarBarra(QPrintPreviewWidget::ZoomMode zoom);
    void irPara(int pagina);
    void atualizarNavegacao();

    rel::Relatorio relatorio_;
    QPrinter impressora_;
    QPrintPreviewWidget* previa_ = nullptr;
    QLabel* pagina_ = nullptr;
    QAction* primeira_ = nullptr;
    QAction* anterior_ = nullptr;
    QAction* proxima_ = nullptr;
    QAction* ultima_ = nullptr;
};
