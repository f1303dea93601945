#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// Shows the read-me file delivered beside the program (see readMeLines).
class TFrmLeiame : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmLeiame(const QString& programFolder, QWidget* parent = nullptr);

    QPlainTextEdit* MemLeiame;
    QPushButton* BtnFechar;

protected:
    void showEvent(QShowEvent* event) override;
};
