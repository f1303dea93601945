/*
 * Exercises the database upgrade: AtualizadorBanco::Executar runs from a given starting version
 * against a main and a reference database. The tests compare the log lines it reports, the version
 * stored in TB_CONTROLE and the reference data it rewrote. A step is made to fail by having a
 * second connection lock the control row, and a later retry must then finish. The upgrade window
 * TFrmAtualiza_Banco is driven through its button. The pre-upgrade background backup is checked
 * for how it picks its file name and for what the file holds.
 */
#include "session/AtualizacaoBanco.h"
#include "session/DMQIRO01.h"
#include "shell/FrmAtualiza_Banco.h"
#include "data/Query.h"
#include "data/ServiceManager.h"
#include "support/RecordingPresenter.h"
#include "support/TestDatabases.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Commits first so the read starts a fresh snapshot and sees what other connections have
// committed. Then returns the stored version as text.
QString versao(db::Connection& principal)
{
    principal.transaction().commit();
    return principal.selectValue("SELECT NU_VERSAO_SISTEMA FROM TB_CONTROLE").toString();
}

// Opens its own pair of connections, which are released when it returns, so callers can reopen the
// databases afterwards. Each reported line is appended in order, and ok, when given, receives
// Executar's result.
QStringList executar(TestDatabases& dbs, int desde, bool* ok = nullptr)
{
    auto principal = dbs.openMain();
    auto referencia = dbs.openReference();
    QStringList log;
    AtualizadorBanco a(*principal, *referencia);
    const bool feito = a.Executar(desde, [&](const QString& l) { log << l; });
    if (ok)
        *ok = feito;
    return log;
}

} // namespace

TEST(Atualizacao, FromTheLastVersionRunsOneStep)
{
    // Starting one version below the last, only the single step to 2033 runs.
    TestDatabases dbs(2032);
    bool ok = false;
    EXPECT_EQ(executar(dbs, 2032, &ok), QStringList{QString::fromUtf8("-> ALTERANDO O BANCO PARA VERSÃO 20.33")});
    EXPECT_TRUE(ok);
    auto principal = dbs.openMain();
    EXPECT_EQ(versao(*principal), "2033");
}

TEST(Atualizacao, From2015RunsEveryLaterStepWithItsLogLines)
{
    TestDatabases dbs(2015);
    bool ok = false;
    const QStringList log = executar(dbs, 2015, &ok);
    ASSERT_TRUE(ok);
    QStringList esperado;
    // Each version maps to its log text by splitting at the hundreds, e.g. 2016 / 100 = 20 and
    // 2016 % 100 = 16 give "20.16". No 2019 line is expected here.
    for (int v : {2016, 2017, 2018, 2020, 2021, 2022, 2023, 2024, 2025, 2026}) {
        esperado << QString::fromUtf8("-> ALTERANDO O BANCO PARA VERSÃO %1.%2").arg(v / 100).arg(v % 100);
    }
    // The expected order places the message-table line after 20.26 and the procedure-table line
    // after 20.28. A step run out of that order would fail the comparison.
    esperado << QString::fromUtf8("-> TABELA DE MENSAGEM ATUALIZADA") << QString::fromUtf8("-> ALTERANDO O BANCO PARA VERSÃO 20.27")
             << QString::fromUtf8("-> ALTERANDO O BANCO PARA VERSÃO 20.28") << QString::fromUtf8("-> TABELA DE PROCEDIMENTO ATUALIZADA")
             << QString::fromUtf8("-> ALTERANDO O BANCO PARA VERSÃO 20.29");
    for (int v : {2030, 2031, 2032, 2033})
        esperado << QString::fromUtf8("-> ALTERANDO O BANCO PARA VERSÃO 20.%1").arg(v % 100);
    EXPECT_EQ(log, esperado);

    auto principal = dbs.openMain();
    auto ref = dbs.openReference();
    EXPECT_EQ(versao(*principal), "2033");
    // Two message rows in the reference database are read back to check the text the upgrade left
    // in them.
    EXPECT_EQ(ref->selectValue("SELECT DS_MENSAGEM FROM TB_MENSAGEM WHERE CO_MENSAGEM=23").toString(),
              QString::fromUtf8("INFORMAÇÃO NÃO ENCONTRADA"));
    EXPECT_EQ(ref->selectValue("SELECT DS_MENSAGEM FROM TB_MENSAGEM WHERE CO_MENSAGEM=14").toString(),
              QString::fromUtf8("PROCEDIMENTO INCOMPATÍVEL COM MODALIDADE. VERIFIQUE A TABELA DA CMPT"));
    // The widened value column keeps cents beyond the old range.
    ref->execute("INSERT INTO TB_PROCEDIMENTO (CO_PROCEDIMENTO, CMPT_INICIAL, CMPT_FINAL, TP_ZYV, VL_SA) "
                 "VALUES ('0101010010', '202401', '202401', 'S', :V)",
                 {{"V", db::Decimal{123456789012, 2}}});
    // With scale 2 the Decimal 123456789012 stands for 1234567890.12. Its ten integer digits must
    // fit in the widened VL_SA column and read back unchanged.
    EXPECT_EQ(ref->selectValue("SELECT VL_SA FROM TB_PROCEDIMENTO").toString(), "1234567890.12");
}

