#pragma once

#include "care/PesquisaAtendimento.h"

#include <QWidget>
#include <functional>
#include <optional>

class BaseWindow;
class DataGrid;
class MaskEdit;
class PainelErrosAtendimento;
class QComboBox;
class QIdentityProxyModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class TDMQIRO01;

// The "[ Pesquisar ]" page of both care windows: the criterion and its input, "&Pesquisar", the
// count, the result grid (ordered by a title click, records with errors in red in the individual
// one), the stored errors of the current record when it has errors, the patient's summary
// (individual), the print button and, for consolidated records, "Duplicidade". The window that holds it reacts to its signals.
class PaginaPesquisaAtendimento : public QWidget
{
    Q_OBJECT
public:
    PaginaPesquisaAtendimento(TDMQIRO01& dm, TipoAtendimento tipo, BaseWindow& janela, QWidget* parent = nullptr);
    ~PaginaPesquisaAtendimento() override;

    PesquisaAtendimento& Pesquisa() { return pesquisa_; }
    bool Individual() const { return tipo_ == TipoAtendimento::Individual; }

    // Back to the start: no result, the criterion preset and its input empty and focused.
    void Localizar();
    void Pesquisar();
    // The same search again (after a deletion), with its count.
    void Repetir();
    int Linhas() const;
    qint64 NumeroSelecionado() const;
    // The competence typed in "Competência" or "Status"; empty when none.
    QString CompetenciaDigitada() const;
    // "Ficha" of the selected record, or "Listagem" of every consolidated record found.
    void Imprimir();

    QComboBox* CbCampo = nullptr;
    QStackedWidget* PagCriterio = nullptr;
    QPushButton* BtnPesquisar = nullptr;
    QLabel* LbQuantidade = nullptr;
    DataGrid* GrdPesquisa = nullptr;
    PainelErrosAtendimento* PanErros = nullptr; // the current record's stored errors, when it has any
    QLabel* LbOrdenado = nullptr;       // individual
    DataGrid* GrdResumo = nullptr;       // individual
    QPushButton* BtnImprimir = nullptr;  // "Ficha" / "Listagem"
    QPushButton* BtnDuplicidade = nullptr; // consolidated
    QLabel* PanAguarde = nullptr;
    QLabel* LbImprimindo = nullptr;

    // The input of each criterion (nullptr for "(Sem Seleção)"), by its index in CbCampo.
    QWidget* Entrada(int criterio) const;
    QLabel* NomeCriterio(int criterio) const; // the name panel of a code criterion
    QRadioButton* RbStatus[4] = {};

signals:
    // "&Pesquisar" ran: whether it found rows.
    void pesquisado(bool encontrou);
    // A double click on a row, or Enter in the grid.
    void linhaEscolhida(qint64 numero);
    void duplicidadePedida();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* montarEntrada(int criterio);
    void criterioEscolhido(int criterio);
    CriterioPesquisa criterio() const;
    void ordenar(int coluna);
    void mostrarContagem();
    void titulos();
    void linhaAtualMudou();
    void localizarCodigo(int criterio);
    void regras();
    bool sairCodigo(int criterio);
    bool mostrarNome(int criterio); // false when the code is not in its table

    TDMQIRO01& dm_;
    TipoAtendimento tipo_;
    BaseWindow& janela_;
    PesquisaAtendimento pesquisa_;
    std::unique_ptr<UFuncoes::Consultas> consultas_;
    QIdentityProxyModel* cores_ = nullptr;
    std::vector<QWidget*> entradas_;
    std::vector<QLabel*> nomes_;
};
