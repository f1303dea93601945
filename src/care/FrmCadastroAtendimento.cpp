/*
 * Base window shared by both care-record windows. A stacked widget holds the entry page (added by
 * the derived window through `montarPaginas`) and the search page. The first show opens on the
 * search page. Choosing a row loads it through the derived `carregar`, which goes back here to
 * `carregarEscolhido`. Saving reports through `mostrarGravacao`, and on success the stored
 * record's verification is listed beneath the buttons. `numero_` holds the record on the entry
 * page, 0 for a new one, and `trocandoPagina_` marks page switches made by the program.
 */
#include "care/FrmCadastroAtendimento.h"

#include "session/DMQIRO01.h"
#include "ui/ErrorList.h"
#include "ui/FrmErros.h"
#include "care/PaginaPesquisaAtendimento.h"
#include "data/DbError.h"
#include "rules/UFuncoes.h"

#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QVBoxLayout>

TFrmCadastroAtendimento::TFrmCadastroAtendimento(TDMQIRO01& dm, TipoAtendimento tipo, QWidget* parent)
    : TFrmPadraoCadastro(parent),
      dm_(dm),
      cadastro_(dm.QIRO01(), dm.QIRO01TABS()),
      conferencia_(dm.QIRO01(), dm.QIRO01TABS(), {dm.VrakEstabelecimento, dm.DataConexao})
{
    PagCentral = new QStackedWidget;
    PagCentral->setObjectName(QStringLiteral("PagCentral"));
    TabPesquisa = new PaginaPesquisaAtendimento(dm, tipo, *this);
    // The search filters are not record data, so editing them must not count as unsaved changes.
    excludeFromUnsavedChanges(TabPesquisa);
    auto* layout = new QVBoxLayout(contentArea());
    layout->setContentsMargins(8, 8, 8, 4);
    layout->addWidget(PagCentral, 1);

    bindFunctionKeys();
    // A search with rows sets the button states for browsing; an empty one only disables Excluir.
    connect(TabPesquisa, &PaginaPesquisaAtendimento::pesquisado, this, [this](bool encontrou) {
        if (encontrou)
            setButtonStates(true, false, true, true, true);
        else
            BtnExcluir->setEnabled(false);
    });
    connect(TabPesquisa, &PaginaPesquisaAtendimento::linhaEscolhida, this, [this](qint64 n) { carregar(n); });

    LstConferencia = new QListWidget;
    LstConferencia->setObjectName(QStringLiteral("LstConferencia"));
    LstConferencia->setFocusPolicy(Qt::NoFocus); // the keyboard stays with the next record
    // The list is five text lines high plus 8 pixels, and it stays hidden until the first save.
    LstConferencia->setFixedHeight(LstConferencia->fontMetrics().lineSpacing() * 5 + 8);
    LstConferencia->setVisible(false);
    addBelowPanel(LstConferencia);
    resize(1000, 680);
}

void TFrmCadastroAtendimento::montarPaginas(QWidget* digitacao)
{
    TabDigitacao = digitacao;
    // The entry page goes in first and the search page second. This must run before the window is
    // shown, since `localizar` switches to the search page.
    PagCentral->addWidget(TabDigitacao);
    PagCentral->addWidget(TabPesquisa);
}

bool TFrmCadastroAtendimento::Pesquisando() const
{
    return PagCentral->currentWidget() == TabPesquisa;
}

void TFrmCadastroAtendimento::mostrarPagina(QWidget* pagina)
{
    // The flag is restored when the scope ends, even if the switch throws, so focus-out handlers
    // only see it true during the switch.
    const QScopedValueRollback<bool> trocando(trocandoPagina_, true);
    PagCentral->setCurrentWidget(pagina);
}

void TFrmCadastroAtendimento::showEvent(QShowEvent* event)
{
    TFrmPadraoCadastro::showEvent(event);
    // Only the first show opens the search; later shows, such as restoring from minimised, keep
    // the current page.
    if (aberta_)
        return;
    aberta_ = true;
    localizar();
}

void TFrmCadastroAtendimento::localizar()
{
    TFrmPadraoCadastro::localizar();
    // Resetting to 0 makes a save after this point write a new record.
    numero_ = 0;
    mostrarPagina(TabPesquisa);
    TabPesquisa->Localizar();
}

