/*
 * Tests the care-record reports. Pure display and competence helpers are checked first. Conditions
 * built from filters are then run against the fixture's tables, to check which record keys they
 * select and in what order, and that no quote character reaches the SQL text. Prepared reports
 * (individual, consolidated, generic, consolidated search listing and single-record sheet) are
 * checked through their orientation, groups and rendered text. A filter that matches nothing
 * yields no report and an informational notice instead.
 */
#include "AtendimentosTeste.h"
#include "support/PdfTexto.h"
#include "reports/RelatoriosAtendimento.h"
#include "print/RenderizadorRelatorio.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace rel;

namespace {

// Adds helpers over the care-record fixture. One runs a built condition directly; the other
// prepares the individual report for 03/2024.
class RelatorioAtendimentoTeste : public AtendimentosTeste
{
protected:
    // The keys of the records the filter's condition and order find, in that order.
    QList<qint64> encontrados(const CondicaoAtendimento& c)
    {
        // The aliases A and P let a condition name columns of either table. The LEFT JOIN keeps
        // records that have no patient row.
        QString sql = "SELECT A.SQ_ATENDIMENTO FROM TB_ATENDIMENTO A LEFT JOIN TB_PACIENTE P"
                      " ON (A.NU_PRONTUARIO = P.NU_PRONTUARIO) WHERE " + c.condicao;
        // Without an order the row order is left to the database, so an expected key list would
        // not be reliable.
        if (!c.ordem.isEmpty())
            sql += " ORDER BY " + c.ordem;
        QList<qint64> chaves;
        // The condition's named parameters are bound here, so values never appear in the SQL text
        // itself.
        for (const db::Row& linha : dm.QIRO01().select(sql, c.params))
            chaves << linha.at(0).toInt();
        return chaves;
    }

    // The filter is taken by value and its competence and type are overwritten. Callers can
    // therefore only vary the remaining fields; the default empty filter gives the plain
    // individual report.
    ListagemPreparada individual(FiltroAtendimento f = {})
    {
        f.competencia = "032024";
        f.tipo = TipoAtendimentoFiltro::Individualizado;
        return RelatorioAtendimento(dm.QIRO01(), dm.QIRO01TABS(), f, cabecalho());
    }
};

// Individual filter for a given competence, used as the base of the individual condition cases.
FiltroAtendimento individualDe(const QString& competencia)
{
    FiltroAtendimento f;
    f.competencia = competencia;
    f.tipo = TipoAtendimentoFiltro::Individualizado;
    return f;
}

} // namespace

// A 10-digit procedure code gains dots and a dash, and a 14-digit CNPJ gains its punctuation.
// Shorter or empty inputs, and modality or sex codes with no name, come back unchanged.
TEST(RelatorioAtendimentoRegras, TextosDeExibicao)
{
    const std::vector<std::pair<QString, QString>> casos = {
        {ExibirProcedimento("0310010039"), "03.10.01.003-9"},
        {ExibirProcedimento("031001"), "031001"},
        {ExibirCnpj("11222333000144"), "11.222.333/0001-44"},
        {ExibirCnpj("1122233300014"), "1122233300014"},
        {ExibirCnpj(""), ""},
        {ExibirModalidadeRelatorio("01"), "AMBULATORIAL"},
        {ExibirModalidadeRelatorio("02"), "HOSPITALAR"},
        {ExibirModalidadeRelatorio("05"), "05"},
        {ExibirSexoRelatorio("M"), "MASCULINO"},
        {ExibirSexoRelatorio("F"), "FEMININO"},
        {ExibirSexoRelatorio("I"), "I"},
    };
    for (const auto& [obtido, esperado] : casos)
        EXPECT_EQ(obtido, esperado);
}

