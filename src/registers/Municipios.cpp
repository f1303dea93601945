#include "registers/Municipios.h"

#include "data/Connection.h"
#include "rules/UFuncoes.h"

Municipio BuscarMunicipio(db::Connection& tabs, const QString& codigo)
{
    if (codigo.trimmed().isEmpty())
        return {};
    const std::optional<db::Row> linha =
        tabs.selectOne(QStringLiteral("SELECT NO_MUNICIPIO, SG_UF FROM TB_MUNICIPIO WHERE CO_MUNICIPIO = :CODIGO"),
                       {{QStringLiteral("CODIGO"), codigo.trimmed()}});
    if (!linha)
        return {};
    return {(*linha)["NO_MUNICIPIO"].toString(), (*linha)["SG_UF"].toString()};
}

bool MunicipioDoEstabelecimentoAceito(db::Connection& tabs, const QString& codigo)
{
    return UFuncoes::ExisteRegistro(tabs, QStringLiteral("TB_MUNICIPIO"), QStringLiteral("CO_MUNICIPIO"), codigo.trimmed())
           || !tabs.selectOne(QStringLiteral("SELECT FIRST 1 1 FROM TB_MUNICIPIO")).has_value();
}
