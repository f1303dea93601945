/*
 * Imports a submission file named in the base import window. When lines are refused, the window
 * switches to its error page, and salvar writes that log to a file. When the file loads, remessa_
 * keeps its history row, the protocol is previewed at once and the Protocolo button can show it
 * again. mostrarProtocolo always reads the row again from the database before previewing it.
 */
#include "submission/FrmImportarRemessa.h"

#include "session/DMQIRO01.h"
#include "data/DbError.h"
#include "submission/FrmRelProtocolo.h"
#include "submission/ImportacaoRemessa.h"
#include "submission/ProtocoloRemessa.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

TFrmImportarRemessa::TFrmImportarRemessa(TDMQIRO01& dm, QWidget* parent) : TFrmPadraoImportar(parent), dm_(dm)
{
    setObjectName(QStringLiteral("FrmImportarRemessa"));
    setWindowTitle(QStringLiteral("Importar Remessa"));
    FiltroArquivo = QStringLiteral("Arquivo de Remessa (*.txt)");
    LbAtencao = new QLabel(
        QStringLiteral("Atenção: O Arquivo de Remessa a ser importado precisa está de acordo com Layout do QIRO01!"));
    LbAtencao->setObjectName(QStringLiteral("LbAtencao"));
    LbAtencao->setWordWrap(true);
    QFont negrito = LbAtencao->font();
    negrito.setBold(true);
    LbAtencao->setFont(negrito);
    AdicionarAbaixo(LbAtencao);
    AdicionarAbaixo(new QWidget, 1);
}

void TFrmImportarRemessa::importar()
{
    // A blank path is refused here, before anything is reset.
    if (EdtArquivo->text().trimmed().isEmpty()) {
        UFuncoes::Mensagem(QStringLiteral("ARQUIVO NÃO INFORMADO!"), QStringLiteral("AVISO"), TipoMensagem::Atencao);
        return;
    }
    BtnImportar->setEnabled(false);
    BtnProtocolo->hide();
    // The previous import's row is dropped, so a failed run never offers the old protocol.
    remessa_.reset();
    AcompanhamentoImportacaoRemessa a;
    a.definirTotal = [this](qint64 total) { IniciarProgresso(total); };
    a.avancar = [this](qint64 feitos) { AvancarProgresso(feitos); };
    Repintar();
    ImportacaoRemessa importacao(dm_);
    const ResultadoImportacaoRemessa r = importacao.Executar(EdtArquivo->text(), a);
    // On ComErro the Importar button stays disabled and the log fills the error page; every other
    // result enables it again.
    if (r.situacao == ResultadoImportacaoRemessa::ComErro) {
        MostrarPagina(TabErro);
        MemoErro->setPlainText(r.log.join(u'\n'));
    } else {
        BtnImportar->setEnabled(true);
    }
    // A non-empty aviso ends the run here; only results without refused lines return to the file
    // field.
    if (const UFuncoes::Aviso aviso = ImportacaoRemessa::Aviso(r); !aviso.vazio()) {
        UFuncoes::Mostrar(aviso);
        if (r.situacao != ResultadoImportacaoRemessa::ComErro)
            VoltarAoArquivo();
        return;
    }
    UFuncoes::Mensagem(QStringLiteral("IMPORTADO COM SUCESSO!"), QStringLiteral("INFORMAÇÃO"), TipoMensagem::Informacao);
    // The row is kept only on success, which is what lets the Protocolo button work.
    remessa_ = r.remessa;
    BtnProtocolo->show();
    mostrarProtocolo();
    // An empty erroProtocolo means the protocol file was saved.
    if (r.erroProtocolo.isEmpty())
        UFuncoes::Mensagem(QStringLiteral("ARQUIVO SALVO NA PASTA PROTOCOLO!"), QStringLiteral("SUCESSO"), TipoMensagem::Informacao);
    else
        UFuncoes::Mensagem(QStringLiteral("O PROTOCOLO NÃO FOI SALVO NA PASTA PROTOCOLO!\r\n") + r.erroProtocolo,
                           QStringLiteral("ERRO"), TipoMensagem::Erro);
}

void TFrmImportarRemessa::mostrarProtocolo()
{
    if (!remessa_)
        return;
    try {
        HistoricoRemessas historico(dm_.QIRO01());
        // The row is looked up again by number, competence and type Recebida, so the preview shows
        // the row as it is stored now.
        const std::optional<HistoricoRemessa> ultima =
            historico.Ultima(remessa_->numero, remessa_->competencia, TipoRemessa::Recebida);
        // No row found means nothing is previewed.
        if (ultima)
            TFrmRelProtocolo::visualizar(
                protocolo::LerDadosProtocolo(dm_.QIRO01(), *ultima, protocolo::TituloImportados(), dm_.DataConexao), this);
    } catch (const db::Error& e) {
        // simplified folds a multi-line database error into a single line for the box.
        UFuncoes::Mensagem(e.text().simplified(), QStringLiteral("ERRO"), TipoMensagem::Erro);
    }
}

void TFrmImportarRemessa::protocolo()
{
    mostrarProtocolo();
}

void TFrmImportarRemessa::salvar()
{
    FileDialogRequest pedido;
    pedido.mode = FileDialogRequest::Mode::Save;
    pedido.title = QStringLiteral("Salvar Erros");
    pedido.filter = QStringLiteral("*.txt");
    pedido.defaultSuffix = QStringLiteral("txt");
    // The proposed file name sits in the system folder.
    pedido.initialPath = QDir(dm_.PastaSistema).filePath(QStringLiteral("LogErroImportacaoRemessa.Txt"));
    const QString arquivo = Presenter::current().chooseFile(pedido);
    // A cancelled dialog writes nothing.
    if (arquivo.isEmpty())
        return;
    QString erro;
    // The memo text is split on the same '\n' that importar used to join the log.
    if (!ImportacaoRemessa::SalvarLog(MemoErro->toPlainText().split(u'\n'), arquivo, &erro))
        UFuncoes::Mensagem(QStringLiteral("NÃO FOI POSSÍVEL SALVAR O ARQUIVO!\r\n") + erro, QStringLiteral("ERRO"), TipoMensagem::Erro);
}
