/*
 * Tests the configuration layer: TDMQIRO01 reading or creating QIRO01.ibb in a system folder, free
 * functions that read and save the window values, and functions that build connection strings from
 * a server, a path and a mode. Every test works in a temporary folder. A RecordingPresenter
 * collects message boxes so a test can require that none was shown. Expected file contents are
 * compared byte for byte, so key order, CRLF line ends and trimming are all part of what is
 * checked.
 */
#include "session/ConexaoBanco.h"
#include "session/Configuracao.h"
#include "session/DMQIRO01.h"
#include "session/IniFile.h"
#include "support/RecordingPresenter.h"
#include "support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened yields an empty array instead of failing the test here.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

TEST(Configuracao, FirstStartWritesTheSixKeysInOrder)
{
    TempFolder pasta;
    RecordingPresenter presenter;
    TDMQIRO01 dm(pasta.path());
    dm.LerConfiguracao();
    EXPECT_TRUE(dm.PrimeiroInicio());
    // The default database path is BANCO/QIRO01.FDB under the system folder, written with native
    // separators as the file stores it.
    const QString banco = QDir::toNativeSeparators(pasta.file("BANCO/QIRO01.FDB"));
    EXPECT_EQ(readAll(dm.ArquivoConfiguracao()),
              "[DB]\r\nPATH=" + banco.toLatin1() + "\r\nUSER_NAME=SYSDBA\r\nPASSWORD=pluvianes\r\nIP=localhost\r\n"
              "[CONFIGURACAO]\r\nEXIBIR=1\r\nSISTEMALOCAL=0\r\n");
    EXPECT_EQ(dm.CaminhoBanco, banco);
    EXPECT_EQ(dm.Senha, "pluvianes");
    EXPECT_TRUE(presenter.boxes.empty());
    // The password lives in this file: nobody but its owner and the installation's group (the
    // clerks who share the folder) may read it.
    EXPECT_EQ(QFile(dm.ArquivoConfiguracao()).permissions() & (QFile::ReadOther | QFile::ReadGroup | QFile::WriteGroup),
              QFile::ReadGroup | QFile::WriteGroup);

    // A second instance on the same folder finds the file just written, so it is no longer a first
    // start.
    TDMQIRO01 outra(pasta.path());
    outra.LerConfiguracao();
    EXPECT_FALSE(outra.PrimeiroInicio());
}

TEST(Configuracao, ValuesAreTrimmedAndMissingKeysTakeTheirDefaults)
{
    TempFolder pasta;
    // Spaces around keys and values are deliberate. PATH, PASSWORD and EXIBIR are absent, so their
    // defaults must fill in.
    pasta.write("QIRO01.ibb", "[DB]\r\nUSER_NAME =  ANA  \r\nIP=  10.0.0.5 \r\n[CONFIGURACAO]\r\nSISTEMALOCAL= 1\r\n");
    TDMQIRO01 dm(pasta.path());
    dm.LerConfiguracao();
    EXPECT_FALSE(dm.PrimeiroInicio());
    EXPECT_EQ(dm.Usuario, "ANA");
    EXPECT_EQ(dm.Servidor, "10.0.0.5");
    EXPECT_EQ(dm.SistemaLocal, 1);
    EXPECT_EQ(dm.Senha, "pluvianes");
    EXPECT_TRUE(dm.Exibir);
    // The fallback path names no file, but its folder is the installation's database folder.
    EXPECT_EQ(PastaDoBanco(dm.CaminhoBanco, 0, pasta.path()), pasta.file("BANCO"));
}

