#pragma once

#include "files/LayoutsArquivos.h"
#include "files/LeitorLinhas.h"

#include <QString>
#include <array>

// One line of a production file prepared outside the program (Layouts::ImportacaoRemessa), cut
// into its columns as texts: trimmed, and zero-filled where the layout says. Nothing is judged here;
// the import checks the values. A short line reads its missing columns as blank.
struct LinhaRemessaImportacao
{
    QString competencia;  // zero-left to its width
    QString vrak;         // zero-left to its width
    QString tipo;         // "I" or "C"
    QString procedimento; // zero-left to its width
    QString quantidade;   // zero-left to its width
    QString fonte;        // zero-left to its width
    QString operadora;    // zero-left to its width

    // From the admission date on, read for "I" lines only; empty on any other line.
    QString admissao;       // ddmmyyyy
    QString saida;          // zero-left to 8: "00000000" when not set
    QString modalidade;
    QString motivoSaida;    // the two columns after it are not read
    QString cidPrincipal;
    QString cidSecundario;
    QString cnpj;
    QString cnpjFonte;
    QString beneficiario;   // cleaned of punctuation
    QString documentoObito; // for a death discharge reason only
    QString tiss;
    QString prontuario;     // zero-left to its width
    QString qev;
    QString nome;           // upper-cased
    QString nascimento;     // ddmmyyyy
    QString sexo;
    QString logradouro;
    QString numero;
    QString complemento;
    QString cep;
    QString municipio;
    QString uf;
    QString registrosCivis; // for a delivery procedure; "0" otherwise
    std::array<QString, Layouts::MaximoDnvs> dnvs; // for a delivery procedure only
    QString diasUti;        // zero-left to its width
    QString descricaoGenerico;

    static LinhaRemessaImportacao Ler(const QString& linha);

    // The width of the layout, and what a line of the type needs: an "I" line every column up to
    // its UTI days (the generic description, written last, may have lost its trailing blanks); a
    // "C" line, like a line of any other type, read only up to its operator.
    static constexpr int Largura = Layouts::ImportacaoRemessa.largura();
    static LayoutRegistro Layout(const QString& tipo);

    friend bool operator==(const LinhaRemessaImportacao&, const LinhaRemessaImportacao&) = default;
};
