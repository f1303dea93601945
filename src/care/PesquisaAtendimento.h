#pragma once

#include "data/Connection.h"
#include "editing/GridColumn.h"
#include "rules/UFuncoes.h"

#include <QHash>
#include <memory>
#include <vector>

namespace db {
class QueryModel;
}

// The search page of the care-record windows: the criteria, the filter they build (every typed
// value bound as a parameter), the result read in batches as the grid scrolls, its count, the
// ordering by a title click and, for individual records, the summary of the selected patient.

enum class TipoAtendimento { Individual, Consolidado };

// The criterion lists, in the order the windows show them.
enum class CriterioIndividual { SemSelecao, DataAdmissao, DataSaida, NomePaciente, Qev, Procedimento, Prontuario,
                                Competencia, NumeroAtendimento };
enum class CriterioConsolidado { SemSelecao, Procedimento, FonteRemuneracao, RegistroAns, Atendimento, Competencia,
                                 Status };
QStringList ItensCriterio(TipoAtendimento tipo);
int CriterioInicial(TipoAtendimento tipo); // "Nome do Paciente", "Competência"

// What the user chose and typed. Dates as the field shows them ("dd/mm/yyyy"), competences as
// month and year (with or without the "/"); `status` 0 to 3 ("Novo" .. "Exportada").
struct CriterioPesquisa
{
    int criterio = 0;
    QString valor;
    int status = 0;
};

// The conditions of a search on top of the record kind. An empty input is told (`aviso`) and the
// search goes on without it; a value that is not what its criterion takes (a date that does not
// exist, a month 13, a record number with letters) is told and stops the search (`valido` false).
struct FiltroPesquisa
{
    QStringList condicoes;
    db::Params params;
    UFuncoes::Aviso aviso;
    bool valido = true;
};
FiltroPesquisa MontarFiltro(TipoAtendimento tipo, const CriterioPesquisa& criterio);

class PesquisaAtendimento
{
public:
    PesquisaAtendimento(db::Connection& principal, db::Connection& tabs, TipoAtendimento tipo);
    ~PesquisaAtendimento();

    TipoAtendimento Tipo() const { return tipo_; }
    db::QueryModel& Resultado() const { return *resultado_; }
    db::QueryModel& Resumo() const { return *resumo_; } // individual: the selected row's patient
    const std::vector<db::GridColumn>& Colunas() const { return colunas_; }

    // Runs the filter (the record kind alone when it carries no condition). Database errors reach
    // the caller and leave the grid empty.
    void Pesquisar(const FiltroPesquisa& filtro);
    // The last filter again, in the current order (after a deletion).
    void Repetir();
    // Empties the grid, forgets the filter and goes back to the natural order.
    void Limpar();
    qint64 Encontrados() const { return encontrados_; }

    // The current filter, for the listing of what was found: conditions on TB_ATENDIMENTO columns
    // (alias A), the record kind first.
    QString Condicao() const;
    const db::Params& Parametros() const { return params_; }
    QString Ordem() const;

    // A title click. Each column keeps its own direction: a new one starts ascending, the one in use
    // turns round, another one comes back as it was. False for a column that cannot be ordered
    // (looked-up names) or when nothing was found; the order stays then.
    bool Ordenar(int coluna);
    int ColunaOrdenada() const { return colunaOrdenada_; }
    QString TituloOrdenado() const;

    qint64 NumeroDaLinha(int linha) const;
    // Whether the row is a record the last verification found errors in (status "1").
    bool ComErros(int linha) const;
    // Individual: the care records of the row's patient.
    void MostrarResumo(int linha);

private:
    void executar();
    QString nomeProcedimento(const QString& codigo);
    QString nomeReferencia(const QString& sql, const QString& codigo, QHash<QString, QString>& cache);

    db::Connection& principal_;
    db::Connection& tabs_;
    TipoAtendimento tipo_;
    std::vector<db::GridColumn> colunas_;
    std::unique_ptr<db::QueryModel> resultado_;
    std::unique_ptr<db::QueryModel> resumo_;
    std::unique_ptr<db::PreparedStatements> referencia_;
    QHash<QString, QString> procedimentos_;
    QHash<QString, QString> fontes_;
    QHash<QString, QString> operadoras_;

    QStringList condicoes_;
    db::Params params_;
    bool pesquisado_ = false;
    qint64 encontrados_ = 0;
    QHash<int, bool> direcoes_; // column -> descending
    int colunaOrdenada_ = -1;
};
