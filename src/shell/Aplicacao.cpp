/*
 * Builds the session object dm_ from the system folder and a run control bound to it, then in
 * Iniciar connects and, only if that ends ready, creates the main window and hangs the shell's own
 * commands on it. AbrirConfiguracao is a replaceable member whose default opens the settings
 * dialog modally; the start-up interaction uses it to correct the settings. Until Iniciar has made
 * the main window, principal_ is null, so a settings dialog opened during connection has no
 * parent.
 */
#include "shell/Aplicacao.h"

#include "shell/FrmBackup_Restore.h"
#include "shell/FrmConfiguracao.h"
#include "shell/FrmPrincipal.h"
#include "session/InicioPrograma.h"
#include "shell/FrmLayout.h"
#include "shell/FrmLeiame.h"
#include "shell/FrmSobre.h"
#include "shell/ReadMe.h"
#include "rules/UFuncoes.h"

#include <QApplication>
#include <QDebug>

// dm_ is declared before execucao_, so it is built first; ExecucaoPrograma keeps a reference to
// it.
Aplicacao::Aplicacao(const QString& pastaSistema, const QString& arquivoPrograma)
    : dm_(pastaSistema)
    , execucao_(std::make_unique<ExecucaoPrograma>(dm_, arquivoPrograma))
{
    AbrirConfiguracao = [this] {
        if (configuracaoAberta_)
            return;
        // The flag makes a second call while the dialog is open return at once instead of stacking
        // a second settings window.
        configuracaoAberta_ = true;
        TFrmConfiguracao janela(dm_, *execucao_, principal_.get());
        janela.exec();
        configuracaoAberta_ = false;
    };
}

Aplicacao::~Aplicacao() = default;

bool Aplicacao::Iniciar()
{
    InteracaoInicio interacao;
    interacao.avisar = [this](const UFuncoes::Aviso& aviso) {
        // The last connection error, when there is one, goes to the program's output before the
        // warning box, so the technical reason is kept even if the box shows only the summary.
        if (!dm_.UltimoErroConexao().isEmpty())
            qWarning().noquote() << "conexão:" << dm_.UltimoErroConexao();
        UFuncoes::Mostrar(aviso);
    };
    interacao.configurar = [this] {
        AbrirConfiguracao();
        // The answer tells the start-up whether to carry on: false once the settings window has
        // asked the program to end.
        return !execucao_->Encerrando();
    };
    // Any result other than Pronto ends start-up without a main window.
    if (IniciarConexao(dm_, interacao) != ResultadoInicio::Pronto)
        return false;
    QApplication::setApplicationDisplayName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("QIRO-01"));
    principal_ = std::make_unique<TFrmPrincipal>(dm_);
    definirComandosDoSistema();
    return true;
}

void Aplicacao::definirComandosDoSistema()
{
    TFrmPrincipal& p = *principal_;
    p.DefinirComando(Comando::Configuracoes, [this] { AbrirConfiguracao(); });
    // Shared by the backup and restore commands, which capture it by value: a non-empty refusal
    // from CopiaSeguranca::Recusa is shown and no dialog opens.
    const auto copiaSeguranca = [this](OperacaoCopia operacao) {
        if (const UFuncoes::Aviso recusa = CopiaSeguranca::Recusa(dm_, operacao); !recusa.vazio()) {
            UFuncoes::Mostrar(recusa);
            return;
        }
        TFrmBackup_Restore janela(dm_, *execucao_, operacao, principal_.get());
        janela.exec();
    };
    p.DefinirComando(Comando::CopiaSeguranca, [copiaSeguranca] { copiaSeguranca(OperacaoCopia::Backup); });
    p.DefinirComando(Comando::AjudaLeiame, [this] {
        TFrmLeiame janela(readMeFolder(dm_.PastaSistema, QCoreApplication::applicationDirPath()), principal_.get());
        janela.exec();
    });
    p.DefinirComando(Comando::AjudaLayout, [this] {
        TFrmLayout janela(principal_.get());
        janela.exec();
    });
    p.DefinirComando(Comando::AjudaSobre, [this] {
        TFrmSobre janela(principal_.get());
        janela.exec();
    });
    p.DefinirComando(Comando::Restaurar, [copiaSeguranca] { copiaSeguranca(OperacaoCopia::Restauracao); });
}
