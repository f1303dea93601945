/*
 * Judges the consolidated entry page field by field and checks a whole record before a save. The
 * field rules return a RespostaCampo with at most one warning and never set voltar or foco.
 * SairQuantidade, SairFonte and SairOperadora rewrite the value in place, so later rules and
 * Validar see the padded text. Validar gathers every problem into one ErrosConsolidado, mixing
 * unnumbered and numbered lines. The adhesion rules of payment sources "10" and "11" ask Consultas
 * about the context's establishment.
 */
#include "care/AtendimentoConsolidado.h"

#include "rules/UFuncoes.h"

namespace {

bool branco(const QString& texto)
{
    return texto.trimmed().isEmpty();
}

RespostaCampo aviso(const QString& texto, const QString& titulo = QStringLiteral("AVISO"))
{
    RespostaCampo r;
    r.avisar(texto);
    r.titulo = titulo;
    return r;
}

// Strips the mask's separators, so "03/2024" and "032024" give the same six digits.
QString digitos(const QString& mesAno)
{
    return UFuncoes::RemoverPontuacao(mesAno).trimmed();
}

// A masked field left untouched may give zeros rather than blanks, so "000000" counts as empty,
// just like no digits at all.
bool competenciaVazia(const QString& mesAno)
{
    const QString d = digitos(mesAno);
    return d.isEmpty() || d == u"000000";
}

const QString kDoVrakAdesao = QStringLiteral("VERIFIQUE A IMPORTAÇÃO DO VRAK ADESÃO");

} // namespace

// Reorders month-year digits into year-month once ValidarCompetencia accepts them: "03/2024" gives
// "032024", then mid(2,4) "2024" plus left(2) "03" gives "202403". Fewer or more than six digits
// give empty text.
QString CompetenciaDigitada(const QString& mesAno)
{
    const QString d = digitos(mesAno);
    if (d.size() != 6 || !UFuncoes::ValidarCompetencia(d, QStringLiteral("MA")))
        return {};
    return d.mid(2, 4) + d.left(2);
}

RegrasConsolidado::RegrasConsolidado(UFuncoes::Consultas& consultas, ContextoAtendimento contexto)
    : consultas_(consultas), contexto_(std::move(contexto))
{
}

bool RegrasConsolidado::aderiu(const QString& regra)
{
    return consultas_.EstabelecimentoAderiuRegra(regra, contexto_.vrak);
}

RespostaCampo RegrasConsolidado::SairCompetencia(const DadosConsolidado& c) const
{
    // Empty and invalid get different messages, both under the title "ATENÇÃO"; neither holds the
    // user in the field.
    if (competenciaVazia(c.competencia))
        return aviso(QStringLiteral("COMPETÊNCIA NÃO PREENCHIDA!"), QStringLiteral("ATENÇÃO"));
    // A month 13 would be stored as it is and never leave the competence.
    if (CompetenciaDigitada(c.competencia).isEmpty())
        return aviso(QStringLiteral("COMPETÊNCIA INVÁLIDA!"), QStringLiteral("ATENÇÃO"));
    return {};
}

RespostaCampo RegrasConsolidado::SairProcedimento(const DadosConsolidado& c)
{
    // A blank procedure passes here; Validar is where it is required.
    if (branco(c.procedimento))
        return {};
    QString tipo;
    if (!consultas_.LocalizarProcedimento(c.procedimento.trimmed(), tipo))
        return aviso(QStringLiteral("PROCEDIMENTO INVÁLIDO!"));
    // Compatibility with register "01" is asked only once the code is found.
    if (!consultas_.ProcedimentoCompativelRegistro(c.procedimento.trimmed(), QStringLiteral("01")))
        return aviso(QStringLiteral("PROCEDIMENTO NÃO É WEM-C!"));
    return {};
}

RespostaCampo RegrasConsolidado::SairQuantidade(DadosConsolidado& c) const
{
    // Rewrites the value, trimmed and passed through ZerosEsquerda with width 1, whatever it
    // holds, and never warns.
    c.quantidade = UFuncoes::ZerosEsquerda(1, c.quantidade.trimmed());
    return {};
}

RespostaCampo RegrasConsolidado::SairFonte(DadosConsolidado& c)
{
    if (branco(c.fonte))
        return {};
    // Pads before the lookup, so a typed "1" is searched and kept as "01"; the rewrite stays even
    // when the source then proves invalid.
    c.fonte = UFuncoes::ZerosEsquerda(2, c.fonte.trimmed());
    if (!consultas_.ExisteRegistro(QStringLiteral("TB_FONTE_REMUNERACAO"), QStringLiteral("CO_FONTE_REMUNERACAO"), c.fonte))
        return aviso(QStringLiteral("FONTE DE REMUNERAÇÃO INVÁLIDA!"));
    // Sources "10" and "11" need the establishment's adhesion to rules "0914" and "0915". Source
    // "13" may exist in the table but is refused outright for consolidated records.
    if (c.fonte == u"10" && !aderiu(QStringLiteral("0914")))
        return aviso(QStringLiteral("ESTABELECIMENTO NÃO POSSUI CADASTRO NO PROGRAMA VASTEL!\r\n") + kDoVrakAdesao);
    if (c.fonte == u"11" && !aderiu(QStringLiteral("0915")))
        return aviso(QStringLiteral("ESTABELECIMENTO NÃO POSSUI CADASTRO NO PROGRAMA MIRDOS/PCD!\r\n") + kDoVrakAdesao);
    if (c.fonte == u"13")
        return aviso(QStringLiteral("FONTE DE REMUNERAÇÃO NÃO PERMITIDA EM ATENDIMENTO CONSOLIDADO!"));
    return {};
}

