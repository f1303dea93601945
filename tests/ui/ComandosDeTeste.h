#pragma once

#include "ui/Comandos.h"

#include <QWidget>
#include <map>

// Stands in for the main window where a feature's commands are registered: runs a command by its
// enum or by its name and counts the calls to enable the commands.
class ComandosDeTeste : public Comandos
{
public:
    void DefinirComando(Comando comando, Execucao acao) override { acoes[comando] = std::move(acao); }
    QWidget& Janela() override { return janela; }
    void HabilitarComandos() override { ++habilitacoes; }

    void ExecutarComando(Comando comando) { acoes.at(comando)(); }
    void ExecutarComando(const QString& nome)
    {
        for (Comando comando : TodosComandos())
            if (NomeComando(comando) == nome)
                return ExecutarComando(comando);
        throw std::out_of_range(nome.toStdString());
    }

    QWidget janela;
    std::map<Comando, Execucao> acoes;
    int habilitacoes = 0;
};
