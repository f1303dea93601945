// Logic code that reaches for the printer: the build must refuse it.
#include <QtPrintSupport/QPrinter>

int probePrinter()
{
    return QPrinter::A4;
}
