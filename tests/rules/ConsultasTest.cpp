#include "rules/UFuncoes.h"
#include "support/RecordingPresenter.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

using namespace UFuncoes;

namespace {

// One pair of databases for the suite: the questions only read the fixture.
class ConsultasTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        dbs = new TestDatabases;
        tabs = dbs->openReference().release();
        principal = dbs->openMain().release();
        carregarReferencia(*tabs);
        carregarPrincipal(*principal);
        consultas = new Consultas(*tabs, *principal);
    }

    static void TearDownTestSuite()
    {
        delete consultas;
        delete principal;
        delete tabs;
        delete dbs;
    }

    static void carregarReferencia(db::Connection& c)
    {
        const char* procedimentos[][6] = {
            // code, first and last competence, sex, kind, name
            {"0301000001", "200801", "999999", "I", "N", "GENERICO"},
            {"0301010072", "202401", "202412", "I", "S", "CONSULTA"},
            {"0301010072", "202501", "202501", "I", "S", "CONSULTA"},
            {"0310010039", "202401", "202501", "F", "S", "PARTO NORMAL"},
            {"0409010030", "202401", "202501", "M", "S", "PROSTATA"},
            {"0201010011", "202401", "202501", "N", "S", "BIOPSIA"},
            {"XY00000001", "202401", "202501", "I", "S", "MAIUSCULO"},
            {"zz00000001", "202401", "202501", "I", "N", "minusculo"},
        };
        for (const auto& p : procedimentos)
            c.execute("INSERT INTO TB_PROCEDIMENTO (CO_PROCEDIMENTO, CMPT_INICIAL, CMPT_FINAL, TP_SEXO, TP_ZYV, NO_PROCEDIMENTO) "
                      "VALUES (:C, :I, :F, :S, :Z, :N)",
                      {{"C", p[0]}, {"I", p[1]}, {"F", p[2]}, {"S", p[3]}, {"Z", p[4]}, {"N", p[5]}});

        const char* cids[][4] = {
            {"0301010072", "A01", "202401", "S"},
            {"0301010072", "B02", "202401", "N"},
            {"0301010072", "C03", "202401", nullptr},
        };
        for (const auto& r : cids)
            c.execute("INSERT INTO RL_PROCEDIMENTO_CID VALUES (:P, :C, :I, '202412', :S)",
                      {{"P", r[0]}, {"C", r[1]}, {"I", r[2]}, {"S", r[3] ? db::Value(r[3]) : db::Value()}});
        c.execute("INSERT INTO TB_CID (CO_CID, DS_CID) VALUES ('A01', 'FEBRE TIFOIDE')");
        c.execute("INSERT INTO RL_PROCEDIMENTO_REGISTRO VALUES ('0301010072', '01', '202401', '202412')");
        c.execute("INSERT INTO RL_PROCEDIMENTO_MODALIDADE VALUES ('0301010072', '01', '202401', '202412')");
        c.execute("INSERT INTO RL_PROCEDIMENTO_DETALHE VALUES ('0201010011', '048', '202401', '202412')");
        c.execute("INSERT INTO TB_MUNICIPIO VALUES ('355030', :N, 'SP')", {{"N", QString::fromUtf8("SÃO PAULO")}});
        c.execute("INSERT INTO TB_FONTE_REMUNERACAO VALUES ('01', :D)", {{"D", QString::fromUtf8("SAÚDE SUPLEMENTAR")}});
        c.execute("INSERT INTO TB_OPERADORA (CO_OPERADORA, NU_CNPJ, NO_OPERADORA) VALUES ('123456', '11222333000181', :N)",
                  {{"N", QString::fromUtf8("D'OR SAÚDE")}});
        c.transaction().commit();
    }

    static void carregarPrincipal(db::Connection& c)
    {
        const QString joana = QString::fromUtf8("JOANA D'ARC");
        const struct
        {
            const char* prontuario;
            const char* qev;
            QString nome;
            QDate nascimento;
            const char* sexo;
        } pacientes[] = {
            {"000000000001", "291417776310002", "MARIA DA SILVA", {1980, 5, 10}, "F"},
            {"000000000002", "291417776310002", "MARIA DA SILVA", {1980, 5, 10}, "F"},
            {"000000000003", nullptr, "JOSE SOUZA", {1990, 1, 1}, "M"},
            {"000000000004", nullptr, "JOSE SOUZA", {1990, 1, 1}, "M"},
            {"000000000005", "728921840110704", joana, {1412, 1, 6}, "F"},
        };
        for (const auto& p : pacientes)
            c.execute("INSERT INTO TB_PACIENTE (NU_PRONTUARIO, NU_QEV, NO_PACIENTE, DT_NASCIMENTO, TP_SEXO, CO_CEP) "
                      "VALUES (:P, :Q, :N, :D, :S, '01001000')",
                      {{"P", p.prontuario}, {"Q", p.qev ? db::Value(p.qev) : db::Value()}, {"N", p.nome},
                       {"D", p.nascimento}, {"S", p.sexo}});
        c.execute("INSERT INTO TB_VRAK_REGRA VALUES ('1234560', '0914', '202401', '202412')");
        c.transaction().commit();
    }

    static TestDatabases* dbs;
    static db::Connection* tabs;
    static db::Connection* principal;
    static Consultas* consultas;
};

