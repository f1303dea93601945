/*
 * Wraps libzip to create an archive holding one file, encrypted with the traditional PKWARE
 * scheme, and to read one member of an archive in 64 KiB blocks. Every failure is thrown as
 * ErroArquivoCompactado carrying a Motivo and an upper-case message, through the single throw
 * point falhar. Ler is the only reader: LerInteiro collects the blocks under a size limit, and
 * Resumir turns them into a byte count and a SHA-256 hash. The archive and the member are held by
 * unique_ptr, so an exception at any step closes them, and an archive being created is dropped
 * without being written.
 */
#include "submission/ArquivoCompactado.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <memory>
#include <zip.h>

namespace {

using Motivo = ErroArquivoCompactado::Motivo;

// zip_discard frees the archive without writing pending changes, so any throw in Criar before
// zip_close leaves no half-written archive.
struct DescartarZip
{
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct FecharMembro
{
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using Zip = std::unique_ptr<zip_t, DescartarZip>;
using Membro = std::unique_ptr<zip_file_t, FecharMembro>;

[[noreturn]] void falhar(Motivo motivo, const QString& mensagem)
{
    throw ErroArquivoCompactado(motivo, mensagem);
}

// Any character that Windows-1252 cannot encode fails as a wrong password before an archive is
// opened; an empty password gives empty bytes.
QByteArray senhaEmBytes(const QString& senha)
{
    QStringEncoder windows1252("windows-1252");
    const QByteArray bytes = windows1252.encode(senha);
    if (windows1252.hasError())
        falhar(Motivo::SenhaIncorreta, QStringLiteral("A SENHA DO ARQUIVO COMPACTADO TEM CARACTERES INVÁLIDOS!"));
    return bytes;
}

// Only ZIP_ER_NOENT counts as missing and open, read or seek errors as unreadable; every other
// code, including ZIP_ER_NOZIP used for empty files, reports damage.
[[noreturn]] void falharAbertura(int codigo)
{
    switch (codigo) {
    case ZIP_ER_NOENT: falhar(Motivo::NaoEncontrado, QStringLiteral("ARQUIVO COMPACTADO NÃO ENCONTRADO!"));
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK: falhar(Motivo::Danificado, QStringLiteral("NÃO FOI POSSÍVEL LER O ARQUIVO COMPACTADO!"));
    default: falhar(Motivo::Danificado, QStringLiteral("ARQUIVO COMPACTADO DANIFICADO!"));
    }
}

// A member that does not open or read whole. The classic scheme checks a password against one byte
// only: a wrong one may pass that check and show up as bad data, which damage looks like too.
[[noreturn]] void falharMembro(int codigo, bool cifrado, bool comSenha)
{
    // For example, a CRC error on an encrypted member read with a password reports "wrong password
    // or damaged", while the same error on an unencrypted member reports damage only.
    switch (codigo) {
    case ZIP_ER_NOPASSWD: falhar(Motivo::SemSenha, QStringLiteral("ARQUIVO COMPACTADO PROTEGIDO POR SENHA!"));
    case ZIP_ER_WRONGPASSWD: falhar(Motivo::SenhaIncorreta, QStringLiteral("SENHA DO ARQUIVO COMPACTADO INCORRETA!"));
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
        falhar(Motivo::Danificado, QStringLiteral("O ARQUIVO COMPACTADO USA UM FORMATO QUE O SISTEMA NÃO LÊ!"));
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
        if (cifrado && comSenha)
            falhar(Motivo::SenhaIncorreta, QStringLiteral("SENHA INCORRETA OU ARQUIVO COMPACTADO DANIFICADO!"));
        [[fallthrough]];
    default: falhar(Motivo::Danificado, QStringLiteral("ARQUIVO COMPACTADO DANIFICADO!"));
    }
}

// Reads the archive's last error, so it must be called while the handle is still owned and not yet
// freed.
[[noreturn]] void falharGravacao(zip_t* zip, const QString& arquivoZip)
{
    falhar(Motivo::Gravacao, QStringLiteral("ERRO AO GRAVAR O ARQUIVO COMPACTADO %1! (%2)")
                                 .arg(arquivoZip, QString::fromLocal8Bit(zip_strerror(zip))));
}

} // namespace

// The message is stored as UTF-8 bytes through toStdString, and what() returns those bytes.
ErroArquivoCompactado::ErroArquivoCompactado(Motivo motivo, const QString& mensagem)
    : std::runtime_error(mensagem.toStdString())
    , motivo_(motivo)
{
}

namespace ArquivoCompactado {

// The source file, the non-empty password and its encoding are all checked before zip_open, so bad
// input throws without touching the target path.
void Criar(const QString& arquivoZip, const QString& arquivo, const QString& senha)
{
    const QFileInfo origem(arquivo);
    if (!origem.isFile())
        falhar(Motivo::NaoEncontrado, QStringLiteral("ARQUIVO NÃO ENCONTRADO: %1!").arg(arquivo));
    if (senha.isEmpty())
        falhar(Motivo::SemSenha, QStringLiteral("SENHA DO ARQUIVO COMPACTADO NÃO INFORMADA!"));
    const QByteArray chave = senhaEmBytes(senha);

    int codigo = 0;
    // ZIP_TRUNCATE drops any members an existing archive had, so the result holds only this file.
    Zip zip(zip_open(QFile::encodeName(arquivoZip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo));
    if (!zip) {
        zip_error_t erro;
        zip_error_init_with_code(&erro, codigo);
        const QString motivo = QString::fromLocal8Bit(zip_error_strerror(&erro));
        zip_error_fini(&erro);
        falhar(Motivo::Gravacao, QStringLiteral("ERRO AO GRAVAR O ARQUIVO COMPACTADO %1! (%2)").arg(arquivoZip, motivo));
    }
    // Offset 0 and length -1 take the whole file, read when zip_close writes the archive.
    zip_source_t* fonte = zip_source_file(zip.get(), QFile::encodeName(arquivo).constData(), 0, -1);
    if (!fonte)
        falharGravacao(zip.get(), arquivoZip);
    const zip_int64_t indice =
        zip_file_add(zip.get(), origem.fileName().toUtf8().constData(), fonte, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (indice < 0) {
        // A source that zip_file_add refused still belongs to the caller and has to be freed here.
        zip_source_free(fonte);
        falharGravacao(zip.get(), arquivoZip);
    }
    // zlib's usual level: libzip's own default (9) takes seven times as long for 6% less.
    if (zip_set_file_compression(zip.get(), zip_uint64_t(indice), ZIP_CM_DEFLATE, 6) != 0
        || zip_file_set_encryption(zip.get(), zip_uint64_t(indice), ZIP_EM_TRAD_PKWARE, chave.constData()) != 0)
        falharGravacao(zip.get(), arquivoZip);
    // The archive is written here, to a temporary file renamed over the old one when it is whole.
    if (zip_close(zip.get()) != 0)
        falharGravacao(zip.get(), arquivoZip);
    // A successful zip_close has already freed the archive; releasing it stops the deleter from
    // discarding it a second time.
    zip.release();
}

void Ler(const QString& arquivoZip, const QString& membro, const QString& senha,
         const std::function<void(QByteArrayView)>& receber)
{
    // An empty file would open as an empty archive.
    const QFileInfo info(arquivoZip);
    // Only an existing regular file of size zero is caught here; a missing path is left to
    // zip_open, which reports ZIP_ER_NOENT.
    if (info.isFile() && info.size() == 0)
        falharAbertura(ZIP_ER_NOZIP);
    int codigo = 0;
    // No stricter structure checks than libzip's own: archives from other tools must open too. Damaged
    // data still shows, as every member's checksum is verified while it is read.
    Zip zip(zip_open(QFile::encodeName(arquivoZip).constData(), ZIP_RDONLY, &codigo));
    if (!zip)
        falharAbertura(codigo);
    // Flags 0 make the match exact and case-sensitive on the full stored path, so "a/x.txt" is not
    // found as "x.txt".
    const zip_int64_t indice = zip_name_locate(zip.get(), membro.toUtf8().constData(), 0);
    if (indice < 0)
        falhar(Motivo::MembroAusente, QStringLiteral("O ARQUIVO COMPACTADO NÃO CONTÉM %1!").arg(membro));

    zip_stat_t estado;
    zip_stat_init(&estado);
    // Counts as encrypted only when the stat call succeeds and names a method other than none;
    // otherwise a checksum error reads as damage alone.
    const bool cifrado = zip_stat_index(zip.get(), zip_uint64_t(indice), 0, &estado) == 0
                         && (estado.valid & ZIP_STAT_ENCRYPTION_METHOD) && estado.encryption_method != ZIP_EM_NONE;
    const bool comSenha = !senha.isEmpty();
    const QByteArray chave = senhaEmBytes(senha);
    // Without a password libzip refuses an encrypted member at once: nothing asks for one.
    Membro arquivo(comSenha ? zip_fopen_index_encrypted(zip.get(), zip_uint64_t(indice), 0, chave.constData())
                            : zip_fopen_index(zip.get(), zip_uint64_t(indice), 0));
    if (!arquivo)
        falharMembro(zip_error_code_zip(zip_get_error(zip.get())), cifrado, comSenha);
    // The buffer is reused on each read, so the view given to receber is valid only during that
    // call.
    char bloco[1 << 16];
    for (;;) {
        // A negative count is an error from the member, zero is its end; a callback that throws
        // leaves through the same handles that close the member and the archive.
        const zip_int64_t lidos = zip_fread(arquivo.get(), bloco, sizeof bloco);
        if (lidos < 0)
            falharMembro(zip_error_code_zip(zip_file_get_error(arquivo.get())), cifrado, comSenha);
        if (lidos == 0)
            return;
        receber(QByteArrayView(bloco, lidos));
    }
}

// The limit is checked before each block is appended: with a limit of 100000, a first 65536-byte
// block passes and a second makes 131072 and throws, while a total exactly at the limit is
// accepted.
QByteArray LerInteiro(const QString& arquivoZip, const QString& membro, const QString& senha, qint64 tamanhoMaximo)
{
    QByteArray conteudo;
    Ler(arquivoZip, membro, senha, [&](QByteArrayView bloco) {
        if (conteudo.size() + bloco.size() > tamanhoMaximo)
            falhar(Motivo::Danificado, QStringLiteral("O ARQUIVO %1 DENTRO DO ARQUIVO COMPACTADO É GRANDE DEMAIS!").arg(membro));
        conteudo += bloco;
    });
    return conteudo;
}

// Hashes and counts as the blocks arrive, so the member is never held in memory whole.
ResumoConteudo Resumir(const QString& arquivoZip, const QString& membro, const QString& senha)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 bytes = 0;
    Ler(arquivoZip, membro, senha, [&](QByteArrayView bloco) {
        hash.addData(bloco);
        bytes += bloco.size();
    });
    return {bytes, hash.result()};
}

} // namespace ArquivoCompactado
