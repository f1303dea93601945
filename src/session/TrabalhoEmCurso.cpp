/*
 * Claims working files and folders under random names, with a record of the owning process beside
 * each, and later clears the ones whose owner has ended. ProcessoDono identifies a process by pid,
 * start time, boot id, host and uid, all read from /proc. Texto and DeTexto turn it into the
 * record's text and back, and Avaliar compares a stored owner with the machine as it is now.
 * TrabalhoEmCurso creates the record with O_EXCL before making the item, and its destructor
 * removes the item before the record. LimparTrabalhosAbandonados scans the records and removes the
 * items of ended owners.
 */
#include "session/TrabalhoEmCurso.h"

#include "data/Engine.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QSysInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A record that does not read was cut short by a kill between its creation and its writing;
// after this long no running step is still writing it.
constexpr qint64 kRegistroIlegivelAbandonadoSegundos = 60;

// The small files of /proc report no size: read what they hold.
QByteArray lerPequeno(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    // At most 4096 bytes are read; a file that does not open gives an empty array.
    return arquivo.read(4096);
}

QString partidaDaMaquina()
{
    // The boot id changes at each start of the machine, which tells apart records written in
    // different starts.
    return QString::fromLatin1(lerPequeno(QStringLiteral("/proc/sys/kernel/random/boot_id")).trimmed());
}

// Field 22 of /proc/PID/stat; the fields are counted after the command name, which is in
// parentheses and may hold spaces.
std::optional<quint64> inicioDoProcesso(qint64 pid)
{
    const QByteArray estado = lerPequeno(QStringLiteral("/proc/%1/stat").arg(pid));
    // The name is delimited by the last ")", since a name may itself hold one. For example, "7507
    // (a b) S 1 ..." yields the list "S", "1", ..., with "S" as field 3.
    const qsizetype fim = estado.lastIndexOf(')');
    if (fim < 0)
        return std::nullopt;
    const QList<QByteArray> campos = estado.mid(fim + 1).simplified().split(' ');
    // Index 19 of the list is field 22, the start time.
    constexpr int kCampoInicio = 22 - 3; // the first field after the name is field 3
    if (campos.size() <= kCampoInicio)
        return std::nullopt;
    bool ok = false;
    const quint64 inicio = campos.at(kCampoInicio).toULongLong(&ok);
    return ok ? std::optional<quint64>(inicio) : std::nullopt;
}

QByteArray nomeLocal(const QString& caminho)
{
    return QFile::encodeName(caminho);
}

bool existe(const QString& caminho, struct stat* info = nullptr)
{
    struct stat proprio{};
    // lstat examines a link itself, not its target. The caller's buffer receives the result when
    // one is given.
    return ::lstat(nomeLocal(caminho).constData(), info ? info : &proprio) == 0;
}

// A folder with all it holds (links are removed, never followed), or a file.
bool remover(const QString& caminho)
{
    struct stat info{};
    if (!existe(caminho, &info))
        return true;
    // Only a real folder takes this branch, since lstat reports a link as a link; a link is
    // unlinked as a file.
    if (S_ISDIR(info.st_mode))
        return QDir(caminho).removeRecursively();
    return QFile::remove(caminho);
}

QString parteAleatoria()
{
    static const char letras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString parte;
    for (int i = 0; i < 6; ++i)
        parte += QLatin1Char(letras[QRandomGenerator::global()->bounded(int(sizeof letras) - 1)]);
    return parte;
}

QString motivoDoSistema(int erro, const QString& caminho)
{
    QString porque;
    switch (erro) {
    case ENOENT:
    case ENOTDIR: porque = QStringLiteral("A PASTA NÃO EXISTE."); break;
    case EACCES:
    case EPERM: porque = QStringLiteral("SEM PERMISSÃO PARA GRAVAR NA PASTA."); break;
    case EROFS: porque = QStringLiteral("A PASTA ESTÁ NUM DISCO SÓ DE LEITURA."); break;
    case ENOSPC:
    case EDQUOT: porque = QStringLiteral("NÃO HÁ ESPAÇO LIVRE NO DISCO."); break;
    // Any other error keeps the system's own text.
    default: porque = QString::fromLocal8Bit(std::strerror(erro));
    }
    return QStringLiteral("NÃO FOI POSSÍVEL CRIAR %1: %2").arg(QDir::toNativeSeparators(caminho), porque);
}