// Blank input, including the bare mask "  /    ", means not informed. Month 13 or too few digits
// is invalid. The competence is accepted with or without the slash.
TEST(RelatorioAtendimentoRegras, CompetenciaDoFiltro)
{
    const std::vector<std::pair<QString, QString>> casos = {
        {"", QString::fromUtf8("COMPETÊNCIA NÃO INFORMADA!")},
        {"  /    ", QString::fromUtf8("COMPETÊNCIA NÃO INFORMADA!")},
        {"132024", QString::fromUtf8("COMPETÊNCIA INVÁLIDA!")},
        {"0320", QString::fromUtf8("COMPETÊNCIA INVÁLIDA!")},
        {"03/2024", ""},
        {"032024", ""},
    };
    for (const auto& [digitado, aviso] : casos) {
        SCOPED_TRACE(digitado.toStdString());
        const UFuncoes::Aviso a = VerificarCompetencia(digitado);
        EXPECT_EQ(a.texto, aviso);
        // An empty notice means the competence is fine, so title and type are only checked when
        // there is a warning.
        if (!a.vazio()) {
            EXPECT_EQ(a.titulo, "AVISO");
            EXPECT_EQ(a.tipo, TipoMensagem::Atencao);
        }
    }
}

TEST_F(RelatorioAtendimentoTeste, CondicoesDoFiltro)
{
    struct Caso
    {
        const char* nome;
        FiltroAtendimento filtro;
        QList<qint64> chaves;
    };
    // Each case starts from the 03/2024 individual filter and applies one adjustment.
    auto com = [](std::function<void(FiltroAtendimento&)> ajuste) {
        FiltroAtendimento f = individualDe("032024");
        ajuste(f);
        return f;
    };
    // The type is left at its default, which these cases expect to select consolidated records.
    auto consolidado = [](std::function<void(FiltroAtendimento&)> ajuste) {
        FiltroAtendimento f;
        f.competencia = "03/2024";
        ajuste(f);
        return f;
    };
    // By record number, keys 1, 3 and 7 (000000000001) come before 2 and 6 (000000000002).
    // Ordering by name or QEV puts 2 and 6 first. The discharge choice only narrows hospital
    // records. The consolidated orders agree with the quantities 50, 5 and 20 of keys 11, 12 and
    // 13.
    const std::vector<Caso> casos = {
        {"individual, por prontuário", com([](auto&) {}), {1, 3, 7, 2, 6}},
        {"ambulatorial", com([](auto& f) { f.modalidade = ModalidadeFiltro::Ambulatorial; }), {7, 2}},
        {"hospitalar", com([](auto& f) { f.modalidade = ModalidadeFiltro::Hospitalar; }), {1, 3, 6}},
        {"saída não preenchida",
         com([](auto& f) {
             f.modalidade = ModalidadeFiltro::Hospitalar;
             f.saida = SaidaFiltro::NaoPreenchida;
         }),
         {3, 6}},
        {"saída preenchida",
         com([](auto& f) {
             f.modalidade = ModalidadeFiltro::Hospitalar;
             f.saida = SaidaFiltro::Preenchida;
         }),
         {1}},
        // The discharge date is a choice of hospital records only.
        {"saída sem hospitalar", com([](auto& f) { f.saida = SaidaFiltro::Preenchida; }), {1, 3, 7, 2, 6}},
        {"fonte 10", com([](auto& f) { f.fonte = "10"; }), {2}},
        {"prontuário digitado sem zeros", com([](auto& f) { f.prontuario = "2"; }), {2, 6}},
        {"prontuário com apóstrofo", com([](auto& f) { f.prontuario = "1' OR '1'='1"; }), {}},
        {"por nome do paciente", com([](auto& f) { f.ordemIndividualizado = OrdemIndividualizado::NomePaciente; }),
         {2, 6, 1, 3, 7}},
        {"por QEV", com([](auto& f) { f.ordemIndividualizado = OrdemIndividualizado::Qev; }), {2, 6, 1, 3, 7}},
        {"consolidado por código", consolidado([](auto&) {}), {11, 12, 13}},
        {"consolidado por quantidade",
         consolidado([](auto& f) { f.ordemConsolidado = OrdemConsolidado::Quantidade; }), {12, 13, 11}},
        {"consolidado por quantidade decrescente",
         consolidado([](auto& f) { f.ordemConsolidado = OrdemConsolidado::QuantidadeDecrescente; }), {11, 13, 12}},
        {"consolidado por fonte",
         consolidado([](auto& f) { f.ordemConsolidado = OrdemConsolidado::FonteRemuneracao; }), {11, 13, 12}},
        {"consolidado de uma fonte", consolidado([](auto& f) { f.fonte = "01"; }), {11, 13}},
        // What belongs to individual records plays no part in a consolidated report.
        {"consolidado ignora prontuário e modalidade",
         consolidado([](auto& f) {
             f.prontuario = "1";
             f.modalidade = ModalidadeFiltro::Hospitalar;
         }),
         {11, 12, 13}},
        {"outra competência", consolidado([](auto& f) { f.competencia = "022024"; }), {14}},
    };
    // SCOPED_TRACE names the failing case, since every case shares the same two checks.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const CondicaoAtendimento c = CondicaoFiltro(caso.filtro);
        // A quote in the condition would mean a typed value was spliced into the SQL. The
        // apostrophe case therefore matches no record instead of every record.
        EXPECT_FALSE(c.condicao.contains('\'')) << c.condicao.toStdString();
        EXPECT_EQ(encontrados(c), caso.chaves);
    }
}

