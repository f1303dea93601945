#pragma once

#include "care/FrmCadastroAtendimento.h"

#include <functional>
#include <optional>

class MaskEdit;
class QLabel;
class QLineEdit;
class QToolButton;

// "Cadastro Atendimento Consolidado": production reported in bulk (a procedure, how many times in
// a competence, who paid) and the consolidated records already stored, with their duplicates.
class TFrmCadastroAtendimentoConsolidado : public TFrmCadastroAtendimento
{
    Q_OBJECT
public:
    explicit TFrmCadastroAtendimentoConsolidado(TDMQIRO01& dm, QWidget* parent = nullptr);
    ~TFrmCadastroAtendimentoConsolidado() override;

    // Opens the lookup of a field (procedure, payment source, operator) and answers the code chosen.
    // The real lookup dialogs unless a test replaces it.
    std::function<std::optional<QString>(CampoConsolidado)> Localizar;

    DadosConsolidado Dados() const;
    QWidget* Campo(CampoConsolidado campo) const;

    QLabel* LbEstabelecimento = nullptr;
    MaskEdit* MskCMPT = nullptr;
    MaskEdit* DBPROCEDIMENTO = nullptr;
    QToolButton* BtnProcedimento = nullptr;
    QLabel* LbNomeProcedimento = nullptr;
    QLineEdit* MskQuant = nullptr;
    QLineEdit* DBFONTEREMUNERACAO = nullptr;
    QToolButton* BtnFonte = nullptr;
    QLabel* LbNomeFonte = nullptr;
    QLineEdit* DBOPERADORA = nullptr;
    QToolButton* BtnOperadora = nullptr;
    QLabel* LbNomeOperadora = nullptr;
    MaskEdit* DBCNPJFR = nullptr; // kept on the page, never shown

public slots:
    void novo() override;
    void gravar() override;
    void cancelar() override;
    void carregar(qint64 numero) override;
    void duplicidade();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* montarDigitacao();
    void regras();
    void regra(QWidget* campo, std::function<RespostaCampo(DadosConsolidado&)> sair);
    void lookup(CampoConsolidado campo);
    std::optional<QString> abrirLocalizacao(CampoConsolidado campo);
    void novaLinha();
    void mostrar(const DadosConsolidado& c);
    void atualizarNomes();

    RegrasConsolidado regras_;
};
