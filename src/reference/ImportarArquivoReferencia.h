#pragma once

#include "data/Connection.h"
#include "rules/UFuncoes.h"

#include <QString>
#include <functional>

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
    int larguraLinha = 0;         // characters of a line of the layout; far longer lines are refused
    qint64 linhasMaximas = 200000; // well above the largest official file: a bigger archive member is refused

    qint64 tamanhoMaximo() const { return qint64(larguraLinha + 2) * linhasMaximas; }
    bool linhaImportando = true;  // the log says "-> Importando Arquivo." before the lines
    QString exclusao;             // empties the table (or its part) before loading
    // Indexes rebuilt once after the load instead of kept up line by line (a million postal codes
    // load minutes faster); the rebuild also refreshes what the optimizer knows of them.
    QStringList indicesReconstruidos;
    QString inclusao;             // one row, with named parameters
    // The parameters of `inclusao` for one non-blank line; may throw to reject the line.
    std::function<db::Params(const QString& linha)> mapearLinha;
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
    MembroAusente,       // a text file chosen, but the member is not in its folder
    ArquivoInvalido,     // a text file with another name
    ArquivoNaoEncontrado,
    ErroLeitura,         // the member cannot be opened or read
    ErroPreparacao,      // emptying the table failed
    ErroGravacao,        // making the load permanent failed
    ErroLinha,           // a line did not load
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

// Lines of a text file counted without holding it: a last line without its line end counts too.
// -1 (and the reason) when the file cannot be read.
qint64 ContarLinhas(const QString& arquivo, QString* erro = nullptr);

// The trimmed field at a 1-based position and width; empty where the line is shorter.
QString Campo(const QString& linha, int posicao, int largura);
