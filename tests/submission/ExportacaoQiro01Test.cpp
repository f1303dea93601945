/*
 * Checks ExportacaoQiro01::Linha, the QIRO01 export layout, against the same records as the
 * remessa tests. Here lines start with competence, code and type, and the quantity has 3 digits.
 * Codes are padded with zeros on the right, dates that are not set are written as zeros, and text
 * keeps its punctuation, so an individual line is 604 wide and a consolidated one 35. `exportar`
 * applies one change to IndividualCompleto and builds its line with code 1234567.
 */
#include "submission/ExportacaoQiro01.h"
#include "submission/AtendimentosArquivo.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using Mudanca = std::function<void(AtendimentoArquivo&)>;

LinhaGerada exportar(const Mudanca& mudar)
{
    AtendimentoArquivo a = IndividualCompleto();
    mudar(a);
    return ExportacaoQiro01::Linha(a, "1234567");
}

} // namespace

TEST(ExportacaoQiro01, LinhaIndividualColunaAColuna)
{
    // The widths add up to 604: 6+7+1+10+3 for the leading columns, then the same 577 columns as
    // the remessa line from the source on.
    const QString esperada = QStringList{
        "202403", "1234567", "I", "0303010037", "001", "02", "123456",
        "01032024", "05032024", "02", "12", "002", "A90 ", "J18 ",
        "12345678000195", "00000000000000",
        Espacos("ABC-123", 30), Espacos("", 32), Espacos("TISS.99", 20), // not cleaned
        "000000004321", "123456789012345", Espacos("MARIA DA CONCEIÇÃO", 70), "15071990", "F",
        Espacos("RUA DAS FLORES", 25), Espacos("12", 5), Espacos("AP 3", 15), "01001000", "355030", "SP",
        "0", QString(160, '0'), Espacos("CURATIVO ESPECIAL", 100),
    }.join(QString());
    ASSERT_EQ(esperada.size(), ExportacaoQiro01::LarguraIndividual);
    EXPECT_EQ(exportar([](auto&) {}).linha, esperada);

    // Consolidated: 35 characters; this layout fills codes with zeros on the right.
    EXPECT_EQ(ExportacaoQiro01::Linha(ConsolidadoCompleto(), "1234567").linha,
              "202403" "1234567" "C" "0101010010" "250" "10" "000000");
}

TEST(ExportacaoQiro01, PreenchimentosDeCadaColuna)
{
    // Everything from column 189 to the end when there is no patient: 155 filler columns, then the
    // civil-registry count, the DNV slots and the description, which must stay in place.
    const QString semPaciente = QString(15, '0') + Espacos("", 70) + "00000000" + "0" + Espacos("", 45) + "00000000"
                                + "000000" + "00" + "0" + QString(160, '0') + Espacos("CURATIVO ESPECIAL", 100);
    const struct
    {
        const char* caso;
        Mudanca mudar;
        int posicao;
        QString esperado;
    } casos[] = {
        {"fonte 7", [](auto& a) { a.fonte = "7"; }, 28, "70"},
        {"saída não informada", [](auto& a) { a.saida = QDate(); }, 44, "00000000"},
        {"nascimento não informado", [](auto& a) { a.paciente->nascimento = QDate(); }, 274, "00000000"},
        {"documento de óbito sempre gravado",
         [](auto& a) {
             // Unlike the remessa layout, reason 18 still writes the document, and keeps its
             // hyphen.
             a.motivoSaida = "18";
             a.documentoObito = "DO-1";
         },
         125, Espacos("DO-1", 32)},
        {"999 atendimentos", [](auto& a) { a.quantidade = 999; }, 25, "999"},
        {"paciente ausente: as colunas ficam no lugar", [](auto& a) { a.paciente.reset(); }, 189, semPaciente},
        {"duas declarações",
         [](auto& a) {
             // The count goes to column 344, four columns later than in the remessa line, followed
             // by the padded numbers and three zero slots.
             a.registrosCivis = 2;
             a.dnvs = {"D1", "D2"};
         },
         344, "2" + Espacos("D1", 32) + Espacos("D2", 32) + QString(96, '0')},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const LinhaGerada l = exportar(c.mudar);
        ASSERT_TRUE(l.ok()) << l.erro.toStdString();
        EXPECT_EQ(l.linha.size(), ExportacaoQiro01::LarguraIndividual);
        // The column minus one gives the QString index; for example, the source at column 28 is
        // index 27.
        EXPECT_EQ(l.linha.mid(c.posicao - 1, c.esperado.size()), c.esperado);
    }
}

TEST(ExportacaoQiro01, ValorMaiorQueOCampoERecusadoENomeado)
{
    const struct
    {
        Mudanca mudar;
        QString erro;
    } casos[] = {
        {[](auto& a) { a.quantidade = 1000; }, "ATENDIMENTO 7: O VALOR DE QT_ATENDIMENTO NÃO CABE NAS 3 POSIÇÕES DO ARQUIVO!"},
        {[](auto& a) { a.diasUti = 1500; }, "ATENDIMENTO 7: O VALOR DE QT_DIAS NÃO CABE NAS 3 POSIÇÕES DO ARQUIVO!"},
    };
    for (const auto& c : casos) {
        const LinhaGerada l = exportar(c.mudar);
        // Both values are too wide for 3 digits: 1000 atendimentos, or 1500 UTI days, which the
        // remessa layout writes as 000 instead.
        EXPECT_TRUE(l.linha.isEmpty());
        EXPECT_EQ(l.erro, c.erro);
    }
}
