/*
 * Shows the read-me text that readMeLines returns for the program folder, in a read-only
 * fixed-width editor without line wrapping. The text sits under a centred heading and above a row
 * holding the close button.
 */
#include "shell/FrmLeiame.h"

#include "ui/BaseWindow.h"
#include "shell/ReadMe.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmLeiame::TFrmLeiame(const QString& programFolder, QWidget* parent)
    : QDialog(parent, kDialogWithoutTitleButtons)
{
    setWindowTitle(QStringLiteral("LEIA-ME"));

    auto* heading = centredLabel(QStringLiteral("LEIA-ME"), 1.3, true, this);

    MemLeiame = new QPlainTextEdit(this);
    MemLeiame->setObjectName(QStringLiteral("MemLeiame"));
    MemLeiame->setReadOnly(true);
    MemLeiame->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemLeiame->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemLeiame->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemLeiame->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Lines are joined with newlines and never wrapped, so columns keep the file's own layout and
    // long lines scroll sideways.
    MemLeiame->setPlainText(readMeLines(programFolder).join(u'\n'));

    auto* buttons = closingButtonRow(this, BtnFechar, QStringLiteral("BtnFechar"), QStringLiteral("&Fechar"), false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(8);
    layout->addWidget(heading);
    layout->addWidget(MemLeiame, 1);
    layout->addLayout(buttons);
    resize(760, 560);
}

void TFrmLeiame::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred on each show, when the dialog already has its final size from the resize above.
    centreOnScreen(this);
    // Focus starts on the close button, so pressing space closes the dialog at once.
    BtnFechar->setFocus();
}
