/*
 * Modal dialog that runs the database update when the user presses Atualizar: it reads the stored
 * version from TB_CONTROLE, gives it to AtualizadorBanco with both connections, and shows each
 * progress line in a read-only log. On success it sets sucesso_ and asks the user to close to
 * start the program; on failure it gathers one reason and shows it in a box, in the log and on the
 * program's output. Fechar always rejects the dialog, whatever the result.
 */
#include "shell/FrmAtualiza_Banco.h"

#include "session/AtualizacaoBanco.h"
#include "data/Connection.h"
#include "rules/UFuncoes.h"

#include <QApplication>
#include <QDebug>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Customising the hints to the title alone gives a title bar without the usual close button on
// platforms that honour the hints.
TFrmAtualiza_Banco::TFrmAtualiza_Banco(db::Connection& principal, db::Connection& referencia, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , principal_(principal)
    , referencia_(referencia)
{
    setObjectName("FrmAtualiza_Banco");
    setWindowTitle(QStringLiteral("Atualização do Banco de Dados"));
    setModal(true);
    resize(640, 460);

    titulo_ = new QLabel(QStringLiteral("BANCO DE DADOS NÃO ATUALIZADO."));
    titulo_->setObjectName("PnlTitulo");
    titulo_->setAlignment(Qt::AlignCenter);
    titulo_->setAutoFillBackground(true);
    titulo_->setStyleSheet("QLabel { background: #c0c0c0; font-weight: bold; font-size: 13pt; padding: 10px; }");

    log_ = new QPlainTextEdit;
    log_->setObjectName("MemoLog");
    log_->setReadOnly(true);
    log_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The banner is a row of 71 dashes, the prompt pushed in by 23 spaces, another row of dashes
    // and a blank line.
    const QString tracos(71, QLatin1Char('-'));
    for (const QString& linha : {tracos, QString(23, QLatin1Char(' ')) + QStringLiteral("CLIQUE NO BOTÃO ATUALIZAR"), tracos, QString()})
        log_->appendPlainText(linha);

    btnAtualizar_ = new QPushButton(QStringLiteral("&Atualizar"));
    btnAtualizar_->setObjectName("BtnAtualizar");
    btnFechar_ = new QPushButton(QStringLiteral("&Fechar"));
    btnFechar_->setObjectName("BtnFechar");
    connect(btnAtualizar_, &QPushButton::clicked, this, &TFrmAtualiza_Banco::atualizar);
    connect(btnFechar_, &QPushButton::clicked, this, &QDialog::reject);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnAtualizar_);
    botoes->addWidget(btnFechar_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo_);
    layout->addWidget(log_, 1);
    layout->addLayout(botoes);
}

void TFrmAtualiza_Banco::registrar(const QString& linha)
{
    log_->appendPlainText(linha);
    // Events are processed without user input so each line is painted during a long update while
    // no click reaches the dialog mid-run.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmAtualiza_Banco::atualizar()
{
    // The button is never enabled again, so each opening of the dialog allows one attempt.
    btnAtualizar_->setEnabled(false);
    titulo_->setText(QStringLiteral("ATUALIZANDO BANCO DE DADOS, AGUARDE..."));
    sucesso_ = false;
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    bool lida = false;
    int versao = 0;
    QString motivo;
    try {
        // The version is trimmed and read as an integer: " 1005 " gives 1005, while "1.0" leaves
        // lida false and the reason quotes the text. A failed query also leaves lida false, and
        // the update is then not run at all.
        const QString texto = principal_.selectValue("SELECT NU_VERSAO_SISTEMA FROM TB_CONTROLE").toString().trimmed();
        versao = texto.toInt(&lida);
        if (!lida)
            motivo = QStringLiteral("VERSÃO DO BANCO DE DADOS ILEGÍVEL: \"%1\"").arg(texto);
    } catch (const db::Error& e) {
        motivo = e.text();
    }
    AtualizadorBanco atualizador(principal_, referencia_);
    // Executar runs only when the version was read; each line it reports is written to the log as
    // it comes.
    if (lida && atualizador.Executar(versao, [this](const QString& l) { registrar(l); })) {
        sucesso_ = true;
        titulo_->setText(QStringLiteral("BANCO DE DADOS ATUALIZADO COM SUCESSO"));
        UFuncoes::Mensagem(QStringLiteral("BANCO DE DADOS ATUALIZADO COM SUCESSO.\r\nCLIQUE NO BOTÃO FECHAR PARA INICIAR O QIRO01."),
                           QStringLiteral("SUCESSO"), TipoMensagem::Informacao);
        for (const QString& l : {QString(), QStringLiteral("-> ATUALIZADO COM SUCESSO."), QString(),
                                 QStringLiteral("-> CLIQUE NO BOTÃO FECHAR PARA INICIAR O QIRO01.")})
            registrar(l);
        return;
    }
    // Whoever mends the database needs the reason: it goes to the box, the log and the program's output.
    if (lida)
        motivo = atualizador.Erro();
    // Line breaks and runs of spaces collapse into single spaces, so a multi-line database error
    // fits one line in the box, the log and the program's output.
    motivo = motivo.simplified();
    qWarning().noquote() << "atualização do banco de dados:" << motivo;
    titulo_->setText(QStringLiteral("ATENÇÃO! BANCO DE DADOS NÃO FOI ATUALIZADO"));
    UFuncoes::Mensagem(QStringLiteral("BANCO DE DADOS NÃO FOI ATUALIZADO.\r\nCLIQUE NO BOTÃO FECHAR PARA REINICIAR O QIRO01.\r\n\r\nMOTIVO: ")
                           + motivo,
                       QStringLiteral("ATENÇÃO"), TipoMensagem::Erro);
    for (const QString& l : {QString(), QStringLiteral("-> NÃO ATUALIZADO."), QStringLiteral("-> MOTIVO: ") + motivo, QString(),
                             QStringLiteral("-> CLIQUE NO BOTÃO FECHAR PARA REINICIAR O QIRO01.")})
        registrar(l);
}
