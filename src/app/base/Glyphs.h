#pragma once

#include <QIcon>

// Small pictures drawn by the program itself.
QIcon printerGlyph();