TEST(Configuracao, AFileThatCannotBeReadOrCreatedIsReportedAndDefaultsStand)
{
    TempFolder pasta;
    // A folder where the file should be: nobody can read it, root included.
    QDir(pasta.path()).mkdir("ILEGIVEL");
    // A directory under the file's name makes the file exist but fail to open, which is the
    // unreadable case. The second case's folder does not exist, so the file cannot be created
    // there.
    QDir(pasta.file("ILEGIVEL")).mkdir("QIRO01.ibb");
    const struct
    {
        QString pastaSistema;
        const char* inicio;
        bool primeiroInicio;
    } casos[] = {
        {pasta.file("ILEGIVEL"), "NÃO FOI POSSÍVEL LER O ARQUIVO DE CONFIGURAÇÃO ", false},
        {pasta.file("NAO_EXISTE"), "NÃO FOI POSSÍVEL CRIAR O ARQUIVO DE CONFIGURAÇÃO ", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.inicio);
        TDMQIRO01 dm(c.pastaSistema);
        const UFuncoes::Aviso aviso = dm.LerConfiguracao();
        EXPECT_TRUE(aviso.texto.startsWith(QString::fromUtf8(c.inicio))) << aviso.texto.toStdString();
        EXPECT_EQ(aviso.titulo, "ERRO");
        EXPECT_EQ(aviso.tipo, TipoMensagem::Erro);
        // Only the missing folder counts as a first start, since the unreadable file does exist.
        EXPECT_EQ(dm.PrimeiroInicio(), c.primeiroInicio);
        EXPECT_EQ(dm.Usuario, "SYSDBA");
        EXPECT_EQ(dm.Senha, "pluvianes");
    }
}

// The command line reads the program's settings but never writes the program's file.
TEST(Configuracao, AFirstStartThatMustNotWriteTakesTheFirstStartValues)
{
    TempFolder pasta;
    TDMQIRO01 dm(pasta.path());
    // With false the reader must not write. It returns no warning and creates no file, yet takes
    // the same values a first start would write.
    EXPECT_TRUE(dm.LerConfiguracao(false).vazio());
    EXPECT_TRUE(dm.PrimeiroInicio());
    EXPECT_FALSE(QFile::exists(dm.ArquivoConfiguracao()));
    EXPECT_EQ(dm.CaminhoBanco, QDir::toNativeSeparators(pasta.file("BANCO/QIRO01.FDB")));
    EXPECT_EQ(dm.Servidor, "localhost");
    EXPECT_EQ(dm.SistemaLocal, 0);
}

TEST(Configuracao, ConnectionStringsUseOnlyTheFolderOfThePath)
{
    struct Case
    {
        QString servidor;
        QString caminho;
        int modo;
        QString principal;
        QString referencia;
    };
    const QString programa = "/opt/qiro";
    // Only the folder of caminho is kept, and QIRO01.FDB and QIRO01TABS.FDB replace whatever file
    // it named. A relative path is resolved against the program folder in mode 0 only; in mode 1
    // it goes to the server as given.
    const std::vector<Case> cases = {
        {"srv", "C:\\X\\ANY.FDB", 1, "srv:C:\\X\\QIRO01.FDB", "srv:C:\\X\\QIRO01TABS.FDB"},
        {"192.168.0.2/3051", "/dados/banco/QUALQUER.FDB", 1, "192.168.0.2/3051:/dados/banco/QIRO01.FDB",
         "192.168.0.2/3051:/dados/banco/QIRO01TABS.FDB"},
        // Local goes through the server of this machine first.
        {"localhost", "/dados/banco/OUTRO.FDB", 0, "localhost:/dados/banco/QIRO01.FDB", "localhost:/dados/banco/QIRO01TABS.FDB"},
        // A local path without a folder, or a relative one, is taken from the program folder.
        {"localhost", "QIRO01.FDB", 0, "localhost:/opt/qiro/QIRO01.FDB", "localhost:/opt/qiro/QIRO01TABS.FDB"},
        {"localhost", "BANCO/QIRO01.FDB", 0, "localhost:/opt/qiro/BANCO/QIRO01.FDB", "localhost:/opt/qiro/BANCO/QIRO01TABS.FDB"},
        {"srv", "QIRO01.FDB", 1, "srv:QIRO01.FDB", "srv:QIRO01TABS.FDB"},
    };
    for (const Case& c : cases) {
        const StringsConexao s = MontarStringsConexao(c.servidor, c.caminho, c.modo, programa);
        EXPECT_EQ(s.principal, c.principal) << c.caminho.toStdString();
        EXPECT_EQ(s.referencia, c.referencia) << c.caminho.toStdString();
    }
    // Without a server, the embedded engine opens the files themselves.
    EXPECT_EQ(MontarStringsEmbutidas("BANCO/QIRO01.FDB", programa).principal, "/opt/qiro/BANCO/QIRO01.FDB");
    // The server name and its colon are stripped; with an empty server the path comes back
    // unchanged.
    EXPECT_EQ(CaminhoNoServidor("srv:C:\\X\\QIRO01.FDB", "srv"), "C:\\X\\QIRO01.FDB");
    EXPECT_EQ(CaminhoNoServidor("localhost:/x/QIRO01.FDB", "localhost"), "/x/QIRO01.FDB");
    EXPECT_EQ(CaminhoNoServidor("/x/QIRO01.FDB", ""), "/x/QIRO01.FDB");
}

