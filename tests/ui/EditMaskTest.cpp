/*
 * Checks EditMask, which converts between the text a masked field shows and the text it keeps, and
 * the MaskEdit widget built on it. The first two tests run tables of cases through text(), shown()
 * and inputMask() with no widget. The last two show a real window so that typing and focus take
 * the same path as a user's. In the cases, the mask's second part chooses whether literals such as
 * '/' stay in the kept text, and its third part names the blank character.
 */
#include "ui/EditMask.h"
#include "ui/MaskEdit.h"
#include "WindowTesting.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(EditMask, TextFollowsTheLiteralsFlag)
{
    struct Case
    {
        const char* mask;
        QString shown;
        QString text;
    };
    // With flag 0, literals are dropped, inner blanks become spaces and trailing ones vanish, so
    // "1_/03/2024" gives "1 032024" and "03/20__" gives "0320". With flag 1 or no flag, literals
    // stay and every blank becomes a space. In the '!' case the leading blanks are lost too.
    const std::vector<Case> cases{
        {"99/9999;0", "03/2024", "032024"},
        {"99/9999;0", "__/____", ""},
        {"99/9999;0;_", "03/20__", "0320"},
        {"99/99/9999;0;_", "1_/03/2024", "1 032024"},
        {"99/99/9999;0;_", "__/__/____", ""},
        {"99/99/9999;1;_", "__/__/____", "  /  /    "},
        {"99/99/9999;1;_", "29/02/2024", "29/02/2024"},
        {"99/99/9999", "01/0_/____", "01/0 /    "},
        {"!99/99/9999;0;_", "__/_1/2024", "12024"},
        {"999999-9", "123456-7", "123456-7"},
        {"99.999.999/9999-99", "12.345.678/0001-95", "12.345.678/0001-95"},
        {"99.999.999/9999-99;0;_", "12.345.678/0001-95", "12345678000195"},
        {"999;0;*", "12*", "12"},
    };
    for (const Case& c : cases) {
        const EditMask mask(QString::fromLatin1(c.mask));
        EXPECT_EQ(mask.text(c.shown), c.text) << c.mask << " " << c.shown.toStdString();
    }
}

TEST(EditMask, ShownFromTextAndQtPicture)
{
    struct Case
    {
        const char* mask;
        QString text;
        QString shown;
        QString inputMask;
    };
    // inputMask() turns each '9' into Qt's '0' and each 'L' into 'A', drops '!', and keeps '>' and
    // escaped literals. It ends with the blank character, which is '_' when the mask names none.
    // For the '!' mask, shown() fills the text from the right, so "12024" lands as "__/_1/2024".
    const std::vector<Case> cases{
        {"99/9999;0", "032024", "03/2024", "00/0000;_"},
        {"99/99/9999;0;_", "0102", "01/02/____", "00/00/0000;_"},
        {"99/99/9999;1;_", "01/02/2024", "01/02/2024", "00/00/0000;_"},
        {"!99/99/9999;0;_", "12024", "__/_1/2024", "00/00/0000;_"},
        {"999999-9", "", "______-_", "000000-0;_"},
        {"99.999.999/9999-99;0;_", "12345678000195", "12.345.678/0001-95", "00.000.000/0000-00;_"},
        {"99999-999", "01310-100", "01310-100", "00000-000;_"},
        {">LL\\A;0; ", "sp", "spA", ">AA\\A; "},
    };
    for (const Case& c : cases) {
        const EditMask mask(QString::fromLatin1(c.mask));
        EXPECT_EQ(mask.shown(c.text), c.shown) << c.mask;
        EXPECT_EQ(mask.inputMask(), c.inputMask) << c.mask;
    }
}

TEST(MaskEdit, TypedCompetenceAndDate)
{
    MaskEdit competence(QStringLiteral("99/9999;0"));
    MaskEdit date(QStringLiteral("99/99/9999;1;_"));
    ASSERT_TRUE(showActive(competence));
    EXPECT_EQ(competence.text(), QString());
    competence.setFocus();
    // Puts the cursor at the first position so the six digits fill the mask from its start.
    competence.home(false);
    QTest::keyClicks(&competence, QStringLiteral("032024"));
    EXPECT_EQ(competence.displayText(), QStringLiteral("03/2024"));
    EXPECT_EQ(competence.text(), QStringLiteral("032024"));

    EXPECT_EQ(date.text(), QStringLiteral("  /  /    "));
    date.setText(QStringLiteral("29/02/2024"));
    EXPECT_EQ(date.displayText(), QStringLiteral("29/02/2024"));
    EXPECT_EQ(date.text(), QStringLiteral("29/02/2024"));

    // With flag 0, setText takes the value without literals and the widget puts the '/' back
    // itself.
    competence.setText(QStringLiteral("122023"));
    EXPECT_EQ(competence.displayText(), QStringLiteral("12/2023"));
    competence.setText(QString());
    EXPECT_EQ(competence.text(), QString());
}

// After a warning box the focus comes back to a masked field by the window's activation or by a
// rule, not by Tab: typing must still go in at the first blank position.
TEST(MaskEdit, TypingGoesInHoweverTheFocusCame)
{
    QWidget janela;
    auto* antes = new QLineEdit(&janela);
    auto* data = new MaskEdit(QStringLiteral("99/99/9999;1;_"), &janela);
    auto* layout = new QVBoxLayout(&janela);
    layout->addWidget(antes);
    layout->addWidget(data);
    ASSERT_TRUE(showActive(janela));
    for (const Qt::FocusReason razao : {Qt::OtherFocusReason, Qt::ActiveWindowFocusReason, Qt::TabFocusReason,
                                        Qt::BacktabFocusReason, Qt::PopupFocusReason}) {
        SCOPED_TRACE(int(razao));
        data->setText(QStringLiteral("10/05/    "));
        data->end(false); // where the cursor was left when the field was last left
        // Moving the focus away first makes the next setFocus a real focus change that carries
        // razao.
        antes->setFocus();
        data->setFocus(razao);
        QTest::keyClicks(data, QStringLiteral("2024"));
        EXPECT_EQ(data->displayText(), QStringLiteral("10/05/2024"));
    }
}
