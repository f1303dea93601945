/*
 * Holds the error-report window and the function that prints a competence's errors, which the
 * verification window also calls. The window reuses an import form, hides everything about files
 * and adds "Exibir". Exibir checks the MM/YYYY digits typed, reorders them into YYYYMM and calls
 * ImprimirErrosConsistencia. That function prepares the report from the data module's two
 * connections and either previews it or shows the no-data message; a database error becomes an
 * error box instead.
 */
#include "consistency/FrmFiltroConsistencia.h"

#include "session/DMQIRO01.h"
#include "ui/MaskEdit.h"
#include "consistency/RelatorioConsistencia.h"
#include "data/DbError.h"
#include "print/CabecalhoRelatorio.h"
#include "ui/QrPadraoRelatorio.h"
#include "rules/Presenter.h"
#include "rules/Programa.h"
#include "rules/UFuncoes.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

namespace {

// The six digits of a month and a year, MMYYYY.
bool competenciaValida(const QString& digitos)
{
    // Length and digits are checked first, so ValidarCompetencia only ever sees six digits.
    const bool seisDigitos = digitos.size() == 6
                             && std::all_of(digitos.begin(), digitos.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return seisDigitos && UFuncoes::ValidarCompetencia(digitos, QStringLiteral("MA"));
}

} // namespace

void ImprimirErrosConsistencia(TDMQIRO01& dm, const QString& competenciaYYYYMM, QWidget* pai)
{
    rel::ListagemPreparada listagem;
    // Only db::Error is caught here; any other exception reaches the caller.
    try {
        listagem = consistencia::PrepararRelatorio(dm.QIRO01(), dm.QIRO01TABS(), competenciaYYYYMM,
                                                   rel::CabecalhoPadrao(dm.QIRO01(), dm.DataConexao, dm.NomeEstabelecimento));
    } catch (const db::Error& e) {
        // On failure nothing is previewed; the error text is the only result.
        Presenter::current().message({Programa::TituloAplicacao(), e.text(), MessageIcon::Error, {MessageButton::Ok}});
        return;
    }
    // An empty optional report means no errors were stored, and semDados carries the message to
    // show instead.
    if (listagem.relatorio)
        TQrPadraoRelatorio::visualizar(*listagem.relatorio, pai);
    else
        UFuncoes::Mostrar(listagem.semDados);
}

TFrmFiltroConsistencia::TFrmFiltroConsistencia(TDMQIRO01& dm, QWidget* parent) : TFrmPadraoImportar(parent), dm_(dm)
{
    setObjectName(QStringLiteral("FrmFiltroConsistencia"));
    setWindowTitle(QStringLiteral("Relatório da Verificação de Erro"));
    // Nothing is read from a file or saved here: the window only asks for a competence.
    BtnImportar->hide();
    BtnSalvar->hide();
    // The file row and progress bar of the import form have no use here.
    for (QWidget* arquivo : std::initializer_list<QWidget*>{LbNomeArquivo, EdtArquivo, btnPesqArq, Progresso})
        arquivo->hide();
    BtnExibir = addButton(QStringLiteral("BtnExibir"), QStringLiteral("Exibir"), QString());
    connect(BtnExibir, &QPushButton::clicked, this, &TFrmFiltroConsistencia::exibir);

    GrCompetencia = GrupoCompetencia(MskCMPT);
    AdicionarAcima(GrCompetencia);
    resize(420, 220);
}

void TFrmFiltroConsistencia::showEvent(QShowEvent* event)
{
    // Runs the base first, then puts focus on the competence each time the window is shown.
    TFrmPadraoImportar::showEvent(event);
    MskCMPT->setFocus();
}

void TFrmFiltroConsistencia::exibir()
{
    const QString digitos = MskCMPT->text().trimmed();
    if (digitos.isEmpty()) {
        UFuncoes::Mensagem(QStringLiteral("COMPETÊNCIA NÃO PRENCHIDA!"), QStringLiteral("AVISO"), TipoMensagem::Atencao);
        MskCMPT->setFocus();
        return;
    }
    // A half-typed month would ask for a competence that cannot exist and report it empty.
    if (!competenciaValida(digitos)) {
        UFuncoes::Mensagem(QStringLiteral("COMPETÊNCIA INVÁLIDA!"), QStringLiteral("AVISO"), TipoMensagem::Atencao);
        MskCMPT->setFocus();
        return;
    }
    // Reorders MMYYYY into YYYYMM: "072012" gives mid(2, 4) = "2012" plus left(2) = "07", that is
    // "201207".
    ImprimirErrosConsistencia(dm_, digitos.mid(2, 4) + digitos.left(2), this);
    // Focus goes back to the field, since the window stays open for another competence.
    MskCMPT->setFocus();
}
