#include "submission/LinhaRemessaImportacao.h"
#include "submission/AtendimentosArquivo.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A line as an outside program writes it: blanks where this program would write zeros, a
// lower-case name and street with accents, punctuation in the beneficiary.
QString linhaParto()
{
    const QString l = QStringList{
        "202403", "1234567", "I", "0310010039", "     1", " 7", "   123",
        "01032024", Espacos("", 8), "02", "41", "XX", "O80 ", "    ",
        "12345678000195", "00000000000000", Espacos("12.345-6", 30), Espacos("DO-99", 32), Espacos("T1", 20),
        "        4321", "123456789012345", Espacos("maria da conceição", 70), "15071990", "F",
        Espacos("rua ñandu", 25), Espacos("12", 5), Espacos("", 15), "01001000", "355030", "SP",
        "2", Espacos("D1", 32) + Espacos("D2", 32) + Espacos("", 96),
        " 5 ", Espacos("GEN", 100),
    }.join(QString());
    EXPECT_EQ(l.size(), 609);
    return l;
}

LinhaRemessaImportacao esperadaParto()
{
    LinhaRemessaImportacao e;
    e.competencia = "202403";
    e.vrak = "1234567";
    e.tipo = "I";
    e.procedimento = "0310010039";
    e.quantidade = "000001";
    e.fonte = "07";
    e.operadora = "000123";
    e.admissao = "01032024";
    e.saida = "00000000";
    e.modalidade = "02";
    e.motivoSaida = "41";
    e.cidPrincipal = "O80";
    e.cnpj = "12345678000195";
    e.cnpjFonte = "00000000000000";
    e.beneficiario = "123456";
    e.documentoObito = "DO-99";
    e.tiss = "T1";
    e.prontuario = "000000004321";
    e.qev = "123456789012345";
    e.nome = "MARIA DA CONCEICAO"; // kept and sent without accents, as the name rule wants it
    e.nascimento = "15071990";
    e.sexo = "F";
    e.logradouro = "RUA NANDU";
    e.numero = "12";
    e.cep = "01001000";
    e.municipio = "355030";
    e.uf = "SP";
    e.registrosCivis = "2";
    e.dnvs = {"D1", "D2", "", "", ""};
    e.diasUti = "005";
    e.descricaoGenerico = "GEN";
    return e;
}

} // namespace

TEST(LinhaRemessaImportacao, LinhaCompletaDeUmParto)
{
    EXPECT_EQ(LinhaRemessaImportacao::Ler(linhaParto()), esperadaParto());
}

TEST(LinhaRemessaImportacao, ColunasLidasSoQuandoSuaCondicaoVale)
{
    // Another procedure: no births or declarations, whatever the line holds there.
    LinhaRemessaImportacao outro = LinhaRemessaImportacao::Ler(QString(linhaParto()).replace(14, 10, "0301010072"));
    EXPECT_EQ(outro.registrosCivis, "0");
    EXPECT_EQ(outro.dnvs, (std::array<QString, 5>{}));

    // A discharge reason that is not a death: no document.
    EXPECT_TRUE(LinhaRemessaImportacao::Ler(QString(linhaParto()).replace(56, 2, "18")).documentoObito.isEmpty());

    // A consolidated line: nothing after position 38.
    LinhaRemessaImportacao consolidado = LinhaRemessaImportacao::Ler(QString(linhaParto()).replace(13, 1, "C"));
    LinhaRemessaImportacao esperado;
    esperado.competencia = "202403";
    esperado.vrak = "1234567";
    esperado.tipo = "C";
    esperado.procedimento = "0310010039";
    esperado.quantidade = "000001";
    esperado.fonte = "07";
    esperado.operadora = "000123";
    EXPECT_EQ(consolidado, esperado);
}

TEST(LinhaRemessaImportacao, LinhasCurtasEEmBrancoSaoLidasEmBranco)
{
    const LinhaRemessaImportacao curta = LinhaRemessaImportacao::Ler(linhaParto().left(100));
    EXPECT_EQ(curta.beneficiario, "123"); // "12.3", cut at the end of the line
    EXPECT_EQ(curta.prontuario, "000000000000");
    EXPECT_TRUE(curta.nome.isEmpty());
    EXPECT_TRUE(curta.registrosCivis.isEmpty());
    EXPECT_EQ(curta.diasUti, "000");
    EXPECT_TRUE(curta.descricaoGenerico.isEmpty());

    // Up to the declarations: no QT_DIAS column at all.
    EXPECT_EQ(LinhaRemessaImportacao::Ler(linhaParto().left(506)).diasUti, "000");

    for (const QString& branca : {QString(), QString(40, ' ')}) {
        const LinhaRemessaImportacao l = LinhaRemessaImportacao::Ler(branca);
        EXPECT_EQ(l.competencia, "000000");
        EXPECT_EQ(l.vrak, "0000000");
        EXPECT_TRUE(l.tipo.isEmpty());
        EXPECT_EQ(l.procedimento, "0000000000");
        EXPECT_TRUE(l.prontuario.isEmpty()); // not an "I" line: not read
    }
}
