/*
 * Makes and restores backups of the main database through Firebird's service manager and writes
 * what happened to an optional log callback. A backup is written under a working ".parcial" name
 * and takes its final name only after the service returns without error. A restore builds a new
 * file beside the live one, checks it, then swaps the two by renames, undoing the swap when the
 * new file will not open. erro_ and erroFirebird_ are cleared when Copiar or Restaurar starts,
 * filled by falhou or a Falha, and read by registrarMotivo and ResumoBackup; arquivo_ and
 * duracaoMs_ from FazerBackup feed ResumoBackup, so it is called after FazerBackup.
 * BackupEmSegundoPlano starts the same backup as a running service, polled by Terminado and
 * finished by Concluir or its destructor.
 */
#include "session/CopiaSeguranca.h"

#include "session/ConexaoBanco.h"
#include "session/DMQIRO01.h"
#include "session/MotivoErroBanco.h"
#include "session/TrabalhoEmCurso.h"
#include "data/Connection.h"
#include "data/Query.h"
#include "data/ServiceManager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <ibase.h>
#include <optional>

namespace {

// A step of the restore that cannot go on, in the user's words.
struct Falha
{
    QString motivo;
};

// The database file without its extension, in its own folder and with its own separators.
QString semExtensao(const QString& arquivo)
{
    const QFileInfo info(arquivo);
    // Strips the suffix and its dot: "C:\DB\QIRO01.FDB" has suffix "FDB" (3 characters), so 4 are
    // dropped, giving "C:\DB\QIRO01". A name without a suffix comes back unchanged.
    return arquivo.left(arquivo.size() - info.suffix().size() - (info.suffix().isEmpty() ? 0 : 1));
}

QString extensao(const QString& arquivo)
{
    const QString sufixo = QFileInfo(arquivo).suffix();
    // Returns ".FDB" or empty, so semExtensao(x) + extensao(x) rebuilds x.
    return sufixo.isEmpty() ? QString() : u'.' + sufixo;
}

void registrar(const CopiaSeguranca::Log& log, std::initializer_list<QString> linhas)
{
    // No log callback means nothing is written.
    if (!log)
        return;
    for (const QString& l : linhas)
        log(l);
}

// The working names of backups being written, beside the name each will take.
const QString kFiltroBackupParcial = QStringLiteral("BACKUP_QIRO01_*.parcial");

std::unique_ptr<TrabalhoEmCurso> backupParcial(const QString& destino)
{
    const QFileInfo final(destino);
    // The working file sits in the destination's folder, so naming the finished backup is a rename
    // within one folder.
    return std::make_unique<TrabalhoEmCurso>(final.absolutePath(), final.fileName() + QStringLiteral(".XXXXXX.parcial"),
                                             TrabalhoEmCurso::Tipo::Arquivo);
}

// A whole backup takes its name, never over a file made meanwhile; empty when the rename failed.
QString nomearBackup(const QString& parcial, const QString& destino)
{
    return QDir::toNativeSeparators(UFuncoes::MoverParaNomeLivre(parcial, semExtensao(destino), extensao(destino)));
}

// The restored database is built beside the live one, as QIRO01_RESTAURACAO_XXXXXX.FDB.
QString nomeRestauracao(const QString& atual, const QString& parteUnica)
{
    // For "D:\DADOS\QIRO01.FDB" with "*" this gives "QIRO01_RESTAURACAO_*.FDB", the filter for
    // leftovers; with "XXXXXX" it gives the template of a new working file.
    return QFileInfo(semExtensao(atual)).fileName() + QStringLiteral("_RESTAURACAO_") + parteUnica + extensao(atual);
}

} // namespace

CopiaSeguranca::CopiaSeguranca(TDMQIRO01& dm)
    : dm_(dm)
{
}

