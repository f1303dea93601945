#pragma once

#include "ui/QrPadraoRelatorio.h"
#include "reports/RelatoriosPaciente.h"

class TDMQIRO01;

// "Relatório de Paciente" in the previewer, from which it is printed or saved as PDF.
class TQrPaciente : public TQrPadraoRelatorio
{
    Q_OBJECT
public:
    explicit TQrPaciente(const rel::Relatorio& relatorio, QWidget* parent = nullptr);

    // Prepares the listing of the filter and previews it over `janela`, or tells why there is
    // nothing to show. A database error is shown in the application's error box.
    static void Emitir(TDMQIRO01& dm, const rel::FiltroPaciente& filtro, QWidget* janela);
};
