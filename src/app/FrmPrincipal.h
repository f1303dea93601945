#pragma once

#include <QHash>
#include <QMainWindow>
#include <QSet>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QToolButton;
class BackupEmSegundoPlano;
class TDMQIRO01;
struct ItemMenu;

// The launcher: the main menu as toolbar buttons, the big buttons and the status bar. When first
// shown it checks the schema version (running the upgrade when needed) and whether the
// establishment is registered. Every command opens one modal window of another module; the
// commands are registered by whoever assembles the program, so this window knows none of them.
class TFrmPrincipal : public QMainWindow
{
    Q_OBJECT

public:
    explicit TFrmPrincipal(TDMQIRO01& dm, QWidget* parent = nullptr);
    // Waits for the pre-upgrade backup when it is still running.
    ~TFrmPrincipal() override;

    using Comando = std::function<void()>;
    // Registers what a menu key does. Keys without a command do nothing.
    void DefinirComando(const QString& chave, Comando comando);
    // Runs a command by key, honouring "single" items (ignored while the previous run is open).
    void ExecutarComando(const QString& chave);

    // Opens the upgrade window (true when it succeeded) and starts the pre-upgrade backup; both can
    // be replaced by tests.
    std::function<bool()> AbrirAtualizacao;
    std::function<void(const QString& versao)> IniciarBackup;

    // First-show checks; public so the program and tests can run them at a known moment.
    // False when the program must end (the schema is not current).
    bool VerificarVersao();
    void VerificarEstabelecimento();
    // Re-enables everything the missing establishment had disabled (after it is saved).
    void HabilitarComandos();

    QAction* Acao(const QString& chave) const { return acoes_.value(chave); }
    QToolButton* Botao(const QString& chave) const;
    QString TextoStatus(int painel) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void montarMenu(QWidget* barra);
    void adicionarItens(class QMenu* menu, const std::vector<ItemMenu>& itens);
    void montarBotoes(class QBoxLayout* layout);
    void aplicarRestricoes(bool restringir);
    // Before a command: a connection lost meanwhile is offered again, or the program closes.
    bool garantirConexao(const QString& chave);
    void esquecerPassagemDoMouse();
    void atualizarStatus();
    void primeiraExibicao();
    // Gives the pre-upgrade backup its name as soon as it has ended, without waiting for it.
    void acompanharBackupPreAtualizacao();

    TDMQIRO01& dm_;
    QHash<QString, QAction*> acoes_;
    QHash<QString, Comando> comandos_;
    QHash<QString, bool> unicos_;
    QSet<QString> emExecucao_;
    QHash<QString, QToolButton*> menusTopo_;
    QHash<QString, QToolButton*> botoes_;
    QLabel* status_[4] = {};
    bool exibida_ = false;
    std::unique_ptr<BackupEmSegundoPlano> backupPreAtualizacao_;
};
