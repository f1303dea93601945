/*
 * Maps each download page to a key of section DOWNLOAD and a built-in address. EnderecoDownload
 * rereads the given configuration file on every call and keeps the configured value only when it
 * parses in strict mode as an http or https address with a host. Otherwise, or when the file
 * cannot be loaded, it returns the built-in address.
 */
#include "reference/EnderecosDownload.h"

#include "session/IniFile.h"

namespace {

struct Endereco
{
    PaginaDownload pagina;
    const char* chave;
    const char* padrao;
};

constexpr Endereco enderecos[] = {
    {PaginaDownload::Cep, "CEP", "https://www.gov.br/saude/pt-br/servicos/tabelas-de-referencia/cep"},
    {PaginaDownload::Municipio, "MUNICIPIO",
     "https://www.gov.br/saude/pt-br/servicos/tabelas-de-referencia/municipios"},
    {PaginaDownload::TabelaUnificada, "TABELA_UNIFICADA",
     "https://www.gov.br/saude/pt-br/servicos/tabelas-de-referencia/procedimentos"},
};

// Scheme and host are both required, so a bare word or a file path typed under the key falls back
// to the built-in address.
bool enderecoWeb(const QUrl& url)
{
    return url.isValid() && !url.host().isEmpty()
           && (url.scheme() == u"https" || url.scheme() == u"http");
}

} // namespace

QUrl EnderecoDownload(PaginaDownload pagina, const QString& arquivoConfiguracao)
{
    for (const Endereco& e : enderecos) {
        if (e.pagina != pagina)
            continue;
        IniFile ini(arquivoConfiguracao);
        if (ini.load()) {
            const QUrl configurado(ini.value(QStringLiteral("DOWNLOAD"), QString::fromLatin1(e.chave)),
                                   QUrl::StrictMode);
            if (enderecoWeb(configurado))
                return configurado;
        }
        return QUrl(QString::fromLatin1(e.padrao));
    }
    // Reached only for a page absent from the table: an empty, invalid QUrl.
    return {};
}
