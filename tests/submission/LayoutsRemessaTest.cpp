/*
 * Checks the Layouts tables against the readers and writers that use them. A line laid out from a
 * table alone is read by ArquivoRemessa and written back unchanged. The production reader fills
 * each member from its table column. An exported line cut by its table yields every expected
 * value. Building a line with MontagemLinha directly shows that naming a column out of table order
 * gives an error instead of a line.
 */
#include "files/LayoutsArquivos.h"
#include "submission/ArquivoRemessa.h"
#include "submission/AtendimentosArquivo.h"
#include "submission/ExportacaoQiro01.h"
#include "submission/LinhaRemessaImportacao.h"
#include "support/LinhaDaTabela.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

// The tables AJUDA → LAYOUT shows are the ones the readers cut their lines with and the writers
// fill: a line laid out from a table alone reads back column by column, and a written line holds
// each value in the field its table names.

namespace {

// NU_DNV holds five 32-character slots, since 32 + 32 + 96 = 160: the two numbers fill the first
// two slots and zeros fill the other three, which is how the production reader gives them back.
const QString kDnvsDoisNascidos = Ajustado("D1", 32) + Ajustado("D2", 32) + QString(96, u'0');

// Every column of the submission line, in written form, each value telling its column apart.
ValoresColunas remessaIndividual()
{
    // Each value is given at its column's full width, so the laid-out line has exactly the table's
    // width and can be compared byte for byte after rewriting.
    return {
        {"TP_ATENDIMENTO", "I"}, {"DT_CMPT", "202403"}, {"CO_PROCEDIMENTO", "0310010039"}, {"QT_ATENDIMENTO", "000012"},
        {"CO_FONTE_REMUNERACAO", "07"}, {"CO_OPERADORA", "000123"}, {"DT_ADMISSAO", "01032024"}, {"DT_SAIDA", "05032024"},
        {"CO_MODALIDADE", "02"}, {"CO_MOTIVO_SAIDA", "41"}, {"QT_DIAS", "005"}, {"CO_CID_PRINCIPAL", "O800"},
        {"CO_CID_SECUNDARIO", "Z370"}, {"NU_CNPJ", "12345678000195"}, {"NU_CNPJ_FONTE_REMUNERACAO", "98765432000110"},
        {"CO_BENEFICIARIO", Ajustado("BENEF1", 30)}, {"NU_DOCUMENTO_OBITO", Ajustado("OBITO77", 32)},
        {"NU_TISS", Ajustado("TISS9", 20)}, {"NU_PRONTUARIO", "000000004321"}, {"NU_QEV", "123456789012345"},
        {"NO_PACIENTE", Ajustado("MARIA DA SILVA", 70)}, {"DT_NASCIMENTO", "15071990"}, {"TP_SEXO", "F"},
        {"DS_LOGRADOURO", Ajustado("RUA DAS FLORES", 25)}, {"NU_LOGRADOURO", Ajustado("12", 5)},
        {"DS_COMPLEMENTO", Ajustado("AP 3", 15)}, {"CO_CEP", "01001000"}, {"CO_MUNICIPIO", "355030"}, {"SG_UF", "SP"},
        {"QT_REGISTRO_CIVIL", "2"}, {"NU_DNV", kDnvsDoisNascidos}, {"DS_PROCEDIMENTO_GENERICO", Ajustado("CURATIVO", 100)},
    };
}

} // namespace

TEST(LayoutsRemessa, LinhaDaRemessaDaTabelaVoltaLidaEEReescritaByteAByte)
{
    // The width check is an ASSERT, so a table whose widths do not add up to LarguraIndividual
    // stops the test before Ler sees a misaligned line.
    const QString linha = LinhaDaTabela(Layouts::Remessa, remessaIndividual());
    ASSERT_EQ(linha.size(), ArquivoRemessa::LarguraIndividual);
    const AtendimentoLido lido = ArquivoRemessa::Ler(linha);
    ASSERT_TRUE(lido.ok()) << lido.erro.toStdString();
    // Of the five DNV slots only the two filled ones come back, so the writer must restore the
    // zero slots for the byte-for-byte check that follows to hold.
    EXPECT_EQ(lido.atendimento.dnvs, (QStringList{"D1", "D2"}));
    EXPECT_EQ(ArquivoRemessa::Linha(lido.atendimento).linha, linha);

    // A consolidated line is the table's first columns.
    const QString consolidada = linha.left(Layouts::Remessa.larguraConsolidado()).replace(0, 1, "C");
    const AtendimentoLido c = ArquivoRemessa::Ler(consolidada);
    ASSERT_TRUE(c.ok()) << c.erro.toStdString();
    EXPECT_EQ(ArquivoRemessa::Linha(c.atendimento).linha, consolidada);
}

