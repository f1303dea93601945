/*
 * Adds to the import window a form that deletes the care records of one month. It offers a
 * competence field, a type choice and, shown only for individualised records, a modality.
 * `importar`, the inherited action relabelled "Excluir", refuses an empty or invalid month and
 * asks for confirmation. It then maps the checked buttons to `TipoRemocao` and `ModalidadeRemocao`
 * and calls `RemoverCompetencia` on the `QIRO01` connection.
 */
#include "registers/FrmRemoverCMPT.h"

#include "session/DMQIRO01.h"
#include "ui/MaskEdit.h"
#include "data/DbError.h"
#include "registers/CamposCadastro.h"
#include "registers/RemocaoCompetencia.h"
#include "rules/UFuncoes.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Three choices side by side, the first one chosen; the buttons are named after their captions.
QGroupBox* escolhas(const QString& titulo, const char* nome, const QStringList& rotulos,
                    std::initializer_list<QRadioButton**> botoes)
{
    // `rotulos` and `botoes` are walked together by index, so `rotulos` needs at least as many
    // entries as `botoes`. The QButtonGroup, owned by the box, makes the buttons exclusive.
    auto* grupo = new QGroupBox(titulo);
    grupo->setObjectName(QLatin1String(nome));
    auto* layout = new QHBoxLayout(grupo);
    auto* exclusivos = new QButtonGroup(grupo);
    int i = 0;
    for (QRadioButton** b : botoes) {
        const QString& rotulo = rotulos.at(i++);
        *b = new QRadioButton(rotulo);
        (*b)->setObjectName(QStringLiteral("Rb") + rotulo);
        exclusivos->addButton(*b);
        layout->addWidget(*b, 1);
    }
    exclusivos->buttons().constFirst()->setChecked(true);
    return grupo;
}

} // namespace

TFrmRemoverCMPT::TFrmRemoverCMPT(TDMQIRO01& dm, QWidget* parent) : TFrmPadraoImportar(parent), dm_(dm)
{
    setObjectName(QStringLiteral("FrmRemoverCMPT"));
    setWindowTitle(QStringLiteral("Remover Competência"));
    BtnImportar->setText(QStringLiteral("Excluir"));
    // Nothing is read from a file here.
    for (QWidget* arquivo : std::initializer_list<QWidget*>{LbNomeArquivo, EdtArquivo, btnPesqArq, Progresso})
        arquivo->hide();

    EdtCompetencia = new MaskEdit(QStringLiteral("99/9999;0;_"));
    EdtCompetencia->setObjectName(QStringLiteral("EdtCompetencia"));
    EdtCompetencia->setFixedWidth(EdtCompetencia->fontMetrics().horizontalAdvance(QStringLiteral("00/00000")) + 14);
    auto* tipo = escolhas(QStringLiteral("[ Tipo de Atendimento ]"), "GrpTipo",
                          {QStringLiteral("Todos"), QStringLiteral("Consolidado"), QStringLiteral("Individualizado")},
                          {&RbTodos, &RbConsolidado, &RbIndividualizado});
    GrpModalidade = escolhas(QStringLiteral("[ Modalidade do Individualizado ]"), "GrpModalidade",
                             {QStringLiteral("Todas"), QStringLiteral("Ambulatorial"), QStringLiteral("Hospitalar")},
                             {&RbTodas, &RbAmbulatorial, &RbHospitalar});
    // The modality box starts hidden and follows the Individualizado button: toggled(true) shows
    // it and toggled(false) hides it.
    GrpModalidade->hide();
    connect(RbIndividualizado, &QRadioButton::toggled, GrpModalidade, &QWidget::setVisible);

    auto* grupo = new QGroupBox(QStringLiteral("[ Competência do Movimento ]"));
    grupo->setObjectName(QStringLiteral("GrpCompetencia"));
    auto* linha = new QHBoxLayout;
    linha->addWidget(Rotulo(QStringLiteral("CMPT:"), EdtCompetencia));
    linha->addWidget(EdtCompetencia);
    linha->addStretch(1);
    auto* layout = new QVBoxLayout(grupo);
    layout->setSpacing(10);
    layout->addLayout(linha);
    layout->addWidget(tipo);
    layout->addWidget(GrpModalidade);
    layout->addStretch(1);
    AdicionarAcima(grupo);
    resize(520, 330);
}

void TFrmRemoverCMPT::showEvent(QShowEvent* event)
{
    TFrmPadraoImportar::showEvent(event);
    // Focus goes to the competence on every show, after the base handling.
    EdtCompetencia->setFocus();
}

void TFrmRemoverCMPT::importar()
{
    const QString texto = EdtCompetencia->text();
    if (texto.trimmed().isEmpty()) {
        UFuncoes::Mensagem(QStringLiteral("COMPETÊNCIA NÃO PRENCHIDA!"), QStringLiteral("AVISO"), TipoMensagem::Atencao);
        return;
    }
    // A half-typed or impossible month removes nothing, so it is refused rather than reported as done.
    const QString competencia = CompetenciaRemocao(texto);
    if (competencia.isEmpty()) {
        UFuncoes::Mensagem(QStringLiteral("COMPETÊNCIA INVÁLIDA!"), QStringLiteral("AVISO"), TipoMensagem::Atencao);
        EdtCompetencia->setFocus();
        return;
    }
    // Any answer other than Yes stops here and leaves the field as it is.
    if (UFuncoes::Mensagem(QStringLiteral("DESEJA EXCLUIR OS ATENDIMENTOS?"), QStringLiteral("AVISO"), TipoMensagem::Pergunta) != MessageButton::Yes)
        return;
    const TipoRemocao tipo = RbConsolidado->isChecked()       ? TipoRemocao::Consolidado
                             : RbIndividualizado->isChecked() ? TipoRemocao::Individualizado
                                                              : TipoRemocao::Todos;
    // The modality is read whether or not its box is visible; Todas is the fallback.
    const ModalidadeRemocao modalidade = RbAmbulatorial->isChecked() ? ModalidadeRemocao::Ambulatorial
                                         : RbHospitalar->isChecked() ? ModalidadeRemocao::Hospitalar
                                                                     : ModalidadeRemocao::Todas;
    // Only `db::Error` is caught. After a failure the text stays for another try; it is cleared
    // only after success.
    try {
        RemoverCompetencia(dm_.QIRO01(), competencia, tipo, modalidade);
    } catch (const db::Error&) {
        UFuncoes::Mensagem(QStringLiteral("ERRO AO APAGAR COMPETÊNCIA!"), QStringLiteral("ERRO"), TipoMensagem::Erro);
        return;
    }
    UFuncoes::Mensagem(QStringLiteral("EXCLUÍDO COM SUCESSO!"), QStringLiteral("SUCESSO"), TipoMensagem::Informacao);
    EdtCompetencia->setText(QString());
}
