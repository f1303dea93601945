#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringDecoder>

// The lines of a fixed-width text file from outside (Windows-1252), one at a time, judged before
// anything is stored. Every import reads its files through it.
//
// - CR LF, LF and a CR alone all end a line; the end of the file ends the last one.
// - A UTF-8 byte order mark at the start of the file is skipped; the text after it must still be
//   Windows-1252.
// - A line is content, blank (blanks alone, or the DOS end-of-file mark 0x1A that closes some
//   files), or no line of the layout at all: a control character or a NUL, text in UTF-8 (accents
//   saved by an editor that writes UTF-8), far longer than the layout. Such a line is Invalida and
//   motivo() says why; the reader goes on with the next line. No absurdly long line is ever held.
class LeitorLinhas
{
public:
    enum Leitura { Conteudo, Branca, Invalida, Fim, ErroLeitura };

    // `larguraLayout`: the widest line of the file's layout. Longer lines are read (writers may
    // write them); far longer ones are no line of the layout.
    LeitorLinhas(QIODevice& origem, int larguraLayout);

    Leitura proxima(QString& linha);

    // The line just read, counted from 1 with blank and refused lines.
    qint64 numero() const { return numero_; }
    // Why the line just read is Invalida, or why reading failed; in the user's words.
    const QString& motivo() const { return motivo_; }

private:
    enum class Fatia { Linha, Longa, Fim, Erro };

    Fatia proximaFatia(QByteArray& bytes);
    bool encher();
    void descartarLido();
    void pularMarcaUtf8();
    Leitura julgar(QByteArray bytes, QString& linha);
    Leitura recusar(const QString& motivo);

    QIODevice& origem_;
    int limite_;
    QByteArray buffer_;
    qsizetype inicio_ = 0;
    bool fim_ = false;
    QString erro_;
    bool inicioDoArquivo_ = true;
    qint64 numero_ = 0;
    QString motivo_;
    QStringDecoder windows1252_{"windows-1252"};
};

// One record type of a fixed-width layout: the width its writers write, and the position a line of
// it must reach, the end of the last field the record cannot do without (where that field is a text
// written last, whose trailing blanks editors strip, its first position).
struct LayoutRegistro
{
    int largura = 0;
    int necessario = 0;
};

// The length rule of every fixed-width reader: a line that ends before the position its record type
// needs was cut (a truncated file, a cut line) and is refused with its length and the length needed;
// empty when it reaches. The columns a shorter line lacks after that point are read as blank, as
// editors and other systems strip trailing blanks; a longer line is read by position like any other.
QString LinhaCurta(QStringView linha, const LayoutRegistro& registro);

// The trimmed field at a 1-based position and width; empty past the end of a short line.
QString Campo(QStringView linha, int posicao, int largura);

// Lines of a text file counted as LeitorLinhas reads them, without holding the file; only a regular
// file is read. -1 (and the reason) when it cannot be read.
qint64 ContarLinhas(const QString& arquivo, QString* erro = nullptr);