UFuncoes::Aviso CopiaSeguranca::Recusa(const TDMQIRO01& dm, OperacaoCopia operacao)
{
    // Only a Rede installation is refused; any other mode gets an empty notice.
    if (dm.SistemaLocal != SistemaLocalRede)
        return {};
    return {operacao == OperacaoCopia::Backup ? QStringLiteral("BACKUP SÓ PODE SER REALIZADO POR MEIO DO SERVIDOR!")
                                              : QStringLiteral("RESTAURAÇÃO SÓ PODE SER REALIZADA POR MEIO DO SERVIDOR!")};
}

QString CopiaSeguranca::pastaBackup() const
{
    QDir programa(dm_.PastaSistema);
    // Creates BACKUP under the program folder when it is missing, so the backup can be written
    // there.
    programa.mkpath(QStringLiteral("BACKUP"));
    return programa.filePath(QStringLiteral("BACKUP"));
}

QString CopiaSeguranca::ArquivoBackup()
{
    const QString versao = dm_.QryControle()["NU_VERSAO_SISTEMA"].toString().trimmed();
    // Minute precision plus the version from the control record, e.g.
    // "BACKUP_QIRO01_yyyyMMdd_HHmm_2.5.FBK".
    const QString nome = QStringLiteral("BACKUP_QIRO01_") + Agora().toString(QStringLiteral("yyyyMMdd_HHmm_")) + versao;
    return QDir::toNativeSeparators(QDir(pastaBackup()).filePath(nome + QStringLiteral(".FBK")));
}

QString CopiaSeguranca::ArquivoBackupRemessa() const
{
    // Seconds instead of the version, so this name needs no control record and the method stays
    // const.
    const QString nome = QStringLiteral("BACKUP_QIRO01_") + Agora().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    return QDir::toNativeSeparators(QDir(pastaBackup()).filePath(nome + QStringLiteral(".FBK")));
}

void CopiaSeguranca::falhou(const std::exception& e)
{
    // A database error keeps both the reason in the user's words and Firebird's own text; any
    // other exception gives its what() text only.
    if (const auto* banco = dynamic_cast<const db::Error*>(&e)) {
        erro_ = MotivoErroBanco(*banco);
        erroFirebird_ = banco->text().simplified();
    } else {
        erro_ = QString::fromLocal8Bit(e.what()).simplified();
    }
}

void CopiaSeguranca::registrarMotivo(const Log& log) const
{
    // Firebird's text is logged only when it says something the reason does not, so nothing is
    // printed twice.
    if (!erroFirebird_.isEmpty() && erroFirebird_ != erro_)
        registrar(log, {LinhaMensagemFirebird(erroFirebird_)});
    registrar(log, {QStringLiteral("MOTIVO: ") + erro_});
}

void CopiaSeguranca::LimparBackupsInterrompidos(const Log& log)
{
    const QDir programa(dm_.PastaSistema);
    // Both the BACKUP folder and the program folder itself are swept, since a destination may lie
    // in either.
    for (const QString& pasta : {programa.filePath(QStringLiteral("BACKUP")), programa.path()})
        LimparTrabalhosAbandonados(pasta, kFiltroBackupParcial, log);
}

bool CopiaSeguranca::Copiar(const QString& destino, const Log& log)
{
    erro_.clear();
    erroFirebird_.clear();
    // Until the backup is named, arquivo_ holds the intended destination, so a failure message
    // still says where it was going.
    arquivo_ = destino;
    const std::unique_ptr<TrabalhoEmCurso> parcial = backupParcial(destino);
    // The working file could not be made: no service is started.
    if (!parcial->valido()) {
        erro_ = parcial->erro();
        return false;
    }
    try {
        const db::ConnectionParams& params = dm_.QIRO01().params();
        // The server is given the file by its own path and the credentials of the open main
        // connection.
        db::ServiceManager::backup({dm_.ServidorConectado(), params.user, params.password}, dm_.ArquivoPrincipalNoServidor(),
                                   parcial->caminho(), log);
    } catch (const std::exception& e) {
        falhou(e);
        return false;
    }
    // Naming happens only after the service returned without an exception, so a file with the
    // final name is a whole backup.
    const QString nome = nomearBackup(parcial->caminho(), destino);
    if (nome.isEmpty()) {
        erro_ = QStringLiteral("NÃO FOI POSSÍVEL DAR AO BACKUP O NOME %1.").arg(destino);
        return false;
    }
    arquivo_ = nome;
    return true;
}

