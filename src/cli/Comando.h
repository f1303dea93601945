#pragma once

#include "cli/Terminal.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QStringList>
#include <memory>
#include <vector>

class TDMQIRO01;

namespace cli {

// The exit status of every command; a signal ends one with 128 plus its number (130 SIGINT,
// 143 SIGTERM, 129 SIGHUP).
enum Saida { Concluido = 0, Falhou = 1, ErroDeUso = 2 };

struct Argumento
{
    QString nome;      // as the help writes it: "ARQUIVO"
    QString descricao;
};

// One command of the command line: its name, what the help says of it, its arguments and options,
// and what it does. Arguments are all required.
class Comando
{
public:
    virtual ~Comando() = default;

    QString nome;
    QString descricao;
    QList<Argumento> argumentos;
    QList<QCommandLineOption> opcoes;

    // Runs with what follows the command's name. `pasta` is the program folder.
    int executar(const QString& pasta, const QStringList& argumentos, Terminal& terminal);
    QString ajuda() const;

protected:
    // What is wrong with the arguments and options beyond their number (empty when nothing), judged
    // before anything else is done: a usage error exits 2 even without a database.
    virtual QString usoInvalido(const QCommandLineParser&) const { return {}; }
    // Called once the arguments and options were accepted.
    virtual int executarCom(const QString& pasta, const QCommandLineParser& parser, Terminal& terminal) = 0;
    // What a step stopped by a signal had already made permanent, in the user's words; empty when
    // it rolled everything back. `concluido`: the step had finished when the signal came.
    virtual QString mantidoAposSinal(bool concluido) const;
    // Reports a usage error (with the command's help) and answers its exit status.
    int erroDeUso(const QString& texto, Terminal& terminal) const;
};

// A command that works on the installation's databases. It connects as the program does, reading
// QIRO01.ibb from the program folder without ever writing it (a missing file means the first-start
// values), and refuses databases the program has still to upgrade.
class ComandoBanco : public Comando
{
protected:
    int executarCom(const QString& pasta, const QCommandLineParser& parser, Terminal& terminal) final;
    virtual int executarComBanco(TDMQIRO01& dm, const QCommandLineParser& parser, Terminal& terminal) = 0;
};

// Every command, in the order the help lists them.
const std::vector<std::unique_ptr<Comando>>& Comandos();

// The whole command line, without the program's own name: global options, then one command.
// `pastaExecutavel` is the folder of the executable (the program folder when it holds an
// installation and --pasta names none). Answers the exit status.
int ExecutarLinhaDeComando(const QStringList& argumentos, const QString& pastaExecutavel, Terminal& terminal);

} // namespace cli
