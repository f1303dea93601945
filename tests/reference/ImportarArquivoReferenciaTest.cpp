#include "support/ArquivosTeste.h"
#include "reference/TabelasReferencia.h"
#include "rules/UFuncoes.h"
#include "support/TempFolder.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QFile>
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
TEST(ImportarArquivoReferencia, AValidityQuestionRightAfterALoadReadsOnlyItsRow)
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

namespace {

QStringList ceps(db::Connection& tabs)
{
    QStringList r;
    for (const db::Row& linha : tabs.select("SELECT CO_CEP || '/' || CO_MUNICIPIO FROM TB_CEP ORDER BY 1"))
        r << linha.at(0).toString();
    tabs.transaction().commit();
    return r;
}

ResultadoImportacao importarCep(db::Connection& tabs, const QString& arquivo)
{
    return ImportarArquivoReferencia(arquivo, ImportacaoDaTabela(TabelaReferencia::Cep).parametros, tabs, {});
}

} // namespace

// On a case-sensitive file system one folder can hold both spellings of the official name: the one
// the user picked is the one loaded.
TEST(ImportarArquivoReferencia, ThePickedFileIsLoadedBesideItsNameInOtherLetters)
{
    TestDatabases dbs;
    TempFolder pasta;
    const QString maiusculo = pasta.write("CEP.TXT", LinhasWindows1252({"01001000 SP 355030"}));
    const QString minusculo = pasta.write("cep.txt", LinhasWindows1252({"69900062 AC 120040"}));
    auto tabs = dbs.openReference();
    ASSERT_EQ(importarCep(*tabs, minusculo), ResultadoImportacao::Importado);
    EXPECT_EQ(ceps(*tabs), QStringList{"69900062/120040"});
    ASSERT_EQ(importarCep(*tabs, maiusculo), ResultadoImportacao::Importado);
    EXPECT_EQ(ceps(*tabs), QStringList{"01001000/355030"});
}

TEST(ImportarArquivoReferencia, ALineOfControlCharactersIsNoRow)
{
    TestDatabases dbs;
    TempFolder pasta;
    QByteArray bytes = LinhasWindows1252({"01001000 SP 355030", "69900062 AC 120040"});
    bytes += "\x1A"; // the end-of-file mark of files written by DOS programs
    const QString arquivo = pasta.write("CEP.TXT", bytes + "\r\n \t\x1A\r\n");
    auto tabs = dbs.openReference();
    ASSERT_EQ(importarCep(*tabs, arquivo), ResultadoImportacao::Importado);
    EXPECT_EQ(ceps(*tabs), QStringList({"01001000/355030", "69900062/120040"}));
}