TEST(LayoutsRemessa, LinhaDeProducaoDaTabelaVoltaLidaColunaAColuna)
{
    ValoresColunas valores = remessaIndividual();
    // The production table begins with DT_CMPT, CO_VRAK and TP_ATENDIMENTO, so these keys are set
    // anew together with NAO_LIDO, a column with no member to land in.
    valores.erase("TP_ATENDIMENTO");
    valores.erase("DT_CMPT");
    valores.insert({{"DT_CMPT", "202403"}, {"CO_VRAK", "1234567"}, {"TP_ATENDIMENTO", "I"}, {"NAO_LIDO", "XX"}});
    const QString linha = LinhaDaTabela(Layouts::ImportacaoRemessa, valores);
    ASSERT_EQ(linha.size(), LinhaRemessaImportacao::Largura);

    const LinhaRemessaImportacao lida = LinhaRemessaImportacao::Ler(linha);
    using L = LinhaRemessaImportacao;
    // Pairs each column with the member Ler fills from it by pointer to member, so a column read
    // into the wrong member fails under that column's name.
    const std::vector<std::pair<std::string_view, QString L::*>> colunas = {
        {"DT_CMPT", &L::competencia}, {"CO_VRAK", &L::vrak}, {"TP_ATENDIMENTO", &L::tipo},
        {"CO_PROCEDIMENTO", &L::procedimento}, {"QT_ATENDIMENTO", &L::quantidade}, {"CO_FONTE_REMUNERACAO", &L::fonte},
        {"CO_OPERADORA", &L::operadora}, {"DT_ADMISSAO", &L::admissao}, {"DT_SAIDA", &L::saida},
        {"CO_MODALIDADE", &L::modalidade}, {"CO_MOTIVO_SAIDA", &L::motivoSaida}, {"CO_CID_PRINCIPAL", &L::cidPrincipal},
        {"CO_CID_SECUNDARIO", &L::cidSecundario}, {"NU_CNPJ", &L::cnpj}, {"NU_CNPJ_FONTE_REMUNERACAO", &L::cnpjFonte},
        {"CO_BENEFICIARIO", &L::beneficiario}, {"NU_DOCUMENTO_OBITO", &L::documentoObito}, {"NU_TISS", &L::tiss},
        {"NU_PRONTUARIO", &L::prontuario}, {"NU_QEV", &L::qev}, {"NO_PACIENTE", &L::nome},
        {"DT_NASCIMENTO", &L::nascimento}, {"TP_SEXO", &L::sexo}, {"DS_LOGRADOURO", &L::logradouro},
        {"NU_LOGRADOURO", &L::numero}, {"DS_COMPLEMENTO", &L::complemento}, {"CO_CEP", &L::cep},
        {"CO_MUNICIPIO", &L::municipio}, {"SG_UF", &L::uf}, {"QT_REGISTRO_CIVIL", &L::registrosCivis},
        {"QT_DIAS", &L::diasUti}, {"DS_PROCEDIMENTO_GENERICO", &L::descricaoGenerico},
    };
    // Ler trims each field, so a padded value such as the name or street compares equal to its
    // written value with the blanks removed.
    for (const auto& [coluna, membro] : colunas)
        EXPECT_EQ(lida.*membro, valores.at(coluna).trimmed()) << coluna;
    // Unlike ArquivoRemessa, this reader keeps all five DNV slots, the zero-filled ones included.
    EXPECT_EQ(lida.dnvs, (std::array<QString, 5>{"D1", "D2", "00000000000000000000000000000000",
                                                 "00000000000000000000000000000000", "00000000000000000000000000000000"}));
    // Every field is read, but the declarations block and the two columns nobody reads.
    EXPECT_EQ(colunas.size() + 2, Layouts::ImportacaoRemessa.campos.size());
}

