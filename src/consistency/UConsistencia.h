#pragma once

#include "data/Connection.h"
#include "data/PreparedStatements.h"
#include "rules/UFuncoes.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

// The rules that judge one stored care record against the reference tables of a competence. They
// never change the record; they answer its errors, in rule order, each a message code and its
// complement. The run numbers them 1, 2, 3 … per record and stores them with the record's status.

struct ErroConsistencia
{
    int codigo = 0;
    QString complemento;

    friend bool operator==(const ErroConsistencia&, const ErroConsistencia&) = default;
};

// What the rules know of the run: the establishment (programme adhesion) and the program's today.
struct ContextoConsistencia
{
    QString vrak;
    QDate hoje;
};

class UConsistencia
{
public:
    UConsistencia(db::Connection& principal, db::Connection& tabs, ContextoConsistencia contexto);

    // Reads the reference sets the rules consult and the procedure table valid in the competence
    // (YYYYMM); once per run, before the first record.
    void AbrirCompetencia(const QString& competencia);
    const QString& Competencia() const { return competencia_; }

    // The errors of the record (its row and its patient read afresh); empty when it passes every
    // rule. Database errors reach the caller.
    std::vector<ErroConsistencia> ConsistirAtendimento(qint64 sqAtendimento);

private:
    struct Registro;
    std::optional<Registro> lerRegistro(qint64 sqAtendimento);
    // The rules, in the order their errors are numbered.
    void regraProcedimento(const Registro& r, std::vector<ErroConsistencia>& e);
    static void regraQuantidade(const Registro& r, std::vector<ErroConsistencia>& e);
    void regraFonteRemuneracao(const Registro& r, std::vector<ErroConsistencia>& e);
    void regraOperadora(const Registro& r, std::vector<ErroConsistencia>& e);
    static void regraDataAdmissao(const Registro& r, std::vector<ErroConsistencia>& e);
    void regrasPaciente(const Registro& r, std::vector<ErroConsistencia>& e);
    void regraDataNascimento(const Registro& r, std::vector<ErroConsistencia>& e) const;
    static void regraModalidade(const Registro& r, std::vector<ErroConsistencia>& e);
    void regraCidPrincipal(const Registro& r, std::vector<ErroConsistencia>& e);
    void regraCidSecundario(const Registro& r, std::vector<ErroConsistencia>& e) const;
    static void regraCnpjs(const Registro& r, std::vector<ErroConsistencia>& e);
    static void regraDataSaida(const Registro& r, std::vector<ErroConsistencia>& e);
    static void regraDiasUti(const Registro& r, std::vector<ErroConsistencia>& e);
    void regraMotivoSaida(const Registro& r, std::vector<ErroConsistencia>& e) const;
    static void regraDocumentoObito(const Registro& r, std::vector<ErroConsistencia>& e);
    static void regraNascidos(const Registro& r, std::vector<ErroConsistencia>& e);
    void regraSobreposicao(const Registro& r, std::vector<ErroConsistencia>& e);
    // The answer of a reference question, asked once per run: a month repeats the same few thousand
    // procedures, municipalities and operators over its records.
    bool lembrar(const QString& chave, const std::function<bool()>& pergunta);

    db::Connection& principal_;
    ContextoConsistencia contexto_;
    UFuncoes::Consultas consultas_;
    db::PreparedStatements leitura_;
    db::Query* ler_ = nullptr;
    QString competencia_;
    std::map<QString, QString> procedimentos_; // the competence's table: code -> TP_ZYV
    std::set<QString> cids_;
    std::set<QString> motivos_;
    QHash<QString, bool> respostas_;
};
