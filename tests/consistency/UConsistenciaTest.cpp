/*
 * Tests that the rule set for stored care records returns exactly the expected error codes and
 * complements, in order, for records of competence 202403. The fixture inserts one row per case
 * into TB_ATENDIMENTO: a base row, with the case's columns overriding it. It can also add
 * patients. Each insert is committed before a fresh UConsistencia judges that single record. Cases
 * cover single rules, date and age limits, overlapping stays, and records of type "C", which skip
 * the individual rules.
 */
#include "care/AtendimentoTeste.h"
#include "consistency/UConsistencia.h"

#include <functional>

// Lets gtest print an ErroConsistencia as its code and quoted complement, so a failed EXPECT_EQ on
// two error lists shows which entries differ.
void PrintTo(const ErroConsistencia& e, std::ostream* os)
{
    *os << e.codigo << " \"" << e.complemento.toStdString() << '"';
}

namespace {

// Stored records of the small reference set judged in March 2024. The base record passes every
// rule: MARIA (000000000002, F, born 1990), an ambulatory consultation in March 2024 paid by the
// public system, each record on a day of its own (the same day twice is a repeated consultation).
class ConsistenciaTeste : public AtendimentoTeste
{
protected:
    using Colunas = std::map<QString, db::Value>;

    // Builds the base row, applies the overrides, inserts it through named parameters, commits,
    // and returns the new key. For a type other than "I", the patient, date, exit, modality and
    // days columns are null.
    qint64 gravar(const Colunas& mudancas, const QString& tipo = QStringLiteral("I"))
    {
        ++ultimo_;
        // The key picks the day, so neighbouring records never share one. The first call gives key
        // 201, and 201 % 31 = 15, so the day is 16 March; key 202 gives 17 March. The days repeat
        // only after 31 records.
        const QDate dia = QDate(2024, 3, 1).addDays(ultimo_ % 31);
        Colunas c{{"SQ_ATENDIMENTO", ultimo_},
                  {"DT_CMPT", "202403"},
                  {"TP_ATENDIMENTO", tipo},
                  {"CO_PROCEDIMENTO", "0301010072"},
                  {"CO_FONTE_REMUNERACAO", "02"},
                  {"NU_PRONTUARIO", tipo == u"I" ? db::Value("000000000002") : db::Value::null()},
                  {"DT_ADMISSAO", tipo == u"I" ? db::Value(dia) : db::Value::null()},
                  {"DT_SAIDA", tipo == u"I" ? db::Value(dia) : db::Value::null()},
                  {"CO_MOTIVO_SAIDA", tipo == u"I" ? db::Value("18") : db::Value::null()},
                  {"CO_MODALIDADE", tipo == u"I" ? db::Value("01") : db::Value::null()},
                  {"QT_ATENDIMENTO", 1},
                  {"QT_DIAS", tipo == u"I" ? db::Value(0) : db::Value::null()},
                  {"TP_INFORMACAO", "D"},
                  {"TP_ZYV", "S"},
                  {"ST_ATENDIMENTO", "0"}};
        // An override replaces a base column or adds one the base lacks, such as
        // DS_PROCEDIMENTO_GENERICO or CO_CID_PRINCIPAL.
        for (const auto& [coluna, valor] : mudancas)
            c[coluna] = valor;
        QStringList nomes, parametros;
        db::Params p;
        // Names, placeholders and values come from one ordered map in a single pass, so the three
        // lists always line up.
        for (const auto& [coluna, valor] : c) {
            nomes << coluna;
            parametros << u':' + coluna;
            p.emplace_back(coluna, valor);
        }
        dm.QIRO01().execute(QStringLiteral("INSERT INTO TB_ATENDIMENTO (%1) VALUES (%2)").arg(nomes.join(','), parametros.join(',')), p);
        // Committed at once, so the row is already stored when the rules read it.
        dm.QIRO01().transaction().commit();
        return ultimo_;
    }

    // Every patient gets the same fixed address, so only the name, birth date and sex vary between
    // cases.
    void paciente(const QString& prontuario, const QString& nome, const QDate& nascimento, const QString& sexo = "F")
    {
        dm.QIRO01().execute("INSERT INTO TB_PACIENTE (NU_PRONTUARIO, NO_PACIENTE, DT_NASCIMENTO, TP_SEXO, CO_CEP, DS_LOGRADOURO,"
                            " CO_MUNICIPIO, SG_UF) VALUES (:P, :N, :D, :S, '01001000', 'RUA A', '355030', 'SP')",
                            {{"P", prontuario}, {"N", nome}, {"D", nascimento}, {"S", sexo}});
        dm.QIRO01().transaction().commit();
    }

    // A fresh rule set for each call. The competence is opened before the record is judged, so
    // nothing carries over between cases.
    std::vector<ErroConsistencia> consistir(qint64 sq)
    {
        UConsistencia regras(dm.QIRO01(), dm.QIRO01TABS(), {QStringLiteral("1234567"), dm.DataConexao});
        regras.AbrirCompetencia(QStringLiteral("202403"));
        return regras.ConsistirAtendimento(sq);
    }

private:
    // Keys start above 200, so generated records come after the reference set's own records.
    qint64 ultimo_ = 200;
};

using E = std::vector<ErroConsistencia>;

} // namespace

