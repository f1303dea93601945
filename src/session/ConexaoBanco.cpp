/*
 * Opens the pair of databases, through a server or, where this machine holds the files, through an
 * embedded engine, and turns engine errors into one-line messages. The path helpers take the
 * folder from the configured path and join the two fixed file names to it with that path's own
 * separator. montar prefixes "server:" or nothing. AbrirBancos tries the server, keeps its
 * refusal, waits for the engine's start-up lock and then opens the files directly. When another
 * process holds a file, it throws BancoOcupado with a reason built from both errors.
 * MotivoFalhaConexao maps status codes and OS errors to text.
 */
#include "session/ConexaoBanco.h"

#include "session/MotorEmbutido.h"
#include "session/OcupanteArquivo.h"
#include "session/PastaPrograma.h"
#include "data/Connection.h"
#include "data/Engine.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <chrono>
#include <optional>
#include <ibase.h>

namespace {

// Either separator counts, so mixed paths work. The result is -1 when the path has neither.
qsizetype lastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

// For example, "C:\q" gives "\" and "/srv/q" gives "/". With no separator at all, the platform's
// native one is used.
QString separatorOf(const QString& folder)
{
    if (folder.contains(QLatin1Char('\\')) && !folder.contains(QLatin1Char('/')))
        return QStringLiteral("\\");
    return QDir::separator() == QLatin1Char('\\') && !folder.contains(QLatin1Char('/')) ? QStringLiteral("\\")
                                                                                        : QStringLiteral("/");
}

// This avoids a doubled separator: "C:\q\" with "A.FDB" gives "C:\q\A.FDB", and "C:\q" gives the
// same.
QString joined(const QString& folder, const QString& file)
{
    if (folder.isEmpty())
        return file;
    const QString sep = separatorOf(folder);
    return folder.endsWith(sep) ? folder + file : folder + sep + file;
}

} // namespace

// Only the folder part of the path is kept. A separator at index 0 keeps the root, so
// "/QIRO01.FDB" gives "/". For the network system the folder is returned as written, because the
// server reads it. Locally, an empty or relative folder is resolved against pastaSistema:
// "bd/QIRO01.FDB" with "/opt/q" gives "/opt/q/bd".
QString PastaDoBanco(const QString& caminhoBanco, int sistemaLocal, const QString& pastaSistema)
{
    const QString caminho = caminhoBanco.trimmed();
    const qsizetype sep = lastSeparator(caminho);
    QString pasta = sep < 0 ? QString() : caminho.left(sep == 0 ? 1 : sep);
    if (sistemaLocal == SistemaLocalRede)
        return pasta;
    if (pasta.isEmpty() || QDir::isRelativePath(pasta))
        pasta = QDir(pastaSistema).filePath(pasta);
    return QDir::cleanPath(pasta);
}

namespace {

// The file name in caminhoBanco is dropped, and the two fixed names are put in the folder it
// names. Network strings keep the separators as written; local ones are made native.
StringsConexao montar(const QString& prefixo, const QString& caminhoBanco, int sistemaLocal, const QString& pastaSistema)
{
    const QString pasta = PastaDoBanco(caminhoBanco, sistemaLocal, pastaSistema);
    const auto arquivo = [&](const QString& nome) {
        const QString caminho = joined(pasta, nome);
        return prefixo + (sistemaLocal == SistemaLocalRede ? caminho : QDir::toNativeSeparators(caminho));
    };
    return {arquivo(QStringLiteral("QIRO01.FDB")), arquivo(QStringLiteral("QIRO01TABS.FDB"))};
}

// The first alternative captures a quoted path and the second an unquoted one. Without a match the
// result is empty, and callers then leave the file out of their messages.
QString arquivoDoErro(const db::Error& erro)
{
    // Firebird names the file in its text, quoted or not: ... for file "/x/QIRO01.FDB", or
    // file /x/QIRO01.FDB is not a valid database.
    static const QRegularExpression arquivo(QStringLiteral("file \"([^\"]+)\"|file (\\S+)"));
    const QRegularExpressionMatch m = arquivo.match(erro.text());
    return m.hasMatch() ? (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)) : QString();
}

QString comDica(const QString& dica)
{
    return dica.isEmpty() ? QString() : u' ' + dica;
}

// The reference database opens first. If either open fails, both are closed, with close errors
// ignored, so neither stays half-open, and the original error is rethrown.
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
    return montar(servidor.trimmed() + QLatin1Char(':'), caminhoBanco, sistemaLocal, pastaSistema);
}

