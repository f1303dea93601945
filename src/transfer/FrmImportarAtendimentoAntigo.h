#pragma once

#include "ui/FrmPadraoImportar.h"
#include "transfer/ImportacaoAtendimentoAntigo.h"

#include <QStringList>

class GrupoOpcoes;
class QLabel;
class TDMQIRO01;

// "Importar Arquivo Inferior ao QIRO01 2.0.0.0": the type of the old program's file, its path, and
// the import. A file with refused lines shows the error list, which "Salvar" writes to a file;
// the window then stays on that page until it is closed and the file corrected.
class TFrmImportarAtendimentoAntigo : public TFrmPadraoImportar
{
    Q_OBJECT
public:
    explicit TFrmImportarAtendimentoAntigo(TDMQIRO01& dm, QWidget* parent = nullptr);

    TipoArquivoAntigo Tipo() const;

    GrupoOpcoes* RgTipo;
    QLabel* LbAviso;

public slots:
    void importar() override; // BtnImportarClick
    void salvar() override;   // BtnSalvarClick

private:
    void RgTipoClick();

    TDMQIRO01& dm_;
    QStringList log_;
};
