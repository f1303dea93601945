/*
 * Tests the register rules and the patient register. A table of cases runs each field evaluator,
 * which returns the normalised value, a warning (empty when none) and whether focus must go back
 * to the field. Whole-record validators return their failures in field order, and ultimo() names
 * the last failing field. CadastroPaciente is exercised against the fixture database: search by
 * name or prontuário, saving without first opening a record, refusing to delete a patient who has
 * care records, and loading the list in batches.
 */
#include "CadastroFixture.h"

#include "editing/EditCopy.h"
#include "editing/QueryModel.h"
#include "registers/CadastroEstabelecimento.h"
#include "registers/CadastroPaciente.h"

namespace {

// One row of the field-rule table: nome labels the trace, regra runs the evaluator, and the rest
// are the expected outcomes.
struct CasoCampo
{
    const char* nome;
    std::function<AvaliacaoCampo()> regra;
    QString valor;
    // An empty aviso means the rule must not warn.
    QString aviso;
    // Whether focus is expected to return to the field; some warnings leave it free to move on.
    bool voltar;
};

} // namespace

TEST_F(CadastroTest, FieldRulesNormaliseWarnAndSayWhetherTheFocusReturns)
{
    // Lambdas that consult municipalities capture by reference so that they reach the fixture's
    // consultas. Examples: "1234" is padded to seven digits as "0001234" and then fails, while the
    // half-typed "12 4" is kept as typed. "29/02/2023" fails because 2023 is not a leap year, and
    // "29/02/2024" passes.
    const std::vector<CasoCampo> casos{
        {"vrak padded then judged", [] { return AvaliarVrak("1234"); }, "0001234", "VRAK INVALIDO!", true},
        {"vrak valid", [] { return AvaliarVrak("1234560"); }, "1234560", {}, false},
        {"vrak check digit", [] { return AvaliarVrak("1234563"); }, "1234563", "VRAK INVALIDO!", true},
        {"vrak half typed", [] { return AvaliarVrak("12 4"); }, "12 4", "VRAK INVALIDO!", true},
        {"vrak blank", [] { return AvaliarVrak(""); }, "", {}, false},
        {"cnpj blank accepted", [] { return AvaliarCnpj(""); }, "", {}, false},
        {"cnpj valid", [] { return AvaliarCnpj("11222333000181"); }, "11222333000181", {}, false},
        {"cnpj check digit", [] { return AvaliarCnpj("11222333000182"); }, "11222333000182", "CNPJ INVÁLIDO!", true},
        {"establishment name", [] { return AvaliarNomeEstabelecimento("AB"); }, "AB", "NOME DO ESTABELECIMENTO INVÁLIDO!", false},
        {"street with digits", [] { return AvaliarLogradouroEstabelecimento("RUA 7"); }, "RUA 7", {}, false},
        {"district of digits warns only", [] { return AvaliarBairro("123"); }, "123", "BAIRRO INVÁLIDO!", false},
        {"municipality blank", [&] { return AvaliarMunicipioEstabelecimento(consultas, ""); }, "", "MUNICÍPIO NÃO PREENCHIDO!", false},
        {"municipality unknown", [&] { return AvaliarMunicipioEstabelecimento(consultas, "999999"); }, "999999", "MUNICÍPIO INVÁLIDO!", false},
        {"municipality known", [&] { return AvaliarMunicipioEstabelecimento(consultas, "355030"); }, "355030", {}, false},
        {"qev padded then judged", [] { return AvaliarQev("12345"); }, "000000000012345", "QEV DO PACIENTE INVÁLIDO!", false},
        {"qev valid", [] { return AvaliarQev("100000000060018"); }, "100000000060018", {}, false},
        {"patient name blank", [] { return AvaliarNomePaciente(""); }, "", "NOME DO PACIENTE NÃO PREENCHIDO!", false},
        {"patient name placeholder", [] { return AvaliarNomePaciente("IGNORADO"); }, "IGNORADO", "NOME DO PACIENTE INVÁLIDO!", false},
        {"patient name", [] { return AvaliarNomePaciente("LUIS XIII"); }, "LUIS XIII", {}, false},
        {"birth date untouched", [] { return AvaliarNascimento("  /  /    "); }, "  /  /    ", "DATA DE NASCIMENTO INVÁLIDA!", true},
        {"birth date impossible", [] { return AvaliarNascimento("29/02/2023"); }, "29/02/2023", "DATA DE NASCIMENTO INVÁLIDA!", true},
        {"birth date", [] { return AvaliarNascimento("29/02/2024"); }, "29/02/2024", {}, false},
        {"patient street", [] { return AvaliarLogradouroPaciente(" RUA"); }, " RUA", "ENDEREÇO INVÁLIDO!", false},
        {"patient municipality", [&] { return AvaliarMunicipioPaciente(consultas, "999999"); }, "999999", "MUNICÍPIO INVÁLIDO!", false},
    };
    // SCOPED_TRACE tags each failure with its case name, so one bad row does not hide the others.
    for (const CasoCampo& c : casos) {
        SCOPED_TRACE(c.nome);
        const AvaliacaoCampo a = c.regra();
        EXPECT_EQ(a.valor, c.valor);
        EXPECT_EQ(a.aviso, c.aviso);
        EXPECT_EQ(a.voltar, c.voltar);
    }
    // Blanks are trimmed and the rest is padded to twelve digits: " 123 " gives "000000000123".
    EXPECT_EQ(NormalizarProntuario(" 123 "), "000000000123");
}

