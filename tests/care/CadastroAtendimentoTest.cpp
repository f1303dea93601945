/*
 * Tests of saving, loading, editing and deleting care records through CadastroAtendimento, and of
 * the columns that ColunasIndividual and ColunasConsolidado derive. Many checks read through a
 * second connection from dbs.openMain(), so that they see only what a save committed. Record
 * numbers start at 101 because of the fixture's generator, and the fixture already holds three
 * records. That is why the counts below expect 3 or 4.
 */
#include "AtendimentoTeste.h"

#include "rules/Convencoes.h"

namespace {

// Looks up a parameter by its name. A missing column records a test failure and returns an empty
// Value, so the rest of the test still runs.
db::Value coluna(const db::Params& p, const char* nome)
{
    for (const auto& [n, v] : p)
        if (n == QLatin1String(nome))
            return v;
    ADD_FAILURE() << "sem a coluna " << nome;
    return {};
}

} // namespace

// The columns a save derives from what was typed.
TEST_F(AtendimentoTeste, SaveDerivesItsColumnsFromWhatWasTyped)
{
    // The lookups use both connections, and the rules use them with the fixture's establishment
    // and connection date.
    UFuncoes::Consultas consultas(dm.QIRO01TABS(), dm.QIRO01());
    RegrasAtendimento regras(consultas, contexto());

    // Ambulatory: discharge on the admission day, reason "18", no UTI days, competence of March.
    DadosAtendimento a = valido();
    // A blank secondary CID and a leftover generic description: both must come out as NULL below.
    a.cidSecundario = " ";
    a.descricaoGenerico = "SOBRA";
    // The record must pass validation before its columns are derived; ASSERT ends the test if it
    // does not.
    ASSERT_TRUE(regras.ValidarAtendimento(a).vazia());
    // The second argument is what gets written to TP_ZYV.
    db::Params p = ColunasIndividual(a, "S");
    // Admission 15/03/2024 gives competence "202403", and the discharge takes the admission day.
    EXPECT_EQ(coluna(p, "DT_CMPT").toString(), "202403");
    EXPECT_EQ(coluna(p, "DT_SAIDA").toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(coluna(p, "CO_MOTIVO_SAIDA").toString(), "18");
    EXPECT_EQ(coluna(p, "QT_DIAS").toInt(), 0);
    EXPECT_EQ(coluna(p, "ST_ATENDIMENTO").toString(), "0");
    // A new record is stored with status "0" and information type "D".
    EXPECT_EQ(coluna(p, "TP_INFORMACAO").toString(), "D");
    EXPECT_EQ(coluna(p, "TP_ZYV").toString(), "S");
    EXPECT_TRUE(coluna(p, "DS_PROCEDIMENTO_GENERICO").isNull()); // a table procedure has no description
    for (const char* vazia : {"CO_OPERADORA", "NU_CNPJ", "NU_CNPJ_FONTE_REMUNERACAO", "CO_CID_SECUNDARIO", "NU_TISS",
                              "CO_BENEFICIARIO", "NU_DOCUMENTO_OBITO"})
        EXPECT_TRUE(coluna(p, vazia).isNull()) << vazia;
    // With no DNV typed, the count is 0 rather than NULL.
    EXPECT_EQ(coluna(p, "QT_REGISTRO_CIVIL").toInt(), 0);

    // Admitted in February, discharged in March: the competence of the discharge.
    a = parto({"111", "", "333"});
    p = ColunasIndividual(a, "S");
    EXPECT_EQ(coluna(p, "DT_CMPT").toString(), "202403");
    EXPECT_EQ(coluna(p, "DT_SAIDA").toDate(), QDate(2024, 3, 2));
    EXPECT_EQ(coluna(p, "CO_MOTIVO_SAIDA").toString(), "12");
    EXPECT_EQ(coluna(p, "QT_REGISTRO_CIVIL").toInt(), 2);
    EXPECT_EQ(DnvsGravadas(a), (QStringList{"111", "333"}));

    // Not discharged yet: the competence of the admission, no reason.
    a.saida = "  /  /    ";
    p = ColunasIndividual(a, "S");
    EXPECT_EQ(coluna(p, "DT_CMPT").toString(), "202402");
    EXPECT_TRUE(coluna(p, "DT_SAIDA").isNull());
    EXPECT_TRUE(coluna(p, "CO_MOTIVO_SAIDA").isNull());

    // A generic procedure keeps its description.
    a = valido();
    // A code outside the procedure table, saved with "N".
    a.procedimento = "9999999991";
    a.descricaoGenerico = "CIRURGIA X";
    p = ColunasIndividual(a, "N");
    EXPECT_EQ(coluna(p, "TP_ZYV").toString(), "N");
    EXPECT_EQ(coluna(p, "DS_PROCEDIMENTO_GENERICO").toString(), "CIRURGIA X");

    DadosConsolidado c = consolidadoValido();
    // The competence "032024" is reordered to year and month: "202403".
    p = ColunasConsolidado(c, false);
    EXPECT_EQ(coluna(p, "DT_CMPT").toString(), "202403");
    EXPECT_EQ(coluna(p, "QT_ATENDIMENTO").toInt(), 25);
    EXPECT_TRUE(coluna(p, "CO_OPERADORA").isNull());
    EXPECT_TRUE(coluna(p, "NU_PRONTUARIO").isNull());
    EXPECT_EQ(coluna(p, "TP_ZYV").toString(), "S");
}

// A new record with a new patient: the patient, the record and its DNVs are stored together under
// the next number, and the record loads back as it was typed.
TEST_F(AtendimentoTeste, SaveStoresPatientRecordAndDnvsAndLoadsThemBack)
{
    // The record store works on the main and tables connections, and its lookups feed the rules.
    CadastroAtendimento cadastro(dm.QIRO01(), dm.QIRO01TABS());
    RegrasAtendimento regras(cadastro.Consultas(), contexto());
    DadosAtendimento a = parto({"111", "", "333"});
    // A name with a single quote must be stored exactly as typed.
    a.paciente.nome = "JOANA D'ARC";

    const auto r = cadastro.GravarIndividual(regras, a, 0);
    // On failure, the message lists the validation lines.
    ASSERT_EQ(r.situacao, ResultadoGravacao<CampoAtendimento>::Concluido) << r.erros.linhas.join('\n').toStdString();
    EXPECT_EQ(r.sq, 101);
    // A second connection sees only committed data, so finding the rows proves the save was
    // committed.
    auto outra = dbs.openMain();
    const db::Row l = outra->select("SELECT * FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO = 101").at(0);
    EXPECT_EQ(l["TP_ATENDIMENTO"].toString(), "I");
    EXPECT_EQ(l["NU_PRONTUARIO"].toString(), "000000000123");
    EXPECT_EQ(l["QT_REGISTRO_CIVIL"].toInt(), 2);
    EXPECT_EQ(outra->selectValue("SELECT NO_PACIENTE FROM TB_PACIENTE WHERE NU_PRONTUARIO = '000000000123'").toString(),
              "JOANA D'ARC");
    // "FEMININO" is stored as "F".
    EXPECT_EQ(outra->selectValue("SELECT TP_SEXO FROM TB_PACIENTE WHERE NU_PRONTUARIO = '000000000123'").toString(), "F");
    // SQ_REGISTRO numbers the stored DNVs from 1 within the record, after the blank one is
    // dropped.
    EXPECT_EQ(outra->selectValue("SELECT LIST(R) FROM (SELECT SQ_REGISTRO || '=' || NU_DNV R FROM TB_REGISTRO_CIVIL"
                                 " WHERE SQ_ATENDIMENTO = 101 ORDER BY SQ_REGISTRO)")
                  .toString(),
              "1=111,2=333");

    const std::optional<AtendimentoCarregado> c = cadastro.CarregarIndividual(101);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->dados.admissao, "28/02/2024");
    EXPECT_EQ(c->dados.saida, "02/03/2024");
    EXPECT_EQ(c->dados.diasUti, "000");
    EXPECT_EQ(c->dados.dnv[0], "111");
    EXPECT_EQ(c->dados.dnv[1], "333");
    // Loaded DNVs come back packed to the front, with the blank at the end.
    EXPECT_EQ(c->dados.dnv[2], "");
    EXPECT_EQ(c->dados.paciente.nome, "JOANA D'ARC");
    EXPECT_EQ(c->tipoZyv, "S");
    // An unknown number gives an empty optional, and an individual record is not loaded as a
    // consolidated one.
    EXPECT_FALSE(cadastro.CarregarIndividual(999));
    EXPECT_FALSE(cadastro.CarregarConsolidado(101)); // not of that kind
}

