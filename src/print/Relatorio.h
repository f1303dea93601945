#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// A report described as plain data: what the page header says, the columns, the groups with their
// detail bands, the summary. Report code fills one of these without any window or database access
// of the renderer's own; RenderizadorRelatorio lays it out on pages.
namespace rel {

// The issuing organisation printed at the top left of every report, unless a report gives its own.
QString organizacaoPadrao();
// Program version and title of the page header.
QString versaoSistema();
QString tituloSistema();

enum class Orientacao { Retrato, Paisagem };
enum class Alinhamento { Esquerda, Centro, Direita };

// One piece of text in a line. Widths: a fixed width in millimetres, or as wide as the text
// (labels), or else a share (`peso`) of what the other cells leave free. Text that does not fit
// its width wraps onto more lines; nothing is cut off.
struct Celula
{
    QString texto;
    double peso = 1;
    double milimetros = 0;
    bool ajustarAoTexto = false;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    bool negrito = false;
    double pontos = 0;  // font size; 0 keeps the report's body size
    bool moldura = false; // a box around the cell (form fields, framed tables)
    QString legenda;      // small caption in the top of a framed cell

    static Celula rotulo(const QString& texto); // bold, as wide as its text
    static Celula valor(const QString& texto, double peso = 1);
};

struct Linha
{
    QList<Celula> celulas;
    bool reguaAcima = false;
    bool reguaAbaixo = false;
    double espacoAcima = 0; // millimetres of blank space before the line
    QColor fundo;           // background; none when invalid

    // One text across the whole width.
    static Linha texto(const QString& texto, Alinhamento alinhamento = Alinhamento::Esquerda,
                       bool negrito = false, double pontos = 0);
    // "Rótulo:" value pairs side by side, each label bold and as wide as its text.
    static Linha campos(const QList<std::pair<QString, QString>>& pares);
    // A horizontal rule across the whole width.
    static Linha regua();
};

// A detail band: its lines stay together on one page whenever they fit on one.
using Banda = QList<Linha>;

struct Coluna
{
    QString titulo;
    double peso = 1; // share of the printable width
    Alinhamento alinhamento = Alinhamento::Esquerda;
};

struct Grupo
{
    QList<Linha> cabecalho; // group header; may be empty
    QList<Banda> detalhes;
    QList<Linha> rodape;    // group footer (subtotals)
};

struct CabecalhoPagina
{
    QString organizacao = organizacaoPadrao();
    QString estabelecimento; // NO_ESTABELECIMENTO
    QString titulo = QStringLiteral("TITULO DO RELATORIO");
    QDate data;              // the program's "today"
    bool emMoldura = false;  // boxed instead of ruled (protocols)
};

struct Relatorio
{
    Orientacao orientacao = Orientacao::Retrato;
    CabecalhoPagina cabecalho;
    QList<Linha> cabecalhoExtra; // report lines of the page header ("CMPT:", the search text)
    // Column titles: printed after each group header and again on every page a table goes on.
    QList<Coluna> colunas;
    bool alternarFundo = false; // every other detail band on a light background
    QList<Grupo> grupos;
    QList<Linha> resumo;        // summary after the last group
    QList<Linha> rodapePagina;  // bottom of every page

    // A line of the table with one text per column.
    Linha linhaTabela(const QStringList& textos) const;
    // Starts a group; details added afterwards belong to it.
    Grupo& novoGrupo(const QList<Linha>& cabecalho = {});
    // Adds a detail band to the current group (a group without header when there is none yet).
    void adicionarDetalhe(const Banda& banda);
    // Adds a detail of one table line, one text per column.
    void adicionarLinha(const QStringList& textosDasColunas);
    // Number of detail bands of every group, for the summaries' counts.
    int totalDetalhes() const;
};

} // namespace rel
