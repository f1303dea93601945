#pragma once

#include "rules/UFuncoes.h"
#include "submission/HistoricoRemessa.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TDMQIRO01;

// "Importar Remessa": a production file prepared outside the program (the remessa line layout, as
// a text file or inside a ZIP of the same name) becomes care records and patients of the registered
// establishment. Every line is checked; the import is all-or-nothing: one refused line, or one that
// cannot be stored, and nothing of the file stays, the error log says why. A loaded file enters the
// history (type "I") in the same transaction, and its protocol is saved as PDF.
// The window and the command line both drive it.

// Progress of an import: the file's lines, and how many were gone through.
struct AcompanhamentoImportacaoRemessa
{
    std::function<void(qint64)> definirTotal;
    std::function<void(qint64)> avancar;
};

struct ResultadoImportacaoRemessa
{
    enum Situacao {
        Concluida,
        ArquivoNaoInformado,
        NaoDescompactado, // `motivo` says why (damaged, encrypted, no text file inside)
        NaoEncontrado,
        Vazio,            // no line with data: nothing is stored, no history row
        ComErro,          // lines refused: `log`
        ErroGravacao,     // a record could not be stored: `motivo` names the line
        Falhou,           // nothing changed (`motivo`)
    };
    Situacao situacao = Concluida;
    QStringList log;         // the error log, when lines were refused
    QString numero;          // remessa number: establishment and competence of the first line
    QString competencia;     // YYYYMM
    qint64 lidos = 0;        // lines of the file, blank ones included
    std::optional<HistoricoRemessa> remessa; // the history row written
    QString protocolo, erroProtocolo;        // after the import was committed
    QString motivo;
};

class ImportacaoRemessa
{
public:
    explicit ImportacaoRemessa(TDMQIRO01& dm);

    ResultadoImportacaoRemessa Executar(const QString& arquivo, const AcompanhamentoImportacaoRemessa& acompanhamento = {});

    // The box the user is told when the import did not complete; nothing otherwise.
    static UFuncoes::Aviso Aviso(const ResultadoImportacaoRemessa& r);

    // Writes the error log as a Windows-1252 text file; false with the reason in `erro`.
    static bool SalvarLog(const QStringList& log, const QString& arquivo, QString* erro = nullptr);

    // The clock of the history row and of the protocol's name; tests set it.
    std::function<QDateTime()> Agora = [] { return QDateTime::currentDateTime(); };

private:
    TDMQIRO01& dm_;
};

// The box of a file that is not there.
UFuncoes::Aviso AvisoArquivoNaoEncontrado();
