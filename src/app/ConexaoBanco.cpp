/*
 * Builds the connection strings for the two databases, QIRO01.FDB and QIRO01TABS.FDB, from a
 * configured path, and opens them as a pair. PastaDoBanco keeps only the folder of the setting,
 * and montar joins each file name to it behind a prefix ("server:", or nothing for the embedded
 * engine). AbrirBancos tries the server first and falls back to embedded strings only in local
 * mode, when no server answered or the file could not be read. The remaining functions sort a
 * db::Error by its Firebird status codes, and MotivoFalhaConexao turns it into a message for the
 * user.
 */
#include "app/ConexaoBanco.h"

#include "data/Connection.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <ibase.h>

namespace {

// The index of the last separator of either kind, or -1 when the path has none; for "C:\a/b\X.FDB"
// the backslash at 6 beats the slash at 4.
qsizetype lastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

// A folder written only with backslashes keeps them. Otherwise any slash in the folder, or a
// platform whose separator is "/", gives "/". So "D:\DADOS" gives "\", "/srv/dados" gives "/", and
// "DADOS" gives the platform's separator.
QString separatorOf(const QString& folder)
{
    if (folder.contains(QLatin1Char('\\')) && !folder.contains(QLatin1Char('/')))
        return QStringLiteral("\\");
    return QDir::separator() == QLatin1Char('\\') && !folder.contains(QLatin1Char('/')) ? QStringLiteral("\\")
                                                                                        : QStringLiteral("/");
}

// A folder that already ends in the separator gets no second one, so "/srv/" and "X.FDB" give
// "/srv/X.FDB".
QString joined(const QString& folder, const QString& file)
{
    if (folder.isEmpty())
        return file;
    const QString sep = separatorOf(folder);
    return folder.endsWith(sep) ? folder + file : folder + sep + file;
}

} // namespace

QString PastaDoBanco(const QString& caminhoBanco, int sistemaLocal, const QString& pastaSistema)
{
    const QString caminho = caminhoBanco.trimmed();
    const qsizetype sep = lastSeparator(caminho);
    // A separator at index 0 is kept as the folder, so "/X.FDB" gives "/" and not an empty folder;
    // a path with no separator gives an empty folder.
    QString pasta = sep < 0 ? QString() : caminho.left(sep == 0 ? 1 : sep);
    // A network folder is the server's path, so it is returned as typed, neither resolved against
    // this machine nor cleaned.
    if (sistemaLocal == SistemaLocalRede)
        return pasta;
    // With pastaSistema "/opt/qiro" and "dados/X.FDB", the folder becomes "/opt/qiro/dados";
    // cleanPath then collapses "." and ".." parts and doubled separators.
    if (pasta.isEmpty() || QDir::isRelativePath(pasta))
        pasta = QDir(pastaSistema).filePath(pasta);
    return QDir::cleanPath(pasta);
}

namespace {

StringsConexao montar(const QString& prefixo, const QString& caminhoBanco, int sistemaLocal, const QString& pastaSistema)
{
    const QString pasta = PastaDoBanco(caminhoBanco, sistemaLocal, pastaSistema);
    const auto arquivo = [&](const QString& nome) {
        const QString caminho = joined(pasta, nome);
        // Local strings take this platform's separators, while network strings keep those of the
        // server path.
        return prefixo + (sistemaLocal == SistemaLocalRede ? caminho : QDir::toNativeSeparators(caminho));
    };
    return {arquivo(QStringLiteral("QIRO01.FDB")), arquivo(QStringLiteral("QIRO01TABS.FDB"))};
}

QString arquivoDoErro(const db::Error& erro)
{
    // Firebird names the file in its text, quoted or not: ... for file "/x/QIRO01.FDB", or
    // file /x/QIRO01.FDB is not a valid database.
    static const QRegularExpression arquivo(QStringLiteral("file \"([^\"]+)\"|file (\\S+)"));
    // Group 1 holds a quoted name and group 2 an unquoted one, and only the group that matched is
    // non-empty. With no match the message names no file.
    const QRegularExpressionMatch m = arquivo.match(erro.text());
    return m.hasMatch() ? (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)) : QString();
}

// Opens referencia before principal. On a failure both are asked to close, each close's own error
// is swallowed so it cannot replace the first one, and the first error is rethrown.
void abrirPar(db::Connection& referencia, db::Connection& principal, const StringsConexao& strings,
              const QString& usuario, const QString& senha)
{
    try {
        referencia.open({strings.referencia, usuario, senha});
        principal.open({strings.principal, usuario, senha});
    } catch (const db::Error&) {
        for (db::Connection* c : {&principal, &referencia}) {
            try {
                c->close();
            } catch (const db::Error&) {
            }
        }
        throw;
    }
}

} // namespace