// Editing keeps the number and kind, sets an exported record back to "new", replaces the DNVs and,
// when the procedure stops being a childbirth, removes them.
TEST_F(AtendimentoTeste, EditingResetsStatusAndReplacesOrRemovesDnvs)
{
    CadastroAtendimento cadastro(dm.QIRO01(), dm.QIRO01TABS());
    RegrasAtendimento regras(cadastro.Consultas(), contexto());
    DadosAtendimento a = parto({"1", "2", "3"});
    const qint64 sq = cadastro.GravarIndividual(regras, a, 0).sq;
    ASSERT_GT(sq, 0);
    // The record is marked as exported with status '3' directly; commitRetaining commits while
    // keeping the transaction open.
    dm.QIRO01().execute("UPDATE TB_ATENDIMENTO SET ST_ATENDIMENTO = '3' WHERE SQ_ATENDIMENTO = :SQ", {{"SQ", sq}});
    dm.QIRO01().transaction().commitRetaining();

    a = cadastro.CarregarIndividual(sq)->dados;
    // Two DNVs replace the three saved before.
    a.dnv = {"9", "8", "", "", ""};
    ASSERT_EQ(cadastro.GravarIndividual(regras, a, sq).situacao, ResultadoGravacao<CampoAtendimento>::Concluido);
    // After the edit, the status is back to "0" and the kind is still individual.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO = :SQ AND ST_ATENDIMENTO = '0'"
                     " AND TP_ATENDIMENTO = 'I'",
                     {{"SQ", sq}}),
              1);
    EXPECT_EQ(dm.QIRO01().selectValue("SELECT LIST(NU_DNV) FROM (SELECT NU_DNV FROM TB_REGISTRO_CIVIL"
                                      " WHERE SQ_ATENDIMENTO = :SQ ORDER BY SQ_REGISTRO)",
                                      {{"SQ", sq}})
                  .toString(),
              "9,8");

    // A procedure that is not a childbirth, with a CID and sex that let the record still pass
    // validation.
    a.procedimento = "0303010010";
    a.cidPrincipal = "A000";
    a.paciente.sexo = "MASCULINO";
    ASSERT_EQ(cadastro.GravarIndividual(regras, a, sq).situacao, ResultadoGravacao<CampoAtendimento>::Concluido);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_REGISTRO_CIVIL WHERE SQ_ATENDIMENTO = :SQ", {{"SQ", sq}}), 0);
    EXPECT_EQ(contar("SELECT QT_REGISTRO_CIVIL FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO = :SQ", {{"SQ", sq}}), 0);
    // The three fixture records plus this one show that the edit updated the record in place.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ATENDIMENTO"), 4); // no second record
}

