/*
 * Tests the typing and save rules for care records: RegrasAtendimento for individual records and
 * RegrasConsolidado for consolidated ones, on the AtendimentoTeste fixture. Each case starts from
 * the fixture's valid record, changes a few fields and calls one rule. It then compares the
 * RespostaCampo returned: warnings, title, whether the user stays in the field and the field to
 * focus. Rules also rewrite the record they receive and keep an EstadoDigitacao between calls. So
 * each case gets a fresh rules object, and some cases call SairProcedimento before
 * SairCidPrincipal.
 */
#include "AtendimentoTeste.h"

#include <functional>

namespace {

using Regra = std::function<RespostaCampo(RegrasAtendimento&, DadosAtendimento&)>;

// One field-rule case: preparar edits the valid record, regra is the call under test, avisos the
// exact warnings, and voltar whether the user is held in the field.
struct CasoRegra
{
    const char* nome;
    std::function<void(DadosAtendimento&)> preparar;
    Regra regra;
    QStringList avisos;
    bool voltar = false;
    // Optional; when set, it runs after the rule to check the rewritten record and the rule state.
    std::function<void(const DadosAtendimento&, const EstadoDigitacao&)> depois = {};
};

// Turns one member call into a Regra; cases that need more than one call write their lambda out in
// full.
#define REGRA(metodo) [](RegrasAtendimento& r, DadosAtendimento& a) { return r.metodo(a); }

} // namespace