StringsConexao MontarStringsConexao(const QString& servidor, const QString& caminhoBanco, int sistemaLocal,
                                    const QString& pastaSistema)
{
    // In network mode, "srv/3050" and "D:\DADOS\X.FDB" give "srv/3050:D:\DADOS\QIRO01.FDB".
    return montar(servidor.trimmed() + QLatin1Char(':'), caminhoBanco, sistemaLocal, pastaSistema);
}

StringsConexao MontarStringsEmbutidas(const QString& caminhoBanco, const QString& pastaSistema)
{
    // No prefix, and always built as local, so the folder is resolved against pastaSistema.
    return montar(QString(), caminhoBanco, SistemaLocalLocal, pastaSistema);
}

QString CaminhoNoServidor(const QString& stringConexao, const QString& servidor)
{
    const QString prefixo = servidor.trimmed() + QLatin1Char(':');
    // A blank server, or a string without the "server:" prefix, comes back unchanged;
    // "srv:/d/QIRO01.FDB" with "srv" gives "/d/QIRO01.FDB".
    return !servidor.trimmed().isEmpty() && stringConexao.startsWith(prefixo) ? stringConexao.mid(prefixo.size()) : stringConexao;
}

QString AbrirBancos(db::Connection& referencia, db::Connection& principal, const QString& servidor,
                    const QString& caminhoBanco, int sistemaLocal, const QString& pastaSistema, const QString& usuario,
                    const QString& senha)
{
    try {
        abrirPar(referencia, principal, MontarStringsConexao(servidor, caminhoBanco, sistemaLocal, pastaSistema), usuario,
                 senha);
        // The trimmed server that answered; the empty result after the fallback means the embedded
        // engine holds the files.
        return servidor.trimmed();
    } catch (const db::Error& e) {
        // A server that answered and refused (a wrong password, say) decides: with a server on the
        // machine the embedded engine must not take its files.
        if (sistemaLocal == SistemaLocalRede || !(SemServidor(e) || e.has(isc_io_error)))
            throw;
    }
    // Reached only after that catch declined to rethrow; an error here propagates, and the
    // server's error is not kept.
    abrirPar(referencia, principal, MontarStringsEmbutidas(caminhoBanco, pastaSistema), usuario, senha);
    return {};
}

QString MotivoFalhaConexao(const db::Error& erro)
{
    const QString arquivo = arquivoDoErro(erro);
    const QString nomeArquivo = arquivo.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(QDir::toNativeSeparators(arquivo));
    // The first matching check wins: isc_network_error also counts as a lost connection, but
    // SemServidor is checked first, so it reports a server that does not answer.
    if (erro.has(isc_login))
        return QStringLiteral("USUÁRIO OU SENHA RECUSADOS PELO SERVIDOR.");
    if (SemServidor(erro))
        return QStringLiteral("O SERVIDOR NÃO RESPONDE: VERIFIQUE O NOME OU IP, A PORTA E SE O FIREBIRD ESTÁ EM EXECUÇÃO NELE.");
    if (erro.has(isc_connect_reject))
        return QStringLiteral("O ENDEREÇO RECUSOU A CONEXÃO: VERIFIQUE SE O NOME OU IP E A PORTA SÃO OS DO SERVIDOR FIREBIRD 3.");
    if (erro.has(isc_io_error)) {
        // Only these OS codes are told apart: a missing file or folder, a denied or read-only one,
        // and anything else.
        switch (erro.osError()) {
        case ENOENT:
        case ENOTDIR:
            return QStringLiteral("ARQUIVO NÃO ENCONTRADO NA PASTA INDICADA") + nomeArquivo + u'.';
        case EACCES:
        case EPERM:
        case EROFS:
            return QStringLiteral("SEM PERMISSÃO PARA ABRIR O ARQUIVO OU SUA PASTA") + nomeArquivo + u'.';
        default:
            return QStringLiteral("NÃO FOI POSSÍVEL ABRIR O ARQUIVO") + nomeArquivo + u'.';
        }
    }
    if (erro.has(isc_bad_db_format))
        return QStringLiteral("O ARQUIVO NÃO É UM BANCO DE DADOS") + nomeArquivo + u'.';
    if (erro.has(isc_wrong_ods))
        return QStringLiteral("O ARQUIVO É DE UMA VERSÃO DO FIREBIRD DIFERENTE DA INSTALADA") + nomeArquivo + u'.';
    if (ConexaoPerdida(erro))
        return QStringLiteral("A CONEXÃO COM O SERVIDOR FOI PERDIDA.");
    // Unrecognised errors show Firebird's own text on one line.
    return erro.text().simplified();
}

bool SemServidor(const db::Error& erro)
{
    return erro.has(isc_network_error) || erro.has(isc_net_connect_err);
}

bool ConexaoPerdida(const db::Error& erro)
{
    for (const long codigo : {isc_conn_lost, isc_net_read_err, isc_net_write_err, isc_lost_db_connection, isc_shutdown,
                              isc_att_shutdown, isc_network_error})
        if (erro.has(codigo))
            return true;
    return false;
}