// A failure anywhere in the save leaves nothing of it: not the patient, not the record, not a DNV.
TEST_F(AtendimentoTeste, AFailedSaveWritesNothing)
{
    CadastroAtendimento cadastro(dm.QIRO01(), dm.QIRO01TABS());
    RegrasAtendimento regras(cadastro.Consultas(), contexto());
    DadosAtendimento a = parto({"1", "2"});
    a.cidSecundario = "A0000"; // too long for its column: the record's INSERT fails after the patient's
    const auto r = cadastro.GravarIndividual(regras, a, 0);
    // The save fails with the generic error notice.
    EXPECT_EQ(r.situacao, ResultadoGravacao<CampoAtendimento>::Falhou);
    EXPECT_EQ(r.aviso.texto, "OCORREU UM ERRO INESPERADO!");
    EXPECT_EQ(r.aviso.titulo, "ERRO");
    auto outra = dbs.openMain();
    EXPECT_EQ(outra->selectValue("SELECT COUNT(*) FROM TB_PACIENTE WHERE NU_PRONTUARIO = '000000000123'").toInt(), 0);
    // Only the three fixture records remain.
    EXPECT_EQ(outra->selectValue("SELECT COUNT(*) FROM TB_ATENDIMENTO").toInt(), 3);
    EXPECT_EQ(outra->selectValue("SELECT COUNT(*) FROM TB_REGISTRO_CIVIL").toInt(), 0);

    // The same value corrected saves; nothing of the failed attempt is committed with it.
    a.cidSecundario.clear();
    EXPECT_EQ(cadastro.GravarIndividual(regras, a, 0).situacao, ResultadoGravacao<CampoAtendimento>::Concluido);
    // Two DNVs, not four, so nothing of the failed attempt was committed alongside the good one.
    EXPECT_EQ(outra->selectValue("SELECT COUNT(*) FROM TB_REGISTRO_CIVIL").toInt(), 2);
}

