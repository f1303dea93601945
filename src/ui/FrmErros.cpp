/*
 * Builds a modal dialog that lists a validation's texts under a heading, in a list that takes no
 * focus and no selection, with a red notice that the record was not saved and one button to
 * return. mostrar is the entry point: it opens the dialog only for a non-empty list and reports
 * whether it did.
 */
#include "ui/FrmErros.h"

#include "ui/BaseWindow.h"
#include "ui/ErrorList.h"
#include "rules/Programa.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFrmErros::TFrmErros(const ErrorList& errors, QWidget* parent) : QDialog(parent, kDialogWithoutTitleButtons)
{
    setWindowTitle(Programa::TituloAplicacao());

    auto* heading = centredLabel(QStringLiteral("ERROS ENCONTRADOS"), 1.3, true, this);

    LstErros = new QListWidget(this);
    LstErros->setObjectName(QStringLiteral("LstErros"));
    // Every character takes the same width, so texts padded into columns line up.
    LstErros->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The list is display only; the focus stays on Retornar, where showEvent puts it.
    LstErros->setFocusPolicy(Qt::NoFocus);
    LstErros->setSelectionMode(QAbstractItemView::NoSelection);
    LstErros->addItems(errors.texts());

    auto* notice = new QLabel(QStringLiteral("NÃO FOI POSSÍVEL SALVAR O REGISTRO!"), this);
    notice->setObjectName(QStringLiteral("LbAviso"));
    QFont noticeFont = notice->font();
    noticeFont.setBold(true);
    notice->setFont(noticeFont);
    QPalette red = notice->palette();
    red.setColor(QPalette::WindowText, QColor(0xC0, 0x00, 0x00));
    notice->setPalette(red);
    notice->setAlignment(Qt::AlignCenter);

    auto* buttons = closingButtonRow(this, BtnRetornar, QStringLiteral("BtnRetornar"), QStringLiteral("Retornar"), true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);
    layout->addWidget(heading);
    layout->addWidget(LstErros, 1);
    layout->addWidget(notice);
    layout->addLayout(buttons);
    resize(640, 360);
}

bool TFrmErros::mostrar(const ErrorList& errors, QWidget* parent)
{
    // An empty list shows nothing and returns false, so the caller goes on with the save.
    if (errors.isEmpty())
        return false;
    // The dialog lives on the stack; exec blocks until the user closes it, and true is returned
    // only then.
    TFrmErros window(errors, parent);
    window.exec();
    return true;
}

void TFrmErros::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centreOnScreen(this);
    // Set on each show, after QDialog's own handling.
    BtnRetornar->setFocus();
}
