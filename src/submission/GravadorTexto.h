#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QIODevice>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

// The production files are Windows-1252 text, every line ended by CR LF (the last one too).

// The size and SHA-256 of a file's bytes: enough to tell whether a copy (the archive's entry) holds
// exactly what was written, without keeping either in memory.
struct ResumoConteudo
{
    qint64 bytes = 0;
    QByteArray sha256;

    friend bool operator==(const ResumoConteudo&, const ResumoConteudo&) = default;
};

// Writes lines to a device. A line that Windows-1252 cannot hold, or that holds a line break of its
// own, is refused rather than written altered; so is any write the device does not take whole. After
// the first failure nothing more is written.
class GravadorTexto
{
public:
    explicit GravadorTexto(QIODevice& destino);

    bool EscreverLinha(const QString& linha);
    bool EscreverLinhas(const QStringList& linhas);
    // Hands what a file still buffers to the system, where a full disk shows; call before closing.
    bool Concluir();

    QString errorString() const { return erro_; }
    int Linhas() const { return linhas_; }
    ResumoConteudo Resumo() const { return {bytes_, hash_.result()}; }

private:
    bool falhar(const QString& erro);

    QIODevice& destino_;
    QCryptographicHash hash_{QCryptographicHash::Sha256};
    qint64 bytes_ = 0;
    int linhas_ = 0;
    QString erro_;
};

// Reads the lines of such a file: CR LF or LF ends a line, the end of the file ends the last one.
class LeitorTexto
{
public:
    // A line longer than `tamanhoMaximo` bytes is no line of a production file: it is refused.
    explicit LeitorTexto(QIODevice& origem, qint64 tamanhoMaximo = 4096);

    // The next line; false at the end of the file or on a failure (errorString() then says which).
    bool LerLinha(QString& linha);

    QString errorString() const { return erro_; }
    int Linhas() const { return linhas_; }

private:
    QIODevice& origem_;
    qint64 tamanhoMaximo_;
    QStringDecoder windows1252_{"windows-1252"};
    int linhas_ = 0;
    QString erro_;
};
