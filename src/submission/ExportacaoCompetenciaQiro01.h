#pragma once

#include "rules/UFuncoes.h"

#include <QString>
#include <functional>

namespace db {
class Connection;
}

// "Exportar para o QIRO01": every care record of a competence, whatever its status, in the QIRO01
// export layout; consolidated records first, then individual ones, each in key order. Nothing in
// the database changes.
//
// The file appears whole or not at all: lines go to the disk as they are made (a big month never
// sits in memory) and the file takes the chosen name only once every record was written. A record
// that does not fit the layout stops the export, named, and leaves no file behind.

struct AcompanhamentoExportacao
{
    std::function<void(qint64)> definirTotal; // records of the competence
    std::function<void(qint64)> avancar;      // records written so far
};

struct ResultadoExportacao
{
    enum Situacao {
        Concluida,
        CompetenciaInvalida,
        SemProducao, // no record in the competence: nothing asked, nothing written
        Cancelada,   // no file chosen: nothing written
        Falhou,      // nothing written (`motivo`)
    };
    Situacao situacao = Concluida;
    QString competencia; // YYYYMM
    QString arquivo;     // the file written
    qint64 exportados = 0;
    QString motivo;
};

class ExportacaoCompetenciaQiro01
{
public:
    // `vrak` is the establishment's CO_VRAK, written on every line; blank: no establishment yet.
    ExportacaoCompetenciaQiro01(db::Connection& principal, QString vrak);

    // Answers the file to write, given the proposed name; empty cancels the export. It is asked only
    // when the competence has records.
    using EscolhaArquivo = std::function<QString(const QString& nomeProposto)>;

    ResultadoExportacao Executar(const QString& competencia, const EscolhaArquivo& escolherArquivo,
                                 const AcompanhamentoExportacao& acompanhamento = {});

    // "QIR01_" + YYYYMM + "_" + CO_VRAK + ".txt"
    static QString NomeProposto(const QString& competencia, const QString& vrak);

    // The box the user is told of the result.
    static UFuncoes::Aviso Aviso(const ResultadoExportacao& r);

private:
    db::Connection& principal_;
    QString vrak_;
};
