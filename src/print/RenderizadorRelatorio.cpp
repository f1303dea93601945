/*
 * Draws a Relatorio onto a paged device such as a PDF writer. Paginador measures each line into
 * cells with laid-out text, whose positions are relative to the line's top, then draws them down
 * the page and starts a new page, with its header and footer, whenever a group start or a band
 * does not fit. renderizar sets A4 with 10 mm margins, runs one Paginador and returns its page
 * count. gravarPdf writes through a QSaveFile, so the target file is replaced only on a successful
 * commit.
 */
#include "print/RenderizadorRelatorio.h"

#include "print/Formatacao.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>
#include <memory>

namespace rel {

namespace {

// Lengths are in millimetres, turned into device pixels by mm(); font sizes are in points.
constexpr double MargemMm = 10;
constexpr double FolgaHorizontalMm = 1.0;
constexpr double FolgaVerticalMm = 0.4;
constexpr double FolgaMolduraMm = 1.0;
constexpr double CorpoPontos = 8;
constexpr double LegendaPontos = 6;
constexpr double ReguaFinaMm = 0.2;
constexpr double ReguaGrossaMm = 0.5;
constexpr double EspacoAposCabecalhoMm = 2;
constexpr double EspacoEntreGruposMm = 2;
constexpr double EspacoAntesRodapeMm = 2;
const QColor FundoAlternado(0xEE, 0xEE, 0xEE);
const QColor FundoTitulos(0xDD, 0xDD, 0xDD);

// Any value not matched falls through to left alignment.
Qt::Alignment alinhamentoQt(Alinhamento a)
{
    switch (a) {
    case Alinhamento::Centro:
        return Qt::AlignHCenter;
    case Alinhamento::Direita:
        return Qt::AlignRight;
    case Alinhamento::Esquerda:
        break;
    }
    return Qt::AlignLeft;
}

struct TextoDiagramado
{
    // Shared so that measured lines can be copied between lists without laying their text out
    // again.
    std::shared_ptr<QTextLayout> layout;
    double altura = 0;
};

struct CelulaMedida
{
    QRectF caixa; // relative to the top of the line
    bool moldura = false;
    TextoDiagramado legenda;
    QPointF posicaoLegenda;
    TextoDiagramado texto;
    QPointF posicaoTexto;
};

struct LinhaMedida
{
    QList<CelulaMedida> celulas;
    double altura = 0;
    double espacoAcima = 0;
    bool reguaAcima = false;
    bool reguaAbaixo = false;
    QColor fundo;
};

// Includes each line's space above, which desenhar leaves out at the top of a page body, so at the
// top of a page a block can need slightly less than this.
double alturaDe(const QList<LinhaMedida>& linhas)
{
    double total = 0;
    for (const LinhaMedida& l : linhas)
        total += l.espacoAcima + l.altura;
    return total;
}

// Lays one report out on the pages of a device, top to bottom, keeping bands together.
class Paginador
{
public:
    // Everything is in device pixels: pxPorMm_ comes from the logical horizontal DPI, and the
    // width and height are those of the device's printable area.
    Paginador(const Relatorio& relatorio, QPagedPaintDevice& dispositivo, QPainter& pintor)
        : r_(relatorio), d_(dispositivo), p_(pintor),
          pxPorMm_(dispositivo.logicalDpiX() / 25.4), largura_(dispositivo.width()),
          altura_(dispositivo.height())
    {
        p_.setRenderHint(QPainter::Antialiasing);
        rodape_ = medir(r_.rodapePagina);
        // The footer is measured once; fimCorpo_ is where the body stops, leaving room for the
        // footer and the gap before it. Without a footer the body runs to the bottom.
        fimCorpo_ = altura_ - (rodape_.isEmpty() ? 0 : alturaDe(rodape_) + mm(EspacoAntesRodapeMm));
        if (!r_.colunas.isEmpty())
            titulos_ = medir(QList<Linha>{linhaDeTitulos()});
    }

