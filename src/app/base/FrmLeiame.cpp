/*
 * Read-me dialog. The constructor loads the read-me lines for the program folder once, into a
 * read-only fixed-font text box, with a bold heading above it and one close button below.
 */
#include "app/base/FrmLeiame.h"

#include "app/base/BaseWindow.h"
#include "app/base/ReadMe.h"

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

    auto* heading = new QLabel(QStringLiteral("LEIA-ME"), this);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignCenter);

    MemLeiame = new QPlainTextEdit(this);
    MemLeiame->setObjectName(QStringLiteral("MemLeiame"));
    MemLeiame->setReadOnly(true);
    // No wrapping and both scrollbars always on keep each line of the file as written. The
    // fixed-pitch font keeps its columns aligned.
    MemLeiame->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemLeiame->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemLeiame->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemLeiame->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The lines are joined with \n whatever line ends the file had.
    MemLeiame->setPlainText(readMeLines(programFolder).join(u'\n'));

    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    // Default button, so Enter closes the dialog through accept.
    BtnFechar->setDefault(true);
    BtnFechar->setMinimumSize(110, 34);
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnFechar);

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
    // Centred each time the dialog is shown. Focus goes to Fechar rather than to the text box.
    centreOnScreen(this);
    BtnFechar->setFocus();
}
