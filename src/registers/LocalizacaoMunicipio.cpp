/*
 * Builds the callable the forms keep for the municipality lookup. Each call runs
 * `EscolherNaLocalizacao` for `TFrmLocalizaMunicipio` and passes `impressao` to
 * `MostrarImpressao`; `dm` is captured by reference and must outlive it.
 */
#include "registers/LocalizacaoMunicipio.h"

#include "lookup/EscolhaLocalizacao.h"
#include "lookup/FrmLocalizaMunicipio.h"

std::function<std::optional<QString>()> LocalizacaoMunicipio(TDMQIRO01& dm, QWidget* janela, bool impressao)
{
    return [&dm, janela, impressao] {
        return EscolherNaLocalizacao<TFrmLocalizaMunicipio>(
            dm, janela, [impressao](TFrmLocalizaMunicipio& localiza) { localiza.MostrarImpressao(impressao); });
    };
}
