#pragma once

#include "records/AtendimentoArquivo.h"

#include <QList>
#include <QString>
#include <QStringList>

// A notifiable diagnosis: a TB_CID row with CO_AGRAVO = 2.
struct AgravoNotificavel
{
    QString cid;       // CO_CID
    QString descricao; // DS_CID
};

// The list of notifiable conditions ("AGR_" file) of a generation: four lines per exported
// individual record whose principal CID is notifiable.
class ListaAgravos
{
public:
    // The notifiable diagnoses in the order the reference database returned them: the first match wins.
    explicit ListaAgravos(QList<AgravoNotificavel> agravos);

    // The record's four lines when its principal CID begins a notifiable CID (ignoring case);
    // none for a blank CID, a consolidated record or no match.
    QStringList Linhas(const AtendimentoArquivo& atendimento) const;

    // The list's only line when no exported record had a notifiable diagnosis.
    static QString SemAgravo() { return QStringLiteral("NÃO POSSUI AGRAVO."); }

private:
    QList<AgravoNotificavel> agravos_;
};
