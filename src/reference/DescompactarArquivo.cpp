/*
 * Extracts one named member of a zip archive into a folder, writing progress and failure lines
 * through the caller's callback.
 */
#include "reference/DescompactarArquivo.h"

bool DescompactarArquivo(const QString& arquivoZip, const QString& pasta,
                         const std::function<void(const QString&)>& registrar, const QString& membro,
                         QString* motivo, qint64 tamanhoMaximo)
{
    registrar(QStringLiteral("-> Descompactando o arquivo"));
    registrar(QString());
    QString erro;
    // Success needs both a clean extraction and the member being found in the folder afterwards;
    // the member name is trimmed for both checks.
    if (ExtrairMembros(arquivoZip, pasta, {membro.trimmed()}, &erro, tamanhoMaximo)
        && !LocalizarArquivo(pasta, membro.trimmed()).isEmpty())
        return true;
    // An extraction that reported no error but left no file gets the missing-member message.
    if (erro.isEmpty())
        erro = QStringLiteral("O ARQUIVO ZIP NÃO CONTÉM %1.").arg(membro.trimmed());
    if (motivo)
        *motivo = erro;
    registrar(QStringLiteral("-> O Sistema não conseguiu descompactar o arquivo."));
    registrar(QStringLiteral("-> Favor descompactar manualmente e importar o arquivo .txt"));
    registrar(QString());
    registrar(QStringLiteral("-> Fim"));
    return false;
}