    // Draws every group and then the summary, and returns the number of pages started; the first
    // page is started before any group, so an empty report still gives one page with its header.
    int executar()
    {
        iniciarPagina();
        int indiceDetalhe = 0;
        for (const Grupo& grupo : r_.grupos) {
            QList<LinhaMedida> cabecalho = medir(grupo.cabecalho);
            if (!cabecalho.isEmpty())
                cabecalho.first().espacoAcima += mm(EspacoEntreGruposMm);
            // A group header never stays alone at the foot of a page. Details are measured one
            // at a time, so a long listing never holds more than a band's layout.
            const QList<LinhaMedida> primeiro =
                grupo.detalhes.isEmpty() ? QList<LinhaMedida>() : medirDetalhe(grupo.detalhes.first(), indiceDetalhe);
            // The group header, the column titles and the first detail must fit together;
            // otherwise the page breaks before the header, unless the page is still empty, where a
            // break would not help.
            const double inicio = alturaDe(cabecalho) + alturaDe(titulos_) + alturaDe(primeiro);
            if (inicio > restante() && !paginaVazia_)
                novaPagina();
            for (const LinhaMedida& l : cabecalho) {
                // The header's space above is skipped only when it is the first thing on the page
                // body.
                desenhar(l, paginaVazia_);
                paginaVazia_ = false;
            }
            desenharTitulos();
            for (qsizetype i = 0; i < grupo.detalhes.size(); ++i, ++indiceDetalhe)
                desenharBanda(i == 0 ? primeiro : medirDetalhe(grupo.detalhes[i], indiceDetalhe), true);
            // Group footers and the summary are bands that do not repeat the column titles after a
            // page break.
            desenharBanda(medir(grupo.rodape), false);
        }
        desenharBanda(medir(r_.resumo), false);
        return pagina_;
    }

private:
    double mm(double valor) const { return valor * pxPorMm_; }
    double restante() const { return fimCorpo_ - y_; }

    QFont fonte(double pontos, bool negrito) const
    {
        // Arial is requested with a sans-serif hint, so a machine without it substitutes a
        // sans-serif face.
        QFont f(QStringLiteral("Arial"));
        f.setStyleHint(QFont::SansSerif);
        f.setPointSizeF(pontos > 0 ? pontos : CorpoPontos);
        f.setBold(negrito);
        return f;
    }

    TextoDiagramado diagramar(const QString& texto, const QFont& f, double largura, Alinhamento a) const
    {
        TextoDiagramado resultado;
        // Laid out with the device's metrics so that text widths match what the painter draws.
        resultado.layout = std::make_shared<QTextLayout>(texto, f, &d_);
        QTextOption opcao(alinhamentoQt(a));
        // Words wrap, and a word wider than the cell breaks anywhere, so no text runs out of its
        // cell.
        opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        resultado.layout->setTextOption(opcao);
        resultado.layout->beginLayout();
        for (QTextLine linha = resultado.layout->createLine(); linha.isValid();
             linha = resultado.layout->createLine()) {
            // Widths below 1 px are raised to 1, so a cell squeezed to zero still gets a usable
            // line width.
            linha.setLineWidth(std::max(largura, 1.0));
            linha.setPosition(QPointF(0, resultado.altura));
            resultado.altura += linha.height();
        }
        resultado.layout->endLayout();
        // An empty text still takes one line of height, so empty cells keep their row's height.
        resultado.altura = std::max(resultado.altura, QFontMetricsF(f, &d_).height());
        return resultado;
    }

    // Widths: fixed cells first, then cells as wide as their text, the rest shared by weight.
    QList<double> larguras(const QList<Celula>& celulas) const
    {
        QList<double> resultado(celulas.size(), 0.0);
        double fixas = 0, ajustadas = 0, pesos = 0;
        for (qsizetype i = 0; i < celulas.size(); ++i) {
            const Celula& c = celulas[i];
            if (c.milimetros > 0) {
                resultado[i] = mm(c.milimetros);
                fixas += resultado[i];
            } else if (c.ajustarAoTexto) {
                const QFontMetricsF m(fonte(c.pontos, c.negrito), &d_);
                // The text's advance plus the padding on both sides and 0.3 mm more.
                resultado[i] = m.horizontalAdvance(c.texto) + 2 * mm(folga(c)) + mm(0.3);
                ajustadas += resultado[i];
            } else {
                pesos += std::max(c.peso, 0.0);
            }
        }
        const double livre = largura_ - fixas - ajustadas;
        for (qsizetype i = 0; i < celulas.size(); ++i) {
            const Celula& c = celulas[i];
            // When fixed and fitted cells overflow, the fitted ones shrink in proportion to share
            // what the fixed ones leave: with 100 px left and fitted widths 80 and 120, they
            // become 40 and 60. Weighted cells then get nothing.
            if (c.ajustarAoTexto && c.milimetros <= 0 && livre < 0)
                resultado[i] *= std::max(largura_ - fixas, 0.0) / ajustadas;
            else if (c.milimetros <= 0 && !c.ajustarAoTexto && pesos > 0)
                resultado[i] = std::max(livre, 0.0) * std::max(c.peso, 0.0) / pesos;
        }
        return resultado;
    }