bool CopiaSeguranca::FazerBackup(const Log& log)
{
    // Cleared so that a failure before Copiar does not report an earlier backup's file.
    arquivo_.clear();
    QElapsedTimer relogio;
    relogio.start();
    bool feito = false;
    try {
        // Exceptions from the clean-up or from reading the control record for the name are caught
        // here too.
        LimparBackupsInterrompidos(log);
        feito = Copiar(ArquivoBackup(), log);
    } catch (const std::exception& e) {
        falhou(e);
    }
    // Measured on failure as well, since ResumoBackup always reports a duration.
    duracaoMs_ = relogio.elapsed();
    if (feito) {
        registrar(log, {QString(), QString(), QStringLiteral("*** ARQUIVO SALVO NA PASTA DE INSTALAÇÃO DO QIRO01 ***"), QString(),
                        QStringLiteral("LOCAL E NOME DO ARQUIVO"), arquivo_, QString(), QString(13, u'-'),
                        QStringLiteral("FIM DO BACKUP")});
    } else {
        registrarMotivo(log);
        registrar(log, {QStringLiteral("ERRO NO BACKUP"), QString(), QStringLiteral("*** PROBLEMA AO TENTAR ABRIR O BANCO DE DADOS ***"),
                        QString(), arquivo_, QString()});
    }
    return feito;
}

QStringList CopiaSeguranca::ResumoBackup(bool feito) const
{
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    const qint64 bytes = feito ? QFileInfo(arquivo_).size() : 0;
    // Rounded to the nearest second: 1 499 ms gives "1 s", 59 500 ms gives 60 s, shown as "1 min 0
    // s".
    const qint64 segundos = (duracaoMs_ + 500) / 1000;
    const QString duracao = segundos < 60 ? QStringLiteral("%1 s").arg(segundos)
                                          : QStringLiteral("%1 min %2 s").arg(segundos / 60).arg(segundos % 60);
    return {QString(69, u'='),
            QStringLiteral("RESUMO DA CÓPIA DE SEGURANÇA"),
            QStringLiteral("ARQUIVO:   ") + (feito ? QDir::toNativeSeparators(arquivo_) : QStringLiteral("NENHUM ARQUIVO FOI GRAVADO")),
            QStringLiteral("TAMANHO:   ")
                + (feito ? QStringLiteral("%1 (%2 bytes)")
                               .arg(brasil.formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat), brasil.toString(bytes))
                         : QStringLiteral("-")),
            QStringLiteral("DURAÇÃO:   ") + duracao,
            QStringLiteral("RESULTADO: ")
                + (feito ? QStringLiteral("CÓPIA CONCLUÍDA COM SUCESSO.") : QStringLiteral("A CÓPIA FALHOU: ") + erro_),
            QString(69, u'=')};
}

void CopiaSeguranca::exigirSemOutrasConexoes()
{
    // A transaction of its own: the monitoring tables are read once per transaction.
    db::Transaction leitura(dm_.QIRO01(), db::Transaction::Access::ReadOnly);
    // Counts every user attachment to this database except the program's own; system attachments,
    // with MON$SYSTEM_FLAG 1, are left out.
    db::Query outras(dm_.QIRO01(), leitura,
                     QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS"
                                    " WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"));
    if (outras.fetchOne()->at(0).toInt() > 0)
        throw Falha{QStringLiteral("O BANCO DE DADOS ESTÁ EM USO POR OUTRA CONEXÃO (OUTRA ESTAÇÃO OU OUTRO PROGRAMA).")};
}

