/*
 * Checks that the exchange layout tables and the exchange readers and writers agree. LinhaDaTabela
 * lays out named column values by a table from Layouts. The line is then read back with
 * LerIndividual, LerConsolidado or LerPaciente and compared column by column. The individual line
 * also goes through LinhaAtendimento and must come back identical. The patient-file header is
 * checked against its own table in the same way.
 */
#include "files/LayoutsArquivos.h"
#include "support/LinhaDaTabela.h"
#include "support/QtPrinters.h"
#include "transfer/ArquivoTroca.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace ArquivoTroca;

// The exchange files' tables, as AJUDA → LAYOUT shows them, are where their readers and writers
// find every column: a line laid out from a table alone reads back column by column, and is
// written again byte for byte.

namespace {

// Gives a value for each column of the individualized table, each at its column's full width.
// NU_DOCUMENTO_OBITO is right-justified with blanks, so the round trip must keep leading blanks
// too. NU_DNV is 32 + 32 + 96 = 160 characters: two declarations followed by zeros. The test
// expects the all-zero tail to read as no declaration, so only D1 and D2 come back.
ValoresColunas individual()
{
    return {
        {"TP_ATENDIMENTO", "I"}, {"CO_VRAK", "1234567"}, {"DT_CMPT", "202403"}, {"CO_PROCEDIMENTO", "0310010039"},
        {"QT_ATENDIMENTO", "012"}, {"CO_FONTE_REMUNERACAO", "07"}, {"CO_OPERADORA", "000123"},
        {"DT_ADMISSAO", "20240301"}, {"DT_SAIDA", "20240305"}, {"CO_MODALIDADE", "02"}, {"CO_MOTIVO_SAIDA", "41"},
        {"QT_DIAS", "005"}, {"CO_CID_PRINCIPAL", "O800"}, {"CO_CID_SECUNDARIO", "Z370"}, {"NU_CNPJ", "12345678000195"},
        {"NU_CNPJ_FONTE_REMUNERACAO", "98765432000110"}, {"CO_BENEFICIARIO", Ajustado("BENEF1", 30)},
        {"NU_DOCUMENTO_OBITO", QString("OBITO77").rightJustified(32, u' ')}, {"NU_TISS", Ajustado("TISS9", 20)},
        {"NU_PRONTUARIO", "000000004321"}, {"NU_QEV", "123456789012345"}, {"NO_PACIENTE", Ajustado("MARIA DA SILVA", 70)},
        {"DT_NASCIMENTO", "19900715"}, {"TP_SEXO", "F"}, {"DS_LOGRADOURO", Ajustado("RUA DAS FLORES", 25)},
        {"NU_LOGRADOURO", Ajustado("12", 5)}, {"DS_COMPLEMENTO", Ajustado("AP 3", 15)}, {"CO_CEP", "01001000"},
        {"CO_MUNICIPIO", "355030"}, {"SG_UF", "SP"}, {"QT_REGISTRO_CIVIL", "2"},
        {"NU_DNV", Ajustado("D1", 32) + Ajustado("D2", 32) + QString(96, u'0')},
        {"DS_PROCEDIMENTO_GENERICO", Ajustado("CURATIVO", 100)},
    };
}

} // namespace

TEST(LayoutsTroca, LinhaIndividualDaTabelaVoltaLidaEEReescritaByteAByte)
{
    const QString linha = LinhaDaTabela(Layouts::TrocaIndividualizado, individual());
    // The width is asserted before reading, so a table that drops or widens a column fails here
    // and not as a shifted read further on.
    ASSERT_EQ(linha.size(), LarguraIndividual);
    // LerIndividual splits the line into raw fields, and AtendimentoIndividual turns those into
    // the record that the writer takes.
    const AtendimentoArquivo lido = AtendimentoIndividual(LerIndividual(linha));
    EXPECT_EQ(lido.dnvs, (QStringList{"D1", "D2"}));
    // The individualized line also carries the patient columns, so reading it must produce a
    // patient.
    ASSERT_TRUE(lido.paciente.has_value());
    // The VRAK given here must equal CO_VRAK in the table, or the rewritten line would differ in
    // those seven characters.
    const LinhaGerada escrita = LinhaAtendimento(lido, "1234567");
    ASSERT_TRUE(escrita.ok()) << escrita.erro.toStdString();
    // Comparing the whole string catches padding, justification and zero-filling that the field
    // values alone would hide.
    EXPECT_EQ(escrita.linha, linha);
}