// Lines that are no lines of the layout refuse the whole file, which leaves the table as it was: a
// control character, text in UTF-8 (its accents would be stored as garbage and its fields shifted),
// a line far longer than the layout, a code of letters where the layout has digits.
TEST(ImportarArquivoReferencia, ALineOutsideTheLayoutRefusesTheFile)
{
    TestDatabases dbs;
    auto tabs = dbs.openReference();
    auto principal = dbs.openMain();
    const QByteArray boa = "01001000 SP 355030\r\n";
    const struct
    {
        const char* nome;
        TabelaReferencia tabela;
        QByteArray conteudo;
        int linhaComErro;
    } casos[] = {
        {"NUL in a code", TabelaReferencia::Cep, boa + QByteArray("0100\x00" "000 SP 355030\r\n", 20), 2},
        {"control character in a name", TabelaReferencia::MotivoEncerramento, "11ALTA\x07 CURADO\r\n", 1},
        {"UTF-8 text", TabelaReferencia::FonteRemuneracao, "10PLANO DE SA\xC3\x9A" "DE\r\n", 1},
        {"a 1 MB line", TabelaReferencia::Cep, boa + QByteArray(1 << 20, '1') + "\r\n" + boa, 2},
        {"letters in the CEP", TabelaReferencia::Cep, boa + "0100A000 SP 355030\r\n", 2},
        {"letters in the municipality code", TabelaReferencia::Municipio, "CABECALHO\r\n35503XSAO PAULO\r\n", 1},
        {"letters in the operator's CNPJ", TabelaReferencia::Operadora,
         "312345" "20080101" "1234567800019X" "ATIVA" "OPERADORA\r\n", 1},
        {"letters in the establishment code", TabelaReferencia::VrakAdesao, "CABECALHO\r\n123456X0914201801999999\r\n", 1},
        {"letters in a generic procedure", TabelaReferencia::ProcedimentoGenerico, "030100000ACONSULTA\r\n", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const TabelaImportacao t = ImportacaoDaTabela(c.tabela);
        db::Connection& destino = t.banco == BancoDestino::Principal ? *principal : *tabs;
        const qint64 antes = destino.selectValue("SELECT COUNT(*) FROM " + t.parametros.tabela).toInt();
        destino.transaction().commit();
        TempFolder pasta;
        const QString arquivo = pasta.write(t.parametros.membro, c.conteudo);
        QStringList log;
        AcompanhamentoImportacao a;
        a.registrar = [&](const QString& l) { log << l; };
        EXPECT_EQ(ImportarArquivoReferencia(arquivo, t.parametros, destino, a), ResultadoImportacao::ErroLinha);
        EXPECT_TRUE(log.contains(QStringLiteral("-> Erro na linha: %1").arg(c.linhaComErro))) << log.join(" | ").toStdString();
        EXPECT_EQ(destino.selectValue("SELECT COUNT(*) FROM " + t.parametros.tabela).toInt(), antes);
        destino.transaction().commit();
    }
}

// An archive is unpacked in a folder of the run's own: nothing is written beside the user's file,
// and a text file of the same name there is neither loaded nor touched.
TEST(ImportarArquivoReferencia, AnArchiveIsUnpackedAwayFromTheUsersFiles)
{
    TestDatabases dbs;
    TempFolder pasta;
    const QByteArray doUsuario = LinhasWindows1252({"69900062 AC 120040"});
    pasta.write("CEP.TXT", doUsuario);
    CriarZip(pasta.file("CEP_Brasil.zip"), {{"CEP.TXT", LinhasWindows1252({"01001000 SP 355030"})}});
    auto tabs = dbs.openReference();
    ASSERT_EQ(importarCep(*tabs, pasta.file("CEP_Brasil.zip")), ResultadoImportacao::Importado);
    EXPECT_EQ(ceps(*tabs), QStringList{"01001000/355030"});
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files, QDir::Name), QStringList({"CEP.TXT", "CEP_Brasil.zip"}));
    QFile f(pasta.file("CEP.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), doUsuario);
}

// Two workstations loading the same table: the second is told why it cannot, in the user's words.
TEST(ImportarArquivoReferencia, ASecondLoadOfATableBeingLoadedIsToldSo)
{
    TestDatabases dbs;
    TempFolder pasta;
    auto tabs = dbs.openReference();
    ASSERT_EQ(importarCep(*tabs, pasta.write("CEP.TXT", LinhasWindows1252({"01001000 SP 355030"}))), ResultadoImportacao::Importado);
    auto outraEstacao = dbs.openReference();
    outraEstacao->execute("DELETE FROM TB_CEP"); // its load is under way: the rows are its own until it ends

    const QString arquivo = pasta.write("CEP.TXT", LinhasWindows1252({"69900062 AC 120040"}));
    QString motivo;
    const ResultadoImportacao r =
        ImportarArquivoReferencia(arquivo, ImportacaoDaTabela(TabelaReferencia::Cep).parametros, *tabs, {}, &motivo);
    EXPECT_EQ(r, ResultadoImportacao::TabelaEmUso);
    EXPECT_EQ(AvisoImportacao(r).texto.toStdString(),
              "A TABELA ESTÁ SENDO ATUALIZADA POR OUTRA ESTAÇÃO!\r\nTENTE NOVAMENTE QUANDO AQUELA IMPORTAÇÃO TERMINAR.");
    outraEstacao->transaction().rollback();
    EXPECT_EQ(ceps(*tabs), QStringList{"01001000/355030"});
}
