/*
 * Sets up the window program's application object: Brazilian Portuguese locale and Qt's
 * translations at construction, a signal handler that asks the event loop to exit with the
 * signal's status, and a notify override that turns an exception escaping an event handler into an
 * error box instead of ending the program.
 */
#include "shell/AplicacaoQt.h"

#include "session/ConexaoBanco.h"
#include "session/Interrupcao.h"
#include "data/DbError.h"
#include "rules/Presenter.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <exception>

void EncerrarPorSinal()
{
    Interrupcao::AoReceber([] {
        // Queued on qApp, so the exit runs from the event loop rather than inside the signal
        // callback.
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(Interrupcao::CodigoSaida()); }, Qt::QueuedConnection);
    });
    Interrupcao::Assumir();
}

bool InstalarTraducoesQt(QCoreApplication& aplicacao)
{
    // Parented to the application, so a loaded translator lives as long as it; one that fails to
    // load is deleted at once.
    auto* traducao = new QTranslator(&aplicacao);
    if (!traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traducao;
        return false;
    }
    return QCoreApplication::installTranslator(traducao);
}

AplicacaoQt::AplicacaoQt(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("QIRO-01"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    InstalarTraducoesQt(*this);
}

bool AplicacaoQt::notify(QObject* receiver, QEvent* event)
{
    QString texto;
    try {
        return QApplication::notify(receiver, event);
    } catch (const db::Error& e) {
        // The next command offers to connect again (TFrmPrincipal); this one says what happened.
        texto = ConexaoPerdida(e) ? QStringLiteral("A CONEXÃO COM O BANCO DE DADOS FOI PERDIDA!\r\nO COMANDO NÃO FOI CONCLUÍDO.")
                                  : e.text();
    } catch (const std::exception& e) {
        texto = QString::fromLocal8Bit(e.what());
    }
    Presenter::current().message({QStringLiteral("QIRO-01"), texto, MessageIcon::Error, {MessageButton::Ok}});
    // After the box the event counts as not handled; the program goes on.
    return false;
}
