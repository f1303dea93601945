#include "submission/ListaAgravos.h"

ListaAgravos::ListaAgravos(QList<AgravoNotificavel> agravos) : agravos_(std::move(agravos)) {}

QStringList ListaAgravos::Linhas(const AtendimentoArquivo& a) const
{
    const QString cid = a.cidPrincipal.trimmed();
    if (cid.isEmpty() || a.consolidado())
        return {};
    for (const AgravoNotificavel& agravo : agravos_) {
        if (!agravo.cid.trimmed().startsWith(cid, Qt::CaseInsensitive))
            continue;
        return {
            QStringLiteral("PACIENTE: ") + (a.paciente ? a.paciente->nome.trimmed() : QString()),
            QStringLiteral("ADMISSÃO: ") + a.admissao.toString(QStringLiteral("dd/MM/yyyy")),
            QStringLiteral("AGRAVO..: ") + agravo.cid.trimmed() + u'-' + agravo.descricao.trimmed(),
            QString(112, u'*'),
        };
    }
    return {};
}
