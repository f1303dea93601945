/*
 * Tests how the program starts. It reads the QIRO01.ibb settings file, connects to its Firebird
 * databases or opens the configuration window, explains in Portuguese why a connection failed, and
 * sets up a network installation through a Firebird server. Inicio builds an Aplicacao over a
 * temporary folder and replaces its run control with ExecucaoGravada, which only counts end and
 * restart requests. It also replaces AbrirConfiguracao with a hook that counts its calls and lets
 * each test act at the moment the window would open. RecordingPresenter returns queued answers to
 * message boxes and file dialogs and records what was shown. The tests that need a separate
 * Firebird server or a network of their own are skipped when that is not available.
 */
#include "shell/Aplicacao.h"
#include "shell/AplicacaoQt.h"
#include "session/ConexaoBanco.h"
#include "shell/FrmConfiguracao.h"
#include "shell/FrmPrincipal.h"
#include "session/OcupanteArquivo.h"
#include "support/FirebirdServer.h"
#include "support/SemRede.h"
#include "support/OwnNetwork.h"
#include "support/RecordingPresenter.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <ibase.h>

namespace {

// Counts the end and restart requests instead of carrying them out; both set encerrando_, so after
// either one the run is flagged as ending.
class ExecucaoGravada : public ControleExecucao
{
public:
    void Encerrar() override
    {
        ++encerrar;
        encerrando_ = true;
    }
    void Reiniciar() override
    {
        ++reiniciar;
        encerrando_ = true;
    }
    int encerrar = 0;
    int reiniciar = 0;
};

// Builds a settings file as the program reads it, with CRLF line ends. The three-argument arg
// fills %1, %2 and %3 with path, password and address, and the second arg fills %4 with the mode.
// In these tests mode 0 is the Local set-up and mode 1 is a network client. The defaults give a
// first-start file: localhost, mode 0, the program's own password.
QByteArray ibb(const QString& caminho, const QString& ip = "localhost", int modo = 0, const QString& senha = "pluvianes")
{
    return QStringLiteral("[DB]\r\nPATH=%1\r\nUSER_NAME=SYSDBA\r\nPASSWORD=%2\r\nIP=%3\r\n[CONFIGURACAO]\r\nEXIBIR=1\r\nSISTEMALOCAL=%4\r\n")
        .arg(caminho, senha, ip)
        .arg(modo)
        .toUtf8();
}

// Used to compare the settings file before and after an action; a file that cannot be opened gives
// an empty result.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The first part of every connection failure box; the tests add a blank line, "MOTIVO: " and the
// reason after it.
const QString semConexao = QString::fromUtf8("NÃO FOI POSSÍVEL A CONEXÃO COM O BANCO DE DADOS.\r\n"
                                             "FAVOR INDIQUE O CAMINHO DO BANCO DE DADOS NA TELA DE CONFIGURAÇÃO!");

// Wraps an Aplicacao for one start in the given folder, and records what happens when the
// configuration window would open.
struct Inicio
{
    explicit Inicio(const QString& pasta)
        : app(pasta, pasta + "/qiro01")
    {
        // The raw pointer is taken before the move hands ownership to app, so it stays valid for
        // as long as app lives.
        auto e = std::make_unique<ExecucaoGravada>();
        execucao = e.get();
        app.DefinirExecucao(std::move(e));
        // Captures this, so the hook always refers to this Inicio's counters and app.
        app.AbrirConfiguracao = [this] {
            ++configuracoes;
            conectadoAoConfigurar = app.DM().Conectado();
            if (aoConfigurar)
                aoConfigurar();
        };
    }
    Aplicacao app;
    ExecucaoGravada* execucao;
    int configuracoes = 0;
    // Starts as true, so a false value proves the hook ran while the data module was not
    // connected.
    bool conectadoAoConfigurar = true;
    std::function<void()> aoConfigurar;
};

} // namespace

TEST(Inicio, FirstStartOpensTheConfigurationBeforeAnyConnection)
{
    TempFolder pasta;
    RecordingPresenter presenter;
    Inicio i(pasta.path());
    // Ending from inside the window, as its close button would, makes Iniciar give up and return
    // false.
    i.aoConfigurar = [&] { i.execucao->Encerrar(); }; // "&Fechar"
    EXPECT_FALSE(i.app.Iniciar());
    EXPECT_EQ(i.configuracoes, 1);
    EXPECT_FALSE(i.conectadoAoConfigurar);
    // The first start writes the settings file before it asks anything, and it shows no message
    // box.
    EXPECT_TRUE(QFile::exists(pasta.file("QIRO01.ibb")));
    EXPECT_TRUE(presenter.boxes.empty());
}

