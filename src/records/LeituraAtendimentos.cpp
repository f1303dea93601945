/*
 * Walks the records of one competence in two steps. The constructor opens a query that reads only
 * the keys of TB_ATENDIMENTO for the competence. Each Proximo call then advances that query and
 * reads one full record by its key, joined with its patient and carrying a count of its
 * declarations. The three queries are built once, in the constructor, and each Proximo call
 * rebinds them to the current key.
 */
#include "records/LeituraAtendimentos.h"

#include "records/LinhaAtendimento.h"

namespace {

// Builds the key query. The competence is bound as :CMPT and the status condition, when given, is
// added as raw SQL after AND. For example, with TipoESequencial and "ST_ATENDIMENTO >= '2'" the
// query ends "WHERE DT_CMPT = :CMPT AND ST_ATENDIMENTO >= '2' ORDER BY TP_ATENDIMENTO,
// SQ_ATENDIMENTO".
QString consultaChaves(const QString& condicaoSituacao, LeituraAtendimentos::Ordem ordem)
{
    QString sql = QStringLiteral("SELECT SQ_ATENDIMENTO FROM TB_ATENDIMENTO WHERE DT_CMPT = :CMPT");
    if (!condicaoSituacao.isEmpty())
        sql += QStringLiteral(" AND ") + condicaoSituacao;
    return sql + (ordem == LeituraAtendimentos::Ordem::TipoESequencial ? QStringLiteral(" ORDER BY TP_ATENDIMENTO, SQ_ATENDIMENTO")
                                                                        : QStringLiteral(" ORDER BY SQ_ATENDIMENTO"));
}

} // namespace

// The record query selects the declaration count as DECLARACOES, so Proximo can tell from the
// record row alone whether the declarations query is needed.
LeituraAtendimentos::LeituraAtendimentos(db::Connection& principal, db::Transaction& transacao,
                                         const QString& competencia, const QString& condicaoSituacao, Ordem ordem)
    : chaves_(principal, transacao, consultaChaves(condicaoSituacao, ordem)),
      registro_(principal, transacao,
                linha_atendimento::SelecaoComPaciente(
                    QStringLiteral("(SELECT COUNT(*) FROM TB_REGISTRO_CIVIL R WHERE R.SQ_ATENDIMENTO = A.SQ_ATENDIMENTO)"
                                   " AS DECLARACOES"))
                    + QStringLiteral(" WHERE A.SQ_ATENDIMENTO = :SEQ")),
      declaracoes_(principal, transacao,
                   QStringLiteral("SELECT NU_DNV FROM TB_REGISTRO_CIVIL WHERE SQ_ATENDIMENTO = :SEQ ORDER BY SQ_REGISTRO"))
{
    chaves_.bind(QStringLiteral("CMPT"), competencia);
    // The key cursor is opened here, once; Proximo only advances it.
    chaves_.open();
}

std::optional<AtendimentoArquivo> LeituraAtendimentos::Proximo()
{
    while (chaves_.next()) {
        const qint64 sq = chaves_.row().at(0).toInt();
        // The same prepared record query is rebound for each key, so each fetch reads a single
        // row.
        registro_.bind(QStringLiteral("SEQ"), sq);
        const std::optional<db::Row> linha = registro_.fetchOne();
        if (!linha)
            continue; // deleted since the keys were read
        const db::Row& l = *linha;
        AtendimentoArquivo a = AtendimentoDaLinha(l);
        // Only childbirth records have declarations: the others never pay for this query.
        if (l[QStringLiteral("DECLARACOES")].toInt() > 0) {
            declaracoes_.bind(QStringLiteral("SEQ"), sq);
            for (const db::Row& d : declaracoes_.fetchAll())
                a.dnvs << d.at(0).toString();
        }
        // Returns the first key whose row still exists; the loop goes on only past vanished rows,
        // so none comes back only when the keys run out.
        return a;
    }
    return std::nullopt;
}
