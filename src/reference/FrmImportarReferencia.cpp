/*
 * Builds the windows that load one single-file reference table, and the download hint shared with
 * the procedure-table window. MostrarDownload puts an information label and a RotuloLink above the
 * file row; a click reopens the configured page. TFrmImportarReferencia::importar turns the
 * window's log, progress bar and Importar button into the callbacks of the shared load, picks the
 * destination database from the table, and shows the resulting notice. Each subclass fixes only
 * its table and title, and CEP and Municipio add the download hint.
 */
#include "reference/FrmImportarReferencia.h"

#include "session/DMQIRO01.h"
#include "rules/UFuncoes.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

RotuloLink::RotuloLink(const QString& texto, QWidget* parent) : QLabel(texto, parent)
{
    QFont fonte = font();
    fonte.setUnderline(true);
    setFont(fonte);
    QPalette azul = palette();
    azul.setColor(QPalette::WindowText, QColor(0x00, 0x33, 0xCC));
    setPalette(azul);
    setCursor(Qt::PointingHandCursor);
    // Maximum width keeps the label no wider than its text, so a click beside the words does not
    // count.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void RotuloLink::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Only a left-button release inside the label counts, so a press dragged off the label before
    // release does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicado();
}

TFrmImportarReferencia::TFrmImportarReferencia(TDMQIRO01& dm, TabelaReferencia tabela, const QString& titulo,
                                               QWidget* parent)
    : TFrmPadraoImportar(parent), dm_(dm), tabela_(tabela)
{
    setWindowTitle(titulo);
    LbMensagem = new QLabel(QStringLiteral("Mensagem"));
    MemoMsg = new QPlainTextEdit;
    MemoMsg->setObjectName(QStringLiteral("MemoMsg"));
    MemoMsg->setReadOnly(true);
    MemoMsg->setFocusPolicy(Qt::ClickFocus);
    LbMensagem->setBuddy(MemoMsg);
    AdicionarAbaixo(LbMensagem);
    AdicionarAbaixo(MemoMsg, 1);
}

void MostrarDownload(TFrmPadraoImportar& janela, TDMQIRO01& dm, const QString& arquivoOficial, const QString& site,
                     PaginaDownload pagina, QLabel*& informacao, RotuloLink*& link)
{
    const QString configuracao = dm.ArquivoConfiguracao();
    informacao = new QLabel(QStringLiteral("O arquivo %1 pode ser encontrado no site do %2\n%3")
                                .arg(arquivoOficial, site, EnderecoDownload(pagina, configuracao).toString()));
    informacao->setObjectName(QStringLiteral("LbInformacao"));
    link = new RotuloLink(QStringLiteral("Clique aqui e faça o download"));
    link->setObjectName(QStringLiteral("Label2"));
    // The window is the connection's context, so the connection ends with it; page and file path
    // are captured by value, and the address is read again on each click.
    QObject::connect(link, &RotuloLink::clicado, &janela, [pagina, configuracao] {
        // A false return from openUrl is told with an error box.
        if (!Presenter::current().openUrl(EnderecoDownload(pagina, configuracao)))
            UFuncoes::Erro(QStringLiteral("NÃO FOI POSSÍVEL ACESSAR O SITE!"));
    });
    janela.AdicionarAcima(informacao);
    janela.AdicionarAcima(link);
}

// The leading :: reaches the free function, which this member's own name would otherwise hide.
void TFrmImportarReferencia::MostrarDownload(const QString& arquivoOficial, PaginaDownload pagina)
{
    ::MostrarDownload(*this, dm_, arquivoOficial, QStringLiteral("VRAK"), pagina, LbInformacao, Label2);
}

