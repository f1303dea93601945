#pragma once

#include "data/Connection.h"
#include "rules/UFuncoes.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// The main data module: the settings of the run, read from QIRO01.ibb beside the program, and the
// two connections every window works on. It lives for the whole run.
class TDMQIRO01
{
public:
    explicit TDMQIRO01(const QString& pastaSistema);
    TDMQIRO01(const TDMQIRO01&) = delete;
    TDMQIRO01& operator=(const TDMQIRO01&) = delete;

    // Reads QIRO01.ibb. When it does not exist yet the first-start values stand, and are written
    // unless `gravarPrimeiroInicio` is false (the command line never writes the program's file).
    // A file that cannot be read or created comes back as a warning for the caller to show; the
    // defaults then stand.
    UFuncoes::Aviso LerConfiguracao(bool gravarPrimeiroInicio = true);
    bool PrimeiroInicio() const { return primeiroInicio_; }
    QString ArquivoConfiguracao() const;

    // Connects the reference database and then the main one (folder taken from `caminhoBanco`;
    // "Local" through this machine's server when one answers, see AbrirBancos); false on any
    // failure, without a word: the caller decides what to tell the user.
    bool ConectarBancos(const QString& caminhoBanco);
    void DesconectarBancos();
    bool Conectado() const { return qiro01_.isOpen() && qiro01Tabs_.isOpen(); }
    // Connected, and both databases still answer (a server that stopped or a network that fell is
    // found here, before a command runs on a dead connection).
    bool ConexaoAtiva();
    // Why the last ConectarBancos failed: Firebird's text, for the log, and the reason in the
    // user's words.
    QString UltimoErroConexao() const { return ultimoErroConexao_; }
    QString MotivoFalhaConexao() const { return motivoFalhaConexao_; }
    // The last failure was another engine of this machine keeping the files: no path to correct.
    bool FalhaPorBancoOcupado() const { return bancoOcupado_; }
    // The server that holds the open databases ("localhost", the network's server); empty when the
    // embedded engine opened them. Backups go through the same.
    QString ServidorConectado() const { return servidorConectado_; }
    // The main database's file as that server (or this machine) sees it.
    QString ArquivoPrincipalNoServidor() const;

    db::Connection& QIRO01() { return qiro01_; }
    db::Connection& QIRO01TABS() { return qiro01Tabs_; }
    db::Transaction& TransQIRO01() { return qiro01_.transaction(); }
    db::Transaction& TransQIRO01TABS() { return qiro01Tabs_.transaction(); }

    // The control row of TB_CONTROLE, read again on every call.
    db::Row QryControle();
    // Reads the establishment (first row of TB_ESTABELECIMENTO) into VrakEstabelecimento and
    // NomeEstabelecimento; false when none is registered.
    bool AtualizarEstabelecimento();

    int ClassificarErroBanco(const QString& texto) const;

    // Settings of the run.
    QString PastaSistema;
    QString CaminhoBanco;
    QString Usuario;
    QString Senha;
    QString Servidor;
    bool Exibir = true;
    int SistemaLocal = 0;
    QDate DataConexao;
    QDateTime MomentoConexao;
    QString CompetenciaTabela;
    QString VrakEstabelecimento;
    QString NomeEstabelecimento;
    QString SenhaArquivoRemessa; // opens the submission archive at the secretariat

    // First-start values and fallbacks of the configuration file.
    static QString CaminhoPadrao(const QString& pastaSistema);
    static QString UsuarioPadrao();
    static QString SenhaPadrao();

private:
    QString dicaDeCriacao(const db::Error& erro, const QString& caminhoBanco) const;

    db::Connection qiro01Tabs_;
    db::Connection qiro01_;
    bool primeiroInicio_ = false;
    QString ultimoErroConexao_;
    QString motivoFalhaConexao_;
    QString servidorConectado_;
    bool bancoOcupado_ = false;
};
