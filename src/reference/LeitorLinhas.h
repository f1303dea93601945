#pragma once

#include <QFile>
#include <QString>
#include <QStringDecoder>

// The lines of an official file, one at a time, judged before anything is stored: a line is
// content, blank (blanks alone, or the DOS end-of-file mark 0x1A that closes some files), or not a
// line of the layout at all (control characters, text in UTF-8, far longer than the layout), which
// refuses the file. No line is ever held whole when it is absurdly long.
class LeitorLinhas
{
public:
    enum Leitura { Conteudo, Branca, Invalida, Fim, ErroLeitura };

    LeitorLinhas(QFile& arquivo, int larguraLayout);

    Leitura proxima(QString& linha);

private:
    void pularResto();

    QFile& arquivo_;
    int limite_;
    QStringDecoder windows1252_{"windows-1252"};
};
