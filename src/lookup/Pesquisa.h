#pragma once

#include "data/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// How every lookup builds, filters and orders its statement. A lookup starts from a base statement
// (without filter and order), filters it with what the user types (a CONTAINING test on the column
// of the chosen criterion, the text bound as a parameter) and orders it by the criterion.
namespace care {

// A statement with the values of its parameters: what a lookup runs and what a listing reprints.
struct Consulta
{
    QString sql;
    db::Params params;

    bool vazia() const { return sql.isEmpty(); }
};

// The statement of the list last shown by a printing lookup, kept for the whole run, so that
// "Imprimir - Toda Consulta" prints exactly the list on screen.
Consulta& UltimaConsulta();

// What the user typed as it is searched: accents removed and trimmed.
QString TextoPesquisado(const QString& digitado);

// "coluna CONTAINING :nome" with the text (as typed) bound under `nome`, ignoring case and accents
// in both (ContemSemAcento). A text that no stored value can contain (longer than any column, or
// with a character the tables' code page does not have) gives a condition that holds for no row.
QString CondicaoContem(const QString& coluna, const QString& digitado, db::Params& params,
                       const QString& nome = QStringLiteral("TEXTO"));

// One item of a lookup's criterion list: its caption, the column the search text is compared with
// and the order it sets.
struct Criterio
{
    QString item;
    QString coluna;
    QString ordem;
    // For a column whose values have a fixed form, a condition that finds the same rows as
    // CONTAINING through indexes; it answers an empty text when it cannot serve the typed text.
    // When it serves, the base's plan is left to the optimizer.
    std::function<QString(const QString& texto, db::Params& params)> condicaoIndexada = {};
    // For a column of codes shown with separators (the CEP's hyphen): the typed text as the column
    // stores it.
    std::function<QString(const QString& texto)> comoGuardado = {};
};

// A code typed with its separators ("13905-120", "01.001-000") as the digits a column stores; any
// other text as it is.
QString DigitosDoCodigo(const QString& digitado);

// CONTAINING on an eight-digit CEP column, through the key and the indexes on its later digits,
// for four digits or more (fewer digits match so many CEPs that the list fills at once anyway).
QString CondicaoCepIndexada(const QString& coluna, const QString& digitado, db::Params& params);

// The statement without filter and order. Most bases are one SELECT; the individual-record
// procedure lookup is the UNION of two, and the filter goes inside each of them.
struct BaseConsulta
{
    QStringList partes;
    db::Params params;
    QString restricao; // condition added to every part on each run (the procedure's competence)
    db::Params paramsRestricao;
    QString plano;     // PLAN clause, before the order

    static BaseConsulta de(const QString& select, const db::Params& params = {})
    {
        BaseConsulta base;
        base.partes = {select};
        base.params = params;
        return base;
    }
};

// The state of one open lookup: its base, its filter and its order.
class Pesquisa
{
public:
    // `baseComWhere`: the filter is joined to the base with " AND " (the base has a WHERE clause)
    // instead of " WHERE ". `criterioOrdena` false: choosing a criterion never changes the order.
    Pesquisa(QList<Criterio> criterios, QString ordemAbertura, bool baseComWhere, bool criterioOrdena = true);

    // Opening: the order at opening, the base, no filter.
    void abrir(const BaseConsulta& base);
    // A new base that later criterion changes keep (the CID lookup's compatibility selector).
    void trocarBase(const BaseConsulta& base) { base_ = base; }

    // Each change of the search text: an empty (trimmed) text drops the filter; any other filters
    // the column of the criterion chosen now.
    void definirTexto(const QString& digitado, int criterio);
    // The order of the chosen criterion; the filter stays as it was typed.
    void alterarCriterio(int criterio);

    Consulta compor() const;
    // The same rows in the reverse order (each item of the order turned round, the base's plan
    // left out): its first rows are the list's last ones. Empty when the list has no order.
    Consulta comporDoFim() const;

    const QList<Criterio>& criterios() const { return criterios_; }
    bool temFiltro() const { return criterioFiltro_ >= 0; }
    QString textoDigitado() const { return digitado_; }
    // Index of the criterion whose column the filter compares; -1 without a filter.
    int criterioFiltro() const { return criterioFiltro_; }
    QString colunaFiltro() const;
    // Index of the criterion that set the order; -1 while the order is the one of the opening.
    int criterioOrdem() const { return criterioOrdem_; }
    QString ordem() const;

private:
    Consulta montar(bool comPlano) const;

    QList<Criterio> criterios_;
    QString ordemAbertura_;
    bool baseComWhere_;
    bool criterioOrdena_;
    BaseConsulta base_;
    QString digitado_;
    int criterioFiltro_ = -1;
    int criterioOrdem_ = -1;
};

} // namespace care
