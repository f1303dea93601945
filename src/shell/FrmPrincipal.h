#pragma once

#include "ui/Comandos.h"

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <set>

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
class TFrmPrincipal : public QMainWindow, public Comandos
{
    Q_OBJECT

public:
    explicit TFrmPrincipal(TDMQIRO01& dm, QWidget* parent = nullptr);
    // Waits for the pre-upgrade backup when it is still running.
    ~TFrmPrincipal() override;

    // Registers what a command does. A command without one says the function is not available.
    void DefinirComando(Comando comando, Execucao acao) override;
    QWidget& Janela() override { return *this; }
    // Runs a command, honouring "single" items (ignored while the previous run is open).
    void ExecutarComando(Comando comando);
    // The commands something was registered for.
    std::set<Comando> ComandosDefinidos() const;

    // Opens the upgrade window (true when it succeeded) and starts the pre-upgrade backup; both can
    // be replaced by tests.
    std::function<bool()> AbrirAtualizacao;
    std::function<void(const QString& versao)> IniciarBackup;

    // First-show checks; public so the program and tests can run them at a known moment.
    // False when the program must end (the schema is not current).
    bool VerificarVersao();
    void VerificarEstabelecimento();
    // Re-enables everything the missing establishment had disabled (after it is saved).
    void HabilitarComandos() override;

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
    bool garantirConexao(Comando comando);
    void esquecerPassagemDoMouse();
    void atualizarStatus();
    void primeiraExibicao();
    // Gives the pre-upgrade backup its name as soon as it has ended, without waiting for it.
    void acompanharBackupPreAtualizacao();

    TDMQIRO01& dm_;
    QHash<QString, QAction*> acoes_;
    std::map<Comando, Execucao> comandos_;
    std::map<Comando, bool> unicos_;
    std::set<Comando> emExecucao_;
    QHash<QString, QToolButton*> menusTopo_;
    QHash<QString, QToolButton*> botoes_;
    QLabel* status_[4] = {};
    bool exibida_ = false;
    std::unique_ptr<BackupEmSegundoPlano> backupPreAtualizacao_;
};
