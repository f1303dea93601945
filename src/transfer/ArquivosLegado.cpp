/*
 * Reads the three legacy fixed-width files line by line and cuts each good line into text fields
 * at fixed 1-based positions. LeitorLegado::LerLinha fetches a line through LeitorLinhas and
 * records its number, blank state and any problem. It keeps the text in texto_ only when the line
 * can be cut, and the Ler methods of the derived readers then call Campo and Zeros on that text. A
 * read failure is held in erro_ and stops all further reading.
 */
#include "transfer/ArquivosLegado.h"

#include "rules/UFuncoes.h"

namespace {

// manterBarra keeps the slash, and only the name is read that way; the address texts have every
// symbol replaced. The result is upper case and trimmed.
QString semAcentoNemSimbolo(const QString& texto, bool manterBarra)
{
    const QString semAcento = UFuncoes::RemoverAcentos(texto);
    const QString limpo =
        manterBarra ? UFuncoes::TrocarSimbolosExcetoBarra(semAcento) : UFuncoes::TrocarSimbolos(semAcento);
    return limpo.toUpper().trimmed();
}

} // namespace

LeitorLegado::LeitorLegado(QIODevice& origem, const LayoutRegistro& layout)
    : leitor_(origem, layout.largura), layout_(layout)
{
}

bool LeitorLegado::LerLinha(LinhaLegada& linha)
{
    // Cleared first, so after a blank, bad or final line Campo reads from an empty text.
    texto_.clear();
    if (!erro_.isEmpty())
        return false;
    QString texto;
    const LeitorLinhas::Leitura leitura = leitor_.proxima(texto);
    if (leitura == LeitorLinhas::Fim)
        return false;
    if (leitura == LeitorLinhas::ErroLeitura) {
        erro_ = leitor_.motivo();
        return false;
    }
    linha.linha = int(leitor_.numero());
    linha.emBranco = leitura == LeitorLinhas::Branca;
    linha.problema = leitura == LeitorLinhas::Invalida ? leitor_.motivo() : QString();
    // A content line short of the layout gets its problem from LinhaCurta; a line that is no text
    // line keeps the reason from LeitorLinhas.
    if (leitura == LeitorLinhas::Conteudo)
        linha.problema = LinhaCurta(texto, layout_);
    if (leitura == LeitorLinhas::Conteudo && linha.problema.isEmpty())
        texto_ = texto;
    return true;
}

QString LeitorLegado::Campo(int posicao, int largura) const
{
    return ::Campo(texto_, posicao, largura);
}

QString LeitorLegado::Zeros(int posicao, int largura) const
{
    return UFuncoes::CompletarEsquerda(Campo(posicao, largura), largura, QStringLiteral("0"));
}

bool LeitorPacienteLegado::Ler(PacienteLegado& p)
{
    p = PacienteLegado{};
    if (!LerLinha(p))
        return false;
    if (p.emBranco || !p.problema.isEmpty())
        return true;
    // The legacy patient line of 159 characters puts the record number in columns 1 to 12, the
    // health card in 13 to 27 and the name in 28 to 87.
    p.prontuario = Zeros(1, 12);
    p.qev = Zeros(13, 15);
    p.nome = semAcentoNemSimbolo(Campo(28, 60), true);
    p.nascimento = Zeros(88, 10);
    p.sexo = Campo(98, 1);
    p.logradouro = semAcentoNemSimbolo(Campo(99, 25), false);
    p.numero = Campo(124, 5);
    p.complemento = semAcentoNemSimbolo(Campo(129, 15), false);
    p.municipio = Zeros(144, 6);
    p.uf = Campo(150, 2);
    p.cep = Zeros(152, 8);
    return true;
}

bool LeitorIndividualLegado::Ler(IndividualLegado& a)
{
    a = IndividualLegado{};
    if (!LerLinha(a))
        return false;
    if (a.emBranco || !a.problema.isEmpty())
        return true;
    a.prontuario = Zeros(1, 12);
    a.admissao = Zeros(13, 10);
    a.saida = Zeros(23, 10);
    a.motivoSaida = Zeros(33, 2);
    a.cidPrincipal = Campo(35, 4);
    a.cidSecundario = Campo(39, 4);
    a.fonte = Zeros(43, 2);
    a.procedimento = Zeros(45, 10);
    a.descricaoGenerico = Campo(55, 40);
    a.operadora = Zeros(95, 6);
    a.cnpj = Zeros(101, 14);
    a.beneficiario = Zeros(115, 30);
    a.documentoObito = Zeros(145, 11);
    a.dias = Zeros(156, 3);
    // The month is written before the year, at 159 and 161, and they are joined year first to give
    // YYYYMM: "03" and "2023" become "202303".
    a.competencia = Zeros(161, 4) + Zeros(159, 2);
    a.registrosCivis = Zeros(165, 1);
    // Five slots of 11 characters from column 166, so the last one ends at column 220, just before
    // the quantity at 221.
    for (int i = 0; i < 5; ++i)
        a.dnvs << Zeros(166 + 11 * i, 11);
    a.quantidade = Zeros(221, 6);
    a.modalidade = Zeros(227, 2);
    // The guide belongs to records paid through a health-plan operator (source "01") only.
    if (a.fonte == u"01")
        a.tiss = Zeros(229, 20);
    return true;
}

bool LeitorConsolidadoLegado::Ler(ConsolidadoLegado& a)
{
    a = ConsolidadoLegado{};
    if (!LerLinha(a))
        return false;
    if (a.emBranco || !a.problema.isEmpty())
        return true;
    a.procedimento = Campo(1, 10);
    // Month at 11 and year at 13, joined year first; Campo rather than Zeros keeps them as
    // written, only trimmed.
    a.competencia = Campo(13, 4) + Campo(11, 2);
    a.quantidade = Campo(17, 6);
    // A blank quantity becomes "0", so the field always holds digits to convert.
    if (a.quantidade.isEmpty())
        a.quantidade = QStringLiteral("0");
    a.fonte = Zeros(23, 2);
    a.operadora = Campo(25, 6);
    return true;
}
