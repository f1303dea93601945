/*
 * Tests number and date formatting and the report renderer. Each case writes a report to a PDF in
 * a temporary folder with gravarPdf and reads back the text of each page. The checks cover the
 * page header and page number on every page, details, groups and summary printed once each, a
 * group header never left alone at a page foot, right-aligned values, portrait and landscape A4,
 * wrapping of long text, bands taller than a page, the empty report, and a failed write.
 */
#include "print/Formatacao.h"
#include "support/PdfTexto.h"
#include "print/RelatorioExemplo.h"
#include "print/RenderizadorRelatorio.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace rel;

namespace {

// Renders through the same QPdfWriter path the previewer's PDF export and the protocols use.
QStringList renderizarEmPdf(const Relatorio& r, const QString& arquivo, bool layout = true)
{
    QString erro;
    EXPECT_TRUE(gravarPdf(r, arquivo, &erro)) << erro.toStdString();
    // The layout flag is passed on to the text extraction; the long-text test turns it off to read
    // the text as it flows.
    return pdf::paginas(arquivo, layout);
}

int ocorrencias(const QStringList& paginas, const QString& texto)
{
    int total = 0;
    for (const QString& p : paginas)
        total += int(p.count(texto));
    return total;
}

} // namespace

TEST(Formatacao, NumerosEDatasNoFormatoBrasileiro)
{
    struct Caso { QString obtido; QString esperado; };
    const Caso casos[] = {
        {formatarInteiro(0), "0"},
        {formatarInteiro(999), "999"},
        {formatarInteiro(1234), "1.234"},
        {formatarInteiro(1234567), "1.234.567"},
        {formatarInteiro(-1234), "-1.234"},
        {formatarDecimal(150.5), "150,50"},
        {formatarDecimal(1234.56), "1.234,56"},
        {formatarDecimal(0.0), "0,00"},
        {formatarDecimal(-0.5), "-0,50"},
        {formatarDecimal(1234567.891, 2), "1.234.567,89"},
        {formatarDecimal(2.5, 0), "3"},
        {formatarDecimal(-2.5, 0), "-3"},
        {formatarDecimal(db::Decimal{123456, 2}), "1.234,56"},
        {formatarDecimal(db::Decimal{-5, 2}), "-0,05"},
        {formatarDecimal(db::Decimal{15050, 2}), "150,50"},
        {formatarDecimal(db::Decimal{100000000, 0}), "100.000.000"},
        {formatarData(QDate(2024, 3, 5)), "05/03/2024"},
        {formatarData(QDate()), ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.obtido.toStdString(), c.esperado.toStdString());
}

class RenderizadorRelatorioTest : public ::testing::Test
{
protected:
    TempFolder pasta;
};

TEST_F(RenderizadorRelatorioTest, CabecalhoEmTodasAsPaginasComNumeroDaPagina)
{
    const Relatorio r = relatorioDeExemplo();
    QPdfWriter contagem(pasta.file("contagem.pdf"));
    // renderizar on a writer returns the page count, which must match the pages read back from the
    // separate gravarPdf file.
    const int total = RenderizadorRelatorio(r).renderizar(contagem);
    const QStringList paginas = renderizarEmPdf(r, pasta.file("exemplo.pdf"));

    ASSERT_GE(total, 3);
    ASSERT_EQ(paginas.size(), total);
    for (int i = 0; i < total; ++i) {
        const QString& p = paginas[i];
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(p.contains("SECRETARIA DE ESTADO DA SAÚDE"));
        EXPECT_TRUE(p.contains("VERSÃO: 20.33"));
        EXPECT_TRUE(p.contains("QIRO-01 - QIRO"));
        EXPECT_TRUE(p.contains(QStringLiteral("PAG.: %1").arg(i + 1)));
        EXPECT_TRUE(p.contains("DATA: 15/03/2024"));
        EXPECT_TRUE(p.contains("HOSPITAL SÃO LUCAS DE EXEMPLO"));
        EXPECT_TRUE(p.contains("Relatório de Atendimentos por Fonte"));
        EXPECT_TRUE(QRegularExpression("CMPT:\\s+03/2024").match(p).hasMatch());
        // The table goes on over the page break under its column titles again.
        EXPECT_EQ(p.count("Descrição do Procedimento"), p.count("Fonte de Remuneração:") + (i > 0 ? 1 : 0));
    }
}

TEST_F(RenderizadorRelatorioTest, DetalhesGruposEResumoSemPerdaNemRepeticao)
{
    const QStringList paginas = renderizarEmPdf(relatorioDeExemplo(), pasta.file("exemplo.pdf"));
    for (int n = 1; n <= 120; ++n)
        EXPECT_EQ(ocorrencias(paginas, codigoDoDetalhe(n)), 1) << n;
    EXPECT_EQ(ocorrencias(paginas, "Fonte de Remuneração:"), 3);
    EXPECT_EQ(ocorrencias(paginas, "Subtotal da fonte"), 3);
    // Brazilian numbers: thousands with ".", decimals with ",".
    EXPECT_EQ(ocorrencias(paginas, "1.235,56"), 1);
    EXPECT_EQ(ocorrencias(paginas, "12.000"), 1);
    const QString ultima = paginas.last();
    EXPECT_TRUE(QRegularExpression("Total de Registro\\(s\\):\\s+120").match(ultima).hasMatch());
    // 15540720 cents from the sample report, shown in Brazilian format.
    EXPECT_TRUE(QRegularExpression("Valor Total: R\\$\\s+155\\.407,20").match(ultima).hasMatch());
}

TEST_F(RenderizadorRelatorioTest, CabecalhoDeGrupoNuncaFicaSozinhoNoPeDaPagina)
{
    auto relatorio = [](int linhasDoPrimeiroGrupo) {
        Relatorio r;
        r.colunas = {{"Código", 1}, {"Nome", 4}};
        r.novoGrupo({Linha::texto("PRIMEIRO GRUPO", Alinhamento::Esquerda, true)});
        for (int i = 1; i <= linhasDoPrimeiroGrupo; ++i)
            r.adicionarLinha({QStringLiteral("D%1").arg(i), "DETALHE"});
        r.novoGrupo({Linha::texto("SEGUNDO GRUPO", Alinhamento::Esquerda, true)});
        r.adicionarLinha({"S1", "DETALHE DO SEGUNDO"});
        return r;
    };
    // How many details fill the first page, then every way the second group can meet its foot.
    const QStringList cheia = renderizarEmPdf(relatorio(200), pasta.file("cheia.pdf"));
    // The first page of a 200-detail run shows how many details fit on one page.
    const int porPagina = int(cheia.first().count(QRegularExpression("\\bD\\d+\\b")));
    ASSERT_GT(porPagina, 20);
    // Running from three short of a full page up to exactly full pushes the second group's header
    // close to the foot; any page that shows the header must also show its detail S1.
    for (int linhas = porPagina - 3; linhas <= porPagina; ++linhas) {
        SCOPED_TRACE(linhas);
        const QStringList paginas = renderizarEmPdf(relatorio(linhas), pasta.file("grupos.pdf"));
        for (const QString& p : paginas) {
            if (p.contains("SEGUNDO GRUPO")) {
                EXPECT_TRUE(p.contains("S1"));
            }
        }
    }
}

TEST_F(RenderizadorRelatorioTest, ValoresAlinhadosADireitaNaColuna)
{
    const QStringList paginas = renderizarEmPdf(relatorioDeExemplo(), pasta.file("exemplo.pdf"));
    // Captures where the last money value of each detail line ends; right alignment puts these
    // ends in the same column.
    const QRegularExpression detalhe("^\\s*P\\d{4}\\s.*\\s([\\d.]+,\\d\\d)\\s*$");
    QList<qsizetype> fins;
    for (const QString& linha : paginas.first().split('\n')) {
        const auto m = detalhe.match(linha);
        if (m.hasMatch())
            fins << m.capturedEnd(1);
    }
    ASSERT_GT(fins.size(), 20);
    const auto [menor, maior] = std::minmax_element(fins.begin(), fins.end());
    // One character of slack allows for rounding in the extracted text layout.
    EXPECT_LE(*maior - *menor, 1);
}

TEST_F(RenderizadorRelatorioTest, RetratoEPaisagemEmA4)
{
    const QStringList retrato = renderizarEmPdf(relatorioDeExemplo(Orientacao::Retrato), pasta.file("r.pdf"));
    const QStringList paisagem = renderizarEmPdf(relatorioDeExemplo(Orientacao::Paisagem), pasta.file("p.pdf"));
    const QSizeF tamanhoRetrato = pdf::tamanhoDaPagina(pasta.file("r.pdf"));
    const QSizeF tamanhoPaisagem = pdf::tamanhoDaPagina(pasta.file("p.pdf"));

    // A4 in PDF points is 595.3 by 841.9.
    EXPECT_NEAR(tamanhoRetrato.width(), 595.3, 1);
    EXPECT_NEAR(tamanhoRetrato.height(), 841.9, 1);
    EXPECT_NEAR(tamanhoPaisagem.width(), 841.9, 1);
    EXPECT_NEAR(tamanhoPaisagem.height(), 595.3, 1);
    // A lower page holds fewer lines, so the same report needs more pages.
    EXPECT_GT(paisagem.size(), retrato.size());
    // The last page's number equals the page count.
    EXPECT_TRUE(paisagem.last().contains(QStringLiteral("PAG.: %1").arg(paisagem.size())));
}

TEST_F(RenderizadorRelatorioTest, TextoLongoQuebraSemSerCortado)
{
    const QString longo = QStringLiteral("PROCEDIMENTO COM UMA DESCRIÇÃO MUITO LONGA QUE NÃO CABE NA LARGURA DA "
                                         "COLUNA E PRECISA CONTINUAR NAS LINHAS SEGUINTES SEM PERDER NENHUMA PALAVRA "
                                         "ATE O FIM");
    Relatorio r;
    r.colunas = {{"Código", 1}, {"Nome", 2}, {"Valor", 1, Alinhamento::Direita}};
    r.adicionarLinha({"0301010072", longo, "1.234,56"});
    // Alone on its row, so the pieces of the broken word are not interleaved with other cells.
    r.adicionarLinha({"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "", ""});
    const QStringList bruto = renderizarEmPdf(r, pasta.file("longo.pdf"), false);
    ASSERT_EQ(bruto.size(), 1);
    QString corrido = bruto.first();
    // Collapsing whitespace joins the wrapped pieces back into the original sentence.
    corrido.replace(QRegularExpression("\\s+"), " ");
    EXPECT_TRUE(corrido.contains(longo));
    // A word wider than its column is broken, not cut.
    EXPECT_TRUE(QString(corrido).remove(' ').contains(QString(74, 'A')));
}

TEST_F(RenderizadorRelatorioTest, BandaMaiorQueUmaPaginaContinuaNaSeguinte)
{
    Relatorio r;
    Banda banda;
    // 150 lines in one band cannot fit on one page, so the band has to continue on the next.
    for (int i = 1; i <= 150; ++i)
        banda << Linha::texto(QStringLiteral("LINHA %1 DA BANDA").arg(i, 3, 10, QLatin1Char('0')));
    r.adicionarDetalhe(banda);
    const QStringList paginas = renderizarEmPdf(r, pasta.file("banda.pdf"));
    ASSERT_GE(paginas.size(), 2);
    for (int i = 1; i <= 150; ++i)
        EXPECT_EQ(ocorrencias(paginas, QStringLiteral("LINHA %1 DA BANDA").arg(i, 3, 10, QLatin1Char('0'))), 1);
    EXPECT_TRUE(paginas[1].contains("PAG.: 2"));
}

TEST_F(RenderizadorRelatorioTest, RelatorioVazioTemUmaPaginaComTituloPadrao)
{
    // A report with nothing set still renders one page with the default title and the fixed
    // header.
    const QStringList paginas = renderizarEmPdf(Relatorio{}, pasta.file("vazio.pdf"));
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(paginas.first().contains("TITULO DO RELATORIO"));
    EXPECT_TRUE(paginas.first().contains("SECRETARIA DE ESTADO DA SAÚDE"));
    EXPECT_TRUE(paginas.first().contains("PAG.: 1"));
}

TEST_F(RenderizadorRelatorioTest, GravarPdfCriaAPastaOuFalhaSemDeixarArquivo)
{
    // The PROTOCOLO subfolder does not exist yet; gravarPdf creates it.
    const QString protocolo = pasta.file("PROTOCOLO/PROTOCOLO_EXP_123456720240301.pdf");
    EXPECT_TRUE(gravarPdf(relatorioDeExemplo(), protocolo));
    EXPECT_TRUE(QFile::exists(protocolo));

    const QString bloqueio = pasta.write("arquivo-comum", "x");
    // The parent path is a regular file, so no folder can be created there and the write must
    // fail.
    const QString impossivel = bloqueio + "/relatorio.pdf";
    QString erro;
    EXPECT_FALSE(gravarPdf(relatorioDeExemplo(), impossivel, &erro));
    // The error names the path with native separators.
    EXPECT_EQ(erro, QStringLiteral("NÃO FOI POSSÍVEL GRAVAR O ARQUIVO %1!").arg(QDir::toNativeSeparators(impossivel)));
    EXPECT_FALSE(QFile::exists(impossivel));
}
