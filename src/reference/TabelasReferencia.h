#pragma once

#include "reference/ImportarArquivoReferencia.h"

// The single-file reference tables and how each one's official file loads.
enum class TabelaReferencia {
    Cep,
    Municipio,
    FonteRemuneracao,
    Operadora,
    VrakAdesao,
    ProcedimentoGenerico,
    MotivoEncerramento,
};

// Which database receives the table: the programme adhesions live in the main one.
enum class BancoDestino { Referencia, Principal };

struct TabelaImportacao
{
    ParametrosImportacao parametros;
    BancoDestino banco = BancoDestino::Referencia;
};

TabelaImportacao ImportacaoDaTabela(TabelaReferencia tabela);
