#pragma once

#include "lookup/FrmLocalizaBase.h"
#include "data/PreparedStatements.h"

class QLabel;
class QListWidget;

// Procedures valid in the loaded procedure-table competence, with their detail panel and the
// procedure sheet as listing. Which procedures depends on the kind of care record being typed.
class TFrmLocalizaProcedimento : public TFrmLocalizaBase
{
    Q_OBJECT
public:
    explicit TFrmLocalizaProcedimento(TDMQIRO01& dm, QWidget* parent = nullptr);

    // "I" from the individual-record entry, "C" from the consolidated-record entry, empty from the
    // search pages and the main menu. Set before the dialog is shown.
    QString TipoAtendimento;

    QLabel* LbSexo;
    QLabel* LbIdadeMinima;
    QLabel* LbIdadeMaxima;
    QLabel* LbQtdMaxima;
    QLabel* LbMediaPermanencia;
    QLabel* LbPelsor;
    QListWidget* LstRegistro;
    QListWidget* LstModalidade;

protected:
    care::BaseConsulta baseAbertura() override;
    void linhaAtualMudou(const db::Row* linha) override;

private:
    db::Transaction leitura_;
    db::PreparedStatements detalhes_; // after the transaction they read in, so they go first
};
