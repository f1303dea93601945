/*
 * Builds the main window: a banner, a menu row and a button panel generated from MenuPrincipal,
 * MenuAjuda and BotoesPrincipais, a background picture and four status panels. Each menu entry and
 * button carries a Comando. ExecutarComando looks the command up in the table filled by
 * DefinirComando, blocks a repeat run of a command already running when its entry requires that,
 * makes sure the database connection is up, and runs the action. On first show, the version check
 * may start a backup and open the upgrade dialog; the establishment check then restricts commands
 * until a hospital is registered.
 */
#include "shell/FrmPrincipal.h"

#include "session/AtualizacaoBanco.h"
#include "session/ConexaoBanco.h"
#include "session/DMQIRO01.h"
#include "shell/Figuras.h"
#include "shell/FrmAtualiza_Banco.h"
#include "shell/MenuPrincipal.h"
#include "schema/Schema.h"
#include "rules/Presenter.h"
#include "rules/Programa.h"
#include "rules/UFuncoes.h"

#include <QAction>
#include <QCursor>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const char* const enderecoPortal = "https://www.gov.br/saude";

// The clickable banner picture.
class FiguraClicavel : public QLabel
{
public:
    using QLabel::QLabel;
    // Empty unless assigned; an empty function makes the picture inert.
    std::function<void()> aoClicar;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Acts on release of the left button only; right and middle clicks do nothing.
        if (e->button() == Qt::LeftButton && aoClicar)
            aoClicar();
    }
};

} // namespace

TFrmPrincipal::TFrmPrincipal(TDMQIRO01& dm, QWidget* parent)
    : QMainWindow(parent)
    , dm_(dm)
{
    setObjectName("FrmPrincipal");
    setWindowTitle(QStringLiteral(".:: %1 ::.").arg(Programa::Titulo()));
    setWindowIcon(Figuras::Janela());
    resize(1024, 720);

    // The upgrade dialog runs modally here, and its Sucesso result becomes VerificarVersao's
    // answer.
    AbrirAtualizacao = [this] {
        TFrmAtualiza_Banco janela(dm_.QIRO01(), dm_.QIRO01TABS(), this);
        janela.exec();
        return janela.Sucesso();
    };
    // The backup handle stays in backupPreAtualizacao_ until acompanharBackupPreAtualizacao sees
    // that the backup has finished.
    IniciarBackup = [this](const QString& versao) { backupPreAtualizacao_ = IniciarBackupPreAtualizacao(dm_, versao); };

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Banner: the mark with the system's name on the left, the portal picture on the right.
    auto* banner = new QWidget;
    banner->setObjectName("PnlBanner");
    banner->setAttribute(Qt::WA_StyledBackground);
    banner->setStyleSheet("#PnlBanner { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #123d6b, stop:1 #2f7bbf); }");
    auto* bannerLayout = new QHBoxLayout(banner);
    bannerLayout->setContentsMargins(12, 6, 12, 6);
    auto* marca = new QLabel;
    marca->setPixmap(Figuras::Marca(44));
    auto* nome = new QLabel(Programa::Titulo());
    nome->setStyleSheet("color: white; font-size: 18pt; font-weight: bold;");
    auto* portal = new FiguraClicavel;
    portal->setObjectName("ImgPortal");
    portal->setPixmap(Figuras::Portal(40));
    portal->setCursor(Qt::PointingHandCursor);
    portal->setToolTip(QStringLiteral("Portal da Saúde"));
    portal->aoClicar = [] { Presenter::current().openUrl(QUrl(QString::fromLatin1(enderecoPortal))); };
    bannerLayout->addWidget(marca);
    bannerLayout->addWidget(nome);
    bannerLayout->addStretch();
    bannerLayout->addWidget(portal);
    layout->addWidget(banner);

    // The menu row: the main menu as flat buttons, AJUDA on the right.
    auto* barraMenu = new QWidget;
    barraMenu->setObjectName("PnlMenu");
    montarMenu(barraMenu);
    layout->addWidget(barraMenu);

    auto* painelBotoes = new QWidget;
    painelBotoes->setObjectName("PnlBotoes");
    painelBotoes->setAttribute(Qt::WA_StyledBackground);
    painelBotoes->setStyleSheet("#PnlBotoes { background: #e9edf2; border-bottom: 1px solid #b8c2cc; }");
    auto* botoesLayout = new QHBoxLayout(painelBotoes);
    botoesLayout->setContentsMargins(8, 4, 8, 4);
    montarBotoes(botoesLayout);
    layout->addWidget(painelBotoes);

    auto* fundo = new QLabel;
    fundo->setObjectName("ImgFundo");
    fundo->setAlignment(Qt::AlignCenter);
    fundo->setPixmap(Figuras::Marca(220));
    fundo->setStyleSheet("background: #f7f9fb;");
    layout->addWidget(fundo, 1);
    setCentralWidget(central);

    // A width of 0 is given to the third panel, which is hidden below. A negative width marks the
    // last panel, which is added with stretch 1 and takes the rest of the bar, e.g. i = 3 gives -1
    // and takes the else branch.
    const int larguras[4] = {120, 180, 0, -1};
    for (int i = 0; i < 4; ++i) {
        status_[i] = new QLabel;
        status_[i]->setObjectName(QStringLiteral("Status%1").arg(i + 1));
        if (larguras[i] >= 0) {
            status_[i]->setFixedWidth(larguras[i]);
            status_[i]->setAlignment(Qt::AlignCenter);
            statusBar()->addWidget(status_[i]);
        } else {
            statusBar()->addWidget(status_[i], 1);
        }
    }
    // The third panel stays hidden; the fourth shows the establishment.
    status_[2]->setVisible(false);
}

