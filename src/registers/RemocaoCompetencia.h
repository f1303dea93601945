#pragma once

#include "data/Connection.h"

#include <QString>

// Which care records of a competence are removed.
enum class TipoRemocao { Todos, Consolidado, Individualizado };
enum class ModalidadeRemocao { Todas, Ambulatorial, Hospitalar }; // individual records only

struct InstrucaoRemocao
{
    QString condicao; // over TB_ATENDIMENTO, values as parameters
    db::Params parametros;
};

// The competence typed in a "99/9999" field (MMYYYY) as stored (YYYYMM); empty when the text is
// not a whole, valid competence.
QString CompetenciaRemocao(const QString& mmaaaa);

// The records of competence `cmpt` (YYYYMM) of the chosen type and, for individual records, modality.
InstrucaoRemocao CondicaoRemocao(const QString& cmpt, TipoRemocao tipo, ModalidadeRemocao modalidade);

// Deletes those records, their live-birth documents and their consistency results in the main
// transaction, which it starts when needed, and commits (retaining). On a database error it rolls
// back (retaining) and rethrows: nothing is deleted. Answers how many care records went.
qint64 RemoverCompetencia(db::Connection& principal, const QString& cmpt, TipoRemocao tipo,
                          ModalidadeRemocao modalidade);