TestDatabases* ConsultasTest::dbs = nullptr;
db::Connection* ConsultasTest::tabs = nullptr;
db::Connection* ConsultasTest::principal = nullptr;
Consultas* ConsultasTest::consultas = nullptr;

} // namespace

TEST_F(ConsultasTest, ExisteRegistroAndBuscarCampoBindTheValue)
{
    EXPECT_TRUE(consultas->ExisteRegistro("TB_CID", "CO_CID", "A01"));
    EXPECT_FALSE(consultas->ExisteRegistro("TB_CID", "CO_CID", "B02"));
    EXPECT_FALSE(consultas->ExisteRegistro("TB_CID", "CO_CID", "A01' OR 'X'='X"));
    EXPECT_FALSE(consultas->ExisteRegistro("TB_MUNICIPIO", "CO_MUNICIPIO", "3550308")); // longer than the column
    EXPECT_TRUE(consultas->ExisteRegistro("TB_OPERADORA", "CO_OPERADORA", "123456"));

    QString nome = "ANTERIOR";
    consultas->BuscarCampo("TB_OPERADORA", " CO_OPERADORA ", "NO_OPERADORA", nome, "123456");
    EXPECT_EQ(nome, QString::fromUtf8("D'OR SAÚDE"));
    consultas->BuscarCampo("TB_FONTE_REMUNERACAO", "CO_FONTE_REMUNERACAO", "DS_FONTE_REMUNERACAO", nome, "01");
    EXPECT_EQ(nome, QString::fromUtf8("SAÚDE SUPLEMENTAR"));
    consultas->BuscarCampo("TB_FONTE_REMUNERACAO", "CO_FONTE_REMUNERACAO", "DS_FONTE_REMUNERACAO", nome, "0'");
    EXPECT_EQ(nome, "");
}

TEST_F(ConsultasTest, NamesThatAreNotPlainSqlNamesAreRefused)
{
    EXPECT_THROW(consultas->ExisteRegistro("TB_CID; DELETE FROM TB_CID", "CO_CID", "A01"), db::Error);
    EXPECT_THROW(consultas->ExisteRegistro("TB_CID", "CO_CID = CO_CID OR CO_CID", "A01"), db::Error);
    QString valor;
    EXPECT_THROW(consultas->BuscarCampo("TB_CID", "CO_CID", "(SELECT 1 FROM RDB$DATABASE)", valor, "A01"), db::Error);
    EXPECT_THROW(consultas->BuscarCampo("", "CO_CID", "DS_CID", valor, "A01"), db::Error);
    EXPECT_TRUE(consultas->ExisteRegistro("TB_CID", "CO_CID", "A01"));
}

TEST_F(ConsultasTest, LocalizarProcedimentoFindsTheFirstCodeWithThePrefix)
{
    const struct
    {
        const char* codigo;
        bool achado;
        const char* tipo;
    } casos[] = {
        {"0301", true, "N"},       // generic 0301000001 comes first in code order
        {"0301010072", true, "S"},
        {"03010100", true, "S"},
        {"xy", true, "S"},         // case is ignored both ways
        {"ZZ0", true, "N"},
        {"0302", false, ""},
        {"0301010072X", false, ""},
        {"03'01", false, ""},
    };
    RecordingPresenter presenter;
    for (const auto& c : casos) {
        QString tipo = "?";
        EXPECT_EQ(consultas->LocalizarProcedimento(c.codigo, tipo), c.achado) << c.codigo;
        EXPECT_EQ(tipo, c.tipo) << c.codigo;
    }
    EXPECT_TRUE(presenter.boxes.empty());
}

