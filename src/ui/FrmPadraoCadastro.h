#pragma once

#include "ui/BaseWindow.h"

#include <QPointer>

class QPushButton;

// Base of the register windows (establishment, patient, care records). The buttons call the
// virtual operations below; a derived window overrides them and calls the base version for the
// button states:
//
//   after      Novo Gravar Cancelar Excluir Localizar Fechar  entering a new row
//   creation    1     1       1        0        1       1      -
//   novo()      0     1       1        0        1       1      yes
//   gravar()    0     1       1        0        1       1      yes (performs novo())
//   cancelar()  1     0       1        0        1       1      no
//   localizar() 1     0       1        0        1       1      no
//
// gravar() of the base is what happens after a successful save, so a derived gravar() that finds
// problems returns without calling it. excluir() changes no state.
//
// What the clerk types or chooses in the row is an unsaved change until the row is saved or given
// up (novo, gravar, cancelar, localizar, or forgetUnsavedChanges where a derived window starts a
// row of its own); closing the window (Esc, Fechar, the title bar) with unsaved changes asks first.
class TFrmPadraoCadastro : public BaseWindow
{
    Q_OBJECT
public:
    explicit TFrmPadraoCadastro(QWidget* parent = nullptr);

    bool isEnteringNewRow() const { return enteringNewRow_; }

    QPushButton* BtnNovo;
    QPushButton* BtnGravar;
    QPushButton* BtnCancelar;
    QPushButton* BtnExcluir;
    QPushButton* BtnLocalizar;
    QPushButton* BtnFechar;

public slots:
    virtual void novo();
    virtual void gravar();
    virtual void cancelar();
    virtual void excluir();
    virtual void localizar();
    void reject() override;

protected:
    // Captions "Novo [F2]", "Localizar [F3]", "Excluir [F4]", "Gravar [F5]", "Cancelar [F6]", and
    // the keys they name: each presses its button when the button is enabled, from any field.
    void bindFunctionKeys();
    void setButtonStates(bool novo, bool gravar, bool cancelar, bool excluir, bool localizar);

    void forgetUnsavedChanges() { unsaved_ = false; }
    // What is typed in `area` (a search box, a search page) changes no row.
    static void excludeFromUnsavedChanges(QWidget* area);
    void showEvent(QShowEvent* event) override;

private:
    void watchEdits();
    void edited(const QWidget* field);

    bool enteringNewRow_ = false;
    bool unsaved_ = false;
    bool watching_ = false;
    QPointer<QWidget> lastField_; // the field the clerk was in last
};
