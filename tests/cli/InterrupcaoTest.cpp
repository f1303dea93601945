#include "session/TrabalhoEmCurso.h"
#include "support/ArquivosTeste.h"
#include "support/TempFolder.h"
#include "support/TestDatabases.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

// The monthly steps of the built qiro01-cli killed half-way (SIGKILL: nothing of the program runs
// after it), then run again: what the killed run left is cleared and said so, no submission file
// is lost, and what belongs to a running process or to another user stays.

namespace {

struct Execucao
{
    int codigo = -1;
    QString saida;
    QString erro;
};

QProcessEnvironment ambiente(const QString& temporaria = {})
{
    QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
    if (!temporaria.isEmpty())
        a.insert(QStringLiteral("TMPDIR"), temporaria);
    return a;
}

Execucao executarPrograma(const QStringList& argumentos, const QProcessEnvironment& a = ambiente())
{
    QProcess p;
    p.setProcessEnvironment(a);
    p.start(QStringLiteral(QIRO_CLI_PROGRAMA), argumentos);
    // Its stdin stays open, as a terminal's: a step that waited for an answer there would never end.
    EXPECT_TRUE(p.waitForFinished(120000)) << "still running: " << argumentos.join(' ').toStdString();
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

using Sinal = std::function<bool(const QByteArray& saida)>;

Sinal linha(const QString& texto)
{
    return [t = texto.toUtf8()](const QByteArray& saida) { return saida.contains(t); };
}

// Starts the command and kills it as soon as `sinal` shows its progress (a line of its output, a
// file it writes); answers the process number it had. Its output is not read after that: a step
// that writes a line per record waits on the full pipe until the kill comes.
qint64 matarQuando(const QStringList& argumentos, const Sinal& sinal, const QProcessEnvironment& a = ambiente())
{
    QProcess p;
    p.setProcessEnvironment(a);
    p.start(QStringLiteral(QIRO_CLI_PROGRAMA), argumentos);
    QByteArray saida;
    QElapsedTimer relogio;
    relogio.start();
    while (!sinal(saida) && relogio.elapsed() < 120000) {
        if (!p.waitForReadyRead(20) && p.state() == QProcess::NotRunning)
            break;
        saida += p.readAllStandardOutput();
    }
    EXPECT_TRUE(sinal(saida)) << saida.toStdString() << p.readAllStandardError().toStdString();
    const qint64 pid = p.processId(); // 0 once the process has ended
    EXPECT_GT(pid, 0) << "the step ended before it was killed";
    if (pid > 0)
        ::kill(pid_t(pid), SIGKILL);
    p.waitForFinished(30000);
    return pid;
}

QByteArray ler(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList listar(const QString& pasta, const QString& filtro = QStringLiteral("*"))
{
    return QDir(pasta).entryList({filtro}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// One line of a clearing, as the steps write it after their own prefix.
QString removido(qint64 processo, const QString& item)
{
    return QString::fromUtf8("REMOVIDO O QUE UMA EXECUÇÃO INTERROMPIDA DEIXOU (PROCESSO %1): %2").arg(processo).arg(item);
}

// A working item recorded as made by `dono`: a folder holding a file, or a file.
void plantar(const QString& item, const ProcessoDono& dono, TrabalhoEmCurso::Tipo tipo)
{
    if (tipo == TrabalhoEmCurso::Tipo::Pasta) {
        QDir().mkpath(item);
        QFile(QDir(item).filePath(QStringLiteral("parcial"))).open(QIODevice::WriteOnly);
    } else {
        QFile(item).open(QIODevice::WriteOnly);
    }
    QFile registro(TrabalhoEmCurso::Registro(item));
    registro.open(QIODevice::WriteOnly);
    registro.write(dono.Texto());
}

// This test process's number with another start: a process that ended, whose number came back.
ProcessoDono processoEncerrado()
{
    ProcessoDono d = ProcessoDono::Atual();
    d.inicio += 1;
    return d;
}

// Items of a step's kind that its next run must leave alone: one of a process still running (a
// `sleep` started here) and one of another user (given to that user when this test may).
class TrabalhosAlheios
{
public:
    TrabalhosAlheios(const QString& pasta, const QString& vivo, const QString& alheio, TrabalhoEmCurso::Tipo tipo)
        : nomes_{vivo, TrabalhoEmCurso::Registro(vivo), alheio, TrabalhoEmCurso::Registro(alheio)}
    {
        sleep_.start(QStringLiteral("sleep"), {QStringLiteral("300")});
        sleep_.waitForStarted();
        plantar(QDir(pasta).filePath(vivo), ProcessoDono::DoProcesso(sleep_.processId()).value(), tipo);
        ProcessoDono outro = processoEncerrado();
        outro.usuario = 65534;
        plantar(QDir(pasta).filePath(alheio), outro, tipo);
        for (const QString& nome : {alheio, TrabalhoEmCurso::Registro(alheio)})
            (void)::lchown(QFile::encodeName(QDir(pasta).filePath(nome)).constData(), 65534, 65534);
        nomes_.sort();
    }
    ~TrabalhosAlheios()
    {
        sleep_.kill();
        sleep_.waitForFinished();
    }
    const QStringList& nomes() const { return nomes_; }

private:
    QProcess sleep_;
    QStringList nomes_;
};

class InterrupcaoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        programa.write("QIRO01.ibb", dbs.settings());
    }

    // The establishment and 10^potencia verified consolidated records of 03/2024, in one statement.
    void atendimentos(int potencia)
    {
        const QString digito = QStringLiteral("(SELECT 0 AS X FROM RDB$DATABASE UNION ALL SELECT 1 FROM RDB$DATABASE UNION ALL SELECT 2"
                                              " FROM RDB$DATABASE UNION ALL SELECT 3 FROM RDB$DATABASE UNION ALL SELECT 4 FROM"
                                              " RDB$DATABASE UNION ALL SELECT 5 FROM RDB$DATABASE UNION ALL SELECT 6 FROM RDB$DATABASE"
                                              " UNION ALL SELECT 7 FROM RDB$DATABASE UNION ALL SELECT 8 FROM RDB$DATABASE UNION ALL"
                                              " SELECT 9 FROM RDB$DATABASE)");
        QStringList tabelas, soma;
        qint64 peso = 1;
        for (int i = 0; i < potencia; ++i, peso *= 10) {
            tabelas << QStringLiteral("%1 D%2").arg(digito).arg(i);
            soma << QStringLiteral("D%1.X * %2").arg(i).arg(peso);
        }
        // A load this test makes again from nothing when it fails.
        db::Connection::setForcedWrites(dbs.mainParams(), false);
        auto principal = dbs.openMain();
        principal->execute("INSERT INTO TB_ESTABELECIMENTO (CO_VRAK, NO_ESTABELECIMENTO, CO_MUNICIPIO)"
                           " VALUES ('1234567', 'HOSPITAL DE TESTE', '355030')");
        principal->execute(QStringLiteral("INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO,"
                                          " CO_FONTE_REMUNERACAO, QT_ATENDIMENTO, TP_INFORMACAO, TP_ZYV, ST_ATENDIMENTO)"
                                          " SELECT %1 + 1, '202403', 'C', '0301010072', '02', 3, 'D', 'S', '2' FROM %2")
                               .arg(soma.join(QStringLiteral(" + ")), tabelas.join(QStringLiteral(", "))));
        principal->transaction().commit();
    }

    QString backupInteiro()
    {
        const Execucao backup = executarPrograma({"--pasta", programa.path(), "backup"});
        EXPECT_EQ(backup.codigo, 0) << backup.erro.toStdString();
        return backup.saida.split('\n', Qt::SkipEmptyParts).constLast();
    }

    TestDatabases dbs;
    TempFolder programa;
};

} // namespace

TEST_F(InterrupcaoTest, AKilledGenerationLeavesItsFolderWhichTheNextClearsKeepingEverySubmissionFile)
{
    atendimentos(4);
    const QString arquivo = programa.file("ARQUIVO");
    const qint64 morto = matarQuando({"--pasta", programa.path(), "gerar", "03/2024"}, linha(QString::fromUtf8("Nº do Atendimento: ")));

    // What the kill left: the run's folder, its files half-written, and the record naming the run.
    const QStringList deixadas = listar(arquivo, ".gerando_202403_*");
    ASSERT_EQ(deixadas.size(), 2) << deixadas.join(' ').toStdString();
    const QString pastaMorta = QDir(arquivo).filePath(deixadas[0]);
    const std::optional<ProcessoDono> dono = ProcessoDono::DeTexto(ler(TrabalhoEmCurso::Registro(pastaMorta)));
    ASSERT_TRUE(dono);
    EXPECT_EQ(dono->processo, morto);
    EXPECT_TRUE(QFileInfo::exists(QDir(pastaMorta).filePath("1234567202403.TXT")));
    EXPECT_FALSE(QFileInfo::exists(programa.file("ARQUIVO/202403")));

    // An older generation of 02/2024 killed once it had set the previous files aside, while 02/2024
    // was generated again since: its archive is there now under the same name.
    const QString pastaAntiga = QDir(arquivo).filePath(".gerando_202402_antiga");
    plantar(pastaAntiga, processoEncerrado(), TrabalhoEmCurso::Tipo::Pasta);
    const QString zipAnterior = pastaAntiga + "/anterior/1234567202402.ZIP";
    QDir().mkpath(pastaAntiga + "/anterior");
    for (const auto& [caminho, conteudo] : {std::pair<QString, QByteArray>{zipAnterior, "arquivo anterior"},
                                            {pastaAntiga + "/anterior/AGR_1234567202402.TXT", "agravos anteriores"},
                                            {programa.file("ARQUIVO/202402/1234567202402.ZIP"), "arquivo gerado depois"}}) {
        QDir().mkpath(QFileInfo(caminho).path());
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    {
        QFile f(zipAnterior);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)), QFileDevice::FileModificationTime));
    }
    const TrabalhosAlheios alheios(arquivo, ".gerando_202401_vivo01", ".gerando_202401_outro1", TrabalhoEmCurso::Tipo::Pasta);

    const Execucao seguinte = executarPrograma({"--pasta", programa.path(), "gerar", "03/2024"});
    ASSERT_EQ(seguinte.codigo, 0) << seguinte.erro.toStdString();
    const QString guardado = programa.file("ARQUIVO/202402/anteriores/1234567202402_20240305_102030.ZIP");
    const QStringList limpeza{
        QString::fromUtf8("-> ARQUIVO DA GERAÇÃO ANTERIOR GUARDADO EM: ") + guardado,
        QString::fromUtf8("-> ARQUIVO DA GERAÇÃO ANTERIOR DEVOLVIDO À PASTA DA COMPETÊNCIA: ")
            + programa.file("ARQUIVO/202402/AGR_1234567202402.TXT"),
        "-> " + removido(::getpid(), pastaAntiga),
        "-> " + removido(morto, pastaMorta),
    };
    EXPECT_TRUE(seguinte.saida.startsWith(QString::fromUtf8("Início\n\n") + limpeza.join('\n') + '\n')) << seguinte.saida.left(2000).toStdString();

    // Every submission file is where it belongs; nothing was written over.
    EXPECT_EQ(ler(guardado), "arquivo anterior");
    EXPECT_EQ(ler(programa.file("ARQUIVO/202402/1234567202402.ZIP")), "arquivo gerado depois");
    EXPECT_EQ(ler(programa.file("ARQUIVO/202402/AGR_1234567202402.TXT")), "agravos anteriores");
    EXPECT_EQ(listar(programa.file("ARQUIVO/202403")), (QStringList{"1234567202403.VYX", "1234567202403.ZIP", "AGR_1234567202403.TXT"}));
    // Of the working folders only those of the running process and of the other user stay.
    EXPECT_EQ(listar(arquivo, ".*"), alheios.nomes());
}

