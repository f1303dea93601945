#pragma once

#include "data/Connection.h"
#include "data/Query.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>
#include <vector>

// Which side of the submission a history row records: TP_REMESSA "E" generated here, "I" imported.
enum class TipoRemessa { Gerada, Recebida };

QString CodigoTipoRemessa(TipoRemessa tipo);

// One row of TB_REMESSA. Several rows may share number, competence and type: one per generation
// or import, told apart by date and time.
struct HistoricoRemessa
{
    QString numero;      // NU_REMESSA: CO_VRAK followed by the competence
    QString competencia; // DT_CMPT, YYYYMM
    TipoRemessa tipo = TipoRemessa::Gerada;
    QDate data;          // DT_REMESSA
    QTime hora;          // HR_REMESSA
    qint64 atendimentosAmbulatoriais = 0;   // QT_ATENDIMENTO_AMBULATORIAL
    qint64 procedimentosAmbulatoriais = 0;  // QT_PROCEDIMENTO_AMBULATORIAL
    qint64 atendimentosHospitalares = 0;    // QT_ATENDIMENTO_HOSPITAL
    qint64 registrosConsolidados = 0;       // QT_REGISTRO_CONSOLIDADO
    qint64 atendimentosConsolidados = 0;    // QT_ATENDIMENTO_CONSOLIDADO
    qint64 totalAtendimentos = 0;           // QT_TOTAL_ATENDIMENTO
    qint64 registrosLidos = 0;              // QT_REGISTRO_LIDO
    qint64 registrosInseridos = 0;          // QT_REGISTRO_INSERIDO
    QString situacao;    // ST_REMESSA: "1" with records, "0" without movement

    friend bool operator==(const HistoricoRemessa&, const HistoricoRemessa&) = default;
};

// A generation that selected no record. An import always read lines, so its row never is one,
// whatever its counts say.
bool SemMovimento(const HistoricoRemessa& remessa);

// The counts of a history row, taken over the competence's records whose status meets
// `condicaoSituacao` (program text, "ST_ATENDIMENTO > '1'"): the generation counts what it exported,
// the import what it loaded. Number, date, time, records read and situation are the caller's.
void TotalizarHistorico(db::Connection& principal, db::Transaction& transacao, HistoricoRemessa& remessa,
                        const QString& condicaoSituacao);

// Inserts the row in `transacao`. A row of the same number, competence, type and day already at or
// after its time moves it just past that one, so two submissions of the same second keep both rows.
void InserirHistorico(db::Connection& principal, db::Transaction& transacao, HistoricoRemessa& remessa);

// The submission history as the history windows, the generation and the import read it. Reads on
// a read-only transaction of its own, so asking never starts or waits on the main one, and sees
// what was committed. Statements are prepared once. Database errors reach the caller.
class HistoricoRemessas
{
public:
    explicit HistoricoRemessas(db::Connection& principal);

    // The rows of a competence (YYYYMM) and type, newest first.
    std::vector<HistoricoRemessa> Listar(const QString& competencia, TipoRemessa tipo);
    // The row with the key of `chave` (number, competence, type, date, time), read again: nothing
    // when it is gone.
    std::optional<HistoricoRemessa> Localizar(const HistoricoRemessa& chave);
    // The newest row of a number, competence and type: the one a new protocol prints.
    std::optional<HistoricoRemessa> Ultima(const QString& numero, const QString& competencia, TipoRemessa tipo);

private:
    std::vector<HistoricoRemessa> ler(db::Query& consulta);
    std::optional<HistoricoRemessa> primeira(db::Query& consulta);

    db::Transaction leitura_;
    db::Query lista_;
    db::Query linha_;
    db::Query ultima_;
};