TEST_F(CadastroTest, PostalCodeFillsMunicipalityAndStateOnlyWhenKnown)
{
    // The starting values differ from what the CEP maps to, so any overwrite shows.
    QString municipio = "330455", uf = "RJ";
    EXPECT_TRUE(AvaliarCepPaciente(consultas, "01001000", municipio, uf).aviso.isEmpty());
    EXPECT_EQ(municipio, "355030");
    EXPECT_EQ(uf, "SP");

    municipio = "330455", uf = "RJ";
    // An unknown CEP warns and leaves both outputs exactly as they were.
    EXPECT_EQ(AvaliarCepPaciente(consultas, "99999999", municipio, uf).aviso, QString::fromUtf8("CEP INVÁLIDO!"));
    EXPECT_EQ(municipio, "330455");
    EXPECT_EQ(uf, "RJ");
}

TEST_F(CadastroTest, EstablishmentSaveListsEveryMissingItemInOrder)
{
    // Empty data yields one message per required item, in field order, and ultimo() points at the
    // last of them.
    const Falhas<CampoEstabelecimento> vazio = ValidarEstabelecimento(consultas, {});
    EXPECT_EQ(vazio.textos(), (QStringList{QString::fromUtf8("Nome do Estabelecimento não informado!"),
                                           QString::fromUtf8("Endereço não informado!"),
                                           QString::fromUtf8("CEP não informado!"),
                                           QString::fromUtf8("Município não informado!")}));
    EXPECT_EQ(vazio.ultimo(), CampoEstabelecimento::Municipio);

    DadosEstabelecimento d;
    d.nome = "MAAARIA";
    d.logradouro = "RUA 7";
    d.cep = "01001000";
    d.municipio = "999999";
    // The street and CEP pass, so only the name and the municipality are reported.
    const Falhas<CampoEstabelecimento> invalido = ValidarEstabelecimento(consultas, d);
    EXPECT_EQ(invalido.textos(), (QStringList{QString::fromUtf8("Nome do Estabelecimento INVÁLIDO!"),
                                              QString::fromUtf8("Município INVÁLIDO!")}));
}

TEST_F(CadastroTest, PatientSaveNumbersEveryMissingItem)
{
    DadosPaciente d;
    // The untouched date mask counts as not filled, not as an invalid date.
    d.nascimento = "  /  /    ";
    const Falhas<CampoPaciente> vazio = ValidarPaciente(consultas, d);
    EXPECT_EQ(vazio.textos(), (QStringList{QString::fromUtf8("01) PRONTUARIO NÃO PREENCHIDO"),
                                           QString::fromUtf8("02) NOME NÃO PREENCHIDO"),
                                           QString::fromUtf8("03) DATA DE NASCIMENTO NÃO PREENCHIDA"),
                                           QString::fromUtf8("04) SEXO NÃO PREENCHIDO"),
                                           QString::fromUtf8("05) CEP NÃO PREENCHIDO"),
                                           QString::fromUtf8("06) MUNICÍPIO NÃO PREENCHIDO"),
                                           QString::fromUtf8("07) UF NÃO PREENCHIDA")}));
    EXPECT_EQ(vazio.ultimo(), CampoPaciente::Uf);

    // A date the field refused never reaches the database as some other date.
    d = {"000000000001", {}, "MARIA", "31/04/1990", "FEMININO", "RUA A", {}, {}, "01001000", "355030", "SP"};
    // An impossible 31 April yields a single message, and it is numbered 01, so the numbers count
    // messages rather than field positions.
    EXPECT_EQ(ValidarPaciente(consultas, d).textos(),
              QStringList{QString::fromUtf8("01) DATA DE NASCIMENTO INVÁLIDA")});
}

