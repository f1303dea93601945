/*
 * Builds the common frame of a processing window: "Confirmar" calls the virtual confirmar(), which
 * each subclass overrides to do its work, and "&Fechar" closes the dialog.
 */
#include "ui/FrmPadraoProcessar.h"

#include <QPushButton>

TFrmPadraoProcessar::TFrmPadraoProcessar(QWidget* parent) : BaseWindow(parent)
{
    BtnConfirmar = addButton(QStringLiteral("BtnConfirmar"), QStringLiteral("Confirmar"), {});
    BtnFechar = addButton(QStringLiteral("BtnFechar"), QStringLiteral("&Fechar"),
                          QStringLiteral("Fechar Formulário"), Side::Right);
    connect(BtnConfirmar, &QPushButton::clicked, this, [this] { confirmar(); });
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::close);
    // Every processing window opens at 520 by 340 unless a subclass resizes it.
    resize(520, 340);
}
