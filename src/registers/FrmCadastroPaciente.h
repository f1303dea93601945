#pragma once

#include "ui/FrmPadraoCadastro.h"
#include "registers/CadastroPaciente.h"

#include <functional>
#include <optional>

class DataGrid;
class MaskEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class TDMQIRO01;

// "Cadastro de Paciente": the list of patients ("[ Pesquisar ]") and the entry of one patient
// ("[ Digitação ]"), only one page shown at a time. States: searching, entering a new patient
// (prontuário open) and changing a stored one (prontuário closed: the key cannot change).
class TFrmCadastroPaciente : public TFrmPadraoCadastro
{
    Q_OBJECT
public:
    explicit TFrmCadastroPaciente(TDMQIRO01& dm, QWidget* parent = nullptr);
    ~TFrmCadastroPaciente() override;

    // Opens the municipality lookup (with its print panel): the chosen code, or nothing when it was
    // closed without a choice. The real lookup unless a test replaces it.
    std::function<std::optional<QString>()> LocalizarMunicipio;

    bool Pesquisando() const;
    bool Entrando() const { return entrando_; }

    QTabWidget* PagCentral = nullptr;
    QWidget* TabPesquisa = nullptr;
    QWidget* TabDigitacao = nullptr;
    QComboBox* CbSelecionar = nullptr;
    QLineEdit* EdtPesquisa = nullptr;
    DataGrid* DBGrid1 = nullptr;

    QLineEdit* EdtProntuario = nullptr;
    QLineEdit* EdtQev = nullptr;
    QToolButton* BtnQev = nullptr;
    QLineEdit* EdtNome = nullptr;
    MaskEdit* EdtNascimento = nullptr;
    QComboBox* CbSexo = nullptr;
    QLineEdit* EdtLogradouro = nullptr;
    QLineEdit* EdtNumero = nullptr;
    QLineEdit* EdtComplemento = nullptr;
    QLineEdit* EdtCep = nullptr;
    QLineEdit* EdtMunicipio = nullptr;
    QToolButton* BtnMunicipio = nullptr;
    QLabel* LbNomeMunicipio = nullptr;
    QLineEdit* EdtUf = nullptr;

    CadastroPaciente& Cadastro() { return cadastro_; }

public slots:
    void novo() override;
    void gravar() override;
    void cancelar() override;
    void excluir() override;
    void localizar() override;
    void alterar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* montarPesquisa();
    QWidget* montarDigitacao();
    void regras();
    bool sairProntuario();
    void abrir();
    void mostrarPagina(QWidget* pagina);
    void pesquisar();
    void escolherCriterio();
    void aposCarregar();
    int linhaAtual() const;
    void mostrar(const DadosPaciente& dados);
    DadosPaciente ler() const;
    QWidget* campo(CampoPaciente c) const;
    void localizarMunicipio();
    void mostrarMunicipio();

    TDMQIRO01& dm_;
    CadastroPaciente cadastro_;
    bool entrando_ = false;
    bool aberta_ = false;
};
