/*
 * Checks that Decimal reads text at scale 2 into a whole count of hundredths and prints it with
 * two places, and how Value handles null, blank text, dates and integer conversion.
 */
#include "data/Value.h"

#include <gtest/gtest.h>

using db::Decimal;
using db::Value;

TEST(Decimal, ParsesAndPrintsExactly)
{
    struct Case
    {
        const char* text;
        bool ok;
        // The value times 10^scale: "150.5" gives 15050 and "1.230" gives 123, but "1.234" fails
        // because its last digit does not fit two places; failure leaves 0.
        qint64 units;
        const char* printed;
    };
    for (const Case& c : std::vector<Case>{{"150.5", true, 15050, "150.50"},
                                           {"150,50", true, 15050, "150.50"},
                                           {"-0.07", true, -7, "-0.07"},
                                           {"12", true, 1200, "12.00"},
                                           {"1.230", true, 123, "1.23"},
                                           {"1.234", false, 0, "0.00"},
                                           {"abc", false, 0, "0.00"},
                                           {"", false, 0, "0.00"}}) {
        bool ok = false;
        const Decimal d = Decimal::fromString(c.text, 2, &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(d.units, c.units) << c.text;
        EXPECT_EQ(d.toString(), c.printed) << c.text;
    }
}

TEST(Value, NullAndConversions)
{
    EXPECT_TRUE(Value().isNull());
    EXPECT_TRUE(Value(QDate()).isNull());
    // All-blank text gives null, but text with content keeps its surrounding spaces.
    EXPECT_TRUE(Value::textOrNull("   ").isNull());
    EXPECT_EQ(Value::textOrNull(" A ").toString(), " A ");
    EXPECT_EQ(Value(QDate(2024, 2, 29)).toString(), "29/02/2024");
    EXPECT_EQ(Value("  42 ").toInt(), 42);
    bool ok = true;
    Value("4X").toInt(&ok);
    EXPECT_FALSE(ok);
    // 12345 units at scale 2 is 123.45, which toInt turns into 123.
    EXPECT_EQ(Value(Decimal{12345, 2}).toInt(), 123);
}
