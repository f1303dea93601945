/*
 * Imports a .VYX file named in the base import window, under a red bold warning that records of
 * the competence not yet sent are deleted. importar runs ImportacaoArquivoVYX in the same call,
 * with the base window's progress, and always shows its aviso and then returns to the file field.
 */
#include "submission/FrmImportarArquivoVYX.h"

#include "submission/ImportacaoArquivoVYX.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrmImportarArquivoVYX::TFrmImportarArquivoVYX(TDMQIRO01& dm, QWidget* parent) : TFrmPadraoImportar(parent), dm_(dm)
{
    setObjectName(QStringLiteral("FrmImportarArquivoVYX"));
    setWindowTitle(QStringLiteral("Importar Arquivo .VYX"));
    FiltroArquivo = QStringLiteral("Arquivo VYX (*.vyx)");
    LbAtencao = new QLabel(QStringLiteral("Atenção! O arquivo .VYX é a produção enviada ao Gestor. Caso exista na "
                                          "competência atendimento não enviado, ele será excluído!"));
    LbAtencao->setObjectName(QStringLiteral("LbAtencao"));
    LbAtencao->setWordWrap(true);
    QFont negrito = LbAtencao->font();
    negrito.setBold(true);
    LbAtencao->setFont(negrito);
    LbAtencao->setStyleSheet(QStringLiteral("color: #b00000;"));
    AdicionarAbaixo(LbAtencao);
    AdicionarAbaixo(new QWidget, 1);
}

void TFrmImportarArquivoVYX::importar()
{
    AcompanhamentoImportacaoRemessa a;
    a.definirTotal = [this](qint64 total) { IniciarProgresso(total); };
    a.avancar = [this](qint64 feitos) { AvancarProgresso(feitos); };
    // A blank path still runs the import, which reports it; only a named file disables the button
    // and repaints before the work starts.
    const bool nomeado = !EdtArquivo->text().trimmed().isEmpty();
    if (nomeado) {
        BtnImportar->setEnabled(false);
        Repintar();
    }
    ImportacaoArquivoVYX importacao(dm_);
    const ResultadoImportacaoVYX r = importacao.Executar(EdtArquivo->text(), a);
    // The button is enabled again whatever the result.
    BtnImportar->setEnabled(true);
    UFuncoes::Mostrar(ImportacaoArquivoVYX::Aviso(r));
    VoltarAoArquivo();
}
