#pragma once

#include "registers/CadastroPaciente.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace UFuncoes {
class Consultas;
}
namespace db {
class PreparedStatements;
}

// What the care-record windows, the imports and the command line share about one care record: the
// values as typed, the rules judged when a field is left, the whole-record checks of a save and the
// columns a save writes. No window and no message box here: every rule answers what to tell the
// user and where the focus goes.

// --- Codes that drive the rules ---

// Childbirth procedures: their records carry the live-birth declarations (DNV). The test is a
// substring test on the typed code, so the beginning of one of these codes counts too.
bool ProcedimentoDeParto(const QString& procedimento);
// Discharge reasons of a death: the death document belongs to them.
bool MotivoDeObito(const QString& motivo);
// "YYYYMM" of a "dd/mm/yyyy" text, as typed (no check).
QString CompetenciaDoTexto(const QString& data);
// A date as typed in a masked field: filled when a digit is left after removing the separators.
bool DataPreenchida(const QString& data);

// Whether a table procedure asks for a main CID in the competence: it lists main CIDs there, or,
// for the procedures of group "02", its detail "048" says so.
bool CidPrincipalExigido(UFuncoes::Consultas& consultas, const QString& procedimento, const QString& competencia);

// --- The individual care record as the entry page holds it ---

struct DadosAtendimento
{
    DadosPaciente paciente; // its prontuário is the header's
    QString admissao;       // dates "dd/mm/yyyy" as typed (blanks as spaces); empty when untouched
    QString procedimento;   // the code's digits, without the mask's separators
    QString descricaoGenerico;
    QString modalidade;
    QString quantidade;
    QString cidPrincipal;
    QString cidSecundario;
    QString fonte;
    QString cnpjFonte; // the public consortium's CNPJ (payment source "13")
    QString tiss;
    QString operadora;
    QString cnpjOperadora;
    QString beneficiario;
    QString saida;
    QString diasUti;
    QString motivoSaida;
    QString documentoObito;
    std::array<QString, 5> dnv;
};

// The stored patient of a prontuário as the entry page shows it (birth date "dd/mm/yyyy", sex as
// "MASCULINO"/"FEMININO"); none when there is no such patient.
std::optional<DadosPaciente> LerPaciente(db::PreparedStatements& principal, const QString& prontuario);

// The fields the rules and the save name, so the window knows where the focus goes.
enum class CampoAtendimento {
    Prontuario, Admissao,
    Qev, Nome, Nascimento, Sexo, Logradouro, Numero, Complemento, Cep, Municipio, Uf,
    Procedimento, DescricaoGenerico, Modalidade, Quantidade, CidPrincipal, CidSecundario, Fonte, CnpjFonte,
    Tiss, Operadora, CnpjOperadora, Beneficiario, Saida, DiasUti, MotivoSaida, DocumentoObito,
    Dnv1, Dnv2, Dnv3, Dnv4, Dnv5,
};

// What the entry page shows besides the values.
struct EstadoDigitacao
{
    QString tipoProcedimento;  // TP_ZYV of the procedure last looked up: "S", "N", or empty
    bool parto = false;        // the childbirth page and its "Avançar"
    bool alta = false;         // the discharge group (hospital modality)
    bool quantidadeFixa = false; // quantity "1", read-only (hospital modality)
    bool obito = false;        // the death-document field
    QString prontuarioCarregado; // the patient on the page belongs to this prontuário
};

// The answer of a field rule: warnings in the order they are shown ("AVISO" unless another title
// is given), and where the focus goes: back to the field, to another field, or where the user moved it.
struct RespostaCampo
{
    QStringList avisos;
    QString titulo = QStringLiteral("AVISO");
    bool voltar = false;
    std::optional<CampoAtendimento> foco;

    RespostaCampo& avisar(const QString& texto)
    {
        avisos << texto;
        return *this;
    }
    bool vazia() const { return avisos.isEmpty() && !voltar && !foco; }
};

// The problems a save found, as the error window lists them. A numbered line carries the count of
// lines so far plus one, continuation lines included; `foco` is the field the last check that moves
// the focus named.
template <typename Campo>
struct ListaErros
{
    QStringList linhas;
    std::optional<Campo> foco;

    void numerada(const QString& texto, int digitos = 2)
    {
        linhas << QStringLiteral("%1").arg(linhas.size() + 1, digitos, 10, QLatin1Char('0')) + texto;
    }
    // A numbered line that takes the cursor to its field.
    void numeradaEm(const QString& texto, Campo campo)
    {
        numerada(texto);
        foco = campo;
    }
    void semNumero(const QString& texto) { linhas << texto; }
    bool vazia() const { return linhas.isEmpty(); }
};
using ErrosAtendimento = ListaErros<CampoAtendimento>;

// What the rules know of the run: the establishment (programme adhesion) and the program's today.
struct ContextoAtendimento
{
    QString vrak;
    QDate hoje;
};

