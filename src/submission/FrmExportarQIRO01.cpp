#include "submission/FrmExportarQIRO01.h"

#include "app/DMQIRO01.h"
#include "app/base/MaskEdit.h"
#include "rules/Presenter.h"
#include "submission/ExportacaoCompetenciaQiro01.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

TFrmExportarQIRO01::TFrmExportarQIRO01(TDMQIRO01& dm, QWidget* parent) : TFrmPadraoExportar(parent), dm_(dm)
{
    setObjectName(QStringLiteral("FrmExportarQIRO01"));
    setWindowTitle(QStringLiteral("Exportar para o QIRO01"));

    QGroupBox* grupo = GrupoCompetencia(MskCMPT);

    Gauge1 = new QProgressBar;
    Gauge1->setObjectName(QStringLiteral("Gauge1"));

    auto* layout = new QVBoxLayout(contentArea());
    layout->addWidget(grupo);
    layout->addStretch(1);
    layout->addWidget(Gauge1);

    setTabOrder(MskCMPT, BtnExportar); // Enter goes from the competence to the button
    setTabOrder(BtnExportar, BtnFechar);
    setFocusProxy(MskCMPT);
    MskCMPT->setFocus();
    resize(420, 200);
}

void TFrmExportarQIRO01::showEvent(QShowEvent* event)
{
    Gauge1->setValue(0);
    TFrmPadraoExportar::showEvent(event);
}

void TFrmExportarQIRO01::habilitar(bool sim)
{
    MskCMPT->setEnabled(sim);
    BtnExportar->setEnabled(sim);
    BtnFechar->setEnabled(sim);
}

void TFrmExportarQIRO01::exportar()
{
    if (exportando_ || MskCMPT->text().trimmed().isEmpty())
        return;
    dm_.AtualizarEstabelecimento();
    const auto escolherArquivo = [](const QString& nomeProposto) {
        FileDialogRequest pedido;
        pedido.mode = FileDialogRequest::Mode::Save;
        pedido.title = QStringLiteral("Salvar Como");
        pedido.filter = QStringLiteral("*.Txt");
        pedido.defaultSuffix = QStringLiteral("txt");
        pedido.initialPath = QDir::current().filePath(nomeProposto);
        return Presenter::current().chooseFile(pedido);
    };
    AcompanhamentoExportacao a;
    a.definirTotal = [this](qint64 total) {
        Gauge1->setMaximum(int(std::max<qint64>(total, 1)));
        Gauge1->setValue(0);
    };
    a.avancar = [this](qint64 feitos) {
        Gauge1->setValue(int(feitos));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };

    habilitar(false);
    exportando_ = true;
    ExportacaoCompetenciaQiro01 exportacao(dm_.QIRO01(), dm_.VrakEstabelecimento);
    const ResultadoExportacao r = exportacao.Executar(MskCMPT->text(), escolherArquivo, a);
    exportando_ = false;
    habilitar(true);

    UFuncoes::Mostrar(ExportacaoCompetenciaQiro01::Aviso(r));
    Gauge1->setValue(0);
    if (r.situacao == ResultadoExportacao::Concluida)
        MskCMPT->clear();
    MskCMPT->setFocus();
}

void TFrmExportarQIRO01::closeEvent(QCloseEvent* event)
{
    if (exportando_) {
        event->ignore();
        return;
    }
    TFrmPadraoExportar::closeEvent(event);
}