TEST(Inicio, ConnectsAndReadsTheControlRow)
{
    TestDatabases dbs;
    TempFolder pasta;
    pasta.write("QIRO01.ibb", ibb(dbs.files().main));
    RecordingPresenter presenter;
    Inicio i(pasta.path());
    ASSERT_TRUE(i.app.Iniciar());
    EXPECT_EQ(i.configuracoes, 0);
    // The control row of the main test database holds "000000" as its competence, and the
    // connection date is today's.
    EXPECT_EQ(i.app.DM().CompetenciaTabela, "000000");
    EXPECT_EQ(i.app.DM().DataConexao, QDate::currentDate());
    // A Local set-up passes the path unprefixed, with no server address in front of it.
    EXPECT_EQ(i.app.DM().QIRO01().params().database, dbs.files().main);

    // On a network client backup and restore only warn; on the server they do not.
    i.app.DM().SistemaLocal = 1;
    i.app.Principal().ExecutarComando(Comando::CopiaSeguranca);
    i.app.Principal().ExecutarComando(Comando::Restaurar);
    EXPECT_EQ(presenter.texts(), (QStringList{QString::fromUtf8("BACKUP SÓ PODE SER REALIZADO POR MEIO DO SERVIDOR!"),
                                              QString::fromUtf8("RESTAURAÇÃO SÓ PODE SER REALIZADA POR MEIO DO SERVIDOR!")}));
    // The second box, about restore, must carry the warning icon.
    EXPECT_EQ(presenter.boxes[1].icon, MessageIcon::Warning);
    // The Configurações command goes through the same AbrirConfiguracao hook that the start uses.
    i.app.Principal().ExecutarComando(Comando::Configuracoes);
    EXPECT_EQ(i.configuracoes, 1);
}

TEST(Inicio, AFolderWithoutTheDatabasesGetsOneChanceToBeCorrected)
{
    TestDatabases dbs;
    TempFolder pasta;
    // The configured folder BANCO does not exist, so no database can be found there.
    pasta.write("QIRO01.ibb", ibb(pasta.file("BANCO/QIRO01.FDB")));
    // Each pass builds its own presenter and Inicio, so the counts start from zero. Without a
    // correction the start fails; when the hook points CaminhoBanco at the real database, the
    // retry after the window succeeds. Either way the window opens once and one box is shown.
    for (bool corrige : {false, true}) {
        RecordingPresenter presenter;
        Inicio i(pasta.path());
        if (corrige)
            i.aoConfigurar = [&] { i.app.DM().CaminhoBanco = dbs.files().main; };
        EXPECT_EQ(i.app.Iniciar(), corrige);
        EXPECT_EQ(i.configuracoes, 1);
        ASSERT_EQ(presenter.boxes.size(), 1u);
        // The program's words, then why in the user's: here, no database in that folder, and the
        // program never makes one, so it names what does.
        EXPECT_EQ(presenter.boxes[0].text.toStdString(),
                  (semConexao + "\r\n\r\nMOTIVO: ARQUIVO NÃO ENCONTRADO NA PASTA INDICADA (" + pasta.file("BANCO/QIRO01TABS.FDB")
                   + "). PARA CRIAR OS BANCOS DESSA INSTALAÇÃO: qiro01-setup --pasta " + pasta.path())
                      .toStdString());
        EXPECT_EQ(presenter.boxes[0].title, "AVISO");
        EXPECT_EQ(presenter.boxes[0].icon, MessageIcon::None);
        EXPECT_EQ(presenter.boxes[0].buttons, std::vector<MessageButton>{MessageButton::Ok});
    }
}

