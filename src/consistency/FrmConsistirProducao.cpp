/*
 * Builds the verification window and runs one verification of a competence at a time,
 * synchronously on the GUI thread. confirmar checks the competence, locks the inputs and hands
 * VerificacaoProducao a set of callbacks that write to the log, drive the progress bar and poll
 * for a stop. The situation of the returned result decides what follows: the errors button, a
 * warning, the duplicates window or focus back on the competence. verificando_ and pararPedido_
 * are shared by confirmar, parar and closeEvent. parar only raises the flag that the stop callback
 * reads between records, and closeEvent refuses to close while a run is under way.
 */
#include "consistency/FrmConsistirProducao.h"

#include "session/DMQIRO01.h"
#include "session/Interrupcao.h"
#include "ui/MaskEdit.h"
#include "ui/MemoMensagens.h"
#include "consistency/FrmFiltroConsistencia.h"
#include "consistency/VerificacaoProducao.h"
#include "rules/UFuncoes.h"
#include "consistency/FrmDuplicadosConsolidados.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmConsistirProducao::TFrmConsistirProducao(TDMQIRO01& dm, QWidget* parent) : TFrmPadraoProcessar(parent), dm_(dm)
{
    setObjectName(QStringLiteral("FrmConsistirProducao"));
    setWindowTitle(QStringLiteral("Verificar Pendência"));
    BtnConfirmar->setText(QStringLiteral("Verificar"));
    BtnConfirmar->setObjectName(QStringLiteral("BtnOk"));

    MskCMPT = CampoCompetencia();
    auto* rotulo = new QLabel(QStringLiteral("Competência:"));
    rotulo->setBuddy(MskCMPT);

    auto* grupo = new QGroupBox(QStringLiteral("[ Atendimentos ]"));
    RbTodos = new QRadioButton(QStringLiteral("Todos"));
    RbTodos->setObjectName(QStringLiteral("RbTodos"));
    RbTodos->setChecked(true);
    RbNovoAlterado = new QRadioButton(QStringLiteral("Novo/Alterado"));
    RbNovoAlterado->setObjectName(QStringLiteral("RbNovoAlterado"));
    auto* opcoes = new QHBoxLayout(grupo);
    opcoes->addWidget(RbTodos);
    opcoes->addWidget(RbNovoAlterado);

    MemoMensagem = new MemoMensagens;
    QGroupBox* mensagens = GrupoMensagens(MemoMensagem);

    Progresso = new QProgressBar;
    Progresso->setObjectName(QStringLiteral("Progresso"));
    Progresso->setValue(0);

    auto* linha = new QHBoxLayout;
    linha->addWidget(rotulo);
    linha->addWidget(MskCMPT);
    linha->addSpacing(20);
    linha->addWidget(grupo, 1);
    auto* layout = new QVBoxLayout(contentArea());
    layout->addLayout(linha);
    layout->addWidget(mensagens, 1);
    layout->addWidget(Progresso);

    // Both extra buttons start hidden: habilitar(false) shows Parar for the length of a run, and
    // Erros appears only after a finished run that counted errors.
    BtnParar = addButton(QStringLiteral("BtnParar"), QStringLiteral("&Parar"), QString());
    BtnParar->hide();
    BtnErro = addButton(QStringLiteral("BtnErro"), QStringLiteral("Erros"), QString());
    BtnErro->hide();
    connect(BtnParar, &QPushButton::clicked, this, &TFrmConsistirProducao::parar);
    connect(BtnErro, &QPushButton::clicked, this, &TFrmConsistirProducao::erros);
    // Tab in the order the controls are seen, every button included; the competence is typed first.
    QWidget* ordem[] = {MskCMPT, RbTodos, RbNovoAlterado, BtnConfirmar, BtnParar, BtnErro, BtnFechar};
    // Chains each widget to the one before it; the seven widgets give six setTabOrder calls.
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
    MskCMPT->setFocus();
    resize(560, 460);
}

// Inputs and Fechar follow `sim` together, while Parar is visible exactly when they are disabled.
// BtnErro is left as it was.
void TFrmConsistirProducao::habilitar(bool sim)
{
    MskCMPT->setEnabled(sim);
    RbTodos->setEnabled(sim);
    RbNovoAlterado->setEnabled(sim);
    BtnConfirmar->setEnabled(sim);
    BtnFechar->setEnabled(sim);
    BtnParar->setVisible(!sim);
}