TEST(Atualizacao, BelowTheFirstStepRunsAllOfThem)
{
    // A start below every step. A procedure row is committed first so the QT_MAXIMA change has
    // something to act on. The connection is then dropped before executar opens its own.
    TestDatabases dbs(1999);
    auto ref = dbs.openReference();
    ref->execute("INSERT INTO TB_PROCEDIMENTO (CO_PROCEDIMENTO, CMPT_INICIAL, CMPT_FINAL, TP_ZYV, QT_MAXIMA) "
                 "VALUES ('0000000001', '200801', '999999', 'N', 1)");
    ref->transaction().commit();
    ref.reset();
    bool ok = false;
    const QStringList log = executar(dbs, 1999, &ok);
    ASSERT_TRUE(ok);
    // Twenty-five version steps are expected, and the first two each log one extra line about what
    // they created.
    EXPECT_EQ(log.filter("ALTERANDO O BANCO PARA").size(), 25);
    EXPECT_EQ(log.mid(0, 4), (QStringList{QString::fromUtf8("-> ALTERANDO O BANCO PARA VERSÃO 2000"),
                                          QString::fromUtf8("-> CRIADA MENSAGEM CÓDIGO 22"),
                                          QString::fromUtf8("-> ALTERANDO O BANCO PARA VERSÃO 2001"),
                                          QString::fromUtf8("-> CRIADA TABELA PROCEDIMENTO X DETALHE")}));
    ref = dbs.openReference();
    EXPECT_TRUE(ref->tableExists("RL_PROCEDIMENTO_DETALHE"));
    // The row inserted with QT_MAXIMA 1 must read 9999 once all steps have run.
    EXPECT_EQ(ref->selectValue("SELECT QT_MAXIMA FROM TB_PROCEDIMENTO").toInt(), 9999);
}

