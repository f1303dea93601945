#pragma once

#include "shell/ControleExecucao.h"
#include "session/DMQIRO01.h"

#include <functional>
#include <memory>

class TFrmPrincipal;

// The start-up sequence: settings, connection (with one chance to correct the settings), control
// row, then the main window with the commands of the application shell.
class Aplicacao
{
public:
    Aplicacao(const QString& pastaSistema, const QString& arquivoPrograma);
    ~Aplicacao();

    // False when the program must end without showing its main window.
    bool Iniciar();

    TDMQIRO01& DM() { return dm_; }
    TFrmPrincipal& Principal() { return *principal_; }
    ControleExecucao& Execucao() { return *execucao_; }
    void DefinirExecucao(std::unique_ptr<ControleExecucao> execucao) { execucao_ = std::move(execucao); }

    // Opens the configuration window modally; replaceable by tests.
    std::function<void()> AbrirConfiguracao;

private:
    void definirComandosDoSistema();

    TDMQIRO01 dm_;
    std::unique_ptr<ControleExecucao> execucao_;
    std::unique_ptr<TFrmPrincipal> principal_;
    bool configuracaoAberta_ = false;
};
