#include "files/ArquivoEntrada.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString motivoAbertura(int erro)
{
    switch (erro) {
    case ENOENT:
    case ENOTDIR: return QStringLiteral("ARQUIVO NÃO ENCONTRADO.");
    case EACCES:
    case EPERM: return QStringLiteral("SEM PERMISSÃO PARA LER O ARQUIVO.");
    default: return QStringLiteral("NÃO FOI POSSÍVEL ABRIR O ARQUIVO: %1.").arg(QString::fromLocal8Bit(strerror(erro)));
    }
}

QString motivoTipo(mode_t modo)
{
    if (S_ISDIR(modo))
        return QStringLiteral("O CAMINHO INFORMADO É UMA PASTA, NÃO UM ARQUIVO.");
    return QStringLiteral("O CAMINHO INFORMADO NÃO É UM ARQUIVO COMUM.");
}

// A descriptor of the path opened for reading, or -1 with the reason. Opening never blocks: a FIFO
// without a writer opens at once (and is then refused by its type).
int abrir(const QString& caminho, QString& erro)
{
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        erro = motivoAbertura(errno);
        return -1;
    }
    struct stat estado {};
    if (::fstat(fd, &estado) != 0 || !S_ISREG(estado.st_mode)) {
        erro = motivoTipo(estado.st_mode);
        ::close(fd);
        return -1;
    }
    // A regular file never blocks, but a reader should not see the flag.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

bool AbrirArquivoRegular(QFile& arquivo, QString* erro)
{
    QString motivo;
    const int fd = abrir(arquivo.fileName(), motivo);
    if (fd >= 0) {
        if (arquivo.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return true;
        motivo = arquivo.errorString();
        ::close(fd);
    }
    if (erro)
        *erro = motivo;
    return false;
}

QString ProblemaArquivoRegular(const QString& caminho)
{
    QString motivo;
    const int fd = abrir(caminho, motivo);
    if (fd >= 0)
        ::close(fd);
    return motivo;
}
