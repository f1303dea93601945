#pragma once

#include "ui/FieldRules.h"

#include <QDialog>

class QFrame;
class QHBoxLayout;
class QPushButton;

// What every base window shares: a content area for the derived window's controls above a silver
// button panel, Enter moving to the next field (the key itself discarded, also in multi-line
// fields), Esc closing only where the window allows it, and the rules run when a field is left.
//
// Keys are seen before the fields, as a window with key preview would: Enter on a push button
// presses it, Enter in a grid is left to the grid, Enter anywhere else moves on.
class BaseWindow : public QDialog
{
    Q_OBJECT
public:
    explicit BaseWindow(QWidget* parent = nullptr);
    ~BaseWindow() override;

    enum class Side { Left, Right };
    enum FieldKey { NoKeys = 0, EscCloses = 1, UpGoesBack = 2 };
    Q_DECLARE_FLAGS(FieldKeys, FieldKey)

    // Where a derived window puts its own controls (it sets the layout).
    QWidget* contentArea() const { return content_; }
    QFrame* buttonPanel() const { return panel_; }

    // Runs `rule` when the focus leaves `field` (see FieldRules).
    void onLeaving(QWidget* field, FieldRules::Rule rule) { rules_->add(field, std::move(rule)); }

    // Extra keys of one field: Esc closes the window, Up arrow goes to the previous field.
    static void setFieldKeys(QWidget* field, FieldKeys keys);

    // Opens centred on the screen instead of over the window that opened it.
    void setCentredOnScreen(bool centred) { centredOnScreen_ = centred; }

protected:
    void setEscCloses(bool closes) { escCloses_ = closes; }
    QPushButton* addButton(const QString& name, const QString& caption, const QString& hint,
                           Side side = Side::Left);
    void addToPanel(QWidget* widget, Side side = Side::Left);
    // A strip under the buttons, for what the window says about the row just handled.
    void addBelowPanel(QWidget* widget);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool handleFieldKey(QWidget* field, QKeyEvent* event);

    QWidget* content_;
    QFrame* panel_;
    QHBoxLayout* panelLayout_;
    FieldRules* rules_;
    int leftCount_ = 0;
    bool escCloses_ = false;
    bool centredOnScreen_ = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(BaseWindow::FieldKeys)

// Moves a top-level window to the centre of the screen it is on.
void centreOnScreen(QWidget* window);

// A centred label of the small windows, its font scaled and bold as asked.
class QLabel;
QLabel* centredLabel(const QString& text, qreal scale, bool bold, QWidget* parent);

// The one button of a small window, which closes it (accepted), alone in a row on the right or in
// the middle.
QHBoxLayout* closingButtonRow(QDialog* dialog, QPushButton*& button, const QString& name, const QString& caption,
                              bool centred);

// Window flags of a dialog whose title bar has no buttons.
inline constexpr Qt::WindowFlags kDialogWithoutTitleButtons =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
