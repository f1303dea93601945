/*
 * Loads the sample archives into fresh reference and main databases and checks the rows, values,
 * log lines and results that come out. `importar` clears `memo` before each run and collects every
 * log line of that run, so `memo` always describes the latest import only. `contar`, `conteudo`
 * and `competenciaAtual` commit after reading, which ends the transaction their read opened.
 * `conteudo` snapshots every row of the seven tables, so most tests load 202506 first, take a
 * snapshot, then feed older, repeated, misnamed or damaged archives and compare the tables with
 * that snapshot.
 */
#include "reference/ImportarTabelaUnificada.h"
#include "support/ArquivosTeste.h"
#include "support/QtPrinters.h"
#include "support/TempFolder.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>
#include <map>

namespace {

// The seven tables the import writes. These are the only ones `conteudo` compares, so a table left
// out here would escape every "nothing changed" check.
const char* const kTabelas[] = {"TB_PROCEDIMENTO",          "TB_CID",
                                "TB_REGISTRO",              "RL_PROCEDIMENTO_CID",
                                "RL_PROCEDIMENTO_MODALIDADE", "RL_PROCEDIMENTO_REGISTRO",
                                "RL_PROCEDIMENTO_DETALHE"};

// Unlike the window test, builds the path with QDir::filePath, which supplies the separator
// between folder and name.
QString amostra(const char* nome)
{
    return QDir(QStringLiteral(QIRO_SOURCE_DIR "/samples/tabela_unificada")).filePath(QLatin1String(nome));
}

// The small archives of samples/tabela_unificada (their README says what each line exercises),
// loaded into fresh databases.
class TabelaUnificadaTeste : public ::testing::Test
{
protected:
    // Clearing `memo` first means that `memo.contains` after a call sees only that import's lines.
    ResultadoTup importar(const QString& caminho)
    {
        memo.clear();
        AcompanhamentoTup a;
        a.registrar = [this](const QString& l) { memo << l; };
        return ImportarTabelaUnificada(caminho, *tabs, *principal, a);
    }

    // Ends with a commit so the count does not leave a transaction open on `tabs` for the next
    // import or read.
    qint64 contar(const QString& sql, const db::Params& p = {})
    {
        const qint64 n = tabs->selectValue(sql, p).toInt();
        tabs->transaction().commit();
        return n;
    }

    // Every row of the seven tables, so that "unchanged" means unchanged.
    std::map<QString, QStringList> conteudo()
    {
        // Each table's rows are sorted because SELECT * has no ORDER BY. Without the sort, two
        // snapshots holding the same rows could differ only in row order.
        std::map<QString, QStringList> c;
        for (const char* t : kTabelas) {
            for (const db::Row& r : tabs->select(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(t)))) {
                QStringList valores;
                for (int i = 0; i < r.size(); ++i)
                    valores << r.at(i).toString();
                c[QLatin1String(t)] << valores.join(u'|');
            }
            c[QLatin1String(t)].sort();
        }
        tabs->transaction().commit();
        return c;
    }

    QString competenciaAtual()
    {
        // Trimmed before it is compared with six-character texts such as "202506".
        const QString c = principal->selectValue("SELECT DT_CMPT_TUP FROM TB_CONTROLE").toString().trimmed();
        principal->transaction().commit();
        return c;
    }

    TestDatabases dbs;
    std::unique_ptr<db::Connection> tabs = dbs.openReference();
    // The members are initialized in declaration order, so `dbs` exists before either connection
    // is opened from it.
    std::unique_ptr<db::Connection> principal = dbs.openMain();
    QStringList memo;
};

} // namespace

