#pragma once

#include "consistency/RelatorioConsistencia.h"

#include <QWidget>

class DataGrid;
class QLabel;
class QStandardItemModel;
class TDMQIRO01;

// Beneath the search grid: the errors the last verification stored for the current record, so
// that a record with errors shows what is wrong before it is opened. Read only and never focused,
// so Tab and Enter stay with the grid. When hidden it keeps its place, so the grid above does not
// change height as the current row moves.
class PainelErrosAtendimento : public QWidget
{
    Q_OBJECT
public:
    explicit PainelErrosAtendimento(TDMQIRO01& dm, QWidget* parent = nullptr);

    // Reads and shows the record's stored errors. Database errors reach the caller, the panel
    // then hidden.
    void Mostrar(qint64 atendimento);
    void Esconder();

    QLabel* LbTitulo = nullptr;   // "ERROS DO ATENDIMENTO Nº N"
    DataGrid* GrdErros = nullptr; // "Código", "Mensagem", "Complemento"

private:
    consistencia::ErrosDoAtendimento erros_;
    QStandardItemModel* linhas_ = nullptr;
};
