/*
 * Holds two reference-table load commands. importar maps a short table name to a TabelaReferencia
 * through a fixed name table, then loads the file into the database that the table's import
 * parameters choose. importar-tup loads the monthly procedure ZIP and is given both connections.
 * Each command wires the loader's callbacks to the terminal log and a Progresso bar. It then turns
 * the loader's result into one stderr message and an exit status.
 */
#include "cli/Importar.h"

#include "session/DMQIRO01.h"
#include "reference/ImportarTabelaUnificada.h"
#include "reference/TabelasReferencia.h"

#include <optional>

namespace cli {

namespace {

struct NomeTabela
{
    const char* nome;
    TabelaReferencia tabela;
};

// The names accepted for TABELA, listed to the user in this order.
constexpr NomeTabela nomesTabelas[] = {
    {"cep", TabelaReferencia::Cep},
    {"municipio", TabelaReferencia::Municipio},
    {"fonte", TabelaReferencia::FonteRemuneracao},
    {"operadora", TabelaReferencia::Operadora},
    {"adesao", TabelaReferencia::VrakAdesao},
    {"generico", TabelaReferencia::ProcedimentoGenerico},
    {"motivo", TabelaReferencia::MotivoEncerramento},
};

// Builds the text "cep, municipio, fonte, ..." used both in the argument help and in the
// unknown-table error.
QString listaDeNomes()
{
    QStringList nomes;
    for (const NomeTabela& n : nomesTabelas)
        nomes << QLatin1String(n.nome);
    return nomes.join(QStringLiteral(", "));
}

// The match ignores case, so "CEP" and "Cep" both find Cep. An unknown name yields nullopt instead
// of a default table.
std::optional<TabelaReferencia> tabelaDoNome(const QString& nome)
{
    for (const NomeTabela& n : nomesTabelas)
        if (nome.compare(QLatin1String(n.nome), Qt::CaseInsensitive) == 0)
            return n.tabela;
    return std::nullopt;
}

} // namespace

Importar::Importar()
{
    nome = QStringLiteral("importar");
    descricao = QStringLiteral("Importa uma tabela de referência de seu arquivo oficial (texto ou ZIP).");
    argumentos = {{QStringLiteral("TABELA"), listaDeNomes()},
                  {QStringLiteral("ARQUIVO"), QStringLiteral("o arquivo .TXT ou o .ZIP que o contém")}};
}

int Importar::executarComBanco(TDMQIRO01& dm, const QCommandLineParser& parser, Terminal& terminal)
{
    const QStringList args = parser.positionalArguments();
    const std::optional<TabelaReferencia> tabela = tabelaDoNome(args.at(0));
    if (!tabela)
        return erroDeUso(QStringLiteral("Tabela desconhecida: %1 (use %2).").arg(args.at(0), listaDeNomes()), terminal);

    const TabelaImportacao importacao = ImportacaoDaTabela(*tabela);
    Progresso progresso(terminal);
    AcompanhamentoImportacao acompanhamento;
    // Running the command is the answer to the window's "long process" question.
    acompanhamento.confirmar = [](const QString&) { return true; };
    acompanhamento.registrar = [&](const QString& linha) { terminal.linha(linha); };
    acompanhamento.definirTotal = [&](qint64 total) { progresso.definirTotal(total); };
    acompanhamento.avancar = [&](qint64 lidas) { progresso.avancar(lidas); };
    // Tables whose import targets Principal go to the QIRO01 connection; any other target goes to
    // QIRO01TABS.
    db::Connection& destino = importacao.banco == BancoDestino::Principal ? dm.QIRO01() : dm.QIRO01TABS();
    QString motivo;
    const ResultadoImportacao resultado =
        ImportarArquivoReferencia(args.at(1), importacao.parametros, destino, acompanhamento, &motivo);
    progresso.terminar();
    // The window leaves a member missing from its folder to the log alone; a command says why it failed.
    const UFuncoes::Aviso aviso = AvisoImportacao(resultado, motivo);
    // When the result has no warning text, the reason filled in by the loader is printed instead,
    // even if that reason is empty.
    terminal.mensagem(aviso.vazio() ? motivo : aviso.texto);
    // Only Importado counts as success; every other result exits Falhou.
    return resultado == ResultadoImportacao::Importado ? Concluido : Falhou;
}

ImportarTup::ImportarTup()
{
    nome = QStringLiteral("importar-tup");
    descricao = QStringLiteral("Importa a tabela de procedimentos do mês (TabelaUnificada_AAAAMM_v....zip).");
    argumentos = {{QStringLiteral("ARQUIVO"), QStringLiteral("o .ZIP publicado, com o nome como foi publicado")}};
}

int ImportarTup::executarComBanco(TDMQIRO01& dm, const QCommandLineParser& parser, Terminal& terminal)
{
    Progresso progresso(terminal);
    AcompanhamentoTup acompanhamento;
    acompanhamento.registrar = [&](const QString& linha) { terminal.linha(linha); };
    acompanhamento.definirTotal = [&](qint64 total) { progresso.definirTotal(total); };
    acompanhamento.avancar = [&](qint64 lidas) { progresso.avancar(lidas); };
    // Both connections are passed, the tables connection first and the main one second.
    const ResultadoTup r = ImportarTabelaUnificada(parser.positionalArguments().at(0), dm.QIRO01TABS(), dm.QIRO01(),
                                                   acompanhamento);
    progresso.terminar();
    QString mensagem = AvisoTup(r).texto;
    // The reason is added on its own line only on failure and only when present. Its CR LF becomes
    // a plain line end in mensagem.
    if (r.situacao != ResultadoTup::Importado && !r.motivo.isEmpty())
        mensagem += QStringLiteral("\r\nMOTIVO: ") + r.motivo;
    terminal.mensagem(mensagem);
    return r.situacao == ResultadoTup::Importado ? Concluido : Falhou;
}

} // namespace cli