    static double primeiroAscendente(const CelulaMedida& c)
    {
        const QTextLayout& t = *c.texto.layout;
        // A cell with no laid-out line takes its text top as its baseline.
        return c.posicaoTexto.y() + (t.lineCount() > 0 ? t.lineAt(0).ascent() : 0);
    }

    // Framed cells get more horizontal padding than plain ones.
    static double folga(const Celula& c) { return c.moldura ? FolgaMolduraMm : FolgaHorizontalMm; }

    LinhaMedida medir(const Linha& linha) const
    {
        LinhaMedida medida;
        medida.espacoAcima = mm(linha.espacoAcima);
        medida.reguaAcima = linha.reguaAcima;
        medida.reguaAbaixo = linha.reguaAbaixo;
        medida.fundo = linha.fundo;
        const QList<double> w = larguras(linha.celulas);
        double x = 0;
        double alturaLinha = 0;
        for (qsizetype i = 0; i < linha.celulas.size(); ++i) {
            const Celula& c = linha.celulas[i];
            CelulaMedida cm;
            cm.moldura = c.moldura;
            const double folgaH = mm(folga(c));
            const double folgaV = mm(c.moldura ? FolgaMolduraMm : FolgaVerticalMm);
            double topoTexto = folgaV;
            if (!c.legenda.isEmpty()) {
                cm.legenda = diagramar(c.legenda, fonte(LegendaPontos, false), w[i] - 2 * folgaH,
                                       Alinhamento::Esquerda);
                // The caption sits 0.5 mm below the cell top; the text starts below the caption
                // when that is lower than the normal padding.
                cm.posicaoLegenda = QPointF(x + folgaH, mm(0.5));
                topoTexto = std::max(topoTexto, mm(0.5) + cm.legenda.altura);
            }
            cm.texto = diagramar(c.texto, fonte(c.pontos, c.negrito), w[i] - 2 * folgaH, c.alinhamento);
            cm.posicaoTexto = QPointF(x + folgaH, topoTexto);
            const double alturaCelula = topoTexto + cm.texto.altura + folgaV;
            cm.caixa = QRectF(x, 0, w[i], alturaCelula);
            alturaLinha = std::max(alturaLinha, alturaCelula);
            medida.celulas << cm;
            x += w[i];
        }
        // Texts of different sizes in one line stand on one baseline; boxes of one line share
        // the line's height so framed fields line up.
        double maiorAscendente = 0;
        for (const CelulaMedida& cm : medida.celulas)
            maiorAscendente = std::max(maiorAscendente, primeiroAscendente(cm));
        for (CelulaMedida& cm : medida.celulas) {
            // Each cell's text moves down until its first baseline meets the lowest one: with
            // ascents 6 and 9, the first text moves down 3, and the line grows if that pushes a
            // cell past its height.
            const double descida = maiorAscendente - primeiroAscendente(cm);
            cm.posicaoTexto.ry() += descida;
            alturaLinha = std::max(alturaLinha, cm.caixa.height() + descida);
        }
        for (CelulaMedida& cm : medida.celulas)
            cm.caixa.setHeight(alturaLinha);
        medida.altura = alturaLinha;
        return medida;
    }

    QList<LinhaMedida> medir(const QList<Linha>& linhas) const
    {
        QList<LinhaMedida> medidas;
        for (const Linha& l : linhas)
            medidas << medir(l);
        return medidas;
    }

    QList<LinhaMedida> medirDetalhe(const Banda& banda, int indice) const
    {
        QList<LinhaMedida> medidas = medir(banda);
        // Odd indices get the light background; a line with a background of its own keeps it.
        if (r_.alternarFundo && indice % 2 == 1) {
            for (LinhaMedida& m : medidas) {
                if (!m.fundo.isValid())
                    m.fundo = FundoAlternado;
            }
        }
        return medidas;
    }

