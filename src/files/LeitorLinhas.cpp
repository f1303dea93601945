/*
 * Reads a byte stream line by line and judges each line before the caller sees it. proximaFatia
 * pulls 64 KiB blocks into buffer_ through encher and cuts them at CR, LF or CR LF. It hands back
 * the bytes, or marks the line as too long once limite_ is passed. julgar then decodes those bytes
 * as Windows-1252 and sorts the line into content, blank or refused. buffer_ holds the unread
 * bytes from inicio_ on, and descartarLido drops the consumed prefix before each refill.
 * ContarLinhas applies the same line-end and mark rules over a whole file, so its count matches
 * the numbers proxima gives.
 */
#include "files/LeitorLinhas.h"

#include "files/ArquivoEntrada.h"

#include <QFile>
#include <algorithm>

namespace {

// 65536 bytes per refill, and the size of ContarLinhas' stack buffer.
constexpr qsizetype kBloco = 1 << 16;
const QByteArray kMarcaUtf8 = QByteArrayLiteral("\xEF\xBB\xBF");

const QString kOutraCodificacao = QStringLiteral("LINHA EM CODIFICAÇÃO DIFERENTE DE WINDOWS-1252 (ANSI)");

// Valid UTF-8 with characters beyond ASCII: a Windows-1252 line with accents almost never is.
bool utf8ComAcentos(const QByteArray& bytes)
{
    // Pure ASCII reads the same in both codings, so it stays on the Windows-1252 path.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return false;
    // Stateless: a sequence cut at the end of the line is an error, not a character pending.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(bytes);
    // Bytes of 0x80 and above that decode without error are taken as UTF-8. An é saved as UTF-8 is
    // C3 A9, which decodes cleanly, so that line is refused. A Windows-1252 é is the single byte
    // E9, which is a lead byte followed by no continuation byte, so it is an error and the line is
    // kept.
    return !utf8.hasError();
}

bool branco(QChar c)
{
    return c.isSpace();
}

} // namespace

// For a width of 100, max(200, 228) gives 228. For a width of 400, max(800, 528) gives 800.
LeitorLinhas::LeitorLinhas(QIODevice& origem, int larguraLayout)
    : origem_(origem)
    , limite_(std::max(2 * larguraLayout, larguraLayout + 128))
{
}

// Returns false and sets fim_ both at end of data and on a read error; only the error fills erro_.
// proximaFatia checks fim_ on its next pass and ignores the return value.
bool LeitorLinhas::encher()
{
    descartarLido();
    const qsizetype antes = buffer_.size();
    buffer_.resize(antes + kBloco);
    const qint64 lidos = origem_.read(buffer_.data() + antes, kBloco);
    // A failed read (-1) adds nothing, so the buffer shrinks back to its previous size.
    buffer_.resize(antes + std::max<qint64>(lidos, 0));
    if (lidos < 0)
        erro_ = QStringLiteral("ERRO AO LER O ARQUIVO: %1").arg(origem_.errorString());
    fim_ = lidos <= 0;
    return !fim_;
}

void LeitorLinhas::descartarLido()
{
    buffer_.remove(0, inicio_);
    inicio_ = 0;
}

// Runs once. It waits until at least three bytes are read or the data ends, so a mark split across
// two reads is still seen. After that, a mark later in the file is left as text.
void LeitorLinhas::pularMarcaUtf8()
{
    if (!inicioDoArquivo_ || (buffer_.size() < kMarcaUtf8.size() && !fim_))
        return;
    inicioDoArquivo_ = false;
    if (buffer_.startsWith(kMarcaUtf8))
        inicio_ = kMarcaUtf8.size();
}

// Each pass skips the mark, then looks for a line end among the unread bytes. With no line end in
// reach and more than limite_ bytes unread, those bytes are dropped and the loop refills. So a
// 300-byte line with limite_ 228 comes back as Longa without ever being held whole.
LeitorLinhas::Fatia LeitorLinhas::proximaFatia(QByteArray& bytes)
{
    bool longa = false; // no line end came within reach: what was read of the line is gone
    // Copies the line, then moves inicio_ past the line and its 0, 1 or 2 end bytes. The result is
    // Longa if earlier bytes were dropped or if the copy itself exceeds limite_.
    const auto cortar = [&](qsizetype tamanho, qsizetype fimDeLinha) {
        bytes = buffer_.mid(inicio_, tamanho);
        inicio_ += tamanho + fimDeLinha;
        return longa || bytes.size() > limite_ ? Fatia::Longa : Fatia::Linha;
    };
    for (;;) {
        pularMarcaUtf8();
        const char* comeco = buffer_.constData() + inicio_;
        const char* final = buffer_.constData() + buffer_.size();
        const char* quebra = std::find_if(comeco, final, [](char c) { return c == '\r' || c == '\n'; });
        // A CR at the end of what was read may be the first half of a CR LF.
        const bool crNoFim = quebra + 1 == final && *quebra == '\r';
        // If the CR is the last byte read and more data may follow, the loop refills instead of
        // cutting. Otherwise a CR LF split across blocks would give an extra empty line.
        if (quebra != final && (!crNoFim || fim_)) {
            const bool crLf = *quebra == '\r' && quebra + 1 != final && quebra[1] == '\n';
            return cortar(quebra - comeco, crLf ? 2 : 1);
        }
        if (fim_) {
            // A read error wins over any partial line still in the buffer.
            if (!erro_.isEmpty())
                return Fatia::Erro;
            // If the head of a long line was dropped, its remaining tail, even an empty one, still
            // goes through cortar and comes out Longa.
            if (comeco == final && !longa)
                return Fatia::Fim;
            return cortar(final - comeco, 0);
        }
        if (final - comeco > limite_) {
            longa = true;
            // A trailing CR is kept, so an LF at the start of the next block still pairs with it.
            inicio_ = buffer_.size() - (crNoFim ? 1 : 0);
        }
        encher();
    }
}

