/*
 * Holds the shared helpers of the lookup window tests. CriarLocaliza builds the window for a
 * member. Chaves drains the window's result model and turns each row into a key string. Digitar
 * feeds the search input one character at a time. CapturarRelatorio and TextoDoRelatorio take a
 * report from a modal previewer and turn it into plain text through a PDF file. Chaves reads the
 * model the window holds at the moment it is called, so its result reflects whatever search text
 * and criterion are active then.
 */
#include "Localiza.h"

#include "lookup/FrmLocalizaCEP.h"
#include "lookup/FrmLocalizaCID.h"
#include "lookup/FrmLocalizaFonteRemuneracao.h"
#include "lookup/FrmLocalizaModalidade.h"
#include "lookup/FrmLocalizaMotivoSaida.h"
#include "lookup/FrmLocalizaMunicipio.h"
#include "lookup/FrmLocalizaOperadora.h"
#include "lookup/FrmLocalizaPaciente.h"
#include "lookup/FrmLocalizaProcedimento.h"
#include "lookup/FrmLocalizaProcedimento_CID.h"
#include "lookup/FrmLocalizaProcedimento_Modalidade.h"
#include "lookup/FrmLocalizaProcedimento_Registro.h"
#include "lookup/FrmLocalizaRegistro.h"
#include "lookup/FrmLocalizaVRAKAdesao.h"
#include "editing/QueryModel.h"
#include "ui/FrmPadraoRelatorio.h"
#include "support/PdfTexto.h"
#include "print/RenderizadorRelatorio.h"
#include "support/JanelasModais.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

using care::Membro;

std::unique_ptr<TFrmLocalizaBase> CriarLocaliza(Membro membro, TDMQIRO01& dm)
{
    // The switch has no default branch, so a Membro value that matches no case falls through to
    // the nullptr below and the caller gets an empty pointer.
    switch (membro) {
    case Membro::Procedimento:
        return std::make_unique<TFrmLocalizaProcedimento>(dm);
    case Membro::Cid:
        return std::make_unique<TFrmLocalizaCID>(dm);
    case Membro::Municipio:
        return std::make_unique<TFrmLocalizaMunicipio>(dm);
    case Membro::FonteRemuneracao:
        return std::make_unique<TFrmLocalizaFonteRemuneracao>(dm);
    case Membro::Modalidade:
        return std::make_unique<TFrmLocalizaModalidade>(dm);
    case Membro::MotivoSaida:
        return std::make_unique<TFrmLocalizaMotivoSaida>(dm);
    case Membro::Operadora:
        return std::make_unique<TFrmLocalizaOperadora>(dm);
    case Membro::Registro:
        return std::make_unique<TFrmLocalizaRegistro>(dm);
    case Membro::VrakAdesao:
        return std::make_unique<TFrmLocalizaVRAKAdesao>(dm);
    case Membro::Cep:
        return std::make_unique<TFrmLocalizaCEP>(dm);
    case Membro::Paciente:
        return std::make_unique<TFrmLocalizaPaciente>(dm);
    case Membro::ProcedimentoCid:
        return std::make_unique<TFrmLocalizaProcedimento_CID>(dm);
    case Membro::ProcedimentoModalidade:
        return std::make_unique<TFrmLocalizaProcedimento_Modalidade>(dm);
    case Membro::ProcedimentoRegistro:
        return std::make_unique<TFrmLocalizaProcedimento_Registro>(dm);
    }
    return nullptr;
}

QStringList Chaves(TFrmLocalizaBase& janela, const QStringList& colunas)
{
    db::QueryModel& modelo = janela.resultado();
    // The model is filled in batches. Fetching until canFetchMore is false makes rowCount cover
    // the whole result and not just the first batch, so keys from rows not yet loaded are not
    // missed.
    while (modelo.canFetchMore({}))
        modelo.fetchMore({});
    QStringList chaves;
    for (int i = 0; i < modelo.rowCount(); ++i) {
        QStringList partes;
        for (const QString& coluna : colunas)
            partes << modelo.row(i)[coluna].toString().trimmed();
        chaves << partes.join(QLatin1Char('/'));
    }
    return chaves;
}

void Digitar(TFrmLocalizaBase& janela, const QString& texto)
{
    for (const QChar c : texto) {
        // A character below 0x80 goes through QTest::keyClick as a real key press with its Latin-1
        // code, so the input receives the same key event a keyboard would send.
        if (c.unicode() < 0x80) {
            QTest::keyClick(janela.EdtPesquisa, c.toLatin1());
            continue;
        }
        // A letter of no key of the test's keyboard: its text alone, as an input method gives it.
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(janela.EdtPesquisa, &tecla);
    }
}

std::optional<rel::Relatorio> CapturarRelatorio(const std::function<void()>& acao)
{
    std::optional<rel::Relatorio> capturado;
    // ComJanelasModais runs acao and hands the lambda the previewer it opens. The report is stored
    // before reject() closes the previewer. If the lambda never runs, the optional stays empty.
    ComJanelasModais<TFrmPadraoRelatorio>(acao, [&](TFrmPadraoRelatorio& previa) {
        capturado = previa.relatorio();
        previa.reject();
    });
    return capturado;
}

QString TextoDoRelatorio(const rel::Relatorio& relatorio)
{
    // The PDF is written into a fresh TempFolder owned by this call, so separate calls never share
    // the file.
    TempFolder pasta;
    const QString arquivo = pasta.file(QStringLiteral("listagem.pdf"));
    QString erro;
    // A failed write is returned as text instead of being thrown, so a test that compares the text
    // fails and shows the error message.
    if (!rel::gravarPdf(relatorio, arquivo, &erro))
        return QStringLiteral("PDF não gravado: ") + erro;
    // Pages are joined with form feed characters, so a test can split the text back into pages or
    // match text that spans a page break.
    return pdf::paginas(arquivo).join(QLatin1Char('\f'));
}
