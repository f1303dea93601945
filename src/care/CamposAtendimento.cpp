/*
 * Shared look and behaviour of the care-record entry fields. Fields are painted through their
 * palette's Base colour, and keys are screened by an event filter that each field owns. Masked
 * fields are read and written through MaskEdit's own text functions. Code fields get a name panel
 * that is filled from a database lookup, and a lookup failure leaves the panel empty.
 */
#include "care/CamposAtendimento.h"

#include "ui/MaskEdit.h"
#include "data/DbError.h"
#include "rules/UFuncoes.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

const QColor kAmareloClaro(0xFF, 0xFF, 0xE1);

// Only the Base role changes, so the text colour and the rest of the field's palette stay as they
// were.
void fundo(QWidget* campo, const QColor& cor)
{
    QPalette p = campo->palette();
    p.setColor(QPalette::Base, cor);
    campo->setPalette(p);
}

} // namespace

void CampoObrigatorio(QWidget* campo, bool dica)
{
    fundo(campo, kAmareloClaro);
    if (dica)
        campo->setToolTip(QStringLiteral("CAMPO OBRIGATÓRIO"));
}

void CampoOpcional(QWidget* campo)
{
    fundo(campo, Qt::white);
    campo->setToolTip(QStringLiteral("CAMPO NÃO OBRIGATÓRIO"));
}

FiltroTeclas::FiltroTeclas(Conjunto conjunto, QObject* parent) : QObject(parent), conjunto_(conjunto) {}

void FiltroTeclas::instalar(QWidget* campo, Conjunto conjunto)
{
    // The filter is parented to the field, so it is deleted together with the field.
    campo->installEventFilter(new FiltroTeclas(conjunto, campo));
}

bool FiltroTeclas::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the key so the field never sees it; false lets it through.
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* tecla = static_cast<QKeyEvent*>(event);
    // Copy and paste are swallowed only for Quantidade; the other sets let them pass.
    if (tecla->matches(QKeySequence::Copy) || tecla->matches(QKeySequence::Paste))
        return conjunto_ == Quantidade;
    const QString texto = tecla->text();
    // Keys that type nothing (arrows, Tab, F-keys) and Backspace/Enter are not the filter's concern.
    if (texto.isEmpty() || !texto.at(0).isPrint())
        return false;
    // A Ctrl combination that still carries a printable character is swallowed, whatever the set.
    if (tecla->modifiers() & Qt::ControlModifier)
        return true;
    const QChar c = texto.at(0);
    switch (conjunto_) {
    case Quantidade: {
        if (!c.isDigit())
            return true;
        // When the watched object is not a QLineEdit, `inicio` is false and a leading "0" passes.
        // Example: with "12" in the field and the cursor at 0, typing "0" is blocked; with the
        // cursor at 2 it is allowed and gives "120".
        const auto* campo = qobject_cast<const QLineEdit*>(watched);
        const bool inicio = campo && (campo->text().isEmpty() || campo->cursorPosition() == 0);
        return c == u'0' && inicio;
    }
    case DigitosEspaco: return !(c.isDigit() || c == u' ');
    case LetrasDigitosEspaco: return !(c.isLetterOrNumber() || c == u' ');
    }
    return false;
}

QLabel* PainelNome(const QString& nome, int largura)
{
    auto* painel = new QLabel;
    painel->setObjectName(nome);
    painel->setFrameShape(QFrame::Panel);
    painel->setFrameShadow(QFrame::Sunken);
    painel->setMinimumWidth(largura);
    // The panel only shows a name, so its text cannot be selected.
    painel->setTextInteractionFlags(Qt::NoTextInteraction);
    return painel;
}

void AvisarResposta(const RespostaCampo& resposta)
{
    for (const QString& aviso : resposta.avisos)
        UFuncoes::Mensagem(aviso, resposta.titulo, TipoMensagem::Atencao);
}

QLabel* FaixaEstabelecimento(const QString& nome)
{
    auto* faixa = new QLabel(nome);
    faixa->setObjectName(QStringLiteral("LbEstabelecimento"));
    faixa->setAlignment(Qt::AlignCenter);
    QFont grande = faixa->font();
    grande.setBold(true);
    // The font is 1.4 times the label's default size; a 10-point font becomes 14 points.
    grande.setPointSizeF(grande.pointSizeF() * 1.4);
    faixa->setFont(grande);
    QPalette vermelho = faixa->palette();
    vermelho.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
    faixa->setPalette(vermelho);
    return faixa;
}

QString TextoCampo(const QLineEdit* campo)
{
    // QLineEdit::text is not virtual, so MaskEdit's own text() is reached only through the derived
    // pointer.
    if (const auto* m = qobject_cast<const MaskEdit*>(campo))
        return m->text();
    return campo->text();
}

void MostrarTexto(QLineEdit* campo, const QString& valor)
{
    // Skipping an unchanged value avoids setText, which would move the cursor to the end.
    if (TextoCampo(campo) == valor)
        return;
    if (auto* m = qobject_cast<MaskEdit*>(campo))
        m->setText(valor);
    else
        campo->setText(valor);
}

void LarguraDigitos(QWidget* campo, int caracteres)
{
    // Example: with a "0" 7 pixels wide and 8 digits, the width is 7 × 8 + 16 = 72 pixels.
    campo->setFixedWidth(campo->fontMetrics().horizontalAdvance(u'0') * caracteres + 16);
}

QHBoxLayout* Linha(std::initializer_list<QWidget*> itens, bool esticar)
{
    auto* l = new QHBoxLayout;
    l->setSpacing(4);
    for (QWidget* w : itens)
        l->addWidget(w);
    if (esticar)
        l->addStretch(1);
    return l;
}

bool MostrarNome(UFuncoes::Consultas& consultas, const NomeDoCodigo& n)
{
    const QString codigo = TextoCampo(n.campo).trimmed();
    QString texto;
    bool achou = false;
    // An empty code skips the database entirely and clears the panel.
    if (!codigo.isEmpty()) {
        try {
            achou = consultas.ExisteRegistro(QLatin1String(n.tabela), QLatin1String(n.chave), codigo);
            if (achou)
                consultas.BuscarCampo(QLatin1String(n.tabela), QLatin1String(n.chave), QLatin1String(n.coluna), texto,
                                      codigo);
        } catch (const db::Error&) {
            // If the existence check succeeded and the name read then fails, `achou` stays true
            // while the panel is left empty.
            texto.clear(); // a name is only shown; the rules report the table's failure
        }
    }
    n.nome->setText(texto.trimmed());
    return achou;
}
