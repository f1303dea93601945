/*
 * Drives the import window for the old program's files through mouse and keyboard. The presenter
 * records each message box and file dialog and answers dialogs with the path prepared by
 * answerFile. The fixture writes files into a temporary folder. The tests check how the chosen
 * file type changes the prompts, how a wrongly named or faulty file is refused with the error list
 * on its own tab, and that a corrected file then loads; patient counts show whether anything from
 * a refused file stayed.
 */
#include "ui/WindowTesting.h"
#include "care/Referencias.h"
#include "LinhasLegado.h"
#include "transfer/FrmImportarAtendimentoAntigo.h"
#include "reports/CamposFiltroAtendimento.h"
#include "support/JanelasModais.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

class FrmImportarAntigoTeste : public ReferenciasTeste
{
protected:
    // Writes the bytes under the given name in the temporary folder and returns the full path; the
    // QFile closes at the end of the scope, so the data is on disk before the path is used.
    QString arquivo(const QString& nome, const QByteArray& conteudo)
    {
        const QString caminho = QDir(pasta.path()).filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return caminho;
    }

    // The click lands 8 pixels from the left edge at half height, inside the button whatever its
    // width.
    static void marcar(GrupoOpcoes* grupo, int item)
    {
        QRadioButton* botao = grupo->Botao(item);
        QTest::mouseClick(botao, Qt::LeftButton, {}, QPoint(8, botao->height() / 2));
    }

    // Types the path, goes on with Enter to "Importar" and presses it.
    static void importar(TFrmImportarAtendimentoAntigo& janela, const QString& caminho)
    {
        // Focus comes first so the typed keys reach the path field; clearing removes a path an
        // earlier call left there.
        janela.EdtArquivo->setFocus();
        janela.EdtArquivo->clear();
        QTest::keyClicks(janela.EdtArquivo, caminho);
        QTest::keyClick(janela.EdtArquivo, Qt::Key_Return);
        // Enter in the path field must carry focus to the import button; the second Enter presses
        // whatever has focus, so a change in focus order shows up here.
        EXPECT_EQ(QApplication::focusWidget(), janela.BtnImportar);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    qint64 pacientes()
    {
        // Counts stored patients, then commits so the read leaves no transaction open.
        const qint64 n = dm.QIRO01().selectValue("SELECT COUNT(*) FROM TB_PACIENTE").toInt();
        dm.QIRO01().transaction().commit();
        return n;
    }

    QTemporaryDir pasta;
};

} // namespace

TEST_F(FrmImportarAntigoTeste, OTipoEscolhidoDizOArquivoEsperado)
{
    TFrmImportarAtendimentoAntigo janela(dm);
    ASSERT_TRUE(showActive(janela));
    EXPECT_EQ(janela.windowTitle(), "Importar Arquivo Inferior ao QIRO01 2.0.0.0");
    EXPECT_EQ(janela.RgTipo->title(), "[ Tipo do Arquivo ]");
    EXPECT_EQ(janela.RgTipo->ItemIndex(), 0);
    EXPECT_EQ(janela.btnPesqArq->toolTip(), "Localizar Arquivo .txt");
    EXPECT_EQ(janela.LbNomeArquivo->text(), "Indique o caminho do arquivo paciente - QIRO01Pacientes.txt");
    EXPECT_FALSE(janela.LbAviso->isVisible());
    EXPECT_FALSE(janela.BtnSalvar->isVisible());

    // A path entered before switching type is cleared by the switch, as the empty field checked
    // after choosing item 1 shows.
    janela.EdtArquivo->setText("algum/QIRO01Pacientes.txt");
    marcar(janela.RgTipo, 1);
    EXPECT_EQ(janela.LbNomeArquivo->text(), "Indique o caminho do arquivo individualizado - QIRO01AtendInd.txt");
    // Only the individualized type shows the warning: it appears for item 1 and is hidden again
    // for item 2.
    EXPECT_TRUE(janela.LbAviso->isVisible());
    EXPECT_EQ(janela.LbAviso->text(), "Atenção! O arquivo individualizado contém dados de paciente.  Por favor, "
                                      "importe primeiro o arquivo QIRO01Pacientes.txt");
    EXPECT_EQ(janela.EdtArquivo->text(), "");
    marcar(janela.RgTipo, 2);
    EXPECT_EQ(janela.LbNomeArquivo->text(), "Indique o caminho do arquivo consolidado - QIRO01AtendCons.txt");
    EXPECT_FALSE(janela.LbAviso->isVisible());

    // The file dialog offers text files first.
    presenter.answerFile(QDir(pasta.path()).filePath("QIRO01AtendCons.txt"));
    QTest::mouseClick(janela.btnPesqArq, Qt::LeftButton);
    ASSERT_EQ(presenter.dialogs.size(), 1u);
    EXPECT_TRUE(presenter.dialogs[0].filter.startsWith("Documentos Txt (.txt)"));
    EXPECT_TRUE(janela.EdtArquivo->text().endsWith("QIRO01AtendCons.txt"));
}

