#include "app/ConexaoBanco.h"

#include <QDir>

namespace {

qsizetype lastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

QString separatorOf(const QString& folder)
{
    if (folder.contains(QLatin1Char('\\')) && !folder.contains(QLatin1Char('/')))
        return QStringLiteral("\\");
    return QDir::separator() == QLatin1Char('\\') && !folder.contains(QLatin1Char('/')) ? QStringLiteral("\\")
                                                                                        : QStringLiteral("/");
}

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
    QString pasta = sep < 0 ? QString() : caminho.left(sep == 0 ? 1 : sep);
    if (sistemaLocal == SistemaLocalRede)
        return pasta;
    if (pasta.isEmpty() || QDir::isRelativePath(pasta))
        pasta = QDir(pastaSistema).filePath(pasta);
    return QDir::cleanPath(pasta);
}

StringsConexao MontarStringsConexao(const QString& servidor, const QString& caminhoBanco, int sistemaLocal,
                                    const QString& pastaSistema)
{
    const QString pasta = PastaDoBanco(caminhoBanco, sistemaLocal, pastaSistema);
    const QString prefixo = sistemaLocal == SistemaLocalRede ? servidor.trimmed() + QLatin1Char(':') : QString();
    const auto arquivo = [&](const QString& nome) {
        const QString caminho = joined(pasta, nome);
        return prefixo + (sistemaLocal == SistemaLocalRede ? caminho : QDir::toNativeSeparators(caminho));
    };
    return {arquivo(QStringLiteral("QIRO01.FDB")), arquivo(QStringLiteral("QIRO01TABS.FDB"))};
}

QString CaminhoNoServidor(const QString& stringConexao, int sistemaLocal)
{
    if (sistemaLocal != SistemaLocalRede)
        return stringConexao;
    // "host:path", where the path itself may start with a drive letter ("host:C:\...").
    const qsizetype colon = stringConexao.indexOf(QLatin1Char(':'));
    return colon < 0 ? stringConexao : stringConexao.mid(colon + 1);
}
