#pragma once

#include "submission/ArquivoRemessa.h"
#include "records/AtendimentoArquivo.h"
#include "submission/GravadorTexto.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <optional>

// The exchange files that carry patients and care records from one installation of the
// establishment to another: Windows-1252 text, every line ended by CR LF, fixed-width fields.
//
// - patients: a header line (the version and the file's marker), then one line of 167 characters
//   per patient;
// - individual care records: no header, one line of 604 characters per record, its patient and its
//   live-birth declarations included;
// - consolidated care records: no header, one line of 35 characters per record.
//
// An absent value travels as zeros (codes, numbers, dates) or blanks (texts) of its width. A value
// wider than its field is never cut and never allowed to push the fields after it out of place:
// the record is refused, named.
namespace ArquivoTroca {

inline constexpr int LarguraPaciente = Layouts::TrocaPaciente.largura();
inline constexpr int LarguraIndividual = Layouts::TrocaIndividualizado.largura();
inline constexpr int LarguraConsolidado = Layouts::TrocaConsolidado.largura();

// What a reader needs of a line: a patient line and a consolidated line whole (both end in a code
// written as zeros when empty), an individual line up to its block of live-birth declarations (the
// generic description, written last, may have lost its trailing blanks).
inline constexpr LayoutRegistro LayoutPaciente{LarguraPaciente, LarguraPaciente};
inline constexpr LayoutRegistro LayoutIndividual{LarguraIndividual, Layouts::TrocaIndividualizado.campo("NU_DNV").fim()};
inline constexpr LayoutRegistro LayoutConsolidado{LarguraConsolidado, LarguraConsolidado};

// The program's version as the header writes it ("2033"): the files are written with it, and a
// header from it onwards is taken without looking at its marker.
int VersaoArquivo();

// What a patient file carries after the version, so that an older file is told from any text file
// that happens to begin with four digits. Eight capital letters and "$"; nothing else spells it.
inline const QString MarcadorPaciente = QStringLiteral("PACIENTE$");

// "2033PACIENTE$"
QString CabecalhoPaciente();
// The first four characters are a number; below the version the marker must follow it exactly.
bool CabecalhoPacienteValido(const QString& linha);

// --- Writing ---

// The patient's line; `prontuario` is its NU_PRONTUARIO.
LinhaGerada LinhaPaciente(const QString& prontuario, const PacienteArquivo& paciente);
// The record's line, individual or consolidated as its TP_ATENDIMENTO says; `vrak` is the
// establishment's code, written unchanged. A record without its patient row gets blanks and zeros
// in the patient's columns, so every line keeps its width.
LinhaGerada LinhaAtendimento(const AtendimentoArquivo& atendimento, const QString& vrak);

// Writes exchange lines to a device; the first record that does not fit, or that the code page
// cannot hold, stops it, named, and nothing more is written.
class GravadorArquivoTroca
{
public:
    explicit GravadorArquivoTroca(QIODevice& destino) : texto_(destino) {}

    bool CabecalhoPaciente();
    bool Paciente(const QString& prontuario, const PacienteArquivo& paciente);
    bool Atendimento(const AtendimentoArquivo& atendimento, const QString& vrak);
    // Hands what a file still buffers to the system; call before closing.
    bool Concluir();

    QString errorString() const { return erro_; }

private:
    bool escrever(const LinhaGerada& linha, const QString& registro);
    bool falhar(const QString& erro);

    GravadorTexto texto_;
    QString erro_;
};

// --- Reading ---

// Reads all lines of an exchange file, blank ones included (as empty texts). A damaged file is
// refused as a whole before anything is stored rather than loaded in part or with garbled names:
// the first line that is no line of a text file (another encoding, a control character), or that
// is cut short of its layout, makes errorString() name it. The header of a patient file is not
// held to the layout of the patients.
class LeitorArquivoTroca
{
public:
    LeitorArquivoTroca(QIODevice& origem, const LayoutRegistro& layout, bool comCabecalho = false)
        : origem_(origem), layout_(layout), comCabecalho_(comCabecalho)
    {
    }

    bool LerLinhas(QStringList& linhas);
    QString errorString() const { return erro_; }

private:
    QIODevice& origem_;
    LayoutRegistro layout_;
    bool comCabecalho_;
    QString erro_;
};

// The fields of a patient line, as the import takes them: trimmed, and the record number, health
// card, birth date, municipality and postal code brought back to their widths with "0" in front.
struct CamposPaciente
{
    QString prontuario, qev, nome, nascimento, sexo, logradouro, numero, complemento, municipio, uf, cep;
};
CamposPaciente LerPaciente(const QString& linha);

// The fields of a consolidated line, trimmed and brought back to their widths with "0" in front;
// an individual line begins with the same ones.
struct CamposConsolidado
{
    QString tipo, vrak, competencia, procedimento, quantidade, fonte, operadora;
};
CamposConsolidado LerConsolidado(const QString& linha);

// The fields of an individual line, as the import checks and stores them: trimmed, codes and
// numbers brought back to their widths with "0" in front.
struct CamposIndividual : CamposConsolidado
{
    QString admissao, saida, modalidade, motivoSaida, dias, cidPrincipal, cidSecundario, cnpj, cnpjFonte,
        beneficiario, documentoObito, tiss, prontuario, qev, nome, nascimento, sexo, logradouro, numero,
        complemento, cep, municipio, uf, registrosCivis, descricaoGenerico;
    QStringList dnvs; // the five slots, trimmed
};
CamposIndividual LerIndividual(const QString& linha);

// The record the individual line stores: zeros and blanks are absent values, dates that do not
// convert are left out, numbers that are not numbers count 0. The patient is absent when the line's
// patient block is all blanks and zeros (a record exported without its patient row).
AtendimentoArquivo AtendimentoIndividual(const CamposIndividual& campos);

// A YYYYMMDD field: not set when all zeros, or when it is no date.
QDate DataDoCampo(const QString& campo);

} // namespace ArquivoTroca
