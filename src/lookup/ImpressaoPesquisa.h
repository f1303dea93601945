#pragma once

#include "lookup/MembrosPesquisa.h"

#include <optional>

// What a lookup prints: the statement of its listing and the report made of its rows.
namespace care {

struct PedidoListagem
{
    bool itemSelecionado = false; // "Imprimir - Ítem Selecionado" instead of the whole list
    db::Value codigo;             // the code of the current row; NULL when the list is empty
    QString pesquisa;             // the search text as typed, printed in the page header
    QString competenciaTabela;
};

// The statement a print reads: the list on screen (UltimaConsulta), the chosen row alone, or, for
// the procedure relations, their joined statement under the lookup's search and order.
Consulta ConsultaListagem(const MembroPesquisa& membro, const Pesquisa& pesquisa, const PedidoListagem& pedido);

// Reads the listing's rows and lays them out; with no row, answers the listing's "no data" message
// instead. Database errors reach the caller.
rel::ListagemPreparada PrepararListagem(const MembroPesquisa& membro, const Pesquisa& pesquisa,
                                               const PedidoListagem& pedido, db::Connection& conexao,
                                               const rel::CabecalhoPagina& cabecalho);

} // namespace care
