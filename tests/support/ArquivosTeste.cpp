/*
 * Writes test input files: lines encoded as windows-1252 with CRLF endings, and zip archives built
 * from and read back into name and content pairs. Dano alters copies of those bytes and makes
 * special paths: a FIFO, a link to /dev/zero, and a zip whose headers declare a size larger than
 * its 64-byte member.
 */
#include "support/ArquivosTeste.h"

#include <QFile>
#include <QStringEncoder>
#include <stdexcept>
#include <sys/stat.h>
#include <zip.h>

QByteArray LinhasWindows1252(const QStringList& linhas)
{
    QStringEncoder windows1252("windows-1252");
    QByteArray bytes;
    for (const QString& linha : linhas)
        bytes += windows1252.encode(linha) + "\r\n";
    return bytes;
}

void CriarZip(const QString& caminho, const MembrosZip& membros)
{
    int erro = 0;
    zip_t* arquivo = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    if (!arquivo)
        throw std::runtime_error("zip_open");
    std::vector<QByteArray> dados; // libzip reads the buffers when the archive is closed
    // Reserving keeps the vector from reallocating while libzip holds pointers into it, and the
    // vector outlives zip_close; passing 0 to zip_source_buffer tells libzip not to free the
    // buffers.
    dados.reserve(membros.size());
    for (const auto& [nome, conteudo] : membros) {
        dados.push_back(conteudo);
        zip_source_t* fonte =
            zip_source_buffer(arquivo, dados.back().constData(), zip_uint64_t(dados.back().size()), 0);
        if (!fonte || zip_file_add(arquivo, nome.toUtf8().constData(), fonte, ZIP_FL_ENC_UTF_8) < 0)
            throw std::runtime_error("zip_file_add");
    }
    if (zip_close(arquivo) != 0)
        throw std::runtime_error("zip_close");
}

MembrosZip LerZip(const QString& caminho)
{
    int erro = 0;
    zip_t* arquivo = zip_open(QFile::encodeName(caminho).constData(), ZIP_RDONLY, &erro);
    if (!arquivo)
        throw std::runtime_error("zip_open");
    MembrosZip membros;
    // Members come back in index order, each read whole at the size zip_stat reports; a short read
    // throws.
    for (zip_int64_t i = 0; i < zip_get_num_entries(arquivo, 0); ++i) {
        zip_stat_t estado;
        zip_stat_index(arquivo, zip_uint64_t(i), 0, &estado);
        QByteArray conteudo(qsizetype(estado.size), '\0');
        zip_file_t* membro = zip_fopen_index(arquivo, zip_uint64_t(i), 0);
        if (!membro || zip_fread(membro, conteudo.data(), estado.size) != zip_int64_t(estado.size))
            throw std::runtime_error("zip_fread");
        zip_fclose(membro);
        membros.emplace_back(QString::fromUtf8(estado.name), conteudo);
    }
    // Discarding closes the read-only archive without writing anything.
    zip_discard(arquivo);
    return membros;
}

namespace Dano {

QByteArray SoCr(QByteArray bytes)
{
    return bytes.replace("\r\n", "\r");
}

QByteArray SoLf(QByteArray bytes)
{
    return bytes.replace("\r\n", "\n");
}

QByteArray ComMarcaUtf8(const QByteArray& bytes)
{
    return QByteArrayLiteral("\xEF\xBB\xBF") + bytes;
}

QByteArray CortadoNoMeio(const QByteArray& bytes)
{
    // A trailing CRLF is dropped, then half of the last line is kept: for AB\r\nCDEF\r\n the last
    // line starts at 4, (8 - 4) / 2 = 2 of its bytes remain, and the result is AB\r\nCD.
    const QByteArray semFim = bytes.endsWith("\r\n") ? bytes.chopped(2) : bytes;
    const qsizetype inicio = semFim.lastIndexOf('\n') + 1;
    return semFim.left(inicio + (semFim.size() - inicio) / 2);
}

QByteArray Trocado(QByteArray bytes, qsizetype posicao, char byte)
{
    bytes[posicao] = byte;
    return bytes;
}

void CriarZipBomba(const QString& caminho, const QString& membro, quint32 tamanho)
{
    // Stored, not compressed: its sizes sit in the headers in plain sight.
    const QByteArray conteudo(64, '0');
    int erro = 0;
    zip_t* arquivo = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    if (!arquivo)
        throw std::runtime_error("zip_open");
    zip_source_t* fonte = zip_source_buffer(arquivo, conteudo.constData(), zip_uint64_t(conteudo.size()), 0);
    const zip_int64_t indice = zip_file_add(arquivo, membro.toUtf8().constData(), fonte, ZIP_FL_ENC_UTF_8);
    if (indice < 0 || zip_set_file_compression(arquivo, zip_uint64_t(indice), ZIP_CM_STORE, 0) != 0
        || zip_close(arquivo) != 0)
        throw std::runtime_error("zip_close");

    QFile f(caminho);
    if (!f.open(QIODevice::ReadWrite))
        throw std::runtime_error("open");
    QByteArray bytes = f.readAll();
    // Writes tamanho little-endian over four existing bytes, so 0x01020304 becomes 04 03 02 01 and
    // the file keeps its length.
    const auto declarar = [&](qsizetype onde) {
        for (int i = 0; i < 4; ++i)
            bytes[onde + i] = char((tamanho >> (8 * i)) & 0xFF);
    };
    declarar(22); // the local header's uncompressed size
    const qsizetype central = bytes.indexOf(QByteArrayLiteral("PK\x01\x02"));
    if (central < 0)
        throw std::runtime_error("central directory");
    declarar(central + 24); // the central directory's
    f.seek(0);
    f.write(bytes);
}

QString CriarFifo(const QString& caminho)
{
    // Mode 0600 lets only the owner read and write the FIFO.
    if (::mkfifo(QFile::encodeName(caminho).constData(), 0600) != 0)
        throw std::runtime_error("mkfifo");
    return caminho;
}

QString LigarAoZero(const QString& caminho)
{
    // Reading through the link yields zero bytes without end.
    if (!QFile::link(QStringLiteral("/dev/zero"), caminho))
        throw std::runtime_error("link");
    return caminho;
}

} // namespace Dano