bool CopiaSeguranca::Restaurar(const QString& arquivoBackup, const Log& log)
{
    erro_.clear();
    erroFirebird_.clear();
    registrar(log, {QStringLiteral("RESTAURANDO ARQUIVO ") + QDir::toNativeSeparators(arquivoBackup), QString(),
                    QStringLiteral("AGUARDE, RESTAURANDO BASE DE DADOS..."), QString()});

    db::Connection& principal = dm_.QIRO01();
    const db::ConnectionParams params = principal.params();
    // The file as the engine that holds it sees it, and what goes in front of a file's name to reach
    // that engine ("server:", or nothing for the embedded one). Both sit on this machine.
    const QString atual = dm_.ArquivoPrincipalNoServidor();
    const QString pastaBanco = QFileInfo(atual).absolutePath();
    // What precedes the server-side path: "srv:C:\DB\QIRO01.FDB" minus "C:\DB\QIRO01.FDB" gives
    // "srv:"; for the embedded engine the two are equal and the prefix is empty.
    const QString prefixo = params.database.left(params.database.size() - atual.size());
    std::optional<TrabalhoEmCurso> restaurado;
    QString datado;
    bool trocado = false;
    bool feito = false;
    try {
        // Working files of an earlier interrupted restore are matched by the "*" pattern.
        LimparTrabalhosAbandonados(pastaBanco, nomeRestauracao(atual, QStringLiteral("*")), log);
        if (!QFileInfo(arquivoBackup).isFile())
            throw Falha{QStringLiteral("ARQUIVO DE BACKUP NÃO ENCONTRADO: %1").arg(QDir::toNativeSeparators(arquivoBackup))};
        // The swap renames files directly, so the live database must be a file visible from this
        // machine.
        if (!QFileInfo(atual).isFile())
            throw Falha{QStringLiteral("O BANCO DE DADOS NÃO ESTÁ NESTA MÁQUINA: %1").arg(atual)};
        // Checked before the long restore and again just before the swap, since another connection
        // may arrive while it runs.
        exigirSemOutrasConexoes();

        // A new file: nothing that exists is ever written over.
        restaurado.emplace(pastaBanco, nomeRestauracao(atual, QStringLiteral("XXXXXX")), TrabalhoEmCurso::Tipo::Arquivo);
        if (!restaurado->valido())
            throw Falha{restaurado->erro()};
        db::RestoreOptions opcoes;
        // The restore must fail rather than overwrite an existing file.
        opcoes.replace = false;
        db::ServiceManager::restore({dm_.ServidorConectado(), params.user, params.password}, arquivoBackup,
                                    restaurado->caminho(), opcoes, log);
        {
            // Closed at the end of the block, before the files move. gbak brings the database it
            // made on line as its last step: one left shut down came from a file that ended early.
            db::Connection prova;
            try {
                // The test file is opened through the same prefix, so the engine holding the live
                // database is the one that checks it.
                prova.open({prefixo + restaurado->caminho(), params.user, params.password});
            } catch (const db::Error& e) {
                if (e.has(isc_shutdown))
                    throw Falha{MotivoBackupIncompleto()};
                throw;
            }
            // A shutdown mode other than 0 means the database was not brought on line.
            if (prova.selectValue(QStringLiteral("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE")).toInt() != 0)
                throw Falha{MotivoBackupIncompleto()};
            if (!prova.tableExists(QStringLiteral("TB_CONTROLE")))
                throw Falha{QStringLiteral("O ARQUIVO É O BACKUP DE OUTRO BANCO DE DADOS: NÃO TEM A TABELA DE CONTROLE (TB_CONTROLE) "
                                           "DO BANCO PRINCIPAL.")};
            // A control table with no row is refused as well.
            if (prova.selectValue(QStringLiteral("SELECT COUNT(*) FROM TB_CONTROLE")).toInt() == 0)
                throw Falha{QStringLiteral("O ARQUIVO RESTAURADO NÃO TEM O REGISTRO DE CONTROLE (TB_CONTROLE).")};
        }

        exigirSemOutrasConexoes();
        // The main connection is closed before the renames, since the engine holds the file while
        // attached.
        principal.close();
        // The old database is kept under its name with the day appended, e.g.
        // "C:\DB\QIRO01yyyyMMdd.FDB".
        datado = UFuncoes::NomeArquivoLivre(semExtensao(atual) + Agora().toString(QStringLiteral("yyyyMMdd")), extensao(atual));
        if (!QFile::rename(atual, datado))
            throw Falha{QStringLiteral("NÃO FOI POSSÍVEL RENOMEAR %1 PARA %2.").arg(atual, datado)};
        if (!QFile::rename(restaurado->caminho(), atual)) {
            // The second rename failed: the live name gets its old file back before the error is
            // reported.
            QFile::rename(datado, atual);
            throw Falha{QStringLiteral("NÃO FOI POSSÍVEL COLOCAR O BANCO RESTAURADO EM %1.").arg(atual)};
        }
        // From here the live name holds the restored file, which the recovery below must undo if
        // opening fails.
        trocado = true;
        principal.open(params);
        feito = true;
    } catch (const Falha& f) {
        erro_ = f.motivo;
    } catch (const std::exception& e) {
        falhou(e);
    }

    if (!feito) {
        // The restored file did not open in place: the current database goes back, and the
        // restored one goes with its working name.
        if (trocado && QFile::rename(atual, restaurado->caminho()))
            QFile::rename(datado, atual);
        restaurado.reset();
        // Whichever step failed, including after the close before the swap, the old database is
        // opened again.
        if (!principal.isOpen()) {
            try {
                principal.open(params);
            } catch (const db::Error&) {
                // The log says the restore failed; the next command offers to connect again.
            }
        }
        const QString tracos(77, u'-');
        registrarMotivo(log);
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

BackupEmSegundoPlano::BackupEmSegundoPlano(std::unique_ptr<TrabalhoEmCurso> parcial, std::unique_ptr<db::RunningService> servico,
                                           QString destino)
    : parcial_(std::move(parcial))
    , servico_(std::move(servico))
    , destino_(std::move(destino))
{
}

// Null both when the working file cannot be made and when the service cannot start; the caller
// cannot tell which.
std::unique_ptr<BackupEmSegundoPlano> BackupEmSegundoPlano::Iniciar(TDMQIRO01& dm, const QString& destino)
{
    std::unique_ptr<TrabalhoEmCurso> parcial = backupParcial(destino);
    if (!parcial->valido())
        return nullptr;
    try {
        std::unique_ptr<db::RunningService> servico = db::ServiceManager::startBackup(
            {dm.ServidorConectado(), dm.Usuario, dm.Senha}, dm.ArquivoPrincipalNoServidor(), parcial->caminho());
        return std::unique_ptr<BackupEmSegundoPlano>(new BackupEmSegundoPlano(std::move(parcial), std::move(servico), destino));
    } catch (const db::Error&) {
        return nullptr;
    }
}

BackupEmSegundoPlano::~BackupEmSegundoPlano()
{
    // Destruction waits for the service, so it blocks until a running backup ends.
    Concluir();
}

bool BackupEmSegundoPlano::Terminado()
{
    if (!servico_)
        return true;
    try {
        // A service that stopped, or that can no longer be asked, is finished through Concluir.
        if (servico_->running())
            return false;
    } catch (const db::Error&) {
        // The service can no longer be asked: whether its file is whole, waiting tells.
    }
    Concluir();
    return true;
}

void BackupEmSegundoPlano::Concluir()
{
    if (!servico_)
        return;
    try {
        // If waiting throws, arquivo_ is left as it was and the backup keeps its working name; an
        // empty arquivo_ also follows a failed rename.
        servico_->wait();
        arquivo_ = nomearBackup(parcial_->caminho(), destino_);
    } catch (const db::Error&) {
        // A failed backup's half goes with its working name, below.
    }
    // Releasing both makes later calls to Terminado and Concluir return at once.
    servico_.reset();
    parcial_.reset();
}
