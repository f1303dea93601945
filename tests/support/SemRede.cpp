/*
 * Compares CI with "true" ignoring case; an unset CI never counts.
 */
#include "support/SemRede.h"

bool networkRequired()
{
    return qEnvironmentVariable("CI").compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}
