/*
 * Shared helpers for the register windows: a validator that turns typed text into capitals and
 * refuses characters outside a chosen set, builders for labels and search buttons, and the steps
 * that fill a municipality field and show its name and state. Avisar connects a field rule's
 * outcome to the window's focus: it shows the rule's warning, if there is one, and answers whether
 * the focus may leave the field.
 */
#include "registers/CamposCadastro.h"

#include "ui/Glyphs.h"

#include "data/DbError.h"
#include "registers/Municipios.h"
#include "rules/UFuncoes.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QUrl>

namespace {

// validate calls this only after converting the text, so a lowercase letter never reaches it;
// Qualquer and SemAcentos accept any character because the conversion is their whole rule, Letras
// keeps A to Z and space, and LetrasDigitos also keeps 0 to 9.
bool aceito(QChar c, FiltroDigitacao::Conjunto conjunto)
{
    if (conjunto == FiltroDigitacao::Qualquer || conjunto == FiltroDigitacao::SemAcentos)
        return true;
    if ((c >= u'A' && c <= u'Z') || c == u' ')
        return true;
    return conjunto == FiltroDigitacao::LetrasDigitos && c >= u'0' && c <= u'9';
}

} // namespace

FiltroDigitacao::FiltroDigitacao(Conjunto conjunto, QObject* parent) : QValidator(parent), conjunto_(conjunto) {}

// The text is rewritten in place, so the field shows the converted text; a single refused
// character makes the whole text Invalid, and the line edit then rejects that keystroke.
// Intermediate is never returned, and the cursor position is left untouched.
QValidator::State FiltroDigitacao::validate(QString& texto, int&) const
{
    // Where only plain letters are kept, an accented letter becomes its plain letter as it is
    // typed ("SÃO" stays "SAO", not "SO").
    texto = conjunto_ == Qualquer ? texto.toUpper() : UFuncoes::MaiusculasSemAcento(texto);
    for (const QChar c : texto)
        if (!aceito(c, conjunto_))
            return Invalid;
    return Acceptable;
}

void Maiusculas(QLineEdit* campo, FiltroDigitacao::Conjunto conjunto, int tamanho)
{
    // The validator's parent is the field, so it is deleted with the field; a tamanho of zero or
    // less keeps the field's own maximum length.
    campo->setValidator(new FiltroDigitacao(conjunto, campo));
    if (tamanho > 0)
        campo->setMaxLength(tamanho);
}

QToolButton* BotaoPesquisa(const QString& nome, const QString& dica)
{
    auto* botao = new QToolButton;
    botao->setObjectName(nome);
    botao->setToolTip(dica);
    botao->setIcon(searchGlyph());
    botao->setAutoRaise(true);
    botao->setFocusPolicy(Qt::NoFocus);
    return botao;
}

QLabel* Rotulo(const QString& texto, QWidget* campo)
{
    auto* rotulo = new QLabel(texto);
    rotulo->setBuddy(campo);
    rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return rotulo;
}

void AbrirCadastroQev()
{
    Presenter::current().openUrl(QUrl(QStringLiteral("https://www.gov.br/saude")));
}

bool Avisar(const AvaliacaoCampo& avaliacao)
{
    if (!avaliacao.aviso.isEmpty())
        UFuncoes::Mensagem(avaliacao.aviso, QStringLiteral("AVISO"), TipoMensagem::Atencao);
    // The warning is shown whether or not the rule asks to keep the focus; only voltar decides the
    // answer.
    return !avaliacao.voltar;
}

void EscolherMunicipio(QLineEdit* campo, const std::function<std::optional<QString>()>& localizar)
{
    // An empty function (no lookup offered) changes neither the field nor the focus.
    if (!localizar)
        return;
    if (const std::optional<QString> codigo = localizar())
        campo->setText(*codigo);
    else
        campo->setFocus();
}

Municipio MostrarMunicipio(UFuncoes::Consultas& consultas, const QString& codigo, QLabel* nome, QLabel* uf)
{
    // When the lookup throws, m keeps its default values and those are shown, so a name left by an
    // earlier code is replaced rather than kept.
    Municipio m;
    try {
        m = BuscarMunicipio(consultas, codigo);
    } catch (const db::Error&) {
        // Only a caption: the field's own rule reports a code that cannot be checked.
    }
    nome->setText(m.nome);
    // The state label is optional; with nullptr only the name is set.
    if (uf)
        uf->setText(m.uf);
    return m;
}