TEST(Atualizacao, AFailedStepLeavesTheLastVersionAndASecondAttemptFinishes)
{
    // Another user holds the control row: writing version 2027 fails after its messages were saved.
    TestDatabases dbs(2026);
    // The no-op UPDATE leaves the control row locked inside this connection's open transaction
    // until the rollback below.
    auto outro = dbs.openMain();
    outro->execute("UPDATE TB_CONTROLE SET DT_CMPT_SISTEMA = DT_CMPT_SISTEMA");
    bool ok = true;
    // While the row is locked, Executar returns false and no line at all is reported.
    EXPECT_TRUE(executar(dbs, 2026, &ok).isEmpty());
    EXPECT_FALSE(ok);
    outro->transaction().rollback();
    // After the rollback the stored version is still 2026, so the failed attempt changed no
    // version.
    EXPECT_EQ(versao(*outro), "2026");

    // The retry starts from the same version. Its first line is the message-table line again, so
    // that step must tolerate running a second time.
    const QStringList log = executar(dbs, 2026, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(log.first(), QString::fromUtf8("-> TABELA DE MENSAGEM ATUALIZADA"));
    EXPECT_EQ(versao(*outro), "2033");
}

TEST(Atualizacao, TheTableStepCanRunAgain)
{
    TestDatabases dbs(2005);
    auto outro = dbs.openMain();
    // The same lock as above, this time from 2005, so an earlier table-creating step must also
    // survive a failed attempt followed by a retry.
    outro->execute("UPDATE TB_CONTROLE SET DT_CMPT_SISTEMA = DT_CMPT_SISTEMA");
    bool ok = true;
    executar(dbs, 2005, &ok);
    EXPECT_FALSE(ok);
    outro->transaction().rollback();
    executar(dbs, 2005, &ok);
    EXPECT_TRUE(ok);
}

TEST(Atualizacao, WindowReportsSuccessAndFailure)
{
    // Runs the window twice, with fresh databases each time. The second run holds the control row
    // locked so the update fails.
    for (bool falhar : {false, true}) {
        TestDatabases dbs(2030);
        auto principal = dbs.openMain();
        auto referencia = dbs.openReference();
        auto outro = dbs.openMain();
        if (falhar)
            outro->execute("UPDATE TB_CONTROLE SET DT_CMPT_SISTEMA = DT_CMPT_SISTEMA");
        RecordingPresenter presenter;
        TFrmAtualiza_Banco janela(*principal, *referencia);
        auto* log = janela.findChild<QPlainTextEdit*>("MemoLog");
        // The second line of the initial log is the prompt, indented by 23 spaces.
        EXPECT_EQ(log->toPlainText().split('\n').at(1), QString(23, ' ') + QString::fromUtf8("CLIQUE NO BOTÃO ATUALIZAR"));
        auto* atualizar = janela.findChild<QPushButton*>("BtnAtualizar");
        // The click runs the update to the end before returning. The button state, Sucesso() and
        // the single box are checked right after it.
        QTest::mouseClick(atualizar, Qt::LeftButton);
        EXPECT_FALSE(atualizar->isEnabled());
        EXPECT_EQ(janela.Sucesso(), !falhar);
        ASSERT_EQ(presenter.boxes.size(), 1u);
        const MessageBoxRequest& box = presenter.boxes[0];
        if (falhar) {
            EXPECT_EQ(box.title, QString::fromUtf8("ATENÇÃO"));
            EXPECT_EQ(box.icon, MessageIcon::Error);
            // The reason (here another workstation holding the control row) is told, not dropped.
            EXPECT_TRUE(box.text.startsWith(QString::fromUtf8("BANCO DE DADOS NÃO FOI ATUALIZADO.\r\nCLIQUE NO BOTÃO FECHAR PARA REINICIAR O QIRO01.\r\n\r\nMOTIVO: ")));
            // The locked row may surface as either a lock conflict or a deadlock, so either text
            // is accepted.
            EXPECT_TRUE(box.text.contains("lock conflict") || box.text.contains("deadlock")) << box.text.toStdString();
            const QStringList linhas = log->toPlainText().split('\n');
            ASSERT_GE(linhas.size(), 4);
            // Of the last five log lines, the first two are a blank and NÃO ATUALIZADO. The third
            // is the reason and the last is the restart prompt.
            EXPECT_EQ(linhas.mid(linhas.size() - 5, 2), QStringList({"", QString::fromUtf8("-> NÃO ATUALIZADO.")}));
            EXPECT_TRUE(linhas.at(linhas.size() - 3).startsWith("-> MOTIVO: ")) << linhas.at(linhas.size() - 3).toStdString();
            EXPECT_EQ(linhas.last(), QString::fromUtf8("-> CLIQUE NO BOTÃO FECHAR PARA REINICIAR O QIRO01."));
        } else {
            EXPECT_EQ(box.title, "SUCESSO");
            EXPECT_EQ(box.icon, MessageIcon::Information);
            EXPECT_EQ(box.text, QString::fromUtf8("BANCO DE DADOS ATUALIZADO COM SUCESSO.\r\nCLIQUE NO BOTÃO FECHAR PARA INICIAR O QIRO01."));
            EXPECT_TRUE(log->toPlainText().contains(QString::fromUtf8("-> ALTERANDO O BANCO PARA VERSÃO 20.31\n")));
        }
    }
}

TEST(Atualizacao, PreUpgradeBackupRunsOnItsOwnAndTakesItsNameWhenWhole)
{
    TestDatabases dbs(2032);
    // A data module is connected by hand to the main database on localhost. A patient row is
    // committed so the restored copy can be checked later.
    TDMQIRO01 dm(dbs.folder());
    dm.Usuario = TestDatabases::user;
    dm.Senha = TestDatabases::password;
    dm.Servidor = "localhost";
    dm.CaminhoBanco = dbs.files().main;
    ASSERT_TRUE(dm.ConectarBancos(dm.CaminhoBanco));
    dm.QIRO01().execute("INSERT INTO TB_PACIENTE (NU_PRONTUARIO, NO_PACIENTE) VALUES ('000000000001', 'ANTES DA ATUALIZACAO')");
    dm.QIRO01().transaction().commit();
    // The first name a pre-upgrade backup of 2032 would take. A file already there must keep its
    // contents.
    const QString arquivo = QDir(dbs.folder()).filePath("BACKUP_QIRO01_2032.GBK");
    // One of an earlier attempt keeps its name.
    QFile anterior(arquivo);
    ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
    anterior.write("backup da tentativa anterior");
    anterior.close();

    // Starts the backup and returns its handle without waiting for the service to finish.
    std::unique_ptr<BackupEmSegundoPlano> backup = IniciarBackupPreAtualizacao(dm, "2032");
    ASSERT_TRUE(backup);
    // Not waited for: the program goes on, and until the service has ended no file bears the name.
    EXPECT_TRUE(backup->Arquivo().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir(dbs.folder()).filePath("BACKUP_QIRO01_2032_2.GBK")));
    QElapsedTimer relogio;
    relogio.start();
    // Polls every 50 ms while the event loop runs, giving up after 30 seconds, until the backup
    // reports it has ended.
    while (!backup->Terminado() && relogio.elapsed() < 30000)
        QTest::qWait(50);
    const QString feito = QDir(dbs.folder()).filePath("BACKUP_QIRO01_2032_2.GBK");
    // The first name was taken, so the finished backup takes the _2 suffix.
    ASSERT_EQ(backup->Arquivo(), feito);
    // Destroying the handle must leave no partial work file in the folder, hidden ones included.
    backup.reset();
    EXPECT_TRUE(QDir(dbs.folder()).entryList({"*.parcial*"}, QDir::Files | QDir::Hidden).isEmpty());
    ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
    EXPECT_EQ(anterior.readAll(), "backup da tentativa anterior");

    // The copy holds the database as it was.
    const QString restaurado = QDir(dbs.folder()).filePath("RESTAURADO.FDB");
    // Restoring the backup into a new database shows the version and the patient row as they were
    // before any upgrade.
    db::ServiceManager::restore({QString(), TestDatabases::user, TestDatabases::password}, feito, restaurado, {}, {});
    db::Connection copia;
    copia.open({restaurado, TestDatabases::user, TestDatabases::password});
    EXPECT_EQ(copia.selectValue("SELECT NU_VERSAO_SISTEMA FROM TB_CONTROLE").toString(), "2032");
    EXPECT_EQ(copia.selectValue("SELECT NO_PACIENTE FROM TB_PACIENTE").toString(), "ANTES DA ATUALIZACAO");
}
