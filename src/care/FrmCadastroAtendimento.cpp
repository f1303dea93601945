#include "care/FrmCadastroAtendimento.h"

#include "app/DMQIRO01.h"
#include "app/base/ErrorList.h"
#include "app/base/FrmErros.h"
#include "care/PaginaPesquisaAtendimento.h"
#include "data/DbError.h"
#include "rules/UFuncoes.h"

#include <QPushButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QVBoxLayout>

TFrmCadastroAtendimento::TFrmCadastroAtendimento(TDMQIRO01& dm, TipoAtendimento tipo, QWidget* parent)
    : TFrmPadraoCadastro(parent), dm_(dm), cadastro_(dm.QIRO01(), dm.QIRO01TABS())
{
    PagCentral = new QStackedWidget;
    PagCentral->setObjectName(QStringLiteral("PagCentral"));
    TabPesquisa = new PaginaPesquisaAtendimento(dm, tipo, *this);
    excludeFromUnsavedChanges(TabPesquisa);
    auto* layout = new QVBoxLayout(contentArea());
    layout->setContentsMargins(8, 8, 8, 4);
    layout->addWidget(PagCentral, 1);

    bindFunctionKeys();
    connect(TabPesquisa, &PaginaPesquisaAtendimento::pesquisado, this, [this](bool encontrou) {
        if (encontrou)
            setButtonStates(true, false, true, true, true);
        else
            BtnExcluir->setEnabled(false);
    });
    connect(TabPesquisa, &PaginaPesquisaAtendimento::linhaEscolhida, this, [this](qint64 n) { carregar(n); });
    resize(1000, 680);
}

void TFrmCadastroAtendimento::montarPaginas(QWidget* digitacao)
{
    TabDigitacao = digitacao;
    PagCentral->addWidget(TabDigitacao);
    PagCentral->addWidget(TabPesquisa);
}

bool TFrmCadastroAtendimento::Pesquisando() const
{
    return PagCentral->currentWidget() == TabPesquisa;
}

void TFrmCadastroAtendimento::mostrarPagina(QWidget* pagina)
{
    const QScopedValueRollback<bool> trocando(trocandoPagina_, true);
    PagCentral->setCurrentWidget(pagina);
}

void TFrmCadastroAtendimento::showEvent(QShowEvent* event)
{
    TFrmPadraoCadastro::showEvent(event);
    if (aberta_)
        return;
    aberta_ = true;
    localizar();
}

void TFrmCadastroAtendimento::localizar()
{
    TFrmPadraoCadastro::localizar();
    numero_ = 0;
    mostrarPagina(TabPesquisa);
    TabPesquisa->Localizar();
}

bool TFrmCadastroAtendimento::carregarEscolhido(qint64 numero, const std::function<bool()>& ler)
{
    const QString nenhum = QStringLiteral("NENHUM REGISTRO FOI SELECIONADO!");
    if (numero == 0) {
        UFuncoes::Mensagem(nenhum, QStringLiteral("AVISO"), 1);
        return false;
    }
    try {
        if (!ler()) {
            UFuncoes::Mensagem(nenhum, QStringLiteral("AVISO"), 1);
            TabPesquisa->Repetir();
            return false;
        }
    } catch (const db::Error& e) {
        UFuncoes::Erro(e.text());
        return false;
    }
    numero_ = numero;
    setButtonStates(false, true, true, false, true);
    mostrarPagina(TabDigitacao);
    return true;
}

void TFrmCadastroAtendimento::excluir()
{
    const qint64 numero = TabPesquisa->NumeroSelecionado();
    if (!Pesquisando() || numero == 0)
        return;
    if (!UFuncoes::Confirmar(QStringLiteral("DESEJA EXCLUIR O ATENDIMENTO?"), MessageButton::No))
        return;
    if (cadastro_.Excluir(numero))
        UFuncoes::Mensagem(QStringLiteral("REGISTRO EXCLUÍDO COM SUCESSO"), QStringLiteral("SUCESSO"), 3);
    else
        UFuncoes::Erro(QStringLiteral("NÃO FOI POSSÍVEL EXCLUIR O ATENDIMENTO!"));
    TabPesquisa->Repetir();
    BtnExcluir->setEnabled(TabPesquisa->Linhas() > 0);
}

bool TFrmCadastroAtendimento::mostrarGravacao(bool concluido, bool invalido, const QStringList& linhas,
                                              const UFuncoes::Aviso& aviso, const std::function<void()>& focar)
{
    if (invalido) {
        focar();
        TFrmErros::mostrar(ErrorList(linhas), this);
        return false;
    }
    if (!concluido) {
        UFuncoes::Mostrar(aviso);
        return false;
    }
    UFuncoes::Mensagem(QStringLiteral("CONCLUÍDO COM SUCESSO!"), QStringLiteral("SUCESSO"), 3);
    return true;
}

std::optional<QString> TFrmCadastroAtendimento::escolher(const std::function<std::optional<QString>()>& abrir)
{
    if (!abrir)
        return std::nullopt;
    try {
        return abrir();
    } catch (const db::Error& e) {
        UFuncoes::Erro(e.text());
        return std::nullopt;
    }
}
