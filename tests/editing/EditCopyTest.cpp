/*
 * Tests writing an editable copy back to the database: patient rows are found by every value read,
 * establishments by key, and a row changed or deleted elsewhere fails with RegistroAlterado while
 * the copy keeps its pending changes. Database refusals are classified, blank optional texts
 * become null, and a detail copy of civil-registry rows follows its care record through
 * renumbering and deletion. The fixture writes through its own connection and checks results
 * through a fresh one, as another workstation would see them.
 */
#include "rules/Convencoes.h"
#include "editing/CopiasCadastro.h"
#include "support/TestDatabases.h"

#include <functional>
#include <gtest/gtest.h>

using namespace db;

namespace {

class EditCopyTest : public ::testing::Test
{
protected:
    // Inserts a patient with a fixed street, sex and birth date; columns not listed are left to
    // the database.
    void addPatient(const QString& prontuario, const QString& nome)
    {
        conn->execute("INSERT INTO TB_PACIENTE (NU_PRONTUARIO, NO_PACIENTE, DS_LOGRADOURO, TP_SEXO, DT_NASCIMENTO) "
                      "VALUES (:P, :N, 'RUA A', 'M', :D)",
                      {{"P", prontuario}, {"N", nome}, {"D", QDate(1980, 5, 17)}});
    }

    // Inserts care record sq and, for each entry of dnvs, a civil-registry row numbered "1", "2"
    // and so on.
    void addCareRecord(int sq, const QStringList& dnvs)
    {
        conn->execute("INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO, TP_INFORMACAO,"
                      " TP_ZYV, QT_ATENDIMENTO, ST_ATENDIMENTO) VALUES (:SQ, '202403', 'I', '0310010039', 'D', 'S', 1, '0')",
                      {{"SQ", sq}});
        for (int i = 0; i < dnvs.size(); ++i)
            conn->execute("INSERT INTO TB_REGISTRO_CIVIL VALUES (:SQ, :REG, :DNV)",
                          {{"SQ", sq}, {"REG", QString::number(i + 1)}, {"DNV", dnvs[i]}});
    }

    // The required columns of a new care record.
    static void fillCareRecord(EditCopy& copy, int sq)
    {
        copy.setValue("SQ_ATENDIMENTO", sq);
        copy.setValue("DT_CMPT", "202403");
        copy.setValue("TP_ATENDIMENTO", "I");
        copy.setValue("CO_PROCEDIMENTO", "0301010072");
        copy.setValue("TP_INFORMACAO", "D");
        copy.setValue("TP_ZYV", "S");
        copy.setValue("QT_ATENDIMENTO", 1);
        copy.setValue("ST_ATENDIMENTO", "0");
    }

    // What another workstation sees.
    Value stored(const QString& sql)
    {
        auto other = dbs.openMain();
        return other->selectValue(sql);
    }

    // The text of the error an apply raises, or empty when it succeeds.
    QString applyError(EditCopy& copy)
    {
        try {
            // On success the work is committed with the transaction kept, so conn can go on to the
            // next step; on error it is rolled back the same way, so a failed apply leaves nothing
            // written.
            copy.apply(conn->transaction());
            conn->transaction().commitRetaining();
            return {};
        } catch (const Error& e) {
            conn->transaction().rollbackRetaining();
            // Tests compare this text with RegistroAlterado or pass it to ClassificarErroBanco.
            return e.text();
        }
    }

    TestDatabases dbs;
    std::unique_ptr<Connection> conn = dbs.openMain();
};

} // namespace

