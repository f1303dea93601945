#pragma once

#include "data/Connection.h"
#include "files/LeitorLinhas.h"
#include "rules/UFuncoes.h"

#include <QString>
#include <functional>
#include <stdexcept>

// The load every single-file reference table shares: one fixed-width text file, chosen as it is or
// inside a ZIP archive, replaces the table's content line by line in one transaction of its own,
// with a running log. Either the whole file goes in or the table keeps exactly what it held.

struct ParametrosImportacao
{
    QString tabela;               // the table loaded, whose index statistics are refreshed after it
    QString membro;               // the text file read, e.g. "CEP.TXT"
    bool perguntarAntes = false;  // the long-process question comes first
    // True: the extension is compared with ".ZIP" and the chosen name with the member's after
    // upper-casing the path; false: the extension is compared with ".zip" as typed.
    bool caminhoMaiusculo = true;
    // True: a chosen text file must be the member itself. False: a chosen text file is not
    // examined at all; the member is read from its folder.
    bool verificarNome = true;
    bool linhaCabecalho = false;  // the file's first line is skipped
    LayoutRegistro layout;        // the width of a line, and the position a line must reach
    bool linhaImportando = true;  // the log says "-> Importando Arquivo." before the lines
    QString exclusao;             // empties the table (or its part) before loading
    // Indexes rebuilt once after the load instead of kept up line by line (a million postal codes
    // load minutes faster); the rebuild also refreshes what the optimizer knows of them.
    QStringList indicesReconstruidos;
    QString inclusao;             // one row, with named parameters
    // The parameters of `inclusao` for one non-blank line; throws LinhaRecusada to refuse the line.
    std::function<db::Params(const QString& linha)> mapearLinha;
};

// A line whose fields are not what the layout says: the file is refused, with this reason.
class LinhaRecusada : public std::runtime_error
{
public:
    explicit LinhaRecusada(const QString& motivo) : std::runtime_error(motivo.toStdString()), motivo_(motivo) {}
    const QString& motivo() const { return motivo_; }

private:
    QString motivo_;
};

// What a window does with the run's news. Every member may be left empty.
struct AcompanhamentoImportacao
{
    // The long-process question asked before a run that has one; true goes on. Empty: go on (a
    // command line asks nothing: running the command is the answer).
    std::function<bool(const QString& pergunta)> confirmar;
    std::function<void()> iniciar;                 // the run starts: empty log, no progress, Importar off
    std::function<void(const QString&)> registrar; // one log line
    std::function<void(qint64)> definirTotal;      // lines in the file
    std::function<void(qint64)> avancar;           // lines read so far
};

// The calls a load makes on its AcompanhamentoImportacao, tolerating members left empty.
class RelatoImportacao
{
public:
    explicit RelatoImportacao(const AcompanhamentoImportacao& a) : a_(a) {}

    void iniciar() const;
    void operator()(const QString& linha) const;
    // A log line followed by the empty line that separates the steps.
    void passo(const QString& linha) const;
    void fim(const QString& linha) const; // the step, then "-> Fim"
    void total(qint64 n) const;
    void avancar(qint64 n) const;

private:
    const AcompanhamentoImportacao& a_;
};

enum class ResultadoImportacao {
    Importado,
    NaoInformado,        // no file named
    Cancelada,           // the long-process question answered No
    FalhaDescompactacao, // archive damaged or without the member
    MembroAusente,       // a text file chosen, but the member is not in its folder: the log says
                         // so and there is no box; `motivo` is the whole message for a front end
                         // that must say something (the path may name no file, or a folder)
    ArquivoInvalido,     // a text file with another name
    ArquivoNaoEncontrado,
    ErroLeitura,         // the member cannot be opened or read
    ErroPreparacao,      // emptying the table failed
    ErroGravacao,        // making the load permanent failed
    ErroLinha,           // a line did not load: `motivo` names it and says why
    ArquivoVazio,        // no line to load: the table keeps what it held
    TabelaEmUso,         // another workstation is loading the same table
};

// Runs the load of `caminho` (as typed in the window) into the database of `destino`. It shows no
// box: the result says how the run ended (AvisoImportacao tells the user), so the window also knows
// whether Importar may be used again (not after a line failed: the file must be mended and the
// window reopened).
// An archive is unpacked (its one member) into a temporary folder of the run's own, always
// removed: nothing is written beside the user's file. `motivo` receives why a run failed, where
// there is more to say than the result.
ResultadoImportacao ImportarArquivoReferencia(const QString& caminho, const ParametrosImportacao& parametros,
                                              db::Connection& destino, const AcompanhamentoImportacao& acompanhamento,
                                              QString* motivo = nullptr);

// What the user is told at the end of a run, with the reason when there is one; nothing when the
// log says it all.
UFuncoes::Aviso AvisoImportacao(ResultadoImportacao resultado, const QString& motivo = {});