TEST_F(FrmImportarAntigoTeste, NomeErradoArquivoComErroESalvarEArquivoCerto)
{
    TFrmImportarAtendimentoAntigo janela(dm);
    ASSERT_TRUE(showActive(janela));

    // A lower-case name is refused before the file is read: one warning box, the import button
    // stays enabled and focus returns to the path field.
    importar(janela, arquivo("qiro01pacientes.txt", LinhaPaciente({})));
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, "NOME DO ARQUIVO INVÁLIDO!\r\nMANTENHA O NOME GERADO PELO SISTEMA ANTIGO!");
    EXPECT_EQ(presenter.boxes[0].title, "AVISO");
    EXPECT_TRUE(janela.BtnImportar->isEnabled());
    EXPECT_TRUE(janela.EdtArquivo->hasFocus());

    PacienteTeste semProntuario;
    semProntuario.prontuario = "";
    // The second line has no prontuario, so the file fails as a whole: error tab shown, import tab
    // hidden, import disabled and saving offered. The count stays at the fixture's three, so the
    // first line's patient was not kept.
    importar(janela, arquivo("QIRO01Pacientes.txt", LinhaPaciente({}) + LinhaPaciente(semProntuario)));
    EXPECT_EQ(presenter.texts().last(), "ARQUIVO COM ERRO! DEVERÁ SER CORRIGIDO!");
    EXPECT_EQ(presenter.boxes.back().title, "ERRO");
    EXPECT_EQ(presenter.boxes.back().icon, MessageIcon::Error);
    EXPECT_EQ(janela.PagCentral->currentWidget(), janela.TabErro);
    EXPECT_FALSE(janela.PagCentral->isTabVisible(janela.PagCentral->indexOf(janela.TabImportar)));
    EXPECT_FALSE(janela.BtnImportar->isEnabled());
    EXPECT_TRUE(janela.BtnSalvar->isVisible());
    EXPECT_TRUE(janela.MemoErro->toPlainText().contains(" ERRO 1 Linha: 2\n  Prontuário: 000000000000"));
    EXPECT_EQ(pacientes(), 3);

    const QString log = QDir(pasta.path()).filePath("erros.Txt");
    // Saving suggests "LogErroPaciente.Txt" and writes to the path prepared here.
    presenter.answerFile(log);
    QTest::keyClick(janela.BtnSalvar, Qt::Key_Space);
    ASSERT_FALSE(presenter.dialogs.empty());
    EXPECT_EQ(QFileInfo(presenter.dialogs.back().initialPath).fileName(), "LogErroPaciente.Txt");
    QFile salvo(log);
    ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
    const QByteArray conteudo = salvo.readAll();
    // The saved log is single-byte text with CRLF line ends, accented letters taking one byte
    // each.
    EXPECT_TRUE(conteudo.startsWith(" OBS: Para melhor visualiza\xE7\xE3o, utilize o Bloco de Notas.\r\n \r\n*****"));
    EXPECT_TRUE(conteudo.contains(" MSG: PRONTU\xC1RIO N\xC3O INFORMADO\r\n"));

    // Opened again, the corrected file loads.
    TFrmImportarAtendimentoAntigo outra(dm);
    ASSERT_TRUE(showActive(outra));
    importar(outra, arquivo("QIRO01Pacientes.txt", LinhaPaciente({})));
    EXPECT_EQ(presenter.texts().last(), "IMPORTADO COM SUCESSO!");
    EXPECT_EQ(presenter.boxes.back().title, "SUCESSO");
    EXPECT_TRUE(outra.BtnImportar->isEnabled());
    // A finished run leaves the progress bar at its maximum; the count rises from three to four.
    EXPECT_EQ(outra.Progresso->value(), outra.Progresso->maximum());
    EXPECT_EQ(pacientes(), 4);
}
