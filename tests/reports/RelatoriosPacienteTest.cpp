/*
 * Tests the patient reports over the patient fixture (three patients, 03/2024 and 02/2024
 * records). It checks the patient filter's condition against TB_PACIENTE, the patient listing and
 * its empty notice, CEP display and the indicator competence check. It also checks the indicator
 * figures per competence and the indicator sheet, which is only built while any patient exists.
 */
#include "AtendimentosTeste.h"
#include "PacientesTeste.h"
#include "support/PdfTexto.h"
#include "reports/RelatoriosPaciente.h"
#include "print/RenderizadorRelatorio.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace rel;

namespace {

class RelatorioPacienteTeste : public PacientesTeste
{
protected:
    // Returns the last two digits of each matched record number, ordered by record number, so that
    // cases can name patients as 77, 78 and 79.
    QStringList encontrados(const CondicaoPaciente& c)
    {
        QString sql = "SELECT NU_PRONTUARIO FROM TB_PACIENTE";
        if (!c.condicao.isEmpty())
            sql += " WHERE " + c.condicao;
        QStringList chaves;
        for (const db::Row& linha : dm.QIRO01().select(sql + " ORDER BY NU_PRONTUARIO", c.params))
            chaves << linha.at(0).toString().trimmed().right(2);
        dm.QIRO01().transaction().commit();
        return chaves;
    }

    // Its own header, with the same date as the fixture's connection date.
    static CabecalhoPagina cabecalho()
    {
        CabecalhoPagina c;
        c.estabelecimento = "HOSPITAL DE EXEMPLO";
        c.data = QDate(2024, 4, 10);
        return c;
    }
};

// The braces fill the record number, QEV and sex in that order.
FiltroPaciente filtro(const QString& prontuario, const QString& qev = {}, SexoFiltro sexo = SexoFiltro::Todos)
{
    return {prontuario, qev, sexo};
}

} // namespace

TEST_F(RelatorioPacienteTeste, CondicoesDoFiltro)
{
    // The record number is trimmed and zero-padded before matching, while QEV is matched as typed.
    // Sex and record number combine, so 77 with male finds no one. Quote-bearing input finds no
    // one.
    const std::vector<std::pair<FiltroPaciente, QStringList>> casos = {
        {filtro(""), {"77", "78", "79"}},
        {filtro("77"), {"77"}},
        {filtro(" 000000000078 "), {"78"}},
        {filtro("", "700000000000005"), {"79"}},
        {filtro("", "", SexoFiltro::Feminino), {"77"}},
        {filtro("", "", SexoFiltro::Masculino), {"79"}},
        {filtro("77", "", SexoFiltro::Masculino), {}},
        {filtro("1' OR '1'='1"), {}},
        {filtro("", "1' OR '1'='1"), {}},
    };
    for (const auto& [f, chaves] : casos) {
        SCOPED_TRACE((f.prontuario + "|" + f.qev).toStdString());
        const CondicaoPaciente c = CondicaoFiltro(f);
        EXPECT_FALSE(c.condicao.contains('\'')) << c.condicao.toStdString();
        EXPECT_EQ(encontrados(c), chaves);
    }
    // A record number typed as 77 is searched as 000000000077.
    EXPECT_EQ(CondicaoFiltro(filtro("77")).params, (db::Params{{"PRONTUARIO", "000000000077"}}));
}

