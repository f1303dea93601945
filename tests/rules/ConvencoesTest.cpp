#include "rules/Convencoes.h"

#include <gtest/gtest.h>

using namespace db;

TEST(ClassificarErroBanco, FirstMatchingSubstringDecides)
{
    const struct
    {
        const char* texto;
        int classe;
    } casos[] = {
        {"validation error for column \"TB_ATENDIMENTO\".\"DT_CMPT\", value \"*** null ***\"", 0},
        {"violation of FOREIGN KEY constraint \"FK_REGISTRO_CIVIL_ATENDIMENTO\" on table \"TB_REGISTRO_CIVIL\"", 2},
        {"violation of PRIMARY or UNIQUE KEY constraint \"PK_TB_PACIENTE\" on table \"TB_PACIENTE\"", 1},
        {"Key violation", 1},
        {"Record not found or changed by another user", 3},
        {"lock conflict on no wait transaction", 4},
        {"", 4},
        // Both texts: the validation test comes first.
        {"violation of FOREIGN KEY constraint \"FK\"; validation error for column \"X\"", 0},
        {"violation of FOREIGN KEY constraint \"FK\"; violation of PRIMARY or UNIQUE KEY", 2},
        {"Key violation; Record not found or changed by another user", 1},
        // The tests are case-sensitive.
        {"VALIDATION ERROR", 4},
        {"key violation", 4},
        {"Violation of foreign key", 4},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(ClassificarErroBanco(QString::fromUtf8(caso.texto)), caso.classe) << caso.texto;
}

TEST(ExibicaoDeCodigos, StoredValuesShownAsTheirTexts)
{
    EXPECT_EQ(ExibirCompetencia(Value("202403")), "03/2024");
    EXPECT_EQ(ExibirCompetencia(Value()), "");

    const struct
    {
        Value codigo;
        const char* modalidade;
        const char* sexo;
    } casos[] = {
        {"01", "AMBULATORIAL", ""}, {"02", "HOSPITALAR", ""}, {"05", "", ""}, {Value(), "", ""},
        {"M", "", "MASCULINO"},     {"F", "", "FEMININO"},    {"m", "", ""}, {"X", "", ""},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(ExibirModalidade(caso.codigo), caso.modalidade) << caso.codigo.toString().toStdString();
        EXPECT_EQ(ExibirSexo(caso.codigo), caso.sexo) << caso.codigo.toString().toStdString();
    }
}

TEST(ExibicaoDeCodigos, TypedSexStoresItsCodeOrKeepsTheStoredOne)
{
    EXPECT_EQ(SexoDigitado("MASCULINO", Value("F")), Value("M"));
    EXPECT_EQ(SexoDigitado("FEMININO", Value()), Value("F"));
    EXPECT_EQ(SexoDigitado("feminino", Value("M")), Value("M"));
    EXPECT_EQ(SexoDigitado("", Value("M")), Value("M"));
    EXPECT_EQ(SexoDigitado("F", Value()), Value());
}
