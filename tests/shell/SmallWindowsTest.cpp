/*
 * Tests two small windows: TFrmErros, which lists the texts of an ErrorList, and TFrmSobre.
 * TFrmErros::mostrar opens the list modally only when the ErrorList holds a text, and returns
 * whether it opened. Both windows are expected to open with their close button focused and to
 * close on it.
 */
#include "ui/ErrorList.h"
#include "ui/FrmErros.h"
#include "shell/FrmSobre.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include "ui/WindowTesting.h"

TEST(TFrmErros, ListsEveryTextAndReturns)
{
    ErrorList errors;
    errors.add(QStringLiteral("antigo"));
    // start() clears earlier entries, so only the three added after it are listed.
    errors.start(); // a new validation forgets the previous one
    errors.add(QStringLiteral("Nome do Estabelecimento não informado!"));
    errors.add(QStringLiteral("Endereço não informado!"));
    errors.add(QStringLiteral("CEP não informado!"));

    TFrmErros window(errors);
    ASSERT_TRUE(showActive(window));
    ASSERT_EQ(window.LstErros->count(), 3);
    EXPECT_EQ(window.LstErros->item(0)->text(), QStringLiteral("Nome do Estabelecimento não informado!"));
    EXPECT_EQ(window.LstErros->item(2)->text(), QStringLiteral("CEP não informado!"));
    const QFontMetrics fixed(window.LstErros->font());
    // Equal widths for narrow and wide letters show the list uses a fixed-pitch font.
    EXPECT_EQ(fixed.horizontalAdvance(QStringLiteral("iiii")), fixed.horizontalAdvance(QStringLiteral("MMMM")));
    QStringList labels;
    for (const QLabel* label : window.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("ERROS ENCONTRADOS")));
    EXPECT_TRUE(labels.contains(QStringLiteral("NÃO FOI POSSÍVEL SALVAR O REGISTRO!")));
    // Without a close button, Retornar is the way out.
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // The window is centred on the available area of its screen.
    EXPECT_EQ(window.frameGeometry().center(), window.screen()->availableGeometry().center());
    EXPECT_TRUE(window.BtnRetornar->hasFocus());
    QTest::keyClick(window.BtnRetornar, Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
}

TEST(TFrmErros, OpensModallyOnlyWhenThereIsAProblem)
{
    ErrorList errors;
    EXPECT_FALSE(TFrmErros::mostrar(errors, nullptr));

    errors.add(QStringLiteral("CEP não informado!"));
    QStringList shown;
    // mostrar does not return until the window closes. A zero-delay timer fires inside the modal
    // loop, records the first text and clicks Retornar.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<TFrmErros*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        shown << window->LstErros->item(0)->text();
        window->BtnRetornar->click();
    });
    // mostrar returns true because the list had a text to show.
    EXPECT_TRUE(TFrmErros::mostrar(errors, nullptr));
    EXPECT_EQ(shown, QStringList{"CEP não informado!"});
}

TEST(TFrmSobre, VersionAndSupportNote)
{
    TFrmSobre window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Sobre o Sistema"));
    ASSERT_TRUE(showActive(window));
    EXPECT_EQ(window.LbVersao->text(), QStringLiteral("20.33"));
    // Only the note's last two lines are checked, each with its leading space.
    const QStringList note = window.MemSuporte->toPlainText().split(u'\n');
    ASSERT_GE(note.size(), 2);
    EXPECT_EQ(note.at(note.size() - 2), QStringLiteral(" Melhor Visualização 1024 x 768 PIXELS com fonte NORMAL."));
    EXPECT_EQ(note.last(), QStringLiteral(" Informações sobre esta Versão, veja o LEIA-ME."));
    EXPECT_TRUE(window.MemSuporte->isReadOnly());
    EXPECT_TRUE(window.BtnFechar->hasFocus());
    QTest::mouseClick(window.BtnFechar, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}
