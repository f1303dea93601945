/*
 * Tests TFrmPrincipal, the main window, over the database and message presenter supplied by
 * DataModuleTest. Its state depends on the order of calls. VerificarEstabelecimento reads
 * TB_ESTABELECIMENTO, warns through the presenter when it is empty, and restricts the commands;
 * HabilitarComandos reads it again after a save. Every command goes through ExecutarComando, whose
 * handlers the tests replace with DefinirComando. VerificarVersao's upgrade and backup steps are
 * replaced by the AbrirAtualizacao and IniciarBackup lambdas. The presenter records message boxes
 * instead of showing them and can be given the answer to return.
 */
#include "shell/FrmPrincipal.h"
#include "ui/WindowTesting.h"
#include "support/DataModuleTest.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class PrincipalTest : public DataModuleTest
{
protected:
    // Stores the system version in TB_CONTROLE and commits it, so a TFrmPrincipal built afterwards
    // reads this value.
    void definirVersao(const QString& v)
    {
        dm.QIRO01().execute("UPDATE TB_CONTROLE SET NU_VERSAO_SISTEMA = :V", {{"V", v}});
        dm.QIRO01().transaction().commit();
    }

};

} // namespace

TEST_F(PrincipalTest, WithoutEstablishmentOnlyItsRegisterHelpAndTwoButtonsStayUsable)
{
    TFrmPrincipal janela(dm);
    janela.VerificarEstabelecimento();
    // With no row in TB_ESTABELECIMENTO, exactly one box is expected: the warning.
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, QString::fromUtf8("É NECESSÁRIO CADASTRAR O HOSPITAL!"));
    EXPECT_EQ(presenter.boxes[0].title, "AVISO");
    EXPECT_EQ(presenter.boxes[0].icon, MessageIcon::Warning);

    // Only the Cadastro menu, Ajuda, Verificar Pendência and Sair stay usable. The same list is
    // reused after the insert to check that every entry turns enabled.
    const std::vector<std::pair<const char*, bool>> botoes = {
        {"MnuCadastro", true},          {"MnuProducao", false},          {"MnuRelatorios", false},
        {"MnuConsulta", false},         {"MnuManutencao", false},        {"MnuAjuda", true},
        {"BtnAtendimentoIndividualizado", false}, {"BtnAtendimentoConsolidado", false}, {"BtnImportarRemessa", false},
        {"BtnVerificarPendencia", true}, {"BtnGerarRemessa", false},     {"BtnCopiaSeguranca", false},
        {"BtnSair", true}};
    for (const auto& [nome, habilitado] : botoes)
        EXPECT_EQ(janela.Botao(nome)->isEnabled(), habilitado) << nome;
    for (const auto& [nome, habilitado] : std::vector<std::pair<const char*, bool>>{
             {"CadastroEstabelecimento", true}, {"CadastroAtendimentoConsolidado", false},
             {"CadastroAtendimentoIndividualizado", false}, {"CadastroPaciente", false}})
        EXPECT_EQ(janela.Acao(nome)->isEnabled(), habilitado) << nome;
    // Status panel 2 shows the version. Panel 4 shows code and name joined by " - ", which is just
    // the separator while both are empty.
    EXPECT_EQ(janela.TextoStatus(2), QString::fromUtf8("VERSÃO: 20.33"));
    EXPECT_EQ(janela.TextoStatus(4), " - ");
    EXPECT_EQ(janela.Botao("BtnCopiaSeguranca")->text(), QString::fromUtf8("Cópia de\nSegurança"));

    // Saving the establishment unlocks everything at once.
    dm.QIRO01().execute("INSERT INTO TB_ESTABELECIMENTO (CO_VRAK, NO_ESTABELECIMENTO, CO_MUNICIPIO) "
                        "VALUES ('1234567', 'HOSPITAL SANTA CLARA', '355030')");
    // The window is not told of the insert; HabilitarComandos must read the table again to lift
    // the restrictions and fill panel 4.
    janela.HabilitarComandos();
    for (const auto& [nome, habilitado] : botoes)
        EXPECT_TRUE(janela.Botao(nome)->isEnabled()) << nome;
    EXPECT_TRUE(janela.Acao("CadastroPaciente")->isEnabled());
    EXPECT_EQ(janela.TextoStatus(4), "1234567 - HOSPITAL SANTA CLARA");
}