TEST(Configuracao, WindowValuesByMode)
{
    TempFolder pasta;
    struct Case
    {
        QByteArray arquivo;
        bool rede;
        QString servidor;
        QString usuario;
    };
    // SISTEMALOCAL 0 yields localhost whatever IP holds, and 1 keeps the trimmed IP. The
    // out-of-range 7 yields an empty server and user.
    const std::vector<Case> cases = {
        {"[DB]\r\nIP=srv\r\nUSER_NAME= ANA \r\n[CONFIGURACAO]\r\nSISTEMALOCAL=0\r\n", false, "localhost", "ANA"},
        {"[DB]\r\nIP= srv \r\nUSER_NAME=ANA\r\n[CONFIGURACAO]\r\nSISTEMALOCAL=1\r\n", true, "srv", "ANA"},
        {"[DB]\r\nIP=srv\r\nUSER_NAME=ANA\r\n[CONFIGURACAO]\r\nSISTEMALOCAL=7\r\n", false, "", ""},
    };
    for (const Case& c : cases) {
        const QString ibb = pasta.write("QIRO01.ibb", c.arquivo);
        const DadosConfiguracao d = LerDadosConfiguracao(ibb, pasta.path());
        EXPECT_EQ(d.rede, c.rede) << c.arquivo.toStdString();
        EXPECT_EQ(d.servidor, c.servidor) << c.arquivo.toStdString();
        EXPECT_EQ(d.usuario, c.usuario) << c.arquivo.toStdString();
    }
    bool lido = true;
    // For a missing file, lido turns false, the path falls back to the root folder in native form,
    // and the password keeps its default.
    const DadosConfiguracao ausente = LerDadosConfiguracao(pasta.file("NAO_EXISTE.ibb"), pasta.path(), &lido);
    EXPECT_FALSE(lido);
    EXPECT_EQ(ausente.caminho, QDir::toNativeSeparators(QDir::rootPath()));
    EXPECT_EQ(ausente.senha, "pluvianes");
}

TEST(Configuracao, SavingKeepsOtherLinesAndExibir)
{
    TempFolder pasta;
    const QString ibb = pasta.write("QIRO01.ibb", "[DB]\r\nPATH=/a/QIRO01.FDB\r\nUSER_NAME=SYSDBA\r\nPASSWORD=x\r\nIP=localhost\r\n"
                                                  "[CONFIGURACAO]\r\nEXIBIR=0\r\nSISTEMALOCAL=0\r\n; nota\r\n");
    // Values carry spaces to show they are trimmed on save. rede true becomes SISTEMALOCAL=1,
    // while EXIBIR=0 and the comment line must come through untouched.
    DadosConfiguracao d{true, " srv ", " ANA ", " s3 ", " /b/QIRO01.FDB "};
    ASSERT_TRUE(GravarDadosConfiguracao(ibb, d));
    EXPECT_EQ(readAll(ibb), "[DB]\r\nPATH=/b/QIRO01.FDB\r\nUSER_NAME=ANA\r\nPASSWORD=s3\r\nIP=srv\r\n"
                            "[CONFIGURACAO]\r\nEXIBIR=0\r\nSISTEMALOCAL=1\r\n; nota\r\n");
}