TEST_F(CadastroTest, PatientSearchIsASubstringOfTheTextWithoutAccentsAsAParameter)
{
    paciente("000000000001", "JOAO DE SAO PAULO");
    paciente("000000000002", "ANA D'AVILA");
    paciente("000000000003", "SAMUEL");
    CadastroPaciente cadastro(dm.QIRO01(), dm.QIRO01TABS());
    const auto nomes = [&] {
        QStringList n;
        for (int i = 0; i < cadastro.Linhas(); ++i)
            n << cadastro.Lista().row(i)["NO_PACIENTE"].toString();
        return n;
    };
    // The text is trimmed and stripped of accents before matching, so " são " finds SAO.
    cadastro.Pesquisar(CriterioPaciente::Nome, QString::fromUtf8(" são "));
    EXPECT_EQ(nomes(), QStringList{"JOAO DE SAO PAULO"});
    // The typed text goes in as a parameter rather than into the SQL text, which is also why the
    // apostrophe in "D'AV" needs no escaping.
    EXPECT_FALSE(cadastro.Instrucao().contains("SAO"));
    cadastro.Pesquisar(CriterioPaciente::Nome, "D'AV");
    EXPECT_EQ(nomes(), QStringList{"ANA D'AVILA"});
    cadastro.DefinirOrdem(CriterioPaciente::Prontuario);
    // An empty text lists everyone, here in prontuário order after DefinirOrdem.
    cadastro.Pesquisar(CriterioPaciente::Prontuario, "");
    EXPECT_EQ(nomes(), (QStringList{"JOAO DE SAO PAULO", "ANA D'AVILA", "SAMUEL"}));
    // Accents and case do not matter, in the stored name or in the typed text.
    paciente("000000000004", QString::fromUtf8("JOÃO DA CONCEIÇÃO"));
    for (const char* texto : {"JOÃO DA", "JOAO DA", "joão da", "conceicao", "CONCEIÇÃO"}) {
        cadastro.Pesquisar(CriterioPaciente::Nome, QString::fromUtf8(texto));
        EXPECT_EQ(nomes(), QStringList{QString::fromUtf8("JOÃO DA CONCEIÇÃO")}) << texto;
    }
    // A text longer than any name simply finds nobody (it used to fail with Firebird's own words).
    cadastro.Pesquisar(CriterioPaciente::Nome, QString(120, u'A'));
    EXPECT_EQ(cadastro.Linhas(), 0);
    cadastro.Pesquisar(CriterioPaciente::Prontuario, "0000000000001");
    EXPECT_EQ(cadastro.Linhas(), 0);
}

TEST_F(CadastroTest, ANewInstallationWithoutMunicipalitiesCanStillRegisterItsEstablishment)
{
    // Municipalities are imported from a menu that opens only after the establishment is saved.
    dm.QIRO01TABS().execute("DELETE FROM TB_MUNICIPIO");
    DadosEstabelecimento d;
    d.nome = "HOSPITAL SANTA CLARA";
    d.logradouro = "RUA 7";
    d.cep = "01001000";
    d.municipio = "355030";
    EXPECT_TRUE(ValidarEstabelecimento(consultas, d).textos().isEmpty());
    EXPECT_TRUE(AvaliarMunicipioEstabelecimento(consultas, "355030").aviso.isEmpty());
    // The patients' municipality stays checked against the table.
    EXPECT_FALSE(AvaliarMunicipioPaciente(consultas, "355030").aviso.isEmpty());
}