// A record deleted on another workstation cannot be saved over: "being used by another user", and
// the patient typed with it is not written either.
TEST_F(AtendimentoTeste, SavingARecordDeletedElsewhereIsRefused)
{
    CadastroAtendimento cadastro(dm.QIRO01(), dm.QIRO01TABS());
    RegrasAtendimento regras(cadastro.Consultas(), contexto());
    DadosAtendimento a = valido();
    const qint64 sq = cadastro.GravarIndividual(regras, a, 0).sq;
    a = cadastro.CarregarIndividual(sq)->dados;

    auto outra = dbs.openMain();
    // The record is deleted and committed on the other connection, as another workstation would
    // do.
    outra->execute("DELETE FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO = :SQ", {{"SQ", sq}});
    outra->transaction().commit();

    a.paciente.nome = "JOSE DOS SANTOS FILHO";
    const auto r = cadastro.GravarIndividual(regras, a, sq);
    EXPECT_EQ(r.situacao, ResultadoGravacao<CampoAtendimento>::Falhou);
    // The failure is classed as a changed record, and a warning is shown rather than an error.
    EXPECT_EQ(r.classe, db::ErroRegistroAlterado);
    EXPECT_EQ(r.aviso.texto, "O REGISTRO ESTÁ SENDO USADO POR OUTRO USUÁRIO!");
    EXPECT_EQ(r.aviso.titulo, "AVISO");
    // The patient keeps the name from the first save.
    EXPECT_EQ(outra->selectValue("SELECT NO_PACIENTE FROM TB_PACIENTE WHERE NU_PRONTUARIO = '000000000123'").toString(),
              "JOSE DOS SANTOS");
    EXPECT_EQ(outra->selectValue("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO = :SQ", {{"SQ", sq}}).toInt(),
              0);
}