// The generic filter is narrowed step by step. Each added field must keep a subset of the previous
// keys, down to none once a discharge is required of key 6.
TEST_F(RelatorioAtendimentoTeste, CondicoesDoFiltroGenerico)
{
    FiltroAtendimentoGenerico f;
    f.competencia = "032024";
    EXPECT_EQ(encontrados(CondicaoFiltro(f)), (QList<qint64>{3, 7, 6})); // one patient's records together
    f.modalidade = ModalidadeFiltro::Hospitalar;
    EXPECT_EQ(encontrados(CondicaoFiltro(f)), (QList<qint64>{3, 6}));
    f.prontuario = "000000000002";
    EXPECT_EQ(encontrados(CondicaoFiltro(f)), (QList<qint64>{6}));
    f.saida = SaidaFiltro::Preenchida;
    EXPECT_EQ(encontrados(CondicaoFiltro(f)), (QList<qint64>{}));
}

// The individual report for 03/2024: portrait, one detail per selected record, and the patient's
// data printed with each record.
TEST_F(RelatorioAtendimentoTeste, IndividualizadoImprimeCadaAtendimentoComSeuPaciente)
{
    const ListagemPreparada l = individual();
    ASSERT_TRUE(l.relatorio);
    EXPECT_EQ(l.relatorio->orientacao, Orientacao::Retrato);
    // Five details, the same five keys the unfiltered individual condition selects.
    EXPECT_EQ(l.relatorio->totalDetalhes(), 5);
    const QString t = TextoDoRelatorio(*l.relatorio);

    EXPECT_TRUE(t.contains(QString::fromUtf8("Relatório de Atendimentos Individualizados")));
    EXPECT_TRUE(t.contains("HOSPITAL DE EXEMPLO"));
    EXPECT_TRUE(TemLinha(t, "CMPT:\\s+03/2024"));
    EXPECT_TRUE(TemLinha(t, QString::fromUtf8("Prontuário:\\s+000000000001 - MARIA SOUZA\\s+QEV:\\s+898001234567891")));
    EXPECT_TRUE(TemLinha(t, "Dt Nasc:\\s+20/05/1990\\s+Sexo:\\s+FEMININO"));
    EXPECT_TRUE(TemLinha(t, QString::fromUtf8(
                                "Logradouro:\\s+RUA DAS FLORES Nº:120 APTO 12 CEP:01001000 - 355030 UF:SP")));
    EXPECT_TRUE(TemLinha(t, QString::fromUtf8("Data da Admissão:\\s+01/03/2024\\s+Data da Saída:\\s+03/03/2024")));
    EXPECT_TRUE(TemLinha(t, QString::fromUtf8(
                                "CID Principal:\\s+O800 - PARTO ESPONTANEO CEFALICO\\s+CID Secundário:\\s+A000 - COLERA")));
    // The name of the procedure's latest row.
    EXPECT_TRUE(TemLinha(t, "Procedimento:\\s+03.10.01.003-9 - PARTO NORMAL$"));
    EXPECT_TRUE(TemLinha(t, "Modalidade:\\s+HOSPITALAR\\s+QTD:\\s+1"));
    EXPECT_TRUE(TemLinha(t, QString::fromUtf8(
                                "Fonte de Remuneração:\\s+01 - SUS\\s+Registro ANS:\\s+123456 - OPERADORA EXEMPLO")));
    EXPECT_TRUE(TemLinha(t, QString::fromUtf8(
                                "Motivo de Encerramento:\\s+11 - ALTA CURADO\\s+Cód. Beneficiário:\\s+B77")));
    EXPECT_TRUE(TemLinha(t, QString::fromUtf8("Guia TISS:\\s+G2024\\s+Doc. Óbito:\\s+0000000000")));
    EXPECT_TRUE(TemLinha(t, QString::fromUtf8("Dias UTI:\\s+3\\s+CNPJ Cons Público:\\s+22.333.444/0001-55")));
    EXPECT_TRUE(TemLinha(t, "CNPJ Reg.ANS:\\s+11.111.111/0001-91"));
    EXPECT_TRUE(TemLinha(t, "Descr.Proc.:\\s+CURATIVO ESPECIAL"));
    EXPECT_TRUE(TemLinha(t, "Procedimento:\\s+03.01.01.007-2 - CONSULTA MEDICA EM ATENCAO ESPECIALIZADA"));
    EXPECT_TRUE(TemLinha(t, "Modalidade:\\s+AMBULATORIAL"));
    EXPECT_TRUE(TemLinha(t, "Fonte de Remuneração:\\s+10 - PLANO PRIVADO"));

    // Each record prints the sex of its own patient: three of MARIA's, two of JOAO's.
    EXPECT_EQ(Ocorrencias(t, "FEMININO"), 3);
    EXPECT_EQ(Ocorrencias(t, "MASCULINO"), 2);
    // Only the delivery has declarations: slots 1 and 3 filled, the others blank, printed once.
    EXPECT_EQ(Ocorrencias(t, "DNV 1:"), 1);
    EXPECT_TRUE(TemLinha(t, "DNV 1:\\s+11111111111\\s+DNV 2:\\s+DNV 3:\\s+33333333333\\s+DNV 4:\\s+DNV 5:\\s*$"));
    // Another competence stays out.
    EXPECT_FALSE(t.contains("05/02/2024"));
    // Ordered by record number: MARIA's three records before JOAO's.
    EXPECT_LT(t.lastIndexOf("000000000001 - MARIA"), t.indexOf("000000000002 - JOAO"));
}

