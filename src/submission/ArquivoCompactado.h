#pragma once

#include "submission/GravadorTexto.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <stdexcept>

// The submission archive: a ZIP holding one file, compressed and encrypted with ZIP's classic
// password scheme. The password is the caller's (a setting); it never appears in a message.

// Why an archive could not be made or read, in the user's words.
class ErroArquivoCompactado : public std::runtime_error
{
public:
    enum class Motivo {
        NaoEncontrado,  // no such archive, or no such file to put in it
        Danificado,     // not a ZIP, or a damaged one
        MembroAusente,  // the archive does not hold the named file
        SemSenha,       // the member is encrypted and no password was given
        SenhaIncorreta, // the password does not open it (or its data is damaged)
        Gravacao,       // the archive could not be written
    };

    ErroArquivoCompactado(Motivo motivo, const QString& mensagem);

    Motivo motivo() const { return motivo_; }
    QString mensagem() const { return QString::fromUtf8(what()); }

private:
    Motivo motivo_;
};

namespace ArquivoCompactado {

// Creates the archive, replacing one of that name, with the file as its only member under its bare
// name. libzip reads the file while it writes the archive: the file is never held in memory.
void Criar(const QString& arquivoZip, const QString& arquivo, const QString& senha);

// Hands the member's bytes to `receber` block by block, decrypted with the password (empty: none).
// The whole member is read and its checksum verified before this returns.
void Ler(const QString& arquivoZip, const QString& membro, const QString& senha,
         const std::function<void(QByteArrayView)>& receber);

// The member whole, for small files; one larger than `tamanhoMaximo` bytes is refused as damaged.
QByteArray LerInteiro(const QString& arquivoZip, const QString& membro, const QString& senha,
                      qint64 tamanhoMaximo);

// The member's size and SHA-256, to compare with what GravadorTexto wrote.
ResumoConteudo Resumir(const QString& arquivoZip, const QString& membro, const QString& senha);

} // namespace ArquivoCompactado
