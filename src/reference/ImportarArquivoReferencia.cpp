#include "reference/ImportarArquivoReferencia.h"

#include "data/BatchInsert.h"
#include "rules/Convencoes.h"
#include "data/Query.h"
#include "files/ArquivoEntrada.h"
#include "reference/DescompactarArquivo.h"
#include "rules/UFuncoes.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <ibase.h>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>

namespace {

ResultadoImportacao falhaLeitura(const RelatoImportacao& relato, const QString& motivo, QString& motivoRetorno)
{
    relato(QStringLiteral("-> Não foi possível ler o arquivo."));
    relato.fim(QStringLiteral("-> ") + motivo);
    motivoRetorno = motivo;
    return ResultadoImportacao::ErroLeitura;
}

// What a front end that must always say something tells of a member missing from the chosen file's
// folder: the chosen path may name nothing at all, or a folder.
QString membroAusente(const QString& caminho, const QString& membro)
{
    const QString problema = ProblemaArquivoRegular(caminho);
    if (problema.isEmpty())
        return QStringLiteral("O ARQUIVO %1 NÃO ESTÁ NA PASTA DO ARQUIVO INFORMADO!").arg(membro);
    return problema.chopped(1) + u'!';
}

ResultadoImportacao falhaTabela(const RelatoImportacao& relato, ResultadoImportacao resultado, const db::Error& erro)
{
    const QString passo = resultado == ResultadoImportacao::ErroPreparacao ? QStringLiteral("preparar") : QStringLiteral("gravar");
    relato(QStringLiteral("-> Não foi possível %1 a tabela.").arg(passo));
    relato.fim(QStringLiteral("-> ") + erro.text().simplified());
    return resultado;
}

// Undoes the load; when even that fails, the transaction's end undoes it.
void desfazer(db::Transaction& transacao)
{
    try {
        transacao.rollback();
    } catch (const db::Error&) {
    }
}

// Switches indexes off for a load and back on (rebuilt) when it ends, however it ends. An index
// that cannot be switched off, say because another workstation has the table open, simply stays
// on: the load is then slower, never different.
class IndicesSuspensos
{
public:
    IndicesSuspensos(db::Connection& conexao, const QStringList& indices)
        : conexao_(conexao)
    {
        for (const QString& indice : indices)
            if (alterar(indice, QStringLiteral("INACTIVE")))
                suspensos_ << indice;
    }
    ~IndicesSuspensos()
    {
        for (const QString& indice : suspensos_)
            alterar(indice, QStringLiteral("ACTIVE"));
    }
    IndicesSuspensos(const IndicesSuspensos&) = delete;
    IndicesSuspensos& operator=(const IndicesSuspensos&) = delete;

private:
    bool alterar(const QString& indice, const QString& estado)
    {
        try {
            conexao_.executeDefinition(QStringLiteral("ALTER INDEX %1 %2").arg(indice, estado));
            return true;
        } catch (const db::Error&) {
            return false;
        }
    }

    db::Connection& conexao_;
    QStringList suspensos_;
};

UFuncoes::Aviso avisoDoResultado(ResultadoImportacao resultado)
{
    const auto erro = [](const char* texto) { return UFuncoes::Aviso{QString::fromUtf8(texto), QStringLiteral("ERRO"), TipoMensagem::Erro}; };
    const auto aviso = [](const char* texto) { return UFuncoes::Aviso{QString::fromUtf8(texto), QStringLiteral("AVISO"), TipoMensagem::Atencao}; };
    switch (resultado) {
    case ResultadoImportacao::Importado: return {QStringLiteral("IMPORTADO COM SUCESSO!"), QStringLiteral("SUCESSO"), TipoMensagem::Informacao};
    case ResultadoImportacao::NaoInformado: return aviso("ARQUIVO NÃO INFORMADO!");
    case ResultadoImportacao::FalhaDescompactacao: return erro("NÃO FOI POSSÍVEL DESCOMPACTAR O ARQUIVO!");
    case ResultadoImportacao::ArquivoInvalido: return aviso("ARQUIVO INVÁLIDO!");
    case ResultadoImportacao::ArquivoNaoEncontrado: return aviso("ARQUIVO NÃO ENCONTRADO!");
    case ResultadoImportacao::ErroLeitura: return erro("NÃO FOI POSSÍVEL LER O ARQUIVO!");
    case ResultadoImportacao::ErroPreparacao: return erro("NÃO FOI POSSÍVEL PREPARAR A TABELA!");
    case ResultadoImportacao::ErroGravacao: return erro("NÃO FOI POSSÍVEL GRAVAR A TABELA!");
    case ResultadoImportacao::ErroLinha: return erro("ARQUIVO COM ERRO!");
    case ResultadoImportacao::ArquivoVazio: return aviso("ARQUIVO VAZIO!");
    case ResultadoImportacao::TabelaEmUso:
        return aviso("A TABELA ESTÁ SENDO ATUALIZADA POR OUTRA ESTAÇÃO!\r\nTENTE NOVAMENTE QUANDO AQUELA IMPORTAÇÃO TERMINAR.");
    case ResultadoImportacao::Cancelada:
    case ResultadoImportacao::MembroAusente: break;
    }
    return {};
}

} // namespace

