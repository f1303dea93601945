/*
 * Builds a sample report with three payment-source groups of 45, 50 and 25 details, 120 in all.
 * Each group gets a bold subtotal row in its footer, and the report ends with a summary of the
 * record count and total value. The detail codes and values are numbered by n, which runs across
 * every group, so the rendering tests can find each detail exactly once and check the sums.
 */
#include "print/RelatorioExemplo.h"

#include "print/Formatacao.h"

using namespace rel;

QString codigoDoDetalhe(int n)
{
    // Pads n to four digits: 7 gives P0007, 120 gives P0120.
    return QStringLiteral("P%1").arg(n, 4, 10, QLatin1Char('0'));
}

Relatorio relatorioDeExemplo(Orientacao orientacao)
{
    Relatorio r;
    r.orientacao = orientacao;
    r.cabecalho.estabelecimento = QStringLiteral("HOSPITAL SÃO LUCAS DE EXEMPLO");
    r.cabecalho.titulo = QStringLiteral("Relatório de Atendimentos por Fonte");
    r.cabecalho.data = QDate(2024, 3, 15);
    r.cabecalhoExtra << Linha::campos({{QStringLiteral("CMPT:"), QStringLiteral("03/2024")}});
    r.colunas = {{QStringLiteral("Código"), 1},
                 {QStringLiteral("Descrição do Procedimento"), 4},
                 {QStringLiteral("Quantidade"), 1, Alinhamento::Direita},
                 {QStringLiteral("Valor (R$)"), 1.2, Alinhamento::Direita}};

    const QList<std::pair<QString, int>> fontes = {{QStringLiteral("10 - SUS"), 45},
                                                   {QStringLiteral("11 - CONVÊNIO"), 50},
                                                   {QStringLiteral("12 - PARTICULAR"), 25}};
    // n is not reset per group, so codes and values stay unique across the whole report.
    int n = 0;
    qint64 totalCentavos = 0;
    for (const auto& [fonte, quantidade] : fontes) {
        r.novoGrupo({Linha::campos({{QStringLiteral("Fonte de Remuneração:"), fonte}})});
        qint64 subtotal = 0;
        for (int i = 0; i < quantidade; ++i) {
            ++n;
            // Worked: n=1 gives 123556 cents (1.235,56), n=120 gives 135456. The 120 values add up
            // to 120×123456 + 100×7260 = 15540720 cents.
            const qint64 centavos = 123456 + qint64(n) * 100; // 1.235,56 and up
            subtotal += centavos;
            // The quantity is n×100, so only n=120 prints 12.000.
            r.adicionarLinha({codigoDoDetalhe(n), QStringLiteral("Consulta especializada número %1").arg(n),
                                formatarInteiro(n * 100), formatarDecimal(db::Decimal{centavos, 2})});
        }
        // The subtotal is laid out on the table's columns but goes in the group footer, so
        // totalDetalhes still counts only the 120 details.
        Linha linhaSubtotal = r.linhaTabela({QString(), QStringLiteral("Subtotal da fonte"), QString(),
                                             formatarDecimal(db::Decimal{subtotal, 2})});
        linhaSubtotal.reguaAcima = true;
        linhaSubtotal.celulas[1].negrito = true;
        r.grupos.last().rodape << linhaSubtotal;
        totalCentavos += subtotal;
    }
    Linha total = Linha::campos({{QStringLiteral("Total de Registro(s):"), formatarInteiro(r.totalDetalhes())},
                                 {QStringLiteral("Valor Total: R$"), formatarDecimal(db::Decimal{totalCentavos, 2})}});
    total.reguaAcima = true;
    total.espacoAcima = 2;
    r.resumo << total;
    return r;
}
