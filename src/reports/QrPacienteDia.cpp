#include "reports/QrPacienteDia.h"

#include "session/DMQIRO01.h"
#include "print/CabecalhoRelatorio.h"
#include "ui/EmitirPrevia.h"

TQrPacienteDia::TQrPacienteDia(const rel::Relatorio& relatorio, QWidget* parent)
    : TQrPadraoRelatorio(relatorio, parent)
{
    setObjectName(QStringLiteral("QrPacienteDia"));
}

void TQrPacienteDia::Emitir(TDMQIRO01& dm, const QString& competencia, QWidget* janela)
{
    // The establishment is read again for the page header: it may have been renamed meanwhile.
    EmitirPrevia<TQrPacienteDia>(janela, [&] {
        return rel::RelatorioIndicadores(dm.QIRO01(), competencia,
                                         rel::CabecalhoPadrao(dm.QIRO01(), dm.DataConexao, QString()));
    });
}