TEST_F(EditCopyTest, PatientChangedElsewhereCannotBeOverwritten)
{
    addPatient("000000000001", "JOAO");
    conn->transaction().commit();

    auto copy = CopiaPaciente(*conn);
    copy->setStatement("SELECT * FROM TB_PACIENTE WHERE NU_PRONTUARIO=:PRONT", {{"PRONT", "000000000001"}});
    copy->open();
    ASSERT_EQ(copy->rowCount(), 1);

    auto other = dbs.openMain();
    // Renaming after the copy read the row means the stored row no longer matches all the values
    // the copy holds.
    other->execute("UPDATE TB_PACIENTE SET NO_PACIENTE='JOSE' WHERE NU_PRONTUARIO='000000000001'");
    other->transaction().commit();

    copy->setValue("DS_LOGRADOURO", "RUA B");
    copy->post();
    const QString error = applyError(*copy);
    // The change is to the street, not the name, yet the apply still fails because the patient is
    // looked up by every value read, including the old name.
    EXPECT_EQ(error, RegistroAlterado);
    EXPECT_EQ(ClassificarErroBanco(error), ErroRegistroAlterado);

    // Nothing written, nothing forgotten: the row can go back into edit mode as typed.
    EXPECT_EQ(stored("SELECT DS_LOGRADOURO || NO_PACIENTE FROM TB_PACIENTE").toString(), "RUA AJOSE");
    EXPECT_EQ(copy->changeCount(), 1);
    copy->edit();
    EXPECT_EQ(copy->value("DS_LOGRADOURO").toString(), "RUA B");

    // Read again, the same change goes through.
    copy->cancel();
    // Reopening reads the name JOSE and drops the pending change, which is why the street is typed
    // again.
    copy->open();
    copy->setValue("DS_LOGRADOURO", "RUA B");
    EXPECT_EQ(applyError(*copy), "");
    EXPECT_EQ(stored("SELECT DS_LOGRADOURO || NO_PACIENTE FROM TB_PACIENTE").toString(), "RUA BJOSE");
}

