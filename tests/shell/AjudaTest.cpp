/*
 * Checks that AJUDA → LAYOUT opens the layout window from its menu action in two cases: with a
 * live connection, and after that connection has been killed on the server. Neither case may show
 * a message box.
 */
#include "shell/Aplicacao.h"
#include "shell/FrmPrincipal.h"
#include "shell/FrmLayout.h"
#include "files/LayoutsArquivos.h"
#include "support/JanelasModais.h"
#include "support/RecordingPresenter.h"
#include "support/TempFolder.h"
#include "support/TestDatabases.h"

#include <QAction>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

// AJUDA → LAYOUT opens the layout window, also when the connection to the database was lost:
// help needs no database.
TEST(AjudaLayout, OpensTheLayoutWindowWithOrWithoutTheDatabase)
{
    TestDatabases dbs;
    TempFolder pasta;
    pasta.write("QIRO01.ibb", dbs.settings());
    RecordingPresenter presenter;
    Aplicacao app(pasta.path(), pasta.file("qiro01"));
    ASSERT_TRUE(app.Iniciar()) << presenter.texts().join(" | ").toStdString();

    const auto abrirEFecharComEsc = [&] {
        QStringList abertas;
        const int janelas = ComJanelasModais<TFrmLayout>([&] { app.Principal().Acao("AjudaLayout")->trigger(); },
                                                         [&](TFrmLayout& janela) {
                                                             abertas << janela.windowTitle();
                                                             EXPECT_EQ(janela.CmbArquivo->count(), int(Layouts::Todos.size()));
                                                             QTest::keyClick(janela.CmbArquivo, Qt::Key_Escape);
                                                         });
        EXPECT_EQ(janelas, 1);
        return abertas;
    };
    EXPECT_EQ(abrirEFecharComEsc(), QStringList{"Layout dos Arquivos"});

    // Reads this program's own attachment id. A second connection then deletes that row from the
    // Firebird monitoring table and commits, which drops the first connection. The next open
    // therefore starts from a dead connection.
    const db::Value id = app.DM().QIRO01().selectValue("SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    auto outra = dbs.openMain();
    outra->execute("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID", {{"ID", id}});
    outra->transaction().commit();
    EXPECT_EQ(abrirEFecharComEsc(), QStringList{"Layout dos Arquivos"});
    EXPECT_TRUE(presenter.boxes.empty()) << presenter.texts().join(" | ").toStdString();
}
