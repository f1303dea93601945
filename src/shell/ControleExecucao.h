#pragma once

#include <QString>

class TDMQIRO01;

// Ending and restarting the program. A restart lets go of the databases first, so the new instance
// can open them, then starts the same program file as a new process.
class ControleExecucao
{
public:
    virtual ~ControleExecucao() = default;
    virtual void Encerrar() = 0;
    virtual void Reiniciar() = 0;
    bool Encerrando() const { return encerrando_; }

protected:
    bool encerrando_ = false;
};

class ExecucaoPrograma : public ControleExecucao
{
public:
    ExecucaoPrograma(TDMQIRO01& dm, const QString& arquivoPrograma);
    void Encerrar() override;
    void Reiniciar() override;

private:
    TDMQIRO01& dm_;
    QString arquivoPrograma_;
};
