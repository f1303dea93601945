/*
 * Window that imports the old program's patient, individual or consolidated file. The chosen type
 * fixes the expected file name, the label text and the warning about importing patients first.
 * importar runs ImportacaoAtendimentoAntigo with the window's progress bar. When lines are
 * refused, it keeps their error list in log_ and shows it on the error page, and salvar writes
 * that list to a file.
 */
#include "transfer/FrmImportarAtendimentoAntigo.h"

#include "session/DMQIRO01.h"
#include "reports/CamposFiltroAtendimento.h"
#include "rules/Presenter.h"
#include "submission/ImportacaoRemessa.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

TFrmImportarAtendimentoAntigo::TFrmImportarAtendimentoAntigo(TDMQIRO01& dm, QWidget* parent)
    : TFrmPadraoImportar(parent), dm_(dm)
{
    setObjectName(QStringLiteral("FrmImportarAtendimentoAntigo"));
    setWindowTitle(QStringLiteral("Importar Arquivo Inferior ao QIRO01 2.0.0.0"));
    FiltroArquivo = QStringLiteral("Documentos Txt (.txt) (*.txt);;Documentos Zip (.zip) (*.zip)");
    btnPesqArq->setToolTip(QStringLiteral("Localizar Arquivo .txt"));

    // The option order decides Tipo(): index 1 is Individualizado, index 2 is Consolidado, and any
    // other index is Paciente.
    RgTipo = new GrupoOpcoes(QStringLiteral("[ Tipo do Arquivo ]"),
                             {QStringLiteral("Paciente"), QStringLiteral("Individualizado"), QStringLiteral("Consolidado")},
                             Qt::Horizontal);
    RgTipo->setObjectName(QStringLiteral("RgTipo"));
    AdicionarAcima(RgTipo);
    // The type is chosen before the file: Enter in the path goes on to "Importar", not back up.
    QWidget::setTabOrder(RgTipo->Botao(RgTipo->Quantidade() - 1), EdtArquivo);

    LbAviso = new QLabel(QStringLiteral("Atenção! O arquivo individualizado contém dados de paciente.  Por favor, "
                                        "importe primeiro o arquivo QIRO01Pacientes.txt"));
    LbAviso->setObjectName(QStringLiteral("LbAviso"));
    LbAviso->setWordWrap(true);
    QFont negrito = LbAviso->font();
    negrito.setBold(true);
    LbAviso->setFont(negrito);
    AdicionarAbaixo(LbAviso);
    AdicionarAbaixo(new QWidget, 1);

    connect(RgTipo, &GrupoOpcoes::escolhido, this, &TFrmImportarAtendimentoAntigo::RgTipoClick);
    // Called once by hand so the label and warning match the type selected at opening, before any
    // click.
    RgTipoClick();
}

TipoArquivoAntigo TFrmImportarAtendimentoAntigo::Tipo() const
{
    switch (RgTipo->ItemIndex()) {
    case 1: return TipoArquivoAntigo::Individualizado;
    case 2: return TipoArquivoAntigo::Consolidado;
    default: return TipoArquivoAntigo::Paciente;
    }
}

// Clears the path and progress because a file chosen for one type can never pass the name check of
// another.
void TFrmImportarAtendimentoAntigo::RgTipoClick()
{
    EdtArquivo->clear();
    Progresso->setValue(0);
    LbAviso->hide();
    switch (Tipo()) {
    case TipoArquivoAntigo::Paciente:
        LbNomeArquivo->setText(QStringLiteral("Indique o caminho do arquivo paciente - QIRO01Pacientes.txt"));
        break;
    case TipoArquivoAntigo::Individualizado:
        LbNomeArquivo->setText(QStringLiteral("Indique o caminho do arquivo individualizado - QIRO01AtendInd.txt"));
        LbAviso->show();
        break;
    case TipoArquivoAntigo::Consolidado:
        LbNomeArquivo->setText(QStringLiteral("Indique o caminho do arquivo consolidado - QIRO01AtendCons.txt"));
        break;
    }
}

void TFrmImportarAtendimentoAntigo::importar()
{
    using R = ResultadoImportacaoAntigo;
    BtnImportar->setEnabled(false);
    log_.clear();
    AcompanhamentoImportacaoAntigo acompanhamento;
    // Besides setting the maximum to the file's line count, this moves the bar to 1 as soon as the
    // total is known.
    acompanhamento.definirTotal = [this](qint64 total) {
        IniciarProgresso(total);
        AvancarProgresso(1);
    };
    acompanhamento.avancar = [this](qint64 feitos) { AvancarProgresso(feitos); };
    Repintar();
    ImportacaoAtendimentoAntigo importacao(dm_);
    const R r = importacao.Executar(Tipo(), EdtArquivo->text(), acompanhamento);
    // On ComErro the import button stays disabled and log_ keeps the list that salvar writes. Any
    // result other than ComErro and Falhou enables the button again.
    switch (r.situacao) {
    case R::ComErro:
        log_ = r.log;
        MostrarPagina(TabErro);
        MemoErro->setPlainText(log_.join(u'\n'));
        break;
    case R::Falhou:
        // As after a failed line: the window is opened again for another attempt.
        break;
    default:
        BtnImportar->setEnabled(true);
        break;
    }
    UFuncoes::Mostrar(ImportacaoAtendimentoAntigo::Aviso(r));
    // The return to the path field happens only when the button was enabled again, so the error
    // page stays in front after ComErro.
    if (BtnImportar->isEnabled())
        VoltarAoArquivo();
}

void TFrmImportarAtendimentoAntigo::salvar()
{
    FileDialogRequest pedido;
    pedido.mode = FileDialogRequest::Mode::Save;
    pedido.title = QStringLiteral("Salvar Erros");
    pedido.filter = QStringLiteral("*.Txt");
    pedido.defaultSuffix = QStringLiteral("Txt");
    // The proposed name follows the current type, such as LogErroConsolidado.Txt, in the current
    // folder.
    pedido.initialPath = QDir::current().filePath(ImportacaoAtendimentoAntigo::NomeLogErro(Tipo()));
    const QString arquivo = Presenter::current().chooseFile(pedido);
    if (arquivo.isEmpty())
        return;
    QString erro;
    // Writes log_ from the last run that refused lines; on failure, the reason is shown under the
    // error title.
    if (!ImportacaoRemessa::SalvarLog(log_, arquivo, &erro))
        UFuncoes::Mensagem(QStringLiteral("NÃO FOI POSSÍVEL SALVAR O ARQUIVO!\r\n") + erro, QStringLiteral("ERRO"), TipoMensagem::Erro);
}