// Each rule warns with the window's exact text; only the header, the prontuário and the date rules
// hold the user in the field.
TEST_F(AtendimentoTeste, FieldRulesWarnAsTheEntryPageShows)
{
    // The date cases treat 10/04/2024 as today: an admission on that day passes and one a day
    // later is in the future. In this table voltar is set only for impossible dates, dates after
    // today, and a discharge before admission or without a birth date. A birth after admission
    // warns but lets the user move on. Source 13 before 07/2022 is refused only when a discharge
    // is given.
    const CasoRegra casos[] = {
        {"cabecalho sem admissao", [](DadosAtendimento& a) { a.admissao = "  /  /    "; }, REGRA(SairCabecalho),
         {"OS CAMPOS DEVEM SER PREENCHIDOS!"}},
        {"cabecalho completo", [](DadosAtendimento&) {}, REGRA(SairCabecalho), {}},
        {"admissao inexistente", [](DadosAtendimento& a) { a.admissao = "31/02/2024"; }, REGRA(SairAdmissao),
         {"DATA INVÁLIDA!"}, true},
        {"admissao futura", [](DadosAtendimento& a) { a.admissao = "11/04/2024"; }, REGRA(SairAdmissao),
         {"DATA DA ADMISSÃO MAIOR QUE A DATA ATUAL!"}, true},
        {"admissao de hoje", [](DadosAtendimento& a) { a.admissao = "10/04/2024"; }, REGRA(SairAdmissao), {}},
        {"qev com digito errado", [](DadosAtendimento& a) { a.paciente.qev = "123"; }, REGRA(SairQev),
         {"QEV DO PACIENTE INVÁLIDO!"}},
        {"nome vazio", [](DadosAtendimento& a) { a.paciente.nome = " "; }, REGRA(SairNome),
         {"NOME DO PACIENTE NÃO PREENCHIDO!"}},
        {"nome com algarismos", [](DadosAtendimento& a) { a.paciente.nome = "JOSE 2"; }, REGRA(SairNome),
         {"NOME DO PACIENTE INVÁLIDO!"}},
        {"nascimento futuro", [](DadosAtendimento& a) { a.paciente.nascimento = "01/05/2024"; }, REGRA(SairNascimento),
         {"DATA DE NASCIMENTO MAIOR QUE A DATA ATUAL!"}, true},
        {"nascimento depois da admissao", [](DadosAtendimento& a) { a.paciente.nascimento = "20/03/2024"; },
         REGRA(SairNascimento), {"DATA DE NASCIMENTO MAIOR QUE A DATA DA ADMISSÃO!"}},
        {"nascimento inexistente", [](DadosAtendimento& a) { a.paciente.nascimento = "30/02/1990"; },
         REGRA(SairNascimento), {"DATA INVÁLIDA!"}, true},
        {"municipio desconhecido", [](DadosAtendimento& a) { a.paciente.municipio = "999999"; }, REGRA(SairMunicipio),
         {"MUNICÍPIO INVÁLIDO!"}},
        {"municipio traz a UF", [](DadosAtendimento& a) { a.paciente.municipio = "330455"; a.paciente.uf.clear(); },
         REGRA(SairMunicipio), {}, false,
         [](const DadosAtendimento& a, const EstadoDigitacao&) { EXPECT_EQ(a.paciente.uf, "RJ"); }},
        {"cep conhecido traz municipio e UF",
         [](DadosAtendimento& a) { a.paciente.cep = "30110000"; a.paciente.municipio.clear(); a.paciente.uf.clear(); },
         REGRA(SairCep), {}, false,
         [](const DadosAtendimento& a, const EstadoDigitacao&) {
             // The known CEP fills both municipality and UF; they were cleared beforehand, so the
             // fill is visible.
             EXPECT_EQ(a.paciente.municipio, "310620");
             EXPECT_EQ(a.paciente.uf, "MG");
         }},
        {"cep desconhecido nao avisa", [](DadosAtendimento& a) { a.paciente.cep = "99999999"; }, REGRA(SairCep), {}, false,
         [](const DadosAtendimento& a, const EstadoDigitacao&) { EXPECT_EQ(a.paciente.municipio, "355030"); }},
        {"procedimento vazio", [](DadosAtendimento& a) { a.procedimento.clear(); }, REGRA(SairProcedimento),
         {"PROCEDIMENTO NÃO PREENCHIDO!"}},
        {"procedimento inexistente", [](DadosAtendimento& a) { a.procedimento = "0999999999"; }, REGRA(SairProcedimento),
         {"PROCEDIMENTO INVÁLIDO!"}},
        {"inicio de codigo de parto", [](DadosAtendimento& a) { a.procedimento = "031001"; }, REGRA(SairProcedimento), {},
         false, [](const DadosAtendimento&, const EstadoDigitacao& e) { EXPECT_TRUE(e.parto); }},
        {"descricao com procedimento da tabela", [](DadosAtendimento& a) { a.descricaoGenerico = "X"; },
         REGRA(SairDescricaoGenerico), {"DESCRIÇÃO DO PROCEDIMENTO GENÉRICO NÃO PODE SER PREENCHIDA!"}},
        {"generico sem descricao", [](DadosAtendimento& a) { a.procedimento = "9999999991"; },
         REGRA(SairDescricaoGenerico), {"DESCRIÇÃO DO PROCEDIMENTO GENÉRICO NÃO PREENCHIDA!"}, false,
         [](const DadosAtendimento&, const EstadoDigitacao& e) { EXPECT_EQ(e.tipoProcedimento, "N"); }},
        {"modalidade 2 vira 02 e fixa a quantidade", [](DadosAtendimento& a) { a.modalidade = "2"; a.quantidade = "7"; },
         REGRA(SairModalidade), {}, false,
         [](const DadosAtendimento& a, const EstadoDigitacao& e) {
             // Modality 2 is padded to 02, and 02 fixes the quantity: the typed 7 becomes 1, and
             // both alta and quantidadeFixa are set.
             EXPECT_EQ(a.modalidade, "02");
             EXPECT_EQ(a.quantidade, "1");
             EXPECT_TRUE(e.alta);
             EXPECT_TRUE(e.quantidadeFixa);
         }},
        {"modalidade 1 libera a quantidade", [](DadosAtendimento& a) { a.modalidade = "1"; }, REGRA(SairModalidade), {},
         false,
         [](const DadosAtendimento& a, const EstadoDigitacao& e) {
             // Modality 1 is padded to 01 and frees the quantity again.
             EXPECT_EQ(a.modalidade, "01");
             EXPECT_FALSE(e.alta);
             EXPECT_FALSE(e.quantidadeFixa);
         }},
        {"modalidade vazia", [](DadosAtendimento& a) { a.modalidade.clear(); }, REGRA(SairModalidade),
         {"MODALIDADE NÃO PREENCHIDA!"}},
        {"modalidade 03", [](DadosAtendimento& a) { a.modalidade = "3"; }, REGRA(SairModalidade), {"MODALIDADE INVÁLIDA!"}},
        {"quantidade vazia vira 0", [](DadosAtendimento& a) { a.quantidade.clear(); }, REGRA(SairQuantidade), {}, false,
         [](const DadosAtendimento& a, const EstadoDigitacao&) { EXPECT_EQ(a.quantidade, "0"); }},
        {"internacao com quantidade 2", [](DadosAtendimento& a) { a.modalidade = "02"; a.quantidade = "2"; },
         REGRA(SairQuantidade), {"QUANTIDADE INVÁLIDA!"}},
        {"cid inexistente", [](DadosAtendimento& a) { a.cidPrincipal = "X999"; }, REGRA(SairCidPrincipal),
         {"CID INVÁLIDO!"}},
        {"cid vazio sem procedimento", [](DadosAtendimento& a) { a.procedimento.clear(); }, REGRA(SairCidPrincipal),
         {"PROCEDIMENTO NÃO PREENCHIDO!"}},
        {"cid principal exigido na competencia da saida",
         [](DadosAtendimento& a) { a = AtendimentoTeste::parto({"1"}); a.cidPrincipal.clear(); },
         [](RegrasAtendimento& r, DadosAtendimento& a) {
             // SairProcedimento runs first so that the rule state knows the procedure, which
             // decides whether a principal CID is required; a birth record discharged in that
             // competence needs one.
             r.SairProcedimento(a);
             return r.SairCidPrincipal(a);
         },
         {"CID PRINCIPAL NÃO PREENCHIDO!"}},
        {"sem saida nao se exige cid",
         [](DadosAtendimento& a) { a = AtendimentoTeste::parto({"1"}); a.cidPrincipal.clear(); a.saida.clear(); },
         [](RegrasAtendimento& r, DadosAtendimento& a) {
             // The same birth record without a discharge: no CID is demanded.
             r.SairProcedimento(a);
             return r.SairCidPrincipal(a);
         },
         {}},
        {"grupo 02 com detalhe 048",
         [](DadosAtendimento& a) { a.procedimento = "0211020036"; a.saida = "20/03/2024"; },
         [](RegrasAtendimento& r, DadosAtendimento& a) {
             // A group 02 procedure with a discharge also demands the principal CID.
             r.SairProcedimento(a);
             return r.SairCidPrincipal(a);
         },
         {"CID PRINCIPAL NÃO PREENCHIDO!"}},
        {"cid secundario inexistente", [](DadosAtendimento& a) { a.cidSecundario = "ZZZZ"; }, REGRA(SairCidSecundario),
         {"CID INVÁLIDO!"}},
        {"fonte 1 vira 01", [](DadosAtendimento& a) { a.fonte = "1"; }, REGRA(SairFonte), {}, false,
         [](const DadosAtendimento& a, const EstadoDigitacao&) { EXPECT_EQ(a.fonte, "01"); }},
        {"fonte inexistente", [](DadosAtendimento& a) { a.fonte = "77"; }, REGRA(SairFonte),
         {"FONTE DE REMUNERAÇÃO INVÁLIDA!"}},
        {"fonte 10 sem adesao", [](DadosAtendimento& a) { a.fonte = "10"; }, REGRA(SairFonte),
         {"ESTABELECIMENTO NÃO POSSUI CADASTRO NO PROGRAMA VASTEL!\r\nVERIFIQUE A IMPORTAÇÃO DO VRAK ADESÃO."}},
        {"fonte 11 com adesao", [](DadosAtendimento& a) { a.fonte = "11"; }, REGRA(SairFonte), {}},
        {"fonte 13 antes de 07/2022 com saida",
         [](DadosAtendimento& a) { a.fonte = "13"; a.admissao = "10/06/2022"; a.saida = "12/06/2022"; },
         REGRA(SairFonte), {"FONTE DE REMUNERAÇÃO NÃO PERMITIDA ANTERIOR A 07/2022."}},
        {"fonte 13 antes de 07/2022 sem saida", [](DadosAtendimento& a) { a.fonte = "13"; a.admissao = "10/06/2022"; },
         REGRA(SairFonte), {}},
        {"cnpj do consorcio com digito errado e fonte 02", [](DadosAtendimento& a) { a.cnpjFonte = "11222333000180"; },
         REGRA(SairCnpjFonte),
         {"CNPJ INVÁLIDO!", "CNPJ DA FONTE DE REMUNERAÇÃO NÃO PODE SER PREENCHIDO!"}},
        {"fonte 13 sem cnpj do consorcio", [](DadosAtendimento& a) { a.fonte = "13"; }, REGRA(SairCnpjFonte),
         {"CNPJ DA FONTE DE REMUNERAÇÃO NÃO PREENCHIDO!"}},
        {"guia tiss fora do plano", [](DadosAtendimento& a) { a.tiss = "123"; }, REGRA(SairTiss),
         {"GUIA TISS NÃO PODE SER PREENCHIDA!"}},
        {"plano sem guia tiss", [](DadosAtendimento& a) { a.fonte = "01"; }, REGRA(SairTiss), {"GUIA TISS NÃO PREENCHIDA!"}},
        {"registro ANS inexistente", [](DadosAtendimento& a) { a.operadora = "999"; }, REGRA(SairOperadora),
         {"REGISTRO INVÁLIDO!"}, false,
         [](const DadosAtendimento& a, const EstadoDigitacao&) { EXPECT_EQ(a.operadora, "000999"); }},
        {"registro ANS fora do plano", [](DadosAtendimento& a) { a.operadora = "5711"; }, REGRA(SairOperadora),
         {"REGISTRO ANS NÃO PODE SER PREENCHIDO!"}},
        {"plano preenche o CNPJ da operadora", [](DadosAtendimento& a) { a.fonte = "01"; a.operadora = "5711"; },
         REGRA(SairOperadora), {}, false,
         [](const DadosAtendimento& a, const EstadoDigitacao&) { EXPECT_EQ(a.cnpjOperadora, "92693118000160"); }},
        {"plano sem registro ANS", [](DadosAtendimento& a) { a.fonte = "01"; }, REGRA(SairOperadora),
         {"REGISTRO ANS NÃO PREENCHIDO!"}},
        {"fonte 06 sem CNPJ da operadora", [](DadosAtendimento& a) { a.fonte = "06"; }, REGRA(SairCnpjOperadora),
         {"CNPJ DA OPERADORA NÃO PREENCHIDO!"}},
        {"fonte 02 com CNPJ da operadora", [](DadosAtendimento& a) { a.cnpjOperadora = "92693118000160"; },
         REGRA(SairCnpjOperadora), {"CNPJ DA OPERADORA NÃO PODE SER PREENCHIDO!"}},
        {"beneficiario com fonte 09", [](DadosAtendimento& a) { a.fonte = "09"; a.beneficiario = "1"; },
         REGRA(SairBeneficiario), {"BENEFICIÁRIO PREENCHIDO PARA FONTE 09!"}},
        {"plano sem beneficiario", [](DadosAtendimento& a) { a.fonte = "01"; }, REGRA(SairBeneficiario),
         {"BENEFICIÁRIO NÃO PREENCHIDO!"}},
        {"beneficiario com fonte 03", [](DadosAtendimento& a) { a.fonte = "03"; a.beneficiario = "1"; },
         REGRA(SairBeneficiario), {"BENEFICIÁRIO PREENCHIDO PARA FONTE 03!"}},
        {"saida antes da admissao", [](DadosAtendimento& a) { a.saida = "14/03/2024"; }, REGRA(SairSaida),
         {"DATA DA SAÍDA MENOR QUE A DATA DA ADMISSÃO!"}, true},
        {"saida sem nascimento", [](DadosAtendimento& a) { a.saida = "16/03/2024"; a.paciente.nascimento.clear(); },
         REGRA(SairSaida), {"DATA INVÁLIDA!"}, true},
        {"saida futura", [](DadosAtendimento& a) { a.saida = "16/04/2024"; }, REGRA(SairSaida),
         {"DATA DA SAÍDA MAIOR QUE A DATA ATUAL!"}, true},
        {"internacao sem saida", [](DadosAtendimento& a) { a.modalidade = "02"; }, REGRA(SairSaida),
         {"DATA DA SAÍDA NÃO PREENCHIDA!"}},
        {"dias de UTI com zeros", [](DadosAtendimento& a) { a.diasUti = "5"; }, REGRA(SairDiasUti), {}, false,
         [](const DadosAtendimento& a, const EstadoDigitacao&) { EXPECT_EQ(a.diasUti, "005"); }},
        {"motivo inexistente", [](DadosAtendimento& a) { a.motivoSaida = "99"; }, REGRA(SairMotivoSaida),
         {"MOTIVO DE ENCERRAMENTO INVÁLIDO!"}},
        {"obito 41 sem documento", [](DadosAtendimento& a) { a.motivoSaida = "41"; }, REGRA(SairDocumentoObito),
         {"DOC. ÓBITO NÃO PREENCHIDO!"}},
        {"documento sem motivo de obito", [](DadosAtendimento& a) { a.motivoSaida = "12"; a.documentoObito = "1"; },
         REGRA(SairDocumentoObito), {"DOC. ÓBITO NÃO PODE SER PREENCHIDO!"}},
    };
    for (const CasoRegra& c : casos) {
        SCOPED_TRACE(c.nome);
        // Fresh queries and rules for each case, so typing state from one case never reaches the
        // next.
        UFuncoes::Consultas consultas(dm.QIRO01TABS(), dm.QIRO01());
        RegrasAtendimento regras(consultas, contexto());
        // valido() passes every rule; preparar changes only what the case tests.
        DadosAtendimento a = valido();
        c.preparar(a);
        // The rule gets the record by reference and may write padded or looked-up values back into
        // it.
        const RespostaCampo r = c.regra(regras, a);
        EXPECT_EQ(r.avisos, c.avisos);
        // Every individual field rule titles its answer AVISO, even when there are no warnings.
        EXPECT_EQ(r.titulo, "AVISO");
        EXPECT_EQ(r.voltar, c.voltar);
        // Checked after the rule, against the record as the rule left it.
        if (c.depois)
            c.depois(a, regras.Estado());
    }
}

