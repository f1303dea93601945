/*
 * Reads municipality data through the reference queries. `BuscarMunicipio` gives a code's name and
 * state, or an empty result for a blank or unknown code. The establishment check accepts a known
 * code, or any code while TB_MUNICIPIO has no rows.
 */
#include "registers/Municipios.h"

#include "rules/UFuncoes.h"

Municipio BuscarMunicipio(UFuncoes::Consultas& consultas, const QString& codigo)
{
    if (codigo.trimmed().isEmpty())
        return {};
    const std::optional<db::Row> linha =
        consultas.Referencia().first(QStringLiteral("SELECT NO_MUNICIPIO, SG_UF FROM TB_MUNICIPIO WHERE CO_MUNICIPIO = :CODIGO"),
                                     {{QStringLiteral("CODIGO"), codigo.trimmed()}});
    if (!linha)
        return {};
    return {(*linha)["NO_MUNICIPIO"].toString(), (*linha)["SG_UF"].toString()};
}

bool MunicipioDoEstabelecimentoAceito(UFuncoes::Consultas& consultas, const QString& codigo)
{
    return consultas.ExisteMunicipio(codigo.trimmed())
           || !consultas.Referencia().exists(QStringLiteral("SELECT FIRST 1 1 FROM TB_MUNICIPIO"), {});
}