// Saving a row without a change still says whether it is there as it was read: a row deleted (or,
// where every value is the condition, changed) elsewhere is no success.
TEST_F(EditCopyTest, AnUnchangedSaveOfARowGoneElsewhereIsRefused)
{
    conn->execute("INSERT INTO TB_ESTABELECIMENTO (CO_VRAK, NO_ESTABELECIMENTO, DS_LOGRADOURO, CO_CEP, CO_MUNICIPIO)"
                  " VALUES ('1234560', 'CLINICA', 'RUA A', '01001000', '355030')");
    addPatient("000000000001", "JOAO");
    addPatient("000000000002", "MARIA");
    conn->transaction().commit();
    const struct
    {
        const char* nome;
        std::function<std::unique_ptr<EditCopy>(Connection&)> criar;
        const char* tabela;
        const char* outro; // what another workstation does meanwhile to the first row
    } casos[] = {
        {"by key, deleted", CopiaEstabelecimento, "TB_ESTABELECIMENTO", "DELETE FROM TB_ESTABELECIMENTO"},
        {"by values, deleted", CopiaPaciente, "TB_PACIENTE", "DELETE FROM TB_PACIENTE WHERE NU_PRONTUARIO = '000000000001'"},
        {"by values, changed", CopiaPaciente, "TB_PACIENTE", "UPDATE TB_PACIENTE SET NO_PACIENTE = 'JOSE' WHERE NU_PRONTUARIO = '000000000002'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto copy = c.criar(*conn);
        // Ordering by the first column makes row 0 the row the other connection deletes or
        // changes.
        copy->setStatement(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(c.tabela));
        copy->open();
        ASSERT_GT(copy->rowCount(), 0);
        // Unchanged and still there: a save succeeds and writes nothing new.
        copy->edit();
        copy->post();
        EXPECT_EQ(applyError(*copy), "");

        auto other = dbs.openMain();
        other->execute(c.outro);
        other->transaction().commit();
        copy->setCurrentRow(0);
        copy->edit();
        copy->post();
        EXPECT_EQ(applyError(*copy), RegistroAlterado);
    }
}

TEST_F(EditCopyTest, PatientWithNullColumnsIsWrittenBackByAllItsValues)
{
    addPatient("000000000001", "JOAO"); // NU_QEV, CO_CEP and others NULL
    addPatient("000000000002", "MARIA");
    conn->transaction().commit();

    auto copy = CopiaPaciente(*conn);
    copy->setStatement("SELECT * FROM TB_PACIENTE ORDER BY NU_PRONTUARIO");
    copy->open();
    ASSERT_EQ(copy->rowCount(), 2);
    copy->setValue("NO_PACIENTE", "JOAO DA SILVA");
    copy->post();
    copy->setCurrentRow(1);
    // After setCurrentRow(1) this deletes MARIA.
    copy->remove();
    copy->append();
    copy->setValue("NU_PRONTUARIO", "000000000003");
    copy->setText("TP_SEXO", "FEMININO");
    copy->post();
    // One update, one deletion and one insertion make three pending changes.
    EXPECT_EQ(copy->changeCount(), 3);

    EXPECT_EQ(applyError(*copy), "");
    EXPECT_EQ(copy->changeCount(), 0);
    // COALESCE keeps the concatenation from turning null for the new patient, whose name was never
    // set, which gives "000000000003::F".
    EXPECT_EQ(stored("SELECT LIST(NU_PRONTUARIO || ':' || COALESCE(NO_PACIENTE, '') || ':' || TP_SEXO, ' ') "
                     "FROM (SELECT * FROM TB_PACIENTE ORDER BY NU_PRONTUARIO)")
                  .toString(),
              "000000000001:JOAO DA SILVA:M 000000000003::F");

    // After the apply the copy holds what was written, so the next change finds its row.
    copy->setCurrentRow(0);
    // Patient 1 is now found by the values last written, including "JOAO DA SILVA", not the "JOAO"
    // first read.
    copy->setValue("CO_CEP", "01001000");
    EXPECT_EQ(applyError(*copy), "");
    EXPECT_EQ(stored("SELECT CO_CEP FROM TB_PACIENTE WHERE NU_PRONTUARIO='000000000001'").toString(), "01001000");
}

TEST_F(EditCopyTest, EstablishmentIsWrittenBackByKeySoTheLastWriterWins)
{
    conn->execute("INSERT INTO TB_ESTABELECIMENTO (CO_VRAK, NO_ESTABELECIMENTO, DS_BAIRRO, CO_MUNICIPIO) "
                  "VALUES ('1234567', 'HOSPITAL A', 'CENTRO', '355030')");
    conn->transaction().commit();
    auto copy = CopiaEstabelecimento(*conn);
    copy->open();

    auto other = dbs.openMain();
    other->execute("UPDATE TB_ESTABELECIMENTO SET NO_ESTABELECIMENTO='HOSPITAL B', DS_BAIRRO='SE'");
    other->transaction().commit();

    copy->setValue("NO_ESTABELECIMENTO", "HOSPITAL C");
    // Looked up by key, the row is found even though another connection changed two of its
    // columns.
    EXPECT_EQ(applyError(*copy), "");
    // Only the changed column is written: the other workstation's district stays.
    EXPECT_EQ(stored("SELECT NO_ESTABELECIMENTO || '/' || DS_BAIRRO FROM TB_ESTABELECIMENTO").toString(), "HOSPITAL C/SE");

    // A row removed elsewhere is not found even by its key.
    other->execute("DELETE FROM TB_ESTABELECIMENTO");
    other->transaction().commit();
    copy->setValue("DS_BAIRRO", "NOVO");
    EXPECT_EQ(applyError(*copy), RegistroAlterado);
    EXPECT_EQ(copy->changeCount(), 1);
}

TEST_F(EditCopyTest, DatabaseRefusalsKeepTheChangesAndAreClassified)
{
    addPatient("000000000001", "JOAO");
    conn->transaction().commit();

    auto patients = CopiaPaciente(*conn);
    patients->setStatement("SELECT * FROM TB_PACIENTE WHERE NU_PRONTUARIO IS NULL");
    patients->open();
    patients->append();
    patients->setValue("NU_PRONTUARIO", "000000000001");
    // The duplicate key is refused, yet the insertion stays pending, so changing the number and
    // applying again inserts it.
    EXPECT_EQ(ClassificarErroBanco(applyError(*patients)), ErroChaveDuplicada);
    EXPECT_EQ(patients->changeCount(), 1);
    patients->setValue("NU_PRONTUARIO", "000000000002");
    EXPECT_EQ(applyError(*patients), "");

    auto care = CopiaAtendimento(*conn);
    care->setStatement("SELECT * FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO IS NULL");
    care->open();
    care->append();
    fillCareRecord(*care, 1);
    // A null competence leaves a required column empty, which the database refuses and which is
    // classified as ErroObrigatorio.
    care->setValue("DT_CMPT", Value());
    EXPECT_EQ(ClassificarErroBanco(applyError(*care)), ErroObrigatorio);

    // Built from a table and its key columns; care record 999 does not exist, so the insert breaks
    // the foreign key.
    EditCopy orphan(*conn, "TB_REGISTRO_CIVIL", {"SQ_ATENDIMENTO", "SQ_REGISTRO"});
    orphan.setStatement("SELECT * FROM TB_REGISTRO_CIVIL");
    orphan.open();
    orphan.append();
    orphan.setValue("SQ_ATENDIMENTO", 999);
    orphan.setValue("SQ_REGISTRO", "1");
    orphan.setValue("NU_DNV", "12345678901");
    EXPECT_EQ(ClassificarErroBanco(applyError(orphan)), ErroChaveEstrangeira);
}

TEST_F(EditCopyTest, BlankOptionalTextsOfCareRecordsAreStoredAsNull)
{
    auto copy = CopiaAtendimento(*conn);
    copy->setStatement("SELECT * FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO IS NULL ORDER BY SQ_ATENDIMENTO");
    copy->open();
    copy->append();
    fillCareRecord(*copy, 7);
    // Every optional column gets blanks, then CO_OPERADORA gets empty text and NU_TISS a real
    // number.
    for (const QString& column : ColunasOpcionaisAtendimento())
        copy->setValue(column, "   ");
    copy->setValue("CO_OPERADORA", "");
    copy->setValue("NU_TISS", "12345");
    copy->post();
    // A blank text is already null once the row is posted, before any apply.
    EXPECT_TRUE(copy->value("CO_BENEFICIARIO").isNull());
    EXPECT_EQ(applyError(*copy), "");

    EXPECT_EQ(stored("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE CO_OPERADORA IS NULL AND NU_CNPJ IS NULL"
                     " AND NU_CNPJ_FONTE_REMUNERACAO IS NULL AND CO_CID_SECUNDARIO IS NULL"
                     " AND CO_BENEFICIARIO IS NULL AND NU_TISS = '12345'")
                  .toInt(),
              1);
}

TEST_F(EditCopyTest, LiveBirthDocumentsFollowTheirCareRecord)
{
    addCareRecord(10, {"111", "222"});
    addCareRecord(11, {"333"});
    conn->transaction().commit();
    const QString documents = "SELECT LIST(SQ_ATENDIMENTO || '/' || SQ_REGISTRO || '=' || NU_DNV, ' ') FROM "
                              "(SELECT * FROM TB_REGISTRO_CIVIL ORDER BY SQ_ATENDIMENTO, SQ_REGISTRO)";

    auto care = CopiaAtendimento(*conn);
    care->setStatement("SELECT * FROM TB_ATENDIMENTO ORDER BY SQ_ATENDIMENTO");
    care->open();
    // Holds only the registry rows of the current care record: two for record 10, one for record
    // 11.
    EditCopy& dnv = care->detail("TB_REGISTRO_CIVIL");
    EXPECT_EQ(dnv.rowCount(), 2);
    care->setCurrentRow(1);
    ASSERT_EQ(dnv.rowCount(), 1);
    EXPECT_EQ(dnv.value("NU_DNV").toString(), "333");
    care->setCurrentRow(0);
    ASSERT_EQ(dnv.rowCount(), 2);

    // Renumbering: the database renumbers the documents, the copy follows without changes of its own.
    care->setValue("SQ_ATENDIMENTO", 20);
    care->post();
    ASSERT_EQ(dnv.rowCount(), 2);
    EXPECT_EQ(dnv.row(1)["SQ_ATENDIMENTO"].toInt(), 20);
    EXPECT_EQ(care->changeCount(), 1);
    dnv.setCurrentRow(1);
    dnv.setValue("NU_DNV", "999");
    dnv.append(); // posted with the care record's number, whatever was typed
    dnv.setValue("SQ_ATENDIMENTO", 11);
    dnv.setValue("SQ_REGISTRO", "3");
    dnv.setValue("NU_DNV", "444");
    dnv.post();
    EXPECT_EQ(dnv.value("SQ_ATENDIMENTO").toInt(), 20);
    // Three changes: the care record's update, the document edited to "999" and the appended
    // "444".
    EXPECT_EQ(care->changeCount(), 3);
    EXPECT_EQ(applyError(*care), "");
    // Record 10 became 20 with its documents 1 and 2, the second now 999, plus the new 20/3;
    // record 11 is untouched.
    EXPECT_EQ(stored(documents).toString(), "11/1=333 20/1=111 20/2=999 20/3=444");

    // Deleting: the documents leave the copy with their care record; the database deletes them.
    care->remove();
    // Removing record 20 makes record 11 current, and the detail shows its one document.
    ASSERT_EQ(care->value("SQ_ATENDIMENTO").toInt(), 11);
    EXPECT_EQ(dnv.rowCount(), 1);
    // Undoes the pending deletion, so record 20 comes back with its three documents.
    care->cancelUpdates();
    EXPECT_EQ(care->rowCount(), 2);
    care->setCurrentRow(0);
    EXPECT_EQ(dnv.rowCount(), 3);
    care->remove();
    EXPECT_EQ(care->changeCount(), 1);
    EXPECT_EQ(applyError(*care), "");
    EXPECT_EQ(stored(documents).toString(), "11/1=333");
    EXPECT_EQ(care->value("SQ_ATENDIMENTO").toInt(), 11);
    EXPECT_EQ(dnv.rowCount(), 1);
}

TEST_F(EditCopyTest, StatementIsReplacedWithItsValuesBound)
{
    addPatient("000000000001", "D'AVILA");
    addPatient("000000000002", "MARIA");
    conn->transaction().commit();
    auto copy = CopiaPaciente(*conn);
    copy->open();
    EXPECT_EQ(copy->rowCount(), 2);
    // The bound text holds a quote and lower case and still finds "D'AVILA".
    copy->setStatement("SELECT * FROM TB_PACIENTE WHERE NO_PACIENTE CONTAINING :T ORDER BY NO_PACIENTE", {{"T", "d'av"}});
    copy->open();
    ASSERT_EQ(copy->rowCount(), 1);
    // The stored sex code is read back as its text.
    EXPECT_EQ(copy->text("TP_SEXO"), "MASCULINO");
    EXPECT_TRUE(copy->locate("NO_PACIENTE", "D'AVILA"));
    // locate searches only the rows the copy read, which no longer include MARIA.
    EXPECT_FALSE(copy->locate("NO_PACIENTE", "MARIA"));

    // A new row that is cancelled leaves nothing behind.
    copy->append();
    copy->setValue("NU_PRONTUARIO", "000000000009");
    copy->cancel();
    EXPECT_EQ(copy->rowCount(), 1);
    EXPECT_EQ(copy->changeCount(), 0);
    EXPECT_EQ(copy->value("NO_PACIENTE").toString(), "D'AVILA");
}