// A death reason shows the death document (a stored one of 32 zeros blanked) and sends the focus
// there; changing the reason hides and empties it again.
TEST_F(AtendimentoTeste, DeathReasonShowsTheDocumentAndAChangeHidesIt)
{
    UFuncoes::Consultas consultas(dm.QIRO01TABS(), dm.QIRO01());
    RegrasAtendimento regras(consultas, contexto());
    DadosAtendimento a = valido();
    a.motivoSaida = "65";
    // A stored document of thirty-two zeros counts as none and is blanked on exit.
    a.documentoObito = QString(32, u'0');
    RespostaCampo r = regras.SairMotivoSaida(a);
    EXPECT_TRUE(r.avisos.isEmpty());
    // Death reason 65 sends the focus to the death document.
    EXPECT_EQ(r.foco, CampoAtendimento::DocumentoObito);
    EXPECT_TRUE(regras.Estado().obito);
    EXPECT_EQ(a.documentoObito, "");

    a.documentoObito = "12345";
    // MotivoAlterado hides the document and empties what was typed, before the new reason is
    // checked.
    regras.MotivoAlterado(a);
    EXPECT_FALSE(regras.Estado().obito);
    EXPECT_EQ(a.documentoObito, "");
    a.motivoSaida = "12";
    r = regras.SairMotivoSaida(a);
    // A reason that is not a death sets no focus.
    EXPECT_FALSE(r.foco.has_value());
    EXPECT_FALSE(regras.Estado().obito);
}

