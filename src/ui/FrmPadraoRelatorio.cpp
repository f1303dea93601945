/*
 * Shows a report in a print preview, with a toolbar for printing, saving as PDF, moving between
 * pages and zooming. The dialog keeps its own copy of the report in relatorio_. Each time the
 * preview repaints, it renders that copy again onto the printer it is given. Page changes reach
 * atualizarNavegacao in two ways: the preview's previewChanged signal and irPara, which the arrow
 * actions call. atualizarNavegacao keeps the page label and the four arrows in step. The protected
 * constructor chooses the zoom and whether the window opens maximised; the public one passes
 * whole-page fitting in a normal window.
 */
#include "ui/FrmPadraoRelatorio.h"

#include "print/RenderizadorRelatorio.h"
#include "rules/Presenter.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPrintDialog>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QToolBar>
#include <QVBoxLayout>

TFrmPadraoRelatorio::TFrmPadraoRelatorio(const rel::Relatorio& relatorio, QWidget* parent)
    : TFrmPadraoRelatorio(relatorio, QPrintPreviewWidget::FitInView, false, parent)
{
}

TFrmPadraoRelatorio::TFrmPadraoRelatorio(const rel::Relatorio& relatorio, QPrintPreviewWidget::ZoomMode zoom,
                                         bool maximizada, QWidget* parent)
    : QDialog(parent), relatorio_(relatorio), impressora_(QPrinter::HighResolution)
{
    setWindowTitle(relatorio_.cabecalho.titulo);
    // Asks the window frame for minimise and maximise buttons on top of the dialog's usual flags.
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    // The preview uses the same page layout as imprimir, which is taken from the report's
    // orientation, so pages look the same on screen and on paper.
    impressora_.setPageLayout(rel::RenderizadorRelatorio::layoutDaPagina(relatorio_.orientacao));
    impressora_.setDocName(relatorio_.cabecalho.titulo);

    previa_ = new QPrintPreviewWidget(&impressora_, this);
    previa_->setObjectName(QStringLiteral("previa"));
    previa_->setViewMode(QPrintPreviewWidget::SinglePageView);
    // Fitting rescales the view each time the window changes size; anchored at the top left
    // the report stays at its first lines instead of drifting down the page.
    if (auto* vista = previa_->findChild<QGraphicsView*>()) {
        vista->setTransformationAnchor(QGraphicsView::NoAnchor);
        vista->setResizeAnchor(QGraphicsView::NoAnchor);
    }
    // The whole report is rendered again on each repaint, onto the printer that the preview hands
    // over.
    connect(previa_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { rel::RenderizadorRelatorio(relatorio_).renderizar(*printer); });
    connect(previa_, &QPrintPreviewWidget::previewChanged, this, &TFrmPadraoRelatorio::atualizarNavegacao);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The toolbar has to be built after the layout exists, because criarBarra adds it through
    // layout(). It also has to come before the preview so that it sits above it.
    criarBarra(zoom);
    layout->addWidget(previa_, 1);
    // The same mode that criarBarra marks as checked, so the bar and the view agree when the
    // window opens.
    previa_->setZoomMode(zoom);

    if (maximizada) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        const QRect area = tela->availableGeometry();
        // The width is capped at 820 and the height is nine tenths of the free area. For example,
        // an available area of 1366×768 gives 820×691.
        resize(std::min(820, area.width()), area.height() * 9 / 10);
    }
}

void TFrmPadraoRelatorio::visualizar(const rel::Relatorio& relatorio, QWidget* parent)
{
    // Handles pending events other than user input, so the calling window repaints before the
    // preview starts building pages. The dialog lives on the stack and is destroyed when exec()
    // returns.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    TFrmPadraoRelatorio janela(relatorio, parent);
    janela.exec();
}