bool TFrmCadastroAtendimento::carregarEscolhido(qint64 numero, const std::function<bool()>& ler)
{
    const QString nenhum = QStringLiteral("NENHUM REGISTRO FOI SELECIONADO!");
    if (numero == 0) {
        UFuncoes::Mensagem(nenhum, QStringLiteral("AVISO"), TipoMensagem::Atencao);
        return false;
    }
    try {
        if (!ler()) {
            UFuncoes::Mensagem(nenhum, QStringLiteral("AVISO"), TipoMensagem::Atencao);
            // The search is repeated so the row of the vanished record disappears from the list.
            TabPesquisa->Repetir();
            return false;
        }
    } catch (const db::Error& e) {
        // On a database error, `numero_` and the page stay as they were.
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
    // The method acts only on the search page and only with a row selected; confirmation defaults
    // to No.
    if (!Pesquisando() || numero == 0)
        return;
    if (!UFuncoes::Confirmar(QStringLiteral("DESEJA EXCLUIR O ATENDIMENTO?"), MessageButton::No))
        return;
    if (cadastro_.Excluir(numero))
        UFuncoes::Mensagem(QStringLiteral("REGISTRO EXCLUÍDO COM SUCESSO"), QStringLiteral("SUCESSO"), TipoMensagem::Informacao);
    else
        UFuncoes::Erro(QStringLiteral("NÃO FOI POSSÍVEL EXCLUIR O ATENDIMENTO!"));
    // The search is repeated after success and after failure, and Excluir stays enabled only while
    // rows remain.
    TabPesquisa->Repetir();
    BtnExcluir->setEnabled(TabPesquisa->Linhas() > 0);
}

bool TFrmCadastroAtendimento::mostrarGravacao(bool concluido, bool invalido, const QStringList& linhas,
                                              const UFuncoes::Aviso& aviso, const std::function<void()>& focar)
{
    if (invalido) {
        // The focus is moved to the field the checks named before the error list is shown.
        focar();
        TFrmErros::mostrar(ErrorList(linhas), this);
        return false;
    }
    if (!concluido) {
        UFuncoes::Mostrar(aviso);
        return false;
    }
    UFuncoes::Mensagem(QStringLiteral("CONCLUÍDO COM SUCESSO!"), QStringLiteral("SUCESSO"), TipoMensagem::Informacao);
    return true;
}

void TFrmCadastroAtendimento::mostrarConferencia(qint64 sq)
{
    LstConferencia->clear();
    LstConferencia->setVisible(true);
    const QString numero = QStringLiteral("ATENDIMENTO Nº %1").arg(sq);
    std::vector<ConferenciaAtendimento::Erro> erros;
    try {
        erros = conferencia_.Conferir(sq);
    } catch (const db::Error& e) {
        LstConferencia->addItem(numero + QStringLiteral(": NÃO FOI POSSÍVEL VERIFICAR AS PENDÊNCIAS: ") + e.text());
        return;
    }
    if (erros.empty()) {
        LstConferencia->addItem(numero + QStringLiteral(": NENHUMA PENDÊNCIA ENCONTRADA."));
        return;
    }
    // Example: for record 15 with two errors, this line reads "ATENDIMENTO Nº 15: 2
    // PENDÊNCIA(S)…", followed by two indented dark-red lines of code and message, each ending
    // with its complement in parentheses when the complement is not blank.
    LstConferencia->addItem(numero + QStringLiteral(": %1 PENDÊNCIA(S) QUE A VERIFICAÇÃO APONTARÁ").arg(erros.size()));
    for (const ConferenciaAtendimento::Erro& e : erros) {
        QString linha = QStringLiteral("   %1 - %2").arg(e.codigo).arg(e.mensagem);
        if (!e.complemento.trimmed().isEmpty())
            linha += QStringLiteral(" (%1)").arg(e.complemento.trimmed());
        auto* item = new QListWidgetItem(linha, LstConferencia);
        item->setForeground(QColor(0xC0, 0x00, 0x00));
    }
}

std::optional<QString> TFrmCadastroAtendimento::escolher(const std::function<std::optional<QString>()>& abrir)
{
    // An empty function counts as no choice, the same as a cancelled lookup.
    if (!abrir)
        return std::nullopt;
    try {
        return abrir();
    } catch (const db::Error& e) {
        UFuncoes::Erro(e.text());
        return std::nullopt;
    }
}
