/*
 * Builds the standard page header from the connection's date, or the computer's date when it has
 * none, and the establishment name, which is queried only when the caller passes none.
 */
#include "print/CabecalhoRelatorio.h"

#include "print/ListagensReferencia.h"

namespace rel {

CabecalhoPagina CabecalhoPadrao(db::Connection& principal, const QDate& dataConexao, const QString& nomeEstabelecimento)
{
    CabecalhoPagina cabecalho;
    cabecalho.data = dataConexao.isValid() ? dataConexao : QDate::currentDate();
    cabecalho.estabelecimento = nomeEstabelecimento;
    if (cabecalho.estabelecimento.isEmpty()) {
        const std::vector<db::Row> estabelecimento =
            lerListagem(principal, QStringLiteral("SELECT NO_ESTABELECIMENTO FROM TB_ESTABELECIMENTO"), {});
        // Only the first row's first column is used; an empty table leaves the name blank.
        if (!estabelecimento.empty())
            cabecalho.estabelecimento = estabelecimento.front().at(0).toString();
    }
    return cabecalho;
}

} // namespace rel
