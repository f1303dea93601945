#include "rules/UFuncoes.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace UFuncoes;

namespace {

struct Caso
{
    const char* texto;
    bool valido;
};

} // namespace

TEST(DigitoModulo11, AppendsTheCheckDigitAndGivesZeroForRemaindersBelowTwo)
{
    EXPECT_EQ(DigitoModulo11("123456", 6, "765432"), "1234560"); // s = 77, r = 0
    EXPECT_EQ(DigitoModulo11("000006", 6, "765432"), "0000060"); // s = 12, r = 1
    EXPECT_EQ(DigitoModulo11("000001", 6, "765432"), "0000019"); // s = 2, r = 2
    EXPECT_THROW(DigitoModulo11("12A456", 6, "765432"), std::invalid_argument);
    EXPECT_THROW(DigitoModulo11("12345", 6, "765432"), std::invalid_argument);
}

TEST(ValidarVrak, ChecksTheSeventhDigit)
{
    const Caso casos[] = {
        {"1234560", true}, {"0000019", true}, {"1234563", false}, {"0000000", false}, {"12345", false},
        {"", false},       {"123456", false}, {"12345600", false}, {"12A4560", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ValidarVrak(c.texto), c.valido) << c.texto;
}

TEST(ValidarCnpj, FollowsThePublishedRule)
{
    const Caso casos[] = {
        {"11222333000181", true},  {"00000000000000", true},  {"11222333000182", false},
        {"11222333000191", false}, {"1122233300018A", false}, {"1122A333000181", false},
        {"112223330001", false},   {"112223330001810", false}, {"", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ValidarCnpj(c.texto), c.valido) << c.texto;
}

TEST(ValidarQev, DefinitiveAndProvisionalNumbers)
{
    const Caso casos[] = {
        {"291417776310002", true},   // ordinary check digit
        {"291417776310003", false},
        {"349786907360018", true},   // first computation gives 10: "001" and a new digit
        {"349786907360008", false},
        {"349786907360010", false},
        {"406690743910000", true},   // first computation gives 11: ends in "0000"
        {"406690743910001", false},
        {"728921840110704", true},   // provisional: weighted sum divisible by 11
        {"839693716487059", true},   // positions 12 to 14 play no special part
        {"839693716487050", false},
        {"", false},
        {"000000000000000", false},
        {"029141777631000", false},  // starts with "0"
        {"29141777631000", false},   // 14 digits
        {"2914177763100020", false}, // 16 digits
        {"8396937164870595", false}, // 16 digits whose first fifteen pass
        {"83969371648705", false},
        {"29141777631000A", false},
        {" 291417776310002", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ValidarQev(c.texto), c.valido) << c.texto;
    EXPECT_TRUE(ValidarQevProvisorio("728921840110704"));
    EXPECT_FALSE(ValidarQevProvisorio("72892184011070"));
}

TEST(ValidarQev, NormalisedNumbersOfTheWrongLengthFail)
{
    // Callers pad to 15 first; the padding lengthens a long number, so it starts with "0".
    EXPECT_TRUE(ValidarQev(CompletarEsquerda(" 291417776310002 ", 15, "0")));
    EXPECT_FALSE(ValidarQev(CompletarEsquerda("7289218401107040", 15, "0")));
    EXPECT_FALSE(ValidarQev(CompletarEsquerda("72892184011070", 15, "0")));
}
