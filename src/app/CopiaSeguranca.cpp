/*
 * Backs up and restores the main database through db::ServiceManager, using the connection details
 * held by TDMQIRO01. Copiar runs the backup service and, on failure, removes a file it created,
 * while FazerBackup names the file and writes the log's closing lines. Restaurar restores into a
 * new file beside the live one and opens it to check TB_CONTROLE. Once no other attachment
 * remains, it renames the live file to a dated name and puts the restored one in its place, then
 * reopens the main connection. A failure at any step is caught inside Restaurar and the files are
 * put back. The reason for the last failure is kept in erro_.
 */
#include "app/CopiaSeguranca.h"

#include "app/ConexaoBanco.h"
#include "app/DMQIRO01.h"
#include "data/Connection.h"
#include "data/Query.h"
#include "data/ServiceManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A step of the restore that cannot go on, in the user's words.
struct Falha
{
    // Already in the user's words; it becomes erro_ unchanged.
    QString motivo;
};

// The database file without its extension, in its own folder and with its own separators.
QString semExtensao(const QString& arquivo)
{
    const QFileInfo info(arquivo);
    // Drops only the last suffix and its dot: "/d/QIRO01.FDB" gives "/d/QIRO01", and a name
    // without a suffix comes back whole.
    return arquivo.left(arquivo.size() - info.suffix().size() - (info.suffix().isEmpty() ? 0 : 1));
}

QString extensao(const QString& arquivo)
{
    const QString sufixo = QFileInfo(arquivo).suffix();
    // With semExtensao, rebuilds the name: "/d/QIRO01" + ".FDB".
    return sufixo.isEmpty() ? QString() : u'.' + sufixo;
}

void registrar(const CopiaSeguranca::Log& log, std::initializer_list<QString> linhas)
{
    for (const QString& l : linhas)
        log(l);
}

QString textoDe(const std::exception& e)
{
    const auto* banco = dynamic_cast<const db::Error*>(&e);
    // A db::Error gives its text(); any other exception gives what(), read as local 8-bit. Either
    // way the result is collapsed to one line.
    return (banco ? banco->text() : QString::fromLocal8Bit(e.what())).simplified();
}

} // namespace

CopiaSeguranca::CopiaSeguranca(TDMQIRO01& dm)
    : dm_(dm)
{
}

UFuncoes::Aviso CopiaSeguranca::Recusa(const TDMQIRO01& dm, OperacaoCopia operacao)
{
    // Only network mode is refused, and the empty Aviso lets the operation run.
    if (dm.SistemaLocal != SistemaLocalRede)
        return {};
    return {operacao == OperacaoCopia::Backup ? QStringLiteral("BACKUP SÓ PODE SER REALIZADO POR MEIO DO SERVIDOR!")
                                              : QStringLiteral("RESTAURAÇÃO SÓ PODE SER REALIZADA POR MEIO DO SERVIDOR!")};
}

QString CopiaSeguranca::pastaBackup() const
{
    QDir programa(dm_.PastaSistema);
    // Created on every call when missing, so both name builders can write into it.
    programa.mkpath(QStringLiteral("BACKUP"));
    return programa.filePath(QStringLiteral("BACKUP"));
}

QString CopiaSeguranca::ArquivoBackup()
{
    // Reads the control row; a db::Error raised here reaches FazerBackup's catch.
    const QString versao = dm_.QryControle()["NU_VERSAO_SISTEMA"].toString().trimmed();
    // At 14:05 with version "3.2" the base is "BACKUP_QIRO01_<yyyyMMdd>_1405_3.2", and ".FBK" is
    // added by NomeArquivoLivre.
    const QString base = QStringLiteral("BACKUP_QIRO01_") + Agora().toString(QStringLiteral("yyyyMMdd_HHmm_")) + versao;
    return QDir::toNativeSeparators(UFuncoes::NomeArquivoLivre(QDir(pastaBackup()).filePath(base), QStringLiteral(".FBK")));
}