TEST_F(PrincipalTest, WithEstablishmentNothingIsRestricted)
{
    dm.QIRO01().execute("INSERT INTO TB_ESTABELECIMENTO (CO_VRAK, NO_ESTABELECIMENTO, CO_MUNICIPIO) "
                        "VALUES ('7654321', 'CLÍNICA', '355030')");
    TFrmPrincipal janela(dm);
    janela.VerificarEstabelecimento();
    EXPECT_TRUE(presenter.boxes.empty());
    EXPECT_TRUE(janela.Botao("MnuManutencao")->isEnabled());
    // VerificarEstabelecimento copies the establishment's code into the data module.
    EXPECT_EQ(dm.VrakEstabelecimento, "7654321");
    // Only the prefix is compared, because the rest is the current date.
    EXPECT_EQ(janela.TextoStatus(1).left(6), "Data: ");
}

TEST_F(PrincipalTest, AltAndTheFirstFreeLetterOpenEachTopMenu)
{
    dm.QIRO01().execute("INSERT INTO TB_ESTABELECIMENTO (CO_VRAK, NO_ESTABELECIMENTO, CO_MUNICIPIO) "
                        "VALUES ('7654321', 'CLINICA', '355030')");
    TFrmPrincipal janela(dm);
    janela.VerificarEstabelecimento();
    ASSERT_TRUE(showActive(janela));

    // Each menu's mnemonic is its first letter not already taken: Consulta's C belongs to
    // Cadastro, so it uses O.
    const std::pair<const char*, Qt::Key> menus[] = {{"MnuCadastro", Qt::Key_C},   {"MnuProducao", Qt::Key_P},
                                                     {"MnuRelatorios", Qt::Key_R}, {"MnuConsulta", Qt::Key_O},
                                                     {"MnuManutencao", Qt::Key_M}, {"MnuAjuda", Qt::Key_A}};
    for (const auto& [nome, letra] : menus) {
        QWidget* aberto = nullptr;
        // Whatever popup is active when the timer fires is recorded and closed, so each round
        // starts with no menu open.
        QTimer::singleShot(50, [&aberto] {
            aberto = QApplication::activePopupWidget();
            if (aberto)
                aberto->close();
        });
        QTest::keyClick(&janela, letra, Qt::AltModifier);
        // The wait lets the 50 ms timer fire before the opened popup is compared with the button's
        // menu.
        QTest::qWait(100);
        EXPECT_EQ(aberto, janela.Botao(nome)->menu()) << nome;
    }
}

// The pointer rests on a button, the button's window opens, the pointer moves away while it is up,
// the window closes: the button is not left drawn raised.
TEST_F(PrincipalTest, AButtonIsNotLeftRaisedAfterItsWindowCloses)
{
    TFrmPrincipal janela(dm);
    ASSERT_TRUE(showActive(janela));
    QToolButton* botao = janela.Botao("BtnVerificarPendencia");
    QCursor::setPos(botao->mapToGlobal(botao->rect().center()));
    // The hover attribute is set by hand, because moving the cursor programmatically may not
    // deliver an enter event to the button.
    botao->setAttribute(Qt::WA_UnderMouse);
    // While the command runs, its handler moves the pointer to the window's bottom-left corner,
    // away from the button.
    janela.DefinirComando(Comando::VerificarPendencia, [&] { QCursor::setPos(janela.mapToGlobal(QPoint(5, janela.height() - 5))); });
    QTest::mouseClick(botao, Qt::LeftButton);
    // After the click returns, the window must have cleared the hover attribute and released the
    // button.
    EXPECT_FALSE(botao->testAttribute(Qt::WA_UnderMouse));
    EXPECT_FALSE(botao->isDown());
}

TEST_F(PrincipalTest, VersionCheckOpensTheUpgradeOnlyForOlderOrUnreadableVersions)
{
    // versao goes into TB_CONTROLE and sistemaLocal into the data module. resultadoAtualizacao is
    // what the upgrade hook returns. atualiza and backup say whether the hooks are expected to
    // run, and continua is VerificarVersao's expected result.
    struct Case
    {
        const char* versao;
        int sistemaLocal;
        bool resultadoAtualizacao;
        bool atualiza;
        bool backup;
        bool continua;
    };
    // "2033" and "9999" open nothing. "2032" opens the upgrade and starts a backup of "2032",
    // except when SistemaLocal is 1. A false upgrade result stops the program, yet the backup is
    // still expected. "X1" opens the upgrade but gets no backup of that version.
    for (const Case& c : std::vector<Case>{{"2033", 0, false, false, false, true},
                                           {"9999", 0, false, false, false, true},
                                           {"2032", 0, true, true, true, true},
                                           {"2032", 1, true, true, false, true},
                                           {"2032", 0, false, true, true, false},
                                           {"X1", 0, true, true, false, true}}) {
        definirVersao(c.versao);
        dm.SistemaLocal = c.sistemaLocal;
        TFrmPrincipal janela(dm);
        bool atualizou = false;
        QString backup;
        janela.AbrirAtualizacao = [&] {
            atualizou = true;
            return c.resultadoAtualizacao;
        };
        janela.IniciarBackup = [&](const QString& v) { backup = v; };
        EXPECT_EQ(janela.VerificarVersao(), c.continua) << c.versao;
        EXPECT_EQ(atualizou, c.atualiza) << c.versao;
        EXPECT_EQ(backup == c.versao, c.backup) << c.versao;
    }
}

