#pragma once

#include "lookup/FrmLocalizaBase.h"

class QGroupBox;

// The three lookups over the procedure relations: every procedure code and name of the procedure
// table, whatever its competence, and below them the related rows (CIDs, modalities or
// registration instruments) of the current procedure. Their listing groups the related rows by
// procedure.
class TFrmLocalizaProcedimentoRelacao : public TFrmLocalizaBase
{
    Q_OBJECT
public:
    DataGrid* GrdRelacionados;
    QGroupBox* GrpRelacionados;
    db::QueryModel& relacionados() const { return *relacionados_; }

protected:
    TFrmLocalizaProcedimentoRelacao(TDMQIRO01& dm, care::Membro membro, QWidget* parent);
    void linhaAtualMudou(const db::Row* linha) override;

private:
    db::QueryModel* relacionados_;
};
