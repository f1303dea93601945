#pragma once

#include <QString>

// Texts that name the program in its windows and printed pages.
namespace programInfo {
inline const QString kVersion = QStringLiteral("20.33");
inline const QString kSystemTitle = QStringLiteral("QIRO-01 - QIRO");
inline const QString kApplicationTitle = QStringLiteral("QIRO-01");
} // namespace programInfo
