/*
 * Judges one stored care record, with its patient, against the reference data of a competence and
 * returns its errors as message code and complement pairs, without writing to the record.
 * AbrirCompetencia must run first: it loads the competence's procedure map and the CID and
 * exit-reason sets, and clears the cached answers. ConsistirAtendimento then reads the record
 * through one prepared statement into a Registro and runs the rule methods in a fixed order, some
 * only for individual records. Rules that need a reference query go through lembrar, which keeps
 * each boolean answer by key until the next AbrirCompetencia.
 */
#include "consistency/UConsistencia.h"

#include "data/Query.h"
#include "records/LinhaAtendimento.h"

namespace {

// Whitespace-only text counts as blank, so every rule that checks for a missing field treats "   "
// as missing.
bool branco(const QString& t)
{
    return t.trimmed().isEmpty();
}

// An invalid or null date gives an empty string, so complements such as "Data Nasc:" then end with
// no date.
QString dataTexto(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The trimmed code is searched as text inside the fixed comma-joined list; a blank code never
// matches.
bool parto(const QString& procedimento)
{
    return !branco(procedimento)
           && QStringLiteral("0310010039,0310010047,0310010055,0411010026,0411010034,0411010042")
                  .contains(procedimento.trimmed());
}

// Keeps the trimmed first column of each row; repeated codes collapse into one entry. The rules
// compare trimmed record fields against these sets.
std::set<QString> codigos(db::Connection& tabs, const QString& sql)
{
    std::set<QString> c;
    for (const db::Row& r : tabs.select(sql))
        c.insert(r.at(0).toString().trimmed());
    return c;
}

// Trims the complement. Rules that call push_back directly keep theirs as built, such as the
// leading space of the " FONTE REMUN.:13" message.
void erro(std::vector<ErroConsistencia>& e, int codigo, const QString& complemento)
{
    e.push_back({codigo, complemento.trimmed()});
}

// Besides the record and its patient, for an individual record, the stays of the same patient and
// procedure that repeat or cross it, asked with the record itself (one statement a record, through
// the prontuário index): another ambulatory record of the same source on the same day; another
// hospital stay with the same dates; and the hospital stays that overlap this one strictly or
// repeat it (how many, and how many of those have this record's dates).
const QString kLeitura = linha_atendimento::SelecaoComPaciente(QStringLiteral(
        "CASE WHEN A.TP_ATENDIMENTO = 'I' AND A.CO_MODALIDADE = '01' THEN"
        "  (SELECT FIRST 1 1 FROM TB_ATENDIMENTO O WHERE O.NU_PRONTUARIO = A.NU_PRONTUARIO"
        "   AND O.CO_PROCEDIMENTO = A.CO_PROCEDIMENTO AND O.CO_FONTE_REMUNERACAO IS NOT DISTINCT FROM A.CO_FONTE_REMUNERACAO"
        "   AND O.CO_MODALIDADE = '01' AND O.SQ_ATENDIMENTO <> A.SQ_ATENDIMENTO AND O.DT_ADMISSAO = A.DT_ADMISSAO) END"
        "  AS AMBULATORIAL_REPETIDO,"
        " CASE WHEN A.TP_ATENDIMENTO = 'I' AND A.CO_MODALIDADE IS DISTINCT FROM '01' THEN"
        "  (SELECT FIRST 1 1 FROM TB_ATENDIMENTO O WHERE O.NU_PRONTUARIO = A.NU_PRONTUARIO AND O.DT_SAIDA IS NOT NULL"
        "   AND O.CO_PROCEDIMENTO = A.CO_PROCEDIMENTO AND O.CO_MODALIDADE = '02' AND O.SQ_ATENDIMENTO <> A.SQ_ATENDIMENTO"
        "   AND O.DT_ADMISSAO = A.DT_ADMISSAO AND O.DT_SAIDA = A.DT_SAIDA) END AS INTERNACAO_REPETIDA,"
        " CASE WHEN A.TP_ATENDIMENTO = 'I' AND A.CO_MODALIDADE IS DISTINCT FROM '01' AND A.DT_ADMISSAO IS NOT NULL"
        "  AND A.DT_SAIDA IS NOT NULL THEN"
        "  (SELECT COUNT(*) || ' ' || COUNT(CASE WHEN O.DT_ADMISSAO = A.DT_ADMISSAO AND O.DT_SAIDA = A.DT_SAIDA THEN 1 END)"
        "   FROM TB_ATENDIMENTO O WHERE O.NU_PRONTUARIO = A.NU_PRONTUARIO AND O.CO_PROCEDIMENTO = A.CO_PROCEDIMENTO"
        "   AND O.CO_MODALIDADE = '02' AND ((A.DT_ADMISSAO < O.DT_SAIDA AND O.DT_ADMISSAO < A.DT_SAIDA)"
        "   OR (O.DT_ADMISSAO = A.DT_ADMISSAO AND O.DT_SAIDA = A.DT_SAIDA))) END AS SOBREPOSTAS"))
    + QStringLiteral(" WHERE A.SQ_ATENDIMENTO = :SEQ");

} // namespace

// The record under examination, with its patient (empty fields when the patient is missing).
struct UConsistencia::Registro
{
    AtendimentoArquivo a;
    PacienteArquivo p;
    QString tipoZyv; // the record's own TP_ZYV, as stored when it was saved
    // True when the record type, trimmed, is "I". It gates the patient, date, diagnosis and
    // overlap rules.
    bool individual = false;
    bool parto = false;
    // Set only when the query computed a match, which it does only for individual records of
    // modality "01".
    bool ambulatorialRepetido = false;
    // Set only for individual records whose modality is not "01" and which have another modality
    // "02" stay with the same procedure and dates.
    bool internacaoRepetida = false;
    int sobrepostas = 0;        // hospital stays overlapping or repeating this one, itself included
    int sobrepostasIguais = 0;  // of those, the ones with this record's dates
};

// Keeps references to both connections, so both must outlive this object.
UConsistencia::UConsistencia(db::Connection& principal, db::Connection& tabs, ContextoConsistencia contexto)
    : principal_(principal), contexto_(std::move(contexto)), consultas_(tabs, principal), leitura_(principal)
{
    ler_ = &leitura_(kLeitura); // prepared once: a run asks it for every record
}

void UConsistencia::AbrirCompetencia(const QString& competencia)
{
    competencia_ = competencia;
    db::Connection& tabs = consultas_.Referencia().connection();
    // The map is rebuilt on each call, so a second competence never sees the first one's
    // procedures.
    procedimentos_.clear();
    for (const db::Row& r : tabs.select(QStringLiteral("SELECT DISTINCT CO_PROCEDIMENTO, TP_ZYV FROM TB_PROCEDIMENTO"
                                                       " WHERE CMPT_INICIAL <= :CMPT AND CMPT_FINAL >= :CMPT"),
                                        {{QStringLiteral("CMPT"), competencia}}))
        procedimentos_.emplace(r.at(0).toString().trimmed().toUpper(), r.at(1).toString().trimmed());
    // Cached answers are dropped because some keys omit the competence although their query uses
    // it, for example the sex check.
    respostas_.clear();
    cids_ = codigos(tabs, QStringLiteral("SELECT CO_CID FROM TB_CID"));
    motivos_ = codigos(tabs, QStringLiteral("SELECT CO_MOTIVO_SAIDA FROM TB_MOTIVO_SAIDA"));
    // Ends the reference connection's current transaction once all sets are loaded.
    tabs.transaction().commit();
}

std::optional<UConsistencia::Registro> UConsistencia::lerRegistro(qint64 sqAtendimento)
{
    db::Query& ler = *ler_;
    ler.bind(QStringLiteral("SEQ"), sqAtendimento);
    const std::optional<db::Row> linha = ler.fetchOne();
    // A record that no longer exists gives no Registro. ConsistirAtendimento then returns no
    // errors, the same result as a record that passes every rule.
    if (!linha)
        return std::nullopt;
    const db::Row& l = *linha;
    Registro r;
    r.a = AtendimentoDaLinha(l);
    // A missing patient becomes an empty one, so the patient rules report its fields as missing.
    r.p = r.a.paciente.value_or(PacienteArquivo{});
    r.tipoZyv = l["TP_ZYV"].toString().trimmed();
    r.individual = r.a.tipo.trimmed() == u"I";
    r.parto = parto(r.a.procedimento);
    r.ambulatorialRepetido = !l["AMBULATORIAL_REPETIDO"].isNull();
    r.internacaoRepetida = !l["INTERNACAO_REPETIDA"].isNull();
    // SOBREPOSTAS is "total same" text. For example, "3 1" gives 3 and 1. When the value is null,
    // the split yields no parts and both counts stay 0.
    const QStringList sobrepostas = l["SOBREPOSTAS"].toString().split(u' ', Qt::SkipEmptyParts);
    if (sobrepostas.size() == 2) {
        r.sobrepostas = sobrepostas[0].toInt();
        r.sobrepostasIguais = sobrepostas[1].toInt();
    }
    return r;
}

std::vector<ErroConsistencia> UConsistencia::ConsistirAtendimento(qint64 sqAtendimento)
{
    const std::optional<Registro> registro = lerRegistro(sqAtendimento);
    if (!registro)
        return {};
    const Registro& r = *registro;
    std::vector<ErroConsistencia> e;
    // Errors are numbered by their position, so the call order here fixes the numbering. Moving a
    // rule renumbers every error after it.
    regraProcedimento(r, e);
    regraQuantidade(r, e);
    regraFonteRemuneracao(r, e);
    regraOperadora(r, e);
    if (r.individual) {
        regraDataAdmissao(r, e);
        regrasPaciente(r, e);
        regraModalidade(r, e);
        regraCidPrincipal(r, e);
        regraCidSecundario(r, e);
    }
    regraCnpjs(r, e);
    if (r.individual) {
        regraDataSaida(r, e);
        regraDiasUti(r, e);
    }
    regraMotivoSaida(r, e);
    if (r.individual) {
        regraDocumentoObito(r, e);
        regraNascidos(r, e);
        regraSobreposicao(r, e);
    }
    return e;
}

// 2: quantity.
void UConsistencia::regraQuantidade(const Registro& r, std::vector<ErroConsistencia>& e)
{
    // Zero or negative quantity is always an error. Modality "02" also rejects more than one.
    if (r.a.quantidade <= 0)
        erro(e, 2, QStringLiteral("QUANTIDADE"));
    else if (r.a.modalidade.trimmed() == u"02" && r.a.quantidade > 1)
        erro(e, 2, QStringLiteral("QUANTIDADE SUPERIOR A 1"));
}

// 4: operator.
void UConsistencia::regraOperadora(const Registro& r, std::vector<ErroConsistencia>& e)
{
    if (!branco(r.a.operadora)) {
        // The operator is padded to six characters before the cached validity lookup, so "123" and
        // "000123" share one answer.
        const QString operadora = UFuncoes::CompletarEsquerda(r.a.operadora.trimmed(), 6, QStringLiteral("0"));
        if (!lembrar(QStringLiteral("OP|") + operadora, [&] { return consultas_.OperadoraValida(operadora); }))
            erro(e, 2, QStringLiteral("REG.ANS:") + r.a.operadora);
        else if (r.a.fonte.trimmed() != u"01")
            erro(e, 15, QStringLiteral("REGISTRO ANS:") + r.a.operadora);
    } else if (r.a.fonte.trimmed() == u"01") {
        erro(e, 3, QStringLiteral("REGISTRO ANS:") + r.a.operadora);
    }
}

// 5: admission date.
void UConsistencia::regraDataAdmissao(const Registro& r, std::vector<ErroConsistencia>& e)
{
    if (r.a.admissao.isValid()) {
        // A valid QDate is still checked again through its dd/MM/yyyy text by ValidarData.
        if (!UFuncoes::ValidarData(dataTexto(r.a.admissao)))
            erro(e, 2, QStringLiteral("Data da Admissão"));
    } else {
        erro(e, 3, QStringLiteral("Data da Admissao"));
    }
}

// 6 to 11: the patient's name, birth date, sex and address.
void UConsistencia::regrasPaciente(const Registro& r, std::vector<ErroConsistencia>& e)
{
    const PacienteArquivo& p = r.p;
    // 6: patient's name.
    if (branco(p.nome))
        erro(e, 3, QStringLiteral("Nome do Paciente"));
    else if (!UFuncoes::ValidarNome(p.nome, 1) && !UFuncoes::NomeInformado(p.nome))
        erro(e, 2, QStringLiteral("Nome do Paciente"));
    // Runs between the name and sex checks so that its error keeps the place of rule 7.
    regraDataNascimento(r, e);
    // 8: sex.
    if (branco(p.sexo))
        erro(e, 3, QStringLiteral("Sexo do Paciente"));
    else if (!QStringList{QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("I")}.contains(p.sexo.trimmed()))
        erro(e, 2, p.sexo);
    // 9: address complement.
    if (!branco(p.complemento) && !UFuncoes::SemAcento(p.complemento))
        erro(e, 2, QStringLiteral("Endereco: Complemento"));
    // 10: municipality.
    if (branco(p.municipio))
        erro(e, 3, QStringLiteral("Endereco: Municipio"));
    else if (const QString municipio = UFuncoes::CompletarEsquerda(p.municipio.trimmed().left(6), 6, QStringLiteral("0"));
             !lembrar(QStringLiteral("MUN|") + municipio, [&] { return consultas_.ExisteMunicipio(municipio); }))
        erro(e, 2, p.municipio);
    // 11: state.
    if (branco(p.uf))
        erro(e, 3, QStringLiteral("Endereco: UF"));
    else if (!UFuncoes::UfValida(p.uf))
        erro(e, 2, p.uf);
}

// 12: modality.
void UConsistencia::regraModalidade(const Registro& r, std::vector<ErroConsistencia>& e)
{
    if (branco(r.a.modalidade))
        erro(e, 3, QStringLiteral("Modalidade"));
    else if (r.a.modalidade.trimmed() != u"01" && r.a.modalidade.trimmed() != u"02")
        erro(e, 2, r.a.modalidade);
}

// 14: secondary diagnosis.
void UConsistencia::regraCidSecundario(const Registro& r, std::vector<ErroConsistencia>& e) const
{
    if (branco(r.a.cidSecundario))
        return;
    // Equality with the principal diagnosis is checked only for codes found in the CID set.
    if (!cids_.count(r.a.cidSecundario.trimmed()))
        erro(e, 2, QStringLiteral("DIAG. SEC:") + r.a.cidSecundario);
    else if (r.a.cidSecundario.trimmed() == r.a.cidPrincipal.trimmed())
        erro(e, 22, QStringLiteral("DIAG. PRINC:") + r.a.cidPrincipal + QStringLiteral(" DIAG. SEC:") + r.a.cidSecundario);
}

// 15, 16: CNPJs.
void UConsistencia::regraCnpjs(const Registro& r, std::vector<ErroConsistencia>& e)
{
    // Each CNPJ is validated only when it is filled; a missing one is reported by the
    // payment-source rule.
    if (!branco(r.a.cnpj) && !UFuncoes::ValidarCnpj(r.a.cnpj.trimmed()))
        erro(e, 2, QStringLiteral("CNPJ:") + r.a.cnpj);
    if (!branco(r.a.cnpjFonte) && !UFuncoes::ValidarCnpj(r.a.cnpjFonte.trimmed()))
        erro(e, 2, QStringLiteral("CNPJ FR:") + r.a.cnpjFonte);
}

// 17: exit date.
void UConsistencia::regraDataSaida(const Registro& r, std::vector<ErroConsistencia>& e)
{
    if (r.a.saida.isValid()) {
        if (!UFuncoes::ValidarData(dataTexto(r.a.saida)))
            erro(e, 2, QStringLiteral("Data da Saída"));
        else if (r.a.admissao.isValid() && r.a.admissao > r.a.saida)
            erro(e, 4, QStringLiteral("Data da Saída"));
    } else if (r.a.modalidade.trimmed() == u"02") {
        erro(e, 3, QStringLiteral("Data da Saída"));
    }
}

// 18: intensive-care days.
void UConsistencia::regraDiasUti(const Registro& r, std::vector<ErroConsistencia>& e)
{
    if (!r.a.diasUti)
        return;
    const qint64 dias = *r.a.diasUti;
    if (r.a.saida.isValid()) {
        // Without an admission the stay has no length to exceed (rule 5 reports the date).
        if (r.a.admissao.isValid() && dias > r.a.admissao.daysTo(r.a.saida) + 1)
            erro(e, 7, QString::number(dias));
    } else if (dias != 0) {
        erro(e, 15, QStringLiteral("DT SÁIDA NÃO PREENCHIDA - DIAS UTI:") + QString::number(dias));
    }
}

// 19: discharge reason.
void UConsistencia::regraMotivoSaida(const Registro& r, std::vector<ErroConsistencia>& e) const
{
    // The reason is judged only when there is an exit date.
    if (branco(r.a.motivoSaida) || !r.a.saida.isValid())
        return;
    const QString motivo = r.a.motivoSaida.trimmed();
    if (!motivos_.count(motivo)) {
        erro(e, 2, QStringLiteral("MOTIVO DE ENCERRAMENTO"));
    } else if (r.a.saida < QDate(2010, 10, 1)) {
        if (motivo >= u"61" && motivo <= u"67" && !r.parto)
            erro(e, 8, QStringLiteral("PROCEDIMENTO DE PARTO"));
    } else if (motivo == u"19" && r.a.procedimento.trimmed() != u"0303170093") {
        erro(e, 8, QStringLiteral("MOTIVO DE ENCERRAMENTO"));
    }
}

// 20: death document.
void UConsistencia::regraDocumentoObito(const Registro& r, std::vector<ErroConsistencia>& e)
{
    // Reason "41" requires the document; other reasons never do.
    if (r.a.motivoSaida.trimmed() == u"41" && branco(r.a.documentoObito))
        erro(e, 3, QStringLiteral("DOC DE ÓBITO"));
}

// 21: live births.
void UConsistencia::regraNascidos(const Registro& r, std::vector<ErroConsistencia>& e)
{
    // A missing count is treated as zero.
    const qint64 nascidos = r.a.registrosCivis.value_or(0);
    if (nascidos == 0 && r.parto)
        erro(e, 3, QStringLiteral("QUANTIDADE DE NASCIDOS"));
    else if (nascidos > 0 && !r.parto)
        erro(e, 11, QString::number(nascidos));
}

// The first call for a key runs pergunta and stores its answer; later calls with that key return
// the stored answer without querying. If pergunta throws, nothing is stored. Keys carry a kind
// prefix ("OP|", "MUN|" and so on) so that codes from different tables cannot collide.
bool UConsistencia::lembrar(const QString& chave, const std::function<bool()>& pergunta)
{
    const auto achada = respostas_.constFind(chave);
    if (achada != respostas_.constEnd())
        return *achada;
    const bool resposta = pergunta();
    respostas_.insert(chave, resposta);
    return resposta;
}

void UConsistencia::regraProcedimento(const Registro& r, std::vector<ErroConsistencia>& e)
{
    if (branco(r.a.procedimento)) {
        // A blank procedure ends the rule, so the description checks (1d) are skipped too.
        e.push_back({3, QStringLiteral("PROCEDIMENTO")});
        return;
    }
    // The first procedure of the competence, in code order, whose code begins with the record's.
    const QString prefixo = r.a.procedimento.trimmed().toUpper();
    // Keys that begin with the prefix sort right after it, so lower_bound lands on the first of
    // them if any exists. For example, the prefix "03010100" finds "0301010072" when that is the
    // smallest key starting with it.
    const auto achado = procedimentos_.lower_bound(prefixo);
    if (achado == procedimentos_.end() || !achado->first.startsWith(prefixo)) {
        e.push_back({23, QStringLiteral("PROCEDIMENTO: ") + r.a.procedimento + QStringLiteral(" CMPT :") + competencia_});
        return;
    }
    // TP_ZYV is taken from the competence table entry, not from the value stored with the record.
    const QString tipoZyv = achado->second;
    if (tipoZyv == u"S") {
        const QString proc = r.a.procedimento.trimmed();
        // 1a, 1b, 1c: the first that fails ends the rule.
        if (r.individual && r.a.saida.isValid()) {
            const QString cmptSaida = UFuncoes::CompetenciaDaData(r.a.saida);
            const QString modalidade = r.a.modalidade.trimmed();
            if (!lembrar(QStringLiteral("MOD|%1|%2|%3").arg(proc, modalidade, cmptSaida),
                         [&] { return consultas_.ProcedimentoCompativelModalidade(proc, modalidade, cmptSaida); })) {
                e.push_back({14, QStringLiteral("Proc:") + r.a.procedimento + QStringLiteral(" Mod:") + r.a.modalidade
                                     + QStringLiteral(" PARA CMPT/DT SAÍDA:") + cmptSaida});
                // Each failing check among 1a, 1b and 1c returns at once, so at most one of codes
                // 14, 13 and 20 is reported, and 1d is then skipped.
                return;
            }
        }
        if (r.a.consolidado()
            && !lembrar(QStringLiteral("REG|") + proc, [&] { return consultas_.ProcedimentoCompativelRegistro(proc, QStringLiteral("01")); })) {
            e.push_back({13, QStringLiteral("Proc:") + r.a.procedimento + QStringLiteral(" WEM-C")});
            return;
        }
        const QString sexo = r.p.sexo.trimmed();
        if (r.individual && !lembrar(QStringLiteral("SEXO|%1|%2").arg(proc, sexo),
                                     [&] { return consultas_.ProcedimentoCompativelSexo(proc, competencia_, sexo); })) {
            e.push_back({20, QStringLiteral("Sexo: ") + r.p.sexo + QStringLiteral(" Proc:") + r.a.procedimento});
            return;
        }
    }
    // 1d.
    if (tipoZyv == u"S" && !branco(r.a.descricaoGenerico))
        e.push_back({15, QStringLiteral("DESCRIÇÃO DO PROCEDIMENTO GENÉRICO")});
    else if (tipoZyv == u"N" && branco(r.a.descricaoGenerico))
        e.push_back({3, QStringLiteral("DESCRIÇÃO DO PROCEDIMENTO GENÉRICO")});
}

void UConsistencia::regraFonteRemuneracao(const Registro& r, std::vector<ErroConsistencia>& e)
{
    // F is the source after CompletarEsquerda to width 2 and is used only for the list check; T,
    // the trimmed source, drives every later comparison.
    const QString F = UFuncoes::CompletarEsquerda(r.a.fonte, 2, QStringLiteral("0"));
    const QString T = r.a.fonte.trimmed();
    const bool beneficiarioVazio =
        UFuncoes::CompletarEsquerda(r.a.beneficiario.trimmed(), 30, QStringLiteral("0")) == QString(30, u'0');
    const bool I = r.individual;
    // The check searches for F as text inside the comma-joined list.
    if (!QStringLiteral("01,02,03,04,05,06,08,09,10,11,12,13").contains(F)) {
        erro(e, 2, QStringLiteral("FONTE DE REMUNERAÇÃO"));
        return;
    }
    if (T == u"01") {
        if (branco(r.a.operadora))
            erro(e, 3, QStringLiteral("REGISTRO ANS"));
        if (branco(r.a.tiss) && I)
            erro(e, 3, QStringLiteral("GUIA TISS"));
        if (branco(r.a.cnpj) && I)
            erro(e, 3, QStringLiteral("CNPJ"));
        if (beneficiarioVazio && I)
            erro(e, 3, QStringLiteral("BENEFICIÁRIO"));
        // Source "01" has its own requirements and skips every check below.
        return;
    }
    if (!branco(r.a.tiss))
        erro(e, 15, QStringLiteral("GUIA TISS - FONTE:") + T);
    if (!branco(r.a.operadora))
        erro(e, 15, QStringLiteral("REGISTRO ANS - FONTE:") + T);
    if (T == u"03" && !beneficiarioVazio && I)
        erro(e, 15, QStringLiteral("BENEFICIÁRIO:") + r.a.beneficiario.trimmed());
    if (T == u"06" && branco(r.a.cnpj) && I)
        erro(e, 3, QStringLiteral("CNPJ"));
    if (T == u"09") {
        if (branco(r.a.cnpj) && I)
            erro(e, 3, QStringLiteral("CNPJ"));
        if (!beneficiarioVazio && I)
            erro(e, 15, QStringLiteral("BENEFICIARIO - FONTE 09"));
    }
    // Adhesion depends only on the rule and the run's fixed vrak, so the cache key needs only the
    // rule.
    const auto aderiu = [this](const QString& regra) {
        return lembrar(QStringLiteral("VRAK|") + regra, [&] { return consultas_.EstabelecimentoAderiuRegra(regra, contexto_.vrak); });
    };
    if (T == u"10" && !aderiu(QStringLiteral("0914")))
        erro(e, 9, QStringLiteral("FONTE REMUNERAÇÃO:10"));
    if (T == u"11" && !aderiu(QStringLiteral("0915")))
        erro(e, 9, QStringLiteral("FONTE REMUNERAÇÃO:11"));
    if (T != u"13" && !branco(r.a.cnpjFonte))
        erro(e, 15, QStringLiteral("CNPJ FONTE REMUN."));
    if (T == u"13" && r.a.consolidado())
        e.push_back({18, QStringLiteral(" FONTE REMUN.:13")}); // the leading space is the message's own
    if (T == u"13" && I) {
        // The competence YYYYMM is compared as a number. For example, "202206" gives 202206 <
        // 202207 and code 21; non-numeric text gives 0 and is also reported.
        if (r.a.competencia.trimmed().toInt() < 202207)
            erro(e, 21, QStringLiteral("FONTE REMUN:") + r.a.fonte);
        if (branco(r.a.cnpjFonte))
            erro(e, 3, QStringLiteral("CNPJ FONTE REMUN."));
        if (!branco(r.a.cnpj))
            erro(e, 15, QStringLiteral("CNPJ:") + r.a.cnpj.trimmed() + QStringLiteral(" FONTE:13"));
    }
}

// Reports only the first case that applies, in this order: missing, before admission, before exit,
// after today, then age.
void UConsistencia::regraDataNascimento(const Registro& r, std::vector<ErroConsistencia>& e) const
{
    const QString nascimento = QStringLiteral("Data Nasc:") + dataTexto(r.p.nascimento);
    if (!r.p.nascimento.isValid())
        e.push_back({3, QStringLiteral("Data de Nascimento")});
    else if (r.a.admissao.isValid() && r.a.admissao < r.p.nascimento)
        e.push_back({5, nascimento});
    else if (r.a.saida.isValid() && r.a.saida < r.p.nascimento)
        e.push_back({12, nascimento});
    else if (r.p.nascimento > contexto_.hoje)
        e.push_back({16, nascimento});
    else if (r.a.saida.isValid() && r.a.saida.year() - r.p.nascimento.year() > 130)
        e.push_back({2, QStringLiteral("Superior a Idade Máxima permitida")});
}

void UConsistencia::regraCidPrincipal(const Registro& r, std::vector<ErroConsistencia>& e)
{
    // A filled diagnosis only has to exist in the CID set; the requirement check below applies to
    // a blank one.
    if (!branco(r.a.cidPrincipal)) {
        if (!cids_.count(r.a.cidPrincipal.trimmed()))
            e.push_back({2, QStringLiteral("CID PRINC")});
        return;
    }
    // Here the record's stored TP_ZYV decides, not the competence table used by regraProcedimento.
    if (r.tipoZyv != u"S" || !r.a.saida.isValid())
        return;
    const QString proc = r.a.procedimento.trimmed();
    const QString cmptSaida = UFuncoes::CompetenciaDaData(r.a.saida);
    const bool exigido = lembrar(QStringLiteral("CID|%1|%2").arg(proc, cmptSaida), [&] {
        // Procedures starting with "02" ask the detail compatibility; others require the diagnosis
        // when the procedure is not compatible with a blank CID. The answer is cached by procedure
        // and exit competence.
        return proc.left(2) == u"02" ? consultas_.ProcedimentoCompativelDetalhe(proc, cmptSaida, QStringLiteral("048"))
                                     : !consultas_.ProcedimentoCompativelCid(proc, QString(), QStringLiteral("S"), cmptSaida);
    });
    if (exigido)
        e.push_back({3, QStringLiteral("CID Principal")});
}

void UConsistencia::regraSobreposicao(const Registro& r, std::vector<ErroConsistencia>& e)
{
    const ErroConsistencia sobreposta{19, QStringLiteral("DATA ADMISSÃO:") + dataTexto(r.a.admissao)};
    if (r.a.modalidade.trimmed() == u"01") {
        // Characters seven to nine of the procedure must not be "000" for a same-day repeat to
        // count.
        if (r.a.procedimento.mid(6, 3) != u"000" && r.ambulatorialRepetido)
            e.push_back(sobreposta);
        return;
    }
    // A repeated stay with the same dates is enough, whatever the counts.
    if (r.internacaoRepetida) {
        e.push_back(sobreposta);
        return;
    }
    // The overlap counts exist only when both dates do; otherwise the query left them at 0.
    if (!r.a.admissao.isValid() || !r.a.saida.isValid())
        return;
    // No stay at all, or only one with this record's own dates (a hospital record finds itself).
    const bool semSobreposicao = r.sobrepostas == 0 || (r.sobrepostas == 1 && r.sobrepostasIguais == 1);
    if (!semSobreposicao)
        e.push_back(sobreposta);
}