// The prontuário is padded and brings its stored patient; an unknown one starts an empty patient
// with that number; passing the field again does not wipe what was typed for the new patient.
TEST_F(AtendimentoTeste, ProntuarioBringsItsPatientAndKeepsWhatWasTyped)
{
    UFuncoes::Consultas consultas(dm.QIRO01TABS(), dm.QIRO01());
    RegrasAtendimento regras(consultas, contexto());
    DadosAtendimento a;
    // The record holds only a prontuário; 2 is the fixture's patient.
    a.paciente.prontuario = "2";
    EXPECT_TRUE(regras.SairProntuario(a).vazia());
    // Padded with zeros to twelve digits before the lookup.
    EXPECT_EQ(a.paciente.prontuario, "000000000002");
    EXPECT_EQ(a.paciente.nome, "MARIA DA SILVA");
    EXPECT_EQ(a.paciente.nascimento, "10/05/1990");
    EXPECT_EQ(a.paciente.sexo, "FEMININO");
    EXPECT_EQ(a.paciente.municipio, "355030");

    // An unknown number starts an empty patient that keeps the padded number.
    a.paciente.prontuario = "123";
    regras.SairProntuario(a);
    EXPECT_EQ(a.paciente.prontuario, "000000000123");
    EXPECT_EQ(a.paciente.nome, "");
    EXPECT_EQ(a.paciente.nascimento, "");
    a.paciente.nome = "PEDRO NOVO";
    // Leaving the field again with the same number does not reload the patient, so the typed name
    // stays.
    regras.SairProntuario(a);
    EXPECT_EQ(a.paciente.nome, "PEDRO NOVO");

    a.paciente.prontuario = " ";
    // A blank prontuário holds the user in the field.
    EXPECT_TRUE(regras.SairProntuario(a).voltar);
}

