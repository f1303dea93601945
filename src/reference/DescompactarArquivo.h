#pragma once

#include "files/ArquivoZip.h"

#include <QString>
#include <functional>

// Extracts the member file from the archive into the folder (the import's own temporary folder)
// and answers whether it is there afterwards. Writes its log lines through `registrar`, ending with
// the failure lines when the member did not arrive; `motivo` then says why, in the user's words.
bool DescompactarArquivo(const QString& arquivoZip, const QString& pasta,
                         const std::function<void(const QString&)>& registrar, const QString& membro,
                         QString* motivo = nullptr, qint64 tamanhoMaximo = TamanhoMaximoMembroZip);
