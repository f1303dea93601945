#include "rules/UFuncoes.h"

#include <gtest/gtest.h>

using namespace UFuncoes;

namespace {

struct Caso
{
    const char* texto;
    bool valido;
};

} // namespace

TEST(ValidarData, CalendarDaysOfTypedDates)
{
    const Caso casos[] = {
        {"29/02/2024", true},  {"29/02/2000", true},  {"31/12/2025", true},  {"01/01/1800", true},
        {"29/02/2023", false}, {"29/02/1900", false}, {"00/02/2024", false}, {"31/04/2024", false},
        {"15/13/2024", false}, {"15/00/2024", false}, {"31/12/1799", false}, {"01/01/2501", false},
        {"1X/02/2024", false}, {"  /  /    ", false}, {"", false},           {"29/02/24", true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ValidarData(c.texto), c.valido) << c.texto;
}

TEST(ValidarData, DayMonthAndYearRules)
{
    EXPECT_TRUE(ValidarDia(2, 29, 2400));
    EXPECT_FALSE(ValidarDia(2, 29, 2100));
    EXPECT_TRUE(ValidarDia(11, 30, 2024));
    EXPECT_FALSE(ValidarDia(11, 31, 2024));
    EXPECT_FALSE(ValidarDia(13, 1, 2024));

    const Caso meses[] = {{"1", true}, {"01", true}, {"12", true}, {"13", false}, {"0", false}, {"X", false}, {"", false}};
    for (const Caso& c : meses)
        EXPECT_EQ(ValidarMes(c.texto), c.valido) << c.texto;

    const Caso anos[] = {
        {"24", true},    {"99", true},    {"015", true},    {"016", false},   {"1800", true}, {"1799", false},
        {"2500", true},  {"2501", false}, {" 2024 ", true}, {"20245", false}, {"", false},    {"AB", false},
        {"2O24", false}, {"7", false},
    };
    for (const Caso& c : anos)
        EXPECT_EQ(ValidarAno(c.texto), c.valido) << c.texto;
}

TEST(DataAnteriorOuIgual, ComparesDatesNotTexts)
{
    EXPECT_TRUE(DataAnteriorOuIgual("01/01/2024", "01/01/2024"));
    EXPECT_TRUE(DataAnteriorOuIgual("31/12/2023", "01/01/2024"));
    EXPECT_FALSE(DataAnteriorOuIgual("02/01/2024", "01/01/2024"));
    EXPECT_FALSE(DataAnteriorOuIgual("01/02/2024", "31/01/2024"));
    // A date not typed yet cannot be out of order; its own check reports it.
    EXPECT_TRUE(DataAnteriorOuIgual("01/02/2024", "  /  /    "));
    EXPECT_TRUE(DataAnteriorOuIgual("", "01/02/2024"));
}

TEST(Competencia, ValidatedAndConvertedBetweenLayouts)
{
    const struct
    {
        const char* texto;
        const char* layout;
        bool valido;
    } casos[] = {
        {"202501", "AM", true}, {"202513", "AM", false}, {"202500", "AM", false}, {"012025", "AM", false},
        {"012025", "MA", true}, {"1X2025", "MA", false}, {"132025", "MA", false}, {"202501", "", false},
        {"202501", "XY", false}, {"", "AM", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValidarCompetencia(c.texto, c.layout), c.valido) << c.texto << " " << c.layout;

    EXPECT_EQ(ConverterCompetencia("012025", "AM"), "202501");
    EXPECT_EQ(ConverterCompetencia("202501", "MA"), "012025");
    EXPECT_EQ(ConverterCompetencia("  ", "AM"), "");
    EXPECT_EQ(ConverterCompetencia("012025", "XX"), "");
    // A competence as given in a window or on the command line.
    const std::pair<const char*, const char*> informadas[] = {{"202403", "202403"}, {"03/2024", "202403"},
                                                              {"032024", "202403"}, {"13/2024", ""},
                                                              {"2024", ""}, {"20240A", ""}, {"", ""}};
    for (const auto& [texto, esperada] : informadas)
        EXPECT_EQ(CompetenciaInformada(texto), esperada) << texto;

    EXPECT_EQ(CompetenciaDaData(QDate(2024, 3, 15)), "202403");
    EXPECT_EQ(CompetenciaDaData(QDate(1900, 1, 1)), "190001");
    EXPECT_EQ(CompetenciaDaData(QDate()), "0");
}
