/*
 * Sets up the export window base: Esc closes, Exportar calls the virtual exportar through a lambda
 * so an override runs, and Fechar closes.
 */
#include "ui/FrmPadraoExportar.h"

#include <QPushButton>

TFrmPadraoExportar::TFrmPadraoExportar(QWidget* parent) : BaseWindow(parent)
{
    setEscCloses(true);
    BtnExportar = addButton(QStringLiteral("BtnExportar"), QStringLiteral("Exportar"), {});
    BtnFechar = addButton(QStringLiteral("BtnFechar"), QStringLiteral("&Fechar"), {}, Side::Right);
    connect(BtnExportar, &QPushButton::clicked, this, [this] { exportar(); });
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::close);
    resize(520, 340);
}