// The consolidated report is written as a PDF and read back. This checks that landscape
// orientation reaches the file's page size, not only the report object.
TEST_F(RelatorioAtendimentoTeste, ConsolidadoEmPaisagemOrdenadoPeloNomeDoProcedimento)
{
    FiltroAtendimento f;
    f.competencia = "032024";
    f.ordemConsolidado = OrdemConsolidado::NomeProcedimento;
    const ListagemPreparada l = RelatorioAtendimento(dm.QIRO01(), dm.QIRO01TABS(), f, cabecalho());
    ASSERT_TRUE(l.relatorio);
    EXPECT_EQ(l.relatorio->orientacao, Orientacao::Paisagem);

    TempFolder pasta;
    ASSERT_TRUE(gravarPdf(*l.relatorio, pasta.file("c.pdf")));
    const QSizeF pagina = pdf::tamanhoDaPagina(pasta.file("c.pdf"));
    EXPECT_GT(pagina.width(), pagina.height());
    // Pages are joined with form feeds so that order checks can span page breaks in one string.
    const QString t = pdf::paginas(pasta.file("c.pdf")).join('\f');

    EXPECT_TRUE(t.contains("Listagem de Atendimentos Consolidados"));
    // A single competence is printed once, in the header, not above each row.
    EXPECT_EQ(Ocorrencias(t, QString::fromUtf8("Competência:")), 1);
    EXPECT_TRUE(TemLinha(t, QString::fromUtf8("Competência:\\s+03/2024")));
    EXPECT_TRUE(TemLinha(t, QString::fromUtf8("Procedimento\\s+Fonte de Remuneração\\s+Registro ANS\\s+QTD")));
    EXPECT_TRUE(TemLinha(t, "0202010015-ACIDO URICO\\s+10-PLANO PRIVADO\\s+123456-OPERADORA EXEMPLO\\s+5$"));
    EXPECT_TRUE(TemLinha(t, "0301010072-CONSULTA MEDICA EM ATENCAO ESPECIALIZADA\\s+01-SUS\\s+20$"));
    EXPECT_TRUE(TemLinha(t, "0101010010-VACINA\\s+01-SUS\\s+50$"));
    EXPECT_TRUE(TemLinha(t, "Total de Registro\\(s\\):\\s+3"));
    EXPECT_LT(t.indexOf("ACIDO URICO"), t.indexOf("CONSULTA MEDICA"));
    EXPECT_LT(t.indexOf("CONSULTA MEDICA"), t.indexOf("VACINA"));
}

