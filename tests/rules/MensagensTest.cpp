#include "rules/UFuncoes.h"
#include "support/RecordingPresenter.h"

#include <gtest/gtest.h>

using namespace UFuncoes;

TEST(Mensagem, IconAndButtonsFollowTheKind)
{
    using B = MessageButton;
    const struct
    {
        int tipo;
        MessageIcon icone;
        std::vector<B> botoes;
    } casos[] = {
        {0, MessageIcon::Question, {B::Yes, B::No}},
        {1, MessageIcon::Warning, {B::Ok}},
        {2, MessageIcon::Error, {B::Ok}},
        {3, MessageIcon::Information, {B::Ok}},
        {4, MessageIcon::Question, {B::Yes, B::No, B::Cancel}},
        {5, MessageIcon::None, {B::Ok}},
        {-1, MessageIcon::None, {B::Ok}},
    };
    for (const auto& c : casos) {
        RecordingPresenter presenter;
        presenter.answer(c.botoes.back());
        EXPECT_EQ(Mensagem("TEXTO DA CAIXA!", "TITULO", c.tipo), c.botoes.back()) << c.tipo;
        ASSERT_EQ(presenter.boxes.size(), 1u);
        EXPECT_EQ(presenter.boxes[0].title, "TITULO");
        EXPECT_EQ(presenter.boxes[0].text, "TEXTO DA CAIXA!");
        EXPECT_EQ(presenter.boxes[0].icon, c.icone) << c.tipo;
        EXPECT_EQ(presenter.boxes[0].buttons, c.botoes) << c.tipo;
    }
}

TEST(Mensagem, StandardBoxes)
{
    RecordingPresenter presenter;
    presenter.answer(MessageButton::Yes);
    presenter.answer(MessageButton::No);
    EXPECT_TRUE(Confirmar("CONFIRMA A EXCLUSÃO?"));
    EXPECT_FALSE(Confirmar("CONFIRMA A EXCLUSÃO?"));
    Atencao("CAMPO INVÁLIDO!");
    Erro("FALHOU!");
    Informacao("CONCLUÍDO!");

    const QStringList titulos = {"AVISO", "AVISO", QString::fromUtf8("ATENÇÃO"), "ERRO", QString::fromUtf8("INFORMAÇÃO")};
    const MessageIcon icones[] = {MessageIcon::Question, MessageIcon::Question, MessageIcon::Warning, MessageIcon::Error,
                                  MessageIcon::Information};
    ASSERT_EQ(presenter.boxes.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(presenter.boxes[i].title, titulos[qsizetype(i)]);
        EXPECT_EQ(presenter.boxes[i].icon, icones[i]);
    }
    EXPECT_EQ(presenter.texts(), QStringList({QString::fromUtf8("CONFIRMA A EXCLUSÃO?"), QString::fromUtf8("CONFIRMA A EXCLUSÃO?"),
                                              QString::fromUtf8("CAMPO INVÁLIDO!"), "FALHOU!", QString::fromUtf8("CONCLUÍDO!")}));
}
