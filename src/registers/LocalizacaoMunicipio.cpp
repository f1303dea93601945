#include "registers/LocalizacaoMunicipio.h"

#include "care/FrmLocalizaMunicipio.h"

std::function<std::optional<QString>()> LocalizacaoMunicipio(TDMQIRO01& dm, QWidget* janela, bool impressao)
{
    return [&dm, janela, impressao]() -> std::optional<QString> {
        TFrmLocalizaMunicipio localiza(dm, janela);
        localiza.MostrarImpressao(impressao);
        if (localiza.exec() != QDialog::Accepted)
            return std::nullopt;
        // The row chosen is the current one; looking it up again by its name could land on
        // another municipality of the same name.
        const QString codigo = localiza.Codigo();
        if (codigo.isEmpty())
            return std::nullopt;
        return codigo;
    };
}
