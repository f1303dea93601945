#include "session/MotorEmbutido.h"

#include "data/Engine.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

#ifndef QIRO_FIREBIRD_RAIZ
#error "QIRO_FIREBIRD_RAIZ (the Firebird installation's own folder) is set by the build"
#endif

namespace {

bool partilhar = false;
bool preparado = false;
QString pastaTravas;

const QByteArray configuracao = "# Motor embutido do QIRO-01: compartilha os bancos com os outros programas desta máquina\n"
                                "# que guardam as travas na mesma pasta, ao lado dos bancos.\n"
                                "ServerMode = SuperClassic\n";

// The engine reads its configuration, plugins, character sets and messages from one folder; the
// installation's are taken as they are, by links, except the character-set module, which the engine
// loads only from a real file inside that folder.
const char* const ligacoes[] = {"plugins", "firebird.msg", "plugins.conf", "intl/fbintl.conf"};
const char* const moduloCaracteres = "intl/libfbintl.so";

bool ligar(const QString& alvo, const QString& ligacao)
{
    const QFileInfo existente(ligacao);
    if (existente.isSymLink() && existente.symLinkTarget() == alvo)
        return true;
    if (existente.exists() || existente.isSymLink())
        QFile::remove(ligacao);
    return QFile::link(alvo, ligacao) || QFileInfo(ligacao).symLinkTarget() == alvo;
}

QByteArray conteudo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Written aside and renamed, so a second program starting at the same moment never reads half a
// file.
bool gravar(const QString& arquivo, const QByteArray& dados)
{
    if (conteudo(arquivo) == dados)
        return true;
    QSaveFile novo(arquivo);
    return novo.open(QIODevice::WriteOnly) && novo.write(dados) == dados.size() && novo.commit();
}

// The configuration folder holds code the engine loads: it must be this user's alone.
bool somenteDoUsuario(const QString& pasta)
{
    struct stat info{};
    return ::stat(QFile::encodeName(pasta).constData(), &info) == 0 && info.st_uid == ::geteuid()
        && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

QString montarConfiguracao()
{
    const QString raiz = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                             .filePath(QStringLiteral("qiro01/firebird"));
    if (!QDir().mkpath(QDir(raiz).filePath(QStringLiteral("intl"))))
        return {};
    QFile::setPermissions(raiz, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(QDir(raiz).filePath(QStringLiteral("intl")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!somenteDoUsuario(raiz) || !somenteDoUsuario(QDir(raiz).filePath(QStringLiteral("intl"))))
        return {};
    const QDir instalado(QStringLiteral(QIRO_FIREBIRD_RAIZ));
    for (const char* nome : ligacoes)
        if (!ligar(instalado.filePath(QLatin1String(nome)), QDir(raiz).filePath(QLatin1String(nome))))
            return {};
    // A Firebird update brings a new module: the copy follows it.
    const QByteArray modulo = conteudo(instalado.filePath(QLatin1String(moduloCaracteres)));
    if (modulo.isEmpty() || !gravar(QDir(raiz).filePath(QLatin1String(moduloCaracteres)), modulo))
        return {};
    if (!gravar(QDir(raiz).filePath(QStringLiteral("firebird.conf")), configuracao))
        return {};
    return raiz;
}

} // namespace

namespace MotorEmbutido {

void PartilharBancos()
{
    partilhar = true;
}

bool PrepararPara(const QString& pastaBanco)
{
    if (!partilhar || preparado)
        return false;
    preparado = true;
    // One lock folder for every path that reaches these files (a link, a relative path), or two
    // engines would keep two sets of locks over one database.
    const QString pasta = QFileInfo(pastaBanco).canonicalFilePath();
    if (pasta.isEmpty())
        return false;
    const QString travas = QDir(pasta).filePath(QStringLiteral(".firebird"));
    const QString raiz = montarConfiguracao();
    if (raiz.isEmpty() || !QDir().mkpath(travas)) {
        qWarning().noquote() << "motor embutido: sem configuração compartilhada; os bancos abrem para um programa de cada vez";
        return false;
    }
    if (!db::configureEngine(raiz, travas))
        return false;
    pastaTravas = travas;
    return true;
}

void DevolverTravasAoGrupo()
{
    if (pastaTravas.isEmpty() || ::geteuid() != 0)
        return;
    struct stat pasta{};
    if (::stat(QFile::encodeName(pastaTravas).constData(), &pasta) != 0)
        return;
    for (const QFileInfo& f : QDir(pastaTravas).entryInfoList(QDir::Files | QDir::Hidden)) {
        const QByteArray caminho = QFile::encodeName(f.filePath());
        if (::chown(caminho.constData(), 0, pasta.st_gid) != 0 || ::chmod(caminho.constData(), 0660) != 0)
            qWarning().noquote() << "motor embutido: trava sem grupo:" << f.filePath();
    }
}

} // namespace MotorEmbutido
