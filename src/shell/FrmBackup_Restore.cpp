/*
 * Runs either a backup of the main database or a restore from a chosen backup file, depending on
 * the mode given to the constructor, and writes the CopiaSeguranca messages into a read-only log.
 * The constructor connects the single action button to copiar or restaurar. showEvent writes the
 * instructions once. Both operations disable the buttons through trabalhando while they run, and
 * pump events after each log line so the text shows while the work holds the thread. A successful
 * restore asks ControleExecucao to restart and closes the dialog as accepted.
 */
#include "shell/FrmBackup_Restore.h"

#include "shell/ControleExecucao.h"
#include "session/DMQIRO01.h"
#include "rules/Presenter.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmBackup_Restore::TFrmBackup_Restore(TDMQIRO01& dm, ControleExecucao& execucao, OperacaoCopia modo, QWidget* parent)
    : BaseWindow(parent)
    , dm_(dm)
    , execucao_(execucao)
    , modo_(modo)
{
    const bool backup = modo == OperacaoCopia::Backup;
    setObjectName(QStringLiteral("FrmBackup_Restore"));
    setWindowFlags(kDialogWithoutTitleButtons);
    setWindowTitle(backup ? QStringLiteral("Cópia de Segurança da Base de Dados") : QStringLiteral("Restaurar Base de Dados"));
    setCentredOnScreen(true);

    MemLog = new QPlainTextEdit(contentArea());
    MemLog->setObjectName(QStringLiteral("MemLog"));
    MemLog->setReadOnly(true);
    MemLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fonte = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fonte.setBold(true);
    MemLog->setFont(fonte);
    auto* layout = new QVBoxLayout(contentArea());
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(MemLog);

    BtnExecutar = addButton(QStringLiteral("BtnExecutar"), backup ? QStringLiteral("&Copiar") : QStringLiteral("&Restaurar"), {});
    BtnFechar = addButton(QStringLiteral("BtnFechar"), QStringLiteral("&Fechar"), {}, Side::Right);
    // The mode is fixed for the dialog's whole life, so the slot is chosen once here rather than
    // tested on every click.
    connect(BtnExecutar, &QPushButton::clicked, this, backup ? &TFrmBackup_Restore::copiar : &TFrmBackup_Restore::restaurar);
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    resize(720, 480);
}

void TFrmBackup_Restore::showEvent(QShowEvent* event)
{
    BaseWindow::showEvent(event);
    // Only the first show writes the instructions; without this flag, showing the dialog again
    // would repeat them in the log.
    if (exibida_)
        return;
    exibida_ = true;
    const QString tracos(69, u'-');
    for (const QString& linha :
         {tracos,
          modo_ == OperacaoCopia::Backup ? QStringLiteral("   CLIQUE NO BOTÃO COPIAR PARA INICIAR A CÓPIA DA BASE DE DADOS")
                                         : QStringLiteral("CLIQUE NO BOTÃO RESTAURAR PARA INICIAR A RESTAURAÇÃO DA BASE DE DADOS"),
          tracos, QString()})
        MemLog->appendPlainText(linha);
}

void TFrmBackup_Restore::registrar(const QString& linha)
{
    MemLog->appendPlainText(linha);
    // The work runs on the GUI thread, so events are pumped to paint each new line at once. User
    // input is excluded, so a click cannot start a second run or close the dialog partway through.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmBackup_Restore::trabalhando(bool sim)
{
    BtnExecutar->setEnabled(!sim);
    BtnFechar->setEnabled(!sim);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmBackup_Restore::copiar()
{
    trabalhando(true);
    // Drops the instructions so that only this run's messages remain in the log.
    MemLog->clear();
    CopiaSeguranca copia(dm_);
    const bool feito = copia.FazerBackup([this](const QString& l) { registrar(l); });
    // A failure is sent only to the debug output; the summary below still runs, and feito tells it
    // which outcome to report.
    if (!feito)
        qWarning().noquote() << "backup:" << copia.Erro();
    // A blank line separates the service's own messages from the summary.
    registrar(QString());
    for (const QString& linha : copia.ResumoBackup(feito))
        registrar(linha);
    trabalhando(false);
}

void TFrmBackup_Restore::restaurar()
{
    FileDialogRequest pedido;
    pedido.mode = FileDialogRequest::Mode::Open;
    pedido.title = QStringLiteral("Abrir");
    pedido.filter = QStringLiteral("Arquivo de Backup QIR01 (*.FBK *.fbk)");
    pedido.defaultSuffix = QStringLiteral("FBK");
    pedido.initialPath = QDir(dm_.PastaSistema).filePath(QStringLiteral("BACKUP"));
    const QString arquivo = Presenter::current().chooseFile(pedido);
    // A cancelled or blank choice changes nothing, and the buttons were never disabled.
    if (arquivo.trimmed().isEmpty())
        return;

    trabalhando(true);
    MemLog->clear();
    CopiaSeguranca copia(dm_);
    if (!copia.Restaurar(arquivo, [this](const QString& l) { registrar(l); })) {
        qWarning().noquote() << "restauração:" << copia.Erro();
        // On failure the buttons come back so the user can close the dialog or try another file;
        // the dialog stays open.
        trabalhando(false);
        return;
    }
    UFuncoes::Mensagem(QStringLiteral("O QIRO01 SERÁ REINICIALIZADO."), QStringLiteral("ATENÇÃO"), TipoMensagem::Informacao);
    execucao_.Reiniciar();
    accept();
}
