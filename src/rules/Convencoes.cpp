/*
 * Maps Firebird error texts to error classes and user messages, applies the blank-to-NULL rule to
 * the optional care-record columns, and converts coded column values to and from the texts shown.
 * MotivoErroBancoLinha builds on ClassificarErroBanco, and AnularTextosVazios works from the list
 * that ColunasOpcionaisAtendimento returns.
 */
#include "rules/Convencoes.h"

namespace db {

int ClassificarErroBanco(const QString& texto)
{
    if (texto.contains(QLatin1String("validation error")))
        return ErroObrigatorio;
    if (texto.contains(QLatin1String("violation of FOREIGN KEY")))
        return ErroChaveEstrangeira;
    if (texto.contains(QLatin1String("Key violation")) || texto.contains(QLatin1String("violation of PRIMARY or UNIQUE KEY")))
        return ErroChaveDuplicada;
    // Tested after the key texts, so a message that carries both a key violation and this text
    // counts as a duplicate key.
    if (texto.contains(RegistroAlterado))
        return ErroRegistroAlterado;
    return ErroOutro;
}

QString MotivoErroBancoLinha(const QString& texto)
{
    switch (ClassificarErroBanco(texto)) {
    case ErroObrigatorio: return QStringLiteral("CAMPO OBRIGATÓRIO EM BRANCO");
    case ErroChaveDuplicada: return QStringLiteral("REGISTRO REPETIDO: A TABELA JÁ TEM UMA LINHA COM A MESMA CHAVE");
    case ErroChaveEstrangeira: return QStringLiteral("REGISTRO LIGADO A OUTRO QUE NÃO EXISTE");
    // A changed-record error and any other error fall through to the text tests below. Truncation
    // gets its own message even though it is classed as ErroOutro.
    default: break;
    }
    if (texto.contains(QLatin1String("string right truncation")))
        return QStringLiteral("VALOR MAIOR QUE A COLUNA DA TABELA");
    return QStringLiteral("O BANCO DE DADOS RECUSOU A LINHA");
}

const QStringList& ColunasOpcionaisAtendimento()
{
    static const QStringList colunas{"CO_OPERADORA", "NU_CNPJ", "NU_CNPJ_FONTE_REMUNERACAO",
                                     "CO_CID_SECUNDARIO", "NU_TISS", "CO_BENEFICIARIO"};
    return colunas;
}

void AnularTextosVazios(Row& atendimento)
{
    // Columns missing from the row are skipped, not added. Only Text values are touched, so "   "
    // becomes NULL while a NULL or a number stays as it is.
    for (const QString& coluna : ColunasOpcionaisAtendimento()) {
        if (!atendimento.contains(coluna))
            continue;
        Value& valor = atendimento[coluna];
        if (valor.type() == Value::Type::Text && valor.toString().trimmed().isEmpty())
            valor = Value();
    }
}

QString ContemSemAcento(const QString& coluna, const QString& parametro)
{
    // For example, ("NO_PACIENTE", "NOME") -> "NO_PACIENTE COLLATE WIN_PTBR CONTAINING :NOME". The
    // column name is pasted in as text, while the value travels as a parameter.
    return QStringLiteral("%1 COLLATE WIN_PTBR CONTAINING :%2").arg(coluna, parametro);
}

QString ExibirCompetencia(const Value& yyyymm)
{
    const QString texto = yyyymm.toString();
    // An absent competence shows nothing rather than a lone "/".
    if (texto.trimmed().isEmpty())
        return {};
    return texto.mid(4, 2) + QLatin1Char('/') + texto.left(4);
}

QString ExibirModalidade(const Value& codigo)
{
    const QString c = codigo.toString();
    // Exact comparisons with no trimming: any other text, including a padded code, shows empty.
    if (c == QLatin1String("01"))
        return QStringLiteral("AMBULATORIAL");
    if (c == QLatin1String("02"))
        return QStringLiteral("HOSPITALAR");
    return {};
}

QString ExibirSexo(const Value& codigo)
{
    const QString c = codigo.toString();
    if (c == QLatin1String("M"))
        return QStringLiteral("MASCULINO");
    if (c == QLatin1String("F"))
        return QStringLiteral("FEMININO");
    return {};
}

Value SexoDigitado(const QString& texto, const Value& armazenado)
{
    if (texto == QLatin1String("MASCULINO"))
        return QStringLiteral("M");
    if (texto == QLatin1String("FEMININO"))
        return QStringLiteral("F");
    return armazenado;
}

} // namespace db