RespostaCampo RegrasConsolidado::SairOperadora(DadosConsolidado& c)
{
    const QString fonte = c.fonte.trimmed();
    // A blank operator is wrong only for source "01"; any other source accepts it blank.
    if (branco(c.operadora)) {
        if (fonte == u"01")
            return aviso(QStringLiteral("REGISTRO ANS NÃO PREENCHIDO!"));
        return {};
    }
    // Padded to six digits before the lookup, so "123" becomes "000123". An operator that exists
    // still gets a warning when the source is not "01".
    c.operadora = UFuncoes::ZerosEsquerda(6, c.operadora.trimmed());
    if (!consultas_.ExisteRegistro(QStringLiteral("TB_OPERADORA"), QStringLiteral("CO_OPERADORA"), c.operadora))
        return aviso(QStringLiteral("REGISTRO ANS INVÁLIDO!"));
    if (fonte != u"01")
        return aviso(QStringLiteral("REGISTRO ANS NÃO PODE SER PREENCHIDO!"));
    return {};
}

ErrosConsolidado RegrasConsolidado::Validar(const DadosConsolidado& c)
{
    using C = CampoConsolidado;
    // Competence and blank-procedure problems go in as unnumbered lines, yet numbered lines count
    // them: with a missing competence, the first numbered line reads "02)". Each check that sets
    // foco overwrites it, so the cursor goes to the last such field.
    ErrosConsolidado e;
    if (competenciaVazia(c.competencia)) {
        e.semNumero(QStringLiteral("COMPETÊNCIA NÃO INFORMADA!"));
        e.foco = C::Competencia;
    } else if (CompetenciaDigitada(c.competencia).isEmpty()) {
        e.semNumero(QStringLiteral("COMPETÊNCIA INVÁLIDA!"));
        e.foco = C::Competencia;
    }
    if (branco(c.procedimento)) {
        e.semNumero(QStringLiteral("PROCEDIMENTO NÃO INFORMADO!"));
        e.foco = C::Procedimento;
    }
    if (!consultas_.ProcedimentoCompativelRegistro(c.procedimento.trimmed(), QStringLiteral("01")))
        e.numeradaEm(QStringLiteral(") PROCEDIMENTO NÃO É WEM-C!"), C::Procedimento);
    // A quantity of 0 (the empty field once left) is no production either.
    const QString quantidade = c.quantidade.trimmed();
    if (quantidade.isEmpty() || quantidade.toLongLong() == 0)
        e.numeradaEm(QStringLiteral(") QUANTIDADE NÃO INFORMADA!"), C::Quantidade);

    const QString fonte = c.fonte.trimmed();
    // The payment-source lines set no focus and keep whatever field an earlier check chose.
    if (fonte.isEmpty()) {
        e.numerada(QStringLiteral(") FONTE DE REMUNERAÇÃO NÃO INFORMADA"));
    } else if (fonte == u"01") {
        if (branco(c.operadora))
            e.numerada(QStringLiteral(") REGISTRO ANS NÃO INFORMADO"));
    } else {
        if (!branco(c.operadora))
            e.numerada(QStringLiteral(") REGISTRO ANS NÃO PODE SER PREENCHIDO"));
        // Each adhesion message wraps onto an indented unnumbered line, which also raises the
        // number of the next numbered line by one.
        if (fonte == u"10" && !aderiu(QStringLiteral("0914"))) {
            e.numerada(QStringLiteral(") ESTABELECIMENTO NÃO POSSUI CADASTRO NO PROGRAMA VASTEL VERIFIQUE A IMPORTAÇÃO DO"));
            e.semNumero(QStringLiteral("    VRAK ADESÃO."));
        }
        if (fonte == u"11" && !aderiu(QStringLiteral("0915"))) {
            e.numerada(QStringLiteral(") ESTABELECIMENTO NÃO POSSUI CADASTRO NO PROGRAMA MIRDOS/PCD VERIFIQUE A IMPORTAÇÃO"));
            e.semNumero(QStringLiteral("    DO VRAK ADESÃO."));
        }
        if (fonte == u"13")
            e.numerada(QStringLiteral(") FONTE DE REMUNERAÇÃO NÃO PERMITIDA EM ATENDIMENTO CONSOLIDADO"));
    }
    return e;
}
