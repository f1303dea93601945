/*
 * Tests reading the read-me file QIRO01_LEIAME.txt and the window that shows it. readMeLines
 * decodes the file from Windows-1252 and splits it into lines. When the file is missing or cannot
 * be read, it returns a single message line instead. readMeFolder chooses the folder to read from,
 * and TFrmLeiame shows those lines read-only.
 */
#include "shell/FrmLeiame.h"
#include "shell/ReadMe.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "ui/WindowTesting.h"

TEST(ReadMe, MissingFileGivesOneLineWithTheFullPath)
{
    TempFolder folder;
    // The expected path uses native separators, so on Windows the message shows backslashes.
    const QString path = QDir::toNativeSeparators(folder.file(QStringLiteral("QIRO01_LEIAME.txt")));
    EXPECT_EQ(readMeLines(folder.path()), QStringList{"ARQUIVO " + path + " NÃO ENCONTRADO"});
}

TEST(ReadMe, LinesAreWindows1252WithCrLf)
{
    struct Case
    {
        QByteArray bytes;
        QStringList lines;
    };
    // An empty file gives no lines, and a lone CRLF gives one empty line. A final line end adds no
    // trailing empty line, and a missing one still yields the last line. A bare LF splits too. The
    // high bytes decode to the accented letters in the expected strings.
    const std::vector<Case> cases{
        {"", {}},
        {"\r\n", {""}},
        {"INFORMA\xc7\xd5" "ES\r\n\r\nVers\xe3o 20.33\r\n", {"INFORMAÇÕES", "", "Versão 20.33"}},
        {"sem fim de linha", {"sem fim de linha"}},
        {"um\ndois\r\n", {"um", "dois"}},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        folder.write(QStringLiteral("QIRO01_LEIAME.txt"), c.bytes);
        EXPECT_EQ(readMeLines(folder.path()), c.lines) << c.bytes.toStdString();
    }
}

TEST(ReadMe, UnreadableFileGivesTheReadingError)
{
    TempFolder folder;
    // A directory with the file's name exists but cannot be read as a file, giving the reading
    // error rather than "not found".
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("QIRO01_LEIAME.txt")));
    EXPECT_EQ(readMeLines(folder.path()), QStringList{"ERRO NA ABERTURA / LEITURA DO ARQUIVO"});
}

TEST(ReadMe, WindowShowsTheFileAndFocusesFechar)
{
    TempFolder folder;
    folder.write(QStringLiteral("QIRO01_LEIAME.txt"), "LEIA-ME\r\nC\xf3pia de seguran\xe7" "a\r\n");
    TFrmLeiame window(folder.path());
    ASSERT_TRUE(showActive(window));
    // The lines are joined with '\n', with no trailing line end.
    EXPECT_EQ(window.MemLeiame->toPlainText(), QStringLiteral("LEIA-ME\nCópia de segurança"));
    EXPECT_TRUE(window.MemLeiame->isReadOnly());
    EXPECT_EQ(window.BtnFechar->text(), QStringLiteral("&Fechar"));
    EXPECT_TRUE(window.BtnFechar->hasFocus());
    // Return on the focused Fechar closes the window.
    QTest::keyClick(window.BtnFechar, Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());

    TempFolder empty;
    empty.write(QStringLiteral("QIRO01_LEIAME.txt"), "");
    // An empty file leaves the editor empty rather than showing a message.
    EXPECT_TRUE(TFrmLeiame(empty.path()).MemLeiame->toPlainText().isEmpty());
}

// The read-me we deliver is read the way users' text files are.
TEST(ReadMe, DeliveredFileIsWindows1252WithCrLf)
{
    // QIRO_SOURCE_DIR points at the source tree, so the file checked is the one shipped.
    QFile file(QStringLiteral(QIRO_SOURCE_DIR "/src/shell/QIRO01_LEIAME.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Equal counts mean every LF is part of a CRLF, so there is no bare LF.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    EXPECT_TRUE(bytes.contains("Vers\xe3o 20.33"));
    const QStringList lines = readMeLines(QStringLiteral(QIRO_SOURCE_DIR "/src/shell"));
    EXPECT_GT(lines.size(), 20);
    EXPECT_TRUE(lines.contains(QStringLiteral("4. CÓPIAS DE SEGURANÇA")));
}

// A portable installation has the read-me in its program folder; a packaged one, with the package's
// documentation, beside the executable's tree.
TEST(ReadMe, TheProgramFolderFirstThenThePackagesDocumentation)
{
    TempFolder instalacao;
    QDir(instalacao.path()).mkpath("usr/bin");
    QDir(instalacao.path()).mkpath("usr/share/doc/qiro01");
    QDir(instalacao.path()).mkpath("dados");
    const QString executavel = instalacao.file("usr/bin");
    // With the read-me in neither place, the program folder is returned.
    EXPECT_EQ(readMeFolder(instalacao.file("dados"), executavel), instalacao.file("dados"));
    instalacao.write("usr/share/doc/qiro01/QIRO01_LEIAME.txt", "pacote\r\n");
    // The package's copy is found under ../share/doc/qiro01 relative to the executable's folder,
    // usr/bin.
    EXPECT_EQ(readMeFolder(instalacao.file("dados"), executavel), instalacao.file("usr/share/doc/qiro01"));
    instalacao.write("dados/QIRO01_LEIAME.txt", "portatil\r\n");
    // Once the program folder has its own copy, that copy wins over the package's.
    EXPECT_EQ(readMeFolder(instalacao.file("dados"), executavel), instalacao.file("dados"));
}
