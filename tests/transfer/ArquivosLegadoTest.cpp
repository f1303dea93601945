/*
 * Checks the legacy record readers one layout at a time. Each test builds bytes with the
 * LinhasLegado helpers, reads them back through ler() and compares the fields the reader produced.
 * The reader upper-cases text, drops accents and pads codes with zeros. A line it cannot cut is
 * still returned as a record, with the reason in problema, so the read itself ends without an
 * error. Records carry their line number counted from 1, blank lines included.
 */
#include "LinhasLegado.h"
#include "transfer/ArquivosLegado.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// Every record a reader hands back from these bytes.
template <typename Leitor, typename Registro>
std::vector<Registro> ler(QByteArray bytes)
{
    // The buffer reads from the by-value parameter, which stays alive for the whole read loop.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    Leitor leitor(buffer);
    std::vector<Registro> registros;
    Registro r;
    // One record object is reused: each successful Ler overwrites it and push_back stores a copy,
    // so the loop runs until Ler returns false.
    while (leitor.Ler(r))
        registros.push_back(r);
    // Line faults are reported per record, so every case in this document expects the reader
    // itself to finish with an empty error string.
    EXPECT_EQ(leitor.errorString(), "");
    return registros;
}

} // namespace

TEST(ArquivosLegado, PacienteCortadoENormalizado)
{
    PacienteTeste p;
    // Worked example: the apostrophe becomes a space, accents are dropped and the text is
    // upper-cased, giving "JOSE D AVILA/FILHO".
    p.nome = "José d'Ávila/Filho";
    // "#" turns into a space beside the one already there, so "Apto #3" reads as "APTO  3" with
    // two spaces.
    p.complemento = "Apto #3";
    // Seven digits come back as the eight-digit "01001000": the CEP is left-padded with zeros.
    p.cep = "1001000";
    const auto lidos = ler<LeitorPacienteLegado, PacienteLegado>(LinhaPaciente(p));
    ASSERT_EQ(lidos.size(), 1u);
    const PacienteLegado& l = lidos[0];
    EXPECT_EQ(l.linha, 1);
    EXPECT_EQ(l.problema, "");
    EXPECT_EQ(l.prontuario, "000000000007");
    EXPECT_EQ(l.qev, "898000000000002");
    EXPECT_EQ(l.nome, "JOSE D AVILA/FILHO"); // the slash stays in names
    EXPECT_EQ(l.nascimento, "10/05/1990");
    EXPECT_EQ(l.sexo, "M");
    EXPECT_EQ(l.logradouro, "RUA SAO JOAO");
    // The house number keeps its leading zeros at this stage; the importer's tests show it stored
    // as "120".
    EXPECT_EQ(l.numero, "00120");
    EXPECT_EQ(l.complemento, "APTO  3");
    EXPECT_EQ(l.municipio, "355030");
    EXPECT_EQ(l.uf, "SP");
    EXPECT_EQ(l.cep, "01001000");
}

TEST(ArquivosLegado, IndividualCompetenciaDeclaracoesEGuiaTiss)
{
    IndividualTeste a;
    // fonte "1" widens to "01", month "3" joins the year into competencia "202403", and tiss "987"
    // is padded to twenty digits.
    a.fonte = "1";
    a.tiss = "987";
    a.mes = "3";
    a.nascimentos = "2";
    // Each declaration is padded to 11 digits and the list is filled to five entries, so
    // {"11111111111", "22"} reads as the first, "00000000022" and three entries of eleven zeros.
    a.dnvs = {"11111111111", "22"};
    // The copy differs only in its payment source, so the different tiss of the second record
    // comes from fonte alone.
    IndividualTeste outraFonte = a;
    outraFonte.fonte = "02";
    const auto lidos =
        ler<LeitorIndividualLegado, IndividualLegado>(LinhaIndividual(a) + LinhaIndividual(outraFonte));
    ASSERT_EQ(lidos.size(), 2u);
    const IndividualLegado& l = lidos[0];
    EXPECT_EQ(l.prontuario, "000000000002");
    EXPECT_EQ(l.admissao, "05/03/2024");
    EXPECT_EQ(l.saida, "0000000000");
    EXPECT_EQ(l.cidPrincipal, "A000");
    EXPECT_EQ(l.cidSecundario, ""); // trimmed only
    EXPECT_EQ(l.fonte, "01");
    EXPECT_EQ(l.procedimento, "0301010072");
    EXPECT_EQ(l.competencia, "202403");
    EXPECT_EQ(l.registrosCivis, "2");
    EXPECT_EQ(l.dnvs, QStringList({"11111111111", "00000000022", "00000000000", "00000000000", "00000000000"}));
    EXPECT_EQ(l.quantidade, "000001");
    EXPECT_EQ(l.modalidade, "01");
    EXPECT_EQ(l.tiss, "00000000000000000987");
    // The guide of another payment source is dropped.
    EXPECT_EQ(lidos[1].fonte, "02");
    EXPECT_EQ(lidos[1].tiss, "");
}

