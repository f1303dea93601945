#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// What a field rule decides when the user leaves a field: the text the field shows afterwards, the
// warning to show (none when empty) and whether the focus goes back to the field.
struct AvaliacaoCampo
{
    explicit AvaliacaoCampo(const QString& texto = {}) : valor(texto) {}

    QString valor;
    QString aviso;
    bool voltar = false;
};

// The problems a save found, in the order they are shown, each with the field it is about (the
// focus goes to the field of the last one).
template <typename Campo>
struct Falhas
{
    struct Item
    {
        Campo campo;
        QString texto;
    };
    std::vector<Item> itens;

    void add(Campo campo, const QString& texto) { itens.push_back({campo, texto}); }
    bool vazia() const { return itens.empty(); }
    QStringList textos() const
    {
        QStringList t;
        for (const Item& i : itens)
            t << i.texto;
        return t;
    }
    Campo ultimo() const { return itens.back().campo; }
};