// The listing prints every patient when the filter is empty. Missing fields print nothing after
// their label.
TEST_F(RelatorioPacienteTeste, ListagemDosPacientes)
{
    const ListagemPreparada l = RelatorioPaciente(dm.QIRO01(), {}, cabecalho());
    ASSERT_TRUE(l.relatorio);
    EXPECT_EQ(l.relatorio->orientacao, Orientacao::Retrato);
    const QString t = TextoDoRelatorio(*l.relatorio);
    EXPECT_TRUE(t.contains(QString::fromUtf8("Relatório de Paciente")));
    EXPECT_TRUE(t.contains("HOSPITAL DE EXEMPLO"));
    EXPECT_TRUE(TemLinha(t, QString::fromUtf8("Prontuário:\\s+000000000077\\s+Nome:\\s+ANA PEREIRA")));
    EXPECT_TRUE(TemLinha(t, "QEV:\\s+898000000000077\\s+Data de Nascimento:\\s+02/01/1990\\s+Sexo:\\s+FEMININO$"));
    // CEP 12345678 prints as 12345-678, and the address joins street, number and complement with
    // spaces.
    EXPECT_TRUE(TemLinha(t, QString::fromUtf8("CEP:\\s+12345-678\\s+Endereço:\\s+RUA A 10 CASA 2$")));
    EXPECT_TRUE(TemLinha(t, QString::fromUtf8("Município:\\s+355030 SP$")));
    // No sex, no postal code: nothing printed after their labels.
    EXPECT_TRUE(TemLinha(t, "QEV:\\s+Data de Nascimento:\\s+Sexo:\\s*$"));
    EXPECT_TRUE(TemLinha(t, QString::fromUtf8("CEP:\\s+Endereço:\\s+RUA B$")));
    EXPECT_TRUE(TemLinha(t, "Sexo:\\s+MASCULINO$"));
    EXPECT_TRUE(TemLinha(t, "Total de Paciente\\(s\\):\\s+3$"));
    EXPECT_LT(t.indexOf("ANA PEREIRA"), t.indexOf("BRUNO COSTA"));

    const ListagemPreparada uma = RelatorioPaciente(dm.QIRO01(), filtro("77"), cabecalho());
    ASSERT_TRUE(uma.relatorio);
    EXPECT_EQ(uma.relatorio->totalDetalhes(), 1);

    // No patient has QEV 999, so no report is built and an informational notice is returned.
    const ListagemPreparada nenhuma = RelatorioPaciente(dm.QIRO01(), filtro("", "999"), cabecalho());
    EXPECT_FALSE(nenhuma.relatorio);
    EXPECT_EQ(nenhuma.semDados.texto, QString::fromUtf8("NÃO EXISTEM DADOS PARA ESTE RELATÓRIO!"));
    EXPECT_EQ(nenhuma.semDados.titulo, "AVISO");
    EXPECT_EQ(nenhuma.semDados.tipo, TipoMensagem::Informacao);
}

TEST(RelatorioPacienteRegras, CepECompetencia)
{
    // The indicator check has its own wording for blank input, "NÃO PREENCHIDA". The invalid and
    // accepted cases are the same as for the care-record filter.
    EXPECT_EQ(ExibirCepRelatorio("12345678"), "12345-678");
    EXPECT_EQ(ExibirCepRelatorio(""), "");
    const std::vector<std::pair<QString, QString>> casos = {
        {"", QString::fromUtf8("COMPETÊNCIA NÃO PREENCHIDA!")},
        {"  /    ", QString::fromUtf8("COMPETÊNCIA NÃO PREENCHIDA!")},
        {"132024", QString::fromUtf8("COMPETÊNCIA INVÁLIDA!")},
        {"0320", QString::fromUtf8("COMPETÊNCIA INVÁLIDA!")},
        {"03/2024", ""},
        {"032024", ""},
    };
    for (const auto& [digitada, aviso] : casos) {
        const UFuncoes::Aviso a = VerificarCompetenciaIndicadores(digitada);
        EXPECT_EQ(a.texto, aviso) << digitada.toStdString();
        if (!a.vazio()) {
            EXPECT_EQ(a.tipo, TipoMensagem::Atencao);
        }
    }
}

