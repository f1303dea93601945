#include "AtendimentoTeste.h"

#include "ui/DataGrid.h"
#include "ui/WindowTesting.h"
#include "care/FrmCadastroAtendimentoConsolidado.h"
#include "care/FrmCadastroAtendimentoIndividualizado.h"
#include "care/PainelErrosAtendimento.h"
#include "care/PaginaPesquisaAtendimento.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

namespace {

// Individual records as a verification leaves them: ANA D'AVILA's (3) not verified, MARIA's first
// (1) without errors, her second (2) with two; a consolidated record (11) with one error.
class PainelErrosTeste : public AtendimentoTeste
{
protected:
    void SetUp() override
    {
        AtendimentoTeste::SetUp();
        if (HasFatalFailure())
            return;
        estabelecimentoDasJanelas();
        db::Connection& c = dm.QIRO01();
        for (const char* sql : {
                 "UPDATE TB_ATENDIMENTO SET ST_ATENDIMENTO = '2' WHERE SQ_ATENDIMENTO = 1",
                 "UPDATE TB_ATENDIMENTO SET ST_ATENDIMENTO = '1' WHERE SQ_ATENDIMENTO = 2",
                 "INSERT INTO TB_CONSISTENCIA VALUES (2, 1, 3, 'DATA DA SAIDA')",
                 "INSERT INTO TB_CONSISTENCIA VALUES (2, 2, 14, '0310010039')",
                 "INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO,"
                 " CO_FONTE_REMUNERACAO, TP_INFORMACAO, TP_ZYV, QT_ATENDIMENTO, ST_ATENDIMENTO)"
                 " VALUES (11, '202403', 'C', '0301010072', '13', 'D', 'S', 5, '1')",
                 "INSERT INTO TB_CONSISTENCIA VALUES (11, 1, 18, '13')",
             })
            c.execute(QString::fromLatin1(sql));
        c.transaction().commit();
    }

    // The panel as the clerk reads it: its caption, then one "code | message | complement" line per
    // error; nothing while it is hidden.
    static QStringList painel(const PaginaPesquisaAtendimento& p)
    {
        const PainelErrosAtendimento& erros = *p.PanErros;
        if (erros.isHidden())
            return {};
        QStringList linhas{erros.LbTitulo->text()};
        const QAbstractItemModel& m = *erros.GrdErros->model();
        for (int r = 0; r < m.rowCount(); ++r) {
            QStringList celulas;
            for (int c = 0; c < m.columnCount(); ++c)
                celulas << m.index(r, c).data().toString();
            linhas << celulas.join(QStringLiteral(" | "));
        }
        return linhas;
    }

    // A key where the clerk's keys go: to the focused control.
    static void tecla(Qt::Key key)
    {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_TRUE(foco);
        QTest::keyClick(foco, key);
    }

    static bool noPainel(const PaginaPesquisaAtendimento& p, const QWidget* w)
    {
        return w && (w == p.PanErros || p.PanErros->isAncestorOf(w));
    }
};

} // namespace

