/*
 * Takes members out of a ZIP archive with libzip into one folder, flat, and finds a file in a
 * folder by name whatever its case. ExtrairMembros first refuses a path that is not a regular
 * file, opens the archive read-only, then walks the entries by index. For each one it drops the
 * entry's folders, skips names that are empty, "." or "..", or not listed, and hands the rest to
 * extrairMembro. That function refuses links and members over the size limit or the free space,
 * then streams the member through a QSaveFile. The first failure stops the walk; members committed
 * before it stay.
 */
#include "files/ArquivoZip.h"

#include "files/ArquivoEntrada.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <memory>
#include <sys/stat.h>
#include <zip.h>

namespace {

// Deleter for std::unique_ptr: zip_discard closes the read-only archive without writing anything
// back, on every return path.
struct FecharZip
{
    void operator()(zip_t* z) const { zip_discard(z); }
};
// Deleter that closes a member opened by zip_fopen_index when its unique_ptr leaves scope, early
// returns included.
struct FecharMembro
{
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// Keeps the text after the last '/' or '\\', so "a/b\\c.txt" becomes "c.txt"; with no separator
// both searches give -1 and mid(0) returns the whole name.
QString nomeSemPastas(const QString& nome)
{
    const qsizetype barra = std::max(nome.lastIndexOf(u'/'), nome.lastIndexOf(u'\\'));
    return nome.mid(barra + 1);
}

// An empty list admits every member; otherwise the plain name must equal one entry, ignoring case.
bool listado(const QStringList& membros, const QString& nome)
{
    return membros.isEmpty() || membros.contains(nome, Qt::CaseInsensitive);
}

// Why libzip failed, in the user's words.
QString motivoZip(int codigo)
{
    switch (codigo) {
    case ZIP_ER_NOZIP: return QStringLiteral("O ARQUIVO NÃO É UM ZIP.");
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: return QStringLiteral("O ARQUIVO ZIP É PROTEGIDO POR SENHA.");
    case ZIP_ER_NOENT:
    case ZIP_ER_OPEN:
    case ZIP_ER_READ: return QStringLiteral("NÃO FOI POSSÍVEL LER O ARQUIVO ZIP.");
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP: return QStringLiteral("O ARQUIVO ZIP USA UM FORMATO QUE O SISTEMA NÃO LÊ.");
    default: return QStringLiteral("O ARQUIVO ZIP ESTÁ DANIFICADO.");
    }
}

QString motivoZip(zip_error_t* erro)
{
    return motivoZip(zip_error_code_zip(erro));
}

// True only when the entry was recorded on a Unix host and the file type in the upper 16 bits of
// its external attributes is a symbolic link; attributes that cannot be read count as no link.
bool ehLink(zip_t* arquivo, zip_uint64_t indice)
{
    zip_uint8_t sistema = 0;
    zip_uint32_t atributos = 0;
    if (zip_file_get_external_attributes(arquivo, indice, 0, &sistema, &atributos) != 0)
        return false;
    return sistema == ZIP_OPSYS_UNIX && ((atributos >> 16) & S_IFMT) == S_IFLNK;
}

bool extrairMembro(zip_t* arquivo, zip_uint64_t indice, const QString& destino, qint64 tamanhoMaximo, QString* erro)
{
    // A link would bring another file of this machine (/etc/passwd) in as the table.
    if (ehLink(arquivo, indice)) {
        *erro = QStringLiteral("O ARQUIVO ZIP ESTÁ DANIFICADO: O MEMBRO É UM ATALHO, NÃO UM ARQUIVO.");
        return false;
    }
    zip_stat_t estado;
    zip_stat_init(&estado);
    // The declared size is checked only when libzip marks it valid; otherwise only the running
    // count in the loop limits the member.
    if (zip_stat_index(arquivo, indice, 0, &estado) == 0 && (estado.valid & ZIP_STAT_SIZE)) {
        if (estado.size > zip_uint64_t(tamanhoMaximo)) {
            *erro = QStringLiteral("O ARQUIVO ZIP ESTÁ DANIFICADO: O MEMBRO É GRANDE DEMAIS PARA SER UM ARQUIVO VERDADEIRO.");
            return false;
        }
        // Free space is read for the folder that will hold the file; an invalid storage skips this
        // check, and a negative free count is taken as 0.
        const QStorageInfo disco(QFileInfo(destino).absolutePath());
        if (disco.isValid() && estado.size > zip_uint64_t(std::max<qint64>(0, disco.bytesAvailable())))
            *erro = QStringLiteral("NÃO HÁ ESPAÇO EM DISCO PARA DESCOMPACTAR O ARQUIVO.");
        if (!erro->isEmpty())
            return false;
    }
    std::unique_ptr<zip_file_t, FecharMembro> membro(zip_fopen_index(arquivo, indice, 0));
    if (!membro) {
        *erro = motivoZip(zip_get_error(arquivo));
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place of destino only on commit, so an
    // existing file of that name is replaced and a cancelled write leaves nothing behind.
    QSaveFile saida(destino);
    if (!saida.open(QIODevice::WriteOnly)) {
        *erro = saida.errorString();
        return false;
    }
    // A 64 KiB buffer on the stack; each zip_fread hands back at most this many decompressed
    // bytes.
    char bloco[1 << 16];
    qint64 escritos = 0;
    for (;;) {
        const zip_int64_t lidos = zip_fread(membro.get(), bloco, sizeof bloco);
        if (lidos < 0) { // damaged data or a wrong checksum: nothing is written
            *erro = motivoZip(zip_file_get_error(membro.get()));
            saida.cancelWriting();
            return false;
        }
        if (lidos == 0)
            break;
        // The declared size may lie: what comes out is counted too.
        escritos += lidos;
        // The count is tested before the write, so no more than tamanhoMaximo bytes reach the
        // file: with a limit of 100 and 64-byte blocks, the second block brings the count to 128
        // and is refused unwritten.
        if (escritos > tamanhoMaximo) {
            *erro = QStringLiteral("O ARQUIVO ZIP ESTÁ DANIFICADO: O MEMBRO É GRANDE DEMAIS PARA SER UM ARQUIVO VERDADEIRO.");
            saida.cancelWriting();
            return false;
        }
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
    // Hidden and system files are listed too, so a name that starts with a dot can still be
    // matched.
    const QStringList arquivos = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& arquivo : arquivos)
        if (arquivo.compare(nome, Qt::CaseInsensitive) == 0)
            return dir.filePath(arquivo);
    return {};
}

bool ExtrairMembros(const QString& arquivoZip, const QString& pasta, const QStringList& membros, QString* erro,
                    qint64 tamanhoMaximo)
{
    // With no string from the caller, a local one takes the reasons, so every later write through
    // erro has a target.
    QString motivo;
    if (!erro)
        erro = &motivo;
    // libzip would wait on a FIFO and read a device without end.
    if (const QString problema = ProblemaArquivoRegular(arquivoZip); !problema.isEmpty()) {
        *erro = problema;
        return false;
    }
    int codigo = 0;
    std::unique_ptr<zip_t, FecharZip> arquivo(zip_open(QFile::encodeName(arquivoZip).constData(), ZIP_RDONLY, &codigo));
    if (!arquivo) {
        *erro = motivoZip(codigo);
        return false;
    }
    const zip_int64_t total = zip_get_num_entries(arquivo.get(), 0);
    for (zip_int64_t i = 0; i < total; ++i) {
        // ZIP_FL_ENC_GUESS has libzip guess the name's encoding and return UTF-8, which fromUtf8
        // then reads.
        const char* nome = zip_get_name(arquivo.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!nome)
            continue;
        const QString simples = nomeSemPastas(QString::fromUtf8(nome));
        // Flattening a folder entry (a name ending in '/') leaves an empty name; skipping it and
        // the dot names keeps anything from being written onto the folder itself or its parent.
        if (simples.isEmpty() || simples == u"." || simples == u".." || !listado(membros, simples))
            continue;
        // Two members with the same plain name are both written; the later one replaces the
        // earlier file.
        if (!extrairMembro(arquivo.get(), zip_uint64_t(i), QDir(pasta).filePath(simples), tamanhoMaximo, erro))
            return false;
    }
    return true;
}

