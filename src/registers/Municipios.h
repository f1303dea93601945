#pragma once

#include <QString>

namespace db {
class Connection;
}

// Name and state of a municipality of TB_MUNICIPIO, shown beside a typed code; both empty for an
// unknown code.
struct Municipio
{
    QString nome;
    QString uf;
};
Municipio BuscarMunicipio(db::Connection& tabs, const QString& codigo);
