#include "rules/UFuncoes.h"

#include <gtest/gtest.h>

using namespace UFuncoes;

namespace {

struct Transformacao
{
    QString entrada;
    QString saida;
};

} // namespace

TEST(ValidarNome, PersonNamesAndStreets)
{
    const struct
    {
        int modo;
        QString texto;
        bool valido;
    } casos[] = {
        {1, "LUIS XIII", true},
        {1, "ANA   MARIA", true}, // repeated spaces are allowed
        {1, "D. PEDRO-II", true},
        {1, "MAAARIA", false},
        {1, "AB", false},
        {1, "RUA 7", false},
        {1, " JOSE", false},
        {1, "-JOSE", false},
        {1, ".JOSE", false},
        {1, QString::fromUtf8("JOSÉ"), false},
        {1, "maria", false},
        {1, "NAO INFORMADO", false},
        {1, "NAO INFORMADO ", false}, // placeholders are compared trimmed
        {1, "JOSE---SILVA", false},
        {3, "RUA 7", true},
        {3, "AAA", true}, // only person names refuse triples
        {3, "AB", true},
        {3, "RUA 7 - BLOCO B.", true},
        {3, "RUA 7/A", false},
        {3, " RUA", false},
        {3, "NADA CONSTA", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValidarNome(c.texto, c.modo), c.valido) << c.modo << " " << c.texto.toStdString();
}

TEST(NomeInformado, RejectsPlaceholdersExactlyAsWritten)
{
    EXPECT_FALSE(NomeInformado("IGNORADO"));
    EXPECT_FALSE(NomeInformado("SEM NOME"));
    EXPECT_FALSE(NomeInformado("NAO CADASTRADA"));
    EXPECT_TRUE(NomeInformado("IGNORADO "));
    EXPECT_TRUE(NomeInformado("ignorado"));
    EXPECT_TRUE(NomeInformado("MARIA"));
}

TEST(Acentos, DetectedAndMappedByTheirTables)
{
    EXPECT_TRUE(SemAcento("JOSE"));
    EXPECT_TRUE(SemAcento(""));
    EXPECT_FALSE(SemAcento(QString::fromUtf8("JOSÉ")));
    EXPECT_FALSE(SemAcento(QString::fromUtf8("ação")));
    EXPECT_FALSE(SemAcento(QString::fromUtf8("Ä")));
    EXPECT_TRUE(SemAcento(QString::fromUtf8("äëïöüñ"))); // lower case with diaeresis or tilde: not in the table
    EXPECT_TRUE(SemAcento(QString::fromUtf8("Nº 5")));

    const Transformacao casos[] = {
        {QString::fromUtf8("São João"), "SAo JoAo"},
        {QString::fromUtf8("ÀÁÂÃÄàáâã"), "AAAAAAAAA"},
        {QString::fromUtf8("ÈÉÊËèéê ÌÍÎÏìíî"), "EEEEEEE IIIIIII"},
        {QString::fromUtf8("ÒÓÔÕÖòóôõ ÙÚÛÜùúû"), "OOOOOOOOO UUUUUUU"},
        {QString::fromUtf8("Çç Ñ"), "CC N"},
        {QString::fromUtf8("äëïöüñ Nº"), QString::fromUtf8("äëïöüñ Nº")},
    };
    for (const Transformacao& c : casos)
        EXPECT_EQ(RemoverAcentos(c.entrada), c.saida) << c.entrada.toStdString();
}

TEST(Pontuacao, RemovedOrReplacedBySpaces)
{
    EXPECT_EQ(RemoverPontuacao("123.456.789-01"), "12345678901");
    EXPECT_EQ(RemoverPontuacao("  /  /    "), "");
    EXPECT_EQ(RemoverPontuacao("D'AVILA, J/R"), "DAVILAJR");

    const QString todos = QString::fromUtf8("|#$%^*`\"ºª&()!~@¨_-+=§[]{}?/\\<>,.¹²³£¢¬:'");
    EXPECT_EQ(TrocarSimbolos(todos), QString(41, u' '));
    EXPECT_EQ(TrocarSimbolos("A/B;C"), "A B;C");
    EXPECT_EQ(TrocarSimbolosExcetoBarra("A/B-C"), "A/B C");
    EXPECT_EQ(TrocarSimbolos(QString::fromUtf8("RUA Nº 5, APTO")), "RUA N  5  APTO");
    EXPECT_EQ(TrocarSimbolos(QString::fromUtf8("JOSÉ 5")), QString::fromUtf8("JOSÉ 5"));
}

TEST(Preenchimento, PadsByTheDifferenceInEitherDirection)
{
    EXPECT_EQ(CompletarEsquerda("123", 5, "0"), "00123");
    EXPECT_EQ(CompletarEsquerda("1234567", 5, "0"), "001234567"); // longer than the width: lengthened, never cut
    EXPECT_EQ(CompletarEsquerda(" 12 ", 4, "0"), "0012");
    EXPECT_EQ(CompletarEsquerda("", 3, "0"), "000");
    EXPECT_EQ(CompletarEsquerda("1", 3, "ab"), "abab1");
    EXPECT_EQ(CompletarDireita("AB ", 4, " "), "AB  ");
    EXPECT_EQ(CompletarDireita("ABCDEF", 4, "*"), "ABCDEF**");

    EXPECT_EQ(ZerosEsquerda(5, "123"), "00123");
    EXPECT_EQ(ZerosEsquerda(5, "1234567"), "1234567");
    EXPECT_EQ(ZerosEsquerda(1, ""), "0");
    EXPECT_EQ(ZerosEsquerda(3, " 5"), "00 5"); // counts the trimmed text, keeps the untrimmed one

    EXPECT_EQ(AjustarDocumento("000123", "6"), "123");
    EXPECT_EQ(AjustarDocumento("0000", ""), "");
    EXPECT_EQ(AjustarDocumento("", "6"), "");
    EXPECT_EQ(AjustarDocumento("000120 ", ""), "120");
    EXPECT_EQ(AjustarDocumento("12A", "6"), "12A");
}

TEST(UfENumero, ExactCodesAndPositiveWholeNumbers)
{
    EXPECT_TRUE(UfValida("XX"));
    EXPECT_TRUE(UfValida("SP"));
    EXPECT_TRUE(UfValida("TO"));
    EXPECT_FALSE(UfValida("sp"));
    EXPECT_FALSE(UfValida(" SP"));
    EXPECT_FALSE(UfValida(""));

    EXPECT_TRUE(NumeroPositivo("1"));
    EXPECT_TRUE(NumeroPositivo("0042"));
    EXPECT_FALSE(NumeroPositivo("0"));
    EXPECT_FALSE(NumeroPositivo("-3"));
    EXPECT_FALSE(NumeroPositivo("12a"));
    EXPECT_FALSE(NumeroPositivo("1,5"));
    EXPECT_FALSE(NumeroPositivo(""));
    EXPECT_FALSE(NumeroPositivo("99999999999")); // beyond a whole number
}
