#pragma once

#include "data/Connection.h"
#include "data/Query.h"

#include <QHash>
#include <QString>

namespace consistencia {

// The texts of the consistency messages in the reference database, each code asked once in the
// life of the object.
class Mensagens
{
public:
    explicit Mensagens(db::Connection& tabs);

    QString texto(qint64 codigo);

private:
    db::Transaction leitura_;
    db::Query consulta_;
    QHash<qint64, QString> textos_;
};

} // namespace consistencia
