#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// One application object for every test of the executable, so window tests can create widgets.
// The embedded engine keeps its locks in a folder of this process: every test works on databases of
// its own, and a Firebird process of the machine that holds the machine's lock folder cannot stall
// the suite.
int main(int argc, char** argv)
{
    QTemporaryDir travas;
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK") && travas.isValid())
        qputenv("FIREBIRD_LOCK", QFile::encodeName(travas.path()));
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
