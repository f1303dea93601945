#pragma once

#include "ui/FrmPadraoPesquisa.h"

class QLineEdit;
class QRadioButton;
class QToolButton;
class TDMQIRO01;
class ControleExecucao;

// Where the databases are and how to reach them. Confirming writes the settings and restarts the
// program; closing ends it (the program cannot go on without its databases).
class TFrmConfiguracao : public TFrmPadraoPesquisa
{
    Q_OBJECT

public:
    TFrmConfiguracao(TDMQIRO01& dm, ControleExecucao& execucao, QWidget* parent = nullptr);

    // "&Fechar" and Esc end the program: it cannot go on without its databases.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void carregar();
    void escolherModo(bool rede);
    void mostrarCaminho(bool rede);
    void escolherArquivo();
    void confirmar();

    TDMQIRO01& dm_;
    ControleExecucao& execucao_;
    QRadioButton* local_;
    QRadioButton* rede_;
    QLineEdit* servidor_;
    QLineEdit* usuario_;
    QLineEdit* senha_;
    QLineEdit* caminho_;
    QToolButton* procurar_;
};