TEST(LayoutsRemessa, LinhaDeExportacaoGuardaCadaValorNoCampoQueSuaTabelaNomeia)
{
    AtendimentoArquivo a = IndividualCompleto();
    a.documentoObito = "OBITO77";
    a.cnpjFonte = "98765432000110";
    a.registrosCivis = 2;
    a.dnvs = QStringList{"D1", "D2"};
    // The second argument lands in CO_VRAK, a column the submission layout lacks; the other values
    // come from IndividualCompleto with the four fields set above.
    const LinhaGerada escrita = ExportacaoQiro01::Linha(a, "1234567");
    ASSERT_TRUE(escrita.ok()) << escrita.erro.toStdString();
    ASSERT_EQ(escrita.linha.size(), Layouts::ExportacaoQiro01.largura());

    // Widths differ from the submission table: QT_ATENDIMENTO has three digits here, and the
    // three-character CIDs A90 and J18 are padded to four.
    const ValoresColunas esperados = {
        {"DT_CMPT", "202403"}, {"CO_VRAK", "1234567"}, {"TP_ATENDIMENTO", "I"}, {"CO_PROCEDIMENTO", "0303010037"},
        {"QT_ATENDIMENTO", "001"}, {"CO_FONTE_REMUNERACAO", "02"}, {"CO_OPERADORA", "123456"},
        {"DT_ADMISSAO", "01032024"}, {"DT_SAIDA", "05032024"}, {"CO_MODALIDADE", "02"}, {"CO_MOTIVO_SAIDA", "12"},
        {"QT_DIAS", "002"}, {"CO_CID_PRINCIPAL", "A90 "}, {"CO_CID_SECUNDARIO", "J18 "}, {"NU_CNPJ", "12345678000195"},
        {"NU_CNPJ_FONTE_REMUNERACAO", "98765432000110"}, {"CO_BENEFICIARIO", Ajustado("ABC-123", 30)},
        {"NU_DOCUMENTO_OBITO", Ajustado("OBITO77", 32)}, {"NU_TISS", Ajustado("TISS.99", 20)},
        {"NU_PRONTUARIO", "000000004321"}, {"NU_QEV", "123456789012345"},
        {"NO_PACIENTE", Ajustado(QString::fromUtf8("MARIA DA CONCEIÇÃO"), 70)}, {"DT_NASCIMENTO", "15071990"},
        {"TP_SEXO", "F"}, {"DS_LOGRADOURO", Ajustado("RUA DAS FLORES", 25)}, {"NU_LOGRADOURO", Ajustado("12", 5)},
        {"DS_COMPLEMENTO", Ajustado("AP 3", 15)}, {"CO_CEP", "01001000"}, {"CO_MUNICIPIO", "355030"}, {"SG_UF", "SP"},
        {"QT_REGISTRO_CIVIL", "2"}, {"NU_DNV", kDnvsDoisNascidos},
        {"DS_PROCEDIMENTO_GENERICO", Ajustado("CURATIVO ESPECIAL", 100)},
    };
    // The test checks both directions: cutting the written line by the table gives each value in
    // its named column, and laying those values out rebuilds the same bytes.
    EXPECT_EQ(CamposDaLinha(Layouts::ExportacaoQiro01, escrita.linha), esperados);
    EXPECT_EQ(LinhaDaTabela(Layouts::ExportacaoQiro01, esperados), escrita.linha);
}

// A writer that names a column out of its table's order writes nothing: it cannot drift from the
// table unseen.
TEST(LayoutsRemessa, ColunaForaDaOrdemDaTabelaEErro)
{
    // HEADER1 fills seven characters and the error names position 8, the next field's start, where
    // CO_VRAK does not belong; Resultado then reports the error instead of a line.
    const LinhaGerada fora = MontagemLinha(Layouts::RemessaCabecalho, "CABEÇALHO").Texto("HEADER", "HEADER1").Texto("CO_VRAK", "1234567").Resultado();
    EXPECT_FALSE(fora.ok());
    EXPECT_EQ(fora.erro, QString::fromUtf8("CABEÇALHO: O CAMPO CO_VRAK NÃO É O DA POSIÇÃO 8 DO LAYOUT!"));
    const LinhaGerada alem = MontagemLinha(Layouts::TrocaPacienteCabecalho, "CABEÇALHO")
                                 .Texto("VERSAO", "2033")
                                 .Texto("MARCADOR", "PACIENTE$")
                                 .Texto("MARCADOR", "PACIENTE$")
                                 .Resultado();
    // In the same way VERSAO and MARCADOR fill 4 + 9 = 13 characters, so the repeated MARCADOR is
    // refused at position 14.
    EXPECT_EQ(alem.erro, QString::fromUtf8("CABEÇALHO: O CAMPO MARCADOR NÃO É O DA POSIÇÃO 14 DO LAYOUT!"));
}
