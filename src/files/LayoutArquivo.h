#pragma once

#include <QString>
#include <QStringView>
#include <span>
#include <stdexcept>
#include <string_view>

// The fixed-width layouts the program reads and writes, as tables: each field with its name, its
// 1-based start, its width and how it is filled. The readers cut their lines at these fields, the
// writers write them in this order (see MontagemLinha), and AJUDA → LAYOUT shows these same tables,
// so what the user reads is what the program does.

enum class Preenchimento {
    ComoEsta,        // exactly the width, nothing added
    ZeroEsquerda,    // trimmed, "0" in front
    ZeroDireita,     // trimmed, "0" after
    EspacoDireita,   // trimmed, blanks after
    EspacoEsquerda,  // trimmed, blanks in front
    DataDiaMesAno,   // ddmmaaaa
    DataAnoMesDia,   // aaaammdd
    BlocoDnv,        // the live-birth declarations: slots of 32, blanks after, the rest "0"
    NaoLido,         // columns a reader skips
};

// A text of the tables (UTF-8) as the program shows it.
inline QString TextoLayout(std::string_view texto)
{
    return QString::fromUtf8(texto.data(), qsizetype(texto.size()));
}

// How the layout window and the saved layout name a fill.
QString TextoPreenchimento(Preenchimento preenchimento);

struct CampoLayout
{
    std::string_view coluna; // the program's name of the value ("NU_QEV"), also in error texts
    std::string_view nome;   // as the file's documentation names it (UTF-8)
    int inicio = 0;          // 1-based
    int tamanho = 0;
    Preenchimento preenchimento = Preenchimento::ComoEsta;
    std::string_view descricao; // UTF-8

    constexpr int fim() const { return inicio + tamanho - 1; }
};

// One line layout of one file.
struct LayoutArquivo
{
    std::string_view titulo;  // as the layout window lists it (UTF-8)
    std::string_view arquivo; // the file's name, or how it is made (UTF-8)
    std::span<const CampoLayout> campos;
    // The field a consolidated record's line ends with, where such lines are a prefix of this
    // layout; empty when the layout has no such lines.
    std::string_view ultimoConsolidado = {};

    constexpr int largura() const { return campos.back().fim(); }

    // The field of a column, found while compiling: a name the layout lacks does not build.
    consteval const CampoLayout& campo(std::string_view nomeColuna) const
    {
        for (const CampoLayout& c : campos)
            if (c.coluna == nomeColuna)
                return c;
        throw std::logic_error("column not in the layout");
    }

    // Where a consolidated line ends; 0 when the layout has none.
    constexpr int larguraConsolidado() const
    {
        for (const CampoLayout& c : campos)
            if (!ultimoConsolidado.empty() && c.coluna == ultimoConsolidado)
                return c.fim();
        return 0;
    }
};

// The trimmed field; empty past the end of a short line.
QString Campo(QStringView linha, const CampoLayout& campo);

// Fields one after another from position 1, no gap or overlap, each column once: what every
// layout must be for a writer that appends field after field.
constexpr bool Contiguo(const LayoutArquivo& layout)
{
    int proximo = 1;
    for (std::size_t i = 0; i < layout.campos.size(); ++i) {
        const CampoLayout& c = layout.campos[i];
        if (c.inicio != proximo || c.tamanho <= 0)
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (layout.campos[j].coluna == c.coluna)
                return false;
        proximo = c.fim() + 1;
    }
    return !layout.campos.empty();
}
