#pragma once

#include <QString>
#include <QStringList>

// The problems a validation collects before it decides whether a record can be saved. Each run
// starts a new, empty list; the error window shows the texts in the order they were added.
class ErrorList
{
public:
    ErrorList() = default;
    explicit ErrorList(const QStringList& texts) : texts_(texts) {}

    void start() { texts_.clear(); }
    void add(const QString& text) { texts_.append(text); }
    bool isEmpty() const { return texts_.isEmpty(); }
    const QStringList& texts() const { return texts_; }

private:
    QStringList texts_;
};