namespace {

// A hospital stay the table allows, discharged on 16/03/2024.
void internacao(DadosAtendimento& a)
{
    // Procedure, modality 02, CID, discharge and reason that pass together, so a case can add just
    // the fault it tests.
    a.procedimento = "0303010010";
    a.modalidade = "02";
    a.cidPrincipal = "A000";
    a.saida = "16/03/2024";
    a.motivoSaida = "12";
}

// One save-check case: preparar edits the valid record, and linhas is the full expected list,
// empty when the save may go on.
struct CasoValidacao
{
    const char* nome;
    std::function<void(DadosAtendimento&)> preparar;
    QStringList linhas;
};

} // namespace

// The save lists every problem, numbered in the order of its checks (continuation lines count), the
// UTI line with three digits.
TEST_F(AtendimentoTeste, SaveChecksListEveryProblemNumberedInOrder)
{
    // Lines are numbered in check order with two digits, and the UTI line with three. A
    // continuation line has no number but counts, so the line after the two-line VRAK message is
    // 03. In "UTI depois de duas linhas" the UTI line comes third, so it reads 003.
    const CasoValidacao casos[] = {
        {"valido", [](DadosAtendimento&) {}, {}},
        {"paciente vazio",
         [](DadosAtendimento& a) {
             // Keeps the prontuário, so only the seven patient lines appear.
             const QString pront = a.paciente.prontuario;
             a.paciente = {};
             a.paciente.prontuario = pront;
         },
         {"01) NOME DO PACIENTE NÃO INFORMADO", "02) DATA DE NASCIMENTO NÃO INFORMADA", "03) SEXO DO PACEINTE NÃO INFORMADO",
          "04) ENDEREÇO DO PACIENTE NÃO INFORMADO", "05) CEP DO PACIENTE NÃO INFORMADO",
          "06) MUNICÍPIO DO PACIENTE NÃO INFORMADO", "07) UF DO PACIENTE NÃO INFORMADA"}},
        {"cabecalho e atendimento vazios",
         [](DadosAtendimento& a) {
             a.paciente.prontuario.clear();
             a.admissao.clear();
             a.procedimento.clear();
             a.modalidade.clear();
             a.quantidade.clear();
             a.fonte.clear();
         },
         {"01) PRONTUÁRIO NÃO INFORMADO", "02) DATA DE ADMISSÃO NÃO INFORMADA", "03) PROCEDIMENTO NÃO INFORMADO",
          "04) MODALIDADE NÃO INFORMADA", "05) QUANTIDADE NÃO INFORMADA", "06) FONTE DE REMUNERAÇÃO NÃO INFORMADA"}},
        {"somente os dias de UTI", [](DadosAtendimento& a) { internacao(a); a.diasUti = "1 2"; },
         {"001) QUANTIDADE DE DIAS UTI INFORMADO INVÁLIDO."}},
        {"UTI depois de duas linhas",
         [](DadosAtendimento& a) {
             a.modalidade = "02";
             a.saida = "16/03/2024";
             a.diasUti = "1 2";
             a.fonte = "03";
             a.beneficiario = "9";
         },
         {"01) BENEFICIÁRIO NÃO PODE SER PREENCHIDO", "02) MOTIVO DE ENCERRAMENTO NÃO INFORMADO",
          "003) QUANTIDADE DE DIAS UTI INFORMADO INVÁLIDO.", "04) PROCEDIMENTO INCOMPATÍVEL COM A MODALIDADE"}},
        {"internacao com quantidade 3", [](DadosAtendimento& a) { a.modalidade = "02"; a.quantidade = "3"; },
         {"01) QUANTIDADE SUPERIOR A 1"}},
        {"quantidade zero", [](DadosAtendimento& a) { a.quantidade = "00"; }, {"01) QUANTIDADE NÃO INFORMADA"}},
        {"plano sem dados", [](DadosAtendimento& a) { a.fonte = "01"; },
         {"01) REGISTRO ANS NÃO INFORMADO", "02) GUIA TISS NÃO INFORMADA", "03) CNPJ NÃO INFORMADO",
          "04) BENEFICIÁRIO NÃO INFORMADO"}},
        {"fonte 02 com dados do plano",
         [](DadosAtendimento& a) {
             a.tiss = "1";
             a.operadora = "005711";
             a.cnpjFonte = "11222333000181";
         },
         {"01) GUIA TISS NÃO PODE SER PREENCHIDA", "02) REGISTRO ANS NÃO PODE SER PREENCHIDO",
          "03) CNPJ DA FONTE DE REMUNERAÇÃO NÃO PODE SER INFORMADO"}},
        {"fonte 09", [](DadosAtendimento& a) { a.fonte = "09"; a.beneficiario = "1"; },
         {"01) CNPJ NÃO INFORMADO", "02) BENEFICIÁRIO NÃO PODE SER INFORMADO"}},
        {"fonte 06 sem CNPJ", [](DadosAtendimento& a) { a.fonte = "06"; }, {"01) CNPJ NÃO INFORMADO"}},
        {"fonte 10 sem adesao e a linha seguinte", [](DadosAtendimento& a) { a.fonte = "10"; a.procedimento.clear(); },
         {"01) PROCEDIMENTO NÃO INFORMADO",
          "02) ESTABELECIMENTO NÃO POSSUI CADASTRO NO PROGRAMA VASTEL VERIFIQUE A IMPORTAÇÃO DO", "    VRAK ADESÃO."}},
        {"fonte 10 sem adesao antes de outra linha",
         [](DadosAtendimento& a) { a.fonte = "10"; a.modalidade = "02"; a.saida = "16/03/2024"; },
         {"01) ESTABELECIMENTO NÃO POSSUI CADASTRO NO PROGRAMA VASTEL VERIFIQUE A IMPORTAÇÃO DO", "    VRAK ADESÃO.",
          "03) MOTIVO DE ENCERRAMENTO NÃO INFORMADO", "04) PROCEDIMENTO INCOMPATÍVEL COM A MODALIDADE"}},
        {"fonte 11 com adesao", [](DadosAtendimento& a) { a.fonte = "11"; }, {}},
        {"fonte 13 sem CNPJ", [](DadosAtendimento& a) { a.fonte = "13"; },
         {"01) CNPJ DA FONTE DE REMUNERAÇÃO NÃO INFORMADO"}},
        {"cid exigido na competencia da saida", [](DadosAtendimento& a) { a = AtendimentoTeste::parto({"1"});
                                                                          a.cidPrincipal.clear(); },
         {"01) CID PRINCIPAL NÃO PREENCHIDO!"}},
        {"parto sem DNV 1", [](DadosAtendimento& a) { a = AtendimentoTeste::parto({"", "2", "3"}); },
         {"01) DNV 1 NÃO INFORMADA"}},
        {"DNV 1 repetida na 3 e na 4", [](DadosAtendimento& a) { a = AtendimentoTeste::parto({"7", "8", "7", "7"}); },
         {"01) DNV REPETIDA"}},
        {"datas que nao existem",
         [](DadosAtendimento& a) {
             // Starts from the stay so that only the three impossible dates are reported: birth,
             // then admission, then discharge.
             internacao(a);
             a.paciente.nascimento = "31/02/1970";
             a.admissao = "32/03/2024";
             a.saida = "99/99/2024";
         },
         {"01) DATA DE NASCIMENTO INVÁLIDA", "02) DATA DE ADMISSÃO INVÁLIDA", "03) DATA DA SAÍDA INVÁLIDA"}},
    };
    for (const CasoValidacao& c : casos) {
        SCOPED_TRACE(c.nome);
        UFuncoes::Consultas consultas(dm.QIRO01TABS(), dm.QIRO01());
        RegrasAtendimento regras(consultas, contexto());
        DadosAtendimento a = valido();
        c.preparar(a);
        // ValidarAtendimento collects every problem instead of stopping at the first one.
        EXPECT_EQ(regras.ValidarAtendimento(a).linhas, c.linhas);
    }
}

