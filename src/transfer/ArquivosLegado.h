#pragma once

#include "files/LeitorLinhas.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

// The three text files the program's generation before 2.0.0.0 wrote for its successor: patients,
// individual care records and consolidated care records. Fixed-width lines of Windows-1252 text,
// one record a line, no header. Each reader cuts a line at its layout and hands back the fields
// the way the imports take them (trimmed, codes brought back to their width with "0" in front).
//
// A line the layout cannot be read from is not cut: `problema` says why (no line of a text file,
// or cut short of the layout), so that the import names the line instead of storing shifted fields.

// What every line carries besides its fields.
struct LinhaLegada
{
    int linha = 0;         // 1-based, blank lines included
    bool emBranco = false; // nothing but blanks: skipped by the imports
    QString problema;      // why the fields could not be cut; empty for a good line
};

// "QIRO01Pacientes.txt"
struct PacienteLegado : LinhaLegada
{
    QString prontuario;  // 12, "0" in front
    QString qev;         // 15, "0" in front
    QString nome;        // without accents nor symbols (the slash kept), upper case
    QString nascimento;  // "dd/mm/yyyy", 10, "0" in front
    QString sexo;
    QString logradouro;  // without accents nor symbols, upper case
    QString numero;
    QString complemento; // without accents nor symbols, upper case
    QString municipio;   // 6, "0" in front
    QString uf;
    QString cep;         // 8, "0" in front
};

// "QIRO01AtendInd.txt"
struct IndividualLegado : LinhaLegada
{
    QString prontuario;        // 12
    QString admissao;          // "dd/mm/yyyy", 10
    QString saida;             // "dd/mm/yyyy", 10
    QString motivoSaida;       // 2
    QString cidPrincipal;      // trimmed only
    QString cidSecundario;     // trimmed only
    QString fonte;             // 2
    QString procedimento;      // 10
    QString descricaoGenerico; // trimmed only
    QString operadora;         // 6
    QString cnpj;              // 14
    QString beneficiario;      // 30
    QString documentoObito;    // 11
    QString dias;              // 3
    QString competencia;       // YYYYMM
    QString registrosCivis;    // 1
    QStringList dnvs;          // five declarations of 11
    QString quantidade;        // 6
    QString modalidade;        // 2
    QString tiss;              // 20; empty unless the payment source is "01"
};

// "QIRO01AtendCons.txt"
struct ConsolidadoLegado : LinhaLegada
{
    QString procedimento; // trimmed
    QString competencia;  // YYYYMM (month and year as written, trimmed)
    QString quantidade;   // trimmed, "0" when blank
    QString fonte;        // 2, "0" in front
    QString operadora;    // trimmed
};

// Reads the lines of a legacy file through LeitorLinhas and the layout's length rule.
class LeitorLegado
{
public:
    LeitorLegado(QIODevice& origem, const LayoutRegistro& layout);

    // The device could not be read: errorString() says why; the lines read so far stand.
    QString errorString() const { return erro_; }

protected:
    // The next line into `linha` and the fields through Campo(); false at the end or on a failure.
    bool LerLinha(LinhaLegada& linha);
    // Trimmed field at a 1-based position.
    QString Campo(int posicao, int largura) const;
    QString Zeros(int posicao, int largura) const; // trimmed, then "0" in front up to the width

private:
    LeitorLinhas leitor_;
    LayoutRegistro layout_;
    QString texto_;
    QString erro_;
};

// Each layout ends in a code the old program wrote as zeros when empty, except the consolidated
// one, whose operator is written last as it was typed (often blank).
class LeitorPacienteLegado : public LeitorLegado
{
public:
    static constexpr LayoutRegistro Layout{159, 159};
    explicit LeitorPacienteLegado(QIODevice& origem) : LeitorLegado(origem, Layout) {}
    bool Ler(PacienteLegado& paciente);
};

class LeitorIndividualLegado : public LeitorLegado
{
public:
    static constexpr LayoutRegistro Layout{248, 248};
    explicit LeitorIndividualLegado(QIODevice& origem) : LeitorLegado(origem, Layout) {}
    bool Ler(IndividualLegado& atendimento);
};

class LeitorConsolidadoLegado : public LeitorLegado
{
public:
    static constexpr LayoutRegistro Layout{30, 24};
    explicit LeitorConsolidadoLegado(QIODevice& origem) : LeitorLegado(origem, Layout) {}
    bool Ler(ConsolidadoLegado& atendimento);
};
