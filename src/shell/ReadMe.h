#pragma once

#include <QString>
#include <QStringList>

// The read-me file delivered beside the program.
inline const QString kReadMeFileName = QStringLiteral("QIRO01_LEIAME.txt");

// The lines the read-me window shows for the program folder: the file's lines (Windows-1252,
// CR LF), or one line telling that the file is missing or could not be read.
QStringList readMeLines(const QString& programFolder);

// The folder whose read-me the window shows: the program folder's own (a portable installation
// delivers it there), else the one installed with the package's documentation beside
// `executableFolder`'s tree. The program folder when neither has it, so the window names it.
QString readMeFolder(const QString& programFolder, const QString& executableFolder);
