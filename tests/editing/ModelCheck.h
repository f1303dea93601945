#pragma once

#include <QAbstractItemModelTester>
#include <QStringList>
#include <memory>

// Runs Qt's model tester over a model for the lifetime of the check and collects what it finds,
// so a broken model fails the test instead of only printing a warning. With `fetchMore` the tester
// also asks for further rows whenever the model changes, as views do.
class ModelCheck
{
public:
    explicit ModelCheck(QAbstractItemModel* model, bool fetchMore = true)
    {
        sink() = &problems_;
        previous_ = qInstallMessageHandler(&collect);
        tester_ = std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Warning);
        tester_->setUseFetchMore(fetchMore);
    }
    ~ModelCheck()
    {
        tester_.reset();
        qInstallMessageHandler(previous_);
        sink() = nullptr;
    }
    ModelCheck(const ModelCheck&) = delete;
    ModelCheck& operator=(const ModelCheck&) = delete;

    const QStringList& problems() const { return problems_; }

private:
    static QStringList*& sink()
    {
        static QStringList* s = nullptr;
        return s;
    }
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (sink() && type != QtDebugMsg && type != QtInfoMsg && QLatin1String(context.category) == QLatin1String("qt.modeltest"))
            sink()->append(message);
    }

    QStringList problems_;
    QtMessageHandler previous_ = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester_;
};
