/*
 * Checks that the command-line program and the window program stop cleanly on a termination
 * signal. A demonstration installation is built once per suite and copied into a fresh folder for
 * each case. estado snapshots the database counts and the files' sizes before and after a step.
 * Each Passo prepares its input, is run through interromper, which sends its signal once the
 * progress test matches, and then the exit code, the time taken, the closing message and the
 * unchanged snapshot are checked.
 */
#include "Interromper.h"
#include "JanelaSemTela.h"

#include "data/Connection.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Builds a progress test that matches once standard output contains trecho; the second text is
// ignored.
std::function<bool(const QString&, const QString&)> linhaDoMotor(const QString& trecho)
{
    return [trecho](const QString& saida, const QString&) { return saida.contains(trecho); };
}

struct Execucao
{
    int codigo = -1;
    QString saida, erro;
};

// Runs a program to the end, waiting at most five minutes, and returns its exit code and both
// outputs decoded as UTF-8.
Execucao executar(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(300000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Everything a step could have changed: the care records' statuses, the errors and the history
// stored, and the files of the program folder (the engine's lock files aside).
QString estado(const QString& pasta)
{
    db::Connection c;
    c.open({QDir(pasta).filePath("BANCO/QIRO01.FDB"), "SYSDBA", "pluvianes"});
    QStringList partes;
    // The first query gives one "status:count" pair per status in ascending order, e.g. "0:5,1:2"
    // for five records of status 0 and two of status 1; the others count errors, batches and
    // patients.
    for (const char* consulta : {"SELECT LIST(ST_ATENDIMENTO || ':' || N, ',') FROM (SELECT ST_ATENDIMENTO, COUNT(*) N FROM"
                                 " TB_ATENDIMENTO GROUP BY 1 ORDER BY 1)",
                                 "SELECT COUNT(*) FROM TB_CONSISTENCIA", "SELECT COUNT(*) FROM TB_REMESSA",
                                 "SELECT COUNT(*) FROM TB_PACIENTE"})
        partes << c.selectValue(QString::fromLatin1(consulta)).toString();
    c.close();
    QDirIterator arquivos(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (arquivos.hasNext()) {
        const QString arquivo = arquivos.next();
        // Files under .firebird are left out; each other file counts by relative path and size
        // only, so a change that keeps a file's size goes unseen. Sorting afterwards makes the
        // snapshot independent of listing order.
        if (!arquivo.contains("/.firebird/"))
            partes << QDir(pasta).relativeFilePath(arquivo) + '=' + QString::number(QFileInfo(arquivo).size());
    }
    partes.sort();
    return partes.join('\n');
}

// A demonstration installation made once per test program; each case works on a copy.
class SinaisTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        modelo_ = new TempFolder;
        const Execucao feita = executar(QStringLiteral(QIRO_SETUP_PROGRAMA), {"--exemplo", "--pasta", modelo_->path()});
        ASSERT_EQ(feita.codigo, 0) << feita.erro.toStdString();
        // An empty QIRO01.ibb is added to the model, and so to every copy of it.
        QFile(modelo_->file("QIRO01.ibb")).open(QIODevice::WriteOnly);
    }
    static void TearDownTestSuite()
    {
        delete modelo_;
        modelo_ = nullptr;
    }

    // gtest builds a new fixture for each case, so pasta starts empty; the model's tree is copied
    // file by file, creating folders first. Hidden files are not copied, as only QDir::Files is
    // listed.
    void SetUp() override
    {
        ASSERT_TRUE(modelo_);
        QDirIterator arquivos(modelo_->path(), QDir::Files, QDirIterator::Subdirectories);
        while (arquivos.hasNext()) {
            const QString de = arquivos.next();
            const QString para = QDir(pasta.path()).filePath(QDir(modelo_->path()).relativeFilePath(de));
            QDir().mkpath(QFileInfo(para).absolutePath());
            QFile::copy(de, para);
        }
    }

public:
    Execucao cli(const QStringList& argumentos)
    {
        return executar(QStringLiteral(QIRO_CLI_PROGRAMA), QStringList{"--pasta", pasta.path()} + argumentos);
    }

    TempFolder pasta;
    static TempFolder* modelo_;
};

TempFolder* SinaisTest::modelo_ = nullptr;

struct Passo
{
    const char* nome;
    std::function<void(SinaisTest&)> preparar; // what the step needs before it runs
    QStringList argumentos;
    // Given the texts written so far, tells when the step is in its middle and may be signalled.
    std::function<bool(const QString&, const QString&)> emAndamento;
};

} // namespace

