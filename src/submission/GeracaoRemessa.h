#pragma once

#include "rules/UFuncoes.h"
#include "submission/HistoricoRemessa.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TDMQIRO01;

// "Gerar Remessa": the records of a competence that passed the consistency run become the
// submission files (text file inside the password-protected archive, the .VYX, the notifiable-
// condition list), are marked exported, and the submission enters the history and the export
// summary; then the protocol is saved and the database backed up.
//
// A generation is verified and atomic. The files are written in a private folder, the archive is
// opened again with its password and its text compared byte for byte with what was written, and
// every line was read back against its record when it was written. Only then the files replace
// the previous generation's and the statuses, the history row and the summary are committed
// together. Any failure leaves the database and the previous files exactly as they were; a killed
// generation leaves its private folder, which the next generation clears, putting the previous
// generation's files it held back (see TrabalhoEmCurso). The window and the command line both
// drive it.

struct AcompanhamentoGeracao
{
    std::function<void(const QString&)> registrar; // one memo line
    std::function<void(qint64)> definirTotal;      // records selected
    std::function<void(qint64)> avancar;           // records written so far
};

struct ResultadoGeracao
{
    enum Situacao {
        Concluida,
        CompetenciaInvalida,
        Pendente,    // records not yet verified: nothing done
        EmAndamento, // another workstation is generating or verifying the competence
        Falhou,      // nothing changed (`motivo`)
    };
    Situacao situacao = Concluida;
    QString competencia; // YYYYMM
    QString numero;      // the remessa number
    qint64 lidos = 0;
    // Records of the competence the submission left out: with errors, and new or changed since the
    // last verification (an open stay among them).
    qint64 comErros = 0;
    qint64 naoVerificados = 0;
    QStringList arquivos;                 // the files made, in the competence's folder
    QStringList anteriores;               // the earlier generation's files they replaced, kept aside
    std::optional<HistoricoRemessa> remessa; // the history row written
    // After the submission was committed: these may fail without undoing it.
    QString protocolo, erroProtocolo;
    QString backup, erroBackup;
    QString motivo;

    bool semMovimento() const { return lidos == 0; }
};

class GeracaoRemessa
{
public:
    explicit GeracaoRemessa(TDMQIRO01& dm);

    ResultadoGeracao Executar(const QString& competencia, const AcompanhamentoGeracao& acompanhamento = {});

    // The box the user is told when the generation did not complete; nothing otherwise.
    static UFuncoes::Aviso Aviso(const ResultadoGeracao& r);

    // How many records of the competence stayed out of the submission and why; empty when none.
    static QString ForaDaRemessa(const ResultadoGeracao& r);

    // The clock of the history row and of the file names; tests set it.
    std::function<QDateTime()> Agora = [] { return QDateTime::currentDateTime(); };

    // The folder of a competence's submission files, beside the program.
    static QString PastaCompetencia(const QString& pastaSistema, const QString& competencia);

private:
    TDMQIRO01& dm_;
};