// The rules of the individual entry page, each run when its field is left, and the whole-record
// validation of a save. They change the value where a rule rewrites a field, keep the page's
// state (EstadoDigitacao) and ask the reference tables through the caller's Consultas, whose
// statements are prepared once. Database errors reach the caller, except where a rule says.
class RegrasAtendimento
{
public:
    RegrasAtendimento(UFuncoes::Consultas& consultas, ContextoAtendimento contexto);

    const EstadoDigitacao& Estado() const { return estado_; }
    EstadoDigitacao& Estado() { return estado_; }
    const ContextoAtendimento& Contexto() const { return contexto_; }
    UFuncoes::Consultas& Consultas() { return consultas_; }

    // Header.
    RespostaCampo SairCabecalho(const DadosAtendimento& a) const;
    // Pads the prontuário and shows its patient: the stored one, or an empty patient with that
    // number. The patient on the page stays when the number did not change, so what was typed for
    // a new patient is not lost by passing the field again.
    RespostaCampo SairProntuario(DadosAtendimento& a);
    RespostaCampo SairAdmissao(const DadosAtendimento& a) const;

    // Patient page.
    RespostaCampo SairQev(DadosAtendimento& a) const;
    RespostaCampo SairNome(const DadosAtendimento& a) const;
    RespostaCampo SairNascimento(const DadosAtendimento& a) const;
    RespostaCampo SairLogradouro(DadosAtendimento& a) const;
    RespostaCampo SairCep(DadosAtendimento& a);
    RespostaCampo SairMunicipio(DadosAtendimento& a);

    // Care page.
    RespostaCampo SairProcedimento(const DadosAtendimento& a);
    RespostaCampo SairDescricaoGenerico(const DadosAtendimento& a);
    RespostaCampo SairModalidade(DadosAtendimento& a);
    RespostaCampo SairQuantidade(DadosAtendimento& a) const;
    RespostaCampo SairCidPrincipal(const DadosAtendimento& a);
    RespostaCampo SairCidSecundario(const DadosAtendimento& a);
    RespostaCampo SairFonte(DadosAtendimento& a);
    RespostaCampo SairCnpjFonte(DadosAtendimento& a) const;
    RespostaCampo SairTiss(const DadosAtendimento& a) const;
    RespostaCampo SairOperadora(DadosAtendimento& a);
    RespostaCampo SairCnpjOperadora(DadosAtendimento& a) const;
    RespostaCampo SairBeneficiario(const DadosAtendimento& a) const;

    // Discharge group.
    RespostaCampo SairSaida(const DadosAtendimento& a) const;
    RespostaCampo SairDiasUti(DadosAtendimento& a) const;
    // Any change of the reason hides and empties the death document until the reason is judged.
    void MotivoAlterado(DadosAtendimento& a);
    RespostaCampo SairMotivoSaida(DadosAtendimento& a);
    RespostaCampo SairDocumentoObito(const DadosAtendimento& a) const;

    // What the page shows after a lookup chose a value.
    void ProcedimentoEscolhido(const QString& procedimento, const QString& tipoZyv);
    void ModalidadeEscolhida(DadosAtendimento& a); // as leaving the field does, without warnings
    void MotivoEscolhido(DadosAtendimento& a);

    // Every check of a save, in the order the list shows them. The ambulatory completion (discharge
    // date, reason "18", no UTI days) and the padding of the UTI days stay in the value, whether the
    // save goes on or not.
    ErrosAtendimento ValidarAtendimento(DadosAtendimento& a);

    // The page of a new record, and of a stored one being changed.
    void Novo();
    void Carregado(const DadosAtendimento& a, const QString& tipoZyv);

private:
    bool aderiu(const QString& regra);
    void mostrarAlta(const QString& modalidade);

    // The steps of ValidarAtendimento, in the order of its list.
    static void completarAmbulatorial(DadosAtendimento& a);
    static void conferirPaciente(const DadosPaciente& p, ErrosAtendimento& e);
    static void conferirAdmissaoProcedimentoModalidade(const DadosAtendimento& a, ErrosAtendimento& e);
    static void conferirQuantidade(const DadosAtendimento& a, ErrosAtendimento& e);
    void conferirCidPrincipal(const DadosAtendimento& a, ErrosAtendimento& e);
    void conferirFonteRemuneracao(const DadosAtendimento& a, ErrosAtendimento& e);
    static void conferirSaida(const DadosAtendimento& a, ErrosAtendimento& e);
    static void completarDiasUti(DadosAtendimento& a, ErrosAtendimento& e);
    void conferirModalidadeDoProcedimento(const DadosAtendimento& a, ErrosAtendimento& e);
    static void conferirDnvs(const DadosAtendimento& a, ErrosAtendimento& e);

    UFuncoes::Consultas& consultas_;
    ContextoAtendimento contexto_;
    EstadoDigitacao estado_;
};
