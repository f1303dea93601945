// Logic code that reaches for a window: the build must refuse it.
#include <QtWidgets/QMessageBox>

int probe()
{
    return QMessageBox::Ok;
}
