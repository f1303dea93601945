/*
 * Generates one submission per click. exportar checks the competence, disables the controls, sets
 * gerando_ and runs GeracaoRemessa in the same call. Its log lines go into the memo and its
 * progress into Gauge1. On success it keeps the submission in ultima_ for the Protocolo button,
 * previews the protocol, and reports whether the protocol was saved and whether the backup failed.
 * closeEvent refuses to close the window while gerando_ is set.
 */
#include "submission/FrmGerarArquivo.h"

#include "session/DMQIRO01.h"
#include "ui/MaskEdit.h"
#include "ui/MemoMensagens.h"
#include "rules/UFuncoes.h"
#include "submission/FrmRelProtocolo.h"
#include "submission/GeracaoRemessa.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TFrmGerarArquivo::TFrmGerarArquivo(TDMQIRO01& dm, QWidget* parent) : TFrmPadraoExportar(parent), dm_(dm)
{
    setObjectName(QStringLiteral("FrmGerarArquivo"));
    setWindowTitle(QStringLiteral("Gerar Arquivo para Secretaria de Saúde"));
    // With CustomizeWindowHint and only WindowTitleHint set, the title bar shows its title and no
    // close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    MskCMPT = CampoCompetencia();
    auto* rotulo = new QLabel(QStringLiteral("Competência:"));
    rotulo->setBuddy(MskCMPT);

    MemoMensagem = new MemoMensagens;
    QGroupBox* mensagens = GrupoMensagens(MemoMensagem);

    Gauge1 = new QProgressBar;
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setValue(0);

    auto* linha = new QHBoxLayout;
    linha->addWidget(rotulo);
    linha->addWidget(MskCMPT);
    linha->addStretch(1);
    auto* layout = new QVBoxLayout(contentArea());
    layout->addLayout(linha);
    layout->addWidget(mensagens, 1);
    layout->addWidget(Gauge1);

    BtnProtocolo = addButton(QStringLiteral("BtnProtocolo"), QStringLiteral("Protocolo"), QString());
    BtnProtocolo->hide();
    BtnLimpar = addButton(QStringLiteral("BtnLimpar"), QStringLiteral("Limpar"), QString());
    connect(BtnProtocolo, &QPushButton::clicked, this, &TFrmGerarArquivo::protocolo);
    connect(BtnLimpar, &QPushButton::clicked, this, &TFrmGerarArquivo::limpar);
    setTabOrder(MskCMPT, BtnExportar);
    setTabOrder(BtnExportar, BtnProtocolo);
    setTabOrder(BtnProtocolo, BtnLimpar);
    setTabOrder(BtnLimpar, BtnFechar);
    setFocusProxy(MskCMPT); // the competence is typed first
    MskCMPT->setFocus();
    resize(560, 460);
}

// BtnFechar is included, so nothing in the window can start another action or close it while a
// generation runs.
void TFrmGerarArquivo::habilitar(bool sim)
{
    MskCMPT->setEnabled(sim);
    BtnExportar->setEnabled(sim);
    BtnLimpar->setEnabled(sim);
    BtnProtocolo->setEnabled(sim);
    BtnFechar->setEnabled(sim);
}

void TFrmGerarArquivo::exportar()
{
    // A second start while a generation is running is ignored.
    if (gerando_)
        return;
    // An empty result from CompetenciaInformada means the competence was refused; the message
    // tells a blank field apart from an invalid one.
    if (UFuncoes::CompetenciaInformada(MskCMPT->text()).isEmpty()) {
        UFuncoes::Mensagem(MskCMPT->text().trimmed().isEmpty() ? QStringLiteral("COMPETÊNCIA NÃO PREENCHIDA!")
                                                               : QStringLiteral("COMPETÊNCIA INVÁLIDA!"),
                           QStringLiteral("AVISO"), TipoMensagem::Atencao);
        MskCMPT->setFocus();
        return;
    }
    // The memo and the protocol button are reset first, so nothing from an earlier run is left
    // beside this one.
    MemoMensagem->clear();
    BtnProtocolo->hide();
    habilitar(false);
    gerando_ = true;
    AcompanhamentoGeracao a;
    a.registrar = [this](const QString& linha) { MemoMensagem->registrar(linha); };
    a.definirTotal = [this](qint64 total) {
        // The maximum is at least 1: for a competence with no records the total is 0, and a 0..0
        // range would turn the bar into a busy indicator.
        Gauge1->setMaximum(int(std::max<qint64>(total, 1)));
        Gauge1->setValue(0);
    };
    a.avancar = [this](qint64 feitos) {
        // Processing events while excluding user input repaints the memo and the bar during the
        // run without accepting clicks or keys.
        Gauge1->setValue(int(feitos));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    GeracaoRemessa geracao(dm_);
    const ResultadoGeracao r = geracao.Executar(MskCMPT->text(), a);
    // Flag and controls are restored before any message is shown, whatever the result.
    gerando_ = false;
    habilitar(true);
    // A failed run returns here: ultima_ keeps the earlier submission, but the button hidden above
    // stays hidden.
    if (r.situacao != ResultadoGeracao::Concluida) {
        UFuncoes::Mostrar(GeracaoRemessa::Aviso(r));
        MskCMPT->setFocus();
        return;
    }
    ultima_ = r.remessa;
    TFrmRelProtocolo::visualizar(protocolo::LerDadosProtocolo(dm_.QIRO01(), *ultima_, protocolo::TituloExportados(),
                                                              dm_.DataConexao),
                                 this);
    // An empty protocol path means the PDF was not saved, and erroProtocolo says why.
    if (!r.protocolo.isEmpty())
        UFuncoes::Mensagem(QStringLiteral("ARQUIVO SALVO NA PASTA PROTOCOLO!"), QStringLiteral("SUCESSO"), TipoMensagem::Informacao);
    else
        UFuncoes::Mensagem(QStringLiteral("O PROTOCOLO NÃO FOI SALVO NA PASTA PROTOCOLO!\r\n") + r.erroProtocolo,
                           QStringLiteral("ERRO"), TipoMensagem::Erro);
    // A failed backup is reported as a warning, because the submission itself was already
    // generated.
    if (!r.erroBackup.isEmpty())
        UFuncoes::Mensagem(QStringLiteral("A REMESSA FOI GERADA, MAS O BACKUP DA BASE DE DADOS FALHOU!\r\n") + r.erroBackup,
                           QStringLiteral("AVISO"), TipoMensagem::Atencao);
    // The button shows only for a submission with records; one without movement is still kept in
    // ultima_.
    BtnProtocolo->setVisible(!r.semMovimento());
}

void TFrmGerarArquivo::protocolo()
{
    if (!ultima_)
        return;
    TFrmRelProtocolo::visualizar(
        protocolo::LerDadosProtocolo(dm_.QIRO01(), *ultima_, protocolo::TituloExportados(), dm_.DataConexao), this);
}

void TFrmGerarArquivo::limpar()
{
    // Clearing hides the protocol button but leaves ultima_ as it is.
    Gauge1->setValue(0);
    BtnProtocolo->hide();
    MemoMensagem->clear();
    MskCMPT->clear();
    MskCMPT->setFocus();
}

void TFrmGerarArquivo::closeEvent(QCloseEvent* event)
{
    // Closing is refused while a generation runs.
    if (gerando_) {
        event->ignore();
        return;
    }
    TFrmPadraoExportar::closeEvent(event);
}