TEST_F(InterrupcaoTest, AKilledProcedureTableLoadLeavesItsFolderWhichTheNextClears)
{
    TempFolder temporaria;
    TempFolder entradas;
    // A table whose procedures take seconds to load: the kill comes in the middle of them.
    QStringList procedimentos;
    for (int i = 0; i < 20000; ++i)
        procedimentos << QStringLiteral("03%1%2").arg(i, 8, 10, QLatin1Char('0')).arg(QStringLiteral("PROCEDIMENTO DE TESTE"), -250)
                             + QStringLiteral("1I99990000000000000156%1010000000000202506").arg(QString(36, '0'));
    MembrosZip membros{{"tb_procedimento.txt", LinhasWindows1252(procedimentos)}};
    for (const char* m : {"tb_cid.txt", "tb_registro.txt", "rl_procedimento_cid.txt", "rl_procedimento_modalidade.txt",
                          "rl_procedimento_registro.txt", "rl_procedimento_detalhe.txt"})
        membros.emplace_back(QString::fromLatin1(m), QByteArray());
    const QString grande = entradas.file("TabelaUnificada_202506_v2506101200.zip");
    CriarZip(grande, membros);

    const qint64 morto = matarQuando({"--pasta", programa.path(), "importar-tup", grande},
                                     linha(QString::fromUtf8(">> Importação PROCEDIMENTO")), ambiente(temporaria.path()));
    const QStringList deixadas = listar(temporaria.path(), "qiro01-tup-*");
    ASSERT_EQ(deixadas.size(), 2) << deixadas.join(' ').toStdString();
    const QString pastaMorta = temporaria.file(deixadas[0]);
    EXPECT_GT(QFileInfo(QDir(pastaMorta).filePath("tb_procedimento.txt")).size(), 0);

    const TrabalhosAlheios alheios(temporaria.path(), "qiro01-tup-vivo01", "qiro01-tup-outro1", TrabalhoEmCurso::Tipo::Pasta);
    const Execucao seguinte = executarPrograma(
        {"--pasta", programa.path(), "importar-tup", QIRO_SOURCE_DIR "/samples/tabela_unificada/TabelaUnificada_202506_v2506101200.zip"},
        ambiente(temporaria.path()));
    ASSERT_EQ(seguinte.codigo, 0) << seguinte.erro.toStdString();
    EXPECT_TRUE(seguinte.saida.contains("\n>> " + removido(morto, pastaMorta) + "\n\n>> Descompactando Arquivo.\n"))
        << seguinte.saida.toStdString();
    EXPECT_EQ(listar(temporaria.path(), "qiro01-tup-*"), alheios.nomes());
    EXPECT_EQ(dbs.openReference()->selectValue("SELECT COUNT(*) FROM TB_PROCEDIMENTO").toInt(), 17);
}

