/*
 * Builds the patient listing for a filter and opens it in the previewer over `janela`, stamping
 * each page with the standard header of the session's connection date and establishment.
 */
#include "reports/QrPaciente.h"

#include "session/DMQIRO01.h"
#include "print/CabecalhoRelatorio.h"
#include "ui/EmitirPrevia.h"

TQrPaciente::TQrPaciente(const rel::Relatorio& relatorio, QWidget* parent) : TQrPadraoRelatorio(relatorio, parent)
{
    setObjectName(QStringLiteral("QrPaciente"));
}

void TQrPaciente::Emitir(TDMQIRO01& dm, const rel::FiltroPaciente& filtro, QWidget* janela)
{
    EmitirPrevia<TQrPaciente>(janela, [&] {
        return rel::RelatorioPaciente(dm.QIRO01(), filtro,
                                      rel::CabecalhoPadrao(dm.QIRO01(), dm.DataConexao, dm.NomeEstabelecimento));
    });
}