    Linha linhaDeTitulos() const
    {
        Linha linha;
        for (const Coluna& coluna : r_.colunas) {
            Celula c = Celula::valor(coluna.titulo, coluna.peso);
            c.alinhamento = coluna.alinhamento;
            c.negrito = true;
            linha.celulas << c;
        }
        // Titles are ruled above and below on their own fill, so they stand apart from alternating
        // detail rows.
        linha.reguaAcima = true;
        linha.reguaAbaixo = true;
        linha.fundo = FundoTitulos;
        return linha;
    }

    QPen caneta(double espessuraMm) const
    {
        QPen pen(Qt::black);
        pen.setWidthF(mm(espessuraMm));
        return pen;
    }

    // The space above a line is left out at the top of a page's body.
    void desenhar(const LinhaMedida& linha, bool noTopoDoCorpo)
    {
        const double y0 = y_ + (noTopoDoCorpo ? 0 : linha.espacoAcima);
        if (linha.fundo.isValid())
            p_.fillRect(QRectF(0, y0, largura_, linha.altura), linha.fundo);
        for (const CelulaMedida& c : linha.celulas) {
            if (c.moldura) {
                p_.setPen(caneta(ReguaFinaMm));
                p_.setBrush(Qt::NoBrush);
                p_.drawRect(c.caixa.translated(0, y0));
            }
            p_.setPen(Qt::black);
            if (c.legenda.layout)
                c.legenda.layout->draw(&p_, c.posicaoLegenda + QPointF(0, y0));
            c.texto.layout->draw(&p_, c.posicaoTexto + QPointF(0, y0));
        }
        p_.setPen(caneta(ReguaFinaMm));
        if (linha.reguaAcima)
            p_.drawLine(QPointF(0, y0), QPointF(largura_, y0));
        if (linha.reguaAbaixo)
            p_.drawLine(QPointF(0, y0 + linha.altura), QPointF(largura_, y0 + linha.altura));
        // y_ moves to the bottom of the line just drawn, where the next line starts.
        y_ = y0 + linha.altura;
    }

    // Header, footer and column titles: drawn where they are, never broken.
    void desenharFixo(const QList<LinhaMedida>& linhas)
    {
        for (const LinhaMedida& l : linhas)
            desenhar(l, false);
    }

    // A band goes to the next page when it does not fit where it is but fits on a page of its
    // own; a band taller than a page is broken between its lines.
    void desenharBanda(const QList<LinhaMedida>& linhas, bool repetirTitulos)
    {
        if (linhas.isEmpty())
            return;
        // The whole band is tested first; the per-line test below then breaks only a band that
        // still overflows after a fresh page.
        if (alturaDe(linhas) > restante() && !paginaVazia_)
            novaPagina(repetirTitulos);
        for (const LinhaMedida& l : linhas) {
            if (l.altura + l.espacoAcima > restante() && !paginaVazia_)
                novaPagina(repetirTitulos);
            desenhar(l, paginaVazia_);
            // Anything drawn marks the page as used, which is what allows the next break.
            paginaVazia_ = false;
        }
    }

    void novaPagina(bool comTitulos = false)
    {
        // newPage is called only here, so the first page is the one the painter opened.
        d_.newPage();
        iniciarPagina();
        if (comTitulos)
            desenharTitulos();
    }

    // Column titles leave the page "empty": a band that does not fit below them would not fit on
    // any page either.
    void desenharTitulos()
    {
        for (const LinhaMedida& l : titulos_)
            desenhar(l, paginaVazia_);
    }

    void iniciarPagina()
    {
        // The number is raised before the header is drawn, so "PAG.:" shows the new page.
        ++pagina_;
        y_ = 0;
        desenharCabecalho();
        y_ += mm(EspacoAposCabecalhoMm);
        if (!rodape_.isEmpty()) {
            const double yCorpo = y_;
            // The footer is drawn at the bottom first, under a thin rule, and then y_ returns to
            // the top of the body.
            y_ = fimCorpo_ + mm(EspacoAntesRodapeMm);
            p_.setPen(caneta(ReguaFinaMm));
            p_.drawLine(QPointF(0, y_), QPointF(largura_, y_));
            desenharFixo(rodape_);
            y_ = yCorpo;
        }
        // Set last, so that drawing the header and footer does not make the body count as used.
        paginaVazia_ = true;
    }

