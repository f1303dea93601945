#pragma once

#include "files/LayoutArquivo.h"

#include <QString>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <string_view>

// Lines laid out from a layout table alone, so that a test ties a reader or a writer to the table
// the layout window shows.

using ValoresColunas = std::map<std::string_view, QString>;

// Each column's value written at its field; every value must be exactly as wide as its field,
// and every field must have one.
inline QString LinhaDaTabela(const LayoutArquivo& layout, const ValoresColunas& valores)
{
    QString linha(layout.largura(), u'?');
    for (const CampoLayout& campo : layout.campos) {
        const auto valor = valores.find(campo.coluna);
        if (valor == valores.end()) {
            ADD_FAILURE() << "no value for " << campo.coluna;
            continue;
        }
        EXPECT_EQ(valor->second.size(), campo.tamanho) << campo.coluna;
        linha.replace(campo.inicio - 1, campo.tamanho, valor->second.leftJustified(campo.tamanho, u'?', true));
    }
    EXPECT_EQ(valores.size(), layout.campos.size()) << "a value for a column the layout lacks";
    return linha;
}

// The untrimmed text of every field of a line, by column.
inline ValoresColunas CamposDaLinha(const LayoutArquivo& layout, const QString& linha)
{
    ValoresColunas campos;
    for (const CampoLayout& campo : layout.campos)
        campos[campo.coluna] = linha.mid(campo.inicio - 1, campo.tamanho);
    return campos;
}

// A text left-aligned in its width.
inline QString Ajustado(const QString& texto, int largura)
{
    return texto.leftJustified(largura, u' ');
}
