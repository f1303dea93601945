#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QIODevice>
#include <QString>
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