// Moving through the rows with the arrows shows the stored errors of a record with errors and
// nothing for the others, without the grid changing height; the panel never takes the focus, so
// Tab leaves the grid for the next control and Enter still opens the record.
TEST_F(PainelErrosTeste, TheArrowsShowTheRecordsErrorsAndEnterStillOpensIt)
{
    auto j = abrir<TFrmCadastroAtendimentoIndividualizado>();
    PaginaPesquisaAtendimento& p = *j->TabPesquisa;
    EXPECT_EQ(painel(p), QStringList{});
    p.BtnPesquisar->click();
    ASSERT_EQ(p.LbQuantidade->text(), "3"); // by name: ANA's 3, then MARIA's 1 and 2
    p.GrdPesquisa->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(p.GrdPesquisa->hasFocus());
    const int altura = p.GrdPesquisa->height();

    const QStringList errosDoDois{
        QString::fromUtf8("ERROS DO ATENDIMENTO Nº 2"),
        QString::fromUtf8("3 | CAMPO OBRIGATÓRIO NÃO PREENCHIDO | DATA DA SAIDA"),
        QString::fromUtf8("14 | PROCEDIMENTO INCOMPATÍVEL COM MODALIDADE. VERIFIQUE A TABELA DA CMPT | 0310010039")};
    const struct
    {
        Qt::Key key;
        qint64 numero;
        QStringList painel;
    } passos[] = {
        {Qt::Key_Down, 1, {}},
        {Qt::Key_Down, 2, errosDoDois},
        {Qt::Key_Up, 1, {}},
        {Qt::Key_Down, 2, errosDoDois},
    };
    for (const auto& passo : passos) {
        SCOPED_TRACE(passo.numero);
        tecla(passo.key);
        EXPECT_EQ(p.NumeroSelecionado(), passo.numero);
        EXPECT_EQ(painel(p), passo.painel);
        EXPECT_EQ(p.GrdPesquisa->height(), altura);
    }

    tecla(Qt::Key_Tab);
    EXPECT_FALSE(p.GrdPesquisa->hasFocus());
    EXPECT_FALSE(noPainel(p, QApplication::focusWidget()));
    // A click on the panel leaves the focus in the grid.
    p.GrdPesquisa->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(p.PanErros->GrdErros->viewport(), Qt::LeftButton, {},
                      p.PanErros->GrdErros->visualRect(p.PanErros->GrdErros->model()->index(0, 1)).center());
    ASSERT_TRUE(p.GrdPesquisa->hasFocus());
    tecla(Qt::Key_Return);
    EXPECT_FALSE(j->Pesquisando());
    EXPECT_EQ(j->NumeroAtual(), 2);
    EXPECT_EQ(presenter.texts(), QStringList{});

    // Back to the search page: no result, no panel.
    tecla(Qt::Key_F3);
    ASSERT_TRUE(j->Pesquisando());
    EXPECT_EQ(painel(p), QStringList{});
}

// The consolidated window shows the errors of its records too; a new search, or an ordering by a
// title, shows those of whichever record becomes the current one.
TEST_F(PainelErrosTeste, AConsolidatedShowsItsOwnAndANewSearchStartsOver)
{
    auto j = abrir<TFrmCadastroAtendimentoConsolidado>();
    PaginaPesquisaAtendimento& p = *j->TabPesquisa;
    p.BtnPesquisar->click();
    ASSERT_EQ(p.LbQuantidade->text(), "1");
    EXPECT_EQ(painel(p), (QStringList{QString::fromUtf8("ERROS DO ATENDIMENTO Nº 11"),
                                      QString::fromUtf8("18 | FONTE DE REMUNERAÇÃO 13 NÃO PERMITIDA NO ATENDIMENTO "
                                                        "CONSOLIDADO | 13")}));
    dm.QIRO01().execute("UPDATE TB_ATENDIMENTO SET ST_ATENDIMENTO = '2' WHERE SQ_ATENDIMENTO = 11");
    dm.QIRO01().transaction().commit();
    p.BtnPesquisar->click();
    EXPECT_EQ(painel(p), QStringList{});

    auto i = abrir<TFrmCadastroAtendimentoIndividualizado>();
    PaginaPesquisaAtendimento& q = *i->TabPesquisa;
    q.BtnPesquisar->click();
    EXPECT_EQ(painel(q), QStringList{});
    QHeaderView& titulos = *q.GrdPesquisa->horizontalHeader();
    const QPoint admissao(titulos.sectionViewportPosition(4) + 5, titulos.height() / 2);
    QTest::mouseClick(titulos.viewport(), Qt::LeftButton, {}, admissao); // oldest first: ANA's 3
    ASSERT_EQ(q.NumeroSelecionado(), 3);
    EXPECT_EQ(painel(q), QStringList{});
    QTest::mouseClick(titulos.viewport(), Qt::LeftButton, {}, admissao); // newest first: MARIA's 2
    ASSERT_EQ(q.NumeroSelecionado(), 2);
    EXPECT_EQ(painel(q).value(0), QString::fromUtf8("ERROS DO ATENDIMENTO Nº 2"));
}
