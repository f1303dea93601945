#pragma once

#include "session/OcupanteArquivo.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

// Waits until `processo` holds `arquivo` open (a database is locked while an engine has it); false
// when it ended first or half a minute went by.
inline bool AguardarAbertura(const QString& arquivo, const QProcess& processo)
{
    for (int i = 0; i < 600; ++i) {
        if (const std::optional<OcupanteArquivo> o = OcupanteDoArquivo(arquivo); o && o->processo == processo.processId())
            return true;
        if (processo.state() == QProcess::NotRunning)
            return false;
        QThread::msleep(50);
    }
    return false;
}

// Starts the window program on the program folder `pasta` without a display, and waits until it
// holds the database `banco` open.
inline bool IniciarJanelaSemTela(QProcess& janela, const QString& pasta, const QString& banco)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("QT_QPA_PLATFORM", "offscreen");
    janela.setProcessEnvironment(ambiente);
    janela.start(QStringLiteral(QIRO_PROGRAMA), {"--pasta", pasta});
    return janela.waitForStarted() && AguardarAbertura(banco, janela);
}
