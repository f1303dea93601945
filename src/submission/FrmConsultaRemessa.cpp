/*
 * Lists one type of submission history for a typed competence in a read-only grid, and previews
 * the protocol of the chosen row. exibir checks the competence, asks historico_ for the rows and
 * hands them to mostrarLista. mostrarLista rebuilds the model and keeps the same rows in linhas_,
 * so grid row N and linhas_[N] always describe one submission. fecharLista empties both and hides
 * the protocol button; it runs when the window is shown, on Limpar, after a database error and
 * before each new list. exibirProtocolo reads the selected row again before building its protocol.
 */
#include "submission/FrmConsultaRemessa.h"

#include "session/DMQIRO01.h"
#include "ui/DataGrid.h"
#include "ui/MaskEdit.h"
#include "reports/RelatoriosAtendimento.h"
#include "rules/Programa.h"
#include "rules/UFuncoes.h"
#include "submission/FrmRelProtocolo.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// The grid's columns; the competence and the type are there but hidden.
enum Coluna {
    // The enum order is the model's column order: the header labels in the constructor follow it,
    // and TotalColunas counts the 11 columns.
    ColRemessa, ColData, ColHora, ColAmbulatorial, ColHospital, ColConsolidado, ColTotal, ColLidos, ColValidados,
    ColCompetencia, ColTipo, TotalColunas
};

// Every cell is read-only, and vertical centring is always added to the given horizontal
// alignment.
QStandardItem* celula(const QString& texto, Qt::Alignment alinhamento = Qt::AlignLeft)
{
    auto* item = new QStandardItem(texto);
    item->setTextAlignment(alinhamento | Qt::AlignVCenter);
    item->setEditable(false);
    return item;
}

// Counts are right-aligned, so 7 and 1250 line up by their last digit.
QStandardItem* numero(qint64 valor)
{
    return celula(QString::number(valor), Qt::AlignRight);
}

// A database error's own text in an error box whose only button is OK.
void mostrarErroBanco(const db::Error& e)
{
    Presenter::current().message({Programa::TituloAplicacao(), e.text(), MessageIcon::Error, {MessageButton::Ok}});
}

} // namespace

TFrmConsultaRemessa::TFrmConsultaRemessa(TDMQIRO01& dm, TipoRemessa tipo, const QString& titulo,
                                         const QString& tituloProtocolo, QWidget* parent)
    : TFrmPadraoProcessar(parent), dm_(dm), tipo_(tipo), tituloProtocolo_(tituloProtocolo), historico_(dm.QIRO01())
{
    // Each type gets its own object name, so the two history windows stay distinct.
    setObjectName(tipo == TipoRemessa::Gerada ? QStringLiteral("FrmRemessaGerada") : QStringLiteral("FrmRemessaRecebida"));
    setWindowTitle(titulo);
    BtnConfirmar->hide(); // the list is asked for with "Exibir"
    BtnExibir = addButton(QStringLiteral("BtnExibir"), QStringLiteral("Exibir"), QString());
    BtnProtocolo = addButton(QStringLiteral("BtnProtocolo"), QStringLiteral("Protocolo"), QString());
    BtnLimpar = addButton(QStringLiteral("BtnLimpar"), QStringLiteral("Limpar"), QString());
    connect(BtnExibir, &QPushButton::clicked, this, &TFrmConsultaRemessa::exibir);
    connect(BtnProtocolo, &QPushButton::clicked, this, &TFrmConsultaRemessa::exibirProtocolo);
    connect(BtnLimpar, &QPushButton::clicked, this, &TFrmConsultaRemessa::limpar);
    // The protocol button is shown only by exibir, once a list has rows, and fecharLista hides it
    // again.
    BtnProtocolo->hide();

    GrCompetencia = GrupoCompetencia(MskCMPT);

    modelo_ = new QStandardItemModel(0, TotalColunas, this);
    modelo_->setHorizontalHeaderLabels({QStringLiteral("REMESSA"), QStringLiteral("DATA"), QStringLiteral("HORA"),
                                        QStringLiteral("AMBULATORIAL"), QStringLiteral("HOSPITAL"),
                                        QStringLiteral("CONSOLIDADO"), QStringLiteral("QTD TOTAL"),
                                        QStringLiteral("LIDOS"), QStringLiteral("VALIDADOS"),
                                        QStringLiteral("DT_CMPT"), QStringLiteral("TP_REMESSA")});
    GrdRemessa = new DataGrid;
    GrdRemessa->setObjectName(QStringLiteral("GrdRemessa"));
    GrdRemessa->setModel(modelo_);
    // Enter on a row asks for its protocol, as the button does.
    connect(GrdRemessa, &DataGrid::enterPressed, BtnProtocolo, &QPushButton::click);
    GrdRemessa->horizontalHeader()->setSectionsClickable(false); // newest first, always
    GrdRemessa->setColumnHidden(ColCompetencia, true);
    GrdRemessa->setColumnHidden(ColTipo, true);
    GrdRemessa->setColumnWidth(ColRemessa, 120);
    GrdRemessa->setColumnWidth(ColData, 85);
    GrdRemessa->setColumnWidth(ColHora, 70);
    // One loop sets the five count columns to the same width; this relies on ColAmbulatorial
    // through ColValidados being adjacent in the enum.
    for (int c = ColAmbulatorial; c <= ColValidados; ++c)
        GrdRemessa->setColumnWidth(c, 105);

    auto* layout = new QVBoxLayout(contentArea());
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(GrCompetencia);
    layout->addWidget(GrdRemessa, 1);

    // Type, Enter, Enter: the list. The grid comes before the protocol of its row.
    setTabOrder(MskCMPT, BtnExibir);
    setTabOrder(BtnExibir, GrdRemessa);
    setTabOrder(GrdRemessa, BtnProtocolo);
    setTabOrder(BtnProtocolo, BtnLimpar);
    setTabOrder(BtnLimpar, BtnFechar);
    resize(960, 420);
}

