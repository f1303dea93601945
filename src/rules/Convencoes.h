#pragma once

#include "data/Row.h"

#include <QString>
#include <QStringList>

// Conventions every register window shares: how database errors become the user's messages, the
// empty-text rule of care records and how coded columns are shown.
namespace db {

// The text of a write-back that touched no row: the row was changed or removed elsewhere after it
// was read.
inline const QString RegistroAlterado = QStringLiteral("Record not found or changed by another user");

enum ClasseErroBanco {
    ErroObrigatorio = 0,      // a required column is empty
    ErroChaveDuplicada = 1,   // duplicate key
    ErroChaveEstrangeira = 2, // the row is referenced by, or refers to, another row
    ErroRegistroAlterado = 3, // changed or removed by someone else since it was read
    ErroOutro = 4
};

// Class (ClasseErroBanco) of a database error, from Firebird's message text. The tests are
// case-sensitive substring tests and the first that matches decides, so a text naming both a
// foreign key and a validation error is a validation error.
int ClassificarErroBanco(const QString& texto);
// What a database error on a row loaded from a file means, in the user's words; the raw text is for
// the log.
QString MotivoErroBancoLinha(const QString& texto);

// The optional text columns of a care record that are stored as NULL, never as blank text.
const QStringList& ColunasOpcionaisAtendimento();
// Sets each of those columns to NULL when its trimmed text is empty (run before a care record is
// posted, so that "IS NULL" finds them).
void AnularTextosVazios(Row& atendimento);

// "coluna CONTAINING :parametro" that ignores case and accents on both sides ("SAO" finds "SÃO
// JOÃO", "joão" finds "JOAO"), through the Brazilian Portuguese collation of the tables' code page.
// Every name search goes through it: a clerk who cannot find a patient registers a duplicate.
QString ContemSemAcento(const QString& coluna, const QString& parametro);

// Display texts of coded columns; the stored values never change.
QString ExibirCompetencia(const Value& yyyymm); // "202403" -> "03/2024"
QString ExibirModalidade(const Value& codigo);  // "01" AMBULATORIAL, "02" HOSPITALAR, else empty
QString ExibirSexo(const Value& codigo);        // "M" MASCULINO, "F" FEMININO, else empty
// Value stored when a text is typed into the sex column: "MASCULINO" -> "M", "FEMININO" -> "F";
// any other text keeps what was stored.
Value SexoDigitado(const QString& texto, const Value& armazenado);

} // namespace db
