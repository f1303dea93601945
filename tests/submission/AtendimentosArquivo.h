/*
 * Builds the records shared by the layout tests: an individual record with a full patient, a
 * consolidated record, and Espacos to pad expected fields. IndividualCompleto has sequencial 7 and
 * texts with punctuation, ABC-123 and TISS.99, so one layout can show them cleaned and another
 * kept as they are. ConsolidadoCompleto has sequencial 8, a one-character source and an empty
 * operator to bring out the fillers.
 */
#pragma once

#include "records/AtendimentoArquivo.h"

#include <QString>

// Records for the file-layout tests: every column filled with a value that shows where it lands.

inline PacienteArquivo PacienteCompleto()
{
    PacienteArquivo p;
    p.qev = "123456789012345";
    p.nome = "MARIA DA CONCEIÇÃO";
    p.nascimento = QDate(1990, 7, 15);
    p.sexo = "F";
    p.logradouro = "RUA DAS FLORES";
    p.numero = "12";
    p.complemento = "AP 3";
    p.cep = "01001000";
    p.municipio = "355030";
    p.uf = "SP";
    return p;
}

inline AtendimentoArquivo IndividualCompleto()
{
    AtendimentoArquivo a;
    a.sequencial = 7;
    a.competencia = "202403";
    a.tipo = "I";
    a.procedimento = "0303010037";
    a.quantidade = 1;
    a.fonte = "02";
    a.operadora = "123456";
    a.admissao = QDate(2024, 3, 1);
    a.saida = QDate(2024, 3, 5);
    a.modalidade = "02";
    a.motivoSaida = "12";
    a.diasUti = 2;
    a.cidPrincipal = "A90";
    a.cidSecundario = "J18";
    a.cnpj = "12345678000195";
    a.beneficiario = "ABC-123";
    a.tiss = "TISS.99";
    a.prontuario = "4321";
    a.descricaoGenerico = "CURATIVO ESPECIAL";
    a.paciente = PacienteCompleto();
    return a;
}

inline AtendimentoArquivo ConsolidadoCompleto()
{
    AtendimentoArquivo a;
    a.sequencial = 8;
    a.competencia = "202403";
    a.tipo = "C";
    a.procedimento = "0101010010";
    a.quantidade = 250;
    a.fonte = "1";
    a.operadora = "";
    return a;
}

// The text padded with spaces to the width.
inline QString Espacos(const QString& texto, int largura)
{
    // Appends as many spaces as the width minus the text's length; for example, Espacos("12", 5)
    // is "12" followed by three spaces.
    return texto + QString(largura - texto.size(), u' ');
}
