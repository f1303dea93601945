/*
 * Turns listing rows into report descriptions. The three montar methods share a titled page header
 * and a search line, and fill columns, groups or detail bands from the rows in the order they
 * arrive. lerListagem reads the rows that those reports print, inside a read-only transaction of
 * its own.
 */
#include "print/ListagensReferencia.h"

#include "data/Query.h"
#include "print/Formatacao.h"
#include "rules/UFuncoes.h"

namespace rel {

namespace {

QString texto(const db::Row& linha, const QString& campo)
{
    // An empty field name or a column absent from the row prints blank instead of reading a
    // missing key.
    return campo.isEmpty() || !linha.contains(campo) ? QString() : linha[campo].toString().trimmed();
}

// Flags printed as a word: "1" is SIM; the "no" values print nothing; anything else as it is.
QString sinalizador(const QString& valor, const QStringList& vazios)
{
    if (valor == QLatin1String("1"))
        return QStringLiteral("SIM");
    return vazios.contains(valor) ? QString() : valor;
}

QString valor(const db::Value& v)
{
    // Null prints blank rather than 0,00; any other value is taken at two decimals and gets
    // thousands dots.
    return v.isNull() ? QString() : formatarDecimal(v.toDecimal(2));
}

CabecalhoPagina comTitulo(CabecalhoPagina cabecalho, const QString& titulo)
{
    cabecalho.titulo = titulo;
    return cabecalho;
}

} // namespace

Linha linhaPesquisa(const QString& pesquisa)
{
    return Linha::campos({{QStringLiteral("Relatório baseado na pesquisa feita por:"), pesquisa}});
}

Relatorio ListagemBasica::montar(const std::vector<db::Row>& linhas, const CabecalhoPagina& cabecalho) const
{
    // Weights of the up to four columns, so the name gets about five times a code column's share;
    // columns described past the fourth are not printed.
    static const double pesos[] = {1.2, 5, 1, 1};
    Relatorio r;
    r.cabecalho = comTitulo(cabecalho, titulo);
    r.cabecalhoExtra << linhaPesquisa(pesquisa);
    for (qsizetype i = 0; i < colunas.size() && i < 4; ++i)
        r.colunas << Coluna{colunas[i].titulo, pesos[i], i >= 2 ? Alinhamento::Centro : Alinhamento::Esquerda};
    r.alternarFundo = true;

    for (const db::Row& linha : linhas) {
        QStringList textos;
        // One text per built column, so a row never reads more than four fields.
        for (qsizetype i = 0; i < r.colunas.size(); ++i)
            textos << texto(linha, colunas[i].campo);
        // The size checks keep a two- or three-column listing from touching flag columns it lacks.
        if (textos.size() > 2)
            textos[2] = sinalizador(textos[2], {QStringLiteral("0")});
        if (textos.size() > 3)
            textos[3] = sinalizador(textos[3], {QStringLiteral("0"), QStringLiteral("999999")});
        r.adicionarLinha(textos);
    }

    // The total is the number of rows read, with thousands dots, drawn after a rule and 1 mm of
    // space.
    Linha total = Linha::campos({{QStringLiteral("Total impresso:"), formatarInteiro(qint64(linhas.size()))}});
    total.reguaAcima = true;
    total.espacoAcima = 1;
    r.resumo << total;
    return r;
}

Relatorio ListagemAgrupada::montar(const std::vector<db::Row>& linhas, const CabecalhoPagina& cabecalho) const
{
    Relatorio r;
    r.cabecalho = comTitulo(cabecalho, titulo);
    r.cabecalhoExtra << linhaPesquisa(pesquisa);
    // Always two columns; value() yields an empty title and field when fewer are described, so
    // those cells print blank.
    r.colunas = {Coluna{colunas.value(0).titulo, 1}, Coluna{colunas.value(1).titulo, 5}};

    QString grupoAtual;
    for (const db::Row& linha : linhas) {
        const QString grupo = texto(linha, campoGrupo);
        // A header starts on the first row and whenever the code differs from the previous row's,
        // so rows not ordered by the code repeat group headers.
        if (r.grupos.isEmpty() || grupo != grupoAtual) {
            Linha cabecalhoGrupo = Linha::campos({{QStringLiteral("Código:"), grupo},
                                                  {QStringLiteral("Nome:"), texto(linha, campoNomeGrupo)}});
            // Linha::campos lays out label, value, label, value, so cells 1 and 3 are the code and
            // name values, weighted 1 to 6.
            cabecalhoGrupo.celulas[1].peso = 1;
            cabecalhoGrupo.celulas[3].peso = 6;
            r.novoGrupo({cabecalhoGrupo});
            grupoAtual = grupo;
        }
        r.adicionarLinha({texto(linha, colunas.value(0).campo), texto(linha, colunas.value(1).campo)});
    }
    return r;
}

QString sexoDaListagem(const db::Value& tpSexo)
{
    const QString s = tpSexo.toString().trimmed();
    if (s == QLatin1String("M"))
        return QStringLiteral("MASCULINO");
    if (s == QLatin1String("F"))
        return QStringLiteral("FEMININO");
    if (s == QLatin1String("N"))
        return {};
    return QStringLiteral("TODOS");
}

QString quantidadeDaListagem(const db::Value& v)
{
    if (v.isNull() || v.toInt() == 9999)
        return {};
    return QString::number(v.toInt());
}

QString mesesEmAnos(const db::Value& meses)
{
    if (meses.isNull() || meses.toInt() == 9999)
        return {};
    // Integer division truncates: 30 months print 2.
    return QString::number(meses.toInt() / 12);
}

Relatorio ListagemProcedimento::montar(const std::vector<db::Row>& linhas, const CabecalhoPagina& cabecalho) const
{
    Relatorio r;
    r.cabecalho = comTitulo(cabecalho, titulo());
    // Unlike the other listings, the search line is left out when the search text is blank.
    if (!pesquisa.trimmed().isEmpty())
        r.cabecalhoExtra << linhaPesquisa(pesquisa);

    for (const db::Row& linha : linhas) {
        const db::Value sh = linha[QStringLiteral("VL_SH")];
        const db::Value sp = linha[QStringLiteral("VL_SP")];
        // Summed as units at scale 2, so the total is exact: 10,50 and 2,25 give 1275 units,
        // printed "12,75".
        const db::Decimal total{sh.toDecimal(2).units + sp.toDecimal(2).units, 2}; // a missing value counts 0

        Linha identificacao = Linha::campos({{QStringLiteral("Código:"), texto(linha, QStringLiteral("CO_PROCEDIMENTO"))},
                                             {QStringLiteral("Nome:"), texto(linha, QStringLiteral("NO_PROCEDIMENTO"))}});
        identificacao.celulas[1].peso = 1;
        identificacao.celulas[3].peso = 5;
        identificacao.espacoAcima = 1;
        const Linha valores = Linha::campos({{QStringLiteral("Valor SH: R$"), valor(sh)},
                                             {QStringLiteral("Valor SP: R$"), valor(sp)},
                                             {QStringLiteral("Valor SA: R$"), valor(linha[QStringLiteral("VL_SA")])},
                                             {QStringLiteral("Total: R$"), formatarDecimal(total)}});
        // The rule below this line closes each procedure's block, and the three lines go in as one
        // band so the renderer keeps them together.
        Linha limites = Linha::campos(
            {{QStringLiteral("Sexo:"), sexoDaListagem(linha[QStringLiteral("TP_SEXO")])},
             {QStringLiteral("Média Perman.:"), quantidadeDaListagem(linha[QStringLiteral("QT_DIAS")])},
             {QStringLiteral("Idade Mínima:"), mesesEmAnos(linha[QStringLiteral("IDADE_MINIMA")])},
             {QStringLiteral("Idade Máxima:"), mesesEmAnos(linha[QStringLiteral("IDADE_MAXIMA")])}});
        limites.reguaAbaixo = true;
        r.adicionarDetalhe({identificacao, valores, limites});
    }
    return r;
}

std::vector<db::Row> lerListagem(db::Connection& conexao, const QString& sql, const db::Params& params)
{
    db::Transaction leitura(conexao, db::Transaction::Access::ReadOnly);
    db::Query consulta(conexao, leitura, sql);
    consulta.bind(params);
    consulta.open();
    // Every row is fetched into memory and the query is closed before the transaction object goes
    // out of scope.
    std::vector<db::Row> linhas = consulta.fetchAll();
    consulta.close();
    return linhas;
}

} // namespace rel
