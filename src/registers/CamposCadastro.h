#pragma once

#include "registers/AvaliacaoCampo.h"
#include "registers/Municipios.h"

#include <QIcon>
#include <QValidator>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;
namespace UFuncoes {
class Consultas;
}

// What a register field lets the user type: every letter becomes a capital; the field may also
// take an accented letter as its plain letter (the texts the submission carries without accents),
// and may refuse everything but letters (and space), or everything but letters, digits and space.
class FiltroDigitacao : public QValidator
{
    Q_OBJECT
public:
    enum Conjunto { Qualquer, SemAcentos, Letras, LetrasDigitos };

    explicit FiltroDigitacao(Conjunto conjunto, QObject* parent = nullptr);
    State validate(QString& texto, int& posicao) const override;

private:
    Conjunto conjunto_;
};

// Capitals in a field, with its character set and the most it can hold.
void Maiusculas(QLineEdit* campo, FiltroDigitacao::Conjunto conjunto = FiltroDigitacao::Qualquer, int tamanho = 0);

// The small search button beside a code field. It takes no focus, as leaving the field for it
// would judge a half-typed code.
QToolButton* BotaoPesquisa(const QString& nome, const QString& dica);

// A label for a field, tied to it for the keyboard and the screen reader.
QLabel* Rotulo(const QString& texto, QWidget* campo);

// Fills a municipality field from the municipality lookup; closed without a choice, the focus goes
// back to the field.
void EscolherMunicipio(QLineEdit* campo, const std::function<std::optional<QString>()>& localizar);

// The name (and state) of the typed municipality beside its field; an unknown code shows nothing.
// Answers what it found.
Municipio MostrarMunicipio(UFuncoes::Consultas& consultas, const QString& codigo, QLabel* nome, QLabel* uf = nullptr);

// Opens the page where a patient's national health card is registered, in the user's browser.
void AbrirCadastroQev();

// Shows a field rule's warning ("AVISO", warning icon); true when the focus may move on.
bool Avisar(const AvaliacaoCampo& avaliacao);