TFrmPrincipal::~TFrmPrincipal() = default;

void TFrmPrincipal::montarMenu(QWidget* barra)
{
    auto* l = new QHBoxLayout(barra);
    l->setContentsMargins(4, 2, 4, 2);
    l->setSpacing(2);
    // Each top-level button owns its popup menu, and the item's key is both its object name and
    // its key in menusTopo_.
    auto topo = [&](const ItemMenu& m) {
        auto* b = new QToolButton;
        b->setObjectName(m.chave);
        b->setText(m.titulo);
        b->setAutoRaise(true);
        b->setPopupMode(QToolButton::InstantPopup);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setStyleSheet("QToolButton { font-weight: bold; padding: 4px 10px; } QToolButton::menu-indicator { image: none; }");
        auto* menu = new QMenu(b);
        adicionarItens(menu, m.itens);
        b->setMenu(menu);
        menusTopo_.insert(m.chave, b);
        return b;
    };
    for (const ItemMenu& m : MenuPrincipal())
        l->addWidget(topo(m));
    l->addStretch();
    // AJUDA is added after the stretch, so it sits at the right end of the row.
    l->addWidget(topo(MenuAjuda()));
}

void TFrmPrincipal::adicionarItens(QMenu* menu, const std::vector<ItemMenu>& itens)
{
    for (const ItemMenu& i : itens) {
        if (i.separadorAntes)
            menu->addSeparator();
        // An item with children becomes a submenu, filled recursively; its action is registered in
        // acoes_ but runs no command.
        if (!i.itens.empty()) {
            QMenu* sub = menu->addMenu(i.titulo);
            sub->setObjectName(i.chave);
            sub->menuAction()->setObjectName(i.chave);
            acoes_.insert(i.chave, sub->menuAction());
            adicionarItens(sub, i.itens);
            continue;
        }
        QAction* a = menu->addAction(i.titulo);
        a->setObjectName(i.chave);
        acoes_.insert(i.chave, a);
        // A leaf item must carry a command. unicos_ records whether that command may run only once
        // at a time; if the same command appears twice, the later item's flag wins.
        const Comando comando = *i.comando;
        unicos_[comando] = i.unico;
        connect(a, &QAction::triggered, this, [this, comando] { ExecutarComando(comando); });
    }
}

void TFrmPrincipal::montarBotoes(QBoxLayout* layout)
{
    for (const BotaoPrincipal& b : BotoesPrincipais()) {
        auto* botao = new QToolButton;
        botao->setObjectName(b.chave);
        botao->setText(b.titulo);
        botao->setToolTip(b.dica);
        botao->setIcon(Figuras::Botao(b.chave));
        botao->setIconSize(QSize(36, 36));
        botao->setAutoRaise(true);
        botao->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        botao->setMinimumWidth(104);
        botoes_.insert(b.chave, botao);
        // A button without a command closes the window, and the stretch added before it pushes it
        // to the right end.
        if (!b.comando) {
            layout->addStretch();
            connect(botao, &QToolButton::clicked, this, &QWidget::close);
        } else {
            const Comando comando = *b.comando;
            connect(botao, &QToolButton::clicked, this, [this, comando] { ExecutarComando(comando); });
        }
        layout->addWidget(botao);
    }
}

