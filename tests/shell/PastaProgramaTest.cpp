/*
 * Tests how the program folder is chosen and checked, and how the window program reads its command
 * line. PastaPrograma::Resolver is run over a table of command-line option, executable folder and
 * shared folder. The working directory is moved first, so relative options have a known base.
 * ProblemaDeAcesso returns an empty string for a usable folder and an upper-case message
 * otherwise. LerOpcoesJanela turns an argument list into an action and a folder.
 */
#include "session/LinhaDeComando.h"
#include "session/PastaPrograma.h"
#include "support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

// Where each program finds its installation: the folder named on the command line (relative to
// where it was typed), a portable installation beside the executable, or the machine's shared one.
TEST(PastaPrograma, TheCommandLineThenAPortableInstallationThenTheSharedFolder)
{
    // The two portable layouts differ in their marker: one holds a QIRO01.ibb file, the other a
    // BANCO subfolder. so-o-executavel has neither, so it falls through to the shared folder.
    TempFolder raiz;
    QDir(raiz.path()).mkpath("portatil-com-ibb");
    raiz.write("portatil-com-ibb/QIRO01.ibb", "[DB]\r\n");
    QDir(raiz.path()).mkpath("portatil-com-banco/BANCO");
    QDir(raiz.path()).mkpath("so-o-executavel");
    QDir(raiz.path()).mkpath("trabalho/inst");
    const QString compartilhada = raiz.file("compartilhada");

    const QString anterior = QDir::currentPath();
    // Relative options such as "inst" resolve against the current directory, so it is pointed at
    // trabalho and restored at the end; EXPECT_EQ does not return early, so the restore is always
    // reached.
    QDir::setCurrent(raiz.file("trabalho"));
    struct Caso
    {
        QString opcao, executavel, esperado;
    } casos[] = {
        {"inst", raiz.file("portatil-com-ibb"), raiz.file("trabalho/inst")},
        {"./inst/../inst/", raiz.file("so-o-executavel"), raiz.file("trabalho/inst")},
        {raiz.file("outra"), raiz.file("portatil-com-ibb"), raiz.file("outra")},
        {"", raiz.file("portatil-com-ibb"), raiz.file("portatil-com-ibb")},
        {"", raiz.file("portatil-com-banco"), raiz.file("portatil-com-banco")},
        {"", raiz.file("so-o-executavel"), compartilhada},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(PastaPrograma::Resolver(c.opcao, c.executavel, compartilhada), c.esperado)
            << c.opcao.toStdString() << " / " << c.executavel.toStdString();
    QDir::setCurrent(anterior);
}

TEST(PastaPrograma, AFolderThatCannotServeIsNamedWithWhatToDo)
{
    TempFolder raiz;
    EXPECT_TRUE(PastaPrograma::ProblemaDeAcesso(raiz.path()).isEmpty());
    // A missing folder's message repeats the full path and names both remedies, pointing at an
    // existing installation or creating one.
    EXPECT_EQ(PastaPrograma::ProblemaDeAcesso(raiz.file("nenhuma")),
              QString::fromUtf8("A PASTA DO PROGRAMA %1 NÃO EXISTE. INDIQUE A PASTA DE UMA INSTALAÇÃO COM --pasta DIR, OU CRIE UMA "
                                "COM qiro01-setup --pasta DIR.")
                  .arg(raiz.file("nenhuma")));
    // write returns the path of the file it created, so a regular file is checked as "not a
    // folder" rather than as missing.
    EXPECT_EQ(PastaPrograma::ProblemaDeAcesso(raiz.write("arquivo", "x")), QString::fromUtf8("%1 NÃO É UMA PASTA.").arg(raiz.file("arquivo")));
}

// The window program answers its help and version before any window exists, and leaves Qt's own
// arguments to Qt.
TEST(LinhaDeComandoJanela, HelpVersionAndTheFolder)
{
    using Acao = OpcoesJanela::Acao;
    struct Caso
    {
        QStringList argumentos;
        Acao acao;
        QString pasta;
    } casos[] = {
        {{}, Acao::Abrir, ""},
        {{"--pasta", "/srv/qiro01"}, Acao::Abrir, "/srv/qiro01"},
        {{"--pasta=inst", "-platform", "offscreen"}, Acao::Abrir, "inst"},
        {{"--help"}, Acao::Ajuda, ""},
        {{"--pasta", "x", "--version"}, Acao::Versao, "x"},
        {{"--pasta"}, Acao::ErroDeUso, ""},
        {{"--pasta="}, Acao::ErroDeUso, ""},
    };
    for (const Caso& c : casos) {
        const OpcoesJanela o = LerOpcoesJanela(c.argumentos);
        EXPECT_EQ(o.acao, c.acao) << c.argumentos.join(' ').toStdString();
        EXPECT_EQ(o.pasta, c.pasta) << c.argumentos.join(' ').toStdString();
    }
    EXPECT_TRUE(AjudaJanela().startsWith("Uso: qiro01 [--pasta DIR]\n"));
    EXPECT_EQ(VersaoJanela(), "qiro01 20.33");
}
