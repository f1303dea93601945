#include "records/LeituraAtendimentos.h"

namespace {

QString texto(const db::Row& l, const char* coluna)
{
    return l[QString::fromLatin1(coluna)].toString();
}

QString consultaChaves(const QString& condicaoSituacao, LeituraAtendimentos::Ordem ordem)
{
    QString sql = QStringLiteral("SELECT SQ_ATENDIMENTO FROM TB_ATENDIMENTO WHERE DT_CMPT = :CMPT");
    if (!condicaoSituacao.isEmpty())
        sql += QStringLiteral(" AND ") + condicaoSituacao;
    return sql + (ordem == LeituraAtendimentos::Ordem::TipoESequencial ? QStringLiteral(" ORDER BY TP_ATENDIMENTO, SQ_ATENDIMENTO")
                                                                        : QStringLiteral(" ORDER BY SQ_ATENDIMENTO"));
}

} // namespace

PacienteArquivo PacienteDaLinha(const db::Row& l, const char* colunaMunicipio)
{
    PacienteArquivo p;
    p.qev = texto(l, "NU_QEV");
    p.nome = texto(l, "NO_PACIENTE");
    p.nascimento = l[QStringLiteral("DT_NASCIMENTO")].toDate();
    p.sexo = texto(l, "TP_SEXO");
    p.logradouro = texto(l, "DS_LOGRADOURO");
    p.numero = texto(l, "NU_LOGRADOURO");
    p.complemento = texto(l, "DS_COMPLEMENTO");
    p.cep = texto(l, "CO_CEP");
    p.municipio = texto(l, colunaMunicipio);
    p.uf = texto(l, "SG_UF");
    return p;
}

LeituraAtendimentos::LeituraAtendimentos(db::Connection& principal, db::Transaction& transacao,
                                         const QString& competencia, const QString& condicaoSituacao, Ordem ordem)
    : chaves_(principal, transacao, consultaChaves(condicaoSituacao, ordem)),
      registro_(principal, transacao,
                QStringLiteral("SELECT A.*, P.NU_PRONTUARIO AS PRONTUARIO_PACIENTE, P.NU_QEV, P.NO_PACIENTE,"
                               " P.DT_NASCIMENTO, P.TP_SEXO, P.DS_LOGRADOURO, P.NU_LOGRADOURO,"
                               " P.DS_COMPLEMENTO, P.CO_CEP, P.CO_MUNICIPIO AS MUNICIPIO_PACIENTE, P.SG_UF,"
                               " (SELECT COUNT(*) FROM TB_REGISTRO_CIVIL R WHERE R.SQ_ATENDIMENTO = A.SQ_ATENDIMENTO)"
                               " AS DECLARACOES"
                               " FROM TB_ATENDIMENTO A LEFT JOIN TB_PACIENTE P ON P.NU_PRONTUARIO = A.NU_PRONTUARIO"
                               " WHERE A.SQ_ATENDIMENTO = :SEQ")),
      declaracoes_(principal, transacao,
                   QStringLiteral("SELECT NU_DNV FROM TB_REGISTRO_CIVIL WHERE SQ_ATENDIMENTO = :SEQ ORDER BY SQ_REGISTRO"))
{
    chaves_.bind(QStringLiteral("CMPT"), competencia);
    chaves_.open();
}

std::optional<AtendimentoArquivo> LeituraAtendimentos::Proximo()
{
    while (chaves_.next()) {
        const qint64 sq = chaves_.row().at(0).toInt();
        registro_.bind(QStringLiteral("SEQ"), sq);
        const std::optional<db::Row> linha = registro_.fetchOne();
        if (!linha)
            continue; // deleted since the keys were read
        const db::Row& l = *linha;
        AtendimentoArquivo a;
        a.sequencial = sq;
        a.competencia = texto(l, "DT_CMPT");
        a.tipo = texto(l, "TP_ATENDIMENTO");
        a.procedimento = texto(l, "CO_PROCEDIMENTO");
        a.quantidade = l[QStringLiteral("QT_ATENDIMENTO")].toInt();
        a.fonte = texto(l, "CO_FONTE_REMUNERACAO");
        a.operadora = texto(l, "CO_OPERADORA");
        a.admissao = l[QStringLiteral("DT_ADMISSAO")].toDate();
        a.saida = l[QStringLiteral("DT_SAIDA")].toDate();
        a.modalidade = texto(l, "CO_MODALIDADE");
        a.motivoSaida = texto(l, "CO_MOTIVO_SAIDA");
        a.diasUti = int(l[QStringLiteral("QT_DIAS")].toInt());
        a.cidPrincipal = texto(l, "CO_CID_PRINCIPAL");
        a.cidSecundario = texto(l, "CO_CID_SECUNDARIO");
        a.cnpj = texto(l, "NU_CNPJ");
        a.cnpjFonte = texto(l, "NU_CNPJ_FONTE_REMUNERACAO");
        a.beneficiario = texto(l, "CO_BENEFICIARIO");
        a.documentoObito = texto(l, "NU_DOCUMENTO_OBITO");
        a.tiss = texto(l, "NU_TISS");
        a.prontuario = texto(l, "NU_PRONTUARIO");
        if (const db::Value& n = l[QStringLiteral("QT_REGISTRO_CIVIL")]; !n.isNull())
            a.registrosCivis = int(n.toInt());
        a.descricaoGenerico = texto(l, "DS_PROCEDIMENTO_GENERICO");
        if (!l[QStringLiteral("PRONTUARIO_PACIENTE")].isNull())
            a.paciente = PacienteDaLinha(l, "MUNICIPIO_PACIENTE");
        // Only childbirth records have declarations: the others never pay for this query.
        if (l[QStringLiteral("DECLARACOES")].toInt() > 0) {
            declaracoes_.bind(QStringLiteral("SEQ"), sq);
            for (const db::Row& d : declaracoes_.fetchAll())
                a.dnvs << d.at(0).toString();
        }
        return a;
    }
    return std::nullopt;
}
