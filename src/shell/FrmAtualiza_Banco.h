#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace db {
class Connection;
}

// Shown when the databases are older than the program: the user starts the upgrade and reads its
// log. Sucesso() tells the main window whether the program may go on.
class TFrmAtualiza_Banco : public QDialog
{
    Q_OBJECT

public:
    TFrmAtualiza_Banco(db::Connection& principal, db::Connection& referencia, QWidget* parent = nullptr);

    bool Sucesso() const { return sucesso_; }

private:
    void atualizar();
    void registrar(const QString& linha);

    db::Connection& principal_;
    db::Connection& referencia_;
    bool sucesso_ = false;
    QLabel* titulo_;
    QPlainTextEdit* log_;
    QPushButton* btnAtualizar_;
    QPushButton* btnFechar_;
};