// Each builder returns no report when nothing matches, with its own notice. The consolidated
// listing, sheet and search say "NENHUM REGISTRO"; the generic report uses a different text.
TEST_F(RelatorioAtendimentoTeste, SemRegistrosAvisaSemRelatorio)
{
    FiltroAtendimento consolidado;
    consolidado.competencia = "042024";
    const ListagemPreparada c = RelatorioAtendimento(dm.QIRO01(), dm.QIRO01TABS(), consolidado, cabecalho());
    EXPECT_FALSE(c.relatorio);
    EXPECT_EQ(c.semDados.texto, QString::fromUtf8("NENHUM REGISTRO PARA ESTE RELATÓRIO!"));
    EXPECT_EQ(c.semDados.titulo, "AVISO");
    EXPECT_EQ(c.semDados.tipo, TipoMensagem::Informacao);

    FiltroAtendimentoGenerico generico;
    generico.competencia = "022024";
    const ListagemPreparada g = RelatorioAtendimentoGenerico(dm.QIRO01(), dm.QIRO01TABS(), generico, cabecalho());
    EXPECT_FALSE(g.relatorio);
    EXPECT_EQ(g.semDados.texto, QString::fromUtf8("NÃO EXISTEM DADOS PARA O RELATÓRIO!"));
    EXPECT_EQ(g.semDados.tipo, TipoMensagem::Informacao);

    // Key 999 has no record, so the sheet has nothing to show.
    const ListagemPreparada ficha = FichaAtendimento(dm.QIRO01(), dm.QIRO01TABS(), 999, cabecalho());
    EXPECT_FALSE(ficha.relatorio);
    EXPECT_EQ(ficha.semDados.texto, QString::fromUtf8("NENHUM REGISTRO PARA ESTE RELATÓRIO!"));
    EXPECT_EQ(ficha.semDados.titulo, "AVISO");

    // A direct condition on a competence with no rows goes down the same empty path as the
    // filter-based builders.
    const ListagemPreparada listagem = ListagemAtendimentosConsolidados(
        dm.QIRO01(), dm.QIRO01TABS(), "TP_ATENDIMENTO = :TIPO AND DT_CMPT = :CMPT", {{"TIPO", "C"}, {"CMPT", "209901"}},
        {}, cabecalho());
    EXPECT_FALSE(listagem.relatorio);
    EXPECT_EQ(listagem.semDados.texto, QString::fromUtf8("NENHUM REGISTRO PARA ESTE RELATÓRIO!"));
}

TEST_F(RelatorioAtendimentoTeste, GenericoAgrupaOsAtendimentosDeCadaPaciente)
{
    FiltroAtendimentoGenerico f;
    f.competencia = "032024";
    const ListagemPreparada l = RelatorioAtendimentoGenerico(dm.QIRO01(), dm.QIRO01TABS(), f, cabecalho());
    ASSERT_TRUE(l.relatorio);
    ASSERT_EQ(l.relatorio->grupos.size(), 2);
    EXPECT_EQ(l.relatorio->grupos[0].detalhes.size(), 2);
    EXPECT_EQ(l.relatorio->grupos[1].detalhes.size(), 1);
    const QString t = TextoDoRelatorio(*l.relatorio);

    EXPECT_TRUE(t.contains(QString::fromUtf8("Relatório de Atendimentos de Procedimentos Genéricos")));
    EXPECT_EQ(Ocorrencias(t, QString::fromUtf8("Prontuário:")), 2);
    EXPECT_TRUE(TemLinha(t, QString::fromUtf8("Prontuário:\\s+000000000001 - MARIA SOUZA\\s+QEV:\\s+898001234567891")));
    EXPECT_TRUE(TemLinha(t, "Dt Nascimento:\\s+20/05/1990\\s+Sexo:\\s+FEMININO"));
    EXPECT_TRUE(TemLinha(t, "Logradouro:\\s+RUA DAS FLORES 120 SP$"));
    EXPECT_TRUE(TemLinha(t, "Dt Nascimento:\\s+02/11/1975\\s+Sexo:\\s+MASCULINO"));
    EXPECT_TRUE(TemLinha(t, QString::fromUtf8("Dt Admissão:\\s+10/03/2024\\s+Dt Saída:\\s*$")));
    EXPECT_TRUE(TemLinha(t, "Procedimento:\\s+9999999991-PROCEDIMENTO GENERICO DE INTERNACAO"));
    EXPECT_TRUE(TemLinha(t, "Modalidade:\\s+HOSPITALAR"));
    EXPECT_TRUE(TemLinha(t, QString::fromUtf8("Fonte Remuneração:\\s+01 - SUS")));
    EXPECT_TRUE(TemLinha(t, "Descr. Proc.:\\s+CURATIVO ESPECIAL"));
    EXPECT_TRUE(TemLinha(t, "Descr. Proc.:\\s+RETIRADA DE PONTOS"));
    EXPECT_TRUE(TemLinha(t, "Descr. Proc.:\\s+DRENAGEM"));
    EXPECT_FALSE(t.contains("SUTURA DE URGENCIA")); // no competence
    EXPECT_TRUE(TemLinha(t, "Total de Registros:\\s+3"));
}


