#pragma once

#include <QString>
#include <QUrl>

// The official pages where the reference files are published. Each address can be replaced without
// a new program by a key of the optional section [DOWNLOAD] of QIRO01.ibb (the program never
// writes that section): CEP, MUNICIPIO, TABELA_UNIFICADA.
enum class PaginaDownload { Cep, Municipio, TabelaUnificada };

// The address to open: the configured one when it is a web address (http or https), otherwise
// the program's own.
QUrl EnderecoDownload(PaginaDownload pagina, const QString& arquivoConfiguracao);
