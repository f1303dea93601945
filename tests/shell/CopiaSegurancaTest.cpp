/*
 * Tests the backup and restore service CopiaSeguranca and its window TFrmBackup_Restore. Backups
 * are checked for their folder, for the counter that same-minute and same-second names get, and
 * for their log lines on success and on failure. Restores are checked for swapping the database
 * while keeping the old file under a dated name, and for changing nothing on each kind of bad
 * input. A fixed clock makes names predictable, and restarts are recorded rather than performed.
 * Menu tests check that the window opens only on the server machine.
 */
#include "shell/Aplicacao.h"
#include "session/ConexaoBanco.h"
#include "session/CopiaSeguranca.h"
#include "shell/FrmBackup_Restore.h"
#include "shell/FrmPrincipal.h"
#include "data/ServiceManager.h"
#include "support/DataModuleTest.h"
#include "support/FirebirdServer.h"
#include "support/SemRede.h"
#include "support/JanelasModais.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The fixed clock behind every name in these tests. It gives the 20250131_1742 part of backup
// names and the 20250131 part of the names of replaced databases.
const QDateTime momento(QDate(2025, 1, 31), QTime(17, 42, 5));

// Log lines as one text, so a failure shows them readably.
std::string texto(const QStringList& linhas)
{
    return linhas.join('\n').toStdString();
}

// The nine lines that close a successful backup log: the saved-file notice, the full path, a
// 13-dash rule and FIM DO BACKUP.
QStringList linhasFimBackup(const QString& arquivo)
{
    return {QString(), QString(), QString::fromUtf8("*** ARQUIVO SALVO NA PASTA DE INSTALAÇÃO DO QIRO01 ***"), QString(),
            "LOCAL E NOME DO ARQUIVO", arquivo, QString(), QString(13, '-'), "FIM DO BACKUP"};
}

// The first four lines of every restore log, successful or failed, with the path in native
// separators.
QStringList linhasInicioRestauracao(const QString& arquivo)
{
    return {"RESTAURANDO ARQUIVO " + QDir::toNativeSeparators(arquivo), QString(), "AGUARDE, RESTAURANDO BASE DE DADOS...", QString()};
}

const QStringList linhasFimRestauracao{QString(), QString(18, '-'), QString::fromUtf8("FIM DA RESTAURAÇÃO"), QString(18, '-')};

// The last eleven lines of a failed restore log. The reason line comes just before them.
const QStringList linhasFalhaRestauracao{
    QString(),
    QString::fromUtf8("ATENÇÃO: NÃO FOI POSSÍVEL RESTAURAR O SISTEMA"),
    QString(),
    QString(),
    QString(77, '-'),
    QString::fromUtf8("POSSÍVEIS PROBLEMAS: "),
    QString(),
    QString::fromUtf8("1. VERIFIQUE SE O SISTEMA ESTÁ ABERTO EM OUTRO MÓDULO!"),
    QString(),
    QString::fromUtf8("2. VERIFIQUE SE A VERSÃO DO FIREBIRD ESTÁ COMPATÍVEL COM A DO BACKUP GERADO!"),
    QString(77, '-')};

// The installation folder holds the program's files and the databases (dm.PastaSistema is the
// folder of the databases here), so what a restore leaves behind shows in one listing.
class CopiaSegurancaTest : public DataModuleTest
{
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        // Replaces the service's clock with the fixture's agora, so a test moves time simply by
        // assigning to it.
        copia.Agora = [this] { return agora; };
        // Every test starts with one committed patient, which tells restored data apart from later
        // changes.
        paciente("000000000001", "ANTES DA COPIA");
    }

    void paciente(const char* prontuario, const char* nome)
    {
        dm.QIRO01().execute("INSERT INTO TB_PACIENTE (NU_PRONTUARIO, NO_PACIENTE) VALUES (:P, :N)", {{"P", prontuario}, {"N", nome}});
        dm.QIRO01().transaction().commit();
    }

    static QString pacientes(db::Connection& c)
    {
        // Commits first so rows written by other connections or by a restore are visible. Returns
        // the names sorted and joined by commas.
        c.transaction().commit();
        return c.selectValue("SELECT LIST(NO_PACIENTE, ',') FROM (SELECT NO_PACIENTE FROM TB_PACIENTE ORDER BY 1)").toString();
    }

    // Plain files directly in the databases folder, sorted by name, so a renamed or leftover
    // database shows up in one comparison.
    QStringList arquivos() const { return QDir(dbs.folder()).entryList(QDir::Files, QDir::Name); }

    // Runs a backup that must succeed, keeps its log only locally, and returns the path it wrote.
    QString backup()
    {
        QStringList log;
        EXPECT_TRUE(copia.FazerBackup([&](const QString& l) { log << l; })) << copia.Erro().toStdString();
        return copia.Arquivo();
    }

    // Tests assign to this to move the time that names are built from.
    QDateTime agora = momento;
    CopiaSeguranca copia{dm};
};

} // namespace