    void desenharCabecalho()
    {
        const CabecalhoPagina& c = r_.cabecalho;
        auto texto = [](const QString& t, Alinhamento a, bool negrito, double pontos, double peso) {
            Celula celula = Celula::valor(t, peso);
            celula.alinhamento = a;
            celula.negrito = negrito;
            celula.pontos = pontos;
            return celula;
        };
        // Equal weights left and right keep the system title in the middle of the page.
        Linha primeira, segunda;
        primeira.celulas = {texto(c.organizacao, Alinhamento::Esquerda, true, 9, 3),
                            texto(tituloSistema(), Alinhamento::Centro, true, 11, 2),
                            texto(QStringLiteral("PAG.: %1").arg(pagina_), Alinhamento::Direita, true, 9, 3)};
        segunda.celulas = {texto(QStringLiteral("VERSÃO: ") + versaoSistema(), Alinhamento::Esquerda, false, 8, 1),
                           texto(QStringLiteral("DATA: ") + formatarData(c.data), Alinhamento::Direita, false, 8, 1)};
        QList<Linha> linhas{primeira, segunda};
        linhas << Linha::texto(c.estabelecimento, Alinhamento::Centro, true, 10);
        linhas << Linha::texto(c.titulo, Alinhamento::Centro, true, 11);
        linhas << r_.cabecalhoExtra;

        const double topo = y_;
        // 0.8 mm of space inside the rules, above and below the header lines.
        y_ += mm(0.8);
        desenharFixo(medir(linhas));
        y_ += mm(0.8);
        p_.setPen(caneta(ReguaGrossaMm));
        p_.setBrush(Qt::NoBrush);
        // A boxed header gets one rectangle; any other gets thick rules at its top and bottom.
        if (c.emMoldura) {
            p_.drawRect(QRectF(0, topo, largura_, y_ - topo));
        } else {
            p_.drawLine(QPointF(0, topo), QPointF(largura_, topo));
            p_.drawLine(QPointF(0, y_), QPointF(largura_, y_));
        }
    }

    const Relatorio& r_;
    QPagedPaintDevice& d_;
    QPainter& p_;
    const double pxPorMm_;
    const double largura_;
    const double altura_;
    QList<LinhaMedida> rodape_;
    QList<LinhaMedida> titulos_;
    double fimCorpo_ = 0;
    double y_ = 0;
    int pagina_ = 0;
    bool paginaVazia_ = true;
};

} // namespace

QPageLayout RenderizadorRelatorio::layoutDaPagina(Orientacao orientacao)
{
    // The margins are set in the layout, so drawing coordinates start at the top left of the
    // printable area.
    return QPageLayout(QPageSize(QPageSize::A4),
                       orientacao == Orientacao::Paisagem ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(MargemMm, MargemMm, MargemMm, MargemMm), QPageLayout::Millimeter);
}

int RenderizadorRelatorio::renderizar(QPagedPaintDevice& dispositivo) const
{
    dispositivo.setPageLayout(layoutDaPagina(relatorio_.orientacao));
    QPainter pintor;
    // A painter that cannot start gives 0 pages, which gravarPdf treats as a failure.
    if (!pintor.begin(&dispositivo))
        return 0;
    const int paginas = Paginador(relatorio_, dispositivo, pintor).executar();
    pintor.end();
    return paginas;
}

bool gravarPdf(const Relatorio& relatorio, const QString& arquivo, QString* erro)
{
    QSaveFile saida(arquivo);
    // The folder is created first; if that or opening the file fails, nothing is rendered.
    const bool pronto = QDir().mkpath(QFileInfo(arquivo).absolutePath()) && saida.open(QIODevice::WriteOnly);
    bool gravado = false;
    if (pronto) {
        QPdfWriter pdf(&saida);
        pdf.setTitle(relatorio.cabecalho.titulo);
        pdf.setCreator(tituloSistema());
        gravado = RenderizadorRelatorio(relatorio).renderizar(pdf) > 0;
    }
    // commit runs only after a successful render, so a failed render never replaces an existing
    // file.
    gravado = gravado && saida.commit();
    // The message shows the path with the platform's separators.
    if (!gravado && erro)
        *erro = QStringLiteral("NÃO FOI POSSÍVEL GRAVAR O ARQUIVO %1!").arg(QDir::toNativeSeparators(arquivo));
    return gravado;
}

} // namespace rel
