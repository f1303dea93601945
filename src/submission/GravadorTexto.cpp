#include "submission/GravadorTexto.h"

#include <QFileDevice>
#include <algorithm>

namespace {

const QByteArray kFimDeLinha = QByteArrayLiteral("\r\n");

// The first character of the text that Windows-1252 cannot hold, a whole code point. Nothing
// beyond the first plane is in it: a surrogate, paired or lone, is refused outright, as the encoder
// would keep a lone one back without a word.
QString primeiroForaDoCodigo(const QString& texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i].isSurrogate())
            return texto.mid(i, texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate() ? 2 : 1);
        QStringEncoder windows1252("windows-1252");
        const QByteArray bytes = windows1252.encode(QStringView(texto).mid(i, 1));
        if (windows1252.hasError())
            return texto.mid(i, 1);
    }
    return {};
}

} // namespace

GravadorTexto::GravadorTexto(QIODevice& destino) : destino_(destino) {}

bool GravadorTexto::falhar(const QString& erro)
{
    if (erro_.isEmpty())
        erro_ = erro;
    return false;
}

bool GravadorTexto::EscreverLinha(const QString& linha)
{
    if (!erro_.isEmpty())
        return false;
    const int numero = linhas_ + 1;
    // Below 0x80 and from 0xA0 to 0xFF Windows-1252 has the bytes of Latin-1: a line of only those
    // characters, as nearly all are, needs no codec.
    bool latin1 = true;
    for (const QChar c : linha) {
        if (c == u'\r' || c == u'\n')
            return falhar(QStringLiteral("LINHA %1: A LINHA CONTÉM UMA QUEBRA DE LINHA!").arg(numero));
        latin1 = latin1 && (c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() <= 0xFF));
    }
    QByteArray bytes;
    if (latin1) {
        bytes = linha.toLatin1();
    } else {
        // A converter of its own per line: a converter keeps reporting the first error it met.
        QStringEncoder windows1252("windows-1252");
        bytes = windows1252.encode(linha);
        const bool foraDoPlano = std::any_of(linha.begin(), linha.end(), [](QChar c) { return c.isSurrogate(); });
        if (windows1252.hasError() || foraDoPlano)
            return falhar(QStringLiteral("LINHA %1: O CARACTERE \"%2\" NÃO PODE SER GRAVADO NO ARQUIVO!")
                              .arg(numero)
                              .arg(primeiroForaDoCodigo(linha)));
    }
    bytes += kFimDeLinha;
    if (destino_.write(bytes) != bytes.size())
        return falhar(QStringLiteral("ERRO AO GRAVAR O ARQUIVO: %1").arg(destino_.errorString()));
    hash_.addData(bytes);
    bytes_ += bytes.size();
    linhas_ = numero;
    return true;
}

bool GravadorTexto::EscreverLinhas(const QStringList& linhas)
{
    for (const QString& linha : linhas)
        if (!EscreverLinha(linha))
            return false;
    return true;
}

bool GravadorTexto::Concluir()
{
    if (!erro_.isEmpty())
        return false;
    auto* arquivo = qobject_cast<QFileDevice*>(&destino_);
    if (arquivo && (!arquivo->flush() || arquivo->error() != QFileDevice::NoError))
        return falhar(QStringLiteral("ERRO AO GRAVAR O ARQUIVO: %1").arg(arquivo->errorString()));
    return true;
}
