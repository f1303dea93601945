#pragma once

#include <QString>
#include <QStringList>

// The read-me file delivered beside the program.
inline const QString kReadMeFileName = QStringLiteral("QIRO01_LEIAME.txt");

// The lines the read-me window shows for the program folder: the file's lines (Windows-1252,
// CR LF), or one line telling that the file is missing or could not be read.
QStringList readMeLines(const QString& programFolder);
