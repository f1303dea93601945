#pragma once

#include "rules/UFuncoes.h"
#include "transfer/ExportacaoTroca.h"

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// The imports of the exchange files. Each line is checked; a refused line is told in the message
// memo with its reasons and counted, and the run goes on. Every write of a run goes in one
// transaction of its own, committed once after the last line: a line is stored whole (record,
// patient and declarations together) or not at all, and a database failure, like a crash, leaves
// nothing of the run behind. A file that is not a text of the exchange layouts (another encoding,
// a patient file without its header) is refused before anything is read from it.
//
// The memo lines go to `registrar` as they are made and are kept in the result as well.

struct ResultadoImportacaoTroca
{
    enum Situacao {
        Concluida,
        ArquivoNaoInformado,
        NaoEncontrado,
        Vazio,           // a care file without lines
        ArquivoInvalido, // nothing read: `motivo` says why
        Interrompida,    // a line could not be stored: nothing of the run stays (`linhaInterrompida`, `motivo`)
        Falhou,          // the file could not be read (`motivo`)
    };
    Situacao situacao = Concluida;
    qint64 totalLinhas = 0; // lines of the file (the header aside), blank ones included
    qint64 semErro = 0;     // lines stored
    qint64 comErro = 0;     // refused lines; for consolidated files, the errors found
    qint64 linhaInterrompida = 0;
    QString motivo;
    QStringList mensagens;  // the memo, in order
};

// The box the user is told of an import's result.
UFuncoes::Aviso AvisoImportacao(const ResultadoImportacaoTroca& r);

// Patients: inserted, or updated by their record number. A field the file leaves blank or as zeros
// keeps the value stored, so an import never clears a patient.
class ImportacaoPaciente
{
public:
    explicit ImportacaoPaciente(db::Connection& principal) : principal_(principal) {}

    ResultadoImportacaoTroca Executar(const QString& arquivo, const AcompanhamentoTroca& a = {});

private:
    db::Connection& principal_;
};

// Individual care records, each with its patient (which it replaces) and its live-birth
// declarations; a line takes the place of one record of the same competence and record number
// stored before the run. `vrak` is the registered establishment's code: a line of another one is
// refused.
class ImportacaoAtendimentoIndividualizado
{
public:
    ImportacaoAtendimentoIndividualizado(db::Connection& principal, db::Connection& tabs, QString vrak);

    ResultadoImportacaoTroca Executar(const QString& arquivo, const AcompanhamentoTroca& a = {});

private:
    db::Connection& principal_;
    db::Connection& tabs_;
    QString vrak_;
};

// Consolidated care records, each line a new record.
class ImportacaoAtendimentoConsolidado
{
public:
    ImportacaoAtendimentoConsolidado(db::Connection& principal, db::Connection& tabs, QString vrak);

    ResultadoImportacaoTroca Executar(const QString& arquivo, const AcompanhamentoTroca& a = {});

private:
    db::Connection& principal_;
    db::Connection& tabs_;
    QString vrak_;
};
