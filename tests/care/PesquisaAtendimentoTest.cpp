/*
 * Tests the care-record search on a shared fixture. SetUp adds consolidated records 11 and 12 in
 * 03/2024 and 13 in 04/2024, and gives record 2 a discharge date. Each case builds its filter with
 * MontarFiltro, checks the warning and validity it reports, then runs Pesquisar on a fresh
 * PesquisaAtendimento and compares the record numbers in display order. Title clicks go through
 * Ordenar, which remembers each column's direction. MostrarResumo fills a second model from the
 * selected result row.
 */
#include "AtendimentoTeste.h"

#include "care/PesquisaAtendimento.h"
#include "editing/QueryModel.h"

namespace {

// Reads NumeroDaLinha for each row of Resultado in display order, so an expectation checks the
// order as well as the set; an empty result gives an empty list.
QList<qint64> numeros(const PesquisaAtendimento& p)
{
    QList<qint64> n;
    for (int i = 0; i < p.Resultado().rowCount(); ++i)
        n << p.NumeroDaLinha(i);
    return n;
}

// One table case. By default no warning is expected, the filter is valid and status is 0, so most
// rows give only the criterion, the typed value and the expected numbers.
struct CasoFiltro
{
    const char* nome;
    // Held as int so that the individual and the consolidated criterion enums share one case type.
    int criterio;
    QString valor;
    QList<qint64> encontrados;
    QString aviso = {};
    bool valido = true;
    // Passed as the filter's third value; only the consolidated status cases set it, to 1.
    int status = 0;
};

} // namespace

class PesquisaAtendimentoTeste : public AtendimentoTeste
{
protected:
    void SetUp() override
    {
        AtendimentoTeste::SetUp();
        // A fatal failure in the base setup leaves no usable connection, so the inserts are
        // skipped.
        if (HasFatalFailure())
            return;
        db::Connection& p = dm.QIRO01();
        // Consolidated rows of March 2024 with statuses 0 and 1, and one of April.
        for (const char* sql : {
                 "INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO, CO_FONTE_REMUNERACAO,"
                 " TP_INFORMACAO, TP_ZYV, QT_ATENDIMENTO, ST_ATENDIMENTO) VALUES (11, '202403', 'C', '0301010072', '02', 'D', 'S', 5, '0')",
                 "INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO, CO_FONTE_REMUNERACAO,"
                 " TP_INFORMACAO, TP_ZYV, QT_ATENDIMENTO, ST_ATENDIMENTO) VALUES (12, '202403', 'C', '0211020036', '01', 'D', 'S', 7, '1')",
                 "INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO, CO_FONTE_REMUNERACAO,"
                 " TP_INFORMACAO, TP_ZYV, QT_ATENDIMENTO, ST_ATENDIMENTO) VALUES (13, '202404', 'C', '0301010072', '02', 'D', 'S', 2, '1')",
                 "UPDATE TB_ATENDIMENTO SET DT_SAIDA = '2024-03-02' WHERE SQ_ATENDIMENTO = 2",
             })
            p.execute(QString::fromLatin1(sql));
        // Commits the setup rows but keeps the transaction, so the searches below, opened on the
        // same connection, read them.
        p.transaction().commitRetaining();
    }
};

