#pragma once

#include "data/Connection.h"
#include "print/Relatorio.h"
#include "submission/HistoricoRemessa.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// The protocol of a submission: a one-page receipt of one history row that the establishment signs
// and keeps. The generation and the import save it as PDF; the history windows preview it.
namespace protocolo {

inline QString TituloExportados() { return QStringLiteral("Protocolo de Atendimentos Exportados"); }
inline QString TituloImportados() { return QStringLiteral("Protocolo de Atendimentos Importados"); }
inline QString MarcaSemMovimento() { return QStringLiteral("*** SEM MOVIMENTO ***"); }

// Everything a protocol prints.
struct DadosProtocolo
{
    HistoricoRemessa remessa;
    QString titulo;
    QString vrak;            // CO_VRAK of the establishment
    QString estabelecimento; // NO_ESTABELECIMENTO
    QDate data;              // the program's "today" (the connection date)
    bool semMovimento = false;
};

// The protocol of `remessa` with the registered establishment; the mark "*** SEM MOVIMENTO ***"
// when the row is a submission without movement. Database errors reach the caller.
DadosProtocolo LerDadosProtocolo(db::Connection& principal, const HistoricoRemessa& remessa, const QString& titulo,
                                 const QDate& dataConexao);

// The page: framed header, establishment, submission, the counts table, the totals, the mark when
// asked, and the signature lines. A4 portrait.
rel::Relatorio MontarProtocolo(const DadosProtocolo& dados);

// Writes the protocol as a PDF file; the folder is created when missing. False, with the message to
// show in `erro`, when the file could not be written.
bool SalvarProtocoloPdf(const DadosProtocolo& dados, const QString& arquivo, QString* erro = nullptr);

// Names of the saved protocols begin with the kind of submission: the generation's with its
// competence (YYYYMM), the import's without.
QString PrefixoProtocoloExportacao(const QString& competencia); // "PROTOCOLO_EXP_<YYYYMM>_"
QString PrefixoProtocoloImportacao();                           // "PROTOCOLO_IMP_"

// Where a protocol saved at `momento` goes: the folder PROTOCOLO beside the program, the prefix,
// the program's version, the date and time as ddmmyyyy_hhmmss, ".pdf" ("_2", "_3"... when taken).
QString ArquivoProtocoloPdf(const QString& pastaSistema, const QString& prefixo, const QDateTime& momento);

} // namespace protocolo