QString CopiaSeguranca::ArquivoBackupRemessa() const
{
    // Seconds in place of the version, so no database read is needed.
    const QString base = QStringLiteral("BACKUP_QIRO01_") + Agora().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    return QDir::toNativeSeparators(UFuncoes::NomeArquivoLivre(QDir(pastaBackup()).filePath(base), QStringLiteral(".FBK")));
}

bool CopiaSeguranca::Copiar(const QString& destino, const Log& log)
{
    erro_.clear();
    // A file that was already there before the call is never deleted by a failed backup.
    const bool existia = QFileInfo::exists(destino);
    try {
        // Authenticates with the main connection's user and password against the connected server,
        // backing up the main file by its server-side path.
        const db::ConnectionParams& params = dm_.QIRO01().params();
        db::ServiceManager::backup({dm_.ServidorConectado(), params.user, params.password}, dm_.ArquivoPrincipalNoServidor(),
                                   destino, log);
        return true;
    } catch (const std::exception& e) {
        erro_ = textoDe(e);
    }
    // Half a backup would pass for a whole one in the folder.
    if (!existia)
        QFile::remove(destino);
    return false;
}

bool CopiaSeguranca::FazerBackup(const Log& log)
{
    // Cleared first, so a failure while naming leaves Arquivo() empty.
    arquivo_.clear();
    bool feito = false;
    try {
        arquivo_ = ArquivoBackup();
        feito = Copiar(arquivo_, log);
    } catch (const db::Error& e) {
        erro_ = e.text().simplified();
    }
    if (feito)
        registrar(log, {QString(), QString(), QStringLiteral("*** ARQUIVO SALVO NA PASTA DE INSTALAÇÃO DO QIRO01 ***"), QString(),
                        QStringLiteral("LOCAL E NOME DO ARQUIVO"), arquivo_, QString(), QString(13, u'-'),
                        QStringLiteral("FIM DO BACKUP")});
    else
        registrar(log, {QStringLiteral("ERRO NO BACKUP"), QString(), QStringLiteral("*** PROBLEMA AO TENTAR ABRIR O BANCO DE DADOS ***"),
                        QString(), arquivo_, QString()});
    return feito;
}

// Other user attachments turn into a Falha; the filter skips this connection and system
// attachments.
void CopiaSeguranca::exigirSemOutrasConexoes()
{
    // A transaction of its own: the monitoring tables are read once per transaction.
    db::Transaction leitura(dm_.QIRO01(), db::Transaction::Access::ReadOnly);
    db::Query outras(dm_.QIRO01(), leitura,
                     QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS"
                                    " WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"));
    if (outras.fetchOne()->at(0).toInt() > 0)
        throw Falha{QStringLiteral("O BANCO DE DADOS ESTÁ EM USO POR OUTRA CONEXÃO (OUTRA ESTAÇÃO OU OUTRO PROGRAMA).")};
}