bool abandonado(const QString& registro, const struct stat& info, std::optional<ProcessoDono>* dono)
{
    QFile arquivo(registro);
    *dono = arquivo.open(QIODevice::ReadOnly) ? ProcessoDono::DeTexto(arquivo.read(4096)) : std::nullopt;
    if (*dono)
        return (*dono)->Avaliar() == ProcessoDono::Situacao::Encerrado;
    const QDateTime gravado = QDateTime::fromSecsSinceEpoch(info.st_mtime);
    // A record that does not read counts as abandoned only when its modification time is more than
    // 60 seconds old; one written 30 seconds ago is kept.
    return gravado.secsTo(QDateTime::currentDateTime()) > kRegistroIlegivelAbandonadoSegundos;
}

} // namespace

ProcessoDono ProcessoDono::Atual()
{
    ProcessoDono d;
    d.processo = ::getpid();
    // The start time is 0 when /proc/PID/stat cannot be read.
    d.inicio = inicioDoProcesso(d.processo).value_or(0);
    d.partida = partidaDaMaquina();
    d.maquina = QSysInfo::machineHostName();
    d.usuario = ::geteuid();
    return d;
}

std::optional<ProcessoDono> ProcessoDono::DoProcesso(qint64 pid)
{
    const std::optional<quint64> inicio = inicioDoProcesso(pid);
    struct stat info{};
    // The uid comes from the owner of /proc/PID.
    if (!inicio || ::stat(nomeLocal(QStringLiteral("/proc/%1").arg(pid)).constData(), &info) != 0)
        return std::nullopt;
    ProcessoDono d;
    d.processo = pid;
    d.inicio = *inicio;
    d.partida = partidaDaMaquina();
    d.maquina = QSysInfo::machineHostName();
    d.usuario = info.st_uid;
    return d;
}

QByteArray ProcessoDono::Texto() const
{
    // One key=value line per field, in a fixed order; the two-argument arg fills partida and
    // maquina together.
    return QStringLiteral("processo=%1\ninicio=%2\npartida=%3\nmaquina=%4\nusuario=%5\n")
        .arg(processo)
        .arg(inicio)
        .arg(partida, maquina)
        .arg(usuario)
        .toUtf8();
}

std::optional<ProcessoDono> ProcessoDono::DeTexto(const QByteArray& texto)
{
    QMap<QString, QString> valores;
    // Lines with no "=", or with "=" first, are skipped; a repeated key keeps its last value.
    for (const QByteArray& linha : texto.split('\n')) {
        const qsizetype igual = linha.indexOf('=');
        if (igual > 0)
            valores.insert(QString::fromUtf8(linha.left(igual)), QString::fromUtf8(linha.mid(igual + 1)));
    }
    ProcessoDono d;
    bool processo = false, inicio = false, usuario = false;
    d.processo = valores.value(QStringLiteral("processo")).toLongLong(&processo);
    d.inicio = valores.value(QStringLiteral("inicio")).toULongLong(&inicio);
    d.usuario = valores.value(QStringLiteral("usuario")).toUInt(&usuario);
    d.partida = valores.value(QStringLiteral("partida"));
    d.maquina = valores.value(QStringLiteral("maquina"));
    // partida must be present but may be empty; maquina must not be empty, and processo must be
    // positive.
    if (!processo || !inicio || !usuario || d.processo <= 0 || !valores.contains(QStringLiteral("partida"))
        || d.maquina.isEmpty())
        return std::nullopt;
    return d;
}

ProcessoDono::Situacao ProcessoDono::Avaliar() const
{
    // The host is compared first, then the uid, since neither another machine's nor another user's
    // processes are judged here. A different boot id means the owner ended with the restart.
    // Otherwise the pid counts as running only if it has the same start time, so a pid given again
    // to a later process reads as ended.
    const ProcessoDono atual = Atual();
    if (maquina != atual.maquina)
        return Situacao::DeOutraMaquina;
    if (usuario != atual.usuario)
        return Situacao::DeOutroUsuario;
    if (partida != atual.partida)
        return Situacao::Encerrado;
    const std::optional<ProcessoDono> agora = DoProcesso(processo);
    return agora && agora->inicio == inicio ? Situacao::EmExecucao : Situacao::Encerrado;
}