TEST_F(RelatorioAtendimentoTeste, ListagemDaPesquisaConsolidada)
{
    // The rows of a search over every competence: a header each time the competence changes, an
    // empty competence printed as nothing.
    const ListagemPreparada l = ListagemAtendimentosConsolidados(
        dm.QIRO01(), dm.QIRO01TABS(), "TP_ATENDIMENTO = :TIPO AND A.CO_FONTE_REMUNERACAO = :FONTE",
        {{"TIPO", "C"}, {"FONTE", "01"}}, "SQ_ATENDIMENTO", cabecalho());
    ASSERT_TRUE(l.relatorio);
    EXPECT_EQ(l.relatorio->orientacao, Orientacao::Paisagem);
    const QString t = TextoDoRelatorio(*l.relatorio);
    // Records of 01 SUS span 03/2024, 02/2024 and an empty competence, so there are three group
    // headers. The empty one prints its label with nothing after it.
    EXPECT_EQ(Ocorrencias(t, QString::fromUtf8("Competência:")), 3);
    EXPECT_TRUE(TemLinha(t, QString::fromUtf8("Competência:\\s+03/2024")));
    EXPECT_TRUE(TemLinha(t, QString::fromUtf8("Competência:\\s+02/2024")));
    EXPECT_TRUE(TemLinha(t, QString::fromUtf8("Competência:\\s*$")));
    // Quantities above 999 are printed with a thousands dot, as in 1.234.
    EXPECT_TRUE(TemLinha(t, "0101010010-VACINA\\s+01-SUS\\s+1.234$"));
    EXPECT_TRUE(TemLinha(t, "Total de Registro\\(s\\):\\s+4"));
    // Ordered by key, the 03/2024 rows come before the 02/2024 rows.
    EXPECT_LT(t.indexOf("03/2024"), t.indexOf("02/2024"));
    EXPECT_FALSE(t.contains("ACIDO URICO"));

    // One competence: once, in the page header.
    const ListagemPreparada uma = ListagemAtendimentosConsolidados(
        dm.QIRO01(), dm.QIRO01TABS(), "TP_ATENDIMENTO = :TIPO AND DT_CMPT = :CMPT", {{"TIPO", "C"}, {"CMPT", "202403"}},
        "A.QT_ATENDIMENTO DESC", cabecalho());
    ASSERT_TRUE(uma.relatorio);
    // With a single competence it becomes the one extra header line, which is why "Competência:"
    // occurs once below.
    EXPECT_EQ(uma.relatorio->cabecalhoExtra.size(), 1);
    const QString u = TextoDoRelatorio(*uma.relatorio);
    EXPECT_EQ(Ocorrencias(u, QString::fromUtf8("Competência:")), 1);
    // Descending quantity gives 50 VACINA, then 20 CONSULTA, then 5 ACIDO URICO.
    EXPECT_LT(u.indexOf("VACINA"), u.indexOf("CONSULTA MEDICA"));
    EXPECT_LT(u.indexOf("CONSULTA MEDICA"), u.indexOf("ACIDO URICO"));
}