LeitorLinhas::Leitura LeitorLinhas::recusar(const QString& motivo)
{
    motivo_ = motivo;
    return Invalida;
}

LeitorLinhas::Leitura LeitorLinhas::julgar(QByteArray bytes, QString& linha)
{
    // Trailing 0x1A bytes are dropped first, so a line made only of the DOS mark ends up empty and
    // comes out Branca. A 0x1A inside a line stays and is refused as control code 26.
    while (bytes.endsWith('\x1A'))
        bytes.chop(1);
    // A NUL is no character of a text file: UTF-16, or binary data.
    if (bytes.contains('\0') || utf8ComAcentos(bytes))
        return recusar(kOutraCodificacao);
    // The decoder is reset so no state from the previous line carries into this one.
    windows1252_.resetState();
    linha = windows1252_.decode(bytes);
    // all_of is true for an empty string, so an empty line is Branca.
    if (std::all_of(linha.begin(), linha.end(), branco))
        return Branca;
    // Positions are 1-based: a tab at index 4 is reported as code 9 at position 5.
    for (qsizetype i = 0; i < linha.size(); ++i) {
        const char16_t c = linha[i].unicode();
        // The five bytes Windows-1252 leaves unassigned come out as these.
        if (c >= 0x80 && c <= 0x9F)
            return recusar(kOutraCodificacao);
        if (c < 0x20 || c == 0x7F)
            return recusar(QStringLiteral("LINHA COM CARACTERE DE CONTROLE (CÓDIGO %1) NA POSIÇÃO %2").arg(int(c)).arg(i + 1));
    }
    return Conteudo;
}

// numero_ counts Longa lines as well as judged ones, but not Fim or ErroLeitura.
LeitorLinhas::Leitura LeitorLinhas::proxima(QString& linha)
{
    linha.clear();
    motivo_.clear();
    QByteArray bytes;
    switch (proximaFatia(bytes)) {
    case Fatia::Fim: return Fim;
    case Fatia::Erro: motivo_ = erro_; return ErroLeitura;
    case Fatia::Longa:
        ++numero_;
        return recusar(QStringLiteral("LINHA MAIOR QUE O LAYOUT: MAIS DE %1 CARACTERES").arg(limite_));
    case Fatia::Linha: break;
    }
    ++numero_;
    return julgar(bytes, linha);
}

// An empty string means the line is long enough. With necessario 120, a 100-character line is
// refused with 100 and 120.
QString LinhaCurta(QStringView linha, const LayoutRegistro& registro)
{
    if (linha.size() >= registro.necessario)
        return {};
    return QStringLiteral("LINHA MENOR QUE O LAYOUT: %1 CARACTERES, ESPERADOS %2").arg(linha.size()).arg(registro.necessario);
}

QString Campo(QStringView linha, int posicao, int largura)
{
    // posicao 5 and largura 3 on "AB" give mid(4, 3), which is empty.
    return linha.mid(posicao - 1, largura).trimmed().toString();
}

// Returns -1 when the file cannot be opened as a regular file or when a read fails.
qint64 ContarLinhas(const QString& arquivo, QString* erro)
{
    QFile f(arquivo);
    QString motivo;
    if (!AbrirArquivoRegular(f, &motivo)) {
        if (erro)
            *erro = motivo;
        return -1;
    }
    qint64 linhas = 0;
    bool crPendente = false; // a CR that ended a line; an LF right after it belongs to it
    bool linhaAberta = false;
    bool primeiroBloco = true;
    char bloco[kBloco];
    for (;;) {
        const qint64 lidos = f.read(bloco, sizeof bloco);
        if (lidos < 0) {
            if (erro)
                *erro = f.errorString();
            return -1;
        }
        if (lidos == 0)
            break;
        // The reader skips a UTF-8 mark; it is no line's beginning.
        const qint64 inicio = primeiroBloco && QByteArrayView(bloco, lidos).startsWith(kMarcaUtf8) ? kMarcaUtf8.size() : 0;
        primeiroBloco = false;
        for (qint64 i = inicio; i < lidos; ++i) {
            const char c = bloco[i];
            // crPendente carries across blocks, so a CR LF split between two reads still counts
            // once.
            if (c == '\n' && crPendente) {
                crPendente = false;
                continue;
            }
            crPendente = c == '\r';
            if (c == '\r' || c == '\n') {
                ++linhas;
                linhaAberta = false;
            } else {
                linhaAberta = true;
            }
        }
    }
    // A last line with no line end still counts: "A\r\nB" gives 2, "A\r\n" gives 1.
    return linhas + (linhaAberta ? 1 : 0);
}