// Each criterion finds what it says; every typed value is bound (an apostrophe is searched for, not
// read as SQL); an empty input is told and the kind alone is searched; a value that cannot be what
// its criterion takes stops the search.
TEST_F(PesquisaAtendimentoTeste, CriteriaFindWhatTheySay)
{
    using I = CriterioIndividual;
    using C = CriterioConsolidado;
    // Expected lists follow the result order, by name first, so listing every record gives 3, 1,
    // 2. An apostrophe in the name is matched as text. A blank date mask warns but still lists
    // every record. An impossible date, month 13 or a number with a quote mark gives valido false
    // and its warning.
    const CasoFiltro individuais[] = {
        {"sem selecao", int(I::SemSelecao), {}, {3, 1, 2}},
        {"nome vazio lista todos", int(I::NomePaciente), {}, {3, 1, 2}},
        {"nome com apostrofo", int(I::NomePaciente), "d'avila", {3}},
        {"nome sem acento", int(I::NomePaciente), "MARIA", {1, 2}},
        {"admissao", int(I::DataAdmissao), "01/03/2024", {2}},
        {"saida vazia avisa e lista todos", int(I::DataSaida), "  /  /    ", {3, 1, 2}, "DATA DA SAÍDA NÃO PREENCHIDA!"},
        {"saida inexistente", int(I::DataSaida), "31/02/2024", {}, "DATA INVÁLIDA!", false},
        {"saida", int(I::DataSaida), "02/03/2024", {2}},
        {"qev", int(I::Qev), "898000000000001", {1, 2}},
        {"qev vazio", int(I::Qev), "", {3, 1, 2}, "NÚMERO DO QEV NÃO PREENCHIDO!"},
        {"inicio do procedimento", int(I::Procedimento), "0301", {1}},
        {"prontuario sem zeros", int(I::Prontuario), "3", {3}},
        {"competencia", int(I::Competencia), "032024", {2}},
        {"competencia com mes 13", int(I::Competencia), "13/2024", {}, "COMPETÊNCIA INVÁLIDA!", false},
        {"numero", int(I::NumeroAtendimento), "2", {2}},
        {"numero com letras", int(I::NumeroAtendimento), "2'", {}, "Nº DO ATENDIMENTO INVÁLIDO!", false},
    };
    for (const CasoFiltro& c : individuais) {
        SCOPED_TRACE(c.nome);
        // A fresh search for each case, so no order or result from the previous case carries over.
        PesquisaAtendimento pesquisa(dm.QIRO01(), dm.QIRO01TABS(), TipoAtendimento::Individual);
        const FiltroPesquisa f = MontarFiltro(TipoAtendimento::Individual, {c.criterio, c.valor, c.status});
        EXPECT_EQ(f.aviso.texto, c.aviso);
        EXPECT_EQ(f.valido, c.valido);
        // An invalid filter is never run; only its warning and validity are checked.
        if (!f.valido)
            continue;
        pesquisa.Pesquisar(f);
        // Ordered by the patient's name, then by number.
        EXPECT_EQ(numeros(pesquisa), c.encontrados);
        EXPECT_EQ(pesquisa.Encontrados(), c.encontrados.size());
    }

    // Record 11 is 03/2024, source 02, status 0; 12 is 03/2024, source 01, status 1; 13 is
    // 04/2024, source 02, status 1. So status 1 within 032024 leaves only 12. An empty competence
    // warns under the status criterion but not under the competence criterion, and both list all
    // three.
    const CasoFiltro consolidados[] = {
        {"competencia vazia lista todos sem aviso", int(C::Competencia), "  /    ", {11, 12, 13}},
        {"competencia", int(C::Competencia), "03/2024", {11, 12}},
        {"status com erro", int(C::Status), "032024", {12}, {}, true, 1},
        {"status sem competencia", int(C::Status), "", {11, 12, 13}, "COMPETÊNCIA NÃO PREENCHIDA!", true, 1},
        {"fonte", int(C::FonteRemuneracao), "02", {11, 13}},
        {"fonte vazia", int(C::FonteRemuneracao), "", {11, 12, 13}, "FONTE DE REMUNERAÇÃO NÃO PREENCHIDA!"},
        {"registro ANS vazio", int(C::RegistroAns), "", {11, 12, 13}, "OPERADORA NÃO PREENCHIDA!"},
        {"procedimento vazio", int(C::Procedimento), "", {11, 12, 13}, "PROCEDIMENTO NÃO PREENCHIDO!"},
        {"atendimento", int(C::Atendimento), "13", {13}},
    };
    // Every consolidated case is searched; these criteria refuse none of the inputs.
    for (const CasoFiltro& c : consolidados) {
        SCOPED_TRACE(c.nome);
        PesquisaAtendimento pesquisa(dm.QIRO01(), dm.QIRO01TABS(), TipoAtendimento::Consolidado);
        const FiltroPesquisa f = MontarFiltro(TipoAtendimento::Consolidado, {c.criterio, c.valor, c.status});
        EXPECT_EQ(f.aviso.texto, c.aviso);
        pesquisa.Pesquisar(f);
        EXPECT_EQ(numeros(pesquisa), c.encontrados);
        EXPECT_EQ(pesquisa.Encontrados(), c.encontrados.size());
    }
}

