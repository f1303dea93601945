/*
 * Builds the "about" dialog as one fixed-width column: centred labels for the system and the
 * organisation, a version row, a read-only support note and a closing button row. The version
 * label stays empty until the dialog is shown, when showEvent fills it from Programa::Versao(),
 * centres the window and gives the closing button the focus.
 */
#include "shell/FrmSobre.h"

#include "ui/BaseWindow.h"
#include "rules/Programa.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Five lines, each opening with a space; the note box below is sized for exactly five lines, so
// adding a line here means changing that height as well.
const QString kSupportNote = QStringLiteral(
    " Dúvidas e problemas: procure a equipe de informática em saúde da Secretaria\n"
    " de Estado da Saúde, informando a versão do programa e a mensagem exibida.\n"
    " Faça cópias de segurança da base de dados com frequência.\n"
    " Melhor Visualização 1024 x 768 PIXELS com fonte NORMAL.\n"
    " Informações sobre esta Versão, veja o LEIA-ME.");

} // namespace

TFrmSobre::TFrmSobre(QWidget* parent) : QDialog(parent, kDialogWithoutTitleButtons)
{
    setWindowTitle(QStringLiteral("Sobre o Sistema"));

    auto* system = centredLabel(Programa::Titulo(), 1.8, true, this);
    auto* purpose = centredLabel(QStringLiteral("Registro, verificação e remessa mensal dos atendimentos"), 1.0,
                          false, this);
    auto* organisation = centredLabel(Programa::Organizacao(), 1.1, true, this);
    auto* department = centredLabel(QStringLiteral("Coordenação de Informações em Saúde"), 1.0, false, this);

    auto* versionCaption = new QLabel(QStringLiteral("Versão:"), this);
    // Left without text here; showEvent sets it on every show, so the label always reads the
    // current Programa::Versao().
    LbVersao = new QLabel(this);
    LbVersao->setObjectName(QStringLiteral("LbVersao"));
    QFont bold = LbVersao->font();
    bold.setBold(true);
    LbVersao->setFont(bold);
    auto* version = new QHBoxLayout;
    version->addStretch(1);
    version->addWidget(versionCaption);
    version->addWidget(LbVersao);
    version->addStretch(1);

    MemSuporte = new QPlainTextEdit(kSupportNote, this);
    MemSuporte->setObjectName(QStringLiteral("MemSuporte"));
    MemSuporte->setReadOnly(true);
    MemSuporte->setFocusPolicy(Qt::ClickFocus);
    // Without wrapping, a long line scrolls sideways instead of becoming two, so the five-line
    // height below still holds the whole note.
    MemSuporte->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemSuporte->setFixedHeight(MemSuporte->fontMetrics().lineSpacing() * 5 + 16);

    // BtnFechar is assigned inside this call and not elsewhere, so it must run before showEvent
    // uses the button.
    auto* buttons = closingButtonRow(this, BtnFechar, QStringLiteral("BtnFechar"), QStringLiteral("&Fechar"), false);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 14);
    layout->setSpacing(6);
    layout->addWidget(system);
    layout->addWidget(purpose);
    layout->addSpacing(8);
    layout->addWidget(organisation);
    layout->addWidget(department);
    layout->addSpacing(8);
    layout->addLayout(version);
    layout->addWidget(line);
    layout->addWidget(MemSuporte);
    layout->addLayout(buttons);
    // The height comes from sizeHint, so this must stay after every widget and spacing has been
    // added; only the width is chosen here.
    setFixedSize(600, sizeHint().height());
}

void TFrmSobre::showEvent(QShowEvent* event)
{
    // Set before the base event so the first frame painted already shows the version.
    LbVersao->setText(Programa::Versao());
    QDialog::showEvent(event);
    centreOnScreen(this);
    BtnFechar->setFocus();
}
