/*
 * Caches consistency message texts by code. A code not yet seen is looked up through one
 * statement, prepared once on a read-only transaction the object keeps for its lifetime.
 */
#include "consistency/MensagensConsistencia.h"

namespace consistencia {

Mensagens::Mensagens(db::Connection& tabs)
    : leitura_(tabs, db::Transaction::Access::ReadOnly),
      consulta_(tabs, leitura_, QStringLiteral("SELECT DS_MENSAGEM FROM TB_MENSAGEM WHERE CO_MENSAGEM = :CODIGO"))
{
}

QString Mensagens::texto(qint64 codigo)
{
    const auto achado = textos_.constFind(codigo);
    if (achado != textos_.constEnd())
        return *achado;
    consulta_.bind(QStringLiteral("CODIGO"), codigo);
    const std::optional<db::Row> linha = consulta_.fetchOne();
    // A code with no row is cached as an empty text too, so it is not asked of the database again.
    const QString t = linha ? linha->at(0).toString().trimmed() : QString();
    textos_.insert(codigo, t);
    return t;
}

} // namespace consistencia