void TFrmImportarReferencia::importar()
{
    // The table chosen at construction supplies both the load's parameters and which database
    // receives it.
    const TabelaImportacao tabela = ImportacaoDaTabela(tabela_);
    AcompanhamentoImportacao acompanhamento;
    // The shared load asks only when its parameters want the long-process question; a No ends the
    // run as Cancelada.
    acompanhamento.confirmar = [](const QString& pergunta) { return UFuncoes::Confirmar(pergunta); };
    // Called only after the file name and the question have passed, so a run stopped there leaves
    // the previous log and progress as they were.
    acompanhamento.iniciar = [this] {
        MemoMsg->clear();
        Progresso->setValue(0);
        BtnImportar->setEnabled(false);
        Repintar();
    };
    acompanhamento.registrar = [this](const QString& linha) { AdicionarLinha(MemoMsg, linha); };
    acompanhamento.definirTotal = [this](qint64 total) { IniciarProgresso(total); };
    acompanhamento.avancar = [this](qint64 lidas) { AvancarProgresso(lidas); };
    // Principal loads into QIRO01; any other destination loads into QIRO01TABS.
    db::Connection& destino = tabela.banco == BancoDestino::Principal ? dm_.QIRO01() : dm_.QIRO01TABS();
    QString motivo;
    const ResultadoImportacao resultado =
        ImportarArquivoReferencia(EdtArquivo->text(), tabela.parametros, destino, acompanhamento, &motivo);
    // AvisoImportacao gives an empty notice for a cancelled run and for a missing member, whose
    // log already says it.
    UFuncoes::Mostrar(AvisoImportacao(resultado, motivo));
    // After a line failed the file must be mended and the window opened again.
    BtnImportar->setEnabled(resultado != ResultadoImportacao::ErroLinha);
}

TFrmImportarCEP::TFrmImportarCEP(TDMQIRO01& dm, QWidget* parent)
    : TFrmImportarReferencia(dm, TabelaReferencia::Cep, QStringLiteral("Importar CEP"), parent)
{
    // Only CEP and Municipio show where their file is published; the other subclasses leave
    // LbInformacao and Label2 null.
    MostrarDownload(QStringLiteral("CEP_Brasil.zip"), PaginaDownload::Cep);
}

TFrmImportarMunicipio::TFrmImportarMunicipio(TDMQIRO01& dm, QWidget* parent)
    : TFrmImportarReferencia(dm, TabelaReferencia::Municipio, QStringLiteral("Importar Município"), parent)
{
    MostrarDownload(QStringLiteral("MUNICIPIO_BRASIL.ZIP"), PaginaDownload::Municipio);
}

TFrmImportarFonteRemuneracao::TFrmImportarFonteRemuneracao(TDMQIRO01& dm, QWidget* parent)
    : TFrmImportarReferencia(dm, TabelaReferencia::FonteRemuneracao, QStringLiteral("Importar Fonte de Remuneração"),
                             parent)
{
}

TFrmImportarOperadora::TFrmImportarOperadora(TDMQIRO01& dm, QWidget* parent)
    : TFrmImportarReferencia(dm, TabelaReferencia::Operadora, QStringLiteral("Importar Operadora"), parent)
{
}

TFrmImportarVRAKAdesao::TFrmImportarVRAKAdesao(TDMQIRO01& dm, QWidget* parent)
    : TFrmImportarReferencia(dm, TabelaReferencia::VrakAdesao, QStringLiteral("Importar VRAK Adesão"), parent)
{
}

TFrmImportarProcedimentoGenerico::TFrmImportarProcedimentoGenerico(TDMQIRO01& dm, QWidget* parent)
    : TFrmImportarReferencia(dm, TabelaReferencia::ProcedimentoGenerico,
                             QStringLiteral("Importar Procedimentos Genéricos"), parent)
{
}

TFrmImportarMotivoEncerramento::TFrmImportarMotivoEncerramento(TDMQIRO01& dm, QWidget* parent)
    : TFrmImportarReferencia(dm, TabelaReferencia::MotivoEncerramento, QStringLiteral("Importar Motivo Encerramento"),
                             parent)
{
}