TEST_F(CopiaSegurancaTest, BackupsGoToTheirFolderAndNeverShareAName)
{
    // No BACKUP subfolder exists yet, so the first backup must create it.
    ASSERT_FALSE(QFileInfo::exists(dbs.folder() + "/BACKUP"));
    QStringList log;
    ASSERT_TRUE(copia.FazerBackup([&](const QString& l) { log << l; })) << copia.Erro().toStdString();
    // Built from the fixed clock as date, then hour and minute, then 2033.
    const QString primeiro = QDir::toNativeSeparators(dbs.folder() + "/BACKUP/BACKUP_QIRO01_20250131_1742_2033.FBK");
    EXPECT_EQ(copia.Arquivo(), primeiro);
    EXPECT_GT(QFileInfo(primeiro).size(), 0);
    // The service's own lines come first, then the closing block.
    ASSERT_GT(log.size(), linhasFimBackup(primeiro).size());
    EXPECT_EQ(texto(log.mid(log.size() - 9)), texto(linhasFimBackup(primeiro)));

    // The same minute again: a second file beside the first, which stays as it was.
    const qint64 tamanho = QFileInfo(primeiro).size();
    // 17:42:05 plus 40 seconds is 17:42:45, still the same minute. The minute-based name is taken,
    // so the counter moves to _2 and then _3.
    agora = momento.addSecs(40);
    EXPECT_TRUE(backup().endsWith("BACKUP_QIRO01_20250131_1742_2033_2.FBK"));
    EXPECT_TRUE(backup().endsWith("BACKUP_QIRO01_20250131_1742_2033_3.FBK"));
    EXPECT_EQ(QFileInfo(primeiro).size(), tamanho);

    // The generation's name carries the seconds, and a counter too when taken.
    const QString remessa = copia.ArquivoBackupRemessa();
    // This name carries the seconds of the moved clock: 174245 after the 40 seconds added above.
    EXPECT_EQ(remessa, QDir::toNativeSeparators(dbs.folder() + "/BACKUP/BACKUP_QIRO01_20250131_174245.FBK"));
    // Copiar succeeds with that name and Arquivo reports the path it used.
    ASSERT_TRUE(copia.Copiar(remessa, {}));
    EXPECT_EQ(copia.Arquivo(), remessa);

    // The name is taken when the backup is whole: one made meanwhile (another backup of the same
    // second) stays, this one takes the next name.
    QFile outro(QDir::toNativeSeparators(dbs.folder() + "/BACKUP/BACKUP_QIRO01_20250131_174245_2.FBK"));
    ASSERT_TRUE(outro.open(QIODevice::WriteOnly));
    outro.write("outro backup");
    outro.close();
    // The plain name is taken by the previous copy and _2 by the file written by hand, so the next
    // copy under the same base name goes on to _3.
    ASSERT_TRUE(copia.Copiar(copia.ArquivoBackupRemessa(), {})) << copia.Erro().toStdString();
    EXPECT_TRUE(copia.Arquivo().endsWith("BACKUP_QIRO01_20250131_174245_3.FBK")) << copia.Arquivo().toStdString();
    ASSERT_TRUE(outro.open(QIODevice::ReadOnly));
    EXPECT_EQ(outro.readAll(), "outro backup");
    // Nothing of the work stays beside the backups.
    EXPECT_TRUE(QDir(dbs.folder() + "/BACKUP").entryList({"*.parcial*"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(CopiaSegurancaTest, ABackupThatFailsSaysSoAndLeavesNoFile)
{
    // A file where the folder should be: nothing can be written there.
    TempFolder pasta;
    // Points the install folder at a temp folder where BACKUP is a file, so the backup folder can
    // be neither created nor written.
    dm.PastaSistema = pasta.path();
    pasta.write("BACKUP", "não é uma pasta");
    QStringList log;
    EXPECT_FALSE(copia.FazerBackup([&](const QString& l) { log << l; }));
    EXPECT_FALSE(copia.Erro().isEmpty());
    // The path the failure lines report, which is the same name a successful backup would have
    // taken.
    const QString arquivo = QDir::toNativeSeparators(pasta.path() + "/BACKUP/BACKUP_QIRO01_20250131_1742_2033.FBK");
    // Whatever the service said first, then the failure block.
    ASSERT_GE(log.size(), 6);
    // The last six lines are the failure block, ending with the intended path and a blank line.
    EXPECT_EQ(texto(log.mid(log.size() - 6)),
              texto({"ERRO NO BACKUP", QString(), "*** PROBLEMA AO TENTAR ABRIR O BANCO DE DADOS ***", QString(), arquivo, QString()}));
}

TEST_F(CopiaSegurancaTest, ARestoreSwapsTheDatabaseAndKeepsTheOldOneUnderItsDate)
{
    // A backup taken with one patient, then a second patient added, so the restore can be seen to
    // drop the later row.
    const QString arquivo = backup();
    paciente("000000000002", "DEPOIS DA COPIA");

    QStringList log;
    ASSERT_TRUE(copia.Restaurar(arquivo, [&](const QString& l) { log << l; })) << copia.Erro().toStdString();
    EXPECT_EQ(texto(log.mid(0, 4)), texto(linhasInicioRestauracao(arquivo)));
    EXPECT_GT(log.size(), 8); // the service's lines between
    EXPECT_EQ(texto(log.mid(log.size() - 4)), texto(linhasFimRestauracao));

    // The main connection works on the restored database: the later row is gone.
    ASSERT_TRUE(dm.QIRO01().isOpen());
    EXPECT_EQ(pacientes(dm.QIRO01()), "ANTES DA COPIA");
    // The replaced database stays in the folder as QIRO01 followed by the fixed date. The
    // reference database file is still present beside it.
    EXPECT_EQ(texto(arquivos()), texto(QStringList{"QIRO01.FDB", "QIRO0120250131.FDB", "QIRO01TABS.FDB"}));
    {
        db::Connection antigo;
        antigo.open({QDir(dbs.folder()).filePath("QIRO0120250131.FDB"), TestDatabases::user, TestDatabases::password});
        // The kept file holds both rows, so it is the database exactly as it was just before the
        // restore.
        EXPECT_EQ(pacientes(antigo), "ANTES DA COPIA,DEPOIS DA COPIA");
    }

    // A second restore the same day keeps both earlier files.
    paciente("000000000003", "OUTRA");
    ASSERT_TRUE(copia.Restaurar(arquivo, [](const QString&) {})) << copia.Erro().toStdString();
    // The same date again: the new kept file takes _2 instead of overwriting the first one.
    EXPECT_EQ(texto(arquivos()), texto(QStringList{"QIRO01.FDB", "QIRO0120250131.FDB", "QIRO0120250131_2.FDB", "QIRO01TABS.FDB"}));
    EXPECT_EQ(pacientes(dm.QIRO01()), "ANTES DA COPIA");
    db::Connection segundo;
    segundo.open({QDir(dbs.folder()).filePath("QIRO0120250131_2.FDB"), TestDatabases::user, TestDatabases::password});
    EXPECT_EQ(pacientes(segundo), "ANTES DA COPIA,OUTRA");
}

TEST_F(CopiaSegurancaTest, AFailedRestoreLeavesTheCurrentDatabaseWorkingAndNothingBehind)
{
    TempFolder entradas;
    // The valid backup is cut from for one case and used whole for the in-use case.
    const QString valido = backup();
    // A backup cut short, as a backup killed while it wrote, or a copy that did not finish.
    QFile inteiro(valido);
    ASSERT_TRUE(inteiro.open(QIODevice::ReadOnly));
    // Keeps nine tenths of the valid backup's bytes, e.g. 10000 bytes give 9000, as an interrupted
    // write would leave it.
    const QString cortado = entradas.write("CORTADO.FBK", inteiro.read(inteiro.size() * 9 / 10));
    const QString referencia = entradas.file("REFERENCIA.FBK");
    // A genuine backup, but of the reference database, which the restore must refuse as belonging
    // to another database.
    db::ServiceManager::backup({{}, TestDatabases::user, TestDatabases::password}, dbs.files().reference, referencia, {});
    paciente("000000000002", "DEPOIS DA COPIA");
    // The listing before any attempt. Each failed restore must leave exactly these files.
    const QStringList antes = arquivos();

    struct Caso
    {
        const char* nome;
        QString arquivo;
        const char* motivo; // part of Erro()
        // When true, a second connection to the main database stays open during the attempt.
        bool outraConexao = false;
    };
    const Caso casos[] = {
        {"not a backup", entradas.write("LIXO.FBK", QByteArray(4096, 'x')), "O ARQUIVO NÃO É UM ARQUIVO DE BACKUP DO FIREBIRD"},
        {"cut short", cortado, "O ARQUIVO DE BACKUP ESTÁ INCOMPLETO"},
        {"missing", entradas.file("NADA.FBK"), "ARQUIVO DE BACKUP NÃO ENCONTRADO"},
        {"backup of the reference database", referencia, "O ARQUIVO É O BACKUP DE OUTRO BANCO DE DADOS"},
        {"database open elsewhere", valido, "O BANCO DE DADOS ESTÁ EM USO POR OUTRA CONEXÃO", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Opened before the attempt and closed only after the log checks, so the restore meets a
        // database in use.
        std::unique_ptr<db::Connection> outra = c.outraConexao ? dbs.openMain() : nullptr;
        QStringList log;
        EXPECT_FALSE(copia.Restaurar(c.arquivo, [&](const QString& l) { log << l; }));
        EXPECT_TRUE(copia.Erro().startsWith(QString::fromUtf8(c.motivo))) << copia.Erro().toStdString();
        EXPECT_EQ(texto(log.mid(0, 4)), texto(linhasInicioRestauracao(c.arquivo)));
        // At least the four opening lines, the reason line and the eleven closing lines, 4 + 1 +
        // 11 = 16.
        ASSERT_GE(log.size(), 16);
        // The reason, in the user's words, just before the closing block.
        EXPECT_EQ(log.at(log.size() - 12), "MOTIVO: " + copia.Erro());
        EXPECT_EQ(texto(log.mid(log.size() - 11)), texto(linhasFalhaRestauracao));
        outra.reset();
        ASSERT_TRUE(dm.QIRO01().isOpen());
        // The current database still answers and still holds both rows, whatever the reason for
        // the failure.
        EXPECT_EQ(pacientes(dm.QIRO01()), "ANTES DA COPIA,DEPOIS DA COPIA");
        EXPECT_EQ(texto(arquivos()), texto(antes));
    }
}

// A "Local" installation on the server machine reaches its databases through that machine's
// server: backup and restore go through the same server.
TEST(CopiaSegurancaServidor, BackupAndRestoreThroughTheServerOfThisMachine)
{
    // A server reached over the network. The test is skipped when the server reports a problem.
    FirebirdServer servidor;
    SKIP_WITHOUT_NETWORK(servidor.problem());
    TestDatabases dbs;
    TDMQIRO01 dm(dbs.folder());
    dm.Usuario = TestDatabases::user;
    dm.Senha = TestDatabases::password;
    dm.Servidor = servidor.host();
    dm.SistemaLocal = SistemaLocalLocal;
    ASSERT_TRUE(dm.ConectarBancos(dbs.files().main)) << dm.UltimoErroConexao().toStdString();
    // The connection must have gone through that server's host.
    ASSERT_EQ(dm.ServidorConectado(), servidor.host());

    CopiaSeguranca copia(dm);
    ASSERT_TRUE(copia.FazerBackup([](const QString&) {})) << copia.Erro().toStdString();
    dm.QIRO01().execute("INSERT INTO TB_PACIENTE (NU_PRONTUARIO, NO_PACIENTE) VALUES ('000000000001', 'DEPOIS')");
    dm.QIRO01().transaction().commit();
    ASSERT_TRUE(copia.Restaurar(copia.Arquivo(), [](const QString&) {})) << copia.Erro().toStdString();
    // After the restore, the main connection uses the same host prefix on the same file, and the
    // row added after the backup is gone.
    EXPECT_EQ(dm.QIRO01().params().database, servidor.host() + ":" + dbs.files().main);
    EXPECT_EQ(dm.QIRO01().selectValue("SELECT COUNT(*) FROM TB_PACIENTE").toInt(), 0);
    // This test does not fix the clock, so the replaced database is kept under today's real date.
    EXPECT_TRUE(QFileInfo::exists(QDir(dbs.folder()).filePath("QIRO01" + QDate::currentDate().toString("yyyyMMdd") + ".FDB")));
}

namespace {

// The restart as asked, not performed: a real one would end every event loop of the test program.
class ReinicioGravado : public ControleExecucao
{
public:
    void Encerrar() override { encerrando_ = true; }
    void Reiniciar() override
    {
        // Counts restart requests, so a test can check that exactly one was asked for, and only
        // after a restore that worked.
        ++reinicios;
        encerrando_ = true;
    }
    int reinicios = 0;
};

class FrmBackupRestoreTest : public DataModuleTest
{
protected:
    std::unique_ptr<TFrmBackup_Restore> abrir(OperacaoCopia modo)
    {
        // Each window gets the fixture's data module and recording controller. show() makes the
        // later isVisible checks meaningful.
        auto janela = std::make_unique<TFrmBackup_Restore>(dm, execucao, modo);
        janela->show();
        // Both buttons stay disabled while the service writes its lines.
        QObject::connect(janela->MemLog, &QPlainTextEdit::textChanged, [this, j = janela.get()] {
            if (j->BtnExecutar->isEnabled() || j->BtnFechar->isEnabled())
                ++botoesHabilitadosDuranteTrabalho;
        });
        return janela;
    }

    static QStringList linhas(const TFrmBackup_Restore& janela) { return janela.MemLog->toPlainText().split('\n'); }

    ReinicioGravado execucao;
    int botoesHabilitadosDuranteTrabalho = 0;
};

} // namespace

TEST_F(FrmBackupRestoreTest, BackupModeShowsTheServiceAndWhereTheFileWent)
{
    auto janela = abrir(OperacaoCopia::Backup);
    EXPECT_EQ(janela->windowTitle(), QString::fromUtf8("Cópia de Segurança da Base de Dados"));
    EXPECT_EQ(janela->BtnExecutar->text(), "&Copiar");
    EXPECT_EQ(texto(linhas(*janela)),
              texto({QString(69, '-'), QString::fromUtf8("   CLIQUE NO BOTÃO COPIAR PARA INICIAR A CÓPIA DA BASE DE DADOS"), QString(69, '-'),
                     QString()}));

    botoesHabilitadosDuranteTrabalho = 0;
    // The click runs the backup to the end before returning, and the log is read afterwards.
    QTest::mouseClick(janela->BtnExecutar, Qt::LeftButton);
    const QStringList log = linhas(*janela);
    const QStringList arquivos = QDir(dbs.folder() + "/BACKUP").entryList(QDir::Files);
    ASSERT_EQ(arquivos.size(), 1);
    const QString arquivo = QDir::toNativeSeparators(dbs.folder() + "/BACKUP/" + arquivos[0]);
    // The service's lines as they were, then the summary after them.
    const qsizetype fim = log.indexOf(QString::fromUtf8("RESUMO DA CÓPIA DE SEGURANÇA"));
    // The closing block must end two lines above the summary heading, so at least eleven lines
    // have to come before it.
    ASSERT_GE(fim, 11) << texto(log);
    EXPECT_EQ(texto(log.mid(fim - 11, 9)), texto(linhasFimBackup(arquivo)));
    // Byte counts are shown in the Brazilian Portuguese number format, so the expected text is
    // built with that locale.
    const QString bytes = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(QFileInfo(arquivo).size());
    EXPECT_EQ(log.at(fim + 1), QString::fromUtf8("ARQUIVO:   ") + arquivo);
    EXPECT_TRUE(log.at(fim + 2).endsWith(QStringLiteral(" (%1 bytes)").arg(bytes))) << log.at(fim + 2).toStdString();
    EXPECT_TRUE(QRegularExpression(QString::fromUtf8("^DURAÇÃO:   \\d+ s$")).match(log.at(fim + 3)).hasMatch());
    EXPECT_EQ(log.at(fim + 4), QString::fromUtf8("RESULTADO: CÓPIA CONCLUÍDA COM SUCESSO."));
    EXPECT_FALSE(log.contains(QString(69, '-'))); // the log was cleared first
    EXPECT_EQ(botoesHabilitadosDuranteTrabalho, 0);
    EXPECT_TRUE(janela->BtnExecutar->isEnabled());
    EXPECT_TRUE(janela->BtnFechar->isEnabled());
    EXPECT_TRUE(presenter.boxes.empty());

    // A backup that cannot be written ends with a summary that says so, and why.
    TempFolder pasta;
    // The same unwritable folder as the failing backup test, now reached through the window's
    // button.
    dm.PastaSistema = pasta.path();
    pasta.write("BACKUP", "não é uma pasta");
    QTest::mouseClick(janela->BtnExecutar, Qt::LeftButton);
    const QStringList falha = linhas(*janela);
    const qsizetype resumo = falha.indexOf(QString::fromUtf8("RESUMO DA CÓPIA DE SEGURANÇA"));
    ASSERT_GE(resumo, 0) << texto(falha);
    EXPECT_EQ(falha.at(resumo + 1), QString::fromUtf8("ARQUIVO:   NENHUM ARQUIVO FOI GRAVADO"));
    EXPECT_TRUE(falha.at(resumo + 4).startsWith(QString::fromUtf8("RESULTADO: A CÓPIA FALHOU: "))) << falha.at(resumo + 4).toStdString();
    // The failure result must carry a reason after its prefix, not the prefix alone.
    EXPECT_GT(falha.at(resumo + 4).size(), QString::fromUtf8("RESULTADO: A CÓPIA FALHOU: ").size());
}

TEST_F(FrmBackupRestoreTest, RestoreModeRestartsOnlyAfterARestoreThatWorked)
{
    // A real backup, restored at the end of the test.
    CopiaSeguranca copia(dm);
    ASSERT_TRUE(copia.FazerBackup([](const QString&) {}));
    TempFolder entradas;
    const QString lixo = entradas.write("LIXO.FBK", "isto não é um backup");

    auto janela = abrir(OperacaoCopia::Restauracao);
    EXPECT_EQ(janela->windowTitle(), "Restaurar Base de Dados");
    EXPECT_EQ(janela->BtnExecutar->text(), "&Restaurar");
    const QStringList inicial{QString(69, '-'), QString::fromUtf8("CLIQUE NO BOTÃO RESTAURAR PARA INICIAR A RESTAURAÇÃO DA BASE DE DADOS"),
                              QString(69, '-'), QString()};
    EXPECT_EQ(texto(linhas(*janela)), texto(inicial));

    // The dialog cancelled: nothing happens.
    QTest::mouseClick(janela->BtnExecutar, Qt::LeftButton);
    // Exactly one open dialog is recorded, with the backup filter. With no answer queued, the log
    // stays as it was.
    ASSERT_EQ(presenter.dialogs.size(), 1u);
    EXPECT_EQ(presenter.dialogs[0].mode, FileDialogRequest::Mode::Open);
    EXPECT_EQ(presenter.dialogs[0].filter, "Arquivo de Backup QIR01 (*.FBK *.fbk)");
    EXPECT_EQ(texto(linhas(*janela)), texto(inicial));

    // A file that is not a backup: the failure lines, no box, no restart, the window usable.
    presenter.answerFile(lixo);
    QTest::mouseClick(janela->BtnExecutar, Qt::LeftButton);
    QStringList log = linhas(*janela);
    EXPECT_EQ(texto(log.mid(0, 4)), texto(linhasInicioRestauracao(lixo)));
    EXPECT_EQ(texto(log.mid(log.size() - 11)), texto(linhasFalhaRestauracao));
    EXPECT_TRUE(presenter.boxes.empty());
    EXPECT_EQ(execucao.reinicios, 0);
    EXPECT_TRUE(janela->BtnExecutar->isEnabled());
    EXPECT_TRUE(dm.QIRO01().isOpen());

    botoesHabilitadosDuranteTrabalho = 0;
    presenter.answerFile(copia.Arquivo());
    QTest::mouseClick(janela->BtnExecutar, Qt::LeftButton);
    log = linhas(*janela);
    EXPECT_EQ(texto(log.mid(log.size() - 4)), texto(linhasFimRestauracao));
    EXPECT_EQ(botoesHabilitadosDuranteTrabalho, 0);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    // Only a successful restore shows this box, asks for one restart and hides the window.
    EXPECT_EQ(presenter.boxes[0].text, QString::fromUtf8("O QIRO01 SERÁ REINICIALIZADO."));
    EXPECT_EQ(presenter.boxes[0].title, QString::fromUtf8("ATENÇÃO"));
    EXPECT_EQ(presenter.boxes[0].icon, MessageIcon::Information);
    EXPECT_EQ(execucao.reinicios, 1);
    EXPECT_FALSE(janela->isVisible());
    // The replaced database is kept under today's date, since this fixture does not fix the clock.
    EXPECT_TRUE(QFileInfo::exists(QDir(dbs.folder()).filePath("QIRO01" + QDate::currentDate().toString("yyyyMMdd") + ".FDB")));
}

// The menu items and the button: the window in its mode on the server machine, the warning alone
// on a network client.
TEST(CopiaSegurancaMenu, OpensTheWindowInItsModeOrRefusesOnANetworkClient)
{
    TestDatabases dbs;
    TempFolder pasta;
    pasta.write("QIRO01.ibb", dbs.settings());
    RecordingPresenter presenter;
    Aplicacao app(pasta.path(), pasta.file("qiro01"));
    ASSERT_TRUE(app.Iniciar()) << presenter.texts().join(" | ").toStdString();

    QStringList abertas;
    // Two menu actions and one button each open the window in its mode. Closing each one with
    // BtnFechar lets the next trigger run.
    const int janelas = ComJanelasModais<TFrmBackup_Restore>(
        [&] {
            app.Principal().Acao("CopiaSeguranca")->trigger();
            app.Principal().Botao("BtnCopiaSeguranca")->click();
            app.Principal().Acao("Restaurar")->trigger();
        },
        [&](TFrmBackup_Restore& janela) {
            abertas << janela.windowTitle() + " " + janela.BtnExecutar->text();
            janela.BtnFechar->click();
        });
    EXPECT_EQ(janelas, 3);
    EXPECT_EQ(abertas, (QStringList{QString::fromUtf8("Cópia de Segurança da Base de Dados &Copiar"),
                                    QString::fromUtf8("Cópia de Segurança da Base de Dados &Copiar"),
                                    "Restaurar Base de Dados &Restaurar"}));
    EXPECT_TRUE(presenter.boxes.empty());

    // As a network client, the same button and action must open no window and show only one
    // warning each.
    app.DM().SistemaLocal = SistemaLocalRede;
    const int nenhuma = ComJanelasModais<TFrmBackup_Restore>(
        [&] {
            app.Principal().Botao("BtnCopiaSeguranca")->click();
            app.Principal().Acao("Restaurar")->trigger();
        },
        [&](TFrmBackup_Restore& janela) { janela.BtnFechar->click(); });
    EXPECT_EQ(nenhuma, 0);
    EXPECT_EQ(presenter.texts(), (QStringList{QString::fromUtf8("BACKUP SÓ PODE SER REALIZADO POR MEIO DO SERVIDOR!"),
                                              QString::fromUtf8("RESTAURAÇÃO SÓ PODE SER REALIZADA POR MEIO DO SERVIDOR!")}));
    for (const MessageBoxRequest& b : presenter.boxes) {
        EXPECT_EQ(b.title, "AVISO");
        EXPECT_EQ(b.icon, MessageIcon::Warning);
    }
}