// A backup killed while gbak writes it never bears a backup's name: the next one clears it. Such a
// file, restored, is told incomplete.
TEST_F(InterrupcaoTest, AKilledBackupIsNeverTakenForAWholeOne)
{
    atendimentos(5);
    const QString pasta = programa.file("BACKUP");
    // Killed once a megabyte of it is on the disk, whatever its name.
    const Sinal escreveu = [&pasta](const QByteArray&) {
        const QFileInfoList arquivos = QDir(pasta).entryInfoList(QDir::Files);
        return std::any_of(arquivos.begin(), arquivos.end(), [](const QFileInfo& a) { return a.size() >= (1 << 20); });
    };
    const qint64 morto = matarQuando({"--pasta", programa.path(), "backup"}, escreveu);
    EXPECT_TRUE(listar(pasta, "*.FBK").isEmpty()) << listar(pasta).join(' ').toStdString();
    const QStringList deixados = listar(pasta, "BACKUP_QIRO01_*.parcial");
    ASSERT_EQ(deixados.size(), 1) << listar(pasta).join(' ').toStdString();
    const QString parcial = QDir(pasta).filePath(deixados[0]);
    TempFolder entradas;
    ASSERT_TRUE(QFile::copy(parcial, entradas.file("BACKUP_QIRO01_MORTO.FBK")));

    const TrabalhosAlheios alheios(pasta, "BACKUP_QIRO01_20250101_0000_2033.FBK.vivo01.parcial",
                                   "BACKUP_QIRO01_20250101_0000_2033.FBK.outro1.parcial", TrabalhoEmCurso::Tipo::Arquivo);
    const Execucao seguinte = executarPrograma({"--pasta", programa.path(), "backup"});
    ASSERT_EQ(seguinte.codigo, 0) << seguinte.erro.toStdString();
    EXPECT_TRUE(seguinte.saida.startsWith(removido(morto, parcial) + '\n')) << seguinte.saida.left(1000).toStdString();
    const QString feito = seguinte.saida.split('\n', Qt::SkipEmptyParts).constLast();
    QStringList esperados = alheios.nomes();
    esperados << QFileInfo(feito).fileName();
    esperados.sort();
    EXPECT_EQ(listar(pasta), esperados);

    const Execucao restauracao = executarPrograma({"--pasta", programa.path(), "restaurar", entradas.file("BACKUP_QIRO01_MORTO.FBK")});
    EXPECT_EQ(restauracao.codigo, 1);
    EXPECT_EQ(restauracao.erro.toStdString(),
              "ATENÇÃO: NÃO FOI POSSÍVEL RESTAURAR O SISTEMA\nMOTIVO: O ARQUIVO DE BACKUP ESTÁ INCOMPLETO: ELE TERMINA ANTES DO FIM DA "
              "CÓPIA (UM BACKUP INTERROMPIDO OU UM ARQUIVO COPIADO PELA METADE).\n");
    EXPECT_EQ(dbs.openMain()->selectValue("SELECT COUNT(*) FROM TB_ATENDIMENTO").toInt(), 100000);
}

