#pragma once

#include "data/Connection.h"
#include "print/ListagensReferencia.h"
#include "print/Relatorio.h"
#include "rules/UFuncoes.h"

#include <QList>
#include <QString>
#include <utility>

// The printed care reports: the individual and the consolidated report of a competence, the report
// of individual records with generic procedures, the consolidated listing of a search and the sheet
// of one care record. Care records come from the main database; the names printed beside their
// codes come from the reference database, looked up once per code and run.
namespace rel {

// --- What the filter windows choose ---

enum class TipoAtendimentoFiltro { Consolidado, Individualizado };
enum class ModalidadeFiltro { Todos, Ambulatorial, Hospitalar };
enum class SaidaFiltro { Todos, NaoPreenchida, Preenchida };
enum class OrdemConsolidado { CodigoProcedimento, NomeProcedimento, Quantidade, QuantidadeDecrescente, FonteRemuneracao };
enum class OrdemIndividualizado { Prontuario, NomePaciente, Qev };

// "Relatório de Atendimento".
struct FiltroAtendimento
{
    QString competencia; // as typed, MMYYYY (punctuation is ignored)
    TipoAtendimentoFiltro tipo = TipoAtendimentoFiltro::Consolidado;
    // Individual records only:
    QString prontuario;  // empty: every patient
    ModalidadeFiltro modalidade = ModalidadeFiltro::Todos;
    SaidaFiltro saida = SaidaFiltro::Todos; // only with the hospital modality
    // Both kinds:
    QString fonte;       // payment source code; empty: TODAS
    OrdemConsolidado ordemConsolidado = OrdemConsolidado::CodigoProcedimento;
    OrdemIndividualizado ordemIndividualizado = OrdemIndividualizado::Prontuario;
};

// "Relatório de Atendimento com Procedimento Generico": individual records with a generic procedure.
struct FiltroAtendimentoGenerico
{
    QString competencia;
    QString prontuario;
    ModalidadeFiltro modalidade = ModalidadeFiltro::Todos;
    SaidaFiltro saida = SaidaFiltro::Todos;
};

// Conditions on TB_ATENDIMENTO (alias A, patient P), their values as parameters, and the ORDER BY
// list (empty for none).
struct CondicaoAtendimento
{
    QString condicao;
    db::Params params;
    QString ordem;
};

// The competence typed in a filter: empty when it is a month of a year, otherwise the warning to
// show ("COMPETÊNCIA NÃO INFORMADA!" when nothing was typed).
UFuncoes::Aviso VerificarCompetencia(const QString& competencia);

CondicaoAtendimento CondicaoFiltro(const FiltroAtendimento& filtro);
CondicaoAtendimento CondicaoFiltro(const FiltroAtendimentoGenerico& filtro);

// --- Reports ---

inline QString TituloIndividualizado() { return QStringLiteral("Relatório de Atendimentos Individualizados"); }
inline QString TituloConsolidado() { return QStringLiteral("Listagem de Atendimentos Consolidados"); }
inline QString TituloGenerico() { return QStringLiteral("Relatório de Atendimentos de Procedimentos Genéricos"); }
inline QString TituloFicha() { return QStringLiteral("Ficha de Atendimento"); }

// The report the filter asks for: individual or consolidated. The competence must have passed
// VerificarCompetencia. No row: "NENHUM REGISTRO PARA ESTE RELATÓRIO!". Database errors reach the
// caller.
ListagemPreparada RelatorioAtendimento(db::Connection& principal, db::Connection& tabs,
                                       const FiltroAtendimento& filtro, const CabecalhoPagina& cabecalho);

// Individual records with a generic procedure, grouped by patient. No row: "NÃO EXISTEM DADOS PARA
// O RELATÓRIO!".
ListagemPreparada RelatorioAtendimentoGenerico(db::Connection& principal, db::Connection& tabs,
                                               const FiltroAtendimentoGenerico& filtro,
                                               const CabecalhoPagina& cabecalho);

// The sheet of one care record; "NENHUM REGISTRO PARA ESTE RELATÓRIO!" when it is not stored.
ListagemPreparada FichaAtendimento(db::Connection& principal, db::Connection& tabs, qint64 sqAtendimento,
                                   const CabecalhoPagina& cabecalho);

// The consolidated listing of the rows a search found. `condicao` holds conditions on TB_ATENDIMENTO
// columns (unqualified, or with the alias A), values as :NAME parameters in `params`, e.g.
// "TP_ATENDIMENTO = :TIPO AND DT_CMPT = :CMPT"; `ordem` is an ORDER BY list or empty. Both come
// from the program's code, never from what the user typed.
ListagemPreparada ListagemAtendimentosConsolidados(db::Connection& principal, db::Connection& tabs,
                                                   const QString& condicao, const db::Params& params,
                                                   const QString& ordem, const CabecalhoPagina& cabecalho);

// --- What the filter windows show ---

// The payment sources of the filter's list: code and "code-description", in code order.
QList<std::pair<QString, QString>> FontesRemuneracao(db::Connection& tabs);

// The name of the patient with this record number; empty when there is none.
QString NomePaciente(db::Connection& principal, const QString& prontuario);

// --- Display rules of the care reports ---

QString ExibirProcedimento(const QString& codigo);  // "0301010072" -> "03.01.01.007-2"
QString ExibirCnpj(const QString& cnpj);            // 14 characters -> 99.999.999/9999-99
QString ExibirModalidadeRelatorio(const QString& codigo); // AMBULATORIAL, HOSPITALAR, else as stored
QString ExibirSexoRelatorio(const QString& codigo);       // MASCULINO, FEMININO, else as stored

} // namespace rel
