#include "data/PreparedStatements.h"
#include "consistency/DuplicadosConsolidados.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

namespace {

class DuplicadosConsolidadosTest : public ::testing::Test
{
protected:
    // A stored care record, committed.
    void atendimento(const QString& cmpt, const QString& procedimento, const QString& fonte = {},
                     const QString& operadora = {}, const QString& tipo = "C")
    {
        principal->execute("INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO,"
                           " CO_FONTE_REMUNERACAO, CO_OPERADORA, TP_INFORMACAO, TP_ZYV, QT_ATENDIMENTO, ST_ATENDIMENTO)"
                           " VALUES (:SQ, :CMPT, :TIPO, :PROC, :FONTE, :OPER, 'D', 'S', 1, '0')",
                           {{"SQ", ++ultimo_}, {"CMPT", cmpt}, {"TIPO", tipo}, {"PROC", procedimento},
                            {"FONTE", db::Value::textOrNull(fonte)}, {"OPER", db::Value::textOrNull(operadora)}});
        principal->transaction().commit();
    }

    // The table as "SEQ COMPETENCIA PROCEDIMENTO FONTE OPERADORA TOTAL" lines, nulls shown as "-".
    QStringList tabela()
    {
        QStringList linhas;
        for (const db::Row& r : principal->select("SELECT * FROM TB_ATENDIMENTOS_DUPLICADOS ORDER BY SQ_DUPLICADO")) {
            QStringList campos;
            for (const db::Value& v : r.values())
                campos << (v.isNull() ? QStringLiteral("-") : v.toString());
            linhas << campos.join(' ');
        }
        principal->transaction().commit();
        return linhas;
    }

    qint64 proximoSequencial()
    {
        db::Generator gerador(*principal, "GEN_DUPLICADO_SEQ");
        return gerador.next();
    }

    TestDatabases dbs;
    std::unique_ptr<db::Connection> principal = dbs.openMain();

private:
    int ultimo_ = 0;
};

} // namespace

TEST_F(DuplicadosConsolidadosTest, AgrupaOsConsolidadosDaCompetenciaPorFonteEOperadora)
{
    // Twice with neither source nor operator: the nulls group together.
    atendimento("202403", "0301010072");
    atendimento("202403", "0301010072");
    // Three times under one operator.
    for (int i = 0; i < 3; ++i)
        atendimento("202403", "0301010030", "01", "326305");
    // Same procedure, another operator or another source: no group.
    atendimento("202403", "0301010030", "01", "005711");
    atendimento("202403", "0301010048", "01", "326305");
    atendimento("202403", "0301010048", "02");
    // A source without operator, twice.
    atendimento("202403", "0301010056", "10");
    atendimento("202403", "0301010056", "10");
    // Individual records never count, whether alone or beside one consolidated record.
    atendimento("202403", "0301010064", {}, {}, "I");
    atendimento("202403", "0301010064", {}, {}, "I");
    atendimento("202403", "0301010080");
    atendimento("202403", "0301010080", {}, {}, "I");
    // Another competence.
    atendimento("202404", "0301010072");
    atendimento("202404", "0301010072");
    atendimento("202402", "0301010030", "01", "326305");

    DuplicadosConsolidados duplicados(*principal);
    const std::vector<GrupoDuplicado> esperados = {
        {3, "0301010030", "202403", "01", "326305"},
        {2, "0301010056", "202403", "10", ""},
        {2, "0301010072", "202403", "", ""},
    };
    EXPECT_EQ(duplicados.Localizar("202403"), esperados);
    EXPECT_EQ(duplicados.Localizar("202404"), (std::vector<GrupoDuplicado>{{2, "0301010072", "202404", "", ""}}));

    struct Caso
    {
        const char* competencia;
        bool existem;
    };
    for (const Caso& c : {Caso{"202403", true}, Caso{"202404", true}, Caso{"202402", false}, Caso{"202405", false},
                          Caso{"", false}, Caso{"2024031", false}})
        EXPECT_EQ(duplicados.Existem(c.competencia), c.existem) << c.competencia;

    // The prepared question sees what was saved after it was last asked.
    atendimento("202402", "0301010030", "01", "326305");
    EXPECT_TRUE(duplicados.Existem("202402"));
}

TEST_F(DuplicadosConsolidadosTest, AtualizarSubstituiATabelaENumeraDesdeUm)
{
    DuplicadosConsolidados duplicados(*principal);
    duplicados.AtualizarTabela({{3, "0301010030", "202403", "01", "326305"}, {2, "0301010072", "202403", "", ""}});
    EXPECT_EQ(tabela(), QStringList({"1 202403 0301010030 01 326305 3", "2 202403 0301010072 - - 2"}));
    EXPECT_EQ(proximoSequencial(), 3);

    duplicados.AtualizarTabela({{4, "0301010056", "202404", "10", ""}});
    EXPECT_EQ(tabela(), QStringList({"1 202404 0301010056 10 - 4"}));
    EXPECT_EQ(proximoSequencial(), 2);

    duplicados.AtualizarTabela({});
    EXPECT_EQ(tabela(), QStringList());
    EXPECT_EQ(proximoSequencial(), 1);
}

// A refresh that fails halfway leaves the previous list and the numbering as they were, and says so;
// it neither commits nor undoes work pending in the main transaction.
TEST_F(DuplicadosConsolidadosTest, AtualizacaoQueFalhaMantemAListaAnteriorELanca)
{
    DuplicadosConsolidados duplicados(*principal);
    duplicados.AtualizarTabela({{3, "0301010030", "202403", "01", "326305"}, {2, "0301010072", "202403", "", ""}});
    const QStringList antes = tabela();

    principal->execute("INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO,"
                       " TP_INFORMACAO, TP_ZYV, QT_ATENDIMENTO, ST_ATENDIMENTO)"
                       " VALUES (99, '202403', 'C', '0301010072', 'D', 'S', 1, '0')");
    // The second group cannot be stored: its procedure is longer than the column.
    EXPECT_THROW(duplicados.AtualizarTabela({{2, "0301010056", "202404", "10", ""}, {2, "03010100560", "202404", "", ""}}),
                 db::Error);
    principal->transaction().rollback();
    EXPECT_EQ(principal->selectValue("SELECT COUNT(*) FROM TB_ATENDIMENTO").toInt(), 0);
    EXPECT_EQ(tabela(), antes);
    EXPECT_EQ(proximoSequencial(), 3);

    // Another workstation refreshing at the same moment: the second one is refused, not mixed in.
    auto outra = dbs.openMain();
    outra->execute("DELETE FROM TB_ATENDIMENTOS_DUPLICADOS");
    EXPECT_THROW(duplicados.AtualizarTabela({{2, "0301010056", "202404", "10", ""}}), db::Error);
    outra->transaction().rollback();
    EXPECT_EQ(tabela(), antes);
}