TEST_F(TabelaUnificadaTeste, TheNewFileLoadsTheFilteredGroupsWithValuesInReaisAndTheThreeCleanups)
{
    const ResultadoTup r = importar(amostra("TabelaUnificada_202506_v2506101200.zip"));
    ASSERT_EQ(r.situacao, ResultadoTup::Importado) << r.motivo.toStdString() << memo.join('\n').toStdString();
    EXPECT_EQ(r.competencia, "202506");
    EXPECT_TRUE(r.competenciaAtualizada);
    EXPECT_EQ(competenciaAtual(), "202506");

    const std::pair<const char*, int> linhas[] = {
        {"TB_PROCEDIMENTO", 17}, {"TB_CID", 14}, {"TB_REGISTRO", 4}, {"RL_PROCEDIMENTO_CID", 17},
        {"RL_PROCEDIMENTO_MODALIDADE", 20}, {"RL_PROCEDIMENTO_REGISTRO", 24}, {"RL_PROCEDIMENTO_DETALHE", 2},
    };
    // Counts each table's rows for 202506 and checks them against the expected numbers. For
    // example, TB_PROCEDIMENTO must hold 17 rows whose CMPT_INICIAL and CMPT_FINAL are both
    // 202506.
    for (const auto& [tabela, n] : linhas) {
        // The diagnoses and instruments carry no competence: they hold the last archive only.
        const QString t = QLatin1String(tabela);
        const QString onde = t == u"TB_CID" || t == u"TB_REGISTRO"
                                 ? QString()
                                 : QStringLiteral(" WHERE CMPT_INICIAL = '202506' AND CMPT_FINAL = '202506'");
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ") + t + onde), n) << tabela;
    }

    // Dereferences `selectOne` directly, so the row for 0201097010 must exist. Its amounts must
    // read as reais with two decimals, such as 123.45 and 0.00.
    const db::Row p = *tabs->selectOne("SELECT * FROM TB_PROCEDIMENTO WHERE CO_PROCEDIMENTO = '0201097010'");
    EXPECT_EQ(p["VL_SA"].toString(), "123.45");
    EXPECT_EQ(p["VL_SH"].toString(), "0.00");
    EXPECT_EQ(p["VL_SP"].toString(), "5.50");
    EXPECT_EQ(p["QT_MAXIMA"].toInt(), 2);
    EXPECT_EQ(p["TP_ZYV"].toString(), "S");
    EXPECT_EQ(tabs->selectValue("SELECT VL_SP FROM TB_PROCEDIMENTO WHERE CO_PROCEDIMENTO = '0505097052'").toString(),
              "987654321.00");
    EXPECT_EQ(tabs->selectValue("SELECT NO_PROCEDIMENTO FROM TB_PROCEDIMENTO WHERE CO_PROCEDIMENTO = '0401097080'")
                  .toString()
                  .trimmed(),
              "TRATAMENTO DE ULCERA EM PE D'AGUA (COM DESBRIDAMENTO)");
    // Ends the transaction opened by the direct reads above before `contar` begins its own.
    tabs->transaction().commit();

    // Skipped groups and codes, and what the cleanups removed.
    for (const char* ausente : {"0102099219", "0604099231", "0702099244", "0301098115", "0211098124", "0202098133", "0202098141"})
        EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_PROCEDIMENTO WHERE CO_PROCEDIMENTO = :P", {{"P", ausente}}), 0) << ausente;
    EXPECT_EQ(contar("SELECT COUNT(*) FROM RL_PROCEDIMENTO_CID WHERE CO_PROCEDIMENTO = '0604099231'"), 0);
    // After the cleanups, only modalities 01 and 02, registers 01, 02, 03 and 06, and detail 048
    // remain in the relation tables.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM RL_PROCEDIMENTO_MODALIDADE WHERE CO_MODALIDADE NOT IN ('01', '02')"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM RL_PROCEDIMENTO_REGISTRO WHERE CO_REGISTRO NOT IN ('01', '02', '03', '06')"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM RL_PROCEDIMENTO_DETALHE WHERE CO_DETALHE <> '048'"), 0);
    // Procedure 0303098155 keeps its modality 01 but loses 02, while 0310097037 keeps 02. The
    // cleanup therefore depends on the procedure, not only on the modality code.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM RL_PROCEDIMENTO_MODALIDADE WHERE CO_PROCEDIMENTO = '0303098155'"
                     " AND CO_MODALIDADE = '02'"),
              0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM RL_PROCEDIMENTO_MODALIDADE WHERE CO_PROCEDIMENTO = '0303098155'"
                     " AND CO_MODALIDADE = '01'"),
              1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM RL_PROCEDIMENTO_MODALIDADE WHERE CO_PROCEDIMENTO = '0310097037'"
                     " AND CO_MODALIDADE = '02'"),
              1);

    // Each of these milestones must appear somewhere in the log of this run; their order is not
    // checked.
    for (const char* linha : {">> INÍCIO", ">> Importação PROCEDIMENTO", ">> Importação Procedimento Detalhe",
                              ">> Finalizando Processo 1...", ">> Processo 3 - OK", ">> FIM: Importado com Sucesso!"})
        EXPECT_TRUE(memo.contains(QString::fromUtf8(linha))) << linha;
    EXPECT_EQ(AvisoTup(r).texto, "ARQUIVO IMPORTADO COM SUCESSO!");
}

