#pragma once

#include <QPlainTextEdit>

class QGroupBox;

// The "[ Mensagens ]" log of a long job: read-only, kept on its last line, and reached by a click
// only, so that Enter goes on from the fields to the buttons.
class MemoMensagens : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit MemoMensagens(QWidget* parent = nullptr);

    void registrar(const QString& linha);
};

// The memo in its "[ Mensagens ]" group.
QGroupBox* GrupoMensagens(MemoMensagens* memo);
