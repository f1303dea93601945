/*
 * Tests RemoverCompetencia and CompetenciaRemocao. RemoverCompetencia deletes one competence's
 * care records, filtered by type and modality, together with their civil-registry and consistency
 * rows. CompetenciaRemocao turns a typed MMYYYY into the stored YYYYMM. The fixture seeds five
 * records before every test, and its helpers read back which records remain and how many detail
 * rows lost their record. Each removal case checks that the returned count matches the records
 * gone, that no orphans are left, and that a second connection sees the committed result.
 */
#include "CadastroFixture.h"

#include "data/DbError.h"
#include "registers/RemocaoCompetencia.h"

#include <set>

namespace {

class RemocaoTest : public CadastroTest
{
protected:
    // The base SetUp must run first, because semear writes through dm's connection.
    void SetUp() override
    {
        CadastroTest::SetUp();
        semear();
    }

    // Four records of 202403 (one of them already exported) and one of 202404; the hospital ones
    // carry a live-birth document and a consistency result.
    void semear()
    {
        // The five sequence numbers are kept in fields so each case can name the records it
        // expects to stay.
        consolidado = atendimento("202403", "C");
        ambulatorial = atendimento("202403", "I", "01");
        hospitalar = atendimento("202403", "I", "02");
        exportado = atendimento("202403", "I", "02", {}, "3");
        outraCompetencia = atendimento("202404", "I", "02");
        // Details also go to the record of 202404, so a test can check that details of another
        // competence survive.
        for (int sq : {hospitalar, exportado, outraCompetencia}) {
            dm.QIRO01().execute("INSERT INTO TB_REGISTRO_CIVIL (SQ_ATENDIMENTO, SQ_REGISTRO, NU_DNV) VALUES (:SQ, '1', '12345')",
                                {{"SQ", sq}});
            dm.QIRO01().execute("INSERT INTO TB_CONSISTENCIA (SQ_ATENDIMENTO, SQ_CONSISTENCIA, CO_MENSAGEM, DS_COMPLEMENTO)"
                                " VALUES (:SQ, 1, 10, 'X')", {{"SQ", sq}});
        }
        // commitRetaining makes the seed visible to other connections, such as openMain, while dm
        // keeps its transaction open.
        dm.QIRO01().transaction().commitRetaining();
    }

    // Answers every SQ_ATENDIMENTO still in the table, whatever its competence.
    std::set<int> restantes()
    {
        std::set<int> r;
        for (const db::Row& row : dm.QIRO01().select("SELECT SQ_ATENDIMENTO FROM TB_ATENDIMENTO"))
            r.insert(int(row.at(0).toInt()));
        return r;
    }

    // Live-birth documents and consistency results whose care record is gone.
    qint64 orfaos()
    {
        // The sum of both counts is zero only when each removed record took its details with it.
        return contar("SELECT COUNT(*) FROM TB_REGISTRO_CIVIL R WHERE NOT EXISTS"
                      " (SELECT 1 FROM TB_ATENDIMENTO A WHERE A.SQ_ATENDIMENTO = R.SQ_ATENDIMENTO)")
               + contar("SELECT COUNT(*) FROM TB_CONSISTENCIA C WHERE NOT EXISTS"
                        " (SELECT 1 FROM TB_ATENDIMENTO A WHERE A.SQ_ATENDIMENTO = C.SQ_ATENDIMENTO)");
    }

    int consolidado = 0, ambulatorial = 0, hospitalar = 0, exportado = 0, outraCompetencia = 0;
};

} // namespace