TEST(LayoutsTroca, LinhasConsolidadasEDePacienteDaTabelaVoltamColunaAColuna)
{
    const ValoresColunas consolidado = {
        {"TP_ATENDIMENTO", "C"}, {"CO_VRAK", "1234567"}, {"DT_CMPT", "202403"}, {"CO_PROCEDIMENTO", "0101010010"},
        {"QT_ATENDIMENTO", "250"}, {"CO_FONTE_REMUNERACAO", "07"}, {"CO_OPERADORA", "000123"},
    };
    const CamposConsolidado c = LerConsolidado(LinhaDaTabela(Layouts::TrocaConsolidado, consolidado));
    // Pairs each table column with the member that should hold it, so a mismatch is reported by
    // column name through the streamed coluna.
    const std::vector<std::pair<std::string_view, QString CamposConsolidado::*>> colunasConsolidado = {
        {"TP_ATENDIMENTO", &CamposConsolidado::tipo}, {"CO_VRAK", &CamposConsolidado::vrak},
        {"DT_CMPT", &CamposConsolidado::competencia}, {"CO_PROCEDIMENTO", &CamposConsolidado::procedimento},
        {"QT_ATENDIMENTO", &CamposConsolidado::quantidade}, {"CO_FONTE_REMUNERACAO", &CamposConsolidado::fonte},
        {"CO_OPERADORA", &CamposConsolidado::operadora},
    };
    for (const auto& [coluna, membro] : colunasConsolidado)
        EXPECT_EQ(c.*membro, consolidado.at(coluna)) << coluna;

    const ValoresColunas paciente = {
        {"NU_PRONTUARIO", "000000004321"}, {"NU_QEV", "123456789012345"}, {"NO_PACIENTE", Ajustado("MARIA DA SILVA", 70)},
        {"DT_NASCIMENTO", "19900715"}, {"TP_SEXO", "F"}, {"DS_LOGRADOURO", Ajustado("RUA DAS FLORES", 25)},
        {"NU_LOGRADOURO", Ajustado("12", 5)}, {"DS_COMPLEMENTO", Ajustado("AP 3", 15)}, {"CO_MUNICIPIO", "355030"},
        {"SG_UF", "SP"}, {"CO_CEP", "01001000"},
    };
    const QString linhaPaciente = LinhaDaTabela(Layouts::TrocaPaciente, paciente);
    ASSERT_EQ(linhaPaciente.size(), LarguraPaciente);
    const CamposPaciente p = LerPaciente(linhaPaciente);
    const std::vector<std::pair<std::string_view, QString CamposPaciente::*>> colunasPaciente = {
        {"NU_PRONTUARIO", &CamposPaciente::prontuario}, {"NU_QEV", &CamposPaciente::qev},
        {"NO_PACIENTE", &CamposPaciente::nome}, {"DT_NASCIMENTO", &CamposPaciente::nascimento},
        {"TP_SEXO", &CamposPaciente::sexo}, {"DS_LOGRADOURO", &CamposPaciente::logradouro},
        {"NU_LOGRADOURO", &CamposPaciente::numero}, {"DS_COMPLEMENTO", &CamposPaciente::complemento},
        {"CO_MUNICIPIO", &CamposPaciente::municipio}, {"SG_UF", &CamposPaciente::uf}, {"CO_CEP", &CamposPaciente::cep},
    };
    for (const auto& [coluna, membro] : colunasPaciente)
        EXPECT_EQ(p.*membro, paciente.at(coluna).trimmed()) << coluna;
}

TEST(LayoutsTroca, CabecalhoDePacientesEASuaTabela)
{
    const QString cabecalho = CabecalhoPaciente();
    // Thirteen characters: the version 2033 followed by the marker PACIENTE$.
    EXPECT_EQ(cabecalho, "2033PACIENTE$");
    EXPECT_EQ(cabecalho.size(), Layouts::TrocaPacienteCabecalho.largura());
    // The header splits by its table into exactly the two columns VERSAO and MARCADOR.
    EXPECT_EQ(CamposDaLinha(Layouts::TrocaPacienteCabecalho, cabecalho),
              (ValoresColunas{{"VERSAO", "2033"}, {"MARCADOR", "PACIENTE$"}}));
    EXPECT_TRUE(CabecalhoPacienteValido(cabecalho));
}