// Ambulatory care ends the day it starts: the save's check fills the discharge before judging, and
// the value keeps it whether the save goes on or not.
TEST_F(AtendimentoTeste, AmbulatoryCompletionStaysOnTheRecord)
{
    UFuncoes::Consultas consultas(dm.QIRO01TABS(), dm.QIRO01());
    RegrasAtendimento regras(consultas, contexto());
    DadosAtendimento a = valido();
    a.paciente.nome.clear();
    // ValidarAtendimento takes the record by reference and writes into it before judging.
    const ErrosAtendimento e = regras.ValidarAtendimento(a);
    EXPECT_EQ(e.linhas, QStringList{"01) NOME DO PACIENTE NÃO INFORMADO"});
    // The focus names the field of the reported problem.
    EXPECT_EQ(e.foco, CampoAtendimento::Nome);
    // The discharge is set to the admission date, 15/03/2024 in the valid record, with reason 18
    // and UTI days 000. These stay even though the save is refused.
    EXPECT_EQ(a.saida, "15/03/2024");
    EXPECT_EQ(a.motivoSaida, "18");
    EXPECT_EQ(a.diasUti, "000");
}

namespace {

// Same shape as the individual case, built on consolidadoValido().
struct CasoConsolidado
{
    const char* nome;
    std::function<void(DadosConsolidado&)> preparar;
    QStringList linhas;
};

} // namespace