void TFrmConsistirProducao::confirmar()
{
    // The stop callback pumps events during Executar, so a second confirmar can arrive in the
    // middle of a run; it returns here.
    if (verificando_)
        return;
    // An empty result from CompetenciaInformada rejects the field; the trimmed raw text then tells
    // "not filled" apart from "invalid".
    if (UFuncoes::CompetenciaInformada(MskCMPT->text()).isEmpty()) {
        UFuncoes::Mensagem(MskCMPT->text().trimmed().isEmpty() ? QStringLiteral("COMPETÊNCIA NÃO PREENCHIDA!")
                                                               : QStringLiteral("COMPETÊNCIA INVÁLIDA!"),
                           QStringLiteral("AVISO"), TipoMensagem::Atencao);
        MskCMPT->setFocus();
        return;
    }
    // Clears the log so it holds only this run's lines.
    MemoMensagem->clear();
    habilitar(false);
    verificando_ = true;
    // Reset so that a stop asked in an earlier run does not end this one at once.
    pararPedido_ = false;
    AcompanhamentoVerificacao a;
    a.registrar = [this](const QString& linha) { MemoMensagem->registrar(linha); };
    a.definirTotal = [this](qint64 total) {
        // Clamped to at least 1 because a QProgressBar whose minimum and maximum are both 0 shows
        // a busy indicator instead of a bar.
        Progresso->setMaximum(int(std::max<qint64>(total, 1)));
        Progresso->setValue(0);
    };
    a.avancar = [this](qint64 feitos) { Progresso->setValue(int(feitos)); };
    // The stop button's click, or a signal that ends the program, arrives between two records.
    a.parar = [this] {
        // Lets the Parar click, and its question box, be handled between records; the flag is read
        // right after.
        QApplication::processEvents(QEventLoop::AllEvents);
        return pararPedido_ || Interrupcao::Pedida();
    };
    // Refreshed first, so that the establishment and connection date handed to the verification
    // below are current.
    dm_.AtualizarEstabelecimento();
    VerificacaoProducao verificacao(dm_.QIRO01(), dm_.QIRO01TABS(), {dm_.VrakEstabelecimento, dm_.DataConexao});
    // Blocks until the run ends; the window answers the user only through the processEvents call
    // in a.parar.
    const ResultadoVerificacao r = verificacao.Executar(
        MskCMPT->text(), RbNovoAlterado->isChecked() ? ModoVerificacao::NovoAlterado : ModoVerificacao::Todos, a);
    // Cleared before the controls come back, so that closeEvent and confirmar accept again.
    verificando_ = false;
    habilitar(true);
    Progresso->setValue(0);
    // Only a completed run updates the Erros button; any other outcome leaves it as it was.
    if (r.situacao == ResultadoVerificacao::Concluida)
        BtnErro->setVisible(r.comErro > 0);
    // A stop the user asked for is told in the log alone.
    if (r.situacao != ResultadoVerificacao::Interrompida)
        UFuncoes::Mostrar(VerificacaoProducao::Aviso(r));
    // The duplicates window opens after the warning has been shown.
    if (r.situacao == ResultadoVerificacao::Duplicidade)
        TFrmDuplicadosConsolidados::mostrar(r.duplicados, this);
    if (r.situacao == ResultadoVerificacao::SemRegistros)
        MskCMPT->setFocus();
}

// Does nothing outside a run. Inside one it asks for confirmation and only sets the flag; the run
// stops at its next poll of a.parar.
void TFrmConsistirProducao::parar()
{
    if (verificando_
        && UFuncoes::Mensagem(QStringLiteral("DESEJA INTERROMPER A VERIFICAÇÃO DE PENDÊNCIA?"), QStringLiteral("Confirmação"), TipoMensagem::Pergunta)
               == MessageButton::Yes)
        pararPedido_ = true;
}

void TFrmConsistirProducao::erros()
{
    // The field's text, turned into the form CompetenciaInformada returns, is passed as the YYYYMM
    // competence.
    ImprimirErrosConsistencia(dm_, UFuncoes::CompetenciaInformada(MskCMPT->text()), this);
}

void TFrmConsistirProducao::closeEvent(QCloseEvent* event)
{
    // A run under way is stopped with "&Parar", not by closing its window.
    if (verificando_) {
        // Ignoring the event keeps the window open and the run going.
        event->ignore();
        return;
    }
    TFrmPadraoProcessar::closeEvent(event);
}
