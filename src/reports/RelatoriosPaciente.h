#pragma once

#include "data/Connection.h"
#include "print/ListagensReferencia.h"
#include "print/Relatorio.h"
#include "rules/UFuncoes.h"

#include <QString>

// The patient listing and the indicator sheet of a competence, both read from the main database.
namespace rel {

// --- Patient report ---

enum class SexoFiltro { Todos, Feminino, Masculino };

// "Consulta de Paciente": each choice given narrows the listing.
struct FiltroPaciente
{
    QString prontuario; // as typed; brought to 12 characters with "0" in front
    QString qev;
    SexoFiltro sexo = SexoFiltro::Todos;
};

// The conditions on TB_PACIENTE for the filter, values as parameters; empty for every patient.
struct CondicaoPaciente
{
    QString condicao;
    db::Params params;
};
CondicaoPaciente CondicaoFiltro(const FiltroPaciente& filtro);

inline QString TituloPaciente() { return QStringLiteral("Relatório de Paciente"); }

// The patients of the filter. No row: "NÃO EXISTEM DADOS PARA ESTE RELATÓRIO!". Database errors reach
// the caller.
ListagemPreparada RelatorioPaciente(db::Connection& principal, const FiltroPaciente& filtro,
                                    const CabecalhoPagina& cabecalho);

// "12345678" -> "12345-678"; no postal code prints nothing.
QString ExibirCepRelatorio(const QString& cep);

// --- Indicator report ---

// The figures of one competence, from its care records.
struct Indicadores
{
    qint64 pacientesHospitalar = 0;      // distinct patients of individual hospital records
    qint64 internacoes = 0;              // individual hospital records
    qint64 pacienteDia = 0;              // days from admission to discharge of discharged individual records
    qint64 pacientesAmbulatorial = 0;    // distinct patients of individual ambulatory records
    qint64 atendimentosAmbulatorial = 0; // quantities of individual ambulatory records
    qint64 procedimentosConsolidados = 0; // quantities of consolidated records

    friend bool operator==(const Indicadores&, const Indicadores&) = default;
};

// One aggregate query over the competence (YYYYMM); a competence without records gives zeros.
Indicadores CalcularIndicadores(db::Connection& principal, const QString& competencia);

inline QString TituloIndicadores()
{
    return QStringLiteral("Relatório de Indicadores de Atendimentos Prestados por Competência");
}

// The competence typed in the indicator filter (MMYYYY, with or without its "/"): empty when it is
// a month of a year, otherwise the warning ("COMPETÊNCIA NÃO PREENCHIDA!" when nothing was typed).
UFuncoes::Aviso VerificarCompetenciaIndicadores(const QString& competencia);

// The indicator sheet of the competence, which must have passed VerificarCompetenciaIndicadores.
// Without any registered patient: "NÃO EXISTE DADOS PARA ESTE RELATÓRIO!".
ListagemPreparada RelatorioIndicadores(db::Connection& principal, const QString& competencia,
                                       const CabecalhoPagina& cabecalho);

} // namespace rel