void RelatoImportacao::iniciar() const
{
    if (a_.iniciar)
        a_.iniciar();
}

void RelatoImportacao::operator()(const QString& linha) const
{
    if (a_.registrar)
        a_.registrar(linha);
}

void RelatoImportacao::passo(const QString& linha) const
{
    (*this)(linha);
    (*this)(QString());
}

void RelatoImportacao::fim(const QString& linha) const
{
    passo(linha);
    (*this)(QStringLiteral("-> Fim"));
}

void RelatoImportacao::total(qint64 n) const
{
    if (a_.definirTotal)
        a_.definirTotal(n);
}

void RelatoImportacao::avancar(qint64 n) const
{
    if (a_.avancar)
        a_.avancar(n);
}

ResultadoImportacao ImportarArquivoReferencia(const QString& caminhoInformado, const ParametrosImportacao& p,
                                              db::Connection& destino, const AcompanhamentoImportacao& acompanhamento,
                                              QString* motivoFalha)
{
    QString semMotivo;
    QString& motivoRetorno = motivoFalha ? *motivoFalha : semMotivo;
    motivoRetorno.clear();
    const RelatoImportacao relato(acompanhamento);
    const QString caminho = caminhoInformado.trimmed();
    if (caminho.isEmpty())
        return ResultadoImportacao::NaoInformado;
    if (p.perguntarAntes && acompanhamento.confirmar
        && !acompanhamento.confirmar(QStringLiteral("PROCESSO DEMORADO, DESEJA IMPORTAR?")))
        return ResultadoImportacao::Cancelada;

    relato.iniciar();
    relato.passo(QStringLiteral("-> Início"));

    // The case rule applies to the comparisons only: the file system is asked with the path as typed.
    const QFileInfo escolhido(caminho);
    const QString pasta = escolhido.absolutePath();
    const QFileInfo comparado(p.caminhoMaiusculo ? caminho.toUpper() : caminho);
    const QString extensao = comparado.suffix().isEmpty() ? QString() : u'.' + comparado.suffix();

    const bool compactado = extensao == (p.caminhoMaiusculo ? u".ZIP" : u".zip");
    std::optional<QTemporaryDir> temporaria;
    QString pastaDoMembro = pasta;
    if (compactado) {
        temporaria.emplace(QDir::temp().filePath(QStringLiteral("qiro01-importacao-XXXXXX")));
        if (!temporaria->isValid()
            || !DescompactarArquivo(caminho, temporaria->path(), relato, p.membro, &motivoRetorno))
            return ResultadoImportacao::FalhaDescompactacao;
        pastaDoMembro = temporaria->path();
    } else if (p.verificarNome) {
        if (LocalizarArquivo(pasta, p.membro).isEmpty()) {
            relato(QStringLiteral("-> O Sistema não conseguiu descompactar o arquivo."));
            relato.fim(QStringLiteral("-> Favor descompactar manualmente e importar o arquivo .txt"));
            motivoRetorno = membroAusente(caminho, p.membro);
            return ResultadoImportacao::MembroAusente;
        }
        if (comparado.fileName() != p.membro) {
            relato.fim(QStringLiteral("-> Arquivo informado não é válido!"));
            return ResultadoImportacao::ArquivoInvalido;
        }
    }

    // The text file the user picked is the one loaded, even where its folder also holds the same
    // name in other letters (CEP.TXT beside cep.txt).
    const QString arquivo = !compactado && p.verificarNome && escolhido.isFile() ? escolhido.absoluteFilePath()
                                                                                 : LocalizarArquivo(pastaDoMembro, p.membro);
    if (arquivo.isEmpty()) {
        relato.fim(QStringLiteral("-> Arquivo não encontrado."));
        return ResultadoImportacao::ArquivoNaoEncontrado;
    }

    relato.passo(QStringLiteral("-> Calculando tamanho do arquivo."));
    QString motivo;
    const qint64 total = ContarLinhas(arquivo, &motivo);
    if (total < 0)
        return falhaLeitura(relato, motivo, motivoRetorno);
    QFile texto(arquivo);
    if (!AbrirArquivoRegular(texto, &motivo))
        return falhaLeitura(relato, motivo, motivoRetorno);
    relato.total(total);
    // The progress bar counts the file's lines as read, the header too, so it ends full.
    LeitorLinhas leitor(texto, p.layout.largura);
    qint64 lidas = 0;
    if (p.linhaCabecalho) {
        QString cabecalho;
        if (leitor.proxima(cabecalho) == LeitorLinhas::ErroLeitura)
            return falhaLeitura(relato, leitor.motivo(), motivoRetorno);
        ++lidas;
    }

    const IndicesSuspensos indices(destino, p.indicesReconstruidos);
    // A transaction of the load's own: a failure undoes the load and nothing else.
    db::Transaction transacao(destino, db::Transaction::Access::Bulk);
    relato.passo(QStringLiteral("-> Preparando Tabela."));
    try {
        db::Query(destino, transacao, p.exclusao).execute();
    } catch (const db::Error& e) {
        // Another workstation's load holds the rows: its own transaction deleted them.
        if (e.has(isc_lock_conflict) || e.has(isc_deadlock) || e.has(isc_update_conflict)) {
            relato(QStringLiteral("-> A tabela está sendo atualizada por outra estação."));
            relato.fim(QStringLiteral("-> ") + e.text().simplified());
            return ResultadoImportacao::TabelaEmUso;
        }
        return falhaTabela(relato, ResultadoImportacao::ErroPreparacao, e);
    }
    if (p.linhaImportando)
        relato.passo(QStringLiteral("-> Importando Arquivo."));

    // Lines travel to the database many at a time; the first line at fault is still the one named.
    db::BatchInsert inclusao(destino, transacao, p.inclusao);
    // The memo keeps its lines and tells why after them; the box and the command line say it too.
    const auto erroNaLinha = [&](qint64 numero, const QString& porque, const QString& textoBanco = {}) {
        relato.fim(QStringLiteral("-> Erro na linha: %1").arg(numero));
        relato(QStringLiteral("-> ") + porque);
        if (!textoBanco.isEmpty())
            relato(QStringLiteral("-> ") + textoBanco);
        motivoRetorno = QStringLiteral("LINHA %1: %2").arg(numero).arg(porque);
        desfazer(transacao);
        return ResultadoImportacao::ErroLinha;
    };
    // An earlier line may be the one the database refuses, once the lines held back are sent.
    const auto erroDoBanco = [&](const db::Error& e, qint64 numero) {
        const qint64 culpada = inclusao.failedTag() > 0 ? inclusao.failedTag() : numero;
        return erroNaLinha(culpada, db::MotivoErroBancoLinha(e.text()), e.text().simplified());
    };
    const auto recusar = [&](qint64 numero, const QString& porque) {
        try {
            inclusao.flush();
        } catch (const db::Error& e) {
            return erroDoBanco(e, numero);
        }
        return erroNaLinha(numero, porque);
    };
    qint64 numero = 0;
    qint64 carregadas = 0;
    try {
        for (;;) {
            QString linha;
            LeitorLinhas::Leitura leitura = leitor.proxima(linha);
            if (leitura == LeitorLinhas::Fim)
                break;
            numero = leitor.numero() - (p.linhaCabecalho ? 1 : 0);
            if (leitura == LeitorLinhas::ErroLeitura) {
                desfazer(transacao);
                return falhaLeitura(relato, leitor.motivo(), motivoRetorno);
            }
            if (leitura == LeitorLinhas::Invalida)
                return recusar(numero, leitor.motivo());
            if (const QString curta = LinhaCurta(linha, p.layout); leitura == LeitorLinhas::Conteudo && !curta.isEmpty())
                return recusar(numero, curta);
            if (leitura == LeitorLinhas::Conteudo) {
                db::Params valores;
                try {
                    valores = p.mapearLinha(linha);
                } catch (const LinhaRecusada& recusa) {
                    return recusar(numero, recusa.motivo());
                }
                inclusao.add(numero, valores);
                ++carregadas;
            }
            relato.avancar(++lidas);
        }
        inclusao.flush();
    } catch (const db::Error& e) {
        return erroDoBanco(e, numero);
    }
    texto.close();
    // A file with nothing to load would empty the table and call it a success.
    if (carregadas == 0) {
        desfazer(transacao);
        relato.fim(QStringLiteral("-> Arquivo vazio: não há linhas para importar."));
        return ResultadoImportacao::ArquivoVazio;
    }
    try {
        transacao.commit();
    } catch (const db::Error& e) {
        return falhaTabela(relato, ResultadoImportacao::ErroGravacao, e);
    }
    // What the optimizer knew of the indexes described the old rows; a question right after the
    // load would otherwise take a poor plan. The rebuilt ones were measured by their rebuild.
    try {
        destino.refreshStatistics(p.tabela, p.indicesReconstruidos);
    } catch (const db::Error&) {
        // Only the speed of later questions is at stake; the next load measures them again.
    }
    relato.fim(QStringLiteral("-> Arquivo Importado com sucesso."));
    return ResultadoImportacao::Importado;
}

UFuncoes::Aviso AvisoImportacao(ResultadoImportacao resultado, const QString& motivo)
{
    UFuncoes::Aviso aviso = avisoDoResultado(resultado);
    if (!aviso.vazio() && !motivo.isEmpty())
        aviso.texto += QStringLiteral("\r\nMOTIVO: ") + motivo;
    return aviso;
}

