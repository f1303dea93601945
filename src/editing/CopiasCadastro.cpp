/*
 * Builds the editing copies of three registers on the given connection, each with its base
 * statement. The key list passed to EditCopy decides how each row is found again when written
 * back, and an empty list makes every column part of that condition.
 */
#include "editing/CopiasCadastro.h"

#include "rules/Convencoes.h"

namespace db {

std::unique_ptr<EditCopy> CopiaEstabelecimento(Connection& conexao)
{
    auto copia = std::make_unique<EditCopy>(conexao, QStringLiteral("TB_ESTABELECIMENTO"), QStringList{"CO_VRAK"});
    copia->setStatement(QStringLiteral("SELECT * FROM TB_ESTABELECIMENTO"));
    return copia;
}

std::unique_ptr<EditCopy> CopiaPaciente(Connection& conexao)
{
    auto copia = std::make_unique<EditCopy>(conexao, QStringLiteral("TB_PACIENTE"), QStringList());
    copia->setStatement(QStringLiteral("SELECT * FROM TB_PACIENTE"));
    copia->setFieldText(QStringLiteral("TP_SEXO"), FieldText{ExibirSexo, SexoDigitado});
    return copia;
}

std::unique_ptr<EditCopy> CopiaAtendimento(Connection& conexao)
{
    auto copia = std::make_unique<EditCopy>(conexao, QStringLiteral("TB_ATENDIMENTO"), QStringList{"SQ_ATENDIMENTO"});
    copia->setStatement(QStringLiteral("SELECT * FROM TB_ATENDIMENTO"));
    copia->setBeforePost(AnularTextosVazios);

    auto registros = std::make_unique<EditCopy>(conexao, QStringLiteral("TB_REGISTRO_CIVIL"),
                                                QStringList{"SQ_ATENDIMENTO", "SQ_REGISTRO"});
    registros->setStatement(
        QStringLiteral("SELECT * FROM TB_REGISTRO_CIVIL WHERE SQ_ATENDIMENTO=:SQ_ATENDIMENTO ORDER BY SQ_REGISTRO"));
    // The detail's statement names :SQ_ATENDIMENTO, so the value of each master row is bound when
    // its documents are first read.
    copia->addDetail(std::move(registros), {QStringLiteral("SQ_ATENDIMENTO")});
    return copia;
}

} // namespace db
