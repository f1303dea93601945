/*
 * Produces the PDF protocol of a remessa. LerDadosProtocolo gathers what the header needs, taking
 * the establishment's VRAK and name from TB_ESTABELECIMENTO in a read-only transaction.
 * MontarProtocolo lays out the report from that data alone, and SalvarProtocoloPdf renders it to a
 * file. ArquivoProtocoloPdf builds that file's path under the PROTOCOLO folder of the system
 * folder, with an export or import prefix.
 */
#include "submission/ProtocoloRemessa.h"

#include "rules/Convencoes.h"
#include "schema/Schema.h"
#include "print/Formatacao.h"
#include "print/RenderizadorRelatorio.h"
#include "rules/UFuncoes.h"

#include <QDir>

namespace protocolo {

namespace {

// Pontos is the font size given to every cell; the other values are widths and spacing in
// millimetres.
constexpr double Pontos = 10;
constexpr double RotuloMm = 34;
constexpr double DescricaoMm = 60;
constexpr double QuantidadeMm = 45;
constexpr double EspacoEntreBlocosMm = 5;

rel::Celula rotulo(const QString& texto)
{
    rel::Celula c = rel::Celula::rotulo(texto);
    // A fixed width instead of the text's width makes every value start at the same column,
    // RotuloMm from the left.
    c.ajustarAoTexto = false;
    c.milimetros = RotuloMm;
    c.pontos = Pontos;
    return c;
}

rel::Linha campo(const QString& nome, const QString& valor)
{
    rel::Celula v = rel::Celula::valor(valor);
    v.pontos = Pontos;
    rel::Linha linha;
    linha.celulas << rotulo(nome) << v;
    return linha;
}

// The first line of a block after the first: a rule above it and some space before.
rel::Linha abrirBloco(rel::Linha linha)
{
    linha.espacoAcima = EspacoEntreBlocosMm;
    linha.reguaAcima = true;
    return linha;
}

rel::Celula celulaTabela(const QString& texto, double milimetros, rel::Alinhamento alinhamento, bool negrito)
{
    rel::Celula c = rel::Celula::valor(texto);
    c.milimetros = milimetros;
    c.alinhamento = alinhamento;
    c.negrito = negrito;
    c.pontos = Pontos;
    c.moldura = true;
    return c;
}

rel::Linha linhaContagem(const QString& descricao, const QString& registros, const QString& procedimentos,
                         bool negrito = false)
{
    rel::Linha linha;
    linha.celulas << celulaTabela(descricao, DescricaoMm, rel::Alinhamento::Esquerda, negrito)
                  << celulaTabela(registros, QuantidadeMm, rel::Alinhamento::Direita, negrito)
                  << celulaTabela(procedimentos, QuantidadeMm, rel::Alinhamento::Direita, negrito);
    return linha;
}

QString quantidade(qint64 valor)
{
    return rel::formatarInteiro(valor);
}

} // namespace

DadosProtocolo LerDadosProtocolo(db::Connection& principal, const HistoricoRemessa& remessa, const QString& titulo,
                                 const QDate& dataConexao)
{
    DadosProtocolo dados;
    dados.remessa = remessa;
    dados.titulo = titulo;
    dados.data = dataConexao;
    dados.semMovimento = SemMovimento(remessa);
    db::Transaction leitura(principal, db::Transaction::Access::ReadOnly);
    db::Query estabelecimento(principal, leitura,
                              QStringLiteral("SELECT CO_VRAK, NO_ESTABELECIMENTO FROM TB_ESTABELECIMENTO"));
    // Only the first row is used; an empty table leaves VRAK and name blank and the protocol is
    // still built.
    if (const std::optional<db::Row> linha = estabelecimento.fetchOne()) {
        dados.vrak = linha->at(0).toString().trimmed();
        dados.estabelecimento = linha->at(1).toString().trimmed();
    }
    return dados;
}

rel::Relatorio MontarProtocolo(const DadosProtocolo& dados)
{
    const HistoricoRemessa& r = dados.remessa;
    rel::Relatorio protocolo;
    protocolo.orientacao = rel::Orientacao::Retrato;
    protocolo.cabecalho.estabelecimento = dados.estabelecimento;
    protocolo.cabecalho.titulo = dados.titulo;
    protocolo.cabecalho.data = dados.data;
    protocolo.cabecalho.emMoldura = true;

    QList<rel::Linha>& l = protocolo.resumo;
    l << campo(QStringLiteral("VRAK:"), dados.vrak)
      << campo(QStringLiteral("Prestador:"), dados.estabelecimento)
      << campo(QStringLiteral("Gestor:"), dados.estabelecimento);

    l << abrirBloco(campo(QStringLiteral("Remessa:"), r.numero))
      << campo(QStringLiteral("Competência:"), db::ExibirCompetencia(r.competencia))
      << campo(QStringLiteral("Data/Hora:"), rel::formatarData(r.data) + QStringLiteral("  ")
                                                  + r.hora.toString(QStringLiteral("hh:mm:ss")));

    // Hospital stays count one procedure each; the total of records adds the three kinds of record.
    rel::Linha titulos = linhaContagem(QString(), QStringLiteral("Qtd Registros"), QStringLiteral("Qtd Procedimentos"), true);
    // Only the corner cell of the heading row goes unframed, so borders surround just the two
    // count headings.
    titulos.celulas.first().moldura = false;
    l << abrirBloco(titulos)
      << linhaContagem(QStringLiteral("Individ. Ambulatorial"), quantidade(r.atendimentosAmbulatoriais),
                       quantidade(r.procedimentosAmbulatoriais))
      << linhaContagem(QStringLiteral("Individ. Hospitalar"), quantidade(r.atendimentosHospitalares),
                       quantidade(r.atendimentosHospitalares))
      << linhaContagem(QStringLiteral("Consolidado"), quantidade(r.registrosConsolidados),
                       quantidade(r.atendimentosConsolidados))
      << linhaContagem(QStringLiteral("Total:"),
                       quantidade(r.atendimentosAmbulatoriais + r.atendimentosHospitalares + r.registrosConsolidados),
                       quantidade(r.totalAtendimentos), true);

    l << abrirBloco(campo(QStringLiteral("Total Lidos...:"), quantidade(r.registrosLidos)))
      << campo(QStringLiteral("Total Válidos:"), quantidade(r.registrosInseridos));
    // A remessa without movement gets its mark centred in bold at 14 points, 8 mm below the
    // counts.
    if (dados.semMovimento) {
        rel::Linha marca = rel::Linha::texto(MarcaSemMovimento(), rel::Alinhamento::Centro, true, 14);
        marca.espacoAcima = 8;
        l << marca;
    }

    rel::Linha assinatura = rel::Linha::texto(QStringLiteral("Assinatura: ") + QString(60, QLatin1Char('_')),
                                              rel::Alinhamento::Esquerda, false, Pontos);
    // The 30 mm above the signature line leaves room to sign by hand.
    assinatura.espacoAcima = 30;
    rel::Linha data = rel::Linha::texto(QStringLiteral("Data: ____/____/________"), rel::Alinhamento::Esquerda,
                                        false, Pontos);
    data.espacoAcima = 12;
    l << assinatura << data;
    return protocolo;
}

bool SalvarProtocoloPdf(const DadosProtocolo& dados, const QString& arquivo, QString* erro)
{
    return rel::gravarPdf(MontarProtocolo(dados), arquivo, erro);
}

QString PrefixoProtocoloExportacao(const QString& competencia)
{
    // Example: competence "X" gives "PROTOCOLO_EXP_X_", to which ArquivoProtocoloPdf appends the
    // schema version and the moment.
    return QStringLiteral("PROTOCOLO_EXP_") + competencia + QLatin1Char('_');
}

QString PrefixoProtocoloImportacao()
{
    return QStringLiteral("PROTOCOLO_IMP_");
}

QString ArquivoProtocoloPdf(const QString& pastaSistema, const QString& prefixo, const QDateTime& momento)
{
    // The name is prefix, schema version, "_", then the moment as ddMMyyyy_HHmmss, with ".pdf"
    // added when the free name is chosen.
    QString nome = prefixo + QString::number(db::CurrentSchemaVersion) + QLatin1Char('_')
                   + momento.toString(QStringLiteral("ddMMyyyy_HHmmss"));
    // The prefix carries a typed competence: whatever it holds, the file stays in PROTOCOLO.
    for (QChar& c : nome) {
        // A "/" or space in the prefix becomes "_", so the name cannot reach another folder;
        // isLetterOrNumber also keeps accented letters.
        if (!c.isLetterOrNumber() && c != u'_' && c != u'-' && c != u'.')
            c = u'_';
    }
    // Two protocols of the same second keep both.
    return UFuncoes::NomeArquivoLivre(QDir(QDir(pastaSistema).filePath(QStringLiteral("PROTOCOLO"))).filePath(nome),
                                      QStringLiteral(".pdf"));
}

} // namespace protocolo
