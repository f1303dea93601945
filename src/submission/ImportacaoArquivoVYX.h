#pragma once

#include "submission/ImportacaoRemessa.h"

// "Importar Arquivo .VYX": the establishment file of a competence, as it was sent, replaces every
// care record of that competence. The file's name must carry the registered establishment and a
// valid competence, and the whole file must read and store, before anything is replaced: the
// deletion and the loading are one transaction, so a failure leaves the competence as it was.
struct ResultadoImportacaoVYX
{
    enum Situacao {
        Concluida,
        ArquivoNaoInformado,
        VrakDiferente,
        CompetenciaInvalida,
        NaoEncontrado,
        Vazio,   // no record line: the competence keeps its records
        Falhou,  // nothing changed: `motivo` names the line and says why
    };
    Situacao situacao = Concluida;
    QString competencia; // YYYYMM, from the file's name
    qint64 lidos = 0;    // records loaded
    QString motivo;      // why it failed: the line and the reason
};

class ImportacaoArquivoVYX
{
public:
    explicit ImportacaoArquivoVYX(TDMQIRO01& dm);

    ResultadoImportacaoVYX Executar(const QString& arquivo, const AcompanhamentoImportacaoRemessa& acompanhamento = {});

    // The box of the result, success included.
    static UFuncoes::Aviso Aviso(const ResultadoImportacaoVYX& r);

private:
    TDMQIRO01& dm_;
};
