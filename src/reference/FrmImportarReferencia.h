#pragma once

#include "ui/FrmPadraoImportar.h"
#include "reference/EnderecosDownload.h"
#include "reference/TabelasReferencia.h"

#include <QLabel>

class TDMQIRO01;

// A label that reacts to a click anywhere on it, shown as a web link.
class RotuloLink : public QLabel
{
    Q_OBJECT
public:
    explicit RotuloLink(const QString& texto, QWidget* parent = nullptr);
signals:
    void clicado();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The information label (where `arquivoOficial` is published on `site`) and the download link, above
// the file row of `janela`; a click on the link opens the configured page.
void MostrarDownload(TFrmPadraoImportar& janela, TDMQIRO01& dm, const QString& arquivoOficial, const QString& site,
                     PaginaDownload pagina, QLabel*& informacao, RotuloLink*& link);

// The window of one single-file reference table: the file, a message log and, for the tables
// downloaded by the user, where the official file is published.
class TFrmImportarReferencia : public TFrmPadraoImportar
{
    Q_OBJECT
public:
    TFrmImportarReferencia(TDMQIRO01& dm, TabelaReferencia tabela, const QString& titulo, QWidget* parent);

    QLabel* LbMensagem;
    QPlainTextEdit* MemoMsg;
    QLabel* LbInformacao = nullptr; // only where the window tells where to download the file
    RotuloLink* Label2 = nullptr;

    void importar() override;

protected:
    void MostrarDownload(const QString& arquivoOficial, PaginaDownload pagina);

private:
    TDMQIRO01& dm_;
    TabelaReferencia tabela_;
};

class TFrmImportarCEP : public TFrmImportarReferencia
{
    Q_OBJECT
public:
    explicit TFrmImportarCEP(TDMQIRO01& dm, QWidget* parent = nullptr);
};

class TFrmImportarMunicipio : public TFrmImportarReferencia
{
    Q_OBJECT
public:
    explicit TFrmImportarMunicipio(TDMQIRO01& dm, QWidget* parent = nullptr);
};

class TFrmImportarFonteRemuneracao : public TFrmImportarReferencia
{
    Q_OBJECT
public:
    explicit TFrmImportarFonteRemuneracao(TDMQIRO01& dm, QWidget* parent = nullptr);
};

class TFrmImportarOperadora : public TFrmImportarReferencia
{
    Q_OBJECT
public:
    explicit TFrmImportarOperadora(TDMQIRO01& dm, QWidget* parent = nullptr);
};

class TFrmImportarVRAKAdesao : public TFrmImportarReferencia
{
    Q_OBJECT
public:
    explicit TFrmImportarVRAKAdesao(TDMQIRO01& dm, QWidget* parent = nullptr);
};

class TFrmImportarProcedimentoGenerico : public TFrmImportarReferencia
{
    Q_OBJECT
public:
    explicit TFrmImportarProcedimentoGenerico(TDMQIRO01& dm, QWidget* parent = nullptr);
};

class TFrmImportarMotivoEncerramento : public TFrmImportarReferencia
{
    Q_OBJECT
public:
    explicit TFrmImportarMotivoEncerramento(TDMQIRO01& dm, QWidget* parent = nullptr);
};
