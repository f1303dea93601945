/*
 * Builds the notifiable-condition lines of exported records by matching each record's principal
 * CID against the trimmed list.
 */
#include "submission/ListaAgravos.h"

ListaAgravos::ListaAgravos(QList<AgravoNotificavel> agravos) : agravos_(std::move(agravos))
{
    // Trimmed once: every exported record is compared with every notifiable CID.
    for (AgravoNotificavel& agravo : agravos_) {
        agravo.cid = agravo.cid.trimmed();
        agravo.descricao = agravo.descricao.trimmed();
    }
}

QStringList ListaAgravos::Linhas(const AtendimentoArquivo& a) const
{
    const QString cid = a.cidPrincipal.trimmed();
    if (cid.isEmpty() || a.consolidado())
        return {};
    for (const AgravoNotificavel& agravo : agravos_) {
        // The record's CID is the prefix: a record "A15" matches a notifiable "A150", but a
        // notifiable "A1" does not match a record "A15".
        if (!agravo.cid.startsWith(cid, Qt::CaseInsensitive))
            continue;
        return {
            QStringLiteral("PACIENTE: ") + (a.paciente ? a.paciente->nome.trimmed() : QString()),
            QStringLiteral("ADMISSÃO: ") + a.admissao.toString(QStringLiteral("dd/MM/yyyy")),
            QStringLiteral("AGRAVO..: ") + agravo.cid + u'-' + agravo.descricao,
            QString(112, u'*'),
        };
    }
    return {};
}
