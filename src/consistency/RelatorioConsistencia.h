#pragma once

#include "data/Connection.h"
#include "print/ListagensReferencia.h"
#include "print/Relatorio.h"

#include <QDate>
#include <QString>
#include <memory>
#include <vector>

class QIODevice;

// The error report of a competence: the errors the last verification stored for each of its care
// records, one group per record and one line per error, with the message text of the reference
// database. The same rows feed the printed report, its PDF and the CSV of the command line.

// One stored error and what is printed of its record.
struct ErroRelatorioConsistencia
{
    qint64 atendimento = 0;    // SQ_ATENDIMENTO
    QString prontuario;        // NU_PRONTUARIO as stored
    QString paciente;          // NO_PACIENTE of that record number; empty when none
    QDate admissao;            // null when not set
    QDate saida;
    QString tipo;              // TP_ATENDIMENTO
    QString modalidade;        // CO_MODALIDADE
    qint64 numero = 0;         // SQ_CONSISTENCIA, from 1 within a record
    qint64 codigo = 0;         // CO_MENSAGEM
    QString mensagem;          // DS_MENSAGEM; empty for a code the reference database lacks
    QString complemento;       // DS_COMPLEMENTO
};

namespace consistencia {

inline QString TituloRelatorio() { return QStringLiteral("Relatório de Consistência - Erros"); }
inline QString SemDados() { return QStringLiteral("NÃO EXISTEM DADOS PARA ESTE RELATÓRIO!"); }

// How the report prints a record's fields.
QString ExibirProntuario(const QString& prontuario);  // without its leading zeros
QString ExibirTipoAtendimento(const QString& tipo);   // "I" INDIVIDUALIZADO, anything else CONSOLIDADO
QString ExibirModalidade(const QString& modalidade);  // "01" AMBULATORIAL, "02" HOSPITALAR, else the code

// The errors stored for the records of the competence (YYYYMM), by record and then by error number.
// Each message code is asked of the reference database once. Database errors reach the caller.
std::vector<ErroRelatorioConsistencia> LerErros(db::Connection& principal, db::Connection& tabs,
                                                const QString& competencia);

// The errors stored for one care record, read as the report reads them, for a window that asks again
// each time its current record changes: the statement is prepared once and each message code is
// asked of the reference database once for as long as this lives.
class ErrosDoAtendimento
{
public:
    ErrosDoAtendimento(db::Connection& principal, db::Connection& tabs);
    ~ErrosDoAtendimento();
    ErrosDoAtendimento(const ErrosDoAtendimento&) = delete;
    ErrosDoAtendimento& operator=(const ErrosDoAtendimento&) = delete;

    // By error number; empty for a record with none stored. Database errors reach the caller.
    std::vector<ErroRelatorioConsistencia> Ler(qint64 atendimento);

private:
    struct Leitura;
    std::unique_ptr<Leitura> leitura_;
};

// The printed report of those errors; `competencia` is YYYYMM and is printed as MM/YYYY.
rel::Relatorio MontarRelatorio(const std::vector<ErroRelatorioConsistencia>& erros, const QString& competencia,
                               const rel::CabecalhoPagina& cabecalho);

// Reads and lays out the report of a competence, or says that there is nothing to print
// ("AVISO", information icon).
rel::ListagemPreparada PrepararRelatorio(db::Connection& principal, db::Connection& tabs, const QString& competencia,
                                         const rel::CabecalhoPagina& cabecalho);

// The errors as CSV for spreadsheets: UTF-8 with a byte order mark, ";" between fields, CR LF after
// each line, a header line, then one line per error with the texts the printed report shows. A field
// holding ";", a quote or a line break is quoted, its quotes doubled. False when the device refused
// the bytes.
bool GravarCsv(const std::vector<ErroRelatorioConsistencia>& erros, QIODevice& saida);

} // namespace consistencia
