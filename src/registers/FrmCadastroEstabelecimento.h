#pragma once

#include "ui/FrmPadraoCadastro.h"
#include "registers/CadastroEstabelecimento.h"

#include <functional>
#include <optional>

class MaskEdit;
class QLabel;
class QLineEdit;
class QToolButton;
class TDMQIRO01;

// "Cadastro de Estabelecimento de Saúde": the establishment that uses the program. A save calls
// `aoGravar` (the main window enables its commands and shows the establishment).
class TFrmCadastroEstabelecimento : public TFrmPadraoCadastro
{
    Q_OBJECT
public:
    TFrmCadastroEstabelecimento(TDMQIRO01& dm, std::function<void()> aoGravar, QWidget* parent = nullptr);

    // Opens the municipality lookup (without its print panel): the chosen code, or nothing when it was
    // closed without a choice. The real lookup unless a test replaces it.
    std::function<std::optional<QString>()> LocalizarMunicipio;

    MaskEdit* EdtVrak = nullptr;
    QLineEdit* EdtNome = nullptr;
    MaskEdit* EdtCnpj = nullptr;
    QLineEdit* EdtLogradouro = nullptr;
    QLineEdit* EdtNumero = nullptr;
    QLineEdit* EdtBairro = nullptr;
    MaskEdit* EdtCep = nullptr;
    MaskEdit* EdtMunicipio = nullptr;
    QToolButton* BtnMunicipio = nullptr;
    QLabel* LbNomeMunicipio = nullptr;
    QLabel* LbUf = nullptr;

public slots:
    void gravar() override;
    void cancelar() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void montar();
    void regras();
    void abrir();
    void mostrar(const DadosEstabelecimento& dados);
    DadosEstabelecimento ler() const;
    QWidget* campo(CampoEstabelecimento c) const;
    void localizarMunicipio();
    void mostrarMunicipio();

    TDMQIRO01& dm_;
    CadastroEstabelecimento cadastro_;
    std::function<void()> aoGravar_;
    bool aberta_ = false;
};
