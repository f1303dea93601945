#pragma once

#include "lookup/FrmLocalizaBase.h"

class QLabel;

// Diagnoses. For the main diagnosis of a procedure that is not generic it opens with the CIDs the
// procedure allows as main diagnosis; otherwise with every CID. The selector "CID:" switches
// between the compatible CIDs and every CID that is the main diagnosis of some procedure.
class TFrmLocalizaCID : public TFrmLocalizaBase
{
    Q_OBJECT
public:
    explicit TFrmLocalizaCID(TDMQIRO01& dm, QWidget* parent = nullptr);

    // From the individual care window: the kind shown ("CID PRINCIPAL" or "CID SECUNDÁRIO"), the
    // procedure of the record (may be empty) and whether it is a generic procedure.
    void DefinirDiagnostico(const QString& tipo, const QString& procedimento, bool generico);
    // From the main menu: kind and warning hidden, the selector fixed at "TODOS", no procedure.
    void ConsultarTodos();

    QLabel* LbTipo;
    QComboBox* CbComp;
    QLabel* LbCompativel;
    QString ProcedimentoPrincipal;
    bool ProcedimentoGenerico = false;

protected:
    care::BaseConsulta baseAbertura() override;

private:
    void definirSeletor(const QString& item, bool habilitado);
    void seletorAlterado();
};