TEST_F(AtendimentoTeste, ConsolidatedSaveChecks)
{
    // Competence 000000 counts as empty. The competence and procedure lines carry no number but
    // still count, so the next line is 03. The source 10 message again takes two lines.
    const CasoConsolidado casos[] = {
        {"valido", [](DadosConsolidado&) {}, {}},
        {"competencia e procedimento vazios", [](DadosConsolidado& c) { c.competencia = "000000"; c.procedimento.clear(); },
         {"COMPETÊNCIA NÃO INFORMADA!", "PROCEDIMENTO NÃO INFORMADO!", "03) PROCEDIMENTO NÃO É WEM-C!"}},
        {"mes 13", [](DadosConsolidado& c) { c.competencia = "132024"; }, {"COMPETÊNCIA INVÁLIDA!"}},
        {"procedimento sem BPA-C", [](DadosConsolidado& c) { c.procedimento = "0310010039"; },
         {"01) PROCEDIMENTO NÃO É WEM-C!"}},
        {"quantidade vazia ou zero", [](DadosConsolidado& c) { c.quantidade = "0"; }, {"01) QUANTIDADE NÃO INFORMADA!"}},
        {"sem fonte", [](DadosConsolidado& c) { c.fonte.clear(); c.operadora = "005711"; },
         {"01) FONTE DE REMUNERAÇÃO NÃO INFORMADA"}},
        {"plano sem registro", [](DadosConsolidado& c) { c.fonte = "01"; }, {"01) REGISTRO ANS NÃO INFORMADO"}},
        {"fonte 02 com registro", [](DadosConsolidado& c) { c.operadora = "005711"; },
         {"01) REGISTRO ANS NÃO PODE SER PREENCHIDO"}},
        {"fonte 10 sem adesao", [](DadosConsolidado& c) { c.fonte = "10"; c.quantidade.clear(); },
         {"01) QUANTIDADE NÃO INFORMADA!",
          "02) ESTABELECIMENTO NÃO POSSUI CADASTRO NO PROGRAMA VASTEL VERIFIQUE A IMPORTAÇÃO DO", "    VRAK ADESÃO."}},
        {"fonte 11 com adesao", [](DadosConsolidado& c) { c.fonte = "11"; }, {}},
        {"fonte 13", [](DadosConsolidado& c) { c.fonte = "13"; },
         {"01) FONTE DE REMUNERAÇÃO NÃO PERMITIDA EM ATENDIMENTO CONSOLIDADO"}},
    };
    for (const CasoConsolidado& c : casos) {
        SCOPED_TRACE(c.nome);
        UFuncoes::Consultas consultas(dm.QIRO01TABS(), dm.QIRO01());
        // A fresh RegrasConsolidado for each case.
        RegrasConsolidado regras(consultas, contexto());
        DadosConsolidado d = consolidadoValido();
        c.preparar(d);
        EXPECT_EQ(regras.Validar(d).linhas, c.linhas);
    }
}