// Connects through a real Firebird server, with the address in the IP field and mode 1.
TEST(Inicio, NetworkInstallationThroughAFirebirdServer)
{
    FirebirdServer servidor;
    SKIP_WITHOUT_NETWORK(servidor.problem());
    TestDatabases dbs;
    TempFolder pasta;
    struct Case
    {
        QString ip;
        QString senha;
        bool conecta;
        QString motivo;
    };
    // Three cases: the right password connects. A wrong password is refused by the server. A port
    // that is not the test server's (65001 when the server is on 65000, otherwise 65000) is one
    // where nothing answers.
    for (const Case& c : std::vector<Case>{
             {servidor.host(), "pluvianes", true, {}},
             {servidor.host(), "errada", false, QString::fromUtf8("USUÁRIO OU SENHA RECUSADOS PELO SERVIDOR.")},
             {QStringLiteral("127.0.0.1/%1").arg(servidor.port() == 65000 ? 65001 : 65000), "pluvianes", false,
              QString::fromUtf8("O SERVIDOR NÃO RESPONDE: VERIFIQUE O NOME OU IP, A PORTA E SE O FIREBIRD ESTÁ EM EXECUÇÃO NELE.")}}) {
        pasta.write("QIRO01.ibb", ibb(dbs.files().main, c.ip, 1, c.senha));
        RecordingPresenter presenter;
        Inicio i(pasta.path());
        // On failure, streams the address, the password and the last connection error.
        EXPECT_EQ(i.app.Iniciar(), c.conecta) << c.ip.toStdString() << " " << c.senha.toStdString() << " " << i.app.DM().UltimoErroConexao().toStdString();
        if (c.conecta) {
            // Through a server, the database parameter is the address, a colon and the path as the
            // server sees it.
            EXPECT_EQ(i.app.DM().QIRO01().params().database, c.ip + ":" + dbs.files().main);
            EXPECT_EQ(i.app.DM().QIRO01().selectValue("SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS "
                                                      "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION")
                          .toString(),
                      "TCPv4");
        } else {
            EXPECT_EQ(presenter.texts(), QStringList{semConexao + "\r\n\r\nMOTIVO: " + c.motivo});
        }
    }
}

namespace {

// Shows the configuration window over a data module that has read a Local settings file pointing
// at /dados/QIRO01.FDB.
class ConfiguracaoJanelaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        arquivo = pasta.write("QIRO01.ibb", ibb("/dados/QIRO01.FDB"));
        dm.LerConfiguracao();
        janela = std::make_unique<TFrmConfiguracao>(dm, execucao);
        janela->show();
    }
    // Finds a child widget by object name and type; findChild returns null when there is none of
    // that name and type.
    template <typename T>
    T* w(const char* nome)
    {
        return janela->findChild<T*>(nome);
    }

    TempFolder pasta;
    QString arquivo;
    // Declared after pasta, which its initialiser uses; janela is declared last so it is destroyed
    // before dm and execucao, which it refers to.
    TDMQIRO01 dm{pasta.path()};
    ExecucaoGravada execucao;
    RecordingPresenter presenter;
    std::unique_ptr<TFrmConfiguracao> janela;
};

} // namespace

TEST_F(ConfiguracaoJanelaTest, ShowsTheFileAndSwitchesModes)
{
    EXPECT_TRUE(w<QRadioButton>("RbLocal")->isChecked());
    EXPECT_EQ(w<QLineEdit>("EdtServidor")->text(), "localhost");
    EXPECT_FALSE(w<QLineEdit>("EdtServidor")->isEnabled());
    EXPECT_EQ(w<QLineEdit>("EdtCaminho")->text(), "/dados/QIRO01.FDB");
    EXPECT_EQ(w<QLineEdit>("EdtSenha")->echoMode(), QLineEdit::Password);
    // Rede empties the server field and enables it, and going back to Local puts localhost back.
    w<QRadioButton>("RbRede")->click();
    EXPECT_TRUE(w<QLineEdit>("EdtServidor")->isEnabled());
    EXPECT_EQ(w<QLineEdit>("EdtServidor")->text(), "");
    w<QRadioButton>("RbLocal")->click();
    EXPECT_EQ(w<QLineEdit>("EdtServidor")->text(), "localhost");

    // Local: the path is this machine's, chosen in the file dialog; Rede: it is the server's, typed.
    EXPECT_TRUE(w<QLineEdit>("EdtCaminho")->isReadOnly());
    w<QRadioButton>("RbRede")->click();
    EXPECT_FALSE(w<QLineEdit>("EdtCaminho")->isReadOnly());
    EXPECT_FALSE(w<QToolButton>("BtnProcurar")->isEnabled());
    EXPECT_EQ(w<QLineEdit>("EdtCaminho")->text(), "/dados/QIRO01.FDB");
    // In Rede the path is typed, so F1 must not open a file dialog.
    QTest::keyClick(janela.get(), Qt::Key_F1);
    EXPECT_TRUE(presenter.dialogs.empty());
    w<QRadioButton>("RbLocal")->click();
    EXPECT_TRUE(w<QLineEdit>("EdtCaminho")->isReadOnly());

    // The queued path answers the browse dialog. That dialog starts from the current path, and the
    // chosen file comes back with native separators.
    presenter.answerFile("/outro/QIRO01.FDB");
    QTest::mouseClick(w<QToolButton>("BtnProcurar"), Qt::LeftButton);
    ASSERT_EQ(presenter.dialogs.size(), 1u);
    EXPECT_EQ(presenter.dialogs[0].title, QString::fromUtf8("Localização"));
    EXPECT_EQ(presenter.dialogs[0].initialPath, "/dados/QIRO01.FDB");
    EXPECT_EQ(w<QLineEdit>("EdtCaminho")->text(), QDir::toNativeSeparators("/outro/QIRO01.FDB"));
}

