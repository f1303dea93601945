#pragma once

#include <QDialog>

class ErrorList;
class QListWidget;
class QPushButton;

// Shows every problem a validation found, one per line, and tells that nothing was saved.
class TFrmErros : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmErros(const ErrorList& errors, QWidget* parent = nullptr);

    // Opens the window modally when the list holds a text; true means the save must stop.
    static bool mostrar(const ErrorList& errors, QWidget* parent);

    QListWidget* LstErros;
    QPushButton* BtnRetornar;

protected:
    void showEvent(QShowEvent* event) override;
};
