#pragma once

#include "ui/FrmPadraoPesquisa.h"
#include "lookup/MembrosPesquisa.h"

#include <optional>

class DataGrid;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QVBoxLayout;
class TDMQIRO01;
namespace db {
class QueryModel;
}

// What every lookup shares: the criterion list, the search input, the result grid with its
// navigator, the filter and order kept in the statement, the print of its listing.
//
// How a window uses a lookup: construct it with the data module, set the inputs the lookup offers
// (print panel, browse mode, the member's own), exec(), and after Accepted read LinhaAtual() or
// Codigo(). The list is read when the dialog is first shown.
class TFrmLocalizaBase : public TFrmPadraoPesquisa
{
    Q_OBJECT
public:
    TFrmLocalizaBase(TDMQIRO01& dm, care::Membro membro, QWidget* parent = nullptr);

    // --- Inputs of the callers ---
    // Shows the print panel (only members that print have one).
    void MostrarImpressao(bool mostrar = true);
    // Browse mode: no "Selecionar"; Enter or a double click on a row still closes the dialog.
    void ApenasConsultar();

    // --- The answer, read after Accepted ---
    // The chosen row: the current row of the list; none when the list is empty.
    std::optional<db::Row> LinhaAtual() const;
    // Its code column (CO_PROCEDIMENTO, CO_CID, CO_MUNICIPIO, NU_PRONTUARIO, ...), trimmed.
    QString Codigo() const;

    // --- Controls ---
    QComboBox* CbSelecionar;
    QLineEdit* EdtPesquisa;
    DataGrid* DBGrid1;
    QWidget* DBNavigator1;

    db::QueryModel& resultado() const { return *resultado_; }
    const care::MembroPesquisa& membro() const { return membro_; }
    const care::Pesquisa& pesquisa() const { return pesquisa_; }

public slots:
    void imprimir() override;

protected:
    // The base statement at opening; by default the member's fixed statement.
    virtual care::BaseConsulta baseAbertura();
    // The current row changed (nullptr: the list is empty); detail panels follow it.
    virtual void linhaAtualMudou(const db::Row* linha) { Q_UNUSED(linha); }

    // Composes the statement from base, filter and order and shows its rows. Errors are shown in
    // the application's error box and leave the list empty.
    void executar();
    care::Pesquisa& estado() { return pesquisa_; }
    TDMQIRO01& dm() const { return dm_; }
    db::Connection& conexao() const;

    // Where members put their own controls: beside the criterion and search inputs (grid row 0
    // holds captions, row 1 the inputs) and below the grid.
    QGridLayout* linhaCriterios() const { return linhaCriterios_; }
    QVBoxLayout* areaDetalhe() const { return areaDetalhe_; }

    void showEvent(QShowEvent* event) override;

    // Sizes a grid's columns: the name column takes the room the others leave.
    static void ajustarColunas(DataGrid* grade, const std::vector<db::GridColumn>& colunas);
    // The application's box for an error the command did not expect.
    static void mostrarErro(const QString& texto);

private:
    void abrir();
    void textoAlterado(const QString& texto);
    void criterioAlterado(int criterio);
    void irPara(int linha);
    void avisarLinhaAtual();
    QWidget* criarNavegador();

    TDMQIRO01& dm_;
    const care::MembroPesquisa& membro_;
    care::Pesquisa pesquisa_;
    bool doFim_ = false; // the list holds its last rows, read from the end
    db::QueryModel* resultado_;
    QGridLayout* linhaCriterios_;
    QVBoxLayout* areaDetalhe_;
    bool aberto_ = false;
    bool abrindo_ = false;
};

// The pieces of a lookup's detail panel: a read-only value box and the right-aligned caption
// before it.
class QLabel;
QLabel* ValorDetalhe(const char* nome);
QLabel* RotuloDetalhe(const QString& texto);