TEST_F(ConfiguracaoJanelaTest, ConfirmingWritesOnlyAfterEveryCheckAndRestarts)
{
    const QByteArray antes = readAll(arquivo);
    // Rede with an empty server field is stopped by a warning before any question is asked.
    w<QRadioButton>("RbRede")->click();
    QTest::mouseClick(w<QPushButton>("BtnConfirmar"), Qt::LeftButton);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, QString::fromUtf8("CAMPO SERVIDOR NÃO PREENCHIDO!"));
    EXPECT_EQ(presenter.boxes[0].icon, MessageIcon::Warning);

    QTest::keyClicks(w<QLineEdit>("EdtServidor"), "  127.0.0.1/1 ");
    // Answering No to the confirmation question leaves the file untouched, the window open and no
    // restart.
    presenter.answer(MessageButton::No);
    QTest::mouseClick(w<QPushButton>("BtnConfirmar"), Qt::LeftButton);
    EXPECT_EQ(presenter.boxes.back().title, "AVISO");
    EXPECT_EQ(presenter.boxes.back().icon, MessageIcon::Question);
    EXPECT_EQ(readAll(arquivo), antes);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(execucao.reiniciar, 0);

    // Nothing answers at that address: the connection test says why and the window asks whether to
    // keep the values anyway; No keeps the window open, Yes writes and restarts.
    presenter.boxes.clear();
    // Yes confirms; port 1 answers nothing, so the connection test fails. No then refuses to keep
    // the values, and the second box had No preselected.
    presenter.answer(MessageButton::Yes);
    presenter.answer(MessageButton::No);
    QTest::mouseClick(w<QPushButton>("BtnConfirmar"), Qt::LeftButton);
    ASSERT_EQ(presenter.boxes.size(), 2u);
    EXPECT_EQ(presenter.boxes[1].text.toStdString(),
              "NÃO FOI POSSÍVEL A CONEXÃO COM O BANCO DE DADOS COM ESTA CONFIGURAÇÃO.\r\nMOTIVO: O SERVIDOR NÃO RESPONDE: "
              "VERIFIQUE O NOME OU IP, A PORTA E SE O FIREBIRD ESTÁ EM EXECUÇÃO NELE.\r\n\r\n"
              "DESEJA GRAVAR A CONFIGURAÇÃO MESMO ASSIM?");
    EXPECT_EQ(presenter.boxes[1].preselected, MessageButton::No);
    EXPECT_EQ(readAll(arquivo), antes);
    EXPECT_EQ(execucao.reiniciar, 0);

    // Yes to both questions writes mode 1 with the trimmed server, keeps the path and the default
    // password, updates dm, restarts once and accepts the dialog.
    presenter.answer(MessageButton::Yes);
    presenter.answer(MessageButton::Yes);
    QTest::mouseClick(w<QPushButton>("BtnConfirmar"), Qt::LeftButton);
    EXPECT_EQ(readAll(arquivo), ibb("/dados/QIRO01.FDB", "127.0.0.1/1", 1));
    EXPECT_EQ(execucao.reiniciar, 1);
    EXPECT_EQ(dm.Servidor, "127.0.0.1/1");
    EXPECT_EQ(dm.SistemaLocal, 1);
    EXPECT_EQ(janela->result(), QDialog::Accepted);
}

