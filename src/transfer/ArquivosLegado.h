#pragma once

#include <QIODevice>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

// The three text files the program's generation before 2.0.0.0 wrote for its successor: patients,
// individual care records and consolidated care records. Fixed-width lines of Windows-1252 text,
// one record a line, no header. Each reader cuts a line at its layout and hands back the fields
// the way the imports take them (trimmed, codes brought back to their width with "0" in front).
//
// A line the layout cannot be read from is not cut: `problema` says why (another encoding, or
// shorter than the layout), so that the import names the line instead of storing shifted fields.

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

// Reads the lines of a legacy file: CR LF or LF ends a line, the end of the file the last one.
class LeitorLegado
{
public:
    LeitorLegado(QIODevice& origem, int largura);

    // Width of the layout: a line must reach its last position.
    int Largura() const { return largura_; }
    // The device could not be read: errorString() says why; the lines read so far stand.
    QString errorString() const { return erro_; }

protected:
    // The next line into `linha` and the fields through Campo(); false at the end or on a failure.
    bool LerLinha(LinhaLegada& linha);
    // Trimmed field at a 1-based position.
    QString Campo(int posicao, int largura) const;
    QString Zeros(int posicao, int largura) const; // trimmed, then "0" in front up to the width

private:
    QIODevice& origem_;
    int largura_;
    QStringDecoder windows1252_{"windows-1252"};
    QString texto_;
    int linhas_ = 0;
    QString erro_;
};

class LeitorPacienteLegado : public LeitorLegado
{
public:
    static constexpr int Largura = 159;
    explicit LeitorPacienteLegado(QIODevice& origem) : LeitorLegado(origem, Largura) {}
    bool Ler(PacienteLegado& paciente);
};

class LeitorIndividualLegado : public LeitorLegado
{
public:
    static constexpr int Largura = 248;
    explicit LeitorIndividualLegado(QIODevice& origem) : LeitorLegado(origem, Largura) {}
    bool Ler(IndividualLegado& atendimento);
};

class LeitorConsolidadoLegado : public LeitorLegado
{
public:
    static constexpr int Largura = 30;
    explicit LeitorConsolidadoLegado(QIODevice& origem) : LeitorLegado(origem, Largura) {}
    bool Ler(ConsolidadoLegado& atendimento);
};