QToolButton* TFrmPrincipal::Botao(const QString& chave) const
{
    // Panel buttons are searched first, then top-level menu buttons; a key found in neither gives
    // nullptr.
    if (QToolButton* b = botoes_.value(chave))
        return b;
    return menusTopo_.value(chave);
}

QString TFrmPrincipal::TextoStatus(int painel) const
{
    // Panels are numbered from 1, e.g. 4 reads status_[3]; any other number gives an empty string.
    return painel >= 1 && painel <= 4 ? status_[painel - 1]->text() : QString();
}

void TFrmPrincipal::DefinirComando(Comando comando, Execucao acao)
{
    // Replaces any earlier action for the command; an empty Execucao counts as not defined.
    comandos_[comando] = std::move(acao);
}

std::set<Comando> TFrmPrincipal::ComandosDefinidos() const
{
    std::set<Comando> definidos;
    for (const auto& [comando, acao] : comandos_)
        if (acao)
            definidos.insert(comando);
    return definidos;
}

void TFrmPrincipal::ExecutarComando(Comando comando)
{
    const auto registrado = comandos_.find(comando);
    if (registrado == comandos_.end() || !registrado->second) {
        // Rather than leaving the user to wonder whether the click arrived.
        UFuncoes::Mensagem(QStringLiteral("ESTA FUNÇÃO AINDA NÃO ESTÁ DISPONÍVEL NESTA VERSÃO DO QIRO-01!"),
                           QStringLiteral("AVISO"), TipoMensagem::Informacao);
        return;
    }
    const auto unico = unicos_.find(comando);
    // A command with no entry in unicos_, such as one reached only from a button, is treated as
    // run-once. A second trigger while it is running, for example from a modal window's event
    // loop, is ignored.
    if ((unico == unicos_.end() || unico->second) && emExecucao_.contains(comando))
        return;
    if (!garantirConexao(comando))
        return;
    emExecucao_.insert(comando);
    const Execucao executar = registrado->second; // the command may register others while it runs
    try {
        executar();
    } catch (...) {
        // On an exception the running mark is cleared first, so the command can run again, and
        // then the exception is passed on.
        emExecucao_.erase(comando);
        esquecerPassagemDoMouse();
        throw;
    }
    emExecucao_.erase(comando);
    esquecerPassagemDoMouse();
}

void TFrmPrincipal::esquecerPassagemDoMouse()
{
    // While a window opened from a button is up, the button does not hear the pointer leave it,
    // and would stay drawn raised until the pointer passed over it again.
    const QPoint cursor = QCursor::pos();
    auto esquecer = [&cursor](QToolButton* b) {
        // Only buttons still marked as under the pointer, when the pointer is outside their
        // rectangle, are reset and repainted.
        if (b->testAttribute(Qt::WA_UnderMouse) && !b->rect().contains(b->mapFromGlobal(cursor))) {
            b->setAttribute(Qt::WA_UnderMouse, false);
            b->update();
        }
    };
    for (QToolButton* b : std::as_const(botoes_))
        esquecer(b);
    for (QToolButton* b : std::as_const(menusTopo_))
        esquecer(b);
}

bool TFrmPrincipal::garantirConexao(Comando comando)
{
    // Help and the settings work without the databases; the settings are how a moved server is
    // reached again.
    static const std::set<Comando> semBanco{Comando::Configuracoes, Comando::AjudaLeiame, Comando::AjudaSobre,
                                            Comando::AjudaLayout};
    // These four commands never need the database; every other command needs a live connection.
    if (semBanco.contains(comando) || dm_.ConexaoAtiva())
        return true;
    const MessageButton resposta = UFuncoes::Mensagem(
        QStringLiteral("A CONEXÃO COM O BANCO DE DADOS FOI PERDIDA!\r\nDESEJA CONECTAR NOVAMENTE? (NÃO: O SISTEMA SERÁ FECHADO)"),
        QStringLiteral("ATENÇÃO"), TipoMensagem::Pergunta);
    if (resposta == MessageButton::Yes) {
        // The old connections are dropped before reconnecting to the same path already in use.
        dm_.DesconectarBancos();
        if (dm_.ConectarBancos(dm_.CaminhoBanco))
            return true;
        UFuncoes::Mensagem(QStringLiteral("NÃO FOI POSSÍVEL A CONEXÃO COM O BANCO DE DADOS.\r\nMOTIVO: %1\r\n\r\nO SISTEMA SERÁ FECHADO.")
                               .arg(dm_.MotivoFalhaConexao()),
                           QStringLiteral("ERRO"), TipoMensagem::Erro);
    }
    // Reached when the user answers No or the reconnection fails: the window closes and the
    // command does not run.
    close();
    return false;
}

