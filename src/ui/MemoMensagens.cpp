/*
 * A read-only message log that stays scrolled to its newest line, and the group box that frames
 * it.
 */
#include "ui/MemoMensagens.h"

#include <QGroupBox>
#include <QScrollBar>
#include <QVBoxLayout>

MemoMensagens::MemoMensagens(QWidget* parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("MemoMensagem"));
    setReadOnly(true);
    setFocusPolicy(Qt::ClickFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void MemoMensagens::registrar(const QString& linha)
{
    appendPlainText(linha);
    // Scrolls to the bottom after each line, so the newest message stays visible.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

QGroupBox* GrupoMensagens(MemoMensagens* memo)
{
    auto* grupo = new QGroupBox(QStringLiteral("[ Mensagens ]"));
    (new QVBoxLayout(grupo))->addWidget(memo);
    return grupo;
}
