/*
 * Turns a typed competence into the stored YYYYMM form, builds the TB_ATENDIMENTO condition for
 * the chosen records, and deletes those records with their TB_REGISTRO_CIVIL and TB_CONSISTENCIA
 * rows in one retaining transaction. The condition and parameters from CondicaoRemocao are shared
 * by all three deletes, so each of them reaches the same care records.
 */
#include "registers/RemocaoCompetencia.h"

#include "data/DbError.h"
#include "rules/UFuncoes.h"

QString CompetenciaRemocao(const QString& mmaaaa)
{
    const QString texto = mmaaaa.trimmed();
    // Anything other than six characters after trimming, such as a partly typed "01202", gives the
    // empty answer before the validation runs.
    if (texto.size() != 6 || !UFuncoes::ValidarCompetencia(texto, QStringLiteral("MA")))
        return {};
    return UFuncoes::ConverterCompetencia(texto, QStringLiteral("AM"));
}

InstrucaoRemocao CondicaoRemocao(const QString& cmpt, TipoRemocao tipo, ModalidadeRemocao modalidade)
{
    InstrucaoRemocao r{QStringLiteral("DT_CMPT = :CMPT"), {{QStringLiteral("CMPT"), cmpt}}};
    if (tipo == TipoRemocao::Todos)
        return r;
    // For example, Individualizado with Hospitalar gives "DT_CMPT = :CMPT AND TP_ATENDIMENTO =
    // :TIPO AND CO_MODALIDADE = :MODALIDADE", with TIPO "I" and MODALIDADE "02".
    r.condicao += QStringLiteral(" AND TP_ATENDIMENTO = :TIPO");
    r.parametros.emplace_back(QStringLiteral("TIPO"),
                              tipo == TipoRemocao::Consolidado ? QStringLiteral("C") : QStringLiteral("I"));
    // Modality narrows only individual records; with Consolidado it is ignored.
    if (tipo == TipoRemocao::Individualizado && modalidade != ModalidadeRemocao::Todas) {
        r.condicao += QStringLiteral(" AND CO_MODALIDADE = :MODALIDADE");
        r.parametros.emplace_back(QStringLiteral("MODALIDADE"), modalidade == ModalidadeRemocao::Ambulatorial
                                                                    ? QStringLiteral("01")
                                                                    : QStringLiteral("02"));
    }
    return r;
}

qint64 RemoverCompetencia(db::Connection& principal, const QString& cmpt, TipoRemocao tipo,
                          ModalidadeRemocao modalidade)
{
    const InstrucaoRemocao r = CondicaoRemocao(cmpt, tipo, modalidade);
    return principal.transaction().runRetaining([&] {
        // The details first: the database removes them with their care record when its foreign
        // keys cascade, and this keeps a database whose keys do not from refusing the removal or
        // keeping orphans.
        const QString registros = QStringLiteral("SELECT SQ_ATENDIMENTO FROM TB_ATENDIMENTO WHERE ") + r.condicao;
        // The subquery repeats the same condition, so one set of named parameters serves both the
        // detail deletes and the final delete.
        principal.execute(QStringLiteral("DELETE FROM TB_REGISTRO_CIVIL WHERE SQ_ATENDIMENTO IN (%1)").arg(registros),
                          r.parametros);
        principal.execute(QStringLiteral("DELETE FROM TB_CONSISTENCIA WHERE SQ_ATENDIMENTO IN (%1)").arg(registros),
                          r.parametros);
        // Only this count is returned, so the answer counts care records and not the detail rows
        // removed before them.
        return principal.execute(QStringLiteral("DELETE FROM TB_ATENDIMENTO WHERE ") + r.condicao, r.parametros);
    });
}