TEST_F(TabelaUnificadaTeste, TheOldLayoutAnOlderCompetenceAndAReloadOfTheSame)
{
    ASSERT_EQ(importar(amostra("TabelaUnificada_202506_v2506101200.zip")).situacao, ResultadoTup::Importado);
    // An older month is loaded with the 10-digit amounts and leaves the current table alone.
    const ResultadoTup antigo = importar(amostra("TabelaUnificada_202505_v2505101200.zip"));
    ASSERT_EQ(antigo.situacao, ResultadoTup::Importado) << antigo.motivo.toStdString();
    EXPECT_FALSE(antigo.competenciaAtualizada);
    EXPECT_EQ(competenciaAtual(), "202506");
    EXPECT_EQ(tabs->selectValue("SELECT VL_SP FROM TB_PROCEDIMENTO WHERE CO_PROCEDIMENTO = '0505097052'"
                                " AND CMPT_INICIAL = '202505'")
                  .toString(),
              "98765432.10");
    tabs->transaction().commit();
    // 34 = 17 rows of 202506 + 17 rows of 202505, because procedures of different competences live
    // side by side. TB_CID is counted whole.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_PROCEDIMENTO"), 34);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_CID"), 14); // the last archive's only

    // The same month again replaces its rows.
    const auto antes = conteudo();
    // Reloading 202506 replaces that month's rows with equal ones, so the full snapshot, including
    // the 202505 rows, must come out unchanged.
    ASSERT_EQ(importar(amostra("TabelaUnificada_202506_v2506101200.zip")).situacao, ResultadoTup::Importado);
    EXPECT_EQ(conteudo(), antes);
    EXPECT_EQ(competenciaAtual(), "202506");
}