// A title click orders by its column, again turns the order round; a column clicked before comes
// back as it was; the looked-up names cannot be ordered.
TEST_F(PesquisaAtendimentoTeste, TitleClicksOrderAndTurnRound)
{
    PesquisaAtendimento pesquisa(dm.QIRO01(), dm.QIRO01TABS(), TipoAtendimento::Individual);
    // Ordering needs a result, so before any search the click is refused.
    EXPECT_FALSE(pesquisa.Ordenar(2)); // nothing found yet
    pesquisa.Pesquisar({});
    EXPECT_EQ(pesquisa.TituloOrdenado(), "NOME DO PACIENTE");
    // The first click on a column sorts ascending (1, 2, 3); a second click on it turns this to 3,
    // 2, 1.
    ASSERT_TRUE(pesquisa.Ordenar(2)); // "Prontuário"
    EXPECT_EQ(pesquisa.TituloOrdenado(), "Prontuário");
    EXPECT_EQ(numeros(pesquisa), (QList<qint64>{1, 2, 3}));
    ASSERT_TRUE(pesquisa.Ordenar(2));
    EXPECT_EQ(numeros(pesquisa), (QList<qint64>{3, 2, 1}));
    ASSERT_TRUE(pesquisa.Ordenar(0)); // "Nº Atend", ascending
    EXPECT_EQ(numeros(pesquisa), (QList<qint64>{1, 2, 3}));
    // Column 2 comes back descending, as it was left, and is not reset to ascending.
    ASSERT_TRUE(pesquisa.Ordenar(2)); // back as it was: descending
    EXPECT_EQ(numeros(pesquisa), (QList<qint64>{3, 2, 1}));

    PesquisaAtendimento consolidados(dm.QIRO01(), dm.QIRO01TABS(), TipoAtendimento::Consolidado);
    consolidados.Pesquisar({});
    EXPECT_FALSE(consolidados.Ordenar(5)); // "Nome Fonte Remun."
    // The quantities are 2 for record 13, 5 for 11 and 7 for 12, so ascending QTD gives 13, 11,
    // 12.
    ASSERT_TRUE(consolidados.Ordenar(3));  // "QTD"
    EXPECT_EQ(numeros(consolidados), (QList<qint64>{13, 11, 12}));
    // The looked-up source name still fills column 5 after reordering; record 13's source 02 shows
    // as SUS.
    EXPECT_EQ(consolidados.Resultado().data(consolidados.Resultado().index(0, 5)).toString(), "SUS");
    // The repeated search keeps the order.
    consolidados.Repetir();
    EXPECT_EQ(numeros(consolidados), (QList<qint64>{13, 11, 12}));
}

// The summary lists every record of the selected row's patient, with the procedure's name.
TEST_F(PesquisaAtendimentoTeste, SummaryFollowsTheSelectedPatient)
{
    PesquisaAtendimento pesquisa(dm.QIRO01(), dm.QIRO01TABS(), TipoAtendimento::Individual);
    pesquisa.Pesquisar(MontarFiltro(TipoAtendimento::Individual, {int(CriterioIndividual::NumeroAtendimento), "2"}));
    // Row 0 is record 2, the only result; the summary then lists both records of its patient.
    pesquisa.MostrarResumo(0);
    const db::QueryModel& r = pesquisa.Resumo();
    ASSERT_EQ(r.rowCount(), 2);
    EXPECT_EQ(r.data(r.index(1, 2)).toString(), "0310010039");
    EXPECT_EQ(r.data(r.index(1, 3)).toString(), "PARTO NORMAL");
    // Matches the discharge date that SetUp gives record 2.
    EXPECT_EQ(r.data(r.index(1, 1)).toString(), "02/03/2024");
    // The kept condition holds only named parameters, never the typed number.
    EXPECT_EQ(pesquisa.Condicao(), "A.TP_ATENDIMENTO = :TIPO AND A.SQ_ATENDIMENTO = :SQ");
}
