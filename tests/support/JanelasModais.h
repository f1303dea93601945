#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs `acao`, which opens modal windows, and hands each visible modal window of type T that comes
// up to `responder`, which must close it (or the action never returns). Answers how many it handed.
template <typename T = QWidget>
int ComJanelasModais(const std::function<void()>& acao, const std::function<void(T&)>& responder)
{
    int respondidas = 0;
    QWidget* ultima = nullptr;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget* ativa = QApplication::activeModalWidget();
        T* janela = qobject_cast<T*>(ativa);
        // A window that is still closing after its answer is not answered twice.
        if (!janela || !janela->isVisible() || ativa == ultima)
            return;
        ultima = ativa;
        ++respondidas;
        responder(*janela);
    });
    vigia.start(10);
    acao();
    return respondidas;
}
