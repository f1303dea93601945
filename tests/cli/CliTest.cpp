/*
 * Runs the command line end to end against fresh test databases and checks its exit status, its
 * stderr message and its stdout log, then the database or files it should have changed. `executar`
 * runs the command in this process with a terminal presenter installed, so windows-style messages
 * raised by shared code land in captured strings. `CliTest` gives each test its own databases, a
 * program folder whose settings file names them, and a copy of the sample files; `SetUp` writes
 * these before any command runs. Tests that need real streams, signals or other processes start
 * the built program through QProcess. Exit status 0 means done, 1 means refused, and 2 means a
 * usage error.
 */
#include "JanelaSemTela.h"

#include "cli/Comando.h"
#include "Interromper.h"
#include "support/FirebirdServer.h"
#include "support/SemRede.h"
#include "support/TempFolder.h"
#include "support/TestDatabases.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// The outcome of one run. Tests compare `erro` whole where the message must be exact, and search
// `saida` because the log is long.
struct Execucao
{
    // Exit status. It stays -1 only if no run filled it; every helper here sets it.
    int codigo = -1;
    // Everything written to stdout, which is the log of the operation.
    QString saida;
    // Everything written to stderr: the one message a window would have shown, or the usage text.
    QString erro;
};

// The command line run in this process, as main() runs it: its own presenter, stdout and stderr
// kept apart.
Execucao executar(const QStringList& argumentos, bool terminal = false, const QString& pastaPadrao = QString())
{
    QString saida, erro;
    QTextStream s(&saida), e(&erro);
    // The third field tells the terminal whether it is a real terminal. The progress bar is drawn
    // only when it is true, so the default `false` keeps carriage-return bar frames out of `erro`.
    cli::Terminal t{s, e, terminal};
    cli::ApresentadorTerminal apresentador(t);
    // Installed for the length of the call only. Code that would ask or warn through a window
    // reaches this presenter, and the presenter writes to `s` and `e`. The scope ends before the
    // strings are returned, so the presenter never outlives the streams.
    const ScopedPresenter instalado(apresentador);
    // `pastaPadrao` stands for the executable's folder that main() passes. It is used when no
    // `--pasta` is given; with an empty one, only runs that pass `--pasta` find an installation.
    const int codigo = cli::ExecutarLinhaDeComando(argumentos, pastaPadrao, t);
    return {codigo, saida, erro};
}

// Copies every file under `de` into `para`, keeping the subfolder layout. Folders with no files
// are not created.
void copiarPasta(const QString& de, const QString& para)
{
    QDirIterator it(de, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        // Keeps the path relative to the source. For example, `de/zip/CEP_Brasil.zip` becomes
        // `para/zip/CEP_Brasil.zip`.
        const QString destino = QDir(para).filePath(QDir(de).relativeFilePath(arquivo));
        // QFile::copy does not create missing folders, so the target's folder is made first.
        QDir().mkpath(QFileInfo(destino).absolutePath());
        // QFile::copy does not overwrite an existing file. The target folder is a fresh temporary
        // one, so each file is copied once.
        QFile::copy(arquivo, destino);
    }
}

// Builds a settings file, in INI form with CRLF line ends, that points the program at `banco` on
// localhost. Only the main database's path is written. The network-client test writes the same
// keys, but with the server's host and SISTEMALOCAL=1.
QByteArray ibb(const QString& banco)
{
    // The two-argument `arg` fills %1 and %2 in one pass, so a '%' inside the path is not taken
    // for a placeholder.
    return QStringLiteral("[DB]\r\nPATH=%1\r\nUSER_NAME=SYSDBA\r\nPASSWORD=%2\r\nIP=localhost\r\n[CONFIGURACAO]\r\nEXIBIR=1\r\n"
                          "SISTEMALOCAL=0\r\n")
        .arg(banco, TestDatabases::password)
        .toUtf8();
}

// An installation: a program folder whose QIRO01.ibb names fresh databases, and a copy of the
// sample files (an archive is unpacked beside itself).
class CliTest : public ::testing::Test
{
protected:
    // gtest builds a new fixture for each test, so every test starts with untouched databases and
    // folders.
    void SetUp() override
    {
        programa.write("QIRO01.ibb", ibb(dbs.files().main));
        // The samples are copied because some commands write beside their input, and the source
        // tree must stay unchanged.
        copiarPasta(QStringLiteral(QIRO_SOURCE_DIR "/samples/referencia"), amostras.path());
    }

    // Loads one table as `importar TABELA ARQUIVO` would, against this fixture's installation,
    // with no terminal attached.
    Execucao importar(const QString& tabela, const QString& arquivo)
    {
        return executar({"--pasta", programa.path(), "importar", tabela, arquivo});
    }

    qint64 contar(const QString& tabela)
    {
        // TB_VRAK_REGRA is counted in the main database and every other loaded table in the
        // reference one, matching where each import writes its rows.
        auto c = tabela == "TB_VRAK_REGRA" ? dbs.openMain() : dbs.openReference();
        // The table name comes only from the tests' own fixed lists, so it is concatenated into
        // the SQL.
        return c->selectValue("SELECT COUNT(*) FROM " + tabela).toInt();
    }

    // The main and reference databases; their paths feed the settings file and the direct checks.
    TestDatabases dbs;
    // The program folder passed as `--pasta`. It holds QIRO01.ibb, and the BACKUP, ARQUIVO and
    // PROTOCOLO folders that commands create.
    TempFolder programa;
    // Holds the copy of the sample files that the imports read.
    TempFolder amostras;
};

} // namespace

