/*
 * Builds the window that loads the monthly procedure-table ZIP archive, with the same download
 * hint as the single-file windows, naming PELSOR. Two bars run at once: ProgressoGeral counts
 * finished members up to the number MembrosTabelaUnificada lists, while the base bar counts the
 * lines of the member in progress. importar checks the file name, locks the file controls, and
 * routes the load's log, step name and both progress counts into the window through
 * AcompanhamentoTup. It then runs ImportarTabelaUnificada with both databases, restores the
 * controls and shows AvisoTup's notice.
 */
#include "reference/FrmImportarTUP.h"

#include "session/DMQIRO01.h"
#include "reference/FrmImportarReferencia.h"
#include "reference/ImportarTabelaUnificada.h"
#include "rules/UFuncoes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

TFrmImportarTUP::TFrmImportarTUP(TDMQIRO01& dm, QWidget* parent) : TFrmPadraoImportar(parent), dm_(dm)
{
    setObjectName(QStringLiteral("FrmImportarTUP"));
    setWindowTitle(QStringLiteral("Importar Tabelas PELSOR "));
    // Only archives are offered by the file dialog; the procedure table is not loaded from a loose
    // text file here.
    FiltroArquivo = QStringLiteral("Arquivo ZIP (*.zip *.ZIP)");
    MostrarDownload(*this, dm, QStringLiteral("TabelaUnificada_AAAAMM_vAAMMDDHHMM.ZIP"), QStringLiteral("PELSOR"),
                    PaginaDownload::TabelaUnificada, LbInformacao, Label2);

    Importando_Label = new QLabel(QStringLiteral("Importando "));
    Importando_Label->setObjectName(QStringLiteral("Importando_Label"));
    MemoHist = new QPlainTextEdit;
    MemoHist->setObjectName(QStringLiteral("MemoHist"));
    MemoHist->setReadOnly(true);
    MemoHist->setFocusPolicy(Qt::ClickFocus);
    MemoHist->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* geral = new QLabel(QStringLiteral("Progresso Geral"));
    ProgressoGeral = new QProgressBar;
    ProgressoGeral->setObjectName(QStringLiteral("ProgressoGeral"));
    // The range equals the member count, so arquivosConcluidos(feitos) fills the bar once every
    // member is done.
    ProgressoGeral->setRange(0, int(MembrosTabelaUnificada().size()));
    ProgressoGeral->setValue(0);
    AdicionarAbaixo(Importando_Label);
    AdicionarAbaixo(MemoHist, 1);
    AdicionarAbaixo(geral);
    AdicionarAbaixo(ProgressoGeral);
    resize(640, 560);
}

void TFrmImportarTUP::habilitar(bool sim)
{
    BtnImportar->setEnabled(sim);
    btnPesqArq->setEnabled(sim);
    EdtArquivo->setEnabled(sim);
}

void TFrmImportarTUP::importar()
{
    MemoHist->clear();
    // The empty name is refused here with its own box, before any control is locked or any
    // progress reset.
    if (EdtArquivo->text().trimmed().isEmpty()) {
        UFuncoes::Mensagem(QStringLiteral("ARQUIVO NÃO INFORMADO!"), QStringLiteral("AVISO"), TipoMensagem::Atencao);
        return;
    }
    habilitar(false);
    ProgressoGeral->setValue(0);
    // The line bar starts empty; each member's total arrives later through definirTotal.
    IniciarProgresso(0);
    AcompanhamentoTup a;
    a.registrar = [this](const QString& linha) { AdicionarLinha(MemoHist, linha); };
    a.etapa = [this](const QString& etapa) {
        Importando_Label->setText(etapa);
        Repintar();
    };
    a.definirTotal = [this](qint64 total) { IniciarProgresso(total); };
    a.avancar = [this](qint64 lidas) { AvancarProgresso(lidas); };
    a.arquivosConcluidos = [this](int feitos) {
        ProgressoGeral->setValue(feitos);
        Repintar();
    };
    const ResultadoTup r = ImportarTabelaUnificada(EdtArquivo->text(), dm_.QIRO01TABS(), dm_.QIRO01(), a);
    // The step label returns to its idle text whatever the result.
    Importando_Label->setText(QStringLiteral("Importando "));
    // Unlike the single-file window, the controls come back after every result, a failed line
    // included.
    habilitar(true);
    UFuncoes::Mostrar(AvisoTup(r));
}
