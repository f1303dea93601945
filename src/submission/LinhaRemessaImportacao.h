#pragma once

#include "files/LeitorLinhas.h"

#include <QString>
#include <array>

// One line of a production file prepared outside the program (the remessa line layout), cut into
// its columns as texts: trimmed, and zero-filled where the layout says. Nothing is judged here;
// the import checks the values. A short line reads its missing columns as blank.
struct LinhaRemessaImportacao
{
    QString competencia;  // 1, zero-left to 6
    QString vrak;         // 7, zero-left to 7
    QString tipo;         // 14, "I" or "C"
    QString procedimento; // 15, zero-left to 10
    QString quantidade;   // 25, zero-left to 6
    QString fonte;        // 31, zero-left to 2
    QString operadora;    // 33, zero-left to 6

    // From position 39 on, read for "I" lines only; empty on any other line.
    QString admissao;       // 39, ddmmyyyy
    QString saida;          // 47, zero-left to 8: "00000000" when not set
    QString modalidade;     // 55
    QString motivoSaida;    // 57 (59 and 60 are not read)
    QString cidPrincipal;   // 61
    QString cidSecundario;  // 65
    QString cnpj;           // 69
    QString cnpjFonte;      // 83
    QString beneficiario;   // 97, cleaned of punctuation
    QString documentoObito; // 127, for a death discharge reason only
    QString tiss;           // 159
    QString prontuario;     // 179, zero-left to 12
    QString qev;            // 191
    QString nome;           // 206, upper-cased
    QString nascimento;     // 276, ddmmyyyy
    QString sexo;           // 284
    QString logradouro;     // 285
    QString numero;         // 310
    QString complemento;    // 315
    QString cep;            // 330
    QString municipio;      // 338
    QString uf;             // 344
    QString registrosCivis; // 346, for a delivery procedure; "0" otherwise
    std::array<QString, 5> dnvs; // 347, 5 x 32, for a delivery procedure only
    QString diasUti;        // 507, zero-left to 3
    QString descricaoGenerico; // 510

    static LinhaRemessaImportacao Ler(const QString& linha);

    // The width of the layout, and what a line of the type needs: an "I" line every column up to
    // its UTI days (the generic description, written last, may have lost its trailing blanks); a
    // "C" line, like a line of any other type, read only up to its operator.
    static constexpr int Largura = 609;
    static LayoutRegistro Layout(const QString& tipo);

    friend bool operator==(const LinhaRemessaImportacao&, const LinhaRemessaImportacao&) = default;
};