TEST_F(ConfiguracaoJanelaTest, ASettingThatCannotBeWrittenIsNotThrownAway)
{
    QFile::remove(arquivo);
    // A folder at the settings file's path makes the write fail.
    QDir().mkpath(arquivo); // a folder where the file should be
    presenter.answer(MessageButton::Yes);
    presenter.answer(MessageButton::Yes); // kept although /dados holds no database
    QTest::mouseClick(w<QPushButton>("BtnConfirmar"), Qt::LeftButton);
    // The error box comes last; with no restart and the window still open, the typed values are
    // still there to correct.
    EXPECT_EQ(presenter.boxes.back().title, "ERRO");
    EXPECT_EQ(execucao.reiniciar, 0);
    EXPECT_TRUE(janela->isVisible());
}

TEST_F(ConfiguracaoJanelaTest, ClosingEndsTheProgram)
{
    // Closing ends the program and never restarts it.
    QTest::mouseClick(w<QPushButton>("BtnFechar"), Qt::LeftButton);
    EXPECT_EQ(execucao.encerrar, 1);
    EXPECT_EQ(execucao.reiniciar, 0);
}

// The file, print and preview dialogs are Qt's own: without its translations they speak English.
TEST(Inicio, QtsOwnDialogsSpeakPortuguese)
{
    // The translations must install on the running application before Qt's own texts can be
    // checked.
    ASSERT_TRUE(InstalarTraducoesQt(*qApp));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:").toStdString(), "Procurar em:");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:").toStdString(), "&Nome do arquivo:");
    EXPECT_EQ(QCoreApplication::translate("QPrintPreviewDialog", "Print Preview").toStdString(), "Visualizar impressão");
}

// Every connection failure used to send the user to the path; the reason is now told in words.
TEST(Inicio, AFailedConnectionSaysWhyInPortuguese)
{
    // Each case is a Firebird error (its text, its status codes and the system error number) and
    // the reason the user should read.
    const struct
    {
        std::vector<long> codigos;
        int erroSistema;
        const char* texto;
        const char* motivo;
    } casos[] = {
        {{isc_login}, 0, "Your user name and password are not defined", "USUÁRIO OU SENHA RECUSADOS PELO SERVIDOR."},
        {{isc_network_error, isc_net_connect_err}, ECONNREFUSED, "Unable to complete network request to host",
         "O SERVIDOR NÃO RESPONDE: VERIFIQUE O NOME OU IP, A PORTA E SE O FIREBIRD ESTÁ EM EXECUÇÃO NELE."},
        {{isc_io_error, isc_io_open_err}, ENOENT, "I/O error during \"open\" operation for file \"/d/QIRO01.FDB\"",
         "ARQUIVO NÃO ENCONTRADO NA PASTA INDICADA (/d/QIRO01.FDB)."},
        {{isc_io_error, isc_io_open_err}, EACCES, "I/O error during \"open\" operation for file \"/d/QIRO01.FDB\"",
         "SEM PERMISSÃO PARA ABRIR O ARQUIVO OU SUA PASTA (/d/QIRO01.FDB)."},
        {{isc_bad_db_format}, 0, "file /d/QIRO01.FDB is not a valid database",
         "O ARQUIVO NÃO É UM BANCO DE DADOS (/d/QIRO01.FDB)."},
        {{isc_att_shutdown}, 0, "connection shutdown", "A CONEXÃO COM O SERVIDOR FOI PERDIDA."},
        {{isc_connect_reject}, 0, "connection rejected by remote interface",
         "O ENDEREÇO RECUSOU A CONEXÃO: VERIFIQUE SE O NOME OU IP E A PORTA SÃO OS DO SERVIDOR FIREBIRD 3."},
        {{335544569}, 0, "Dynamic SQL Error", "Dynamic SQL Error"},
    };
    // The same open error gives a different reason for ENOENT than for EACCES, and a code the
    // table does not know keeps the error's own text.
    for (const auto& c : casos) {
        const db::Error erro(QString::fromUtf8(c.texto), c.codigos, c.erroSistema);
        EXPECT_EQ(MotivoFalhaConexao(erro).toStdString(), c.motivo);
    }
}