// Each long step, stopped in its middle by SIGINT, SIGTERM or SIGHUP: it ends within 2 s with
// 130, 143 or 129, says that nothing was changed, and the databases and the program folder are as
// before the step.
TEST_F(SinaisTest, ASignalStopsALongStepAndNothingChanges)
{
    const QString exportado = pasta.file("exportado.txt");
    // Steps that need input make it in preparar by running earlier steps normally, each of which
    // must exit with 0.
    const Passo passos[] = {
        {"verificar", {}, {"verificar", "06/2025"}, barraEmAndamento},
        {"gerar", [](SinaisTest& t) { ASSERT_EQ(t.cli({"verificar", "06/2025"}).codigo, 0); }, {"gerar", "06/2025"},
         barraEmAndamento},
        {"exportar", {}, {"exportar", "06/2025", exportado}, barraEmAndamento},
        {"importar-remessa",
         [&](SinaisTest& t) { ASSERT_EQ(t.cli({"exportar", "06/2025", t.pasta.file("remessa.txt")}).codigo, 0); },
         {"importar-remessa", pasta.file("remessa.txt")}, barraEmAndamento},
        // The backup and the restore are the engine's own work, told line by line.
        {"backup", {}, {"backup"}, linhaDoMotor("gbak:writing")},
        {"restaurar",
         [&](SinaisTest& t) {
             const Execucao copia = t.cli({"backup"});
             ASSERT_EQ(copia.codigo, 0);
             // The backup's path is taken from the last line of its output and moved to copia.FBK,
             // which the restore step reads.
             QFile::rename(copia.saida.trimmed().split('\n').constLast(), t.pasta.file("copia.FBK"));
         },
         {"restaurar", pasta.file("copia.FBK")}, linhaDoMotor("gbak:restoring data for table")},
    };
    const std::pair<int, int> sinais[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
    int caso = 0;
    for (const Passo& passo : passos) {
        // Six steps cycle through three signals: verificar gets SIGINT, gerar SIGTERM, exportar
        // SIGHUP, then importar-remessa SIGINT, backup SIGTERM, restaurar SIGHUP. Each expected
        // code is 128 plus the signal number.
        const auto& [sinal, codigo] = sinais[caso++ % 3];
        SCOPED_TRACE(std::string(passo.nome) + " / " + strsignal(sinal));
        if (passo.preparar)
            passo.preparar(*this);
        // Taken after preparar, so whatever the preparation wrote counts as the state before the
        // step.
        const QString antes = estado(pasta.path());
        const Interrompida r = interromper(QStringList{"--pasta", pasta.path()} + passo.argumentos, sinal, passo.emAndamento);
        // A negative time means the progress test never matched; the other checks would then mean
        // nothing, so the case stops.
        ASSERT_GE(r.msAteSair, 0) << "the step never showed its progress: " << r.erro.toStdString();
        EXPECT_EQ(r.codigo, codigo) << r.erro.toStdString();
        // The engine's backup and restore get 10 s; every other step gets 2 s.
        EXPECT_LE(r.msAteSair, QString(passo.nome) == "backup" || QString(passo.nome) == "restaurar" ? 10000 : 2000);
        EXPECT_TRUE(r.erro.endsWith("INTERROMPIDO: nada foi alterado.\n")) << r.erro.toStdString();
        EXPECT_EQ(estado(pasta.path()), antes);
    }
}

// The window program, waiting for the clerk, ends at once on SIGTERM, with its status, and leaves
// nothing running.
TEST_F(SinaisTest, TheWindowProgramEndsOnSigterm)
{
    QProcess janela;
    ASSERT_TRUE(IniciarJanelaSemTela(janela, pasta.path(), pasta.file("BANCO/QIRO01.FDB")))
        << janela.readAllStandardError().toStdString();
    QElapsedTimer desdeOSinal;
    desdeOSinal.start();
    kill(pid_t(janela.processId()), SIGTERM);
    ASSERT_TRUE(janela.waitForFinished(5000));
    EXPECT_LE(desdeOSinal.elapsed(), 2000);
    // QProcess reports CrashExit for a process killed by a signal; NormalExit with 143 means the
    // program handled SIGTERM and exited by itself.
    EXPECT_EQ(janela.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(janela.exitCode(), 143);
}