TEST_F(InterrupcaoTest, AKilledRestoreLeavesItsFileWhichTheNextClears)
{
    atendimentos(5);
    const QString backup = backupInteiro();
    {
        auto principal = dbs.openMain();
        principal->execute("DELETE FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO > 10");
        principal->transaction().commit();
    }
    const qint64 morto = matarQuando({"--pasta", programa.path(), "restaurar", backup}, linha("gbak:created database"));
    const QStringList deixados = listar(dbs.folder(), "QIRO01_RESTAURACAO_*.FDB");
    ASSERT_EQ(deixados.size(), 1) << listar(dbs.folder()).join(' ').toStdString();
    const QString restauracaoMorta = QDir(dbs.folder()).filePath(deixados[0]);
    EXPECT_TRUE(QFileInfo::exists(TrabalhoEmCurso::Registro(restauracaoMorta)));
    EXPECT_EQ(dbs.openMain()->selectValue("SELECT COUNT(*) FROM TB_ATENDIMENTO").toInt(), 10);

    const TrabalhosAlheios alheios(dbs.folder(), "QIRO01_RESTAURACAO_vivo01.FDB", "QIRO01_RESTAURACAO_outro1.FDB",
                                   TrabalhoEmCurso::Tipo::Arquivo);
    const Execucao seguinte = executarPrograma({"--pasta", programa.path(), "restaurar", backup});
    ASSERT_EQ(seguinte.codigo, 0) << seguinte.erro.toStdString();
    EXPECT_TRUE(seguinte.saida.contains(QString::fromUtf8("AGUARDE, RESTAURANDO BASE DE DADOS...\n\n") + removido(morto, restauracaoMorta)
                                        + '\n'))
        << seguinte.saida.left(1000).toStdString();
    EXPECT_EQ(listar(dbs.folder(), "QIRO01_RESTAURACAO_*"), alheios.nomes());
    EXPECT_EQ(dbs.openMain()->selectValue("SELECT COUNT(*) FROM TB_ATENDIMENTO").toInt(), 100000);
}
