#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>

class QWidget;

// Rules that judge a field when the focus leaves it ("when the user leaves the field"). A rule runs
// after the focus has moved to another control of the same window, except when that control is
// one of the buttons that abandon the entry (Cancelar, &Fechar, Localizar: recognised by their
// object names), so that cancelling or closing never raises a field warning. Moving to another
// window (a message box, a lookup) or opening a popup does not leave the field.
class FieldRules : public QObject
{
    Q_OBJECT
public:
    // Returns false to put the focus back in the field.
    using Rule = std::function<bool()>;

    explicit FieldRules(QObject* parent = nullptr);

    // One rule per field; adding another replaces it.
    void add(QWidget* field, Rule rule);

    // Object names of the buttons that leave a field without judging it.
    static const QStringList& skippingButtons();
    static bool skipsRules(const QWidget* target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry
    {
        Rule rule;
        bool entered = false; // the field has had the focus since it was last left
    };
    QHash<QObject*, Entry> fields_;
    bool running_ = false;
};