TEST_F(CliTest, EachSampleLoadsThroughTheSameImportAsItsWindow)
{
    // For each case, the table name as the command takes it, the sample file relative to
    // `amostras`, and the database table that should gain rows.
    const struct
    {
        const char* tabela;
        const char* arquivo;
        // "MOTIVO" is given in capitals while the help lists `motivo`, so the table name is
        // matched regardless of case.
        const char* tabelaBanco;
    } casos[] = {
        {"cep", "zip/CEP_Brasil.zip", "TB_CEP"},
        {"municipio", "texto/MUNICIPIO.TXT", "TB_MUNICIPIO"},
        {"fonte", "zip/FONTEREMUNERACAO.zip", "TB_FONTE_REMUNERACAO"},
        {"operadora", "texto/OPERADORAS.TXT", "TB_OPERADORA"},
        {"adesao", "zip/TERMOSADESAOVRAK.zip", "TB_VRAK_REGRA"},
        {"generico", "texto/tb_procedimento_nzyv.txt", "TB_PROCEDIMENTO"},
        {"MOTIVO", "zip/MOTIVOENCERRAMENTO.zip", "TB_MOTIVO_SAIDA"},
    };
    for (const auto& c : casos) {
        // Each case is named in failure output, because one loop covers all the tables.
        SCOPED_TRACE(c.tabela);
        const Execucao e = importar(c.tabela, amostras.file(c.arquivo));
        EXPECT_EQ(e.codigo, 0) << e.erro.toStdString();
        EXPECT_EQ(e.erro, "IMPORTADO COM SUCESSO!\n"); // no question was asked: running the command answers it
        // The log is framed by the same start and end lines as the window's log. On success it
        // ends with the imported-file line followed by a blank line.
        EXPECT_TRUE(e.saida.startsWith("-> Início\n"));
        EXPECT_TRUE(e.saida.endsWith("-> Arquivo Importado com sucesso.\n\n-> Fim\n")) << e.saida.toStdString();
        // More than two rows means the file's contents arrived, not just a header or a single
        // line.
        EXPECT_GT(contar(c.tabelaBanco), 2);
    }
}

