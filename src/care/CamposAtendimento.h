#pragma once

#include "care/Atendimento.h"

#include <QObject>
#include <initializer_list>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;
namespace UFuncoes {
class Consultas;
}

// What the two care-record entry pages share in their fields: the look of a required and of an
// optional field, the keys a field takes, the name panel beside a code and the warnings of a rule.

// Pale yellow; the hint "CAMPO OBRIGATÓRIO" unless `dica` is false.
void CampoObrigatorio(QWidget* campo, bool dica = true);
// White, with the hint "CAMPO NÃO OBRIGATÓRIO".
void CampoOpcional(QWidget* campo);

// The keys a field lets through: the characters of its set, Backspace and Enter (navigation keys
// are not characters and always pass). Copy and paste pass when the set allows them.
class FiltroTeclas : public QObject
{
    Q_OBJECT
public:
    enum Conjunto {
        Quantidade,          // digits, but never "0" as the first character
        DigitosEspaco,       // digits and space, copy and paste
        LetrasDigitosEspaco, // letters, digits and space, copy and paste
    };
    static void instalar(QWidget* campo, Conjunto conjunto);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FiltroTeclas(Conjunto conjunto, QObject* parent);
    Conjunto conjunto_;
};

// The sunken panel that shows the name of the code typed beside it.
QLabel* PainelNome(const QString& nome, int largura = 300);

// Shows the warnings of a field rule, in order, each in its own box.
void AvisarResposta(const RespostaCampo& resposta);

// The establishment's name over an entry page: centred, bold, dark red.
QLabel* FaixaEstabelecimento(const QString& nome);

// A field's text as the rules take it (a masked field without its literals where the mask says so),
// and writing it back only when it changed, so the cursor stays where the user left it.
QString TextoCampo(const QLineEdit* campo);
void MostrarTexto(QLineEdit* campo, const QString& valor);

// Wide enough for `caracteres` digits.
void LarguraDigitos(QWidget* campo, int caracteres);
// The controls side by side, pushed left unless `esticar` is false.
QHBoxLayout* Linha(std::initializer_list<QWidget*> itens, bool esticar = true);

// A code and the panel that shows its name (`coluna` of the row of `tabela` whose `chave` is the
// code). Nothing is shown for an empty or unknown code; false then.
struct NomeDoCodigo
{
    QLineEdit* campo;
    QLabel* nome;
    const char* tabela;
    const char* chave;
    const char* coluna;
};
bool MostrarNome(UFuncoes::Consultas& consultas, const NomeDoCodigo& n);
