#pragma once

#include "print/ListagensReferencia.h"

#include <QGroupBox>
#include <QStringList>
#include <functional>

class MaskEdit;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class TDMQIRO01;

// A titled group of exclusive choices, one chosen at a time, read and set by position. Choosing
// another item, by the user or by the program, tells `escolhido`; choosing the one already chosen
// tells nothing.
class GrupoOpcoes : public QGroupBox
{
    Q_OBJECT
public:
    GrupoOpcoes(const QString& titulo, const QStringList& itens, Qt::Orientation orientacao, QWidget* parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int indice);
    QRadioButton* Botao(int indice) const;
    int Quantidade() const;

signals:
    void escolhido(int indice);

private:
    QButtonGroup* botoes_;
};

// "[ Prontuário ]": the record number, the button that opens the patient lookup (F1 in the field
// too) and the patient's name beside it. The name is cleared as soon as the number changes.
class GrupoProntuario : public QGroupBox
{
    Q_OBJECT
public:
    explicit GrupoProntuario(TDMQIRO01& dm, QWidget* parent = nullptr);

    QLineEdit* EdtProntuario;
    QToolButton* BtnPaciente;
    QLabel* LbNomePac;

    // Leaving the field: a number typed is brought to 12 characters with "0" in front and the name
    // of its patient is shown.
    void completar();
    // The patient lookup; a patient chosen fills the number and the name.
    void localizar();
    void limpar();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void mostrarNome();

    TDMQIRO01& dm_;
};

// The competence typed is a month of a year; otherwise its warning is shown, the focus goes back to
// the field and the answer is false.
bool CompetenciaAceita(MaskEdit* campo);

// Prepares a report and shows it in the previewer over `janela`, or tells why there is nothing to
// show. A database error is shown in the application's error box.
void EmitirRelatorio(QWidget* janela, const std::function<rel::ListagemPreparada()>& preparar);
