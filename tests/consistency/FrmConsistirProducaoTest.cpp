#include "care/AtendimentoTeste.h"
#include "ui/MaskEdit.h"
#include "ui/WindowTesting.h"
#include "consistency/FrmConsistirProducao.h"

#include "shell/AplicacaoQt.h"
#include "ui/MemoMensagens.h"
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <csignal>

namespace {

using JanelaVerificacaoTeste = AtendimentoTeste;

} // namespace

TEST_F(JanelaVerificacaoTeste, VerificaMostraOsErrosEParaQuandoPedido)
{
    TFrmConsistirProducao j(dm);
    ASSERT_TRUE(showActive(j));
    EXPECT_EQ(j.windowTitle(), QString::fromUtf8("Verificar Pendência"));
    EXPECT_EQ(j.BtnConfirmar->text(), "Verificar");
    EXPECT_FALSE(j.BtnParar->isVisible());
    EXPECT_FALSE(j.BtnErro->isVisible());
    EXPECT_TRUE(j.MskCMPT->hasFocus());

    j.MskCMPT->setText("132024");
    j.BtnConfirmar->click();
    EXPECT_EQ(presenter.texts(), QStringList{QString::fromUtf8("COMPETÊNCIA INVÁLIDA!")});
    presenter.boxes.clear();

    // The fixture's childbirth of 03/2024 lacks its data: a completed run with errors.
    j.MskCMPT->setText("032024");
    j.BtnConfirmar->click();
    EXPECT_TRUE(presenter.boxes.empty()) << presenter.texts().join('|').toStdString();
    EXPECT_TRUE(j.MemoMensagem->toPlainText().endsWith(QString::fromUtf8("Fim - Verificação Concluída!")));
    EXPECT_TRUE(j.BtnErro->isVisible());
    EXPECT_FALSE(j.BtnParar->isVisible());
    EXPECT_TRUE(j.BtnConfirmar->isEnabled());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE DT_CMPT = '202403' AND ST_ATENDIMENTO = '1'"), 1);

    // "&Parar" asks, and Yes stops before the next record: nothing of the run stays.
    dm.QIRO01().execute("UPDATE TB_ATENDIMENTO SET ST_ATENDIMENTO = '0'");
    dm.QIRO01().transaction().commit();
    presenter.answer(MessageButton::Yes);
    QTimer::singleShot(0, &j, [&j] { j.BtnParar->click(); });
    j.BtnConfirmar->click();
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, QString::fromUtf8("DESEJA INTERROMPER A VERIFICAÇÃO DE PENDÊNCIA?"));
    EXPECT_EQ(presenter.boxes[0].title, QString::fromUtf8("Confirmação"));
    EXPECT_TRUE(j.MemoMensagem->toPlainText().contains(QString::fromUtf8("PROCESSO INTERROMPIDO PELO USUÁRIO!")));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE DT_CMPT = '202403' AND ST_ATENDIMENTO <> '0'"), 0);
}

// A signal in the middle of a verification started from the window: the run stops at its next
// record and rolls back, nothing is asked, and the event loop ends with the signal's status at once.
TEST_F(JanelaVerificacaoTeste, UmSinalNoMeioDaVerificacaoDesfazTudoEEncerraOPrograma)
{
    dm.QIRO01().execute("UPDATE TB_ATENDIMENTO SET ST_ATENDIMENTO = '0'");
    dm.QIRO01().transaction().commit();
    TFrmConsistirProducao j(dm);
    ASSERT_TRUE(showActive(j));
    j.MskCMPT->setText("032024");
    EncerrarPorSinal();
    QElapsedTimer desdeOSinal;
    QTimer::singleShot(0, &j, [&] {
        // Fires inside the run, between its first records.
        QTimer::singleShot(0, [&] {
            desdeOSinal.start();
            raise(SIGTERM);
        });
        j.BtnConfirmar->click();
    });
    EXPECT_EQ(QApplication::exec(), 143);
    EXPECT_LE(desdeOSinal.elapsed(), 2000);
    EXPECT_TRUE(presenter.boxes.empty()) << presenter.texts().join('|').toStdString();

    // This process stops every statement now: another one reads what stayed.
    dm.DesconectarBancos();
    QProcess isql;
    isql.start("isql-fb", {"-q", "-user", "SYSDBA", dbs.files().main});
    isql.write("SELECT 'ALTERADOS', COUNT(*) FROM TB_ATENDIMENTO WHERE ST_ATENDIMENTO <> '0';\n"
               "SELECT 'ERROS', COUNT(*) FROM TB_CONSISTENCIA;\n");
    isql.closeWriteChannel();
    ASSERT_TRUE(isql.waitForFinished(30000));
    const QString lido = QString::fromUtf8(isql.readAllStandardOutput()).simplified();
    EXPECT_TRUE(lido.contains("ALTERADOS 0") && lido.contains("ERROS 0")) << lido.toStdString();
}

// From the competence, Tab reaches every control of the window in the order it is seen, the
// buttons included, and comes back round.
TEST_F(JanelaVerificacaoTeste, OTabPassaPorTodosOsBotoesNaOrdemEmQueAparecem)
{
    TFrmConsistirProducao j(dm);
    ASSERT_TRUE(showActive(j));
    j.MskCMPT->setText("032024");
    j.BtnConfirmar->click(); // with errors found: "Erros" is shown too
    ASSERT_TRUE(j.BtnErro->isVisible());
    EXPECT_EQ(percursoDoTab(j.MskCMPT, 8), (QStringList{"RbTodos", "BtnOk", "BtnErro", "BtnFechar", "MskCMPT", "RbTodos", "BtnOk", "BtnErro"}));
}
