#pragma once

#include <QIcon>

// Small pictures drawn by the program itself.
QIcon printerGlyph();
QIcon folderGlyph(); // the browse button of a file field
QIcon searchGlyph(); // the small search button beside a code field
