/*
 * Shared import window for the exchange files. importar checks for a path, locks the buttons, and
 * calls the subclass's executar with progress callbacks and a callback that adds lines to the
 * message memo. It then restores the buttons and shows the result. importando_ is set for the
 * whole run: it turns away a second importar and blocks closing the window until the run returns.
 */
#include "transfer/FrmImportarTroca.h"

#include "session/DMQIRO01.h"
#include "ui/MemoMensagens.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

TFrmImportarTroca::TFrmImportarTroca(TDMQIRO01& dm, const QString& titulo, QWidget* parent)
    : TFrmPadraoImportar(parent), dm_(dm)
{
    setWindowTitle(titulo);
    FiltroArquivo = QStringLiteral("Documentos Txt (.txt) (*.txt)");

    LbMensagem = new QLabel(QStringLiteral("Mensagem"));
    LbMensagem->setObjectName(QStringLiteral("LbMensagem"));
    MemoMsg = new MemoMensagens;
    MemoMsg->setObjectName(QStringLiteral("MemoMsg"));
    MemoMsg->setLineWrapMode(QPlainTextEdit::NoWrap);
    LbMensagem->setBuddy(MemoMsg);
    BtnTexto = new QPushButton(QStringLiteral("Copiar Texto da Mensagem"));
    BtnTexto->setObjectName(QStringLiteral("BtnTexto"));
    BtnTexto->setEnabled(false);
    connect(BtnTexto, &QPushButton::clicked, this, &TFrmImportarTroca::copiarTexto);

    auto* linhaBotao = new QWidget;
    auto* botao = new QHBoxLayout(linhaBotao);
    botao->setContentsMargins(0, 0, 0, 0);
    botao->addStretch(1);
    botao->addWidget(BtnTexto);
    AdicionarAbaixo(LbMensagem);
    AdicionarAbaixo(MemoMsg, 1);
    AdicionarAbaixo(linhaBotao);
    resize(640, 480);
}

void TFrmImportarTroca::importar()
{
    if (importando_)
        return;
    // A blank path is reported before the memo is cleared, so the messages of the previous run
    // stay visible.
    if (EdtArquivo->text().trimmed().isEmpty()) {
        ResultadoImportacaoTroca semArquivo;
        semArquivo.situacao = ResultadoImportacaoTroca::ArquivoNaoInformado;
        UFuncoes::Mostrar(AvisoImportacao(semArquivo));
        EdtArquivo->setFocus();
        return;
    }
    MemoMsg->clear();
    BtnTexto->setEnabled(false);
    BtnImportar->setEnabled(false);
    // Closing is also refused in closeEvent during the run; disabling Fechar only makes that
    // visible.
    BtnFechar->setEnabled(false);
    Progresso->setValue(0);
    Repintar();

    AcompanhamentoTroca a;
    a.definirTotal = [this](qint64 total) { IniciarProgresso(total); };
    a.avancar = [this](qint64 feitos) { AvancarProgresso(feitos); };
    a.registrar = [this](const QString& linha) { MemoMsg->registrar(linha); };
    importando_ = true;
    const ResultadoImportacaoTroca r = executar(EdtArquivo->text(), a);
    importando_ = false;

    const bool concluida = r.situacao == ResultadoImportacaoTroca::Concluida;
    // The bar is full only after Concluida; every other result leaves it at 0.
    Progresso->setValue(concluida ? Progresso->maximum() : 0);
    BtnImportar->setEnabled(true);
    BtnFechar->setEnabled(true);
    // Copying is offered only when the run left some text in the memo.
    BtnTexto->setEnabled(!MemoMsg->toPlainText().isEmpty());
    UFuncoes::Mostrar(AvisoImportacao(r));
    (concluida ? BtnFechar : static_cast<QWidget*>(EdtArquivo))->setFocus();
}

// The selection only shows what was copied; the clipboard gets the memo's whole text.
void TFrmImportarTroca::copiarTexto()
{
    MemoMsg->selectAll();
    QApplication::clipboard()->setText(MemoMsg->toPlainText());
    UFuncoes::Mensagem(QStringLiteral("TEXTO COPIADO!"), QStringLiteral("SUCESSO"), TipoMensagem::Informacao);
}

// Ignores any close request while executar runs, so the window stays alive until the import
// returns.
void TFrmImportarTroca::closeEvent(QCloseEvent* event)
{
    if (importando_) {
        event->ignore();
        return;
    }
    TFrmPadraoImportar::closeEvent(event);
}
