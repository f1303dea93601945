#pragma once

#include "lookup/FrmLocalizaBase.h"

class QLabel;

// Patients of the main database, with the address panel and the care history of the current
// patient. Never prints.
class TFrmLocalizaPaciente : public TFrmLocalizaBase
{
    Q_OBJECT
public:
    explicit TFrmLocalizaPaciente(TDMQIRO01& dm, QWidget* parent = nullptr);

    QLabel* LbLogradouro;
    QLabel* LbNascimento;
    QLabel* LbSexo;
    QLabel* LbMunicipio;
    QLabel* LbUf;
    QLabel* LbCep;
    DataGrid* GrdHistorico;
    db::QueryModel& historico() const { return *historico_; }

protected:
    void linhaAtualMudou(const db::Row* linha) override;

private:
    db::QueryModel* historico_;
};
