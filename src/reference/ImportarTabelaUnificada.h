#pragma once

#include "data/Connection.h"
#include "reference/ImportarArquivoReferencia.h"
#include "rules/UFuncoes.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The monthly procedure table ("TabelaUnificada_AAAAMM_v….zip"): seven fixed-width members of the
// archive loaded into the reference database, stamped with the archive's competence. The whole run
// is one transaction: the competence's old rows, the diagnoses and the registration instruments
// are replaced only when every line of every member went in and the closing cleanups ran; any
// failure (a bad line, a missing member, a killed process) leaves every table as it was.

// The seven members, in the order they are loaded.
const QStringList& MembrosTabelaUnificada();

// One line of a member as the load reads it, without the database: the parameters of its row, none
// for a row of a group the program does not keep. Throws LinhaRecusada for a line the member's
// layout refuses (cut short, a code or a number that is not one, a competence that is no month).
// `layoutNovo`: the amounts' layout of the archives from 202506 on.
std::optional<db::Params> LerLinhaTabelaUnificada(const QString& membro, const QString& linha, bool layoutNovo);

// "AAAAMM" of an archive named in the published form (TabelaUnificada_AAAAMM_v….zip, any case)
// whose AAAAMM is a real competence; empty otherwise.
QString CompetenciaTabelaUnificada(const QString& nomeArquivo);

// The statements of a load besides its rows, all with the parameter :CMPT (the archive's
// competence) where they name it: the deletions before it and the closing cleanups after it.
QStringList ExclusoesTabelaUnificada();
QStringList LimpezasTabelaUnificada();

// What the window (or the command line) does with the run's news, besides the log lines and the
// lines of the member in progress. Every member may be empty; nothing is asked.
struct AcompanhamentoTup : AcompanhamentoImportacao
{
    std::function<void(const QString&)> etapa;   // "Importando tb_procedimento.txt", "Finalizando Processo 1...", ""
    std::function<void(int)> arquivosConcluidos; // members done (of MembrosTabelaUnificada().size())
};

struct ResultadoTup
{
    enum Situacao {
        Importado,
        NaoInformado,        // no path
        NomeInvalido,        // not an archive of the published name, or no real competence in it
        ArquivoNaoEncontrado,
        FalhaDescompactacao, // damaged archive, or one of the seven members missing
        ErroLinha,           // a line did not convert or did not load: `arquivo`, `linha`
        MembroVazio,         // a member without lines (`arquivo`), or no procedure left for the month
        ErroBanco,           // deleting, a cleanup or the final commit failed
        TabelaEmUso,         // another workstation is loading the procedure table
    };
    Situacao situacao = Importado;
    QString competencia;
    QString arquivo;  // the member of a failed line
    qint64 linha = 0; // its 1-based number
    QString motivo;   // why, in the user's words (for the log and the command line)
    bool competenciaAtualizada = false; // DT_CMPT_TUP now holds the archive's competence
};

// The box the user is told at the end.
UFuncoes::Aviso AvisoTup(const ResultadoTup& resultado);

// Loads the archive at `caminho` into `tabs`; on success, when its competence is not older than the
// newest one loaded before, writes it to DT_CMPT_TUP of `principal` (after the reference commit).
ResultadoTup ImportarTabelaUnificada(const QString& caminho, db::Connection& tabs, db::Connection& principal,
                                     const AcompanhamentoTup& acompanhamento = {});

// The procedure-table competences stored (YYYYMM), newest first; the generic procedures of the
// other import are not a month's table.
QStringList CompetenciasTabelaUnificada(db::Connection& tabs);
