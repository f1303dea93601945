/*
 * Reads an official fixed-width file one line at a time and sorts each line into content, blank,
 * invalid, end of file or read error before anything is stored. `proxima` reads at most a bounded
 * number of bytes, strips the line end and any trailing 0x1A marks, refuses accented UTF-8 and
 * control characters, and decodes the rest as Windows-1252. A line longer than the bound is
 * skipped to its end, so the next call starts on a fresh line.
 */
#include "reference/LeitorLinhas.h"

#include <algorithm>

namespace {

// The line without its line end (CR LF or LF).
QByteArray semFimDeLinha(QByteArray linha)
{
    if (linha.endsWith('\n'))
        linha.chop(1);
    if (linha.endsWith('\r'))
        linha.chop(1);
    return linha;
}

// Valid UTF-8 with characters beyond ASCII: a Windows-1252 line with accents almost never is.
bool utf8ComAcentos(const QByteArray& bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString s = utf8.decode(bytes);
    return !utf8.hasError();
}

} // namespace

// The bound follows the layout width: width 18 gives max(36, 146) = 146, and width 260 gives
// max(520, 388) = 520.
LeitorLinhas::LeitorLinhas(QFile& arquivo, int larguraLayout)
    : arquivo_(arquivo)
    , limite_(std::max(2 * larguraLayout, larguraLayout + 128))
{
}

LeitorLinhas::Leitura LeitorLinhas::proxima(QString& linha)
{
    if (arquivo_.atEnd())
        return Fim;
    QByteArray bytes = arquivo_.readLine(limite_ + 3);
    if (arquivo_.error() != QFileDevice::NoError)
        return ErroLeitura;
    // A read without '\n' is a whole line only when the file ends there, as a last line without a
    // line end does.
    const bool inteira = bytes.endsWith('\n') || arquivo_.atEnd();
    if (!inteira) {
        pularResto();
        return Invalida;
    }
    bytes = semFimDeLinha(bytes);
    while (bytes.endsWith('\x1A'))
        bytes.chop(1);
    if (bytes.size() > limite_ || utf8ComAcentos(bytes))
        return Invalida;
    linha = windows1252_.decode(bytes);
    if (windows1252_.hasError())
        return Invalida;
    // A tab is both a space and a control character; testing blanks first makes a line of tabs
    // blank, not invalid.
    if (std::all_of(linha.begin(), linha.end(), [](QChar c) { return c.isSpace(); }))
        return Branca;
    return std::any_of(linha.begin(), linha.end(), [](QChar c) { return c.category() == QChar::Other_Control; })
               ? Invalida
               : Conteudo;
}

void LeitorLinhas::pularResto()
{
    // Reads in 64 KiB pieces until one ends the line, so the over-long line is never held whole.
    while (!arquivo_.atEnd() && !arquivo_.readLine(1 << 16).endsWith('\n')) {
    }
}