// A file that is no database of this program is no reason to end with Firebird's English text: the
// user is told and gets the configuration window.
TEST(Inicio, AFileThatIsNotThisProgramsDatabaseIsSaidSo)
{
    TestDatabases dbs;
    TempFolder pasta;
    const struct
    {
        std::function<void(const QString& pastaBanco)> preparar;
        const char* motivo;
    } casos[] = {
        // The reference database where the main one should be: a database, but without TB_CONTROLE.
        {[&](const QString& p) {
             QFile::copy(dbs.files().reference, QDir(p).filePath("QIRO01.FDB"));
             QFile::copy(dbs.files().reference, QDir(p).filePath("QIRO01TABS.FDB"));
         },
         "O ARQUIVO INDICADO NÃO É UM BANCO DE DADOS DO QIRO-01 (NÃO TEM A TABELA TB_CONTROLE)."},
        {[&](const QString& p) {
             QFile::copy(dbs.files().main, QDir(p).filePath("QIRO01.FDB"));
             QFile f(QDir(p).filePath("QIRO01TABS.FDB"));
             f.open(QIODevice::WriteOnly);
             f.write(QByteArray(16384, 'x'));
         },
         "O ARQUIVO NÃO É UM BANCO DE DADOS ("},
    };
    // Each case gets its own folder, B1 and B2, so no file from one case reaches the other.
    int n = 0;
    for (const auto& c : casos) {
        const QString banco = pasta.file(QStringLiteral("B%1").arg(++n));
        QDir().mkpath(banco);
        c.preparar(banco);
        pasta.write("QIRO01.ibb", ibb(QDir(banco).filePath("QIRO01.FDB")));
        RecordingPresenter presenter;
        Inicio i(pasta.path());
        EXPECT_FALSE(i.app.Iniciar());
        EXPECT_EQ(i.configuracoes, 1);
        ASSERT_EQ(presenter.boxes.size(), 1u);
        // Compared by prefix only, because the file's path follows the reason.
        EXPECT_TRUE(presenter.boxes[0].text.startsWith(semConexao + "\r\n\r\nMOTIVO: " + QString::fromUtf8(c.motivo)))
            << presenter.boxes[0].text.toStdString();
        // A rejected file must leave the data module without a connection.
        EXPECT_FALSE(i.app.DM().Conectado());
    }
}

// The network set-up of the README, the workstation done from the configuration window alone: the
// program on the server machine works "Local" through that machine's Firebird server, never taking
// the files for itself, and a workstation configured for "Rede" works on the same databases at
// the same time.
TEST(Inicio, AServerMachineAndAWorkstationWorkAtOnce)
{
    FirebirdServer servidor;
    SKIP_WITHOUT_NETWORK(servidor.problem());
    TestDatabases dbs;
    TempFolder noServidor;
    TempFolder estacao;
    RecordingPresenter presenter;

    // This machine's server is the one of the test, on a port of its own.
    noServidor.write("QIRO01.ibb", ibb(dbs.files().main, servidor.host(), 0));
    Inicio programaServidor(noServidor.path());
    ASSERT_TRUE(programaServidor.app.Iniciar()) << presenter.texts().join(" | ").toStdString();
    TDMQIRO01& dmServidor = programaServidor.app.DM();
    EXPECT_EQ(dmServidor.ServidorConectado(), servidor.host());

    // The workstation's first start opens the configuration window; the installer types it in.
    Inicio primeiroInicio(estacao.path());
    // The hook drives a real configuration window with its own ExecucaoGravada, as an installer
    // would type it in.
    primeiroInicio.aoConfigurar = [&] {
        ExecucaoGravada execucao;
        TFrmConfiguracao janela(primeiroInicio.app.DM(), execucao);
        janela.show();
        janela.findChild<QRadioButton*>("RbRede")->click();
        const auto digitar = [&](const char* campo, const QString& texto) {
            auto* e = janela.findChild<QLineEdit*>(campo);
            // Selecting first makes the typed text replace the field's value instead of adding to
            // it.
            e->selectAll();
            QTest::keyClicks(e, texto);
        };
        digitar("EdtServidor", servidor.host());
        digitar("EdtUsuario", TestDatabases::user);
        digitar("EdtSenha", TestDatabases::password);
        digitar("EdtCaminho", dbs.files().main); // the path as the server sees it
        // A single Yes is queued, for the confirmation question; a failed connection test would
        // need a second answer.
        presenter.answer(MessageButton::Yes);
        QTest::mouseClick(janela.findChild<QPushButton*>("BtnConfirmar"), Qt::LeftButton);
        EXPECT_EQ(execucao.reiniciar, 1);
        // The window's restart goes to its own counter, so the Inicio's control is told as well,
        // and Iniciar then returns false.
        primeiroInicio.execucao->Reiniciar();
    };
    EXPECT_FALSE(primeiroInicio.app.Iniciar());
    // Only the question was asked: the connection test passed.
    EXPECT_EQ(presenter.texts(), QStringList{QString::fromUtf8("O SISTEMA SERÁ FECHADO APÓS A APLICAÇÃO DAS CONFIGURAÇÕES!\r\n"
                                                               "CONFIRMA A CONFIGURAÇÃO?")});

    // The restarted workstation connects through the server while the server machine's program runs.
    Inicio programaEstacao(estacao.path());
    ASSERT_TRUE(programaEstacao.app.Iniciar()) << presenter.texts().join(" | ").toStdString();
    TDMQIRO01& dmEstacao = programaEstacao.app.DM();
    EXPECT_EQ(dmEstacao.SistemaLocal, 1);
    EXPECT_EQ(dmEstacao.ServidorConectado(), servidor.host());

    // Each side inserts and commits while the other is still connected; both connections then see
    // both rows.
    dmServidor.QIRO01().execute("INSERT INTO TB_PACIENTE (NU_PRONTUARIO, NO_PACIENTE) VALUES ('000000000001', 'DO SERVIDOR')");
    dmServidor.QIRO01().transaction().commitRetaining();
    dmEstacao.QIRO01().execute("INSERT INTO TB_PACIENTE (NU_PRONTUARIO, NO_PACIENTE) VALUES ('000000000002', 'DA ESTACAO')");
    dmEstacao.QIRO01().transaction().commitRetaining();
    for (TDMQIRO01* dm : {&dmServidor, &dmEstacao})
        EXPECT_EQ(dm->QIRO01().selectValue("SELECT LIST(NO_PACIENTE, ',') FROM (SELECT NO_PACIENTE FROM TB_PACIENTE ORDER BY 1)").toString(),
                  "DA ESTACAO,DO SERVIDOR");
}

