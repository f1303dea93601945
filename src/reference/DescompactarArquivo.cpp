#include "reference/DescompactarArquivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <memory>
#include <zip.h>

namespace {

struct FecharZip
{
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct FecharMembro
{
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

QString nomeSemPastas(const QString& nome)
{
    const qsizetype barra = std::max(nome.lastIndexOf(u'/'), nome.lastIndexOf(u'\\'));
    return nome.mid(barra + 1);
}

bool listado(const QStringList& membros, const QString& nome)
{
    return membros.isEmpty() || membros.contains(nome, Qt::CaseInsensitive);
}

bool extrairMembro(zip_t* arquivo, zip_uint64_t indice, const QString& destino, QString* erro)
{
    std::unique_ptr<zip_file_t, FecharMembro> membro(zip_fopen_index(arquivo, indice, 0));
    if (!membro) {
        *erro = QString::fromLocal8Bit(zip_strerror(arquivo));
        return false;
    }
    QSaveFile saida(destino);
    if (!saida.open(QIODevice::WriteOnly)) {
        *erro = saida.errorString();
        return false;
    }
    char bloco[1 << 16];
    for (;;) {
        const zip_int64_t lidos = zip_fread(membro.get(), bloco, sizeof bloco);
        if (lidos < 0) { // damaged data or a wrong checksum: nothing is written
            *erro = QString::fromLocal8Bit(zip_file_strerror(membro.get()));
            saida.cancelWriting();
            return false;
        }
        if (lidos == 0)
            break;
        if (saida.write(bloco, lidos) != lidos) {
            *erro = saida.errorString();
            saida.cancelWriting();
            return false;
        }
    }
    if (!saida.commit()) {
        *erro = saida.errorString();
        return false;
    }
    return true;
}

} // namespace

QString LocalizarArquivo(const QString& pasta, const QString& nome)
{
    const QDir dir(pasta);
    if (nome.isEmpty() || !dir.exists())
        return {};
    if (QFileInfo(dir.filePath(nome)).isFile())
        return dir.filePath(nome);
    const QStringList arquivos = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& arquivo : arquivos)
        if (arquivo.compare(nome, Qt::CaseInsensitive) == 0)
            return dir.filePath(arquivo);
    return {};
}

bool ExtrairMembros(const QString& arquivoZip, const QString& pasta, const QStringList& membros, QString* erro)
{
    QString motivo;
    if (!erro)
        erro = &motivo;
    int codigo = 0;
    std::unique_ptr<zip_t, FecharZip> arquivo(zip_open(QFile::encodeName(arquivoZip).constData(), ZIP_RDONLY, &codigo));
    if (!arquivo) {
        zip_error_t e;
        zip_error_init_with_code(&e, codigo);
        *erro = QString::fromLocal8Bit(zip_error_strerror(&e));
        zip_error_fini(&e);
        return false;
    }
    const zip_int64_t total = zip_get_num_entries(arquivo.get(), 0);
    for (zip_int64_t i = 0; i < total; ++i) {
        const char* nome = zip_get_name(arquivo.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!nome)
            continue;
        const QString simples = nomeSemPastas(QString::fromUtf8(nome));
        if (simples.isEmpty() || simples == u"." || simples == u".." || !listado(membros, simples))
            continue;
        if (!extrairMembro(arquivo.get(), zip_uint64_t(i), QDir(pasta).filePath(simples), erro))
            return false;
    }
    return true;
}

bool DescompactarArquivo(const QString& arquivoZip, const QString& pasta,
                         const std::function<void(const QString&)>& registrar, const QString& membro)
{
    registrar(QStringLiteral("-> Descompactando o arquivo"));
    registrar(QString());
    bool antigoRemovido = true;
    for (QString antigo = LocalizarArquivo(pasta, membro.trimmed()); !antigo.isEmpty() && antigoRemovido;
         antigo = LocalizarArquivo(pasta, membro.trimmed()))
        antigoRemovido = QFile::remove(antigo);
    if (antigoRemovido && ExtrairMembros(arquivoZip, pasta, {membro.trimmed()})
        && !LocalizarArquivo(pasta, membro.trimmed()).isEmpty())
        return true;
    registrar(QStringLiteral("-> O Sistema não conseguiu descompactar o arquivo."));
    registrar(QStringLiteral("-> Favor descompactar manualmente e importar o arquivo .txt"));
    registrar(QString());
    registrar(QStringLiteral("-> Fim"));
    return false;
}
