#pragma once

#include <QString>

// How the program names itself in windows and printed pages.
namespace Programa {

inline QString Versao() { return QStringLiteral("20.33"); }
inline QString Titulo() { return QStringLiteral("QIRO-01 - QIRO"); }
inline QString TituloAplicacao() { return QStringLiteral("QIRO-01"); }
inline QString Organizacao() { return QStringLiteral("SECRETARIA DE ESTADO DA SAÚDE"); }

} // namespace Programa
