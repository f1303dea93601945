#include "ArquivosTeste.h"
#include "reference/TabelasReferencia.h"
#include "rules/UFuncoes.h"
#include "support/TempFolder.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

namespace {

// Rows the attachment has read through an index so far, as the monitoring tables count them.
qint64 leiturasIndexadas(const db::ConnectionParams& banco, const db::Value& conexao)
{
    db::Connection monitor;
    monitor.open(banco);
    return monitor
        .selectValue("SELECT R.MON$RECORD_IDX_READS FROM MON$ATTACHMENTS A"
                     " JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = A.MON$STAT_ID WHERE A.MON$ATTACHMENT_ID = :C",
                     {{"C", conexao}})
        .toInt();
}

} // namespace

// A new reference database knows nothing of its indexes. Right after a load the optimizer then
// read the whole competence index for a question about one procedure; the load refreshes what it
// knows, so the question reads the one row it asks for.
TEST(Estatisticas, AValidityQuestionRightAfterALoadReadsOnlyItsRow)
{
    TestDatabases dbs;
    TempFolder pasta;
    QStringList linhas;
    for (int i = 1; i <= 3000; ++i)
        linhas << QStringLiteral("%1PROCEDIMENTO GENERICO %2").arg(i, 10, 10, QLatin1Char('0')).arg(i);
    const QString arquivo = pasta.write("tb_procedimento_nzyv.txt", LinhasWindows1252(linhas));

    auto tabs = dbs.openReference();
    const TabelaImportacao tabela = ImportacaoDaTabela(TabelaReferencia::ProcedimentoGenerico);
    ASSERT_EQ(ImportarArquivoReferencia(arquivo, tabela.parametros, *tabs, {}), ResultadoImportacao::Importado);

    auto perguntas = dbs.openReference();
    auto principal = dbs.openMain();
    UFuncoes::Consultas consultas(*perguntas, *principal);
    const db::Value conexao = perguntas->selectValue("SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    // Prepared (its system-table reads counted) before the count starts.
    consultas.ProcedimentoCompativelSexo("0000000001", "202401", "F");

    const qint64 antes = leiturasIndexadas(dbs.referenceParams(), conexao);
    EXPECT_TRUE(consultas.ProcedimentoCompativelSexo("0000001500", "202401", "F"));
    EXPECT_LT(leiturasIndexadas(dbs.referenceParams(), conexao) - antes, 5);
}
