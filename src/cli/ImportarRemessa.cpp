/*
 * Holds two production-file import commands that share the same progress wiring. importar-remessa
 * loads a file in the remessa layout. When lines are refused, it sends the error log to stdout or
 * to the file named by --log, then reports failure. importar-vyx replaces a competence's records
 * with those of its .VYX file and prints one message. Each exit status follows its importer's
 * result.
 */
#include "cli/ImportarRemessa.h"

#include "session/DMQIRO01.h"
#include "submission/ImportacaoArquivoVYX.h"
#include "submission/ImportacaoRemessa.h"

#include <QDir>

namespace cli {

namespace {

// The option's name, shared by its declaration and by the isSet and value lookups, so all three
// use the same key.
const QString kLog = QStringLiteral("log");

} // namespace

ImportarRemessa::ImportarRemessa()
{
    nome = QStringLiteral("importar-remessa");
    descricao = QStringLiteral("Importa um arquivo de remessa no layout do QIRO01 (texto ou ZIP); com erro, nada é gravado.");
    argumentos = {{QStringLiteral("ARQUIVO"), QStringLiteral("o arquivo .TXT ou o .ZIP que o contém")}};
    // The option takes a value, shown as ARQUIVO in the help.
    opcoes = {QCommandLineOption(kLog, QStringLiteral("grava o log de erros neste arquivo em vez de mostrá-lo"),
                                 QStringLiteral("ARQUIVO"))};
}

int ImportarRemessa::executarComBanco(TDMQIRO01& dm, const QCommandLineParser& parser, Terminal& terminal)
{
    Progresso progresso(terminal);
    AcompanhamentoImportacaoRemessa a;
    a.definirTotal = [&](qint64 total) { progresso.definirTotal(total); };
    a.avancar = [&](qint64 feitos) { progresso.avancar(feitos); };
    ImportacaoRemessa importacao(dm);
    const ResultadoImportacaoRemessa r = importacao.Executar(parser.positionalArguments().at(0), a);
    progresso.terminar();
    // The log is handled only for ComErro, and before the warning, so its lines come first.
    if (r.situacao == ResultadoImportacaoRemessa::ComErro) {
        if (parser.isSet(kLog)) {
            QString erro;
            // A log that cannot be saved is only reported; the warning below still decides the
            // status.
            if (!ImportacaoRemessa::SalvarLog(r.log, parser.value(kLog), &erro))
                terminal.mensagem(QStringLiteral("O LOG DE ERROS NÃO FOI SALVO: ") + erro);
        } else {
            for (const QString& linha : r.log)
                terminal.linha(linha);
        }
    }
    // Any non-empty warning ends the run as Falhou, whatever happened to the log.
    if (const UFuncoes::Aviso aviso = ImportacaoRemessa::Aviso(r); !aviso.vazio()) {
        terminal.mensagem(aviso.texto);
        return Falhou;
    }
    terminal.mensagem(QStringLiteral("IMPORTADO COM SUCESSO!"));
    // The import stands even when its protocol was not saved; that case only adds a stderr
    // message.
    if (r.erroProtocolo.isEmpty())
        terminal.linha(QStringLiteral("-> PROTOCOLO SALVO: ") + QDir::toNativeSeparators(r.protocolo));
    else
        terminal.mensagem(QStringLiteral("O PROTOCOLO NÃO FOI SALVO: ") + r.erroProtocolo);
    return Concluido;
}

ImportarVyx::ImportarVyx()
{
    nome = QStringLiteral("importar-vyx");
    descricao = QStringLiteral("Substitui os atendimentos de uma competência pelos do seu arquivo .VYX.");
    argumentos = {{QStringLiteral("ARQUIVO.VYX"), QStringLiteral("o arquivo do estabelecimento, com o nome como foi gerado")}};
}

int ImportarVyx::executarComBanco(TDMQIRO01& dm, const QCommandLineParser& parser, Terminal& terminal)
{
    Progresso progresso(terminal);
    AcompanhamentoImportacaoRemessa a;
    a.definirTotal = [&](qint64 total) { progresso.definirTotal(total); };
    a.avancar = [&](qint64 feitos) { progresso.avancar(feitos); };
    ImportacaoArquivoVYX importacao(dm);
    const ResultadoImportacaoVYX r = importacao.Executar(parser.positionalArguments().at(0), a);
    progresso.terminar();
    // The warning is printed whatever the outcome, success included; only Concluida exits
    // Concluido.
    terminal.mensagem(ImportacaoArquivoVYX::Aviso(r).texto);
    return r.situacao == ResultadoImportacaoVYX::Concluida ? Concluido : Falhou;
}

} // namespace cli
