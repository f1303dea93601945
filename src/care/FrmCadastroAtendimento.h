#pragma once

#include "ui/FrmPadraoCadastro.h"
#include "care/CadastroAtendimento.h"
#include "care/PesquisaAtendimento.h"
#include "consistency/ConferenciaAtendimento.h"

#include <functional>

class QListWidget;
#include <optional>

class PaginaPesquisaAtendimento;
class QStackedWidget;
class TDMQIRO01;

// What both care-record windows share: the entry page and the search page, one shown at a time
// (the window opens on the search), the record being typed (0 while it is a new one), and what
// the buttons do with a record chosen on the search page.
class TFrmCadastroAtendimento : public TFrmPadraoCadastro
{
    Q_OBJECT
public:
    bool Pesquisando() const;
    qint64 NumeroAtual() const { return numero_; }

    QStackedWidget* PagCentral = nullptr;
    PaginaPesquisaAtendimento* TabPesquisa = nullptr;
    QWidget* TabDigitacao = nullptr;
    // Beneath the buttons: what the verification will say of the record saved last.
    QListWidget* LstConferencia = nullptr;

public slots:
    void excluir() override;
    void localizar() override;
    // A double click (or Enter) on a row of the search.
    virtual void carregar(qint64 numero) = 0;

protected:
    TFrmCadastroAtendimento(TDMQIRO01& dm, TipoAtendimento tipo, QWidget* parent);

    // Puts the entry page the derived window built beside the search page.
    void montarPaginas(QWidget* digitacao);
    void mostrarPagina(QWidget* pagina);
    void showEvent(QShowEvent* event) override;

    // Loads the record chosen on the search page through `ler`, which answers false when the record
    // is gone (deleted on another workstation). The box when no row is chosen or it is gone.
    bool carregarEscolhido(qint64 numero, const std::function<bool()>& ler);

    // What a save answered: the error list (once `focar` put the focus where the checks said), the
    // failure's box, or "CONCLUÍDO COM SUCESSO!" followed by the stored record's check beneath the
    // buttons. True when the record was stored.
    template <typename Campo>
    bool mostrarGravacao(const ResultadoGravacao<Campo>& r, const std::function<void()>& focar)
    {
        const bool gravado = mostrarGravacao(r.situacao == ResultadoGravacao<Campo>::Concluido,
                                             r.situacao == ResultadoGravacao<Campo>::Invalido, r.erros.linhas, r.aviso, focar);
        if (gravado)
            mostrarConferencia(r.sq);
        return gravado;
    }

    // Opens a lookup; a database error is shown and counts as no choice.
    static std::optional<QString> escolher(const std::function<std::optional<QString>(void)>& abrir);

    TDMQIRO01& dm_;
    CadastroAtendimento cadastro_;
    qint64 numero_ = 0;
    // The program is switching pages: a field hidden by it was not left by the user.
    bool trocandoPagina_ = false;

private:
    void mostrarConferencia(qint64 sq);
    bool mostrarGravacao(bool concluido, bool invalido, const QStringList& linhas, const UFuncoes::Aviso& aviso,
                         const std::function<void()>& focar);

    bool aberta_ = false;
    ConferenciaAtendimento conferencia_;
};
