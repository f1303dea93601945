#pragma once

#include "rules/UFuncoes.h"

#include <QString>
#include <QStringList>
#include <functional>

class TDMQIRO01;

// "Importar Arquivo Inferior ao QIRO01 2.0.0.0": loads one of the three files the program's
// generation before 2.0.0.0 wrote (patients, individual or consolidated care records). Unlike the
// exchange files, each of them goes in whole or not at all: every line is checked, the complete
// error list is handed back for correction, and one refused line, one line that cannot be read, or
// one failure of the database leaves the database as it was before the run. The window and any
// other front end drive it.

enum class TipoArquivoAntigo { Paciente, Individualizado, Consolidado };

struct AcompanhamentoImportacaoAntigo
{
    std::function<void(qint64)> definirTotal; // lines of the file
    std::function<void(qint64)> avancar;      // lines gone through
};

struct ResultadoImportacaoAntigo
{
    enum Situacao {
        Concluida,
        ArquivoNaoInformado,
        NomeInvalido, // not the name the old program gives the file, same case
        NaoEncontrado,
        Vazio,        // no line with data: nothing changed
        ComErro,      // lines refused: `log`
        Falhou,       // the file could not be read or the database failed: `motivo`
    };
    Situacao situacao = Concluida;
    QStringList log;       // the error list, header included, when lines were refused
    int erros = 0;
    qint64 linhas = 0;     // lines of the file, blank ones included
    qint64 gravados = 0;   // patients or care records stored
    QString motivo;
};

class ImportacaoAtendimentoAntigo
{
public:
    explicit ImportacaoAtendimentoAntigo(TDMQIRO01& dm);

    ResultadoImportacaoAntigo Executar(TipoArquivoAntigo tipo, const QString& arquivo,
                                       const AcompanhamentoImportacaoAntigo& acompanhamento = {});

    // "QIRO01Pacientes.txt", "QIRO01AtendInd.txt", "QIRO01AtendCons.txt".
    static QString NomeEsperado(TipoArquivoAntigo tipo);
    // The name proposed for saving the error list.
    static QString NomeLogErro(TipoArquivoAntigo tipo);
    // The box that ends a run, whatever its outcome.
    static UFuncoes::Aviso Aviso(const ResultadoImportacaoAntigo& r);

private:
    TDMQIRO01& dm_;
};
