/*
 * Holds the out-of-line parts of the layout tables: the text the layout window shows for each
 * fill, and the cutting of a field from a line by its layout entry, which passes the entry's
 * 1-based start and width to the Campo overload that takes them.
 */
#include "files/LayoutArquivo.h"

#include "files/LeitorLinhas.h"

QString TextoPreenchimento(Preenchimento preenchimento)
{
    switch (preenchimento) {
    case Preenchimento::ComoEsta: return QStringLiteral("largura exata");
    case Preenchimento::ZeroEsquerda: return QStringLiteral("zeros à esquerda");
    case Preenchimento::ZeroDireita: return QStringLiteral("zeros à direita");
    case Preenchimento::EspacoDireita: return QStringLiteral("brancos à direita");
    case Preenchimento::EspacoEsquerda: return QStringLiteral("brancos à esquerda");
    case Preenchimento::DataDiaMesAno: return QStringLiteral("data ddmmaaaa");
    case Preenchimento::DataAnoMesDia: return QStringLiteral("data aaaammdd");
    case Preenchimento::BlocoDnv: return QStringLiteral("5 × 32, brancos à direita, resto \"0\"");
    case Preenchimento::NaoLido: return QStringLiteral("não lido");
    }
    // Reached only for a value outside the listed enumerators, which then gets an empty text.
    return {};
}

QString Campo(QStringView linha, const CampoLayout& campo)
{
    return Campo(linha, campo.inicio, campo.tamanho);
}