TEST_F(PrincipalTest, CommandsRunOnceAtATimeAndThoseNotBuiltYetSaySo)
{
    TFrmPrincipal janela(dm);
    int vezes = 0;
    janela.DefinirComando(Comando::CadastroPaciente, [&] {
        ++vezes;
        janela.ExecutarComando(Comando::CadastroPaciente); // a second opening while open is ignored
    });
    janela.Acao("CadastroPaciente")->trigger();
    EXPECT_EQ(vezes, 1);
    int cep = 0;
    // ConsultaCep is not limited to one window, so the handler's second call runs too and the
    // count reaches 2.
    janela.DefinirComando(Comando::ConsultaCep, [&] {
        if (++cep == 1)
            janela.ExecutarComando(Comando::ConsultaCep); // not a single-window command
    });
    janela.Acao("ConsultaCep")->trigger();
    EXPECT_EQ(cep, 2);
    // Neither the ignored reopening nor the nested run shows a box.
    EXPECT_TRUE(presenter.boxes.empty());

    // A menu item or a button whose window does not exist yet answers the click.
    janela.Acao("AjudaLayout")->trigger();
    // A button click goes through the same path as a menu action, so both give the same notice.
    janela.Botao("BtnGerarRemessa")->click();
    // texts() gathers every recorded box's text; the two clicks give two identical notices.
    EXPECT_EQ(presenter.texts(), QStringList(2, QString::fromUtf8("ESTA FUNÇÃO AINDA NÃO ESTÁ DISPONÍVEL NESTA VERSÃO DO QIRO-01!")));
    EXPECT_EQ(presenter.boxes[0].title, "AVISO");
    EXPECT_EQ(presenter.boxes[0].icon, MessageIcon::Information);
}

// A connection lost under the program (a server stopped, a network cable pulled; here the
// attachment is shut down from another one) is found by the next command, which offers to connect
// again or closes the program, instead of running on a dead connection.
TEST_F(PrincipalTest, ACommandAfterALostConnectionOffersToConnectAgain)
{
    TFrmPrincipal janela(dm);
    // The window is shown so the test can see it hidden when the user declines to reconnect.
    janela.show();
    int executado = 0;
    janela.DefinirComando(Comando::CadastroPaciente, [&] {
        ++executado;
        // The handler touches the database, so running it on a dead connection would fail.
        dm.QIRO01().selectValue("SELECT COUNT(*) FROM TB_PACIENTE");
    });
    // Reads this connection's id, opens a second attachment, and deletes that id from
    // MON$ATTACHMENTS, which ends the first attachment in Firebird; the commit makes it take
    // effect.
    const auto derrubar = [&] {
        const db::Value id = dm.QIRO01().selectValue("SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
        auto outra = dbs.openMain();
        outra->execute("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID", {{"ID", id}});
        outra->transaction().commit();
    };
    const QString pergunta =
        QString::fromUtf8("A CONEXÃO COM O BANCO DE DADOS FOI PERDIDA!\r\nDESEJA CONECTAR NOVAMENTE? (NÃO: O SISTEMA SERÁ FECHADO)");

    derrubar();
    // The next box will return Yes, so the window reconnects and then runs the command.
    presenter.answer(MessageButton::Yes);
    janela.ExecutarComando(Comando::CadastroPaciente);
    EXPECT_EQ(presenter.texts(), QStringList{pergunta});
    // The question appears once and the command runs once, on the new connection.
    EXPECT_EQ(executado, 1);
    EXPECT_TRUE(janela.isVisible());

    // Help needs no database: it is not held up.
    presenter.boxes.clear();
    derrubar();
    // The help command shows only its notice, with no connection question, even though the
    // connection has just been dropped again.
    janela.ExecutarComando(Comando::AjudaLayout);
    EXPECT_EQ(presenter.texts(), QStringList{QString::fromUtf8("ESTA FUNÇÃO AINDA NÃO ESTÁ DISPONÍVEL NESTA VERSÃO DO QIRO-01!")});

    presenter.boxes.clear();
    // Answering No leaves the handler unrun and hides the window, which is the program closing.
    presenter.answer(MessageButton::No);
    janela.ExecutarComando(Comando::CadastroPaciente);
    EXPECT_EQ(presenter.texts(), QStringList{pergunta});
    EXPECT_EQ(executado, 1);
    EXPECT_FALSE(janela.isVisible());
}
