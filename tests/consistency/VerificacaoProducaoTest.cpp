#include "care/AtendimentoTeste.h"
#include "consistency/VerificacaoProducao.h"

namespace {

// Runs over the records of the small reference set: 2 of 03/2024 (a childbirth without its data,
// so with errors) plus the ones a test adds.
class VerificacaoTeste : public AtendimentoTeste
{
protected:
    ResultadoVerificacao verificar(ModoVerificacao modo, const std::function<bool()>& parar = {}, const QString& cmpt = "03/2024")
    {
        memo.clear();
        VerificacaoProducao v(dm.QIRO01(), dm.QIRO01TABS(), {QStringLiteral("1234567"), dm.DataConexao});
        AcompanhamentoVerificacao a;
        a.registrar = [this](const QString& l) { memo << l; };
        a.parar = parar;
        return v.Executar(cmpt, modo, a);
    }

    // Status of every record of the competence and its error rows, as "sq:status:n".
    QStringList estado()
    {
        QStringList e;
        for (const db::Row& r : dm.QIRO01().select(
                 "SELECT A.SQ_ATENDIMENTO, A.ST_ATENDIMENTO, (SELECT COUNT(*) FROM TB_CONSISTENCIA C"
                 " WHERE C.SQ_ATENDIMENTO = A.SQ_ATENDIMENTO) FROM TB_ATENDIMENTO A WHERE A.DT_CMPT = '202403'"
                 " ORDER BY A.SQ_ATENDIMENTO"))
            e << QStringLiteral("%1:%2:%3").arg(r.at(0).toString(), r.at(1).toString(), r.at(2).toString());
        dm.QIRO01().transaction().commit();
        return e;
    }

    qint64 consolidado(const QString& fonte = "02")
    {
        DadosConsolidado c = consolidadoValido();
        c.fonte = fonte;
        CadastroAtendimento cadastro(dm.QIRO01(), dm.QIRO01TABS());
        RegrasConsolidado regras(cadastro.Consultas(), contexto());
        const auto r = cadastro.GravarConsolidado(regras, c, 0);
        EXPECT_EQ(r.situacao, ResultadoGravacao<CampoConsolidado>::Concluido);
        return r.sq;
    }

    QStringList memo;
};

} // namespace

TEST_F(VerificacaoTeste, TodosJulgaCadaRegistroENumeraOsErrosDeCadaUmDesdeUm)
{
    const qint64 c = consolidado();
    const ResultadoVerificacao r = verificar(ModoVerificacao::Todos);
    ASSERT_EQ(r.situacao, ResultadoVerificacao::Concluida) << r.motivo.toStdString();
    EXPECT_EQ(r.competencia, "202403");
    EXPECT_EQ(r.total, 2);
    EXPECT_EQ(r.comErro + r.semErro, 2);
    EXPECT_EQ(estado(), (QStringList{QStringLiteral("2:1:%1").arg(contar("SELECT COUNT(*) FROM TB_CONSISTENCIA WHERE SQ_ATENDIMENTO = 2")),
                                     QStringLiteral("%1:2:0").arg(c)}));
    // Numbers 1, 2, 3 … per record.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_CONSISTENCIA WHERE SQ_ATENDIMENTO = 2"),
              contar("SELECT MAX(SQ_CONSISTENCIA) FROM TB_CONSISTENCIA WHERE SQ_ATENDIMENTO = 2"));
    EXPECT_TRUE(memo.contains("Fim - Verificação Concluída!"));
    EXPECT_TRUE(memo.contains(QStringLiteral("Nº do Atendimento: %1 - OK").arg(c)));
    EXPECT_EQ(verificar(ModoVerificacao::Todos, {}, "2024").situacao, ResultadoVerificacao::CompetenciaInvalida);
}

TEST_F(VerificacaoTeste, NovoAlteradoSoTocaOsNovos)
{
    verificar(ModoVerificacao::Todos);
    const QStringList antes = estado();
    EXPECT_EQ(verificar(ModoVerificacao::NovoAlterado).situacao, ResultadoVerificacao::SemRegistros);
    EXPECT_EQ(estado(), antes);
    const qint64 novo = consolidado();
    const ResultadoVerificacao r = verificar(ModoVerificacao::NovoAlterado);
    EXPECT_EQ(r.total, 1);
    EXPECT_EQ(estado(), QStringList(antes) << QStringLiteral("%1:2:0").arg(novo));
}

// A stop, duplicates, or a run in another workstation's way: the competence stays as it was.
TEST_F(VerificacaoTeste, UmaVerificacaoQueNaoTerminaNaoMudaNada)
{
    consolidado();
    verificar(ModoVerificacao::Todos);
    dm.QIRO01().execute("UPDATE TB_ATENDIMENTO SET ST_ATENDIMENTO = '0'");
    dm.QIRO01().transaction().commit();
    const QStringList antes = estado();

    int perguntas = 0;
    EXPECT_EQ(verificar(ModoVerificacao::Todos, [&] { return ++perguntas == 2; }).situacao, ResultadoVerificacao::Interrompida);
    EXPECT_EQ(estado(), antes);
    EXPECT_TRUE(memo.contains(QString::fromUtf8("PROCESSO INTERROMPIDO PELO USUÁRIO!")));

    // Another connection holds a record of the competence.
    auto outra = dbs.openMain();
    outra->execute("UPDATE TB_ATENDIMENTO SET QT_ATENDIMENTO = QT_ATENDIMENTO WHERE SQ_ATENDIMENTO = 2");
    EXPECT_EQ(verificar(ModoVerificacao::Todos).situacao, ResultadoVerificacao::EmAndamento);
    outra->transaction().rollback();
    EXPECT_EQ(estado(), antes);

    consolidado(); // the same procedure, source and operator again
    const ResultadoVerificacao d = verificar(ModoVerificacao::Todos);
    EXPECT_EQ(d.situacao, ResultadoVerificacao::Duplicidade);
    ASSERT_EQ(d.duplicados.size(), 1u);
    EXPECT_EQ(d.duplicados[0].total, 2);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ATENDIMENTOS_DUPLICADOS"), 1);
    EXPECT_EQ(estado().mid(0, antes.size()), antes);
}

// A second verification of the same competence while the first is under way (another workstation,
// or the window and the command line) is refused; the first goes on and completes.
TEST_F(VerificacaoTeste, DuasVerificacoesDaMesmaCompetenciaAoMesmoTempo)
{
    consolidado();
    auto principal = dbs.openMain();
    auto tabs = dbs.openReference();
    ResultadoVerificacao segunda;
    bool tentou = false;
    const ResultadoVerificacao primeira = verificar(ModoVerificacao::Todos, [&] {
        // Between the first verification's records, the other one starts and runs to its end.
        if (!tentou && !memo.filter("Nº do Atendimento").isEmpty()) {
            tentou = true;
            VerificacaoProducao outra(*principal, *tabs, {QStringLiteral("1234567"), dm.DataConexao});
            segunda = outra.Executar(QStringLiteral("202403"), ModoVerificacao::Todos);
        }
        return false;
    });
    ASSERT_TRUE(tentou);
    EXPECT_EQ(segunda.situacao, ResultadoVerificacao::EmAndamento) << segunda.motivo.toStdString();
    EXPECT_EQ(VerificacaoProducao::Aviso(segunda).titulo, "AVISO");
    EXPECT_EQ(primeira.situacao, ResultadoVerificacao::Concluida);
    EXPECT_EQ(primeira.total, 2);
}