TEST_F(CliTest, ARefusedFileExitsOneWithTheWindowsMessageAndChangesNothing)
{
    // A first good load gives TB_CEP rows, so that "changes nothing" compares against a non-empty
    // table.
    ASSERT_EQ(importar("cep", amostras.file("zip/CEP_Brasil.zip")).codigo, 0);
    const qint64 antes = contar("TB_CEP");
    TempFolder arquivos;
    // `mensagem` is the whole stderr text without its final newline, and `ultimaLinha` is a log
    // line to look for, or null when the refusal has none to check.
    const struct
    {
        const char* arquivo;
        QByteArray conteudo;
        const char* mensagem;
        const char* ultimaLinha;
    } casos[] = {
        {"CEP.TXT", "01001000 SP 355030\r\n69900062 AC 120040\r\n01001000 SP 355030\r\n",
         "ARQUIVO COM ERRO!\nMOTIVO: LINHA 3: REGISTRO REPETIDO: A TABELA JÁ TEM UMA LINHA COM A MESMA CHAVE",
         "-> Erro na linha: 3"},
        {"CEP.ZIP", "isto não é um zip", "NÃO FOI POSSÍVEL DESCOMPACTAR O ARQUIVO!\nMOTIVO: O ARQUIVO NÃO É UM ZIP.", nullptr},
        {"OUTRO.TXT", "01001000 SP 355030\r\n", "ARQUIVO INVÁLIDO!", "-> Arquivo informado não é válido!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo);
        // Each case writes into its own folder, so files from one case cannot be seen by the next.
        TempFolder pasta;
        const QString arquivo = pasta.write(c.arquivo, c.conteudo);
        // The folder then also holds a file with the expected name, yet the command must still
        // refuse the name it was given.
        if (QByteArray(c.arquivo) == "OUTRO.TXT")
            pasta.write("CEP.TXT", c.conteudo);
        const Execucao e = importar("cep", arquivo);
        EXPECT_EQ(e.codigo, 1);
        // The message may span lines: the reason follows on a MOTIVO line, and a single newline
        // ends it.
        EXPECT_EQ(e.erro, QString::fromUtf8(c.mensagem) + "\n");
        if (c.ultimaLinha) {
            EXPECT_TRUE(e.saida.contains(QString::fromUtf8(c.ultimaLinha))) << e.saida.toStdString();
        }
        // Checked after every case, so a partial load from any refusal would show here.
        EXPECT_EQ(contar("TB_CEP"), antes);
    }
    // A path that names no file, or a folder, is told on stderr as well as in the log.
    const Execucao ausente = importar("cep", arquivos.file("CEP.TXT"));
    // `arquivos` was never written to, so CEP.TXT does not exist in it, while its own path is a
    // real folder.
    EXPECT_EQ(ausente.codigo, 1);
    EXPECT_EQ(ausente.erro, QString::fromUtf8("ARQUIVO NÃO ENCONTRADO!\n"));
    const Execucao pasta = importar("cep", arquivos.path());
    EXPECT_EQ(pasta.codigo, 1);
    EXPECT_EQ(pasta.erro, QString::fromUtf8("O CAMINHO INFORMADO É UMA PASTA, NÃO UM ARQUIVO!\n"));
    EXPECT_EQ(contar("TB_CEP"), antes);
}

TEST_F(CliTest, UsageErrorsExitTwoAndHelpAndVersionZero)
{
    // Each of these stops before the database is opened: no command at all, `exportar` without its
    // arguments, an unknown option, `importar` missing the table or the file, one file too many, a
    // table it does not know, and `--forcar`, which `importar` does not take.
    const QStringList erros[] = {
        {},
        {"exportar"},
        {"--nao-existe", "importar"},
        {"--pasta", programa.path(), "importar"},
        {"--pasta", programa.path(), "importar", "cep"},
        {"--pasta", programa.path(), "importar", "cep", "A.TXT", "B.TXT"},
        {"--pasta", programa.path(), "importar", "bairro", "A.TXT"},
        {"--pasta", programa.path(), "importar", "--forcar", "cep", "A.TXT"},
    };
    for (const QStringList& argumentos : erros) {
        SCOPED_TRACE(argumentos.join(' ').toStdString());
        const Execucao e = executar(argumentos);
        EXPECT_EQ(e.codigo, 2);
        // A usage error writes nothing to stdout, so a script that keeps the log gets an empty
        // one.
        EXPECT_TRUE(e.saida.isEmpty());
        EXPECT_TRUE(e.erro.contains("Uso: qiro01-cli")) << e.erro.toStdString();
    }
    EXPECT_TRUE(executar({"enviar"}).erro.startsWith("Comando desconhecido: enviar\n"));
    // The parser's own complaints, in the program's language.
    EXPECT_TRUE(executar({"--nao-existe", "importar"}).erro.startsWith("Opção desconhecida: nao-existe.\n"));
    // A missing option value is reported even though the command would also have other arguments
    // to check.
    EXPECT_TRUE(executar({"importar-remessa", "A.TXT", "--log"}).erro.startsWith("Falta o valor da opção --log.\n"));

    const Execucao versao = executar({"--version"});
    EXPECT_EQ(versao.codigo, 0);
    // The exact text, newline included, so scripts can parse it.
    EXPECT_EQ(versao.saida, "qiro01-cli 20.33\n");
    const Execucao ajuda = executar({"--help"});
    EXPECT_EQ(ajuda.codigo, 0);
    // The general help lists each command indented by two spaces.
    EXPECT_TRUE(ajuda.saida.contains("  importar ")) << ajuda.saida.toStdString();
    const Execucao ajudaImportar = executar({"importar", "--help"});
    EXPECT_EQ(ajudaImportar.codigo, 0);
    EXPECT_TRUE(ajudaImportar.saida.startsWith("Uso: qiro01-cli [--pasta DIR] importar TABELA ARQUIVO\n"));
    // The per-command help lists the tables `importar` accepts, in lowercase.
    EXPECT_TRUE(ajudaImportar.saida.contains("cep, municipio, fonte, operadora, adesao, generico, motivo"));
}

// A folder laid out as an installation, whose program has never started: the first-start values
// (BANCO/ beside the program) are used, and the program's file is left for the program to write.
TEST_F(CliTest, WithoutASettingsFileTheFirstStartValuesServeAndNothingIsWritten)
{
    // The folder has the layout a first start expects: both databases under BANCO with the names
    // the program looks for, and no QIRO01.ibb.
    TempFolder instalacao;
    QDir(instalacao.path()).mkdir("BANCO");
    QFile::copy(dbs.files().main, instalacao.file("BANCO/QIRO01.FDB"));
    QFile::copy(dbs.files().reference, instalacao.file("BANCO/QIRO01TABS.FDB"));
    // The default program folder is the executable's.
    const Execucao e = executar({"importar", "fonte", amostras.file("texto/FONTEREMUNERACAO.TXT")}, false, instalacao.path());
    // No `--pasta` is given, so the installation is found only through the default folder, which
    // stands for the executable's.
    EXPECT_EQ(e.codigo, 0) << e.erro.toStdString();
    // Running the command must not leave a settings file behind.
    EXPECT_FALSE(QFile::exists(instalacao.file("QIRO01.ibb")));
}

TEST_F(CliTest, AMissingOrOutdatedDatabaseExitsOneWithTheReason)
{
    // The settings file names a main database that does not exist in an otherwise empty folder.
    TempFolder semBanco;
    semBanco.write("QIRO01.ibb", ibb(semBanco.file("BANCO/QIRO01.FDB")));
    const Execucao falha = executar({"--pasta", semBanco.path(), "importar", "cep", amostras.file("texto/CEP.TXT")});
    EXPECT_EQ(falha.codigo, 1);
    EXPECT_TRUE(falha.erro.startsWith("NÃO FOI POSSÍVEL A CONEXÃO COM O BANCO DE DADOS.\n")) << falha.erro.toStdString();
    // After the program's own line comes the engine's reason, which here names the reference file
    // that could not be opened.
    EXPECT_TRUE(falha.erro.contains("QIRO01TABS.FDB")) << falha.erro.toStdString(); // Firebird's own reason follows

    // Databases made at an older structure version. The program reports that version against its
    // own and stops before importing.
    TestDatabases antigas(2015);
    TempFolder antiga;
    antiga.write("QIRO01.ibb", ibb(antigas.files().main));
    const Execucao desatualizada = executar({"--pasta", antiga.path(), "importar", "cep", amostras.file("texto/CEP.TXT")});
    EXPECT_EQ(desatualizada.codigo, 1);
    EXPECT_TRUE(desatualizada.erro.startsWith("O BANCO DE DADOS ESTÁ NA VERSÃO 2015 E ESTE PROGRAMA É DA VERSÃO 2033!\n"))
        << desatualizada.erro.toStdString();
    // The outdated installation's TB_CEP is still empty, so the refusal came before any row was
    // written.
    EXPECT_EQ(antigas.openReference()->selectValue("SELECT COUNT(*) FROM TB_CEP").toInt(), 0);
}

TEST(CliTerminal, QuestionsAreRefusedAndProgressIsDrawnOnlyOnATerminal)
{
    QString saida, erro;
    QTextStream s(&saida), e(&erro);
    // Built as a real terminal, so the progress bar below is drawn. No database is needed.
    cli::Terminal t{s, e, true};
    cli::ApresentadorTerminal apresentador(t);
    // A question offering Yes and No is answered No, and one that also offers Cancel is answered
    // Cancel. The refusal is printed below the question's text.
    EXPECT_EQ(apresentador.message({"AVISO", "CONFIRMA EXCLUSÃO?", MessageIcon::Question, {MessageButton::Yes, MessageButton::No}}),
              MessageButton::No);
    EXPECT_EQ(apresentador.message({"AVISO", "SALVAR?", MessageIcon::Question,
                                    {MessageButton::Yes, MessageButton::No, MessageButton::Cancel}}),
              MessageButton::Cancel);
    // A plain error keeps its only button. Its CRLF line breaks come out as single newlines on
    // stderr.
    EXPECT_EQ(apresentador.message({"ERRO", "FALHOU!\r\nDE NOVO.", MessageIcon::Error, {MessageButton::Ok}}), MessageButton::Ok);
    // No file can be picked, so any flow that asks for one gets an empty path.
    EXPECT_TRUE(apresentador.chooseFile({}).isEmpty());
    EXPECT_EQ(erro.toStdString(), "CONFIRMA EXCLUSÃO?\n(PERGUNTA RECUSADA: A LINHA DE COMANDO NÃO RESPONDE PERGUNTAS.)\n"
                    "SALVAR?\n(PERGUNTA RECUSADA: A LINHA DE COMANDO NÃO RESPONDE PERGUNTAS.)\nFALHOU!\nDE NOVO.\n");

    erro.clear();
    {
        // `p` goes out of scope before the checks, so whatever it writes when it ends is part of
        // `erro`.
        cli::Progresso p(t);
        p.definirTotal(200);
        for (int i = 1; i <= 200; ++i)
            p.avancar(i);
    }
    // The bar is 40 columns wide. Each frame starts with a carriage return so it overwrites the
    // last one, and the empty 0% frame comes first.
    EXPECT_TRUE(erro.startsWith("\r[" + QString(40, ' ') + "] 0%\r[")) << erro.toStdString();
    EXPECT_TRUE(erro.endsWith("\r[" + QString(40, '#') + "] 100%\n"));
    // 200 steps cover percents 0 to 100, so a frame is drawn only when the percent changes. That
    // gives 101 frames, one for each value from 0 to 100.
    EXPECT_EQ(erro.count('\r'), 101); // once per percent, not once per line

    erro.clear();
    // The same streams, but not a terminal: the bar stays silent even after `terminar`.
    cli::Terminal arquivo{s, e, false};
    cli::Progresso semBarra(arquivo);
    semBarra.definirTotal(10);
    semBarra.avancar(5);
    semBarra.terminar();
    EXPECT_TRUE(erro.isEmpty());
}

// The installed program itself: its exit status, the log on stdout, the message on stderr.
TEST_F(CliTest, TheProgramKeepsLogAndMessagesApart)
{
    // The built program runs as a separate process, so these are its real streams and exit status.
    QProcess processo;
    processo.start(QStringLiteral(QIRO_CLI_PROGRAMA),
                   {"--pasta", programa.path(), "importar", "municipio", amostras.file("zip/MUNICIPIO_BRASIL.ZIP")});
    // A minute is allowed for the unpacking and the load.
    ASSERT_TRUE(processo.waitForFinished(60000));
    EXPECT_EQ(processo.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(processo.readAllStandardError()), "IMPORTADO COM SUCESSO!\n");
    EXPECT_TRUE(QString::fromUtf8(processo.readAllStandardOutput()).contains("-> Descompactando o arquivo\n"));

    // The same QProcess object is reused for a second run, after the first has finished.
    processo.start(QStringLiteral(QIRO_CLI_PROGRAMA), {"--pasta", programa.path(), "importar"});
    ASSERT_TRUE(processo.waitForFinished(60000));
    EXPECT_EQ(processo.exitCode(), 2);
}

// A postal-code load killed half-way (the machine switched off, the process killed) leaves the old
// rows, and the indexes it had switched off for the load are switched on again by the next start,
// before any lookup; the lookup works meanwhile and afterwards.
TEST_F(CliTest, AKilledLoadLeavesTheRowsAndTheNextStartRepairsTheIndexes)
{
    // A small load first, so the killed load has old rows to keep.
    ASSERT_EQ(importar("cep", amostras.file("texto/CEP.TXT")).codigo, 0);
    const qint64 antes = contar("TB_CEP");
    TempFolder grande;
    QByteArray linhas;
    // 400,000 distinct codes (10000000 to 10399999), so the load is still running when the kill
    // arrives, and no duplicate key refuses the file first.
    for (int i = 0; i < 400000; ++i)
        linhas += QStringLiteral("%1 SP 355030\r\n").arg(10000000 + i).toLatin1();
    const QString arquivo = grande.write("CEP.TXT", linhas);

    // Killed once its progress bar has moved: the indexes are off and rows are going in.
    const Interrompida morta = interromper({"--pasta", programa.path(), "importar", "cep", arquivo}, SIGKILL, barraEmAndamento);
    // A negative time means the condition `barraEmAndamento` was never met before the process
    // ended, so the kill came too early or not at all.
    ASSERT_GE(morta.msAteSair, 0) << "the load never showed its progress: " << morta.erro.toStdString();
    ASSERT_TRUE(morta.saida.contains("-> Importando Arquivo.")) << morta.saida.toStdString();
    // Death by signal is reported as 128 plus the signal's number.
    EXPECT_EQ(morta.codigo, 128 + SIGKILL) << morta.erro.toStdString();

    // Counts TB_CEP's indexes that Firebird's catalog marks inactive.
    const auto inativos = [&] {
        return dbs.openReference()
            ->selectValue("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$RELATION_NAME = 'TB_CEP' AND RDB$INDEX_INACTIVE = 1")
            .toInt();
    };
    // The killed load committed none of its rows, so the count is the one from before it.
    EXPECT_EQ(contar("TB_CEP"), antes);
    EXPECT_GT(inativos(), 0); // what the kill left: the load had switched them off

    // The next start, of the command line or of the program, switches them on before anything else.
    const Execucao seguinte = importar("fonte", amostras.file("texto/FONTEREMUNERACAO.TXT"));
    // A load of a different table is enough. The repair happens at start, not as part of a
    // postal-code load.
    EXPECT_EQ(seguinte.codigo, 0) << seguinte.erro.toStdString();
    EXPECT_EQ(inativos(), 0);
    // Switching the indexes back on did not change the rows.
    EXPECT_EQ(contar("TB_CEP"), antes);
}

TEST_F(CliTest, TheProcedureTableLoadsFromItsArchiveAndARefusedOneExitsOne)
{
    // The archives' names carry the competence each one loads. The second archive has a bad line
    // in its procedure file.
    const QString pasta = QStringLiteral(QIRO_SOURCE_DIR "/samples/tabela_unificada/");
    const Execucao e = executar({"--pasta", programa.path(), "importar-tup", pasta + "TabelaUnificada_202506_v2506101200.zip"});
    EXPECT_EQ(e.codigo, 0) << e.erro.toStdString();
    EXPECT_EQ(e.erro, "ARQUIVO IMPORTADO COM SUCESSO!\n");
    EXPECT_TRUE(e.saida.contains(">> FIM: Importado com Sucesso!\n")) << e.saida.toStdString();
    // The good archive holds 17 procedures, and the competence it came from is stored in
    // TB_CONTROLE.
    EXPECT_EQ(contar("TB_PROCEDIMENTO"), 17);
    auto principal = dbs.openMain();
    EXPECT_EQ(principal->selectValue("SELECT DT_CMPT_TUP FROM TB_CONTROLE").toString(), "202506");

    // A bad line: exit 1, where it is on stderr, nothing changed.
    const Execucao ruim = executar({"--pasta", programa.path(), "importar-tup", pasta + "TabelaUnificada_202507_v2507101200.zip"});
    // The stderr reason names the inner file and the line, and the log repeats the line number.
    EXPECT_EQ(ruim.codigo, 1);
    EXPECT_TRUE(ruim.erro.startsWith(QString::fromUtf8("ERRO AO FINALIZAR PROCESSO DE IMPORTAÇÃO!\nMOTIVO: tb_procedimento.txt, linha 4")))
        << ruim.erro.toStdString();
    EXPECT_TRUE(ruim.saida.contains("ERRO: LINHA 4\n"));
    // Still 17, so nothing from the bad archive was kept.
    EXPECT_EQ(contar("TB_PROCEDIMENTO"), 17);
    EXPECT_EQ(executar({"--pasta", programa.path(), "importar-tup"}).codigo, 2);
}

TEST_F(CliTest, VerificarJudgesACompetenceAndSaysWhenThereIsNothingToJudge)
{
    // Month 13 is rejected as a usage error before the database is read.
    EXPECT_EQ(executar({"--pasta", programa.path(), "verificar", "13/2024"}).codigo, 2);
    const Execucao vazia = executar({"--pasta", programa.path(), "verificar", "03/2024"});
    EXPECT_EQ(vazia.codigo, 1);
    EXPECT_EQ(vazia.erro, QString::fromUtf8("COMPETÊNCIA INFORMADA SEM ATENDIMENTO!\n"));

    {
        // The row is inserted and committed here, and the connection is closed before the command
        // opens the database.
        auto principal = dbs.openMain();
        principal->execute("INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO,"
                           " CO_FONTE_REMUNERACAO, QT_ATENDIMENTO, TP_INFORMACAO, TP_ZYV, ST_ATENDIMENTO)"
                           " VALUES (1, '202403', 'C', '0301010072', '02', 3, 'D', 'S', '0')");
        principal->transaction().commit();
    }
    // The competence is accepted as YYYYMM as well as MM/YYYY.
    const Execucao feita = executar({"--pasta", programa.path(), "verificar", "202403", "--novos"});
    EXPECT_EQ(feita.codigo, 0) << feita.erro.toStdString();
    EXPECT_TRUE(feita.saida.contains(QString::fromUtf8("Nº do Atendimento: 1 - ERRO\n"))) << feita.saida.toStdString();
    EXPECT_TRUE(feita.saida.contains(QString::fromUtf8("Fim - Verificação Concluída!\n")));
    auto principal = dbs.openMain();
    // ST_ATENDIMENTO starts at '0' and verifying a record with errors sets it to '1'. The `gerar`
    // test counts '1' as "with errors".
    EXPECT_EQ(principal->selectValue("SELECT ST_ATENDIMENTO FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO = 1").toString(), "1");
}

TEST_F(CliTest, ErrosWritesTheErrorsOfACompetenceAsCsvOrPdf)
{
    TempFolder saida;
    const QString csv = saida.file("erros.csv");
    const QString pdf = saida.file("erros.pdf");
    // Each of these is a usage error: a month of 13, both outputs at once, no output at all, and
    // no competence.
    const QStringList usos[] = {
        {"erros", "13/2024", "--csv", csv},
        {"erros", "03/2024", "--csv", csv, "--pdf", pdf},
        {"erros", "03/2024"},
        {"erros", "--csv", csv},
    };
    for (const QStringList& uso : usos) {
        SCOPED_TRACE(uso.join(' ').toStdString());
        const Execucao e = executar(QStringList{"--pasta", programa.path()} + uso);
        EXPECT_EQ(e.codigo, 2);
        EXPECT_TRUE(e.erro.contains("Uso: qiro01-cli [--pasta DIR] erros [opções] CMPT")) << e.erro.toStdString();
    }
    // Nothing verified yet: refused with the report's own message, and no file.
    const Execucao vazia = executar({"--pasta", programa.path(), "erros", "03/2024", "--csv", csv});
    // A report with no data is refused before any file is opened, so no empty CSV is left behind.
    EXPECT_EQ(vazia.codigo, 1);
    EXPECT_EQ(vazia.erro, QString::fromUtf8("NÃO EXISTEM DADOS PARA ESTE RELATÓRIO!\n"));
    EXPECT_FALSE(QFile::exists(csv));

    {
        auto principal = dbs.openMain();
        principal->execute("INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO,"
                           " CO_FONTE_REMUNERACAO, QT_ATENDIMENTO, TP_INFORMACAO, TP_ZYV, ST_ATENDIMENTO)"
                           " VALUES (1, '202403', 'C', '0301010072', '02', 3, 'D', 'S', '0')");
        principal->transaction().commit();
    }
    // Verifying the inserted record fills TB_CONSISTENCIA, which is what the report reads.
    ASSERT_EQ(executar({"--pasta", programa.path(), "verificar", "03/2024"}).codigo, 0);
    const qint64 erros = dbs.openMain()->selectValue("SELECT COUNT(*) FROM TB_CONSISTENCIA").toInt();
    ASSERT_GT(erros, 0);

    const Execucao feita = executar({"--pasta", programa.path(), "erros", "202403", "--csv", csv});
    EXPECT_EQ(feita.codigo, 0) << feita.erro.toStdString();
    EXPECT_TRUE(feita.erro.isEmpty());
    QFile arquivo(csv);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray bytes = arquivo.readAll();
    // The CSV starts with a UTF-8 byte-order mark, then a header whose columns are separated by
    // semicolons.
    EXPECT_TRUE(bytes.startsWith(QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("Nº Atendimento;Prontuário;").toUtf8()));
    // `chopped(2)` drops the two-byte line end after the last row. Splitting on LF then gives the
    // header plus one line per TB_CONSISTENCIA row.
    const QList<QByteArray> linhas = bytes.chopped(2).split('\n');
    ASSERT_EQ(linhas.size(), erros + 1);
    // The first row belongs to record 1. Its empty columns are the patient fields this record
    // never had.
    EXPECT_TRUE(linhas[1].startsWith("1;;;;;CONSOLIDADO;;1;")) << linhas[1].toStdString();

    // The installed program, with no display to paint on, writes the printed report and nothing
    // but its own messages on stderr.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Every variable that could point the process at a display is removed, so the PDF has to be
    // made without one.
    for (const char* variavel : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
        ambiente.remove(variavel);
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    processo.start(QStringLiteral(QIRO_CLI_PROGRAMA), {"--pasta", programa.path(), "erros", "03/2024", "--pdf", pdf});
    ASSERT_TRUE(processo.waitForFinished(60000));
    EXPECT_EQ(processo.exitCode(), 0);
    // Empty stderr also rules out warnings from a missing display.
    EXPECT_EQ(processo.readAllStandardError().toStdString(), "");
    QProcess texto;
    // pdftotext reads the PDF's text to stdout, so the report's title and competence can be
    // checked as text.
    texto.start("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    ASSERT_TRUE(texto.waitForFinished(60000));
    const QString lido = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(lido.contains(QString::fromUtf8("Relatório de Consistência - Erros"))) << lido.toStdString();
    EXPECT_TRUE(lido.contains("CMPT: 03/2024")) << lido.toStdString();
}

TEST_F(CliTest, BackupAndRestaurarReplaceTheMainDatabaseOnlyWithAGoodBackup)
{
    // `backup` takes neither a file nor `--forcar`, and `restaurar` needs exactly one file.
    const QStringList usos[] = {{"backup", "A.FBK"}, {"backup", "--forcar"}, {"restaurar"}, {"restaurar", "A.FBK", "B.FBK"}};
    for (const QStringList& uso : usos) {
        SCOPED_TRACE(uso.join(' ').toStdString());
        const Execucao e = executar(QStringList{"--pasta", programa.path()} + uso);
        EXPECT_EQ(e.codigo, 2);
        // The usage shown is that command's own, named by the first argument.
        EXPECT_TRUE(e.erro.contains("Uso: qiro01-cli [--pasta DIR] " + uso[0])) << e.erro.toStdString();
    }

    const Execucao copia = executar({"--pasta", programa.path(), "backup"});
    ASSERT_EQ(copia.codigo, 0) << copia.erro.toStdString();
    EXPECT_TRUE(copia.erro.isEmpty());
    EXPECT_TRUE(copia.saida.contains("\nFIM DO BACKUP\n")) << copia.saida.toStdString();
    // The backup's path is the log's last non-empty line, written with native separators.
    const QString arquivo = copia.saida.split('\n', Qt::SkipEmptyParts).constLast(); // the last line: the file
    EXPECT_TRUE(arquivo.startsWith(QDir::toNativeSeparators(programa.path() + "/BACKUP/BACKUP_QIRO01_"))) << arquivo.toStdString();
    EXPECT_GT(QFileInfo(arquivo).size(), 0);
    {
        auto principal = dbs.openMain();
        // A row added after the backup. Restoring the good backup must remove it.
        principal->execute("INSERT INTO TB_PACIENTE (NU_PRONTUARIO, NO_PACIENTE) VALUES ('000000000001', 'DEPOIS DA COPIA')");
        principal->transaction().commit();
    }
    const auto pacientes = [&] { return dbs.openMain()->selectValue("SELECT COUNT(*) FROM TB_PACIENTE").toInt(); };

    TempFolder entradas;
    // A file that is not a backup, and a path with nothing at it. Both are refused, and the main
    // database keeps the added row.
    for (const QString& ruim : {entradas.write("LIXO.FBK", "isto não é um backup"), entradas.file("NADA.FBK")}) {
        SCOPED_TRACE(ruim.toStdString());
        const Execucao falha = executar({"--pasta", programa.path(), "restaurar", ruim});
        EXPECT_EQ(falha.codigo, 1);
        EXPECT_TRUE(falha.erro.startsWith(QString::fromUtf8("ATENÇÃO: NÃO FOI POSSÍVEL RESTAURAR O SISTEMA\nMOTIVO: "))) << falha.erro.toStdString();
        // The refusal's log lists checks for the user, including the Firebird version hint.
        EXPECT_TRUE(falha.saida.contains(QString::fromUtf8("2. VERIFIQUE SE A VERSÃO DO FIREBIRD ESTÁ COMPATÍVEL COM A DO BACKUP GERADO!\n")));
        EXPECT_EQ(pacientes(), 1);
    }

    const Execucao restauracao = executar({"--pasta", programa.path(), "restaurar", arquivo});
    EXPECT_EQ(restauracao.codigo, 0) << restauracao.erro.toStdString();
    EXPECT_TRUE(restauracao.erro.isEmpty());
    EXPECT_TRUE(restauracao.saida.endsWith(QString::fromUtf8("\nFIM DA RESTAURAÇÃO\n------------------\n")));
    // The count is back to the backup's 0, so the main database was replaced by the backup's
    // contents.
    EXPECT_EQ(pacientes(), 0);
}

namespace {

// Runs the built program as its own process, so its engine opens the files apart from this test's
// connections. Two minutes are allowed.
Execucao executarPrograma(const QStringList& argumentos)
{
    QProcess p;
    p.start(QStringLiteral(QIRO_CLI_PROGRAMA), argumentos);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

// One clerk's window program and qiro01-cli from a schedule work on a Local installation at once:
// their engines share the files. A program whose engine keeps the files to itself is named, and
// nobody is told to correct a path that is right.
TEST_F(CliTest, ProgramsOfThisMachineShareTheDatabasesAndOneThatWillNotIsNamed)
{
    QProcess janela;
    // Starts the window program without a display on the same installation, with the main database
    // open.
    ASSERT_TRUE(IniciarJanelaSemTela(janela, programa.path(), dbs.files().main)) << janela.readAllStandardError().toStdString();
    const Execucao carga = executarPrograma({"--pasta", programa.path(), "importar", "cep", amostras.file("texto/CEP.TXT")});
    EXPECT_EQ(carga.codigo, 0) << carga.erro.toStdString();
    // The backup also succeeds while the window program holds the files.
    EXPECT_EQ(executarPrograma({"--pasta", programa.path(), "backup"}).codigo, 0);
    janela.kill();
    janela.waitForFinished();

    // The Firebird tools on the installation's own engine settings open a file for one process.
    TempFolder travas;
    // FIREBIRD_LOCK points this isql's engine at a private lock folder, so it opens the database
    // without sharing it with the other processes.
    QProcess isql;
    QProcessEnvironment soParaSi = QProcessEnvironment::systemEnvironment();
    soParaSi.insert("FIREBIRD_LOCK", travas.path());
    isql.setProcessEnvironment(soParaSi);
    isql.start("isql-fb", {"-q", "-user", TestDatabases::user, dbs.files().main});
    isql.write("SELECT 1 FROM RDB$DATABASE;\n");
    // Waits until isql really holds the file open, so the backup below meets it.
    ASSERT_TRUE(AguardarAbertura(dbs.files().main, isql)) << isql.readAllStandardError().toStdString();
    const Execucao recusa = executarPrograma({"--pasta", programa.path(), "backup"});
    EXPECT_EQ(recusa.codigo, 1);
    // The user is read from the effective uid, as the program names whoever owns the blocking
    // process.
    const QString usuario = QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
    // The message names the program, its user and its process id, and says nothing about the path
    // being wrong.
    EXPECT_EQ(recusa.erro.trimmed(), QString::fromUtf8("OS BANCOS DE DADOS ESTÃO ABERTOS EM OUTRO PROGRAMA DESTA MÁQUINA (isql-fb, DO USUÁRIO %1, "
                                                       "PROCESSO %2), QUE NÃO OS COMPARTILHA. FECHE ESSE PROGRAMA E TENTE DE NOVO.")
                                         .arg(usuario)
                                         .arg(isql.processId()));
    // Closing isql's input ends its session, so the process exits and releases the file.
    isql.closeWriteChannel();
    isql.waitForFinished();
}

// A network client is refused with the window's warning, after it connected through the server.
TEST_F(CliTest, BackupAndRestaurarAreRefusedOnANetworkClient)
{
    // Needs a Firebird server reached over the network. The test is skipped when the server cannot
    // be set up.
    FirebirdServer servidor;
    SKIP_WITHOUT_NETWORK(servidor.problem());
    TempFolder estacao;
    // A workstation's settings: the database is reached through the server's host, with
    // SISTEMALOCAL=1.
    estacao.write("QIRO01.ibb", QStringLiteral("[DB]\r\nPATH=%1\r\nUSER_NAME=SYSDBA\r\nPASSWORD=%2\r\nIP=%3\r\n[CONFIGURACAO]\r\n"
                                               "EXIBIR=1\r\nSISTEMALOCAL=1\r\n")
                                    .arg(dbs.files().main, TestDatabases::password, servidor.host())
                                    .toUtf8());
    const Execucao backup = executar({"--pasta", estacao.path(), "backup"});
    EXPECT_EQ(backup.codigo, 1);
    EXPECT_EQ(backup.erro, QString::fromUtf8("BACKUP SÓ PODE SER REALIZADO POR MEIO DO SERVIDOR!\n"));
    // The file need not exist, because the refusal comes before it is looked at.
    const Execucao restauracao = executar({"--pasta", estacao.path(), "restaurar", estacao.file("QUALQUER.FBK")});
    EXPECT_EQ(restauracao.codigo, 1);
    EXPECT_EQ(restauracao.erro, QString::fromUtf8("RESTAURAÇÃO SÓ PODE SER REALIZADA POR MEIO DO SERVIDOR!\n"));
    // No BACKUP folder was created, so nothing was written before the refusal.
    EXPECT_FALSE(QFileInfo::exists(estacao.file("BACKUP")));
}

TEST_F(CliTest, GerarMakesTheSubmissionOnlyOfAVerifiedCompetence)
{
    // A missing or impossible competence is a usage error.
    EXPECT_EQ(executar({"--pasta", programa.path(), "gerar"}).codigo, 2);
    EXPECT_EQ(executar({"--pasta", programa.path(), "gerar", "13/2024"}).codigo, 2);
    {
        auto principal = dbs.openMain();
        // An establishment must be registered; its code 1234567 names every file the submission
        // writes.
        principal->execute("INSERT INTO TB_ESTABELECIMENTO (CO_VRAK, NO_ESTABELECIMENTO, CO_MUNICIPIO)"
                           " VALUES ('1234567', 'HOSPITAL DE TESTE', '355030')");
        principal->execute("INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO,"
                           " CO_FONTE_REMUNERACAO, QT_ATENDIMENTO, TP_INFORMACAO, TP_ZYV, ST_ATENDIMENTO)"
                           " VALUES (1, '202403', 'C', '0301010072', '02', 3, 'D', 'S', '0')");
        principal->transaction().commit();
    }
    // Record 1 is still at status '0', so the whole competence is refused until it is verified.
    const Execucao pendente = executar({"--pasta", programa.path(), "gerar", "03/2024"});
    EXPECT_EQ(pendente.codigo, 1);
    EXPECT_EQ(pendente.erro, QString::fromUtf8("VERIFICAR PENDÊNCIA ANTES DE EXPORTAR!\n"));
    EXPECT_FALSE(QDir(programa.file("ARQUIVO/202403")).exists());

    {
        auto principal = dbs.openMain();
        // Record 1 is set to '2' and record 2 is added already at '1', so one record goes out and
        // one stays behind.
        principal->execute("UPDATE TB_ATENDIMENTO SET ST_ATENDIMENTO = '2'");
        principal->execute("INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO,"
                           " CO_FONTE_REMUNERACAO, QT_ATENDIMENTO, TP_INFORMACAO, TP_ZYV, ST_ATENDIMENTO)"
                           " VALUES (2, '202403', 'C', '0301010072', '99', 1, 'D', 'S', '1')");
        principal->transaction().commit();
    }
    const Execucao feita = executar({"--pasta", programa.path(), "gerar", "202403"});
    EXPECT_EQ(feita.codigo, 0) << feita.erro.toStdString();
    EXPECT_TRUE(feita.saida.contains(QString::fromUtf8("Nº do Atendimento: 1 Tipo: C\n"))) << feita.saida.toStdString();
    // The record in error is left out, and the script is told so on stderr too.
    const QString fora = QString::fromUtf8("ATENDIMENTOS DA COMPETÊNCIA FORA DA REMESSA: 1 (COM ERROS: 1; NÃO VERIFICADOS: 0)\n");
    // The summary line ends the log and is also the whole of stderr, even though the exit status
    // is 0.
    EXPECT_TRUE(feita.saida.endsWith("Total de Atendimentos:1\n\nFim\n" + fora)) << feita.saida.toStdString();
    EXPECT_EQ(feita.erro, fora);
    // Three files named by establishment code and competence, such as 1234567 + 202403.
    EXPECT_EQ(QDir(programa.file("ARQUIVO/202403")).entryList(QDir::Files),
              (QStringList{"1234567202403.VYX", "1234567202403.ZIP", "AGR_1234567202403.TXT"}));
    EXPECT_EQ(QDir(programa.file("PROTOCOLO")).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(QDir(programa.file("BACKUP")).entryList(QDir::Files).size(), 1);
    auto principal = dbs.openMain();
    // The record that went out is now at '3'.
    EXPECT_EQ(principal->selectValue("SELECT ST_ATENDIMENTO FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO = 1").toString(), "3");
}

TEST_F(CliTest, ExportarWritesTheCompetenceInTheQiro01Layout)
{
    TempFolder saida;
    const QString arquivo = saida.file("QIR01_202403.txt");
    // Missing output file, month 13, and a blank path are each usage errors.
    EXPECT_EQ(executar({"--pasta", programa.path(), "exportar", "03/2024"}).codigo, 2);
    EXPECT_EQ(executar({"--pasta", programa.path(), "exportar", "13/2024", arquivo}).codigo, 2);
    EXPECT_EQ(executar({"--pasta", programa.path(), "exportar", "03/2024", " "}).codigo, 2);
    {
        auto principal = dbs.openMain();
        principal->execute("INSERT INTO TB_ESTABELECIMENTO (CO_VRAK, NO_ESTABELECIMENTO, CO_MUNICIPIO)"
                           " VALUES ('1234567', 'HOSPITAL DE TESTE', '355030')");
        principal->transaction().commit();
    }
    const Execucao vazia = executar({"--pasta", programa.path(), "exportar", "03/2024", arquivo});
    EXPECT_EQ(vazia.codigo, 1);
    // With no records for the competence the export is refused.
    EXPECT_EQ(vazia.erro, QString::fromUtf8("NÃO EXISTE PRODUÇÃO!\n"));

    {
        auto principal = dbs.openMain();
        principal->execute("INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO,"
                           " CO_FONTE_REMUNERACAO, QT_ATENDIMENTO, TP_INFORMACAO, TP_ZYV, ST_ATENDIMENTO)"
                           " VALUES (1, '202403', 'C', '0301010072', '02', 3, 'D', 'S', '0')");
        principal->transaction().commit();
    }
    const Execucao feita = executar({"--pasta", programa.path(), "exportar", "202403", arquivo});
    EXPECT_EQ(feita.codigo, 0) << feita.erro.toStdString();
    EXPECT_TRUE(feita.saida.startsWith("Atendimentos exportados: 1\n")) << feita.saida.toStdString();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // One line of fields with no separators, ending in CRLF: 202403, 1234567, C, 0301010072, the
    // quantity 3 as "003", the source "02", then "000000".
    EXPECT_EQ(f.readAll(), "2024031234567C0301010072003" "02" "000000\r\n");
    f.close();

    // A quantity the layout cannot hold: refused naming the record, the file left as it was.
    {
        auto principal = dbs.openMain();
        // 1500 needs four digits, one more than the three positions the quantity has.
        principal->execute("UPDATE TB_ATENDIMENTO SET QT_ATENDIMENTO = 1500");
        principal->transaction().commit();
    }
    const Execucao recusada = executar({"--pasta", programa.path(), "exportar", "03/2024", arquivo});
    EXPECT_EQ(recusada.codigo, 1);
    EXPECT_TRUE(recusada.erro.contains(QString::fromUtf8("ATENDIMENTO 1: O VALOR DE QT_ATENDIMENTO NÃO CABE NAS 3 POSIÇÕES"))) << recusada.erro.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The earlier export is still intact, so a refused export does not rewrite the file.
    EXPECT_EQ(f.readAll(), "2024031234567C0301010072003" "02" "000000\r\n");
}

TEST_F(CliTest, ImportarRemessaAndImportarVyxLoadAllOrNothing)
{
    // Each command needs its input file.
    EXPECT_EQ(executar({"--pasta", programa.path(), "importar-remessa"}).codigo, 2);
    EXPECT_EQ(executar({"--pasta", programa.path(), "importar-vyx"}).codigo, 2);
    {
        auto principal = dbs.openMain();
        principal->execute("INSERT INTO TB_ESTABELECIMENTO (CO_VRAK, NO_ESTABELECIMENTO, CO_MUNICIPIO)"
                           " VALUES ('1234567', 'HOSPITAL DE TESTE', '355030')");
        principal->transaction().commit();
    }
    TempFolder arquivos;
    // Shadows the fixture's `contar` so that any query can be run on the main database.
    const auto contar = [this](const char* sql) {
        auto principal = dbs.openMain();
        return principal->selectValue(QString::fromLatin1(sql)).toInt();
    };
    // A consolidated record and one whose quantity is no number.
    arquivos.write("remessa.txt", "2024031234567C0301010072000003020000000\r\n2024031234567C030101007200000X020000000\r\n");
    // The second line differs from the first only by an X in its quantity. The file is refused, so
    // even the good first line is not inserted.
    const Execucao recusada = executar({"--pasta", programa.path(), "importar-remessa", arquivos.file("remessa.txt")});
    EXPECT_EQ(recusada.codigo, 1);
    EXPECT_EQ(recusada.erro, QString::fromUtf8("ARQUIVO COM ERRO! DEVERÁ SER CORRIGIDO!\n"));
    EXPECT_TRUE(recusada.saida.startsWith(QString::fromUtf8(" OBS: Para melhor visualização, utilize o Bloco de Notas.\n \n"
                                                            " ERRO 1 Linha: 2\n")))
        << recusada.saida.toStdString();
    EXPECT_TRUE(recusada.saida.contains(QString::fromUtf8(" MSG: QUANTIDADE INVÁLIDA\n")));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ATENDIMENTO"), 0);

    const Execucao comLog = executar(
        {"--pasta", programa.path(), "importar-remessa", arquivos.file("remessa.txt"), "--log", arquivos.file("erros.txt")});
    EXPECT_EQ(comLog.codigo, 1);
    EXPECT_TRUE(comLog.saida.isEmpty()) << comLog.saida.toStdString();
    QFile log(arquivos.file("erros.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log file is written in Latin-1 with CRLF line ends, unlike the UTF-8 log on stdout.
    EXPECT_TRUE(log.readAll().startsWith(" OBS: Para melhor visualiza\xE7\xE3o, utilize o Bloco de Notas.\r\n \r\n ERRO 1 Linha: 2\r\n"));

    arquivos.write("certa.txt", "2024031234567C0301010072000003020000000\r\n");
    const Execucao feita = executar({"--pasta", programa.path(), "importar-remessa", arquivos.file("certa.txt")});
    EXPECT_EQ(feita.codigo, 0) << feita.erro.toStdString();
    EXPECT_EQ(feita.erro, QString::fromUtf8("IMPORTADO COM SUCESSO!\n"));
    // Records loaded from a remessa are stored with TP_INFORMACAO 'I', and the load is recorded in
    // TB_REMESSA and a protocol file.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE TP_INFORMACAO = 'I'"), 1);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_REMESSA WHERE TP_REMESSA = 'I'"), 1);
    EXPECT_EQ(QDir(programa.file("PROTOCOLO")).entryList(QDir::Files).size(), 1);

    // The .VYX of another establishment changes nothing; the registered one's replaces the competence.
    arquivos.write("7654321202403.VYX", "C202403030101007200000910000000\r\n");
    // The file's content carries no establishment code; only its name differs from the registered
    // one's, and that difference alone gets it refused.
    const Execucao outro = executar({"--pasta", programa.path(), "importar-vyx", arquivos.file("7654321202403.VYX")});
    EXPECT_EQ(outro.codigo, 1);
    EXPECT_EQ(outro.erro, QString::fromUtf8("VRAK DO ARQUIVO DIFERENTE DO VRAK CADASTRADO!\n"));
    arquivos.write("1234567202403.VYX", "C202403030101007200000910000000\r\n");
    const Execucao vyx = executar({"--pasta", programa.path(), "importar-vyx", arquivos.file("1234567202403.VYX")});
    EXPECT_EQ(vyx.codigo, 0) << vyx.erro.toStdString();
    EXPECT_EQ(vyx.erro, QString::fromUtf8("IMPORTADO COM SUCESSO!\n"));
    // The sum covers the whole competence, so it would also include the row loaded before by
    // importar-remessa if that row had been kept.
    EXPECT_EQ(contar("SELECT SUM(QT_ATENDIMENTO) FROM TB_ATENDIMENTO WHERE DT_CMPT = '202403'"), 9);
}