TFrmConsultaRemessa::~TFrmConsultaRemessa() = default;

void TFrmConsultaRemessa::showEvent(QShowEvent* event)
{
    TFrmPadraoProcessar::showEvent(event);
    fecharLista();
    MskCMPT->setFocus();
}

void TFrmConsultaRemessa::fecharLista()
{
    // Model rows and linhas_ are cleared together, so a row index never points at a stale
    // HistoricoRemessa.
    modelo_->removeRows(0, modelo_->rowCount());
    linhas_.clear();
    BtnProtocolo->hide();
}

void TFrmConsultaRemessa::mostrarLista(const std::vector<HistoricoRemessa>& linhas)
{
    fecharLista();
    // The copy is what exibirProtocolo indexes with the grid's current row.
    linhas_ = linhas;
    for (const HistoricoRemessa& r : linhas_)
        modelo_->appendRow({celula(r.numero), celula(r.data.toString(QStringLiteral("dd/MM/yyyy")), Qt::AlignHCenter),
                            celula(r.hora.toString(QStringLiteral("hh:mm:ss")), Qt::AlignHCenter),
                            numero(r.atendimentosAmbulatoriais), numero(r.atendimentosHospitalares),
                            numero(r.atendimentosConsolidados), numero(r.totalAtendimentos),
                            numero(r.registrosLidos), numero(r.registrosInseridos), celula(r.competencia),
                            celula(CodigoTipoRemessa(r.tipo))});
    // Selecting the first row lets Enter or Protocolo act on it at once, without a click.
    if (!linhas_.empty())
        GrdRemessa->selectRow(0);
}

void TFrmConsultaRemessa::exibir()
{
    const QString digitos = MskCMPT->text();
    // A non-empty aviso means the typed competence was refused: it is shown, focus returns to the
    // field, and nothing is read.
    const UFuncoes::Aviso aviso = rel::VerificarCompetencia(digitos);
    if (!aviso.vazio()) {
        UFuncoes::Mostrar(aviso);
        MskCMPT->setFocus();
        return;
    }
    try {
        // The trimmed digits go through UFuncoes::ConverterCompetencia before Listar filters by
        // them and by this window's type.
        mostrarLista(historico_.Listar(UFuncoes::ConverterCompetencia(digitos.trimmed(), QStringLiteral("AM")), tipo_));
    } catch (const db::Error& e) {
        // A failed read also clears the grid, so rows of an earlier competence are never left on
        // screen.
        fecharLista();
        mostrarErroBanco(e);
        return;
    }
    // An empty list gets a warning and leaves the protocol button hidden.
    if (linhas_.empty()) {
        UFuncoes::Mensagem(QStringLiteral("NÃO EXISTE REMESSA PARA A CMPT INFORMADA!"), QStringLiteral("AVISO"), TipoMensagem::Atencao);
        MskCMPT->setFocus();
        return;
    }
    BtnProtocolo->show();
}

void TFrmConsultaRemessa::exibirProtocolo()
{
    // The current row is -1 when nothing is selected; the bounds check also turns away any index
    // past linhas_.
    const int linha = GrdRemessa->currentIndex().row();
    if (linha < 0 || size_t(linha) >= linhas_.size())
        return;
    protocolo::DadosProtocolo dados;
    try {
        // Read again: what the protocol prints is the row as it is stored now.
        const std::optional<HistoricoRemessa> remessa = historico_.Localizar(linhas_[size_t(linha)]);
        // A row that is no longer stored shows nothing.
        if (!remessa)
            return;
        // Reading the protocol data sits inside the same try, so its database errors are reported
        // like those of Localizar.
        dados = protocolo::LerDadosProtocolo(dm_.QIRO01(), *remessa, tituloProtocolo_, dm_.DataConexao);
    } catch (const db::Error& e) {
        mostrarErroBanco(e);
        return;
    }
    // The preview opens only after every read has succeeded.
    TFrmRelProtocolo::visualizar(dados, this);
}

void TFrmConsultaRemessa::limpar()
{
    fecharLista();
    MskCMPT->setText(QString());
    MskCMPT->setFocus();
}