// A bad line, a missing member, a name that is no archive of a month: every table stays exactly as
// it was, the competence loaded before included.
TEST_F(TabelaUnificadaTeste, AFileThatDoesNotLoadWholeChangesNothing)
{
    ASSERT_EQ(importar(amostra("TabelaUnificada_202506_v2506101200.zip")).situacao, ResultadoTup::Importado);
    const auto antes = conteudo();

    ResultadoTup r = importar(amostra("TabelaUnificada_202507_v2507101200.zip"));
    EXPECT_EQ(r.situacao, ResultadoTup::ErroLinha);
    EXPECT_EQ(r.arquivo, "tb_procedimento.txt");
    EXPECT_EQ(r.linha, 4);
    EXPECT_TRUE(r.motivo.contains("QT_MAXIMA")) << r.motivo.toStdString();
    EXPECT_TRUE(memo.contains(">> ERRO: não foi possível importar a tabela de Procedimento!"));
    EXPECT_TRUE(memo.contains("ERRO: LINHA 4"));
    EXPECT_TRUE(memo.contains(QString::fromUtf8(">> ERRO: Não foi possível finalizar a importação!")));
    EXPECT_EQ(AvisoTup(r).texto, QString::fromUtf8("ERRO AO FINALIZAR PROCESSO DE IMPORTAÇÃO!"));
    EXPECT_EQ(conteudo(), antes);

    // The 202508 sample cannot be unpacked, and its motive names rl_procedimento_detalhe.txt.
    r = importar(amostra("TabelaUnificada_202508_v2508101200.zip"));
    EXPECT_EQ(r.situacao, ResultadoTup::FalhaDescompactacao);
    EXPECT_TRUE(r.motivo.contains("rl_procedimento_detalhe.txt")) << r.motivo.toStdString();
    EXPECT_EQ(conteudo(), antes);

    TempFolder pasta;
    QFile original(amostra("TabelaUnificada_202506_v2506101200.zip"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    // The good 202506 bytes under names with month 13, without the TabelaUnificada_ form, or with
    // a year but no month are all refused on the name alone.
    for (const char* nome : {"TabelaUnificada_202513_v2513101200.zip", "Tabela_202506.zip", "TabelaUnificada_2025_v1.zip"}) {
        r = importar(pasta.write(nome, bytes));
        EXPECT_EQ(r.situacao, ResultadoTup::NomeInvalido) << nome;
    }
    // An empty path and a path to a file that does not exist each have their own result, and
    // neither touches the tables.
    EXPECT_EQ(importar(QString()).situacao, ResultadoTup::NaoInformado);
    EXPECT_EQ(importar(pasta.file("TabelaUnificada_202509_v1.zip")).situacao, ResultadoTup::ArquivoNaoEncontrado);
    EXPECT_EQ(conteudo(), antes);
    EXPECT_EQ(competenciaAtual(), "202506");

    // The name's case does not matter.
    r = importar(pasta.write("tabelaunificada_202506_V2506101200.ZIP", bytes));
    // Importing the 202506 bytes under a differently cased name loads them as a reload of the same
    // month, so the snapshot stays equal.
    EXPECT_EQ(r.situacao, ResultadoTup::Importado) << r.motivo.toStdString();
    EXPECT_EQ(conteudo(), antes);
}

namespace {

// The sample of 202506 with one member's bytes changed, under the name given.
QString comMembro(const TempFolder& pasta, const QString& nome, const QString& membro,
                  const std::function<QByteArray(const QByteArray&)>& mudar)
{
    // Rewrites only the member whose name matches exactly and copies the others as they are. If no
    // member matches, the new archive is the sample unchanged.
    MembrosZip membros = LerZip(amostra("TabelaUnificada_202506_v2506101200.zip"));
    for (auto& [arquivo, conteudo] : membros)
        if (arquivo == membro)
            conteudo = mudar(conteudo);
    CriarZip(pasta.file(nome), membros);
    return pasta.file(nome);
}

} // namespace

// Each kind of damage in one member of an otherwise good archive. A member that is still whole
// loads whole, whatever its line ends; any other damage refuses the archive, naming the member,
// the line and the reason, and every table stays as it was.
TEST_F(TabelaUnificadaTeste, ADamagedMemberRefusesTheFileAndNothingChanges)
{
    ASSERT_EQ(importar(amostra("TabelaUnificada_202506_v2506101200.zip")).situacao, ResultadoTup::Importado);
    const auto antes = conteudo();
    const QString nome = "TabelaUnificada_202506_v2506101200.zip";
    // Returns line n, counting from 1, plus '\n'. Splitting on '\n' keeps each '\r', so a CRLF
    // line stays CRLF. A line past the end gives just "\n".
    const auto linha = [](const QByteArray& bytes, int n) { return bytes.split('\n').value(n - 1) + '\n'; };
    using Mudar = std::function<QByteArray(const QByteArray&)>;
    struct Caso
    {
        const char* nome;
        QString arquivo = {};
        QString membro = {};
        Mudar mudar = {};
        // Has no default, so every case must state the result it expects.
        ResultadoTup::Situacao situacao;
        QString motivo;
    };
    // Most cases rebuild the 202506 archive under its own name. The Importado cases are therefore
    // reloads of equal rows, and the snapshot check still holds for them.
    const std::vector<Caso> casos{
        {"procedimentos vazios", nome, "tb_procedimento.txt", [](const QByteArray&) { return QByteArray(); },
         ResultadoTup::MembroVazio, QString::fromUtf8("o arquivo tb_procedimento.txt não tem linhas")},
        {"procedimentos em branco", nome, "tb_procedimento.txt", [](const QByteArray&) { return QByteArray("\r\n  \r\n"); },
         ResultadoTup::MembroVazio, QString::fromUtf8("o arquivo tb_procedimento.txt não tem linhas")},
        {"relações procedimento-CID vazias", nome, "rl_procedimento_cid.txt", [](const QByteArray&) { return QByteArray(); },
         ResultadoTup::MembroVazio, QString::fromUtf8("o arquivo rl_procedimento_cid.txt não tem linhas")},
        {"nenhum procedimento dos grupos mantidos", nome, "tb_procedimento.txt",
         [&](const QByteArray& b) { return linha(b, 2); }, // 0102099219, a group the program skips
         ResultadoTup::MembroVazio, QString::fromUtf8("nenhum procedimento da competência 202506 ficou na tabela")},
        {"marca UTF-8 antes do primeiro procedimento", nome, "tb_procedimento.txt", Dano::ComMarcaUtf8,
         ResultadoTup::Importado, ""},
        {"só CR no fim das linhas", nome, "tb_procedimento.txt", Dano::SoCr, ResultadoTup::Importado, ""},
        {"só LF no fim das linhas", nome, "rl_procedimento_cid.txt", Dano::SoLf, ResultadoTup::Importado, ""},
        {"um par procedimento-CID repetido", nome, "rl_procedimento_cid.txt",
         [&](const QByteArray& b) { return b + linha(b, 2); }, ResultadoTup::Importado, ""},
        {"letras onde vai o código do procedimento", nome, "rl_procedimento_cid.txt",
         [](const QByteArray& b) { return Dano::Trocado(b, 23 + 8, 'X'); }, ResultadoTup::ErroLinha,
         QString::fromUtf8("rl_procedimento_cid.txt, linha 2: CO_PROCEDIMENTO não é um número: \"02010970X0\"")},
        {"cortado no meio da última linha", nome, "tb_procedimento.txt", Dano::CortadoNoMeio, ResultadoTup::ErroLinha,
         "tb_procedimento.txt, linha 26: LINHA MENOR QUE O LAYOUT: 168 CARACTERES, ESPERADOS 336"},
        {"competência cortada", nome, "rl_procedimento_modalidade.txt", [](const QByteArray& b) { return b.chopped(3); },
         ResultadoTup::ErroLinha, "rl_procedimento_modalidade.txt, linha 29: LINHA MENOR QUE O LAYOUT: 17 CARACTERES, ESPERADOS 18"},
        {"um NUL", nome, "tb_cid.txt", [](const QByteArray& b) { return Dano::Trocado(b, 2, '\0'); }, ResultadoTup::ErroLinha,
         QString::fromUtf8("tb_cid.txt, linha 1: LINHA EM CODIFICAÇÃO DIFERENTE DE WINDOWS-1252 (ANSI)")},
        // The rows of 202506 are stored: the archive named 202507 cannot replace them.
        {"o nome diz outra competência que as linhas", "TabelaUnificada_202507_v2507101200.zip", "tb_cid.txt",
         [](const QByteArray& b) { return b; }, ResultadoTup::ErroLinha,
         QString::fromUtf8("tb_procedimento.txt, linha 1: REGISTRO REPETIDO: A TABELA JÁ TEM UMA LINHA COM A MESMA CHAVE"
                           " (HÁ LINHAS DA COMPETÊNCIA 202506, E O NOME DO ARQUIVO É DA COMPETÊNCIA 202507)")},
    };
    // Each case gets its own folder and import. The tables must equal the baseline whatever the
    // result, and every refusal must end with the same log line and warning.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TempFolder pasta;
        const ResultadoTup r = importar(comMembro(pasta, c.arquivo, c.membro, c.mudar));
        EXPECT_EQ(r.situacao, c.situacao) << r.motivo.toStdString();
        EXPECT_EQ(r.motivo, c.motivo);
        EXPECT_EQ(conteudo(), antes);
        if (r.situacao != ResultadoTup::Importado) {
            EXPECT_TRUE(memo.contains(QString::fromUtf8(">> ERRO: Não foi possível finalizar a importação!")));
            EXPECT_EQ(AvisoTup(r).texto, QString::fromUtf8("ERRO AO FINALIZAR PROCESSO DE IMPORTAÇÃO!"));
        }
    }
    // The database's own words stay in the log.
    EXPECT_TRUE(memo.filter("violation of PRIMARY or UNIQUE KEY").size() == 1) << memo.join('\n').toStdString();

    TempFolder pasta;
    // Times the zip-bomb case, which must be refused in under 5000 ms.
    QElapsedTimer relogio;
    relogio.start();
    Dano::CriarZipBomba(pasta.file(nome), "tb_procedimento.txt");
    ResultadoTup r = importar(pasta.file(nome));
    EXPECT_EQ(r.situacao, ResultadoTup::FalhaDescompactacao);
    EXPECT_EQ(r.motivo, QString::fromUtf8("O ARQUIVO ZIP ESTÁ DANIFICADO: O MEMBRO É GRANDE DEMAIS PARA SER UM ARQUIVO VERDADEIRO."));
    EXPECT_LT(relogio.elapsed(), 5000);
    // A FIFO under a valid archive name is reported as a file not found, and the tables still
    // match the baseline.
    r = importar(Dano::CriarFifo(pasta.file("TabelaUnificada_202509_v2509101200.zip")));
    EXPECT_EQ(r.situacao, ResultadoTup::ArquivoNaoEncontrado);
    EXPECT_EQ(conteudo(), antes);
}