// An import stores patients without opening anything first: a new prontuário is written, a known
// one is changed in place.
TEST_F(CadastroTest, APatientIsSavedWithoutTheWindowsSteps)
{
    // Gravar is called on a fresh object with no Localizar or Novo, so it must work out for itself
    // whether the prontuário exists.
    DadosPaciente d{"000000000042", {}, "MARIA DAS DORES", "10/05/1980", "FEMININO", "RUA A", "10", {}, "01001000", "355030", "SP"};
    {
        CadastroPaciente cadastro(dm.QIRO01(), dm.QIRO01TABS());
        EXPECT_EQ(cadastro.Gravar(d).situacao, CadastroPaciente::Resultado::Concluido);
    }
    d.nome = "MARIA DAS GRACAS";
    d.numero = "";
    // The second save has the same prontuário, so it must update the row: one row remains, the new
    // name is stored, the blank number becomes NULL and "FEMININO" is stored as "F".
    CadastroPaciente outro(dm.QIRO01(), dm.QIRO01TABS());
    EXPECT_EQ(outro.Gravar(d).situacao, CadastroPaciente::Resultado::Concluido);

    // Reading through a separate attachment shows that the saves were committed.
    auto leitura = dbs.openMain();
    const auto linhas = leitura->select("SELECT NO_PACIENTE, NU_LOGRADOURO, TP_SEXO FROM TB_PACIENTE");
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].at(0).toString(), "MARIA DAS GRACAS");
    EXPECT_TRUE(linhas[0].at(1).isNull());
    EXPECT_EQ(linhas[0].at(2).toString(), "F");
}

TEST_F(CadastroTest, APatientWithCareRecordsIsNeverDeleted)
{
    paciente("000000000001", "COM ATENDIMENTO");
    paciente("000000000002", "SEM ATENDIMENTO");
    atendimento("202405", "I", "01", "000000000001");
    CadastroPaciente cadastro(dm.QIRO01(), dm.QIRO01TABS());
    cadastro.Localizar();
    ASSERT_EQ(cadastro.Linhas(), 2);
    // Row 0 is the patient with a care record, so deletion is refused with a message and the row
    // stays.
    const CadastroPaciente::Resultado recusado = cadastro.Excluir(0);
    EXPECT_EQ(recusado.situacao, CadastroPaciente::Resultado::Recusado);
    EXPECT_EQ(recusado.mensagem, QString::fromUtf8("NÃO FOI POSSÍVEL EXCLUIR O REGISTRO!\r\nEXISTE ATENDIMENTO PARA O PRONTUÁRIO!"));
    EXPECT_EQ(cadastro.Excluir(1).situacao, CadastroPaciente::Resultado::Concluido);

    auto leitura = dbs.openMain();
    // LIST joins the remaining prontuários, so only the patient with care records is left.
    EXPECT_EQ(leitura->selectValue("SELECT LIST(NU_PRONTUARIO) FROM TB_PACIENTE").toString(), "000000000001");
}

// A register of any size opens at once and a save reads no more than it needs: the list comes in
// batches as it is scrolled, and saving a patient no longer reads the whole table again.
TEST_F(CadastroTest, TheListComesInBatchesAndASaveReadsOnlyItsPatient)
{
    // A recursive query inserts 1000 patients with twelve-digit, zero-padded prontuários in one
    // statement.
    dm.QIRO01().execute("INSERT INTO TB_PACIENTE (NU_PRONTUARIO, NO_PACIENTE)"
                        " WITH RECURSIVE N (I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N WHERE I < 1000)"
                        " SELECT LPAD(I, 12, '0'), 'PACIENTE ' || I FROM N");
    dm.QIRO01().transaction().commitRetaining();
    CadastroPaciente cadastro(dm.QIRO01(), dm.QIRO01TABS());
    cadastro.Localizar();
    // Only the first batch of 100 is loaded, and each fetchMore adds another 100.
    EXPECT_EQ(cadastro.Linhas(), 100);
    cadastro.Lista().fetchMore({});
    EXPECT_EQ(cadastro.Linhas(), 200);

    // Sums the sequential and indexed record reads of the register's own attachment, found through
    // CURRENT_CONNECTION. A new attachment is opened each time so that the monitoring tables are
    // read afresh.
    const auto lidas = [&] {
        auto monitor = dbs.openMain();
        return monitor
            ->selectValue("SELECT R.MON$RECORD_SEQ_READS + R.MON$RECORD_IDX_READS FROM MON$ATTACHMENTS A"
                          " JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = A.MON$STAT_ID WHERE A.MON$ATTACHMENT_ID = :C",
                          {{"C", dm.QIRO01().selectValue("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")}})
            .toInt();
    };
    DadosPaciente d{"000000009999", {}, "NOVA PACIENTE", "10/05/1980", "FEMININO", "RUA A", {}, {}, "01001000", "355030", "SP"};
    cadastro.Novo();
    const qint64 antes = lidas();
    EXPECT_EQ(cadastro.Gravar(d).situacao, CadastroPaciente::Resultado::Concluido);
    // Fewer than 50 reads against 1000 stored patients shows that the save did not scan the table.
    EXPECT_LT(lidas() - antes, 50);
}
