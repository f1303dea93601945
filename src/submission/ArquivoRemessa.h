#pragma once

#include "files/LayoutsArquivos.h"
#include "files/LeitorLinhas.h"
#include "records/AtendimentoArquivo.h"

#include <QIODevice>
#include <QString>
#include <vector>

// The submission text file and the establishment file (.VYX): a header line, then one fixed-width
// line per care record; and the pieces every fixed-width production layout is built from.

// A line of a fixed layout, or why the record does not fit it (and then no line at all).
struct LinhaGerada
{
    QString linha;
    QString erro;

    bool ok() const { return erro.isEmpty(); }
};

// A record read back from a line, or why the line cannot hold one.
struct AtendimentoLido
{
    AtendimentoArquivo atendimento;
    QString erro;

    bool ok() const { return erro.isEmpty(); }
};

// Builds a line of a layout field by field, in the layout's order, each field filled as its table
// says. A value wider than its field is neither cut nor let to push the fields after it out of
// their columns: the first such value becomes the error, named by the record and the column, and
// no line is handed out. A field named out of the layout's order is an error too, so a writer
// cannot drift from the table it writes.
class MontagemLinha
{
public:
    // `registro` opens the error text: "ATENDIMENTO 12", "CABEÇALHO".
    MontagemLinha(const LayoutArquivo& layout, QString registro);

    MontagemLinha& Texto(std::string_view coluna, const QString& valor);
    MontagemLinha& Numero(std::string_view coluna, qint64 valor); // no sign
    // In the layout's date form; `semData` for a date that is not set.
    MontagemLinha& Data(std::string_view coluna, const QDate& data, const QString& semData);
    // The patient's columns as every care-record line carries them, health card to state;
    // `semData` for a patient without a birth date.
    MontagemLinha& Paciente(const PacienteArquivo& paciente, const QString& semData);
    // The live-birth declarations: each space-right to 32, at most five, the 160 filled with "0".
    MontagemLinha& Dnvs(const QStringList& dnvs);
    // An individual record's columns from admission to the generic description, as the program's
    // own files (export, exchange) carry them: the values as stored.
    MontagemLinha& Individual(const AtendimentoArquivo& a, const QString& semData);

    LinhaGerada Resultado() const;

private:
    const CampoLayout* proximo(std::string_view coluna);
    bool cabe(const CampoLayout& campo, qsizetype tamanho, int largura);
    void exato(const CampoLayout& campo, const QString& valor);

    const LayoutArquivo& layout_;
    std::size_t indice_ = 0;
    QString registro_;
    QString linha_;
    QString erro_;
};

namespace ArquivoRemessa {

inline constexpr int LarguraCabecalho = Layouts::RemessaCabecalho.largura();
inline constexpr int LarguraConsolidado = Layouts::Remessa.larguraConsolidado();
inline constexpr int LarguraIndividual = Layouts::Remessa.largura();

// What a reader needs of a record line: a consolidated one through its operator, an individual one
// through its block of live-birth declarations; the generic description, written last, may have
// lost its trailing blanks to an editor.
inline constexpr LayoutRegistro LayoutConsolidado{LarguraConsolidado, LarguraConsolidado};
inline constexpr LayoutRegistro LayoutIndividual{LarguraIndividual, Layouts::Remessa.campo("NU_DNV").fim()};

// A date that is not set is written as day zero of the files' calendar; readers take it as not set.
inline const QString DataNaoInformada = QStringLiteral("30121899");

// The first line: "HEADER1" when record lines follow, "HEADER0" for a competence without
// movement, then the competence (YYYYMM), the establishment's CO_VRAK and the program's version.
LinhaGerada Cabecalho(const QString& competencia, const QString& vrak, bool comMovimento);

// The record's line: 31 characters for a consolidated record, 600 for an individual one.
LinhaGerada Linha(const AtendimentoArquivo& atendimento);

// The record of a line written by Linha, as the establishment-file import stores it: codes and
// numbers as read (zero-filled), texts trimmed; dates blank, all zeros or 30121899 are not set;
// the columns stored as null when all zeros (operator, CNPJs, beneficiary, CIDs, death document,
// TISS guide, QEV, house number, complement) are empty; the death document only for a death
// discharge reason; the declarations up to the block's "0" fill. A short line reads its missing
// columns as blank. A quantity, day count, number of births or date that is not one is an error.
AtendimentoLido Ler(const QString& linha);

// The record as the layout keeps it, what Ler gives back from its line: sequencial dropped, the
// fills and cleaning applied, a name cut to 70, UTI days above 999 as 0, the death document kept
// only for a death reason, a missing patient as the empty one written in its place.
AtendimentoArquivo Normalizar(const AtendimentoArquivo& atendimento);

// Whether the line holds the record: its width and every value it carries. The generation checks
// each written line with it.
bool MesmoConteudo(const QString& linha, const AtendimentoArquivo& atendimento);

// A record of an establishment file and the line it came from.
struct RegistroLido
{
    qint64 linha = 0;
    AtendimentoArquivo atendimento;
};

// The records of an establishment file (.VYX), read whole before anything is stored; blank lines
// are skipped. False, with "Linha: N" and the reason in `erro` (and no record), at the first line
// that holds no record: no line of a text file, a type other than "I" and "C", cut short, a value
// Ler refuses, a competence that is no month, or a consolidated record (procedure, competence,
// payment source and operator) that an earlier line already holds.
bool LerArquivoEstabelecimento(QIODevice& origem, std::vector<RegistroLido>& registros, QString& erro);

} // namespace ArquivoRemessa
