/*
 * Builds the test input files: text encoded as Windows-1252 with CR LF after every line, and ZIP
 * archives whose members are written from byte arrays held in memory.
 */
#include "ArquivosTeste.h"

#include <QFile>
#include <QStringEncoder>
#include <stdexcept>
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
    // ZIP_TRUNCATE replaces any file already at the path rather than adding members to it.
    zip_t* arquivo = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    if (!arquivo)
        throw std::runtime_error("zip_open");
    std::vector<QByteArray> dados; // libzip reads the buffers when the archive is closed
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