bool TFrmPrincipal::VerificarVersao()
{
    const DecisaoAtualizacao decisao = DecidirAtualizacao(dm_);
    // When no upgrade is needed, the answer is true and no dialog appears.
    if (!decisao.necessaria)
        return true;
    if (decisao.backupAntes)
        IniciarBackup(decisao.versaoLida);
    const bool atualizado = AbrirAtualizacao();
    // Watching starts after the upgrade dialog has closed, whether or not the upgrade succeeded.
    acompanharBackupPreAtualizacao();
    return atualizado;
}

void TFrmPrincipal::acompanharBackupPreAtualizacao()
{
    // No backup was started, so there is nothing to watch.
    if (!backupPreAtualizacao_)
        return;
    auto* vigia = new QTimer(this);
    // Polled once a second; once the backup reports Terminado, the handle is released and the
    // timer deletes itself.
    connect(vigia, &QTimer::timeout, this, [this, vigia] {
        if (backupPreAtualizacao_ && !backupPreAtualizacao_->Terminado())
            return;
        backupPreAtualizacao_.reset();
        vigia->deleteLater();
    });
    vigia->start(1000);
}

void TFrmPrincipal::aplicarRestricoes(bool restringir)
{
    // The restricted menus, actions and buttons are found by fixed keys, which must match those
    // from MenuPrincipal and BotoesPrincipais.
    for (const char* m : {"MnuProducao", "MnuRelatorios", "MnuConsulta", "MnuManutencao"})
        menusTopo_.value(QLatin1String(m))->setEnabled(!restringir);
    for (const char* a : {"CadastroAtendimentoConsolidado", "CadastroAtendimentoIndividualizado", "CadastroPaciente"})
        acoes_.value(QLatin1String(a))->setEnabled(!restringir);
    for (const char* b : {"BtnAtendimentoIndividualizado", "BtnAtendimentoConsolidado", "BtnGerarRemessa", "BtnImportarRemessa",
                          "BtnCopiaSeguranca"})
        botoes_.value(QLatin1String(b))->setEnabled(!restringir);
}

void TFrmPrincipal::VerificarEstabelecimento()
{
    // false means no establishment is registered; the restrictions stay until HabilitarComandos
    // lifts them.
    const bool cadastrado = dm_.AtualizarEstabelecimento();
    if (!cadastrado) {
        aplicarRestricoes(true);
        UFuncoes::Mensagem(QStringLiteral("É NECESSÁRIO CADASTRAR O HOSPITAL!"), QStringLiteral("AVISO"), TipoMensagem::Atencao);
    }
    atualizarStatus();
}

void TFrmPrincipal::HabilitarComandos()
{
    aplicarRestricoes(false);
    // Reread so that the status bar shows the establishment just registered; the returned value is
    // not needed here.
    dm_.AtualizarEstabelecimento();
    atualizarStatus();
}

void TFrmPrincipal::atualizarStatus()
{
    // The date is taken when this runs and is not refreshed later.
    status_[0]->setText(QStringLiteral("Data: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    status_[1]->setText(QStringLiteral("VERSÃO: ") + Programa::Versao());
    status_[3]->setText(dm_.VrakEstabelecimento + QStringLiteral(" - ") + dm_.NomeEstabelecimento);
    for (const BotaoPrincipal& b : BotoesPrincipais())
        botoes_.value(b.chave)->setText(b.tituloDuasLinhas);
}

void TFrmPrincipal::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show starts the checks; later shows, such as after a restore from minimised,
    // skip them.
    if (exibida_)
        return;
    exibida_ = true;
    // After the window is on screen, so the upgrade and the warning appear over it.
    QTimer::singleShot(0, this, &TFrmPrincipal::primeiraExibicao);
}

void TFrmPrincipal::primeiraExibicao()
{
    if (!VerificarVersao()) {
        // A failed or declined upgrade closes the window, and the establishment check is skipped.
        close();
        return;
    }
    VerificarEstabelecimento();
}
