#pragma once

#include "ui/BaseWindow.h"

#include <QElapsedTimer>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

// Base of every window that reads a file into the databases (reference tables, submissions,
// patients and care records, competence removal). Two pages of which only one shows its tab at a
// time: "[ Importar ]" with the file to read, a browse button and a progress bar, and "[ Erro ]"
// with the error list of imports that report errors record by record. "Importar" runs the derived
// window's import, "Salvar" (shown with the error page) and "Protocolo" (hidden) belong to the
// derived window, "&Fechar" and Esc close; Enter moves to the next field.
//
// Imports run in the window's own thread: the helpers below keep the progress bar and the logs
// painted without letting the user start anything else meanwhile.
class TFrmPadraoImportar : public BaseWindow
{
    Q_OBJECT
public:
    explicit TFrmPadraoImportar(QWidget* parent = nullptr);

    // The two filters of the file dialog, ZIP archives first (Qt's filter form).
    static QString FiltroZipTxt();

    // Shows `pagina` (TabImportar or TabErro) as the only page with a tab, sets the buttons for it
    // and puts the focus where the user continues.
    void MostrarPagina(QWidget* pagina);

    // A derived window's controls on the import page: above the file row, or under the progress bar.
    void AdicionarAcima(QWidget* controle);
    void AdicionarAbaixo(QWidget* controle, int esticar = 0);

    // Lets pending paint and timer events run, but no key or mouse input.
    void Repintar();
    // Appends one line to a log memo and shows it at once.
    void AdicionarLinha(QPlainTextEdit* memo, const QString& linha);
    void IniciarProgresso(qint64 maximo);
    // After a refused file: the focus back on its name, selected for typing another (the buttons
    // disabled during the run would otherwise leave it on "&Fechar").
    void VoltarAoArquivo();
    // Moves the progress bar; repaints a few times a second, so a long run costs no time for it.
    void AvancarProgresso(qint64 posicao);

    QPushButton* BtnImportar;
    QPushButton* BtnSalvar;
    QPushButton* BtnProtocolo;
    QPushButton* BtnFechar;
    QTabWidget* PagCentral;
    QWidget* TabImportar;
    QWidget* TabErro;
    QLabel* LbNomeArquivo;
    QLineEdit* EdtArquivo;
    QToolButton* btnPesqArq;
    QProgressBar* Progresso;
    QPlainTextEdit* MemoErro;

    // Filters of the file dialog; derived windows that read other kinds of file replace them.
    QString FiltroArquivo;

public slots:
    virtual void importar() {}
    virtual void salvar() {}
    virtual void protocolo() {}
    // Runs the file dialog; a chosen file replaces the path typed.
    void pesquisarArquivo();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QVBoxLayout* acima_;
    QVBoxLayout* abaixo_;
    QElapsedTimer ultimaPintura_;
};
