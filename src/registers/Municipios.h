#pragma once

#include <QString>

namespace UFuncoes {
class Consultas;
}

// Name and state of a municipality of TB_MUNICIPIO, shown beside a typed code; both empty for an
// unknown code.
struct Municipio
{
    QString nome;
    QString uf;
};
Municipio BuscarMunicipio(UFuncoes::Consultas& consultas, const QString& codigo);

// The establishment's municipality must be one of TB_MUNICIPIO, except on a new installation whose
// municipalities are not loaded yet: the table is loaded from MANUTENÇÃO, which opens only once the
// establishment is saved, so refusing every code there would lock the program for good.
bool MunicipioDoEstabelecimentoAceito(UFuncoes::Consultas& consultas, const QString& codigo);
