#pragma once

#include <QDialog>

class QLineEdit;
class QRadioButton;
class QToolButton;
class QPushButton;
class TDMQIRO01;
class ControleExecucao;

// Where the databases are and how to reach them. Confirming writes the settings and restarts the
// program; closing ends it (the program cannot go on without its databases).
class TFrmConfiguracao : public QDialog
{
    Q_OBJECT

public:
    TFrmConfiguracao(TDMQIRO01& dm, ControleExecucao& execucao, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void carregar();
    void escolherModo(bool rede);
    void escolherArquivo();
    void confirmar();
    void fechar();

    TDMQIRO01& dm_;
    ControleExecucao& execucao_;
    QRadioButton* local_;
    QRadioButton* rede_;
    QLineEdit* servidor_;
    QLineEdit* usuario_;
    QLineEdit* senha_;
    QLineEdit* caminho_;
    QToolButton* procurar_;
    QPushButton* confirmar_;
    QPushButton* fechar_;
};