void TFrmPadraoRelatorio::criarBarra(QPrintPreviewWidget::ZoomMode zoom)
{
    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("barra"));
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout()->addWidget(barra);

    // Creates a named toolbar action with a text, a shortcut and a slot; the object name is what
    // identifies each action.
    auto acao = [&](const QString& nome, const QString& texto, const QKeySequence& tecla, auto&& slot) {
        QAction* a = barra->addAction(texto);
        a->setObjectName(nome);
        a->setShortcut(tecla);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };

    acao(QStringLiteral("acaoImprimir"), QStringLiteral("Imprimir"), QKeySequence::Print, [this] { imprimir(); });
    acao(QStringLiteral("acaoSalvarPdf"), QStringLiteral("Salvar PDF"), QKeySequence::Save, [this] { salvarPdf(); });
    barra->addSeparator();
    // Page moves as arrow buttons, so the bar fits a 1024-pixel screen; the texts become tips.
    auto seta = [&](const char* nome, const QString& texto, QStyle::StandardPixmap icone,
                    const QKeySequence& tecla, auto&& slot) {
        // The arrow actions reuse acao, so they get the same name, shortcut and slot handling;
        // only the button's style is changed to show the icon alone.
        QAction* a = acao(QString::fromLatin1(nome), texto, tecla, slot);
        a->setIcon(style()->standardIcon(icone));
        if (auto* botao = qobject_cast<QToolButton*>(barra->widgetForAction(a)))
            botao->setToolButtonStyle(Qt::ToolButtonIconOnly);
        return a;
    };
    primeira_ = seta("acaoPrimeira", QStringLiteral("Primeira Página"), QStyle::SP_MediaSkipBackward,
                     QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { irPara(1); });
    anterior_ = seta("acaoAnterior", QStringLiteral("Página Anterior"), QStyle::SP_MediaSeekBackward,
                     QKeySequence(Qt::Key_PageUp), [this] { irPara(previa_->currentPage() - 1); });
    pagina_ = new QLabel(barra);
    pagina_->setObjectName(QStringLiteral("pagina"));
    pagina_->setContentsMargins(6, 0, 6, 0);
    barra->addWidget(pagina_);
    proxima_ = seta("acaoProxima", QStringLiteral("Próxima Página"), QStyle::SP_MediaSeekForward,
                    QKeySequence(Qt::Key_PageDown), [this] { irPara(previa_->currentPage() + 1); });
    ultima_ = seta("acaoUltima", QStringLiteral("Última Página"), QStyle::SP_MediaSkipForward,
                   QKeySequence(Qt::CTRL | Qt::Key_End), [this] { irPara(previa_->pageCount()); });
    barra->addSeparator();

    QAction* largura = acao(QStringLiteral("acaoLargura"), QStringLiteral("Largura da Página"), QKeySequence(),
                            [this] { previa_->fitToWidth(); });
    QAction* inteira = acao(QStringLiteral("acaoInteira"), QStringLiteral("Página Inteira"), QKeySequence(),
                            [this] { previa_->fitInView(); });
    // The fitting in use stays marked until the user zooms freely.
    auto* grupoZoom = new QActionGroup(this);
    // ExclusiveOptional lets the group have no checked action at all, which is the state zoomLivre
    // leaves it in.
    grupoZoom->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* a : {largura, inteira}) {
        a->setCheckable(true);
        grupoZoom->addAction(a);
        // Clicking a checkable action that is already checked would uncheck it. Checking it again
        // keeps the fitting marked after a second click.
        connect(a, &QAction::triggered, a, [a] { a->setChecked(true); });
    }
    (zoom == QPrintPreviewWidget::FitToWidth ? largura : inteira)->setChecked(true);
    // After a free zoom, clears whichever fitting is marked; it does nothing when none is.
    auto zoomLivre = [grupoZoom] {
        if (QAction* marcada = grupoZoom->checkedAction())
            marcada->setChecked(false);
    };
    acao(QStringLiteral("acaoAmpliar"), QStringLiteral("Ampliar"), QKeySequence::ZoomIn,
         [this, zoomLivre] { previa_->zoomIn(); zoomLivre(); });
    acao(QStringLiteral("acaoReduzir"), QStringLiteral("Reduzir"), QKeySequence::ZoomOut,
         [this, zoomLivre] { previa_->zoomOut(); zoomLivre(); });
    barra->addSeparator();
    // Rejecting the dialog ends the exec() that visualizar started.
    acao(QStringLiteral("acaoFechar"), QStringLiteral("&Fechar"), QKeySequence(), [this] { reject(); });
}

// The preview tells of page changes made by scrolling only; a jump is shown here.
void TFrmPadraoRelatorio::irPara(int pagina)
{
    // The current page is set first, so that the label and the arrows read the new page.
    previa_->setCurrentPage(pagina);
    atualizarNavegacao();
}

void TFrmPadraoRelatorio::atualizarNavegacao()
{
    const int atual = previa_->currentPage();
    const int total = previa_->pageCount();
    // For example, "Página 3 de 10".
    pagina_->setText(QStringLiteral("Página %1 de %2").arg(atual).arg(total));
    // With a single page, all four arrows are disabled.
    primeira_->setEnabled(atual > 1);
    anterior_->setEnabled(atual > 1);
    proxima_->setEnabled(atual < total);
    ultima_->setEnabled(atual < total);
}

void TFrmPadraoRelatorio::imprimir()
{
    // A printer of its own, so the user's choices in the print dialog leave the preview as it is.
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageLayout(rel::RenderizadorRelatorio::layoutDaPagina(relatorio_.orientacao));
    impressora.setDocName(relatorio_.cabecalho.titulo);
    QPrintDialog dialogo(&impressora, this);
    // If the dialog is cancelled, nothing is rendered.
    if (dialogo.exec() == QDialog::Accepted)
        rel::RenderizadorRelatorio(relatorio_).renderizar(impressora);
}

void TFrmPadraoRelatorio::salvarPdf()
{
    FileDialogRequest pedido;
    pedido.mode = FileDialogRequest::Mode::Save;
    pedido.title = QStringLiteral("Salvar Relatório em PDF");
    pedido.filter = QStringLiteral("Arquivo PDF (*.pdf)");
    pedido.defaultSuffix = QStringLiteral("pdf");
    // An empty name ends the call without writing anything; WidgetPresenter returns an empty name
    // when its dialog is cancelled.
    const QString arquivo = Presenter::current().chooseFile(pedido);
    if (arquivo.isEmpty())
        return;
    QString erro;
    // gravarPdf fills erro when it fails, and that text is shown in an error box with OK.
    if (!rel::gravarPdf(relatorio_, arquivo, &erro))
        Presenter::current().message({QStringLiteral("ERRO"), erro, MessageIcon::Error, {MessageButton::Ok}});
}
