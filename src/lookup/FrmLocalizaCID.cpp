/*
 * Lets the user pick a CID. The opening list depends on the diagnosis kind and on the record's
 * procedure, and a selector under the criterion row switches the list between compatible and
 * principal CIDs. Callers set that context through DefinirDiagnostico or ConsultarTodos, which
 * move the selector without rereading the list. baseAbertura picks the opening statement from the
 * context, and seletorAlterado swaps the statement and reruns the search when the user changes the
 * selector.
 */
#include "lookup/FrmLocalizaCID.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace {

// These are the selector's item texts. CidPrincipal is compared with LbTipo's text, so it must
// match exactly what callers pass as tipo.
const QString Compativel = QStringLiteral("COMPATIVEL");
const QString Todos = QStringLiteral("TODOS");
const QString CidPrincipal = QStringLiteral("CID PRINCIPAL");

} // namespace

TFrmLocalizaCID::TFrmLocalizaCID(TDMQIRO01& dm, QWidget* parent) : TFrmLocalizaBase(dm, care::Membro::Cid, parent)
{
    LbTipo = new QLabel(QStringLiteral("TIPO DO CID"));
    LbTipo->setObjectName(QStringLiteral("LbTipo"));
    QFont negrito = LbTipo->font();
    negrito.setBold(true);
    LbTipo->setFont(negrito);

    CbComp = new QComboBox;
    CbComp->setObjectName(QStringLiteral("CbComp"));
    CbComp->addItems({Compativel, Todos});
    CbComp->setCurrentIndex(0);
    CbComp->setFocusPolicy(Qt::ClickFocus); // Tab and Enter pass it by
    auto* rotuloComp = new QLabel(QStringLiteral("CID:"));

    LbCompativel = new QLabel(QStringLiteral("Proc. Principal não informado!"));
    LbCompativel->setObjectName(QStringLiteral("LbCompativel"));
    QPalette vermelho = LbCompativel->palette();
    vermelho.setColor(QPalette::WindowText, Qt::red);
    LbCompativel->setPalette(vermelho);
    LbCompativel->setFont(negrito);
    LbCompativel->hide();

    auto* seletor = new QHBoxLayout;
    seletor->setSpacing(6);
    seletor->addWidget(rotuloComp);
    seletor->addWidget(CbComp);
    linhaCriterios()->addWidget(LbTipo, 0, 2);
    linhaCriterios()->addLayout(seletor, 1, 2);
    // The red warning sits on a third row under the inputs and spans both the criterion and
    // selector columns.
    linhaCriterios()->addWidget(LbCompativel, 2, 1, 1, 2, Qt::AlignRight);

    connect(CbComp, &QComboBox::currentIndexChanged, this, &TFrmLocalizaCID::seletorAlterado);
    resize(720, 480);
}

void TFrmLocalizaCID::definirSeletor(const QString& item, bool habilitado)
{
    // Set by the caller, not chosen: the list is not read again.
    const QSignalBlocker bloqueio(CbComp);
    CbComp->setCurrentText(item);
    CbComp->setEnabled(habilitado);
}

void TFrmLocalizaCID::DefinirDiagnostico(const QString& tipo, const QString& procedimento, bool generico)
{
    LbTipo->setText(tipo);
    ProcedimentoPrincipal = procedimento.trimmed();
    ProcedimentoGenerico = generico;
    // The warning shows whenever no procedure was given, even when the procedure is generic.
    LbCompativel->setVisible(ProcedimentoPrincipal.isEmpty());
    definirSeletor(generico ? Todos : Compativel, !generico);
}

void TFrmLocalizaCID::ConsultarTodos()
{
    LbTipo->hide();
    LbCompativel->hide();
    ProcedimentoPrincipal.clear();
    ProcedimentoGenerico = false;
    definirSeletor(Todos, false);
}

care::BaseConsulta TFrmLocalizaCID::baseAbertura()
{
    // Example: tipo "CID SECUNDÁRIO" or a generic procedure opens with every CID. Only the main
    // diagnosis of a non-generic procedure opens with the compatible ones, and that holds even
    // when the procedure is empty.
    if (LbTipo->text() != CidPrincipal || ProcedimentoGenerico)
        return care::BaseCidTodos();
    return care::BaseCidCompativeis(ProcedimentoPrincipal);
}

void TFrmLocalizaCID::seletorAlterado()
{
    const bool compativel = CbComp->currentText() == Compativel;
    LbCompativel->setVisible(compativel && ProcedimentoPrincipal.isEmpty());
    estado().alterarCriterio(CbSelecionar->currentIndex());
    estado().trocarBase(compativel ? care::BaseCidCompativeis(ProcedimentoPrincipal) : care::BaseCidPrincipais());
    executar();
}
