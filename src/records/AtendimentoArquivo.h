#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// One care record as the production files carry it: the TB_ATENDIMENTO columns of the line layouts,
// its patient and its live-birth declarations. The generation fills it from the database, the
// writers turn it into lines, and the readers of those lines hand it back to the imports. The
// verification and the care reports read it too (records/LinhaAtendimento.h).

// The TB_PACIENTE row of the record's prontuário.
struct PacienteArquivo
{
    QString qev;         // NU_QEV
    QString nome;        // NO_PACIENTE
    QDate nascimento;    // DT_NASCIMENTO; null: not set
    QString sexo;        // TP_SEXO, "M" or "F"
    QString logradouro;  // DS_LOGRADOURO
    QString numero;      // NU_LOGRADOURO
    QString complemento; // DS_COMPLEMENTO
    QString cep;         // CO_CEP
    QString municipio;   // CO_MUNICIPIO
    QString uf;          // SG_UF

    friend bool operator==(const PacienteArquivo&, const PacienteArquivo&) = default;
};

struct AtendimentoArquivo
{
    qint64 sequencial = 0;      // SQ_ATENDIMENTO: not in the files, names the record in messages
    QString competencia;        // DT_CMPT, "YYYYMM"
    QString tipo;               // TP_ATENDIMENTO, "I" or "C"
    QString procedimento;       // CO_PROCEDIMENTO
    qint64 quantidade = 0;      // QT_ATENDIMENTO
    QString fonte;              // CO_FONTE_REMUNERACAO
    QString operadora;          // CO_OPERADORA
    QDate admissao;             // DT_ADMISSAO; null: not set
    QDate saida;                // DT_SAIDA; null: not set
    QString modalidade;         // CO_MODALIDADE
    QString motivoSaida;        // CO_MOTIVO_SAIDA
    // QT_DIAS; none: not set, as in a consolidated record. The files write none as 0 and read an
    // individual record's 0 back.
    std::optional<int> diasUti;
    QString cidPrincipal;       // CO_CID_PRINCIPAL
    QString cidSecundario;      // CO_CID_SECUNDARIO
    QString cnpj;               // NU_CNPJ
    QString cnpjFonte;          // NU_CNPJ_FONTE_REMUNERACAO
    QString beneficiario;       // CO_BENEFICIARIO
    QString documentoObito;     // NU_DOCUMENTO_OBITO
    QString tiss;               // NU_TISS
    QString prontuario;         // NU_PRONTUARIO
    std::optional<int> registrosCivis; // QT_REGISTRO_CIVIL, the number of births
    QString descricaoGenerico;  // DS_PROCEDIMENTO_GENERICO
    std::optional<PacienteArquivo> paciente; // none when no patient row has the prontuário
    QStringList dnvs;           // NU_DNV of its TB_REGISTRO_CIVIL rows, in SQ_REGISTRO order

    bool consolidado() const { return tipo.trimmed() == u"C"; }

    friend bool operator==(const AtendimentoArquivo&, const AtendimentoArquivo&) = default;
};