StringsConexao MontarStringsEmbutidas(const QString& caminhoBanco, const QString& pastaSistema)
{
    return montar(QString(), caminhoBanco, SistemaLocalLocal, pastaSistema);
}

// Removes the "server:" prefix. The string comes back unchanged when the server is blank or the
// string does not start with it.
QString CaminhoNoServidor(const QString& stringConexao, const QString& servidor)
{
    const QString prefixo = servidor.trimmed() + QLatin1Char(':');
    return !servidor.trimmed().isEmpty() && stringConexao.startsWith(prefixo) ? stringConexao.mid(prefixo.size()) : stringConexao;
}

namespace {

// Another engine keeps the file: the server in its default mode, or a program that opened it for
// itself alone.
bool arquivoOcupado(const db::Error& erro)
{
    // EWOULDBLOCK or EAGAIN under an I/O error is the OS refusing a file lock that is already
    // held.
    return erro.has(isc_already_opened)
        || (erro.has(isc_io_error) && (erro.osError() == EWOULDBLOCK || erro.osError() == EAGAIN));
}

BancoOcupado bancoOcupado(const db::Error& doMotor, const std::optional<db::Error>& doServidor)
{
    const std::optional<OcupanteArquivo> ocupante = OcupanteDoArquivo(arquivoDoErro(doMotor));
    const QString quem = ocupante ? QStringLiteral(" (%1)").arg(ocupante->descricao()) : QString();
    // Any server answer other than "no server" means the local server holds the files, so the
    // message asks for that server's credentials and quotes its reason.
    if (doServidor && !SemServidor(*doServidor))
        return BancoOcupado(doMotor,
                            QStringLiteral("OS BANCOS DE DADOS ESTÃO ABERTOS PELO SERVIDOR FIREBIRD DESTA MÁQUINA%1, "
                                           "QUE NÃO ACEITOU A CONEXÃO DO PROGRAMA: %2 INFORME EM MANUTENÇÃO → CONFIGURAÇÕES "
                                           "O USUÁRIO E A SENHA DESSE SERVIDOR.")
                                .arg(quem, MotivoFalhaConexao(*doServidor)));
    return BancoOcupado(doMotor, QStringLiteral("OS BANCOS DE DADOS ESTÃO ABERTOS EM OUTRO PROGRAMA DESTA MÁQUINA%1, "
                                                "QUE NÃO OS COMPARTILHA. FECHE ESSE PROGRAMA E TENTE DE NOVO.")
                                     .arg(quem));
}

// A Firebird process of this machine that never lets go of the engine's start-up lock (one stuck in
// its own shutdown) would hold this one too, without a word.
BancoOcupado motorTravado(const QString& trava, std::chrono::milliseconds espera)
{
    const std::optional<OcupanteArquivo> ocupante = OcupanteDoArquivo(trava);
    const QString quem = ocupante ? QStringLiteral(" (%1)").arg(ocupante->descricao()) : QString();
    const auto segundos = std::chrono::duration_cast<std::chrono::seconds>(espera).count();
    return BancoOcupado(db::Error(QStringLiteral("engine start-up lock %1 held for more than %2 s").arg(trava).arg(segundos)),
                        QStringLiteral("O MOTOR DO FIREBIRD DESTA MÁQUINA ESTÁ TRAVADO HÁ MAIS DE %1 SEGUNDOS POR OUTRO PROCESSO%2: "
                                       "A TRAVA %3 NÃO FOI LIBERADA. ENCERRE ESSE PROCESSO E TENTE DE NOVO.")
                            .arg(segundos)
                            .arg(quem, QDir::toNativeSeparators(trava)));
}

} // namespace

// waitForEngineStartLock returns the lock path that was still held after the wait, or an empty
// string when the engine is free.
void AguardarMotorLivre(std::chrono::milliseconds espera)
{
    if (const QString trava = db::waitForEngineStartLock(espera); !trava.isEmpty())
        throw motorTravado(trava, espera);
}

// The text, codes and OS error are copied so that has() and osError() still work on the rethrown
// BancoOcupado.
BancoOcupado::BancoOcupado(const db::Error& doMotor, const QString& motivo)
    : db::Error(doMotor.text(), doMotor.codes(), doMotor.osError())
    , motivo_(motivo)
{
}

