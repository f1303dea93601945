#pragma once

#include "data/DbError.h"
#include "print/ListagensReferencia.h"
#include "rules/Presenter.h"
#include "rules/Programa.h"
#include "rules/UFuncoes.h"

#include <QCoreApplication>
#include <QWidget>
#include <functional>

// Prepares a report and previews it modally in the previewer `Previa` over `janela`, or tells why
// there is nothing to show. A database error is shown in the application's error box.
template <typename Previa>
void EmitirPrevia(QWidget* janela, const std::function<rel::ListagemPreparada()>& preparar)
{
    rel::ListagemPreparada listagem;
    try {
        listagem = preparar();
    } catch (const db::Error& e) {
        Presenter::current().message({Programa::TituloAplicacao(), e.text(), MessageIcon::Error, {MessageButton::Ok}});
        return;
    }
    if (!listagem.relatorio) {
        UFuncoes::Mostrar(listagem.semDados);
        return;
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    Previa previa(*listagem.relatorio, janela);
    previa.exec();
}