TrabalhoEmCurso::TrabalhoEmCurso(const QString& pasta, const QString& modelo, Tipo tipo)
{
    const QString marca = QStringLiteral("XXXXXX");
    const qsizetype posicao = modelo.lastIndexOf(marca);
    // The model must hold "XXXXXX"; the last occurrence is the one replaced.
    Q_ASSERT(posicao >= 0);
    const QByteArray texto = ProcessoDono::Atual().Texto();
    // Up to 100 names are tried, and each clash moves on to a fresh random name.
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        const QString caminho = QDir(pasta).filePath(QString(modelo).replace(posicao, marca.size(), parteAleatoria()));
        const QByteArray registro = nomeLocal(Registro(caminho));
        // The record is the claim: a name another run holds, or anything already there, is passed by.
        const int fd = ::open(registro.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            erro_ = motivoDoSistema(errno, caminho);
            return;
        }
        const bool escrito = ::write(fd, texto.constData(), size_t(texto.size())) == texto.size();
        // errno is saved before close, which may change it.
        const int erroEscrita = errno;
        ::close(fd);
        if (!escrito) {
            ::unlink(registro.constData());
            erro_ = motivoDoSistema(erroEscrita, caminho);
            return;
        }
        // An item already at the name without this record is left untouched, and only the new
        // record is removed before the next try.
        if (existe(caminho)) {
            ::unlink(registro.constData());
            continue;
        }
        // The folder is made only once its record is in place, with mode 0700. A file is left for
        // the caller to make.
        if (tipo == Tipo::Pasta && ::mkdir(nomeLocal(caminho).constData(), 0700) != 0) {
            const int erroPasta = errno;
            ::unlink(registro.constData());
            if (erroPasta == EEXIST)
                continue;
            erro_ = motivoDoSistema(erroPasta, caminho);
            return;
        }
        // caminho_ is set only here, so every failure leaves valido() false with erro_ holding the
        // reason.
        caminho_ = caminho;
        return;
    }
    // Reached only after 100 names were all taken.
    erro_ = QStringLiteral("NÃO HÁ NOME LIVRE PARA %1 EM %2").arg(modelo, QDir::toNativeSeparators(pasta));
}

TrabalhoEmCurso::~TrabalhoEmCurso()
{
    // After Manter() or a failed claim nothing is removed.
    if (!valido())
        return;
    // What stays when the item cannot go keeps its record, so a later run clears it. So does an
    // item not made yet when a backup or restore was let go on a signal: the engine's own thread,
    // still at work, may make it after this.
    const bool aindaPorFazer = db::serviceAbandoned() && !QFileInfo::exists(caminho_);
    // The record goes only once the item is gone, so an item that could not be removed keeps its
    // record for a later run.
    if (remover(caminho_) && !aindaPorFazer)
        QFile::remove(Registro(caminho_));
}

int LimparTrabalhosAbandonados(const QString& pasta, const QString& filtro, const LogTrabalho& log,
                               const ResgateTrabalho& resgate)
{
    const QDir dir(pasta);
    // The record of an empty path is the suffix ".processo" alone.
    const QString extensao = TrabalhoEmCurso::Registro(QString());
    int removidos = 0;
    const QStringList registros =
        dir.entryList({filtro + extensao}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name);
    for (const QString& nome : registros) {
        const QString registro = dir.filePath(nome);
        struct stat info{};
        // lstat must show a regular file owned by this user, or the record is left.
        if (!existe(registro, &info) || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        std::optional<ProcessoDono> dono;
        if (!abandonado(registro, info, &dono))
            continue;
        // Removing the suffix gives the item's path.
        const QString item = registro.chopped(extensao.size());
        struct stat infoItem{};
        if (existe(item, &infoItem)) {
            // A link put where the item was is removed, never followed.
            if (resgate && !S_ISLNK(infoItem.st_mode) && !resgate(item, log))
                continue;
            // A failed removal keeps the record too.
            if (!remover(item))
                continue;
            if (log)
                log(QStringLiteral("REMOVIDO O QUE UMA EXECUÇÃO INTERROMPIDA DEIXOU%1: %2")
                        .arg(dono ? QStringLiteral(" (PROCESSO %1)").arg(dono->processo) : QString(), QDir::toNativeSeparators(item)));
            ++removidos;
        }
        // The record goes once its item is gone or was never made; a missing item is not counted.
        QFile::remove(registro);
    }
    return removidos;
}
