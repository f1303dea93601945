#pragma once

#include "data/Connection.h"
#include "print/Relatorio.h"

namespace rel {

// The page header every report of the program carries: the program's "today" (the computer's date
// before a connection set one) and the establishment's name, read from the main database when the
// run does not know it yet.
CabecalhoPagina CabecalhoPadrao(db::Connection& principal, const QDate& dataConexao, const QString& nomeEstabelecimento);

} // namespace rel
