/*
 * Builds the import window base: a tab widget with an import page and an error page, four buttons
 * wired to virtual slots or to close, and helpers that keep the window painted while an import
 * runs on the GUI thread. A derived window adds controls with AdicionarAcima and AdicionarAbaixo,
 * switches pages with MostrarPagina and reports progress through IniciarProgresso and
 * AvancarProgresso. Each repaint goes through Repintar, which also restarts the timer that
 * AvancarProgresso uses to skip repaints.
 */
#include "ui/FrmPadraoImportar.h"

#include "ui/Glyphs.h"

#include "rules/Presenter.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace {

constexpr int intervaloPintura = 100; // ms between two repaints of the progress bar

int limitado(qint64 valor)
{
    // Cuts a 64-bit count to what QProgressBar takes: -5 gives 0, 3000000000 gives 2147483647.
    return int(std::clamp<qint64>(valor, 0, std::numeric_limits<int>::max()));
}

} // namespace

QString TFrmPadraoImportar::FiltroZipTxt()
{
    return QStringLiteral("Documentos Zip (.zip) (*.zip);;Documentos Txt (.txt) (*.txt)");
}

TFrmPadraoImportar::TFrmPadraoImportar(QWidget* parent)
    : BaseWindow(parent), FiltroArquivo(FiltroZipTxt())
{
    setWindowFlags(kDialogWithoutTitleButtons);
    setEscCloses(true);

    BtnImportar = addButton(QStringLiteral("BtnImportar"), QStringLiteral("Importar"), {});
    BtnSalvar = addButton(QStringLiteral("BtnSalvar"), QStringLiteral("Salvar"), QStringLiteral("Salvar no arquivo"));
    BtnProtocolo = addButton(QStringLiteral("BtnProtocolo"), QStringLiteral("Protocolo"), {});
    BtnFechar = addButton(QStringLiteral("BtnFechar"), QStringLiteral("&Fechar"), {}, Side::Right);
    // Both start hidden; MostrarPagina shows Salvar with any page other than the import page.
    BtnSalvar->hide();
    BtnProtocolo->hide();
    connect(BtnImportar, &QPushButton::clicked, this, [this] { importar(); });
    connect(BtnSalvar, &QPushButton::clicked, this, [this] { salvar(); });
    connect(BtnProtocolo, &QPushButton::clicked, this, [this] { protocolo(); });
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::close);

    PagCentral = new QTabWidget(contentArea());
    PagCentral->setObjectName(QStringLiteral("PagCentral"));
    PagCentral->setFocusPolicy(Qt::NoFocus);
    auto* conteudo = new QVBoxLayout(contentArea());
    conteudo->setContentsMargins(6, 6, 6, 6);
    conteudo->addWidget(PagCentral);

    TabImportar = new QWidget;
    TabImportar->setObjectName(QStringLiteral("TabImportar"));
    auto* importarLayout = new QVBoxLayout(TabImportar);
    // Sits above the file row, so controls added through AdicionarAcima appear over it.
    acima_ = new QVBoxLayout;
    acima_->setContentsMargins(0, 0, 0, 8);
    importarLayout->addLayout(acima_);

    LbNomeArquivo = new QLabel(QStringLiteral("Indique o caminho do arquivo"));
    LbNomeArquivo->setObjectName(QStringLiteral("LbNomeArquivo"));
    EdtArquivo = new QLineEdit;
    EdtArquivo->setObjectName(QStringLiteral("EdtArquivo"));
    LbNomeArquivo->setBuddy(EdtArquivo);
    btnPesqArq = new QToolButton;
    btnPesqArq->setObjectName(QStringLiteral("btnPesqArq"));
    btnPesqArq->setIcon(folderGlyph());
    btnPesqArq->setToolTip(QStringLiteral("Procurar o arquivo"));
    connect(btnPesqArq, &QToolButton::clicked, this, &TFrmPadraoImportar::pesquisarArquivo);
    auto* linhaArquivo = new QHBoxLayout;
    linhaArquivo->addWidget(EdtArquivo, 1);
    linhaArquivo->addWidget(btnPesqArq);
    Progresso = new QProgressBar;
    Progresso->setObjectName(QStringLiteral("Progresso"));
    Progresso->setRange(0, 100);
    Progresso->setValue(0);
    Progresso->setTextVisible(false);
    importarLayout->addWidget(LbNomeArquivo);
    importarLayout->addLayout(linhaArquivo);
    importarLayout->addWidget(Progresso);
    abaixo_ = new QVBoxLayout;
    abaixo_->setContentsMargins(0, 6, 0, 0);
    // Stretch 1: extra height goes to what AdicionarAbaixo added under the progress bar.
    importarLayout->addLayout(abaixo_, 1);

    TabErro = new QWidget;
    TabErro->setObjectName(QStringLiteral("TabErro"));
    MemoErro = new QPlainTextEdit;
    MemoErro->setObjectName(QStringLiteral("MemoErro"));
    MemoErro->setReadOnly(true);
    MemoErro->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* erroLayout = new QVBoxLayout(TabErro);
    erroLayout->addWidget(MemoErro);

    PagCentral->addTab(TabImportar, QStringLiteral("[ Importar ]"));
    PagCentral->addTab(TabErro, QStringLiteral("[ Erro ]"));
    resize(600, 440);
}

