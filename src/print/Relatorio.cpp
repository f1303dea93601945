/*
 * Builds report pieces: factory cells and lines, table lines fitted to the declared columns, and
 * groups that collect detail bands in the order they are added. The system texts come from
 * Programa.
 */
#include "print/Relatorio.h"

#include "rules/Programa.h"

namespace rel {

QString organizacaoPadrao()
{
    return Programa::Organizacao();
}

QString versaoSistema()
{
    return Programa::Versao();
}

QString tituloSistema()
{
    return Programa::Titulo();
}

Celula Celula::rotulo(const QString& texto)
{
    Celula c;
    c.texto = texto;
    // A label's width comes from its own text through the renderer's font metrics, not from peso.
    c.ajustarAoTexto = true;
    c.negrito = true;
    return c;
}

Celula Celula::valor(const QString& texto, double peso)
{
    Celula c;
    c.texto = texto;
    c.peso = peso;
    return c;
}

Linha Linha::texto(const QString& texto, Alinhamento alinhamento, bool negrito, double pontos)
{
    Celula c;
    c.texto = texto;
    c.alinhamento = alinhamento;
    c.negrito = negrito;
    c.pontos = pontos;
    Linha linha;
    linha.celulas << c;
    return linha;
}

Linha Linha::campos(const QList<std::pair<QString, QString>>& pares)
{
    Linha linha;
    for (const auto& [rotulo, valor] : pares) {
        linha.celulas << Celula::rotulo(rotulo) << Celula::valor(valor);
    }
    return linha;
}

Linha Linha::regua()
{
    Linha linha;
    linha.reguaAbaixo = true;
    return linha;
}

Linha Relatorio::linhaTabela(const QStringList& textos) const
{
    Linha linha;
    // The line follows the columns, not the texts: a missing text prints blank and extra texts are
    // dropped.
    for (qsizetype i = 0; i < colunas.size(); ++i) {
        Celula c = Celula::valor(textos.value(i), colunas[i].peso);
        c.alinhamento = colunas[i].alinhamento;
        linha.celulas << c;
    }
    return linha;
}

Grupo& Relatorio::novoGrupo(const QList<Linha>& cabecalhoDoGrupo)
{
    Grupo& grupo = grupos.emplace_back();
    grupo.cabecalho = cabecalhoDoGrupo;
    return grupo;
}

void Relatorio::adicionarDetalhe(const Banda& banda)
{
    // A detail added before any novoGrupo call gets a group without a header, so flat listings
    // need not create one.
    if (grupos.isEmpty())
        novoGrupo();
    grupos.last().detalhes.append(banda);
}

void Relatorio::adicionarLinha(const QStringList& textosDasColunas)
{
    adicionarDetalhe(Banda{linhaTabela(textosDasColunas)});
}

int Relatorio::totalDetalhes() const
{
    // Counts bands, not lines: a three-line band counts once.
    int total = 0;
    for (const Grupo& g : grupos)
        total += int(g.detalhes.size());
    return total;
}

} // namespace rel
