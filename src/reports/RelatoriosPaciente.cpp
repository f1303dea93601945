/*
 * Builds the patient listing and the indicator sheet of a competence from the main database. The
 * patient filter becomes AND-joined conditions with named parameters, which RelatorioPaciente
 * appends to a fixed SELECT on TB_PACIENTE. The rows then become one four-line band per patient,
 * followed by a total. For the indicators, the typed MMYYYY competence is checked first, then
 * reordered to YYYYMM for a single aggregate query, and its six figures fill a sheet of three
 * headed blocks. Both reports return an information warning instead of a report when there is
 * nothing to print.
 */
#include "reports/RelatoriosPaciente.h"

#include "print/Formatacao.h"
#include "reports/RelatoriosAtendimento.h"

#include <algorithm>

namespace rel {

namespace {

// Reads a column by name as trimmed text, so stored padding never reaches the printed fields or
// the joined address and municipality.
QString texto(const db::Row& linha, const char* coluna)
{
    return linha[QLatin1String(coluna)].toString().trimmed();
}

// Appends one condition and its value; the condition text must name the same :parametro.
// Conditions after the first are joined with AND, so an untouched filter leaves both the text and
// the parameters empty.
void acrescentar(CondicaoPaciente& c, const QString& condicao, const QString& parametro, const db::Value& valor)
{
    if (!c.condicao.isEmpty())
        c.condicao += QStringLiteral(" AND ");
    c.condicao += condicao;
    c.params.emplace_back(parametro, valor);
}

// The competence's digits as typed, MMYYYY.
QString digitosCompetencia(const QString& competencia)
{
    // For example, "03/2024" becomes "032024"; both the competence check and the indicator report
    // read the digits through this one function.
    return UFuncoes::RemoverPontuacao(competencia).trimmed();
}

Relatorio montarPacientes(const std::vector<db::Row>& pacientes, const CabecalhoPagina& cabecalho)
{
    Relatorio r;
    r.cabecalho = cabecalho;
    r.cabecalho.titulo = TituloPaciente();
    for (const db::Row& p : pacientes) {
        // The parts are joined with single spaces and only the ends are trimmed, so a missing
        // complement or state leaves no trailing blank.
        const QString endereco = (texto(p, "DS_LOGRADOURO") + QLatin1Char(' ') + texto(p, "NU_LOGRADOURO")
                                  + QLatin1Char(' ') + texto(p, "DS_COMPLEMENTO"))
                                     .trimmed();
        const QString municipio = (texto(p, "CO_MUNICIPIO") + QLatin1Char(' ') + texto(p, "SG_UF")).trimmed();
        Banda banda;
        Linha primeira = Linha::campos({{QStringLiteral("Prontuário:"), texto(p, "NU_PRONTUARIO")},
                                        {QStringLiteral("Nome:"), texto(p, "NO_PACIENTE")}});
        primeira.espacoAcima = 1;
        banda << primeira
              << Linha::campos({{QStringLiteral("QEV:"), texto(p, "NU_QEV")},
                                {QStringLiteral("Data de Nascimento:"), formatarData(p[QStringLiteral("DT_NASCIMENTO")].toDate())},
                                {QStringLiteral("Sexo:"), ExibirSexoRelatorio(texto(p, "TP_SEXO"))}})
              << Linha::campos({{QStringLiteral("CEP:"), ExibirCepRelatorio(texto(p, "CO_CEP"))},
                                {QStringLiteral("Endereço:"), endereco}})
              << Linha::campos({{QStringLiteral("Município:"), municipio}});
        // The rule under each band's last line is what separates one patient from the next.
        banda.last().reguaAbaixo = true;
        r.adicionarDetalhe(banda);
    }
    // Read after the loop, once every patient band has been added.
    Linha total = Linha::campos({{QStringLiteral("Total de Paciente(s):"), formatarInteiro(r.totalDetalhes())}});
    total.espacoAcima = 1;
    r.resumo << total;
    return r;
}

// A figure of the indicator sheet: its label, the number right-aligned in a column of its own,
// and the note that explains it.
Linha figura(const QString& rotulo, qint64 valor, const QString& nota = {})
{
    Celula r = Celula::rotulo(rotulo);
    // A fixed 72 mm label that does not grow with its text keeps every figure's number in the same
    // column. The 4 mm empty cell keeps the note off the number.
    r.ajustarAoTexto = false;
    r.negrito = false;
    r.milimetros = 72;
    Celula v = Celula::valor(formatarInteiro(valor));
    v.milimetros = 25;
    v.alinhamento = Alinhamento::Direita;
    Celula espaco = Celula::valor({});
    espaco.milimetros = 4;
    Linha linha;
    linha.celulas << r << v << espaco << Celula::valor(nota);
    return linha;
}

Linha bloco(const QString& titulo)
{
    // Bold block heading. The space above sets it off from the previous block's figures, and the
    // rule below underlines it.
    Linha linha = Linha::texto(titulo, Alinhamento::Esquerda, true);
    linha.espacoAcima = 4;
    linha.reguaAbaixo = true;
    return linha;
}

} // namespace

CondicaoPaciente CondicaoFiltro(const FiltroPaciente& filtro)
{
    CondicaoPaciente c;
    // The record number is padded with zeros in front to 12 characters to match the stored form,
    // e.g. "123" -> "000000000123". QEV is compared as typed.
    if (const QString prontuario = filtro.prontuario.trimmed(); !prontuario.isEmpty())
        acrescentar(c, QStringLiteral("NU_PRONTUARIO = :PRONTUARIO"), QStringLiteral("PRONTUARIO"),
                    UFuncoes::CompletarEsquerda(prontuario, 12, QStringLiteral("0")));
    if (const QString qev = filtro.qev.trimmed(); !qev.isEmpty())
        acrescentar(c, QStringLiteral("NU_QEV = :QEV"), QStringLiteral("QEV"), qev);
    if (filtro.sexo != SexoFiltro::Todos)
        acrescentar(c, QStringLiteral("TP_SEXO = :SEXO"), QStringLiteral("SEXO"),
                    filtro.sexo == SexoFiltro::Feminino ? QStringLiteral("F") : QStringLiteral("M"));
    return c;
}

QString ExibirCepRelatorio(const QString& cep)
{
    // Trimmed first, so a blank code counts as none and padding does not shift the five-digit
    // split.
    const QString c = cep.trimmed();
    if (c.isEmpty())
        return {};
    return c.left(5) + QLatin1Char('-') + c.mid(5, 3);
}

ListagemPreparada RelatorioPaciente(db::Connection& principal, const FiltroPaciente& filtro,
                                    const CabecalhoPagina& cabecalho)
{
    const CondicaoPaciente c = CondicaoFiltro(filtro);
    QString sql = QStringLiteral(
        "SELECT NU_PRONTUARIO, NU_QEV, NO_PACIENTE, DT_NASCIMENTO, TP_SEXO, CO_CEP, DS_LOGRADOURO, NU_LOGRADOURO,"
        " DS_COMPLEMENTO, CO_MUNICIPIO, SG_UF FROM TB_PACIENTE");
    // Without conditions the WHERE is left out and every patient is listed.
    if (!c.condicao.isEmpty())
        sql += QStringLiteral(" WHERE ") + c.condicao;
    // In record-number order, so that a listing printed twice reads the same.
    sql += QStringLiteral(" ORDER BY NU_PRONTUARIO");
    const std::vector<db::Row> pacientes = lerListagem(principal, sql, c.params);
    // No report (std::nullopt) is returned, only the information warning for the caller to show.
    if (pacientes.empty())
        return {std::nullopt, {QStringLiteral("NÃO EXISTEM DADOS PARA ESTE RELATÓRIO!"), QStringLiteral("AVISO"), TipoMensagem::Informacao}};
    return {montarPacientes(pacientes, cabecalho), {}};
}

Indicadores CalcularIndicadores(db::Connection& principal, const QString& competencia)
{
    // One aggregate row, with no GROUP BY. Each CASE yields NULL outside its kind of record, and
    // COUNT and SUM skip NULLs, so one scan gives all six figures. COALESCE turns the SUM over no
    // rows into 0. Patient-days are DATEDIFF in days from admission to discharge: admitted on the
    // 3rd and discharged on the 7th gives 4. The columns are read back by position, so their order
    // must match the assignments below.
    const std::vector<db::Row> linhas = lerListagem(
        principal,
        QStringLiteral(
            "SELECT"
            " COUNT(DISTINCT CASE WHEN TP_ATENDIMENTO = 'I' AND CO_MODALIDADE = '02' THEN NU_PRONTUARIO END),"
            " COUNT(CASE WHEN TP_ATENDIMENTO = 'I' AND CO_MODALIDADE = '02' THEN 1 END),"
            " COALESCE(SUM(CASE WHEN TP_ATENDIMENTO = 'I' AND DT_SAIDA IS NOT NULL"
            "   THEN DATEDIFF(DAY FROM DT_ADMISSAO TO DT_SAIDA) END), 0),"
            " COUNT(DISTINCT CASE WHEN TP_ATENDIMENTO = 'I' AND CO_MODALIDADE = '01' THEN NU_PRONTUARIO END),"
            " COALESCE(SUM(CASE WHEN TP_ATENDIMENTO = 'I' AND CO_MODALIDADE = '01' THEN QT_ATENDIMENTO END), 0),"
            " COALESCE(SUM(CASE WHEN TP_ATENDIMENTO = 'C' THEN QT_ATENDIMENTO END), 0)"
            " FROM TB_ATENDIMENTO WHERE DT_CMPT = :CMPT"),
        {{QStringLiteral("CMPT"), competencia}});
    Indicadores i;
    // When no row comes back, the fields keep their zero defaults.
    if (linhas.empty())
        return i;
    const db::Row& l = linhas.front();
    i.pacientesHospitalar = l.at(0).toInt();
    i.internacoes = l.at(1).toInt();
    i.pacienteDia = l.at(2).toInt();
    i.pacientesAmbulatorial = l.at(3).toInt();
    i.atendimentosAmbulatorial = l.at(4).toInt();
    i.procedimentosConsolidados = l.at(5).toInt();
    return i;
}

UFuncoes::Aviso VerificarCompetenciaIndicadores(const QString& competencia)
{
    const QString digitos = digitosCompetencia(competencia);
    if (digitos.isEmpty())
        return {QStringLiteral("COMPETÊNCIA NÃO PREENCHIDA!"), QStringLiteral("AVISO"), TipoMensagem::Atencao};
    // A half-typed month would print the zeros of a competence that cannot exist.
    const bool seisDigitos = digitos.size() == 6 && std::all_of(digitos.begin(), digitos.end(), [](QChar c) {
                                 return c >= u'0' && c <= u'9';
                             });
    if (!seisDigitos || !UFuncoes::ValidarCompetencia(digitos, QStringLiteral("MA")))
        return {QStringLiteral("COMPETÊNCIA INVÁLIDA!"), QStringLiteral("AVISO"), TipoMensagem::Atencao};
    return {};
}

ListagemPreparada RelatorioIndicadores(db::Connection& principal, const QString& competencia,
                                       const CabecalhoPagina& cabecalho)
{
    // Any single row in TB_PACIENTE is enough; with none, the sheet is refused whatever the
    // competence holds.
    if (lerListagem(principal, QStringLiteral("SELECT FIRST 1 1 FROM TB_PACIENTE"), {}).empty())
        return {std::nullopt, {QStringLiteral("NÃO EXISTE DADOS PARA ESTE RELATÓRIO!"), QStringLiteral("AVISO"), TipoMensagem::Informacao}};
    // The competence is taken as already checked. For example, "03/2024" gives mes "03" and ano
    // "2024", so the query gets "202403" and the header prints "03/2024".
    const QString digitos = digitosCompetencia(competencia);
    const QString mes = digitos.left(2);
    const QString ano = digitos.mid(2, 4);
    const Indicadores i = CalcularIndicadores(principal, ano + mes);

    Relatorio r;
    r.cabecalho = cabecalho;
    r.cabecalho.titulo = TituloIndicadores();
    r.cabecalhoExtra << Linha::campos({{QStringLiteral("Competência:"), mes + QLatin1Char('/') + ano}});
    Banda banda;
    Linha primeiro = bloco(QStringLiteral("ATENDIMENTO HOSPITALAR"));
    // The first block's space above is reduced from 4 to 1, so it sits close to the header.
    primeiro.espacoAcima = 1;
    banda << primeiro
          << figura(QStringLiteral("Número Total de Pacientes............:"), i.pacientesHospitalar)
          << figura(QStringLiteral("Número Total de Internações..........:"), i.internacoes)
          << figura(QStringLiteral("Total de Paciente-Dia (Total Diárias):"), i.pacienteDia,
                    QStringLiteral("[Calculado quando há lançamento de alta]"))
          << bloco(QStringLiteral("ATENDIMENTO AMBULATORIAL"))
          << figura(QStringLiteral("Número Total de Pacientes............:"), i.pacientesAmbulatorial)
          << figura(QStringLiteral("Número Total de Atendimentos.........:"), i.atendimentosAmbulatorial)
          << bloco(QStringLiteral("ATENDIMENTO AMBULATORIAL CONSOLIDADO"))
          << figura(QStringLiteral("Total de Procedimentos Realizados....:"), i.procedimentosConsolidados,
                    QStringLiteral("[Somatório das quantidades]"));
    // All three blocks go into a single band.
    r.adicionarDetalhe(banda);
    return {r, {}};
}

} // namespace rel
