#pragma once

#include "ui/FrmPadraoImportar.h"
#include "submission/HistoricoRemessa.h"

#include <optional>

class QLabel;
class TDMQIRO01;

// "Importar Remessa": loads a production file in the remessa layout; a file with refused lines
// shows its error log, which "Salvar" writes to a file; a loaded one offers its protocol.
class TFrmImportarRemessa : public TFrmPadraoImportar
{
    Q_OBJECT
public:
    explicit TFrmImportarRemessa(TDMQIRO01& dm, QWidget* parent = nullptr);

    QLabel* LbAtencao = nullptr;

public slots:
    void importar() override;
    void salvar() override;
    void protocolo() override;

private:
    void mostrarProtocolo();

    TDMQIRO01& dm_;
    std::optional<HistoricoRemessa> remessa_;
};
