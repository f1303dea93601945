#pragma once

#include "data/Connection.h"
#include "print/Relatorio.h"
#include "rules/UFuncoes.h"

#include <optional>
#include <vector>

// The listings printed from the lookups over the reference tables: a plain code-and-name listing,
// a listing grouped by procedure for the procedure relations, and the procedure sheet. Each is a
// description the calling lookup fills (title, the search text it was given, columns) and turns
// into a report from the rows of its statement.
namespace rel {

// One printed column: its caption and the field it prints.
struct CampoListagem
{
    QString titulo;
    QString campo;
};

// The line of the page header that repeats what the user searched for.
Linha linhaPesquisa(const QString& pesquisa);

// Plain listing: code, name (wrapped) and up to two more columns. In the third column "0" prints
// blank and "1" prints "SIM"; in the fourth "0" and "999999" print blank and "1" prints "SIM".
struct ListagemBasica
{
    QString titulo;
    QString pesquisa;
    QList<CampoListagem> colunas; // two to four

    static QString semDados() { return QStringLiteral("NÃO EXISTEM DADOS PARA O RELATÓRIO!"); }
    Relatorio montar(const std::vector<db::Row>& linhas, const CabecalhoPagina& cabecalho) const;
};

// Listing grouped by a code: a header "Código:" / "Nome:" each time the group's code changes (the
// rows come ordered by it), then one line per row with the detail code and name.
struct ListagemAgrupada
{
    QString titulo;
    QString pesquisa;
    QString campoGrupo = QStringLiteral("CO_PROCEDIMENTO");
    QString campoNomeGrupo = QStringLiteral("NO_PROCEDIMENTO");
    QList<CampoListagem> colunas; // detail code and name

    static QString semDados() { return QStringLiteral("NÃO EXISTE DADOS PARA ESSE RELATÓRIO!"); }
    Relatorio montar(const std::vector<db::Row>& linhas, const CabecalhoPagina& cabecalho) const;
};

// The procedure sheet: one block per procedure with its values, sex, stay and ages. The search line
// is printed only when there was a search text.
struct ListagemProcedimento
{
    QString pesquisa;

    static QString titulo() { return QStringLiteral("Relatório de Procedimento"); }
    static QString semDados() { return QStringLiteral("NÃO EXISTE DADOS PARA ESTE RELATÓRIO!"); }
    Relatorio montar(const std::vector<db::Row>& linhas, const CabecalhoPagina& cabecalho) const;
};

// What the procedure sheet prints for its coded and numeric fields.
QString sexoDaListagem(const db::Value& tpSexo);   // "M" MASCULINO, "F" FEMININO, "N" blank, else TODOS
QString mesesEmAnos(const db::Value& meses);       // integer division by 12; 9999 or empty prints blank
QString quantidadeDaListagem(const db::Value& v);  // 9999 or empty prints blank

// Reads the rows of a listing's statement on a read-only transaction of its own. Database errors
// reach the caller.
std::vector<db::Row> lerListagem(db::Connection& conexao, const QString& sql, const db::Params& params);

// The report of a listing, or, when it has nothing to print, what to tell the user instead.
struct ListagemPreparada
{
    std::optional<Relatorio> relatorio;
    UFuncoes::Aviso semDados; // in the listing's own words: title "AVISO", information icon
};

// The print operation of every listing: reads its rows and lays them out.
template <class Listagem>
ListagemPreparada prepararListagem(const Listagem& listagem, db::Connection& conexao, const QString& sql,
                                   const db::Params& params, const CabecalhoPagina& cabecalho)
{
    const std::vector<db::Row> linhas = lerListagem(conexao, sql, params);
    if (linhas.empty())
        return {std::nullopt, {Listagem::semDados(), QStringLiteral("AVISO"), TipoMensagem::Informacao}};
    return {listagem.montar(linhas, cabecalho), {}};
}

} // namespace rel