bool CopiaSeguranca::Restaurar(const QString& arquivoBackup, const Log& log)
{
    erro_.clear();
    registrar(log, {QStringLiteral("RESTAURANDO ARQUIVO ") + QDir::toNativeSeparators(arquivoBackup), QString(),
                    QStringLiteral("AGUARDE, RESTAURANDO BASE DE DADOS..."), QString()});

    db::Connection& principal = dm_.QIRO01();
    const db::ConnectionParams params = principal.params();
    // The file as the engine that holds it sees it, and what goes in front of a file's name to reach
    // that engine ("server:", or nothing for the embedded one). Both sit on this machine.
    const QString atual = dm_.ArquivoPrincipalNoServidor();
    // What precedes the server-side path in params.database: "srv:/d/QIRO01.FDB" minus
    // "/d/QIRO01.FDB" leaves "srv:", and the embedded engine leaves "".
    const QString prefixo = params.database.left(params.database.size() - atual.size());
    QString restaurado;
    QString datado;
    bool trocado = false;
    bool feito = false;
    try {
        if (!QFileInfo(arquivoBackup).isFile())
            throw Falha{QStringLiteral("ARQUIVO DE BACKUP NÃO ENCONTRADO: %1").arg(QDir::toNativeSeparators(arquivoBackup))};
        // Checked as a local file because the swap below renames it on this machine.
        if (!QFileInfo(atual).isFile())
            throw Falha{QStringLiteral("O BANCO DE DADOS NÃO ESTÁ NESTA MÁQUINA: %1").arg(atual)};
        // Checked before the long restore so a busy database fails early, and again before the
        // swap because someone may connect meanwhile.
        exigirSemOutrasConexoes();

        // "/d/QIRO01.FDB" gives "/d/QIRO01_RESTAURACAO.FDB", or another free name when that one
        // exists.
        restaurado = UFuncoes::NomeArquivoLivre(semExtensao(atual) + QStringLiteral("_RESTAURACAO"), extensao(atual));
        db::RestoreOptions opcoes;
        opcoes.replace = false; // a new file: nothing that exists is ever written over
        db::ServiceManager::restore({dm_.ServidorConectado(), params.user, params.password}, arquivoBackup, restaurado, opcoes,
                                    log);
        {
            // Closed at the end of the block, before the files move.
            db::Connection prova;
            // Opened through the same engine as the live file, by way of the prefix.
            prova.open({prefixo + restaurado, params.user, params.password});
            if (prova.selectValue(QStringLiteral("SELECT COUNT(*) FROM TB_CONTROLE")).toInt() == 0)
                throw Falha{QStringLiteral("O ARQUIVO RESTAURADO NÃO TEM O REGISTRO DE CONTROLE (TB_CONTROLE).")};
        }

        exigirSemOutrasConexoes();
        // Closed so the engine releases the file before it is renamed.
        principal.close();
        // "/d/QIRO01.FDB" becomes "/d/QIRO01<yyyyMMdd>.FDB", with a free variant when taken.
        datado = UFuncoes::NomeArquivoLivre(semExtensao(atual) + Agora().toString(QStringLiteral("yyyyMMdd")), extensao(atual));
        if (!QFile::rename(atual, datado))
            throw Falha{QStringLiteral("NÃO FOI POSSÍVEL RENOMEAR %1 PARA %2.").arg(atual, datado)};
        if (!QFile::rename(restaurado, atual)) {
            // The dated file goes straight back, so trocado stays false and the cleanup only
            // deletes the restored file.
            QFile::rename(datado, atual);
            throw Falha{QStringLiteral("NÃO FOI POSSÍVEL COLOCAR O BANCO RESTAURADO EM %1.").arg(atual)};
        }
        // The live name now holds the restored database, and trocado lets the cleanup swap back if
        // the reopen fails.
        trocado = true;
        principal.open(params);
        feito = true;
    } catch (const Falha& f) {
        erro_ = f.motivo;
    } catch (const std::exception& e) {
        erro_ = textoDe(e);
    }

    if (!feito) {
        // The restored file did not open in place: the current database goes back.
        if (trocado && QFile::rename(atual, restaurado))
            QFile::rename(datado, atual);
        // Deletes the unused restored file, or the restored database that was just moved out of
        // the live name.
        if (!restaurado.isEmpty())
            QFile::remove(restaurado);
        // Reopens on whatever now sits at the live name; a failure here is swallowed.
        if (!principal.isOpen()) {
            try {
                principal.open(params);
            } catch (const db::Error&) {
                // The log says the restore failed; the next command offers to connect again.
            }
        }
        const QString tracos(77, u'-');
        registrar(log, {QString(), QStringLiteral("ATENÇÃO: NÃO FOI POSSÍVEL RESTAURAR O SISTEMA"), QString(), QString(), tracos,
                        QStringLiteral("POSSÍVEIS PROBLEMAS: "), QString(),
                        QStringLiteral("1. VERIFIQUE SE O SISTEMA ESTÁ ABERTO EM OUTRO MÓDULO!"), QString(),
                        QStringLiteral("2. VERIFIQUE SE A VERSÃO DO FIREBIRD ESTÁ COMPATÍVEL COM A DO BACKUP GERADO!"), tracos});
        return false;
    }
    const QString tracos(18, u'-');
    registrar(log, {QString(), tracos, QStringLiteral("FIM DA RESTAURAÇÃO"), tracos});
    return true;
}
