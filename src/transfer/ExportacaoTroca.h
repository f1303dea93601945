#pragma once

#include "rules/UFuncoes.h"
#include "consistency/DuplicadosConsolidados.h"

#include <QString>
#include <functional>
#include <vector>

namespace db {
class Connection;
}

// The exports of the exchange files: every patient, or the individual or consolidated care records
// of one competence. Nothing in the database changes.
//
// The file appears whole or not at all: lines go to the disk as they are made and the file takes
// the chosen name only once every record was written. A record that does not fit its layout stops
// the export, named, and leaves no file behind.

struct AcompanhamentoTroca
{
    std::function<void(qint64)> definirTotal; // records (or file lines) to go through
    std::function<void(qint64)> avancar;      // gone through so far
    std::function<void(const QString&)> registrar; // a line of the message memo (imports)
};

struct ResultadoExportacaoTroca
{
    enum Situacao {
        Concluida,
        CompetenciaInvalida,
        SemRegistro, // nothing to export: no file asked, nothing written
        Duplicidade, // consolidated records repeated in the competence: `duplicados`
        Cancelada,   // no file chosen: nothing written
        Falhou,      // nothing written (`motivo`)
    };
    Situacao situacao = Concluida;
    QString competencia; // YYYYMM
    QString arquivo;     // the file written
    qint64 exportados = 0;
    std::vector<GrupoDuplicado> duplicados;
    QString motivo;
};

// Answers the file to write, given the proposed name; empty cancels the export. It is asked only
// when there is something to export.
using EscolhaArquivoTroca = std::function<QString(const QString& nomeProposto)>;

// The box the user is told of an export's result.
UFuncoes::Aviso AvisoExportacao(const ResultadoExportacaoTroca& r);

// Every patient, ordered by name, after the file's header line.
class ExportacaoPaciente
{
public:
    explicit ExportacaoPaciente(db::Connection& principal) : principal_(principal) {}

    ResultadoExportacaoTroca Executar(const EscolhaArquivoTroca& escolherArquivo, const AcompanhamentoTroca& a = {});

    static QString NomeProposto() { return QStringLiteral("QIRO01_Paciente.txt"); }

private:
    db::Connection& principal_;
};

// The care records of one kind and competence, in key order. The consolidated ones are refused
// while the competence holds the same procedure, payment source and operator more than once.
class ExportacaoAtendimentos
{
public:
    enum class Tipo { Individualizado, Consolidado };

    // `vrak` is the establishment's CO_VRAK, written on every line; blank: no establishment yet.
    ExportacaoAtendimentos(db::Connection& principal, Tipo tipo, QString vrak);

    // `competencia` as typed ("MMYYYY", "MM/YYYY") or YYYYMM.
    ResultadoExportacaoTroca Executar(const QString& competencia, const EscolhaArquivoTroca& escolherArquivo,
                                      const AcompanhamentoTroca& a = {});

    static QString NomeProposto(Tipo tipo);

private:
    db::Connection& principal_;
    Tipo tipo_;
    QString vrak_;
};
