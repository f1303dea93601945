#pragma once

#include <QString>
#include <QStringList>

class QCommandLineParser;

// The programs' command lines. The window program's own: the program folder, its help and its version. Answered
// before the window system starts, so --help and --version need no display. Any other argument is
// left to Qt (its -platform and the like).
struct OpcoesJanela
{
    enum class Acao { Abrir, Ajuda, Versao, ErroDeUso };

    Acao acao = Acao::Abrir;
    QString pasta; // --pasta as typed; empty when not given
    QString erro;  // what is wrong, for ErroDeUso
};

// `argumentos` without the program's own name.
OpcoesJanela LerOpcoesJanela(const QStringList& argumentos);
QString AjudaJanela();
QString VersaoJanela();

// The option parser speaks English; what it found wrong, in the programs' language.
QString ErroDoParser(const QCommandLineParser& parser);
