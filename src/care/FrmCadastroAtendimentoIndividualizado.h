/*
 * Declares the window for typing and browsing individual care records, built on the shared
 * care-entry form and overriding its new, save, cancel, search and load slots. Its widgets are
 * public pointers that start as null and hold nothing until the window builds them. Field rules
 * and their answers go through the RegrasAtendimento member. Two maps keyed by CampoAtendimento
 * keep one widget and one tool button per field.
 */
#pragma once

#include "care/FrmCadastroAtendimento.h"

#include <functional>
#include <map>
#include <optional>

class MaskEdit;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;

// "Cadastro Atendimento Individualizado": one care episode of one patient typed from the keyboard
// ("[ Digitação ]": header, patient, care and childbirth pages) and the records already stored
// ("[ Pesquisar ]"). The window reads its fields into a DadosAtendimento, asks RegrasAtendimento
// and CadastroAtendimento, and shows what they answer.
class TFrmCadastroAtendimentoIndividualizado : public TFrmCadastroAtendimento
{
    Q_OBJECT
public:
    explicit TFrmCadastroAtendimentoIndividualizado(TDMQIRO01& dm, QWidget* parent = nullptr);
    ~TFrmCadastroAtendimentoIndividualizado() override;

    // Opens the lookup of a field and answers the code chosen, nothing when it was closed without a
    // choice. The real lookup dialogs unless a test replaces it.
    std::function<std::optional<QString>(CampoAtendimento)> Localizar;

    // Hands out the member itself, not a copy, so a caller's changes affect the rules this window
    // consults.
    RegrasAtendimento& Regras() { return regras_; }
    // Builds a new DadosAtendimento from the widgets on every call, so the result is a snapshot
    // and later edits do not show in it.
    DadosAtendimento Dados() const { return ler(); }
    QWidget* Campo(CampoAtendimento campo) const;

    QLabel* LbEstabelecimento = nullptr;
    QFrame* PanCabecalho = nullptr;
    QLineEdit* DBPRONTUARIO = nullptr;
    QToolButton* BtnProntuario = nullptr;
    MaskEdit* MskDataAdmissao = nullptr;

    QPushButton* BtnPaginaPaciente = nullptr;
    QPushButton* BtnPaginaAtendimento = nullptr;
    QPushButton* BtnPaginaParto = nullptr;
    QStackedWidget* PagDigitacao = nullptr;
    QWidget* TabPaciente = nullptr;
    QWidget* TabAtendimento = nullptr;
    QWidget* TabParto = nullptr;

    QLineEdit* EdtQEV = nullptr;
    QToolButton* BtnQEV = nullptr;
    QLineEdit* DBNOMEPAC = nullptr;
    MaskEdit* MskDataNascimento = nullptr;
    QComboBox* DBSEXO = nullptr;
    QLineEdit* DBENDERECO = nullptr;
    QLineEdit* DBNUMERO = nullptr;
    QLineEdit* DBCOMPL = nullptr;
    QLineEdit* DBCEP = nullptr;
    QLineEdit* DBCODMUN = nullptr;
    QToolButton* BtnMunicipio = nullptr;
    QLabel* LbNomeMunicipio = nullptr;
    QLineEdit* DBUF = nullptr;
    QPushButton* BtnAvancarAtendimento = nullptr;

    MaskEdit* DBPROCEDIMENTO = nullptr;
    QToolButton* BtnProcedimento = nullptr;
    QLabel* LbNomeProcedimento = nullptr;
    QLineEdit* DBDESCRPROC = nullptr;
    QLineEdit* DBMODALIDADE = nullptr;
    QToolButton* BtnModalidade = nullptr;
    QLabel* LbNomeModalidade = nullptr;
    QLineEdit* MskQuant = nullptr;
    QLineEdit* DBCIDPRINC = nullptr;
    QToolButton* BtnCidPrincipal = nullptr;
    QLabel* LbNomeCidPrincipal = nullptr;
    QLineEdit* DBCIDSEC = nullptr;
    QToolButton* BtnCidSecundario = nullptr;
    QLabel* LbNomeCidSecundario = nullptr;
    MaskEdit* DBFONTEREMUNERACAO = nullptr;
    QToolButton* BtnFonte = nullptr;
    QLabel* LbNomeFonte = nullptr;
    MaskEdit* DBCNPJFR = nullptr;
    QLineEdit* DBTISS = nullptr;
    QLineEdit* DBOPERADORA = nullptr;
    QToolButton* BtnOperadora = nullptr;
    QLabel* LbNomeOperadora = nullptr;
    MaskEdit* DBCNPJ = nullptr;
    QLineEdit* DBCODBENEFICIARIO = nullptr;
    QGroupBox* GrAlta = nullptr;
    MaskEdit* MskDataSaida = nullptr;
    MaskEdit* MskDiasUTI = nullptr;
    QLineEdit* DBMOTIVO_SAIDA = nullptr;
    QToolButton* BtnMotivo = nullptr;
    QLabel* LbNomeMotivo = nullptr;
    QLabel* LbObito = nullptr;
    QLineEdit* DBOBITO = nullptr;
    QPushButton* BtnAvancarParto = nullptr;

    // The empty braces start all five pointers as null.
    QLineEdit* EdtDNV[5] = {};

public slots:
    void novo() override;
    void gravar() override;
    void cancelar() override;
    void localizar() override;
    void carregar(qint64 numero) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* montarDigitacao();
    QWidget* montarPaciente();
    QWidget* montarAtendimento();
    QWidget* montarParto();
    void regras();
    // The callback gets the data by non-const reference, so it may change the DadosAtendimento it
    // is checking before it returns its RespostaCampo.
    void regra(QWidget* campo, std::function<RespostaCampo(DadosAtendimento&)> sair);
    // Takes the same kind of callback as regra and reduces its answer to a bool.
    bool responder(const std::function<RespostaCampo(DadosAtendimento&)>& sair);
    void sairCabecalho();
    void lookup(CampoAtendimento campo);
    std::optional<QString> abrirLocalizacao(CampoAtendimento campo);
    void novoAtendimento();
    void mostrarSubpagina(QWidget* pagina);
    void focar(QWidget* campo);
    DadosAtendimento ler() const;
    void mostrar(const DadosAtendimento& a);
    void aplicarEstado();
    void atualizarNomes();

    RegrasAtendimento regras_;
    // Starts false on every new window.
    bool cabecalhoEmAvaliacao_ = false;
    // Each CampoAtendimento key maps to a single widget, so registering a field twice replaces the
    // earlier entry.
    std::map<CampoAtendimento, QWidget*> campos_;
    std::map<CampoAtendimento, QToolButton*> botoes_;
};
