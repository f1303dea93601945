/*
 * Edits how the program reaches its database: local or network mode, server, user, password and
 * the path of the database file. The fields are filled from the configuration file each time the
 * window is shown. The mode radio buttons decide which fields can be typed into and whether the
 * file dialog is offered. confirmar validates the values, asks the user, tests a connection, and
 * only then writes the values through AplicarDadosConfiguracao and restarts the program. The base
 * class's select button is rewired to confirmar, and every other way of closing the window ends
 * the program.
 */
#include "shell/FrmConfiguracao.h"

#include "session/Configuracao.h"
#include "shell/ControleExecucao.h"
#include "session/DMQIRO01.h"
#include "rules/Presenter.h"
#include "rules/UFuncoes.h"

#include <QButtonGroup>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TFrmConfiguracao::TFrmConfiguracao(TDMQIRO01& dm, ControleExecucao& execucao, QWidget* parent)
    : TFrmPadraoPesquisa(parent)
    , dm_(dm)
    , execucao_(execucao)
{
    setObjectName("FrmConfiguracao");
    setWindowTitle(QStringLiteral("Configuração"));
    setCentredOnScreen(true);

    auto* grupo = new QGroupBox(QStringLiteral("[ Banco de Dados ]"));
    auto* opcoes = new QGroupBox(QStringLiteral(" [ Opções ] "));
    local_ = new QRadioButton(QStringLiteral("Local"));
    local_->setObjectName("RbLocal");
    rede_ = new QRadioButton(QStringLiteral("Rede"));
    rede_->setObjectName("RbRede");
    auto* modos = new QButtonGroup(this);
    modos->addButton(local_);
    modos->addButton(rede_);
    auto* opcoesLayout = new QHBoxLayout(opcoes);
    opcoesLayout->addWidget(local_);
    opcoesLayout->addWidget(rede_);
    // Connected to clicked rather than toggled: carregar sets the buttons with setChecked, which
    // does not emit clicked, so loading never runs escolherModo and never wipes the stored server
    // name.
    connect(local_, &QRadioButton::clicked, this, [this] { escolherModo(false); });
    connect(rede_, &QRadioButton::clicked, this, [this] { escolherModo(true); });

    auto edit = [](const char* nome) {
        auto* e = new QLineEdit;
        e->setObjectName(QLatin1String(nome));
        return e;
    };
    servidor_ = edit("EdtServidor");
    usuario_ = edit("EdtUsuario");
    senha_ = edit("EdtSenha");
    senha_->setEchoMode(QLineEdit::Password);
    senha_->setStyleSheet("lineedit-password-character: 35;"); // "#"
    caminho_ = edit("EdtCaminho");
    caminho_->setMinimumWidth(360);
    procurar_ = new QToolButton;
    procurar_->setObjectName("BtnProcurar");
    procurar_->setAutoRaise(true);
    procurar_->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    procurar_->setToolTip(QStringLiteral("TECLE F1 PARA CONSULTAR"));
    connect(procurar_, &QToolButton::clicked, this, &TFrmConfiguracao::escolherArquivo);

    auto* g = new QGridLayout(grupo);
    g->addWidget(opcoes, 0, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Servidor (IP ou Nome da Máquina)")), 1, 0, 1, 2);
    g->addWidget(servidor_, 2, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Usuário")), 3, 0);
    g->addWidget(new QLabel(QStringLiteral("Senha")), 3, 1);
    g->addWidget(usuario_, 4, 0);
    g->addWidget(senha_, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Indique o arquivo de Banco de Dados (QIRO01.FDB)")), 5, 0, 1, 2);
    auto* linhaCaminho = new QHBoxLayout;
    linhaCaminho->addWidget(caminho_, 1);
    linhaCaminho->addWidget(procurar_);
    g->addLayout(linhaCaminho, 6, 0, 1, 2);

    // The lookup base's "Selecionar" is this window's "&Confirmar".
    BtnSelecionar->setObjectName("BtnConfirmar");
    BtnSelecionar->setText(QStringLiteral("&Confirmar"));
    // Removes every connection from this button to this window, including the lookup base's own
    // handler, so a click runs only confirmar.
    disconnect(BtnSelecionar, nullptr, this, nullptr);
    connect(BtnSelecionar, &QPushButton::clicked, this, &TFrmConfiguracao::confirmar);

    auto* layout = new QVBoxLayout(contentArea());
    layout->addWidget(grupo);
    resize(480, 330);
    // Local mode is the starting state until carregar replaces it with the stored one at show
    // time.
    local_->setChecked(true);
    mostrarCaminho(false);
}

void TFrmConfiguracao::showEvent(QShowEvent* event)
{
    TFrmPadraoPesquisa::showEvent(event);
    // Runs on every show, so the fields always reflect the file and any unsaved edits from an
    // earlier show are overwritten.
    carregar();
}

void TFrmConfiguracao::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        // The button is disabled in network mode, so F1 opens the file dialog only in local mode.
        if (procurar_->isEnabled())
            escolherArquivo();
        // F1 is consumed in both modes; the base class never receives it.
        return;
    }
    TFrmPadraoPesquisa::keyPressEvent(event);
}

void TFrmConfiguracao::carregar()
{
    // The mode is applied before mostrarCaminho so that the path field's read-only state and
    // tooltip match the stored mode.
    const DadosConfiguracao d = LerDadosConfiguracao(dm_.ArquivoConfiguracao(), dm_.PastaSistema);
    (d.rede ? rede_ : local_)->setChecked(true);
    // In local mode the stored server name is still shown but cannot be edited.
    servidor_->setEnabled(d.rede);
    servidor_->setText(d.servidor);
    mostrarCaminho(d.rede);
    usuario_->setText(d.usuario);
    senha_->setText(d.senha);
    caminho_->setText(d.caminho);
}

void TFrmConfiguracao::escolherModo(bool rede)
{
    servidor_->setEnabled(rede);
    // Switching to local fills in localhost; switching to network empties the field so the machine
    // name must be typed.
    servidor_->setText(rede ? QString() : QStringLiteral("localhost"));
    mostrarCaminho(rede);
    if (rede)
        servidor_->setFocus(); // what a workstation's installer types next
}

void TFrmConfiguracao::mostrarCaminho(bool rede)
{
    // On a workstation the path is the server's: it is typed (the last one stays offered), and
    // this machine's file dialog has nothing to say about it.
    caminho_->setReadOnly(!rede);
    caminho_->setToolTip(rede ? QStringLiteral("Digite o caminho do QIRO01.FDB como o servidor o vê (ex.: C:\\QIRO01\\BANCO\\QIRO01.FDB)")
                              : QStringLiteral("Clique no botao ao lado para indicar o caminho"));
    procurar_->setEnabled(!rede);
}

void TFrmConfiguracao::escolherArquivo()
{
    FileDialogRequest pedido;
    pedido.title = QStringLiteral("Localização");
    pedido.filter = QStringLiteral("Banco de Dados (*.fdb *.FDB)");
    pedido.initialPath = caminho_->text();
    const QString escolhido = Presenter::current().chooseFile(pedido);
    // An empty result means the dialog was cancelled, and the old path stays. Native separators
    // make a chosen path look like a typed one, with backslashes on Windows.
    if (!escolhido.isEmpty())
        caminho_->setText(QDir::toNativeSeparators(escolhido));
}

void TFrmConfiguracao::confirmar()
{
    DadosConfiguracao d;
    d.rede = rede_->isChecked();
    d.servidor = servidor_->text();
    d.usuario = usuario_->text();
    d.senha = senha_->text();
    d.caminho = caminho_->text();
    // Whatever is missing, focus returns to the server field and nothing is written.
    if (const UFuncoes::Aviso falta = ValidarDadosConfiguracao(d); !falta.vazio()) {
        UFuncoes::Mostrar(falta);
        servidor_->setFocus();
        return;
    }
    // Only an explicit Yes continues; any other answer leaves the window open with nothing
    // written.
    if (UFuncoes::Mensagem(QStringLiteral("O SISTEMA SERÁ FECHADO APÓS A APLICAÇÃO DAS CONFIGURAÇÕES!\r\nCONFIRMA A CONFIGURAÇÃO?"),
                           QStringLiteral("AVISO"), TipoMensagem::Pergunta)
        != MessageButton::Yes)
        return;
    // Only the server can tell whether a path on it is right: the values are tried before they are
    // kept, and a failure says why (a server that is down today may still be meant).
    setCursor(Qt::WaitCursor);
    // The connection test blocks, so the wait cursor covers it. An empty reason means the
    // connection succeeded.
    const QString motivo = TestarDadosConfiguracao(d, dm_.PastaSistema);
    unsetCursor();
    // A failed test writes nothing unless the user chooses to save anyway.
    if (!motivo.isEmpty()
        && !UFuncoes::Confirmar(QStringLiteral("NÃO FOI POSSÍVEL A CONEXÃO COM O BANCO DE DADOS COM ESTA CONFIGURAÇÃO.\r\n"
                                               "MOTIVO: %1\r\n\r\nDESEJA GRAVAR A CONFIGURAÇÃO MESMO ASSIM?")
                                    .arg(motivo),
                                MessageButton::No))
        return;
    // When writing fails, the message is shown and the window stays open for correction.
    if (const UFuncoes::Aviso erro = AplicarDadosConfiguracao(dm_, d); !erro.vazio()) {
        UFuncoes::Mostrar(erro);
        return;
    }
    // The window closes through accept, not through the overridden reject, so Encerrar is not
    // called, and the restart is requested afterwards.
    accept();
    execucao_.Reiniciar();
}

void TFrmConfiguracao::reject()
{
    // Reached by the close button and by Esc, so every exit other than confirmar ends the program.
    TFrmPadraoPesquisa::reject();
    execucao_.Encerrar();
}
