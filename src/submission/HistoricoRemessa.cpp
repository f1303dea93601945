/*
 * Reads and writes the TB_REMESSA submission history. The free functions work inside the caller's
 * transaction: TotalizarHistorico fills a row's counts from TB_ATENDIMENTO, then InserirHistorico
 * inserts the row, moving its time past any row already stored at or after it. HistoricoRemessas
 * keeps three prepared queries on a read-only transaction of its own. Each question binds its
 * query, reads through ler or primeira, and commits that transaction at once, so the next question
 * sees rows committed in between. remessaDaLinha turns every fetched row into a HistoricoRemessa.
 */
#include "submission/HistoricoRemessa.h"

namespace {

// Newest first by date, then by time within the day; rows of different numbers are mixed in that
// order.
const QString kLista = QStringLiteral(
    "SELECT * FROM TB_REMESSA WHERE DT_CMPT = :CMPT AND TP_REMESSA = :TIPO"
    " ORDER BY DT_REMESSA DESC, HR_REMESSA DESC");
// The whole key of a row; primeira keeps only the first row fetched.
const QString kLinha = QStringLiteral(
    "SELECT * FROM TB_REMESSA WHERE NU_REMESSA = :NUM AND DT_CMPT = :CMPT AND TP_REMESSA = :TIPO"
    " AND DT_REMESSA = :DATA AND HR_REMESSA = :HORA");
// Same order as kLista but narrowed to one number, so the first row fetched is the latest
// generation or import of that number.
const QString kUltima = QStringLiteral(
    "SELECT * FROM TB_REMESSA WHERE NU_REMESSA = :NUM AND DT_CMPT = :CMPT AND TP_REMESSA = :TIPO"
    " ORDER BY DT_REMESSA DESC, HR_REMESSA DESC");

qint64 inteiro(const db::Row& linha, const char* coluna)
{
    return linha[QLatin1String(coluna)].toInt();
}

// Text columns are trimmed, so trailing spaces of the stored values never reach comparisons or the
// screen. Any TP_REMESSA other than "I" is read as Gerada, including a blank one.
HistoricoRemessa remessaDaLinha(const db::Row& l)
{
    HistoricoRemessa r;
    r.numero = l[QStringLiteral("NU_REMESSA")].toString().trimmed();
    r.competencia = l[QStringLiteral("DT_CMPT")].toString().trimmed();
    r.tipo = l[QStringLiteral("TP_REMESSA")].toString().trimmed() == u"I" ? TipoRemessa::Recebida : TipoRemessa::Gerada;
    r.data = l[QStringLiteral("DT_REMESSA")].toDate();
    r.hora = l[QStringLiteral("HR_REMESSA")].toTime();
    r.atendimentosAmbulatoriais = inteiro(l, "QT_ATENDIMENTO_AMBULATORIAL");
    r.procedimentosAmbulatoriais = inteiro(l, "QT_PROCEDIMENTO_AMBULATORIAL");
    r.atendimentosHospitalares = inteiro(l, "QT_ATENDIMENTO_HOSPITAL");
    r.registrosConsolidados = inteiro(l, "QT_REGISTRO_CONSOLIDADO");
    r.atendimentosConsolidados = inteiro(l, "QT_ATENDIMENTO_CONSOLIDADO");
    r.totalAtendimentos = inteiro(l, "QT_TOTAL_ATENDIMENTO");
    r.registrosLidos = inteiro(l, "QT_REGISTRO_LIDO");
    r.registrosInseridos = inteiro(l, "QT_REGISTRO_INSERIDO");
    r.situacao = l[QStringLiteral("ST_REMESSA")].toString().trimmed();
    return r;
}

} // namespace

// The inverse of the reading in remessaDaLinha: Recebida is "I", Gerada is "E".
QString CodigoTipoRemessa(TipoRemessa tipo)
{
    return tipo == TipoRemessa::Recebida ? QStringLiteral("I") : QStringLiteral("E");
}

// Only a generated row with no records read counts; a received row with zero reads does not.
bool SemMovimento(const HistoricoRemessa& remessa)
{
    return remessa.tipo == TipoRemessa::Gerada && remessa.registrosLidos == 0;
}