TEST_F(ConsultasTest, DatabaseErrorsReachTheCallerWithoutABox)
{
    RecordingPresenter presenter;
    db::Connection fechada;
    Consultas semBanco(fechada, fechada);
    QString tipo = "S";
    EXPECT_THROW(semBanco.LocalizarProcedimento("0301", tipo), db::Error);
    EXPECT_THROW(semBanco.PacienteDuplicado("1", "A", "01/01/2000", tipo, "2", "3", "F"), db::Error);
    EXPECT_TRUE(presenter.boxes.empty());
}

// Each question is prepared once for the life of its owner, however often it is asked: the
// attachment's monitoring table lists one statement per question text.
TEST_F(ConsultasTest, EachQuestionIsPreparedOnce)
{
    auto referencia = dbs->openReference();
    Consultas propria(*referencia, *principal);
    for (int i = 0; i < 50; ++i) {
        propria.ProcedimentoCompativelSexo("0310010039", "202406", i % 2 ? "F" : "M");
        propria.ExisteMunicipio(i % 2 ? "355030" : "355031");
    }
    const db::Value conexao = referencia->selectValue("SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    db::Connection monitor;
    monitor.open(tabs->params());
    const auto preparadas = [&](const char* trecho) {
        return monitor
            .selectValue("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = :C AND MON$SQL_TEXT CONTAINING :T",
                         {{"C", conexao}, {"T", trecho}})
            .toInt();
    };
    EXPECT_EQ(preparadas("SELECT FIRST 1 TP_SEXO FROM TB_PROCEDIMENTO"), 1);
    EXPECT_EQ(preparadas("FROM TB_MUNICIPIO WHERE CO_MUNICIPIO"), 1);
}

TEST_F(ConsultasTest, ProcedimentoCompativelSexoInTheCompetence)
{
    const struct
    {
        const char* procedimento;
        const char* competencia;
        const char* sexo;
        bool compativel;
    } casos[] = {
        {"0310010039", "202406", "F", true},  {"0310010039", "202406", "M", false},
        {"0301010072", "202406", "M", true},  {"0201010011", "202406", "F", true},
        {"0301010072", "202412", "F", true},  {"0301010072", "202501", "M", true},
        {"0310010039", "202312", "F", false}, {"0301010072", "202502", "M", false},
        {"0301010072", "202502", "F", false}, {"0301010072", "202312", "", false},
        {"9999999999", "202406", "", false},  {"0409010030", "202406", "F'", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(consultas->ProcedimentoCompativelSexo(c.procedimento, c.competencia, c.sexo), c.compativel)
            << c.procedimento << " " << c.competencia << " " << c.sexo;
}

TEST_F(ConsultasTest, ProcedimentoCompativelCidWithoutRestrictionIsCompatible)
{
    const struct
    {
        const char* cid;
        const char* principal;
        const char* competencia;
        bool compativel;
    } casos[] = {
        {"A01", "S", "202406", true},   {"A01", "S", "202401", true},    {"A01", "S", "202412", true},
        {"B02", "S", "202406", false},  {"B02", "", "202406", true},     {"B02", " ", "202406", true},
        {"C03", "", "202406", true},    {"C03", "N", "202406", false},   {"Z99", "", "202406", false},
        {"", "S", "202406", false},     {"", "S", "202501", true},       {"Z99", "S", "202312", true},
        {"A'01", "S", "202406", false}, {"A01", "S'", "202406", true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(consultas->ProcedimentoCompativelCid("0301010072", c.cid, c.principal, c.competencia), c.compativel)
            << c.cid << " [" << c.principal << "] " << c.competencia;
    // No relation at all: any CID, even one missing from TB_CID.
    EXPECT_TRUE(consultas->ProcedimentoCompativelCid("0310010039", "ZZZZ", "S", "202406"));
}

TEST_F(ConsultasTest, RelationsOfInstrumentModalityAndDetail)
{
    EXPECT_TRUE(consultas->ProcedimentoCompativelRegistro("0301010072", "01"));
    EXPECT_FALSE(consultas->ProcedimentoCompativelRegistro("0301010072", "02"));
    EXPECT_FALSE(consultas->ProcedimentoCompativelRegistro("0301010072", "0'1"));

    // Modality: only the exact competence of the import.
    EXPECT_TRUE(consultas->ProcedimentoCompativelModalidade("0301010072", "01", "202401"));
    EXPECT_FALSE(consultas->ProcedimentoCompativelModalidade("0301010072", "01", "202406"));
    EXPECT_FALSE(consultas->ProcedimentoCompativelModalidade("0301010072", "02", "202401"));

    EXPECT_TRUE(consultas->ProcedimentoCompativelDetalhe("0201010011", "202406", "048"));
    EXPECT_TRUE(consultas->ProcedimentoCompativelDetalhe("0201010011", "202412", "048"));
    EXPECT_FALSE(consultas->ProcedimentoCompativelDetalhe("0201010011", "202501", "048"));
    EXPECT_FALSE(consultas->ProcedimentoCompativelDetalhe("0201010011", "202406", "049"));

    EXPECT_TRUE(consultas->ExisteProcedimentoGenerico("0301000001"));
    EXPECT_FALSE(consultas->ExisteProcedimentoGenerico("0301010072"));
    EXPECT_FALSE(consultas->ExisteProcedimentoGenerico("0301'"));
}

TEST_F(ConsultasTest, MunicipioFonteAndOperadora)
{
    EXPECT_TRUE(consultas->ExisteMunicipio("355030"));
    EXPECT_FALSE(consultas->ExisteMunicipio("355031"));
    EXPECT_FALSE(consultas->ExisteMunicipio("35'030"));
    EXPECT_TRUE(consultas->ExisteFonteRemuneracao("01"));
    EXPECT_FALSE(consultas->ExisteFonteRemuneracao("99"));

    const struct
    {
        const char* codigo;
        bool valida;
    } operadoras[] = {
        {"", true},         {"   ", true},     {"0", true},       {"000000", true}, {"123456", true},
        {"654321", false},  {"0000000", false}, {" 123456", false}, {"D'OR", false},
    };
    for (const auto& o : operadoras)
        EXPECT_EQ(consultas->OperadoraValida(o.codigo), o.valida) << "[" << o.codigo << "]";
}

TEST(RegistroAnsIndevido, OnlyAnOperatorWithAPaymentSourceOtherThan01)
{
    const struct
    {
        const char* operadora;
        const char* fonte;
        bool indevido;
    } casos[] = {
        {"123456", "02", true}, {"000000", "02", false}, {"", "02", false},
        {"  ", "02", false},    {"123456", "01", false}, {"000000", "01", false},
    };
    for (const auto& c : casos) {
        QString mensagem = "ANTERIOR";
        EXPECT_EQ(RegistroAnsIndevido(c.operadora, c.fonte, mensagem), c.indevido) << c.operadora << " " << c.fonte;
        EXPECT_EQ(mensagem, c.indevido ? QString::fromUtf8("REGISTRO ANS NÃO PODE SER PREENCHIDO") : "ANTERIOR");
    }
}

TEST_F(ConsultasTest, PacienteDuplicadoNeverReportsThePatientItself)
{
    const QString maria = "MARIA DA SILVA";
    QString achado;
    EXPECT_TRUE(consultas->PacienteDuplicado("291417776310002", maria, "10/05/1980", achado, "000000000001", "01001000", "FEMININO"));
    EXPECT_EQ(achado, "000000000002");
    EXPECT_TRUE(consultas->PacienteDuplicado("291417776310002", maria, "10/05/1980", achado, "000000000002", "01001000", "F"));
    EXPECT_EQ(achado, "000000000001");

    const QString joana = QString::fromUtf8("JOANA D'ARC");
    achado = "NENHUM";
    EXPECT_FALSE(consultas->PacienteDuplicado("728921840110704", joana, "06/01/1412", achado, "000000000005", "01001000", "F"));
    EXPECT_EQ(achado, "NENHUM");
    EXPECT_TRUE(consultas->PacienteDuplicado("728921840110704", joana, "06/01/1412", achado, "000000000099", "01001000", "F"));
    EXPECT_EQ(achado, "000000000005");

    // Patients without a QEV never match, nor does any other difference.
    EXPECT_FALSE(consultas->PacienteDuplicado("", "JOSE SOUZA", "01/01/1990", achado, "000000000099", "01001000", "M"));
    EXPECT_FALSE(consultas->PacienteDuplicado("291417776310002", maria, "10/05/1980", achado, "000000000099", "01001000", "MASCULINO"));
    EXPECT_FALSE(consultas->PacienteDuplicado("291417776310002", maria, "11/05/1980", achado, "000000000099", "01001000", "F"));
    EXPECT_FALSE(consultas->PacienteDuplicado("291417776310002", maria, "10/05/1980", achado, "000000000099", "01001001", "F"));
    EXPECT_FALSE(consultas->PacienteDuplicado("291417776310002", maria, "  /  /    ", achado, "000000000099", "01001000", "F"));
}

TEST_F(ConsultasTest, EstabelecimentoAderiuRegraIgnoresTheCompetenceRange)
{
    EXPECT_TRUE(consultas->EstabelecimentoAderiuRegra("0914", "1234560"));
    EXPECT_FALSE(consultas->EstabelecimentoAderiuRegra("0915", "1234560"));
    EXPECT_FALSE(consultas->EstabelecimentoAderiuRegra("0914", "7654321"));
    EXPECT_FALSE(consultas->EstabelecimentoAderiuRegra("0914", "1234560' OR '1'='1"));
}

TEST_F(ConsultasTest, UltimaCompetenciaTabelaIsTheLatestImported)
{
    QString competencia;
    consultas->UltimaCompetenciaTabela(competencia);
    EXPECT_EQ(competencia, "202501");

    TestDatabases vazias;
    auto semTabela = vazias.openReference();
    auto semPrincipal = vazias.openMain();
    competencia = "202501";
    Consultas(*semTabela, *semPrincipal).UltimaCompetenciaTabela(competencia);
    EXPECT_EQ(competencia, "");
}

TEST_F(ConsultasTest, ZerarIdThenProximoIdGivesOne)
{
    auto outroCliente = dbs->openMain();
    db::Generator daqui(*principal, "GEN_DUPLICADO_SEQ");
    db::Generator dali(*outroCliente, "GEN_DUPLICADO_SEQ");
    const qint64 primeiro = ProximoId(daqui);
    EXPECT_EQ(ProximoId(dali), primeiro + 1);
    ZerarId(daqui);
    EXPECT_EQ(ProximoId(daqui), 1);
    // The reset counts for every client at once and outlives the main transaction.
    EXPECT_EQ(ProximoId(dali), 2);
    principal->transaction().rollback();
    outroCliente->transaction().commit();
    EXPECT_EQ(ProximoId(daqui), 3);
}

// A key of 0 would be written as a record's key: a generator that cannot be read is an error the
// caller sees, and the window shows its box.
TEST_F(ConsultasTest, GeneratorFailuresAreErrorsNeverZero)
{
    RecordingPresenter presenter;
    db::Generator inexistente(*principal, "GEN_NAO_EXISTE");
    EXPECT_THROW(db::Generator(*principal, "GEN_ATENDIMENTO_SEQ,1) FROM RDB$DATABASE --"), db::Error);
    try {
        ProximoId(inexistente);
        FAIL() << "no error";
    } catch (const ErroGerador& e) {
        EXPECT_EQ(e.text(), "ERRO AO CAPTURAR O ID!");
        EXPECT_TRUE(e.motivo().contains("GEN_NAO_EXISTE")) << e.motivo().toStdString();
        MostrarErroGerador(e);
    }
    try {
        ZerarId(inexistente);
        FAIL() << "no error";
    } catch (const ErroGerador& e) {
        EXPECT_EQ(e.text(), "ERRO AO ZERAR O ID!");
    }
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].title, "ERRO");
    EXPECT_EQ(presenter.boxes[0].icon, MessageIcon::Error);
    EXPECT_EQ(presenter.boxes[0].buttons, std::vector<MessageButton>({MessageButton::Ok, MessageButton::Cancel}));
    // The main transaction stays usable after the failures.
    db::Generator atendimento(*principal, "GEN_ATENDIMENTO_SEQ");
    EXPECT_GT(ProximoId(atendimento), 0);
}