TEST(ArquivosLegado, ConsolidadoQuantidadeEmBrancoEFonteComZeros)
{
    ConsolidadoTeste c;
    // A blank quantity reads as "0", not as an empty string.
    c.quantidade = "";
    c.fonte = "3";
    // The operator code is not padded: "5711" comes back as it was, while the source "3" becomes
    // "03".
    c.operadora = "5711";
    const auto lidos = ler<LeitorConsolidadoLegado, ConsolidadoLegado>(LinhaConsolidado(c));
    ASSERT_EQ(lidos.size(), 1u);
    EXPECT_EQ(lidos[0].procedimento, "0301010072");
    EXPECT_EQ(lidos[0].competencia, "202403");
    EXPECT_EQ(lidos[0].quantidade, "0");
    EXPECT_EQ(lidos[0].fonte, "03");
    EXPECT_EQ(lidos[0].operadora, "5711");
}

TEST(ArquivosLegado, LinhasQueNaoSeDeixamCortar)
{
    // Each variant below swaps bytes for the same number of bytes, so the line keeps the good
    // line's length and only its encoding differs.
    const QByteArray boa = LinhaConsolidado({});
    QByteArray utf8 = boa;
    utf8.replace(24, 6, "\xC3\x89" "CIO "); // "ÉCIO" as UTF-8
    QByteArray windows1252 = boa;
    windows1252.replace(24, 4, "\xC9" "CIO"); // the same word as Windows-1252 is a good line
    struct Caso
    {
        const char* nome;
        QByteArray bytes;
        QString problema;
    };
    // The UTF-16 case puts a NUL after each of the first two characters; the short case has 20
    // characters against the 24 the layout needs; the last case is exactly 24 characters with the
    // operator's trailing blanks gone, and still reads without a problem.
    const std::vector<Caso> casos = {
        {"linha boa", boa, ""},
        {"windows-1252 acentuada", windows1252, ""},
        {"utf-8", utf8, QString::fromUtf8("LINHA EM CODIFICAÇÃO DIFERENTE DE WINDOWS-1252 (ANSI)")},
        {"utf-16", QByteArray("0\0" "3\0", 4) + boa.mid(2), QString::fromUtf8("LINHA EM CODIFICAÇÃO DIFERENTE DE WINDOWS-1252 (ANSI)")},
        {"byte sem caractere", QByteArray(boa).replace(27, 1, "\x81"),
         QString::fromUtf8("LINHA EM CODIFICAÇÃO DIFERENTE DE WINDOWS-1252 (ANSI)")},
        {"curta", "0301010072032024  10\r\n", "LINHA MENOR QUE O LAYOUT: 20 CARACTERES, ESPERADOS 24"},
        // The operator, written last and often blank, may have lost its blanks to an editor.
        {"sem os brancos da operadora", "0301010072032024     503\r\n", ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A blank line before it: lines are counted from 1, blank ones included.
        const auto lidos = ler<LeitorConsolidadoLegado, ConsolidadoLegado>("   \r\n" + caso.bytes);
        ASSERT_EQ(lidos.size(), 2u);
        EXPECT_TRUE(lidos[0].emBranco);
        EXPECT_FALSE(lidos[1].emBranco);
        EXPECT_EQ(lidos[1].linha, 2);
        EXPECT_EQ(lidos[1].problema, caso.problema);
        // A line that cannot be cut yields no field.
        EXPECT_EQ(lidos[1].procedimento.isEmpty(), !caso.problema.isEmpty());
    }
}

TEST(ArquivosLegado, FinalDeLinhaSoComLfEUltimaLinhaSemFim)
{
    QByteArray bytes = LinhaConsolidado({}) + LinhaConsolidado({});
    // Every CRLF becomes LF, then the last LF is chopped so the second line ends at the end of the
    // data.
    bytes.replace("\r\n", "\n");
    bytes.chop(1);
    const auto lidos = ler<LeitorConsolidadoLegado, ConsolidadoLegado>(bytes);
    ASSERT_EQ(lidos.size(), 2u);
    EXPECT_EQ(lidos[1].problema, "");
    // A line that ends with the data still yields its last field, here the blank operator read as
    // "".
    EXPECT_EQ(lidos[1].operadora, "");
}