// One aggregate over the competence. `condicaoSituacao` is appended after "AND" as SQL text, not
// bound, so it must be a whole predicate. Example: records I/01 with QT 3 and exit, I/01 with QT 4
// and no exit, I/02, and C with QT 10 give 1, 7, 1, 1, 10 and COUNT 4.
void TotalizarHistorico(db::Connection& principal, db::Transaction& transacao, HistoricoRemessa& remessa,
                        const QString& condicaoSituacao)
{
    db::Query totais(principal, transacao,
                     QStringLiteral("SELECT"
                                    " COUNT(CASE WHEN TP_ATENDIMENTO = 'I' AND CO_MODALIDADE = '01' AND DT_SAIDA IS NOT NULL THEN 1 END),"
                                    " COALESCE(SUM(CASE WHEN TP_ATENDIMENTO = 'I' AND CO_MODALIDADE = '01' THEN QT_ATENDIMENTO END), 0),"
                                    " COUNT(CASE WHEN TP_ATENDIMENTO = 'I' AND CO_MODALIDADE = '02' THEN 1 END),"
                                    " COUNT(CASE WHEN TP_ATENDIMENTO = 'C' THEN 1 END),"
                                    " COALESCE(SUM(CASE WHEN TP_ATENDIMENTO = 'C' THEN QT_ATENDIMENTO END), 0),"
                                    " COUNT(*)"
                                    " FROM TB_ATENDIMENTO WHERE DT_CMPT = :CMPT AND ")
                         + condicaoSituacao);
    totais.bind(QStringLiteral("CMPT"), remessa.competencia);
    // An aggregate with no GROUP BY returns exactly one row, even when no record matches, so the
    // fetched row is dereferenced without a check.
    const db::Row t = *totais.fetchOne();
    remessa.atendimentosAmbulatoriais = t.at(0).toInt();
    remessa.procedimentosAmbulatoriais = t.at(1).toInt();
    remessa.atendimentosHospitalares = t.at(2).toInt();
    remessa.registrosConsolidados = t.at(3).toInt();
    remessa.atendimentosConsolidados = t.at(4).toInt();
    // Quantities for ambulatory and consolidated, but a record count for hospital: in the example
    // above, 7 + 1 + 10 = 18.
    remessa.totalAtendimentos =
        remessa.procedimentosAmbulatoriais + remessa.atendimentosHospitalares + remessa.atendimentosConsolidados;
    // Counts every record meeting the condition, including those of no kind counted above.
    remessa.registrosInseridos = t.at(5).toInt();
}

void InserirHistorico(db::Connection& principal, db::Transaction& transacao, HistoricoRemessa& h)
{
    const QString tipo = CodigoTipoRemessa(h.tipo);
    // The latest time already used by the same number, competence, type and day.
    db::Query ultimaHora(principal, transacao,
                         QStringLiteral("SELECT MAX(HR_REMESSA) FROM TB_REMESSA WHERE NU_REMESSA = :NUM AND DT_CMPT = :CMPT"
                                        " AND TP_REMESSA = :TIPO AND DT_REMESSA = :DATA"));
    ultimaHora.bind({{QStringLiteral("NUM"), h.numero}, {QStringLiteral("CMPT"), h.competencia},
                     {QStringLiteral("TIPO"), tipo}, {QStringLiteral("DATA"), h.data}});
    // MAX over no rows is null, and then the time is kept. Example: 10:15:30.000 stored and h.hora
    // also 10:15:30.000 gives 10:15:30.001. `h` is changed, so the caller holds the time actually
    // inserted.
    if (const db::Value ultima = ultimaHora.fetchOne()->at(0); !ultima.isNull() && ultima.toTime() >= h.hora)
        h.hora = ultima.toTime().addMSecs(1);
    db::Query historico(principal, transacao,
                        QStringLiteral("INSERT INTO TB_REMESSA (NU_REMESSA, DT_CMPT, TP_REMESSA, DT_REMESSA, HR_REMESSA,"
                                       " QT_ATENDIMENTO_AMBULATORIAL, QT_PROCEDIMENTO_AMBULATORIAL, QT_ATENDIMENTO_HOSPITAL,"
                                       " QT_REGISTRO_CONSOLIDADO, QT_ATENDIMENTO_CONSOLIDADO, QT_TOTAL_ATENDIMENTO,"
                                       " QT_REGISTRO_LIDO, QT_REGISTRO_INSERIDO, ST_REMESSA)"
                                       " VALUES (:NUM, :CMPT, :TIPO, :DATA, :HORA, :A, :P, :H, :RC, :C, :TOTAL, :LIDOS,"
                                       " :INSERIDOS, :ST)"));
    historico.bind({{QStringLiteral("NUM"), h.numero}, {QStringLiteral("CMPT"), h.competencia},
                    {QStringLiteral("TIPO"), tipo}, {QStringLiteral("DATA"), h.data},
                    {QStringLiteral("HORA"), h.hora}, {QStringLiteral("A"), h.atendimentosAmbulatoriais},
                    {QStringLiteral("P"), h.procedimentosAmbulatoriais}, {QStringLiteral("H"), h.atendimentosHospitalares},
                    {QStringLiteral("RC"), h.registrosConsolidados}, {QStringLiteral("C"), h.atendimentosConsolidados},
                    {QStringLiteral("TOTAL"), h.totalAtendimentos}, {QStringLiteral("LIDOS"), h.registrosLidos},
                    {QStringLiteral("INSERIDOS"), h.registrosInseridos}, {QStringLiteral("ST"), h.situacao}});
    historico.execute();
}