TEST_F(RelatorioPacienteTeste, IndicadoresDaCompetencia)
{
    // For 03/2024 the 5 patient-days are the two March records with a discharge, 3 days (01/03 to
    // 04/03) plus 2 days (05/03 to 07/03), and 1250 is 1200 plus 50. For 02/2024 the 10 days run
    // from 01/02 to 11/02. 202405 has no records, so every figure is zero.
    const std::vector<std::pair<QString, Indicadores>> casos = {
        {"202403", {1, 2, 5, 2, 4, 1250}},
        {"202402", {1, 1, 10, 0, 0, 9}},
        {"202405", {}},
    };
    for (const auto& [competencia, esperado] : casos) {
        SCOPED_TRACE(competencia.toStdString());
        const Indicadores i = CalcularIndicadores(dm.QIRO01(), competencia);
        EXPECT_EQ(i.pacientesHospitalar, esperado.pacientesHospitalar);
        EXPECT_EQ(i.internacoes, esperado.internacoes);
        EXPECT_EQ(i.pacienteDia, esperado.pacienteDia);
        EXPECT_EQ(i.pacientesAmbulatorial, esperado.pacientesAmbulatorial);
        EXPECT_EQ(i.atendimentosAmbulatorial, esperado.atendimentosAmbulatorial);
        EXPECT_EQ(i.procedimentosConsolidados, esperado.procedimentosConsolidados);
    }
}

TEST_F(RelatorioPacienteTeste, FolhaDeIndicadores)
{
    const ListagemPreparada l = RelatorioIndicadores(dm.QIRO01(), "032024", cabecalho());
    ASSERT_TRUE(l.relatorio);
    const QString t = TextoDoRelatorio(*l.relatorio);
    EXPECT_TRUE(t.contains(QString::fromUtf8("Relatório de Indicadores de Atendimentos Prestados por Competência")));
    EXPECT_TRUE(TemLinha(t, QString::fromUtf8("Competência:\\s+03/2024")));
    EXPECT_TRUE(TemLinha(t, "^\\s*ATENDIMENTO HOSPITALAR$"));
    EXPECT_TRUE(TemLinha(t, QString::fromUtf8("Número Total de Internações\\.+:\\s+2$")));
    EXPECT_TRUE(TemLinha(t, QString::fromUtf8(
                                "Total de Paciente-Dia \\(Total Diárias\\):\\s+5\\s+\\[Calculado quando há lançamento de alta\\]")));
    EXPECT_TRUE(TemLinha(t, "^\\s*ATENDIMENTO AMBULATORIAL$"));
    EXPECT_TRUE(TemLinha(t, QString::fromUtf8("Número Total de Atendimentos\\.+:\\s+4$")));
    EXPECT_TRUE(TemLinha(t, "^\\s*ATENDIMENTO AMBULATORIAL CONSOLIDADO$"));
    EXPECT_TRUE(TemLinha(t, QString::fromUtf8(
                                "Total de Procedimentos Realizados\\.+:\\s+1\\.250\\s+\\[Somatório das quantidades\\]")));
    // Both the hospital and ambulatory blocks print a patient count with the same dotted label.
    EXPECT_EQ(Ocorrencias(t, QString::fromUtf8("Número Total de Pacientes............:")), 2);

    // A competence without records prints zeros, as long as there is a patient.
    const QString vazio = TextoDoRelatorio(*RelatorioIndicadores(dm.QIRO01(), "05/2024", cabecalho()).relatorio);
    EXPECT_TRUE(TemLinha(vazio, QString::fromUtf8("Competência:\\s+05/2024")));
    // All six figures are printed even when every one is zero.
    EXPECT_EQ(Ocorrencias(vazio, QString::fromUtf8(".:")), 6);
    EXPECT_TRUE(TemLinha(vazio, "Total de Procedimentos Realizados\\.+:\\s+0\\s"));

    // With no patients left, no indicator sheet is built even though the care records remain.
    dm.QIRO01().execute("DELETE FROM TB_PACIENTE");
    dm.QIRO01().transaction().commit();
    const ListagemPreparada semPacientes = RelatorioIndicadores(dm.QIRO01(), "032024", cabecalho());
    EXPECT_FALSE(semPacientes.relatorio);
    EXPECT_EQ(semPacientes.semDados.texto, QString::fromUtf8("NÃO EXISTE DADOS PARA ESTE RELATÓRIO!"));
    EXPECT_EQ(semPacientes.semDados.titulo, "AVISO");
}