// Builds the sheet of one record key and checks its title. It returns empty text when no report
// was built, so the test fails its expectations instead of dereferencing a missing report.
class FichaAtendimentoTeste : public AtendimentosTeste
{
protected:
    QString ficha(qint64 sq)
    {
        const ListagemPreparada l = FichaAtendimento(dm.QIRO01(), dm.QIRO01TABS(), sq, cabecalho());
        EXPECT_TRUE(l.relatorio);
        if (!l.relatorio)
            return {};
        EXPECT_EQ(l.relatorio->cabecalho.titulo, "Ficha de Atendimento");
        return TextoDoRelatorio(*l.relatorio);
    }
};

// Every caption of the sheet for record 1 is present, and each value line sits under its caption
// line.
TEST_F(FichaAtendimentoTeste, CamposEmCaixasComOsPartos)
{
    const QString t = ficha(1);
    for (const char* legenda : {"Dados do Paciente", "Prontuário", "QEV", "Nome do Paciente", "Data de Nascimento",
                                "Sexo", "Logradouro", "Número", "Complemento", "CEP", "UF", "Dados do Atendimento",
                                "Competência", "Data da Admissão", "Data da Saída", "Diagnóstico Principal",
                                "Diagnóstico Secundário", "Procedimento", "Modalidade", "Quantidade",
                                "Descrição Procedimento Genérico", "Fonte de Remuneração", "CNPJ Consórcio Público",
                                "Guia TISS", "Cód. Beneficiário", "Registro ANS", "CNPJ", "Motivo de Encerramento",
                                "Doc. Óbito", "Dias UTI", "Dados do Parto", "DNV 1", "DNV 5"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(legenda))) << legenda;
    // Captions over their values.
    EXPECT_TRUE(TemLinha(t, QString::fromUtf8("Prontuário\\s+QEV\\s+Nome do Paciente")));
    EXPECT_TRUE(TemLinha(t, "000000000001\\s+898001234567891\\s+MARIA SOUZA"));
    EXPECT_TRUE(TemLinha(t, "20/05/1990\\s+FEMININO\\s+RUA DAS FLORES"));
    EXPECT_TRUE(TemLinha(t, "120\\s+APTO 12\\s+01001000\\s+SP"));
    EXPECT_TRUE(TemLinha(t, "03/2024\\s+01/03/2024\\s+03/03/2024\\s+HOSPITALAR"));
    EXPECT_TRUE(TemLinha(t, "O800 - PARTO ESPONTANEO CEFALICO\\s+A000 - COLERA"));
    EXPECT_TRUE(TemLinha(t, "03.10.01.003-9 - PARTO NORMAL\\s+1$"));
    EXPECT_TRUE(TemLinha(t, "01 - SUS\\s+22.333.444/0001-55\\s+G2024"));
    EXPECT_TRUE(TemLinha(t, "123456 - OPERADORA EXEMPLO\\s+B77\\s+11.111.111/0001-91"));
    // A death document of zeros is no document.
    EXPECT_TRUE(TemLinha(t, "11 - ALTA CURADO\\s+3$"));
    EXPECT_TRUE(TemLinha(t, "11111111111\\s+33333333333\\s*$"));
    // Declarations 1 and 3 in their own slots: the third slot starts where the third caption does.
    const QStringList linhas = t.split('\n');
    // The bound stops one line early so that the line after a caption line always exists.
    for (qsizetype i = 0; i + 1 < linhas.size(); ++i) {
        if (!linhas[i].contains("DNV 1"))
            continue;
        // A declaration's value starts at the same column as its caption, so blank slots 2, 4 and
        // 5 keep their width.
        EXPECT_EQ(linhas[i + 1].indexOf("11111111111"), linhas[i].indexOf("DNV 1"));
        EXPECT_EQ(linhas[i + 1].indexOf("33333333333"), linhas[i].indexOf("DNV 3"));
    }
}

TEST_F(FichaAtendimentoTeste, CompetenciaVaziaDescricaoGenericaSemPartos)
{
    const QString t = ficha(5);
    // Record 5 has no competence: the line starts with blanks where 03/2024 would be.
    EXPECT_TRUE(TemLinha(t, "^\\s+12/03/2024\\s+HOSPITALAR$")); // no competence, not a lone "/"
    EXPECT_TRUE(t.contains("SUTURA DE URGENCIA"));
    EXPECT_TRUE(t.contains("MASCULINO"));
    EXPECT_FALSE(t.contains("Dados do Parto"));

    EXPECT_TRUE(TemLinha(ficha(6), "778899\\s*$"));
}
