#pragma once

#include "lookup/Pesquisa.h"
#include "editing/GridColumn.h"
#include "print/ListagensReferencia.h"

#include <vector>

// The fourteen lookups as data: caption, database, base statement, criteria, grid, answer column,
// print panel and listing.
namespace care {

enum class Membro {
    Procedimento,
    Cid,
    Municipio,
    FonteRemuneracao,
    Modalidade,
    MotivoSaida,
    Operadora,
    Registro,
    VrakAdesao,
    Cep,
    Paciente,
    ProcedimentoCid,
    ProcedimentoModalidade,
    ProcedimentoRegistro,
};

inline constexpr Membro TodosMembros[] = {
    Membro::Procedimento, Membro::Cid,       Membro::Municipio,       Membro::FonteRemuneracao,
    Membro::Modalidade,   Membro::MotivoSaida, Membro::Operadora,     Membro::Registro,
    Membro::VrakAdesao,   Membro::Cep,       Membro::Paciente,        Membro::ProcedimentoCid,
    Membro::ProcedimentoModalidade, Membro::ProcedimentoRegistro,
};

enum class Banco { Principal, Referencia };
enum class TipoListagem { Nenhuma, Basica, Agrupada, Procedimento };
// Who shows the print panel: the lookup when it opens, the caller, or nobody.
enum class PainelImpressao { Visivel, AoAbrir, PeloChamador, Nunca };

struct MembroPesquisa
{
    Membro membro = Membro::Procedimento;
    QString titulo;
    Banco banco = Banco::Referencia;
    QString base; // the fixed base statement; empty when it comes from the caller's inputs
    QList<Criterio> criterios;
    int criterioInicial = 0;
    QString ordemAbertura;
    bool baseComWhere = false;    // the filter joins the base with " AND " instead of " WHERE "
    bool criterioOrdena = true;   // false: the criterion only chooses the search column
    int lote = 100;               // rows read at a time as the grid scrolls
    std::vector<db::GridColumn> colunas;
    QString colunaCodigo;         // what the callers read from the chosen row
    QString legendaSelecionar = QStringLiteral("Selecionar");
    PainelImpressao painel = PainelImpressao::PeloChamador;
    bool guardaUltimaConsulta = false;

    TipoListagem listagem = TipoListagem::Nenhuma;
    QString tituloListagem;
    QList<rel::CampoListagem> camposListagem;
    QString tabelaListagem;       // plain listing: the table "Imprimir - Ítem Selecionado" reads
    // Grouped listing: its joined statement, the condition on the chosen procedure, and the columns
    // its search and order use in place of the lookup's own.
    QString baseListagem;
    QString itemListagem;
    QStringList colunasListagem;
    bool listagemSemEspaco = false; // "AND " and "ORDER BY " without the leading blank

    bool imprime() const { return listagem != TipoListagem::Nenhuma; }
};

const MembroPesquisa& DescricaoMembro(Membro membro);

// --- Bases that depend on the caller ---

// The procedure list for the kind of care record being typed ("I" individual, "C" consolidated,
// anything else every procedure), valid in the loaded procedure-table competence.
BaseConsulta BaseProcedimento(const QString& tipoAtendimento, const QString& competenciaTabela);

// The CID lists: every CID; the CIDs that are the main diagnosis of some procedure; those that are
// the main diagnosis of the given procedure (none for an empty code).
BaseConsulta BaseCidTodos();
BaseConsulta BaseCidPrincipais();
BaseConsulta BaseCidCompativeis(const QString& procedimento);

// The CEPs with their municipalities, read in the municipality-name order of an index where the
// database has the indexes for it.
BaseConsulta BaseCep(db::Connection& tabs);

} // namespace care