// leitura_ is declared before the queries, so it exists when they are prepared on it.
HistoricoRemessas::HistoricoRemessas(db::Connection& principal)
    : leitura_(principal, db::Transaction::Access::ReadOnly),
      lista_(principal, leitura_, kLista),
      linha_(principal, leitura_, kLinha),
      ultima_(principal, leitura_, kUltima)
{
}

std::vector<HistoricoRemessa> HistoricoRemessas::Listar(const QString& competencia, TipoRemessa tipo)
{
    // Binding again replaces the previous call's competence and type.
    lista_.bind({{QStringLiteral("CMPT"), competencia}, {QStringLiteral("TIPO"), CodigoTipoRemessa(tipo)}});
    return ler(lista_);
}

std::optional<HistoricoRemessa> HistoricoRemessas::Localizar(const HistoricoRemessa& chave)
{
    // Time is part of the key, so a row moved on by InserirHistorico is found only with its moved
    // time.
    linha_.bind({{QStringLiteral("NUM"), chave.numero},
                 {QStringLiteral("CMPT"), chave.competencia},
                 {QStringLiteral("TIPO"), CodigoTipoRemessa(chave.tipo)},
                 {QStringLiteral("DATA"), chave.data},
                 {QStringLiteral("HORA"), chave.hora}});
    return primeira(linha_);
}

std::optional<HistoricoRemessa> HistoricoRemessas::Ultima(const QString& numero, const QString& competencia,
                                                          TipoRemessa tipo)
{
    ultima_.bind({{QStringLiteral("NUM"), numero},
                  {QStringLiteral("CMPT"), competencia},
                  {QStringLiteral("TIPO"), CodigoTipoRemessa(tipo)}});
    return primeira(ultima_);
}

// Every row is read, then the cursor is closed before the commit.
std::vector<HistoricoRemessa> HistoricoRemessas::ler(db::Query& consulta)
{
    std::vector<HistoricoRemessa> linhas;
    consulta.open();
    while (consulta.next())
        linhas.push_back(remessaDaLinha(consulta.row()));
    consulta.close();
    // Nothing stays open between two questions: the next one sees whatever was saved meanwhile.
    leitura_.commit();
    return linhas;
}

std::optional<HistoricoRemessa> HistoricoRemessas::primeira(db::Query& consulta)
{
    // Only the first row is fetched. The commit comes before the check, so the read transaction is
    // closed whether a row was found or not.
    const std::optional<db::Row> linha = consulta.fetchOne();
    leitura_.commit();
    if (!linha)
        return std::nullopt;
    return remessaDaLinha(*linha);
}
