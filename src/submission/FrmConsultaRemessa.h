#pragma once

#include "ui/FrmPadraoProcessar.h"
#include "submission/HistoricoRemessa.h"

#include <vector>

class DataGrid;
class MaskEdit;
class QGroupBox;
class QStandardItemModel;
class TDMQIRO01;

// The submission history of a competence: the rows of one type, newest first, and the protocol of
// the chosen row in the previewer. TFrmRemessaGerada and TFrmRemessaRecebida are this window for
// each type. Nothing here writes files or changes the database.
class TFrmConsultaRemessa : public TFrmPadraoProcessar
{
    Q_OBJECT
public:
    TFrmConsultaRemessa(TDMQIRO01& dm, TipoRemessa tipo, const QString& titulo, const QString& tituloProtocolo,
                        QWidget* parent = nullptr);
    ~TFrmConsultaRemessa() override;

    TipoRemessa Tipo() const { return tipo_; }
    const QString& TituloProtocolo() const { return tituloProtocolo_; }

    QGroupBox* GrCompetencia = nullptr;
    MaskEdit* MskCMPT = nullptr;
    DataGrid* GrdRemessa = nullptr;
    QPushButton* BtnExibir = nullptr;
    QPushButton* BtnProtocolo = nullptr;
    QPushButton* BtnLimpar = nullptr;

public slots:
    void exibir();    // BtnExibirClick
    void exibirProtocolo(); // BtnProtocoloClick
    void limpar();    // BtnLimparClick

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fecharLista();
    void mostrarLista(const std::vector<HistoricoRemessa>& linhas);

    TDMQIRO01& dm_;
    const TipoRemessa tipo_;
    const QString tituloProtocolo_;
    HistoricoRemessas historico_;
    QStandardItemModel* modelo_ = nullptr;
    std::vector<HistoricoRemessa> linhas_;
};