TEST_F(RemocaoTest, RemovesByTypeAndModalityWithTheirDetails)
{
    struct Caso
    {
        const char* nome;
        TipoRemocao tipo;
        ModalidadeRemocao modalidade;
        // A function rather than a set, because semear runs again after each case and reassigns
        // the fields, so the expected set must be built from their current values.
        std::function<std::set<int>()> ficam;
    };
    const std::vector<Caso> casos{
        {"todos", TipoRemocao::Todos, ModalidadeRemocao::Todas, [this] { return std::set{outraCompetencia}; }},
        // A modality chosen before "Todos" was picked again plays no part.
        {"todos, modalidade esquecida", TipoRemocao::Todos, ModalidadeRemocao::Hospitalar,
         [this] { return std::set{outraCompetencia}; }},
        {"consolidado", TipoRemocao::Consolidado, ModalidadeRemocao::Todas,
         [this] { return std::set{ambulatorial, hospitalar, exportado, outraCompetencia}; }},
        {"individualizado", TipoRemocao::Individualizado, ModalidadeRemocao::Todas,
         [this] { return std::set{consolidado, outraCompetencia}; }},
        {"ambulatorial", TipoRemocao::Individualizado, ModalidadeRemocao::Ambulatorial,
         [this] { return std::set{consolidado, hospitalar, exportado, outraCompetencia}; }},
        {"hospitalar, exportados incluidos", TipoRemocao::Individualizado, ModalidadeRemocao::Hospitalar,
         [this] { return std::set{consolidado, ambulatorial, outraCompetencia}; }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::set<int> antes = restantes();
        const std::set<int> ficam = c.ficam();
        // The expected count is the records before minus those meant to stay, e.g. 5 − 4 = 1 for
        // "consolidado".
        EXPECT_EQ(RemoverCompetencia(dm.QIRO01(), "202403", c.tipo, c.modalidade), qint64(antes.size() - ficam.size()));
        EXPECT_EQ(restantes(), ficam);
        EXPECT_EQ(orfaos(), 0);
        // The 202404 record keeps its civil-registry row in every case.
        EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_REGISTRO_CIVIL WHERE SQ_ATENDIMENTO = :SQ", {{"SQ", outraCompetencia}}), 1);
        // Committed: another connection sees the same.
        auto outra = dbs.openMain();
        EXPECT_EQ(outra->selectValue("SELECT COUNT(*) FROM TB_ATENDIMENTO").toInt(), qint64(ficam.size()));
        // Put the competence back for the next case.
        dm.QIRO01().execute("DELETE FROM TB_ATENDIMENTO");
        dm.QIRO01().transaction().commitRetaining();
        semear();
    }
}

// With non-cascading keys, deleting a record that still has details fails, so RemoverCompetencia
// must delete the detail rows itself.
TEST_F(RemocaoTest, DetailsGoEvenWhereTheForeignKeysDoNotCascade)
{
    // The keys can only change while nobody else is attached.
    dm.DesconectarBancos();
    auto ddl = dbs.openMain();
    for (const char* tabela : {"TB_REGISTRO_CIVIL", "TB_CONSISTENCIA"}) {
        // Picks the constraint name that belongs to each table.
        const QString fk = QString(tabela) == "TB_REGISTRO_CIVIL" ? "FK_REGISTRO_CIVIL_ATENDIMENTO" : "FK_CONSISTENCIA_ATENDIMENTO";
        // Each key is dropped and added again without ON DELETE CASCADE.
        ddl->executeDefinition(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(tabela, fk));
        ddl->executeDefinition(
            QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 FOREIGN KEY (SQ_ATENDIMENTO) REFERENCES TB_ATENDIMENTO (SQ_ATENDIMENTO)")
                .arg(tabela, fk));
    }
    // The DDL connection is closed before dm attaches again.
    ddl->close();
    // A hard assertion, because the removal below needs dm connected again at the same path.
    ASSERT_TRUE(dm.ConectarBancos(dm.CaminhoBanco));
    // Four is the number of records seeded in 202403.
    EXPECT_EQ(RemoverCompetencia(dm.QIRO01(), "202403", TipoRemocao::Todos, ModalidadeRemocao::Todas), 4);
    EXPECT_EQ(restantes(), std::set{outraCompetencia});
    EXPECT_EQ(orfaos(), 0);
}

TEST_F(RemocaoTest, AFailureRemovesNothingAndACompetenceWithoutRecordsIsNoError)
{
    // Another user holds one of the records: the removal fails at once and undoes what it did.
    auto outra = dbs.openMain();
    // The other connection's uncommitted update holds the hospital record, so the removal meets a
    // locked row and throws db::Error.
    outra->execute("UPDATE TB_ATENDIMENTO SET QT_ATENDIMENTO = 2 WHERE SQ_ATENDIMENTO = :SQ", {{"SQ", hospitalar}});
    EXPECT_THROW(RemoverCompetencia(dm.QIRO01(), "202403", TipoRemocao::Individualizado, ModalidadeRemocao::Hospitalar),
                 db::Error);
    // The rollback releases the row before the tables are counted.
    outra->transaction().rollback();
    // All five records remain and each detail table keeps its three rows, so none of the removal's
    // partial deletes were kept.
    EXPECT_EQ(restantes().size(), 5u);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_REGISTRO_CIVIL"), 3);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_CONSISTENCIA"), 3);

    // A competence with no records answers 0 and throws nothing.
    EXPECT_EQ(RemoverCompetencia(dm.QIRO01(), "201901", TipoRemocao::Todos, ModalidadeRemocao::Todas), 0);
    EXPECT_EQ(restantes().size(), 5u);
}

TEST(CompetenciaRemocao, TypedMonthAndYearBecomeTheStoredCompetence)
{
    // Input is MMYYYY and output is YYYYMM, e.g. "122025" becomes "202512".
    EXPECT_EQ(CompetenciaRemocao("032024"), "202403");
    EXPECT_EQ(CompetenciaRemocao("122025"), "202512");
    // Each of these gives a null QString: an empty string, wrong lengths ("0324", "03202"), month
    // 13 and month 00.
    for (const char* invalida : {"", "0324", "132024", "002024", "03202"})
        EXPECT_EQ(CompetenciaRemocao(invalida), QString()) << invalida;
}