// The result is the trimmed server name when the server opened the files, and an empty string when
// the embedded engine did. For the network system only the server is tried, and its error
// propagates unchanged.
QString AbrirBancos(db::Connection& referencia, db::Connection& principal, const QString& servidor,
                    const QString& caminhoBanco, int sistemaLocal, const QString& pastaSistema, const QString& usuario,
                    const QString& senha)
{
    const StringsConexao pelaRede = MontarStringsConexao(servidor, caminhoBanco, sistemaLocal, pastaSistema);
    if (sistemaLocal == SistemaLocalRede) {
        abrirPar(referencia, principal, pelaRede, usuario, senha);
        return servidor.trimmed();
    }
    // Before anything reaches the engine, even the question to the server: it reads its
    // configuration once.
    MotorEmbutido::PrepararPara(PastaDoBanco(caminhoBanco, sistemaLocal, pastaSistema));
    std::optional<db::Error> respostaServidor;
    try {
        abrirPar(referencia, principal, pelaRede, usuario, senha);
        return servidor.trimmed();
    } catch (const db::Error& e) {
        respostaServidor = e;
    }
    // The engine's start-up lock is awaited before the embedded attempt, so a stuck process
    // produces a message instead of a silent hang.
    AguardarMotorLivre();
    try {
        abrirPar(referencia, principal, MontarStringsEmbutidas(caminhoBanco, pastaSistema), usuario, senha);
    } catch (const db::Error& e) {
        // Only a file held by another engine becomes BancoOcupado; any other embedded error is
        // rethrown as it came.
        if (arquivoOcupado(e))
            throw bancoOcupado(e, respostaServidor);
        throw;
    }
    MotorEmbutido::DevolverTravasAoGrupo();
    return {};
}

// The order of the checks matters. A BancoOcupado returns its stored reason before anything else,
// and the server checks precede the file checks. For example, an I/O error with ENOENT for
// "/x/QIRO01.FDB" gives "ARQUIVO NÃO ENCONTRADO NA PASTA INDICADA (/x/QIRO01.FDB)."
QString MotivoFalhaConexao(const db::Error& erro)
{
    if (const auto* ocupado = dynamic_cast<const BancoOcupado*>(&erro))
        return ocupado->motivo();
    const QString arquivo = arquivoDoErro(erro);
    const QString nomeArquivo = arquivo.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(QDir::toNativeSeparators(arquivo));
    if (erro.has(isc_login))
        return QStringLiteral("USUÁRIO OU SENHA RECUSADOS PELO SERVIDOR.");
    if (SemServidor(erro))
        return QStringLiteral("O SERVIDOR NÃO RESPONDE: VERIFIQUE O NOME OU IP, A PORTA E SE O FIREBIRD ESTÁ EM EXECUÇÃO NELE.");
    if (erro.has(isc_connect_reject))
        return QStringLiteral("O ENDEREÇO RECUSOU A CONEXÃO: VERIFIQUE SE O NOME OU IP E A PORTA SÃO OS DO SERVIDOR FIREBIRD 3.");
    if (erro.has(isc_io_error)) {
        switch (erro.osError()) {
        case ENOENT:
        case ENOTDIR:
            return QStringLiteral("ARQUIVO NÃO ENCONTRADO NA PASTA INDICADA") + nomeArquivo + u'.';
        case EACCES:
        case EPERM:
        case EROFS:
            return QStringLiteral("SEM PERMISSÃO PARA ABRIR O ARQUIVO OU SUA PASTA") + nomeArquivo + u'.'
                + comDica(PastaPrograma::DicaDoGrupo(arquivo));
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
    // A permission error outside the I/O case is read as the engine's lock folder. Its path comes
    // from the file in the text or, failing that, from a trailing "-/path" line.
    if (erro.osError() == EACCES || erro.osError() == EPERM) {
        // The engine's own folders (its lock folder) come as the last line of its text.
        static const QRegularExpression pasta(QStringLiteral("-(/\\S*)\\s*$"));
        const QString caminho = arquivo.isEmpty() ? pasta.match(erro.text()).captured(1) : arquivo;
        return QStringLiteral("SEM PERMISSÃO NA PASTA DE TRAVAS DO FIREBIRD%1.").arg(caminho.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(caminho))
            + comDica(PastaPrograma::DicaDoGrupo(caminho));
    }
    // Anything not recognized falls back to the engine's text, with whitespace collapsed.
    return erro.text().simplified();
}

bool SemServidor(const db::Error& erro)
{
    return erro.has(isc_network_error) || erro.has(isc_net_connect_err);
}

// isc_network_error is also tested by SemServidor. MotivoFalhaConexao checks SemServidor first, so
// that code gives the "server does not respond" message there.
bool ConexaoPerdida(const db::Error& erro)
{
    for (const long codigo : {isc_conn_lost, isc_net_read_err, isc_net_write_err, isc_lost_db_connection, isc_shutdown,
                              isc_att_shutdown, isc_network_error})
        if (erro.has(codigo))
            return true;
    return false;
}
