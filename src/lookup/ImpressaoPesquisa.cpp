/*
 * Builds the statement a lookup's print reads and hands it to the report layout that fits the
 * member's listing type. ConsultaListagem picks the source: grouped members rebuild their joined
 * statement under the search's filter and order, while the others read either the chosen row alone
 * or the list's last statement. PrepararListagem runs that choice, then dispatches on TipoListagem
 * to one of three rel layouts; a member with Nenhuma gets a default-constructed result.
 */
#include "lookup/ImpressaoPesquisa.h"

namespace care {

namespace {

// Procedure codes repeat across competences, so the chosen row is pinned by the competence the
// table was loaded at, with CMPT bound once and used on both bounds. Any other member reads
// tabelaListagem where colunaCodigo equals the code.
Consulta itemSelecionado(const MembroPesquisa& membro, const PedidoListagem& pedido)
{
    if (membro.listagem == TipoListagem::Procedimento) {
        // The chosen procedure as the list showed it: the row valid in the loaded competence.
        return {QStringLiteral("SELECT * FROM TB_PROCEDIMENTO WHERE CO_PROCEDIMENTO = CO_PROCEDIMENTO "
                               " AND CO_PROCEDIMENTO=:CODIGO AND CMPT_INICIAL<=:CMPT AND CMPT_FINAL>=:CMPT"),
                {{QStringLiteral("CODIGO"), pedido.codigo}, {QStringLiteral("CMPT"), pedido.competenciaTabela}}};
    }
    return {QStringLiteral("SELECT * FROM %1 WHERE %2=:CODIGO").arg(membro.tabelaListagem, membro.colunaCodigo),
            {{QStringLiteral("CODIGO"), pedido.codigo}}};
}

// The procedure relations print their joined statement, one piece a line, under the lookup's own
// search and order (the code criterion reads the procedure table's code column).
Consulta listagemAgrupada(const MembroPesquisa& membro, const Pesquisa& pesquisa, const PedidoListagem& pedido)
{
    // The blank before AND and ORDER BY depends only on listagemSemEspaco; the pieces are joined
    // by newlines, so either form still parses.
    const QString e = membro.listagemSemEspaco ? QStringLiteral("AND ") : QStringLiteral(" AND ");
    const QString ordenar = membro.listagemSemEspaco ? QStringLiteral("ORDER BY ") : QStringLiteral(" ORDER BY ");
    Consulta c;
    QStringList linhas{membro.baseListagem};
    // The item condition comes straight after the base, before any filter, and binds CODIGO
    // itself.
    if (pedido.itemSelecionado) {
        linhas << membro.itemListagem;
        c.params.emplace_back(QStringLiteral("CODIGO"), pedido.codigo);
    }
    // The filter column is looked up by the criterion's index in colunasListagem, not in the
    // lookup's own criteria. CondicaoContem appends its parameters to c.params, alongside CODIGO.
    if (pesquisa.temFiltro())
        linhas << e + CondicaoContem(membro.colunasListagem.value(pesquisa.criterioFiltro()), pesquisa.textoDigitado(),
                                     c.params);
    // A negative order criterion means the search's own order text is used as is. Otherwise the
    // mapped column is used, and an index beyond colunasListagem gives an empty string, so no
    // ORDER BY line is added. Example: criterion 1 on a relation lookup gives "ORDER BY
    // NO_PROCEDIMENTO".
    const QString ordem = pesquisa.criterioOrdem() < 0 ? pesquisa.ordem()
                                                       : membro.colunasListagem.value(pesquisa.criterioOrdem());
    if (!ordem.isEmpty())
        linhas << ordenar + ordem;
    c.sql = linhas.join(QLatin1Char('\n'));
    return c;
}

} // namespace

Consulta ConsultaListagem(const MembroPesquisa& membro, const Pesquisa& pesquisa, const PedidoListagem& pedido)
{
    if (membro.listagem == TipoListagem::Agrupada)
        return listagemAgrupada(membro, pesquisa, pedido);
    // Plain and procedure listings print the whole list by reusing the statement the list last
    // ran.
    return pedido.itemSelecionado ? itemSelecionado(membro, pedido) : UltimaConsulta();
}

// The statement is built first for every type, so a Nenhuma member still runs ConsultaListagem
// before it falls through to the empty result.
rel::ListagemPreparada PrepararListagem(const MembroPesquisa& membro, const Pesquisa& pesquisa,
                                               const PedidoListagem& pedido, db::Connection& conexao,
                                               const rel::CabecalhoPagina& cabecalho)
{
    const Consulta c = ConsultaListagem(membro, pesquisa, pedido);
    switch (membro.listagem) {
    case TipoListagem::Basica:
        return rel::prepararListagem(rel::ListagemBasica{membro.tituloListagem, pedido.pesquisa, membro.camposListagem},
                                     conexao, c.sql, c.params, cabecalho);
    // The braces scope the local listing to this case.
    case TipoListagem::Agrupada: {
        rel::ListagemAgrupada listagem;
        listagem.titulo = membro.tituloListagem;
        listagem.pesquisa = pedido.pesquisa;
        listagem.colunas = membro.camposListagem;
        return rel::prepararListagem(listagem, conexao, c.sql, c.params, cabecalho);
    }
    case TipoListagem::Procedimento:
        return rel::prepararListagem(rel::ListagemProcedimento{pedido.pesquisa}, conexao, c.sql, c.params, cabecalho);
    case TipoListagem::Nenhuma:
        break;
    }
    return {};
}

} // namespace care
