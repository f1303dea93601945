/*
 * Checks that parsing replaces each ":name" outside quoted text and comments with "?", lists each
 * name once in upper case in first-seen order, and maps every "?" to its name's index; also checks
 * which strings count as plain identifiers.
 */
#include "data/NamedParameters.h"

#include <gtest/gtest.h>

using db::NamedParameters;

TEST(NamedParameters, ReplacesNamesAndKeepsLiteralsAndComments)
{
    struct Case
    {
        QString sql;
        QString expected;
        QStringList names;
        // One entry per "?" in order, holding the index into names of the name it came from; ":V"
        // used twice gives {0, 0}.
        std::vector<int> placeholders;
    };
    const std::vector<Case> cases = {
        {"SELECT * FROM T WHERE A=:A AND B = :b", "SELECT * FROM T WHERE A=? AND B = ?", {"A", "B"}, {0, 1}},
        {"UPDATE T SET X=:V WHERE Y=:V", "UPDATE T SET X=? WHERE Y=?", {"V"}, {0, 0}},
        {"SELECT ':NAO' FROM T WHERE A=:SIM", "SELECT ':NAO' FROM T WHERE A=?", {"SIM"}, {0}},
        {"SELECT 'D''AVILA :X' FROM T", "SELECT 'D''AVILA :X' FROM T", {}, {}},
        {"SELECT \"A:B\" FROM T -- :C\nWHERE D=:D /* :E */", "SELECT \"A:B\" FROM T -- :C\nWHERE D=? /* :E */", {"D"}, {0}},
        {"SELECT 1 FROM T WHERE A=:A1_$", "SELECT 1 FROM T WHERE A=?", {"A1_$"}, {0}},
        // In a block only the input list takes parameters; in its body ":X" is the block's variable.
        {"EXECUTE BLOCK (X INTEGER = :X, Y VARCHAR(2) = :Y) AS BEGIN INSERT INTO T VALUES (:X, :Y); END",
         "EXECUTE BLOCK (X INTEGER = ?, Y VARCHAR(2) = ?) AS BEGIN INSERT INTO T VALUES (:X, :Y); END", {"X", "Y"}, {0, 1}},
        {"execute block as declare v integer; begin v = 1; select :v from rdb$database into :v; end",
         "execute block as declare v integer; begin v = 1; select :v from rdb$database into :v; end", {}, {}},
    };
    for (const Case& c : cases) {
        const NamedParameters p = NamedParameters::parse(c.sql);
        EXPECT_EQ(p.sql, c.expected) << c.sql.toStdString();
        EXPECT_EQ(p.names, c.names) << c.sql.toStdString();
        EXPECT_EQ(p.placeholders, c.placeholders) << c.sql.toStdString();
    }
}

TEST(NamedParameters, PlainIdentifiersOnly)
{
    EXPECT_TRUE(db::isPlainIdentifier("GEN_ATENDIMENTO_SEQ"));
    EXPECT_TRUE(db::isPlainIdentifier("RDB$RELATIONS"));
    // Empty text, a leading digit, spaces, punctuation and quotes are refused, while "$" and "_"
    // are accepted, as in RDB$RELATIONS.
    for (const char* bad : {"", "1ABC", "A B", "A;DROP TABLE X", "\"A\"", "A-B"})
        EXPECT_FALSE(db::isPlainIdentifier(bad)) << bad;
}