namespace {

// A machine whose Firebird server belongs to another program: it answers on Firebird's own port of
// this machine with another SYSDBA password (here in a network of the test's own). The
// installation's settings are the first-start ones: Local, the program's password.
class LocalBesideAServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skips the test when a network of its own cannot be entered; the server then takes port
        // 3050 with a password that is not the program's.
        SKIP_WITHOUT_NETWORK(enterOwnNetwork());
        servidor = std::make_unique<FirebirdServer>(3050, senhaDoServidor);
        ASSERT_TRUE(servidor->problem().isEmpty()) << servidor->problem().toStdString();
        programa.write("QIRO01.ibb", ibb(dbs.files().main));
    }

    // Exit code and standard error text of one command-line run; -1 until a run fills it.
    struct Saida
    {
        int codigo = -1;
        QString erro;
    };
    // The command line, as a schedule runs it.
    Saida cli(const QStringList& argumentos)
    {
        QProcess p;
        p.start(QStringLiteral(QIRO_CLI_PROGRAMA), QStringList{"--pasta", programa.path()} + argumentos);
        // Waits up to 120000 ms, two minutes, for the command to end.
        p.waitForFinished(120000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    }

    const QString senhaDoServidor = QStringLiteral("outra-senha");
    TestDatabases dbs;
    TempFolder programa;
    std::unique_ptr<FirebirdServer> servidor;
};

} // namespace

TEST_F(LocalBesideAServer, AServerThatRefusesThePasswordLeavesTheFilesToTheEmbeddedEngine)
{
    // The server refuses the program's password, yet the backup succeeds on the files.
    const Saida backup = cli({"backup"});
    EXPECT_EQ(backup.codigo, 0) << backup.erro.toStdString();

    RecordingPresenter presenter;
    Inicio programaJanela(programa.path());
    ASSERT_TRUE(programaJanela.app.Iniciar()) << presenter.texts().join(" | ").toStdString();
    EXPECT_TRUE(presenter.boxes.empty()) << presenter.texts().join(" | ").toStdString();
    // An empty ServidorConectado means the start went through the embedded engine, with no box
    // shown.
    EXPECT_EQ(programaJanela.app.DM().ServidorConectado(), "");
}

