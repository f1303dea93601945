#pragma once

#include "data/Connection.h"
#include "registers/AvaliacaoCampo.h"
#include "rules/UFuncoes.h"

#include <QString>
#include <memory>

namespace db {
class EditCopy;
class QueryModel;
}

// A patient as the entry page shows it: the birth date as typed ("dd/mm/yyyy", separators kept) and
// the sex as shown ("MASCULINO", "FEMININO" or empty).
struct DadosPaciente
{
    QString prontuario;
    QString qev;
    QString nome;
    QString nascimento;
    QString sexo;
    QString logradouro;
    QString numero;
    QString complemento;
    QString cep;
    QString municipio;
    QString uf;
};

enum class CampoPaciente { Prontuario, Qev, Nome, Nascimento, Sexo, Logradouro, Cep, Municipio, Uf };

// Rules run when a field is left.
QString NormalizarProntuario(const QString& texto); // left-filled with "0" to 12 characters
AvaliacaoCampo AvaliarQev(const QString& texto);
AvaliacaoCampo AvaliarNomePaciente(const QString& texto);
AvaliacaoCampo AvaliarNascimento(const QString& texto);
AvaliacaoCampo AvaliarLogradouroPaciente(const QString& texto);
// A CEP of TB_CEP hands back its municipality and state; an unknown one warns and changes nothing.
AvaliacaoCampo AvaliarCepPaciente(UFuncoes::Consultas& consultas, const QString& cep, QString& municipio, QString& uf);
AvaliacaoCampo AvaliarMunicipioPaciente(UFuncoes::Consultas& consultas, const QString& codigo);

// Everything a save requires, each text numbered "01) ...", in the order the list shows it.
Falhas<CampoPaciente> ValidarPaciente(UFuncoes::Consultas& consultas, const DadosPaciente& dados);

// The messages of a failed write, by the class of the database error (ClassificarErroBanco).
QString MensagemGravacaoPaciente(int classe);
QString MensagemExclusaoPaciente(int classe);

// The search list's criteria: "NOME", "PRONTUARIO", "QEV".
enum class CriterioPaciente { Nome, Prontuario, Qev };
QString ColunaCriterio(CriterioPaciente criterio);

// The register's work without a window. The list (base statement, the current condition, the
// current order) is read in batches as it is scrolled, so a register of any size opens at once;
// the copy holds only the patient being entered or changed, which the entry page edits.
class CadastroPaciente
{
public:
    CadastroPaciente(db::Connection& principal, db::Connection& tabs);
    ~CadastroPaciente();

    db::QueryModel& Lista() const { return *lista_; }
    db::EditCopy& Copia() const { return *copia_; }
    UFuncoes::Consultas& Consultas() { return consultas_; }

    // The list. The search text reaches the database as a parameter, accents removed and trimmed;
    // an empty text removes the condition.
    void Pesquisar(CriterioPaciente criterio, const QString& texto);
    void LimparCondicao();
    void DefinirOrdem(CriterioPaciente criterio);
    void Carregar();
    // Drops every pending change and reads the whole list again in name order.
    void Localizar();
    QString Instrucao() const; // the statement the list was read with
    int Linhas() const;        // rows of the list read so far: one batch at least, when there are
    QString ProntuarioDaLinha(int linha) const;

    // An empty list and a copy with one new row.
    void Novo();
    // The list row's patient in edit mode; false for an empty list, or when that patient is no
    // longer stored.
    bool Alterar(int linha);

    // The prontuário typed for a new patient: a free number gives a new row carrying it
    // (Livre); the number of a stored patient leaves that patient current (Existente), and the
    // window asks whether to go on with it (SubstituirExistente) or with a new row (NovoComNumero).
    enum class Prontuario { Livre, Existente };
    Prontuario LocalizarProntuario(const QString& prontuario);
    void SubstituirExistente();
    void NovoComNumero(const QString& prontuario);

    DadosPaciente Dados() const; // of the current row
    // Drops the row being entered and every pending change.
    void Descartar();

    struct Resultado
    {
        enum Situacao { Concluido, Invalido, Recusado, Falhou };
        Situacao situacao = Concluido;
        Falhas<CampoPaciente> falhas; // Invalido
        int classe = -1;              // Falhou: class of the database error
        QString mensagem;             // Recusado, Falhou: what to tell the user
    };
    // Validates and writes the current row. Without a current row (nothing opened, as an import
    // calls it) the stored patient with that prontuário is changed, or a new one is written. On a
    // database error the transaction is rolled back and the row is in edit mode again; when someone
    // else changed the patient since it was read, the list is read again on that patient, whose
    // stored data are then current.
    Resultado Gravar(const DadosPaciente& dados);

    // Why the list row cannot be deleted, or nothing: a patient some care record refers to stays.
    // Care records may arrive before their patient (imports) and are judged without one, so this is
    // a rule of the register, not a key of the database.
    QString ImpedimentoExclusao(int linha);
    // Deletes the list row and makes it permanent; the list is read again without condition. A
    // patient with care records is refused (Recusado) and stays.
    Resultado Excluir(int linha);

private:
    void escrever(const DadosPaciente& dados);
    // The copy on that patient alone (no row when there is none).
    void recarregarProntuario(const QString& prontuario);
    void copiaVazia();

    db::Connection& principal_;
    UFuncoes::Consultas consultas_;
    std::unique_ptr<db::QueryModel> lista_;
    std::unique_ptr<db::EditCopy> copia_;
    QString condicao_;
    db::Params parametros_;
    QString ordem_ = QStringLiteral("NO_PACIENTE");
};
