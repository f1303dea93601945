#pragma once

#include "ui/QrPadraoRelatorio.h"
#include "reports/RelatoriosPaciente.h"

class TDMQIRO01;

// "Relatório de Indicadores de Atendimentos Prestados por Competência" in the previewer.
class TQrPacienteDia : public TQrPadraoRelatorio
{
    Q_OBJECT
public:
    explicit TQrPacienteDia(const rel::Relatorio& relatorio, QWidget* parent = nullptr);

    // Prepares the sheet of the competence (as typed, already checked) and previews it over
    // `janela`, or tells why there is nothing to show.
    static void Emitir(TDMQIRO01& dm, const QString& competencia, QWidget* janela);
};
