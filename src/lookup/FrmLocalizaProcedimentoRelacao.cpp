/*
 * One lookup class serves several procedure members. RelacaoDoMembro gives the group caption, the
 * columns and the query for the member passed in. The related grid reruns that query for each
 * current row's CO_PROCEDIMENTO and is cleared when the list is empty.
 */
#include "lookup/FrmLocalizaProcedimentoRelacao.h"

#include "session/DMQIRO01.h"
#include "ui/DataGrid.h"
#include "lookup/DetalhesPesquisa.h"
#include "editing/QueryModel.h"

#include <QGroupBox>
#include <QVBoxLayout>

TFrmLocalizaProcedimentoRelacao::TFrmLocalizaProcedimentoRelacao(TDMQIRO01& dm, care::Membro membro, QWidget* parent)
    : TFrmLocalizaBase(dm, membro, parent)
{
    const care::RelacaoProcedimento& relacao = care::RelacaoDoMembro(membro);
    GrpRelacionados = new QGroupBox(relacao.grupo);
    GrpRelacionados->setObjectName(QStringLiteral("GrpRelacionados"));
    auto* layout = new QVBoxLayout(GrpRelacionados);
    // Related rows are read through the QIRO01TABS connection.
    relacionados_ = new db::QueryModel(dm.QIRO01TABS(), 100, this);
    relacionados_->setColumns(relacao.colunas);
    GrdRelacionados = new DataGrid;
    GrdRelacionados->setObjectName(QStringLiteral("GrdRelacionados"));
    GrdRelacionados->setModel(relacionados_);
    GrdRelacionados->setFocusPolicy(Qt::NoFocus);
    ajustarColunas(GrdRelacionados, relacao.colunas);
    layout->addWidget(GrdRelacionados);
    // Stretch 1 gives the related group the spare height below the result grid.
    areaDetalhe()->addWidget(GrpRelacionados, 1);
    resize(720, 640);
}

void TFrmLocalizaProcedimentoRelacao::linhaAtualMudou(const db::Row* linha)
{
    if (!linha) {
        relacionados_->clear();
        return;
    }
    const care::Consulta c =
        care::RelacaoDoMembro(membro().membro).consulta((*linha)[QStringLiteral("CO_PROCEDIMENTO")].toString());
    try {
        relacionados_->run(c.sql, c.params);
    } catch (const db::Error& e) {
        // A failed query is only reported, and the method returns normally.
        mostrarErro(e.text());
    }
}