TEST_F(ConsistenciaTeste, CadaRegistroDaTabelaDaOsErrosDasRegrasNaOrdem)
{
    // Patients used by the filler-name case and by the name-with-digit case below.
    paciente("000000000090", "NAO INFORMADO", QDate(1980, 1, 1));
    paciente("000000000091", "MARIA 2", QDate(1980, 1, 1));
    const struct
    {
        const char* caso;
        ConsistenciaTeste::Colunas mudancas;
        E esperados;
    } casos[] = {
        {"registro válido", {}, {}},
        {"fonte 7 vira 07 e é recusada", {{"CO_FONTE_REMUNERACAO", "7"}}, {{2, "FONTE DE REMUNERAÇÃO"}}},
        {"fonte 01 sem operadora: regras 3 e 4",
         {{"CO_FONTE_REMUNERACAO", "01"}},
         {{3, "REGISTRO ANS"}, {3, "GUIA TISS"}, {3, "CNPJ"}, {3, QString::fromUtf8("BENEFICIÁRIO")}, {3, "REGISTRO ANS:"}}},
        {"quantidade 0", {{"QT_ATENDIMENTO", 0}}, {{2, "QUANTIDADE"}}},
        {"procedimento fora da tabela", {{"CO_PROCEDIMENTO", "0999999999"}}, {{23, "PROCEDIMENTO: 0999999999 CMPT :202403"}}},
        // 1a fails: 1b to 1d are not judged (the generic description would give 15).
        {"modalidade incompatível para a competência da saída",
         {{"CO_MODALIDADE", "02"}, {"DS_PROCEDIMENTO_GENERICO", "X"}},
         {{14, QString::fromUtf8("Proc:0301010072 Mod:02 PARA CMPT/DT SAÍDA:202403")}}},
        {"descrição genérica num procedimento da tabela", {{"DS_PROCEDIMENTO_GENERICO", "X"}},
         {{15, QString::fromUtf8("DESCRIÇÃO DO PROCEDIMENTO GENÉRICO")}}},
        {"nome de preenchimento", {{"NU_PRONTUARIO", "000000000090"}}, {{2, "Nome do Paciente"}}},
        {"nome com dígito não é de preenchimento", {{"NU_PRONTUARIO", "000000000091"}}, {}},
        {"paciente ausente",
         {{"NU_PRONTUARIO", "000000000099"}},
         {{3, "Nome do Paciente"}, {3, "Data de Nascimento"}, {3, "Sexo do Paciente"},
          {3, "Endereco: Municipio"}, {3, "Endereco: UF"}}},
        {"CID secundário igual ao principal",
         {{"CO_CID_PRINCIPAL", "A000"}, {"CO_CID_SECUNDARIO", "A000"}},
         {{22, "DIAG. PRINC:A000 DIAG. SEC:A000"}}},
        {"dias de UTI maiores que a estadia", {{"QT_DIAS", 2}}, {{7, "2"}}},
        {"nascidos num procedimento que não é parto", {{"QT_REGISTRO_CIVIL", 1}}, {{11, "1"}}},
        {"óbito 41 sem documento", {{"CO_MOTIVO_SAIDA", "41"}}, {{3, QString::fromUtf8("DOC DE ÓBITO")}}},
        {"fonte 13 antes de 202207",
         {{"CO_FONTE_REMUNERACAO", "13"}, {"DT_CMPT", "202206"}},
         {{21, "FONTE REMUN:13"}, {3, "CNPJ FONTE REMUN."}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case stores its own new record, and the whole list must match, order included.
        // SCOPED_TRACE names the failing case.
        EXPECT_EQ(consistir(gravar(c.mudancas)), c.esperados);
    }
}

TEST_F(ConsistenciaTeste, LimitesDeDataEDeIdade)
{
    paciente("000000000080", "JOSE ANTIGO", QDate(1880, 1, 1), "M");
    paciente("000000000081", "JOSE VELHO", QDate(1880, 12, 1), "M");
    // Only presence is checked, because these old dates may also raise other errors that are not
    // under test here.
    const auto tem = [](const E& erros, const ErroConsistencia& e) {
        return std::find(erros.begin(), erros.end(), e) != erros.end();
    };
    const ErroConsistencia parto{8, "PROCEDIMENTO DE PARTO"};
    // A stay on 30 Sep 2010 gets the childbirth error, but one on 1 Oct 2010 does not, so the
    // limit lies between those two days.
    EXPECT_TRUE(tem(consistir(gravar({{"CO_MOTIVO_SAIDA", "65"}, {"DT_ADMISSAO", QDate(2010, 9, 30)}, {"DT_SAIDA", QDate(2010, 9, 30)}})), parto));
    EXPECT_FALSE(tem(consistir(gravar({{"CO_MOTIVO_SAIDA", "65"}, {"DT_ADMISSAO", QDate(2010, 10, 1)}, {"DT_SAIDA", QDate(2010, 10, 1)}})), parto));

    const ErroConsistencia idade{2, QString::fromUtf8("Superior a Idade Máxima permitida")};
    // Born 1 Jan 1880 and admitted 1 Jan 2011 is 131 years and is refused. Born 1 Dec 1880 and
    // admitted 1 Jan 2010 is 129 years and is accepted.
    EXPECT_TRUE(tem(consistir(gravar({{"NU_PRONTUARIO", "000000000080"}, {"DT_ADMISSAO", QDate(2011, 1, 1)}, {"DT_SAIDA", QDate(2011, 1, 1)}})), idade));
    EXPECT_FALSE(tem(consistir(gravar({{"NU_PRONTUARIO", "000000000081"}, {"DT_ADMISSAO", QDate(2010, 1, 1)}, {"DT_SAIDA", QDate(2010, 1, 1)}})), idade));
}

TEST_F(ConsistenciaTeste, InternacoesSobrepostasSoQuandoAsDatasSeCruzamDeFato)
{
    // Hospital stays of a childbirth procedure valid for modality 02 in 03/2024.
    const auto internacao = [&](QDate entrada, QDate saida) {
        return gravar({{"CO_PROCEDIMENTO", "0310010039"}, {"CO_MODALIDADE", "02"}, {"CO_MOTIVO_SAIDA", "12"},
                       {"CO_CID_PRINCIPAL", "O800"}, {"QT_REGISTRO_CIVIL", 1}, {"DT_ADMISSAO", entrada}, {"DT_SAIDA", saida}});
    };
    const ErroConsistencia sobreposta{19, QString::fromUtf8("DATA ADMISSÃO:01/03/2024")};
    // a runs from 1 to 5 March and b from 5 to 8 March. They share only day 5, which counts as
    // touching, not overlapping.
    const qint64 a = internacao(QDate(2024, 3, 1), QDate(2024, 3, 5));
    const qint64 b = internacao(QDate(2024, 3, 5), QDate(2024, 3, 8)); // touching: no overlap
    EXPECT_EQ(consistir(a), E{});
    EXPECT_EQ(consistir(b), E{});
    // c crosses both a and b, yet each judged record yields one error. Its complement carries the
    // judged record's own admission date: 01/03 for a, 04/03 for c.
    const qint64 c = internacao(QDate(2024, 3, 4), QDate(2024, 3, 8)); // crosses both
    EXPECT_EQ(consistir(a), E{sobreposta});
    EXPECT_EQ(consistir(c), E({{19, QString::fromUtf8("DATA ADMISSÃO:04/03/2024")}}));

    // An ambulatory procedure with "000" in its 7th to 9th characters is never compared.
    dm.QIRO01TABS().execute("INSERT INTO TB_PROCEDIMENTO VALUES ('0301000009', 'CONSULTA GERAL', '1', 'I', 1, 9999, 0, 0,"
                            " 1560, 10.00, 0, 0, '202403', '202403', '01', NULL, 'S')");
    dm.QIRO01TABS().execute("INSERT INTO RL_PROCEDIMENTO_MODALIDADE VALUES ('0301000009', '01', '202403', '202403')");
    dm.QIRO01TABS().transaction().commit();
    // Two records of this procedure on the same day give no error, while two base records on the
    // same day below do.
    gravar({{"CO_PROCEDIMENTO", "0301000009"}, {"DT_ADMISSAO", QDate(2024, 3, 20)}, {"DT_SAIDA", QDate(2024, 3, 20)}});
    EXPECT_EQ(consistir(gravar({{"CO_PROCEDIMENTO", "0301000009"}, {"DT_ADMISSAO", QDate(2024, 3, 20)},
                                {"DT_SAIDA", QDate(2024, 3, 20)}})),
              E{});
    const QDate dia(2024, 3, 20);
    gravar({{"DT_ADMISSAO", dia}, {"DT_SAIDA", dia}});
    EXPECT_EQ(consistir(gravar({{"DT_ADMISSAO", dia}, {"DT_SAIDA", dia}})),
              E({{19, QString::fromUtf8("DATA ADMISSÃO:20/03/2024")}}));
}

TEST_F(ConsistenciaTeste, UmConsolidadoSoPassaPelasSuasRegras)
{
    // No patient, no dates, no modality: none of the individual rules speaks.
    EXPECT_EQ(consistir(gravar({}, "C")), E{});
    // The leading blank is part of the expected complement.
    EXPECT_EQ(consistir(gravar({{"CO_FONTE_REMUNERACAO", "13"}}, "C")), E({{18, " FONTE REMUN.:13"}}));
    // 0310010039 is not a procedure of the consolidated bulletin.
    EXPECT_EQ(consistir(gravar({{"CO_PROCEDIMENTO", "0310010039"}}, "C")), E({{13, "Proc:0310010039 WEM-C"}}));
}
