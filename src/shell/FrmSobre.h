#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The "about" window: system, issuing organisation, version and a short support note.
class TFrmSobre : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmSobre(QWidget* parent = nullptr);

    QLabel* LbVersao;
    QPlainTextEdit* MemSuporte;
    QPushButton* BtnFechar;

protected:
    void showEvent(QShowEvent* event) override;
};