// Without a record number there is no record: a generator that cannot be read stops the save.
TEST_F(AtendimentoTeste, AGeneratorFailureStopsTheSave)
{
    // The sequence is dropped before the store is built, so the first number request fails.
    dm.QIRO01().executeDefinition("DROP SEQUENCE GEN_ATENDIMENTO_SEQ");
    CadastroAtendimento cadastro(dm.QIRO01(), dm.QIRO01TABS());
    RegrasAtendimento regras(cadastro.Consultas(), contexto());
    DadosAtendimento a = valido();
    const auto r = cadastro.GravarIndividual(regras, a, 0);
    EXPECT_EQ(r.situacao, ResultadoGravacao<CampoAtendimento>::Falhou);
    EXPECT_EQ(r.aviso.texto, "ERRO AO CAPTURAR O ID!");
    // No number is handed back.
    EXPECT_EQ(r.sq, 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO = 0"), 0);
    // Neither a record nor the patient is written.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_PACIENTE WHERE NU_PRONTUARIO = '000000000123'"), 0);
}

TEST_F(AtendimentoTeste, ConsolidatedSaveLoadAndDelete)
{
    CadastroAtendimento cadastro(dm.QIRO01(), dm.QIRO01TABS());
    RegrasConsolidado regras(cadastro.Consultas(), contexto());
    DadosConsolidado c = consolidadoValido();
    // A competence typed with its slash is still saved as "202403".
    c.competencia = "03/2024";
    const auto r = cadastro.GravarConsolidado(regras, c, 0);
    ASSERT_EQ(r.situacao, ResultadoGravacao<CampoConsolidado>::Concluido);
    const db::Row l = dm.QIRO01().select("SELECT * FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO = :SQ", {{"SQ", r.sq}}).at(0);
    EXPECT_EQ(l["DT_CMPT"].toString(), "202403");
    EXPECT_EQ(l["TP_ATENDIMENTO"].toString(), "C");
    EXPECT_EQ(l["QT_ATENDIMENTO"].toInt(), 25);
    EXPECT_EQ(l["TP_ZYV"].toString(), "S");
    // A consolidated record carries no patient.
    EXPECT_TRUE(l["NU_PRONTUARIO"].isNull());

    std::optional<DadosConsolidado> lido = cadastro.CarregarConsolidado(r.sq);
    ASSERT_TRUE(lido);
    // It loads back in the text form without the slash.
    EXPECT_EQ(lido->competencia, "032024");
    lido->quantidade = "30";
    // Source 13 is refused for a consolidated record, and the error line is numbered "01)".
    lido->fonte = "13";
    const auto recusado = cadastro.GravarConsolidado(regras, *lido, r.sq);
    EXPECT_EQ(recusado.situacao, ResultadoGravacao<CampoConsolidado>::Invalido);
    EXPECT_EQ(recusado.erros.linhas, QStringList{"01) FONTE DE REMUNERAÇÃO NÃO PERMITIDA EM ATENDIMENTO CONSOLIDADO"});
    // The refused save leaves the stored quantity at 25.
    EXPECT_EQ(contar("SELECT QT_ATENDIMENTO FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO = :SQ", {{"SQ", r.sq}}), 25);

    EXPECT_TRUE(cadastro.Excluir(r.sq));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO = :SQ", {{"SQ", r.sq}}), 0);
    // false when there is nothing left to delete.
    EXPECT_FALSE(cadastro.Excluir(r.sq)); // gone already
}

// Deleting a record takes its DNVs and consistency rows with it.
TEST_F(AtendimentoTeste, DeletionTakesTheDnvsWithIt)
{
    CadastroAtendimento cadastro(dm.QIRO01(), dm.QIRO01TABS());
    RegrasAtendimento regras(cadastro.Consultas(), contexto());
    DadosAtendimento a = parto({"1", "2"});
    const qint64 sq = cadastro.GravarIndividual(regras, a, 0).sq;
    // A consistency row tied to the record, committed while the transaction stays open.
    dm.QIRO01().execute("INSERT INTO TB_CONSISTENCIA VALUES (:SQ, 1, 1, 'X')", {{"SQ", sq}});
    dm.QIRO01().transaction().commitRetaining();
    ASSERT_TRUE(cadastro.Excluir(sq));
    auto outra = dbs.openMain();
    EXPECT_EQ(outra->selectValue("SELECT COUNT(*) FROM TB_REGISTRO_CIVIL").toInt(), 0);
    EXPECT_EQ(outra->selectValue("SELECT COUNT(*) FROM TB_CONSISTENCIA").toInt(), 0);
    // The patient stays; only the record and what hangs on it are deleted.
    EXPECT_EQ(outra->selectValue("SELECT COUNT(*) FROM TB_PACIENTE WHERE NU_PRONTUARIO = '000000000123'").toInt(), 1);
}
