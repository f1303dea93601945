#pragma once

#include "care/Atendimento.h"

// The consolidated care record: how many times the establishment performed a procedure in a
// competence, paid by a payment source and, for health plans, an operator. No patient, no date.
struct DadosConsolidado
{
    QString competencia; // "MM/YYYY" or its six digits, as the masked field gives it
    QString procedimento;
    QString quantidade;
    QString fonte;
    QString operadora;
};

enum class CampoConsolidado { Competencia, Procedimento, Quantidade, Fonte, Operadora };
using ErrosConsolidado = ListaErros<CampoConsolidado>;

// "YYYYMM" of a competence typed as month and year; empty when it is no competence.
QString CompetenciaDigitada(const QString& mesAno);

// The rules of the consolidated entry page (none holds the user in the field) and its save checks.
class RegrasConsolidado
{
public:
    RegrasConsolidado(UFuncoes::Consultas& consultas, ContextoAtendimento contexto);

    UFuncoes::Consultas& Consultas() { return consultas_; }

    RespostaCampo SairCompetencia(const DadosConsolidado& c) const;
    RespostaCampo SairProcedimento(const DadosConsolidado& c);
    RespostaCampo SairQuantidade(DadosConsolidado& c) const;
    RespostaCampo SairFonte(DadosConsolidado& c);
    RespostaCampo SairOperadora(DadosConsolidado& c);

    ErrosConsolidado Validar(const DadosConsolidado& c);

private:
    bool aderiu(const QString& regra);

    UFuncoes::Consultas& consultas_;
    ContextoAtendimento contexto_;
};