void TFrmPadraoImportar::AdicionarAcima(QWidget* controle)
{
    acima_->addWidget(controle);
}

void TFrmPadraoImportar::AdicionarAbaixo(QWidget* controle, int esticar)
{
    abaixo_->addWidget(controle, esticar);
}

void TFrmPadraoImportar::showEvent(QShowEvent* event)
{
    BaseWindow::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore from minimized; only
    // a show by the program resets the pages, so restoring keeps the error page in view.
    if (event->spontaneous())
        return;
    PagCentral->setTabVisible(PagCentral->indexOf(TabErro), false);
    MostrarPagina(TabImportar);
    BtnSalvar->hide();
}

void TFrmPadraoImportar::VoltarAoArquivo()
{
    EdtArquivo->setFocus();
    EdtArquivo->selectAll();
}

void TFrmPadraoImportar::MostrarPagina(QWidget* pagina)
{
    const int alvo = PagCentral->indexOf(pagina);
    // A widget that is not a page of PagCentral changes nothing.
    if (alvo < 0)
        return;
    PagCentral->setTabVisible(alvo, true);
    PagCentral->setCurrentIndex(alvo);
    for (int i = 0; i < PagCentral->count(); ++i)
        if (i != alvo)
            PagCentral->setTabVisible(i, false);
    // Importar works only on the import page, Salvar is shown only elsewhere, and the focus goes
    // to the file name or to Salvar.
    const bool importando = pagina == TabImportar;
    BtnImportar->setEnabled(importando);
    BtnSalvar->setVisible(!importando);
    if (importando)
        EdtArquivo->setFocus();
    else if (pagina == TabErro)
        BtnSalvar->setFocus();
    Repintar();
}

void TFrmPadraoImportar::pesquisarArquivo()
{
    FileDialogRequest pedido;
    pedido.mode = FileDialogRequest::Mode::Open;
    pedido.title = QStringLiteral("Abrir");
    pedido.filter = FiltroArquivo;
    // What the user typed, without surrounding blanks, is where the dialog starts.
    pedido.initialPath = EdtArquivo->text().trimmed();
    const QString escolhido = Presenter::current().chooseFile(pedido);
    // An empty answer keeps the typed path; a chosen path is shown with the platform's separators.
    if (!escolhido.isEmpty())
        EdtArquivo->setText(QDir::toNativeSeparators(escolhido));
}

void TFrmPadraoImportar::Repintar()
{
    // Paints and timers run; clicks and keys stay queued until the import hands the thread back to
    // the event loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // AvancarProgresso measures its 100 ms from here, whichever helper painted last.
    ultimaPintura_.start();
}

void TFrmPadraoImportar::AdicionarLinha(QPlainTextEdit* memo, const QString& linha)
{
    memo->appendPlainText(linha);
    Repintar();
}

void TFrmPadraoImportar::IniciarProgresso(qint64 maximo)
{
    // A maximum of 0 gives the range 0..1 rather than 0..0, which QProgressBar draws as a busy
    // indicator.
    Progresso->setRange(0, std::max(1, limitado(maximo)));
    Progresso->setValue(0);
    Repintar();
}

void TFrmPadraoImportar::AvancarProgresso(qint64 posicao)
{
    const int valor = std::min(limitado(posicao), Progresso->maximum());
    // With a maximum of 1000 and the last repaint 40 ms ago, position 500 returns and the bar
    // keeps its old value; position 1000 always paints, so the bar ends full. Before the first
    // repaint the timer is invalid and every position paints.
    if (valor < Progresso->maximum() && ultimaPintura_.isValid() && ultimaPintura_.elapsed() < intervaloPintura)
        return;
    Progresso->setValue(valor);
    Repintar();
}
