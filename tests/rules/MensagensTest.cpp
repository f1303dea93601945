#include "rules/UFuncoes.h"
#include "support/RecordingPresenter.h"

#include <gtest/gtest.h>

using namespace UFuncoes;

TEST(Mensagem, IconAndButtonsFollowTheKind)
{
    using B = MessageButton;
    const struct
    {
        TipoMensagem tipo;
        MessageIcon icone;
        std::vector<B> botoes;
    } casos[] = {
        {TipoMensagem::Pergunta, MessageIcon::Question, {B::Yes, B::No}},
        {TipoMensagem::Atencao, MessageIcon::Warning, {B::Ok}},
        {TipoMensagem::Erro, MessageIcon::Error, {B::Ok}},
        {TipoMensagem::Informacao, MessageIcon::Information, {B::Ok}},
        {TipoMensagem::PerguntaComCancelar, MessageIcon::Question, {B::Yes, B::No, B::Cancel}},
        {TipoMensagem::SemIcone, MessageIcon::None, {B::Ok}},
    };
    for (const auto& c : casos) {
        RecordingPresenter presenter;
        presenter.answer(c.botoes.back());
        EXPECT_EQ(Mensagem("TEXTO DA CAIXA!", "TITULO", c.tipo), c.botoes.back()) << int(c.tipo);
        ASSERT_EQ(presenter.boxes.size(), 1u);
        EXPECT_EQ(presenter.boxes[0].title, "TITULO");
        EXPECT_EQ(presenter.boxes[0].text, "TEXTO DA CAIXA!");
        EXPECT_EQ(presenter.boxes[0].icon, c.icone) << int(c.tipo);
        EXPECT_EQ(presenter.boxes[0].buttons, c.botoes) << int(c.tipo);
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
