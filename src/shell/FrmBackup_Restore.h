#pragma once

#include "session/CopiaSeguranca.h"
#include "ui/BaseWindow.h"

class ControleExecucao;
class QPlainTextEdit;
class QPushButton;
class TDMQIRO01;

// Backup of the main database, or its restore from a backup file, with the service's output in a
// log. A restore that succeeds restarts the program on the restored database.
class TFrmBackup_Restore : public BaseWindow
{
    Q_OBJECT

public:
    TFrmBackup_Restore(TDMQIRO01& dm, ControleExecucao& execucao, OperacaoCopia modo, QWidget* parent = nullptr);

    QPlainTextEdit* MemLog;
    QPushButton* BtnExecutar; // "&Copiar" or "&Restaurar"
    QPushButton* BtnFechar;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void copiar();
    void restaurar();
    void registrar(const QString& linha);
    void trabalhando(bool sim);

    TDMQIRO01& dm_;
    ControleExecucao& execucao_;
    OperacaoCopia modo_;
    bool exibida_ = false;
};
