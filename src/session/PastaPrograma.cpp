/*
 * Chooses the program folder and explains, in the user's words, why a folder cannot be worked in.
 * The folder comes from --pasta, then the executable's folder, then the shared folder. When a
 * folder is group-writable, the explanation adds a hint naming its group and the command to join
 * it. The group helpers read the folder's owner group and mode through stat, and PermitirAoGrupo
 * changes the process umask so files made later keep group access.
 */
#include "session/PastaPrograma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PastaPrograma {

namespace {

// Either the database file or the BANCO folder is enough to count a folder as holding an
// installation.
bool temInstalacao(const QString& pasta)
{
    const QDir dir(pasta);
    return QFileInfo(dir.filePath(QStringLiteral("QIRO01.ibb"))).isFile() || QFileInfo(dir.filePath(QStringLiteral("BANCO"))).isDir();
}

QString usuarioAtual()
{
    if (const passwd* conta = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(conta->pw_name);
    // Gives the numeric uid when the account has no entry.
    return QString::number(::geteuid());
}

QString grupoDe(const QString& pasta)
{
    struct stat info{};
    if (::stat(QFile::encodeName(pasta).constData(), &info) != 0)
        return {};
    // No name when stat fails or the group has no entry; DicaDoGrupo then gives no hint.
    if (const group* g = ::getgrgid(info.st_gid))
        return QString::fromLocal8Bit(g->gr_name);
    return {};
}

// A folder that the group owning it may write: the shared installation, not a user's own.
bool pastaDeGrupo(const QString& pasta)
{
    struct stat info{};
    // Group id 0 is excluded, so a folder of the root group never counts as shared, even when it
    // is group-writable.
    return ::stat(QFile::encodeName(pasta).constData(), &info) == 0 && (info.st_mode & S_IWGRP) && info.st_gid != 0;
}

} // namespace

QString Resolver(const QString& opcao, const QString& pastaExecutavel, const QString& pastaCompartilhada)
{
    // A given option always wins, even over an installation beside the executable. cleanPath
    // removes ".." and doubled separators.
    if (!opcao.isEmpty())
        return QDir::cleanPath(QDir::current().absoluteFilePath(opcao));
    if (temInstalacao(pastaExecutavel))
        return QDir::cleanPath(QDir(pastaExecutavel).absolutePath());
    return QDir::cleanPath(pastaCompartilhada);
}

QString AjudaOpcaoPasta()
{
    return QStringLiteral("pasta do programa, com QIRO01.ibb e BANCO (padrão: a pasta do executável quando tem uma "
                          "instalação; senão %1)")
        .arg(PastaCompartilhada);
}

QString DicaDoGrupo(const QString& caminho)
{
    const QFileInfo info(caminho);
    // For a file, the hint concerns the folder that holds it.
    const QString pasta = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    const QString grupo = grupoDe(pasta);
    if (grupo.isEmpty() || !pastaDeGrupo(pasta))
        return {};
    const QString usuario = usuarioAtual();
    return QStringLiteral("A PASTA %1 É DO GRUPO %2: PEÇA AO ADMINISTRADOR PARA INCLUIR O USUÁRIO %3 NESSE GRUPO "
                          "(adduser %3 %2) E ENTRE DE NOVO NA SESSÃO.")
        .arg(QDir::toNativeSeparators(pasta), grupo, usuario);
}

QString ProblemaDeAcesso(const QString& pasta)
{
    const QFileInfo info(pasta);
    if (!info.exists())
        return QStringLiteral("A PASTA DO PROGRAMA %1 NÃO EXISTE. INDIQUE A PASTA DE UMA INSTALAÇÃO COM --pasta DIR, "
                              "OU CRIE UMA COM qiro01-setup --pasta DIR.")
            .arg(QDir::toNativeSeparators(pasta));
    if (!info.isDir())
        return QStringLiteral("%1 NÃO É UMA PASTA.").arg(QDir::toNativeSeparators(pasta));
    const QByteArray caminho = QFile::encodeName(pasta);
    // Read, write and search are all needed; the folder counts as usable only when all three pass.
    if (::access(caminho.constData(), R_OK | W_OK | X_OK) == 0)
        return {};
    const QString dica = DicaDoGrupo(pasta);
    return QStringLiteral("SEM PERMISSÃO PARA TRABALHAR NA PASTA DO PROGRAMA %1.").arg(QDir::toNativeSeparators(pasta))
        + (dica.isEmpty() ? QString() : u' ' + dica);
}

void PermitirAoGrupo()
{
    // umask can only be read by setting it, so it is set to 0 and then restored with the group
    // bits cleared. For example, 022 becomes 002, so new files and folders get group write.
    const mode_t atual = ::umask(0);
    ::umask(atual & ~mode_t(S_IRWXG));
}

} // namespace PastaPrograma