TEST_F(AtendimentoTeste, ConsolidatedFieldRules)
{
    UFuncoes::Consultas consultas(dm.QIRO01TABS(), dm.QIRO01());
    RegrasConsolidado regras(consultas, contexto());
    DadosConsolidado c = consolidadoValido();

    // An empty competence mask warns under the title ATENÇÃO, not AVISO.
    c.competencia = "  /    ";
    RespostaCampo r = regras.SairCompetencia(c);
    EXPECT_EQ(r.avisos, QStringList{"COMPETÊNCIA NÃO PREENCHIDA!"});
    EXPECT_EQ(r.titulo, "ATENÇÃO");
    c.competencia = "03/2024";
    EXPECT_TRUE(regras.SairCompetencia(c).vazia());

    c.procedimento = "0999";
    // A code not found is INVÁLIDO; a code that exists but is refused for consolidated records
    // gets a different warning.
    EXPECT_EQ(regras.SairProcedimento(c).avisos, QStringList{"PROCEDIMENTO INVÁLIDO!"});
    c.procedimento = "0310010039";
    EXPECT_EQ(regras.SairProcedimento(c).avisos, QStringList{"PROCEDIMENTO NÃO É WEM-C!"});

    c.quantidade = "";
    // An empty quantity becomes 0 on exit.
    regras.SairQuantidade(c);
    EXPECT_EQ(c.quantidade, "0");

    // Source 2 passes. The consolidated warnings differ in wording from the individual ones, and
    // the source 10 text here ends without a period.
    const std::pair<const char*, const char*> fontes[] = {
        {"2", ""},
        {"77", "FONTE DE REMUNERAÇÃO INVÁLIDA!"},
        {"10", "ESTABELECIMENTO NÃO POSSUI CADASTRO NO PROGRAMA VASTEL!\r\nVERIFIQUE A IMPORTAÇÃO DO VRAK ADESÃO"},
        {"13", "FONTE DE REMUNERAÇÃO NÃO PERMITIDA EM ATENDIMENTO CONSOLIDADO!"},
    };
    for (const auto& [fonte, aviso] : fontes) {
        SCOPED_TRACE(fonte);
        c.fonte = fonte;
        // An empty expected text means no warning at all.
        const QStringList esperado = QString(aviso).isEmpty() ? QStringList{} : QStringList{aviso};
        EXPECT_EQ(regras.SairFonte(c).avisos, esperado);
    }

    c.fonte = "01";
    c.operadora = "";
    // With source 01 the ANS registry is required and looked up.
    EXPECT_EQ(regras.SairOperadora(c).avisos, QStringList{"REGISTRO ANS NÃO PREENCHIDO!"});
    c.operadora = "1";
    EXPECT_EQ(regras.SairOperadora(c).avisos, QStringList{"REGISTRO ANS INVÁLIDO!"});
    c.operadora = "5711";
    EXPECT_TRUE(regras.SairOperadora(c).vazia());
    // A registry that is found is padded to six digits.
    EXPECT_EQ(c.operadora, "005711");
    c.fonte = "02";
    // Source 02 refuses any registry.
    EXPECT_EQ(regras.SairOperadora(c).avisos, QStringList{"REGISTRO ANS NÃO PODE SER PREENCHIDO!"});
}