TEST_F(LocalBesideAServer, WithTheServersPasswordTheProgramGoesThroughTheServer)
{
    // With the server's password the Local set-up connects through the server at localhost.
    programa.write("QIRO01.ibb", ibb(dbs.files().main, "localhost", 0, senhaDoServidor));
    RecordingPresenter presenter;
    Inicio programaJanela(programa.path());
    ASSERT_TRUE(programaJanela.app.Iniciar()) << presenter.texts().join(" | ").toStdString();
    EXPECT_EQ(programaJanela.app.DM().ServidorConectado(), "localhost");
}

// Workstations work on the files through the server: the embedded engine cannot take them, and the
// user is told who holds them and what the server answered, which leads to the settings, not to
// the path.
TEST_F(LocalBesideAServer, FilesTheServerHoldsAreNamedAndLeadToTheSettings)
{
    db::Connection estacao;
    // This connection keeps the database open in the server, so the embedded engine cannot take
    // the files.
    estacao.open({"localhost:" + dbs.files().main, TestDatabases::user, senhaDoServidor});

    const Saida backup = cli({"backup"});
    EXPECT_EQ(backup.codigo, 1);
    // The command line's error must name the server holding the files, give the server's answer
    // and point to the settings menu.
    for (const char* trecho : {"OS BANCOS DE DADOS ESTÃO ABERTOS PELO SERVIDOR FIREBIRD DESTA MÁQUINA (firebird",
                               "USUÁRIO OU SENHA RECUSADOS PELO SERVIDOR.", "MANUTENÇÃO → CONFIGURAÇÕES"})
        EXPECT_TRUE(backup.erro.contains(QString::fromUtf8(trecho))) << backup.erro.toStdString();

    RecordingPresenter presenter;
    Inicio programaJanela(programa.path());
    EXPECT_FALSE(programaJanela.app.Iniciar());
    EXPECT_EQ(programaJanela.configuracoes, 1);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_TRUE(presenter.boxes[0].text.startsWith(QString::fromUtf8("OS BANCOS DE DADOS ESTÃO ABERTOS PELO SERVIDOR")))
        << presenter.boxes[0].text.toStdString();
    // The box leads to the settings and never mentions the path.
    EXPECT_FALSE(presenter.boxes[0].text.contains("CAMINHO"));
}

// A Firebird process of this machine that keeps the engine's start-up lock (one stuck in its own
// shutdown) would hold every program that starts the engine after it, without a word: the program
// waits a while, then names the lock and who holds it.
TEST(Inicio, AnEngineLockHeldByAnotherProcessIsNamedNotWaitedForForever)
{
    TestDatabases dbs;
    // Opening and closing the main database starts the engine, which leaves its fb_init lock file
    // in the FIREBIRD_LOCK folder.
    dbs.openMain()->close(); // the engine is up, and its start-up lock file is there
    const QString trava = QDir(QFile::decodeName(qgetenv("FIREBIRD_LOCK"))).filePath("fb_init");
    ASSERT_TRUE(QFile::exists(trava));
    QProcess outro;
    // Holds an exclusive lock on that file for up to 60 seconds in a separate process.
    outro.start("flock", {"--no-fork", "-x", trava, "sleep", "60"});
    ASSERT_TRUE(outro.waitForStarted());
    // Polls up to 100 times, 50 ms apart (5 seconds in all), until the holder of the lock can be
    // seen.
    for (int i = 0; i < 100 && !OcupanteDoArquivo(trava); ++i)
        QThread::msleep(50);

    try {
        // A 300 ms wait must end in a db::Error; 300 ms is under one whole second, which is why
        // the message reads "0 SEGUNDOS".
        AguardarMotorLivre(std::chrono::milliseconds(300));
        ADD_FAILURE() << "the lock held by another process was not told";
    } catch (const db::Error& e) {
        EXPECT_EQ(MotivoFalhaConexao(e),
                  QString::fromUtf8("O MOTOR DO FIREBIRD DESTA MÁQUINA ESTÁ TRAVADO HÁ MAIS DE 0 SEGUNDOS POR OUTRO PROCESSO (%1): A "
                                    "TRAVA %2 NÃO FOI LIBERADA. ENCERRE ESSE PROCESSO E TENTE DE NOVO.")
                      .arg(OcupanteDoArquivo(trava)->descricao(), trava));
    }
    // Once the holder is killed and gone, the same wait must return without an error.
    outro.kill();
    outro.waitForFinished();
    EXPECT_NO_THROW(AguardarMotorLivre(std::chrono::milliseconds(300)));
}
