/*
 * Reads, checks, tries and saves the values of the configuration window, kept in the INI file.
 * LerDadosConfiguracao fills the window from the file; ValidarDadosConfiguracao and
 * TestarDadosConfiguracao check what the user typed; AplicarDadosConfiguracao writes them through
 * GravarDadosConfiguracao and only then copies them into the data module. Values are trimmed
 * before they are tested or stored.
 */
#include "session/Configuracao.h"

#include "session/ConexaoBanco.h"
#include "session/DMQIRO01.h"
#include "session/IniFile.h"
#include "data/Connection.h"

#include <QDir>

DadosConfiguracao LerDadosConfiguracao(const QString& arquivo, const QString& pastaSistema, bool* lido)
{
    IniFile ini(arquivo);
    DadosConfiguracao d;
    const bool ok = ini.load();
    if (lido)
        *lido = ok;
    // An unreadable file gives the fallbacks: this machine's root folder, the data module's
    // default user and password, and "localhost"; rede stays false.
    if (!ok) {
        d.caminho = QDir::toNativeSeparators(QDir::rootPath());
        d.usuario = TDMQIRO01::UsuarioPadrao();
        d.senha = TDMQIRO01::SenhaPadrao();
        d.servidor = QStringLiteral("localhost");
        return d;
    }
    const int modo = ini.intValue("CONFIGURACAO", "SISTEMALOCAL", SistemaLocalLocal);
    // A mode other than 0 or 1, such as SISTEMALOCAL=2, returns every field empty and rede false.
    if (modo != SistemaLocalLocal && modo != SistemaLocalRede)
        return d;
    d.rede = modo == SistemaLocalRede;
    // A Local setting always shows "localhost", whatever DB/IP holds.
    d.servidor = d.rede ? ini.value("DB", "IP", "localhost") : QStringLiteral("localhost");
    d.caminho = ini.value("DB", "PATH", TDMQIRO01::CaminhoPadrao(pastaSistema));
    d.usuario = ini.value("DB", "USER_NAME", TDMQIRO01::UsuarioPadrao());
    d.senha = ini.value("DB", "PASSWORD", TDMQIRO01::SenhaPadrao());
    return d;
}

UFuncoes::Aviso ValidarDadosConfiguracao(const DadosConfiguracao& dados)
{
    if (dados.rede && dados.servidor.trimmed().isEmpty())
        return {QStringLiteral("CAMPO SERVIDOR NÃO PREENCHIDO!"), QStringLiteral("AVISO"), TipoMensagem::Atencao};
    return {};
}

QString TestarDadosConfiguracao(const DadosConfiguracao& dados, const QString& pastaSistema)
{
    db::Connection referencia;
    db::Connection principal;
    try {
        // Both connections belong to this call, so the test never touches the data module's own
        // connections.
        AbrirBancos(referencia, principal, dados.servidor.trimmed(), dados.caminho.trimmed(),
                    dados.rede ? SistemaLocalRede : SistemaLocalLocal, pastaSistema, dados.usuario.trimmed(),
                    dados.senha.trimmed());
        // The files opened, but the main one lacks this program's control table.
        if (!principal.tableExists(QStringLiteral("TB_CONTROLE")))
            return QStringLiteral("O ARQUIVO INDICADO NÃO É UM BANCO DE DADOS DO QIRO-01 (NÃO TEM A TABELA TB_CONTROLE).");
    } catch (const db::Error& e) {
        return MotivoFalhaConexao(e);
    }
    return {};
}

UFuncoes::Aviso AplicarDadosConfiguracao(TDMQIRO01& dm, const DadosConfiguracao& dados)
{
    // The file is written first, so a failed write leaves the data module's settings as they were.
    if (!GravarDadosConfiguracao(dm.ArquivoConfiguracao(), dados))
        return {QStringLiteral("NÃO FOI POSSÍVEL GRAVAR O ARQUIVO DE CONFIGURAÇÃO %1!")
                    .arg(QDir::toNativeSeparators(dm.ArquivoConfiguracao())),
                QStringLiteral("ERRO"), TipoMensagem::Erro};
    dm.Usuario = dados.usuario.trimmed();
    dm.Senha = dados.senha.trimmed();
    dm.CaminhoBanco = dados.caminho.trimmed();
    dm.Servidor = dados.servidor.trimmed();
    dm.SistemaLocal = dados.rede ? SistemaLocalRede : SistemaLocalLocal;
    return {};
}

bool GravarDadosConfiguracao(const QString& arquivo, const DadosConfiguracao& dados)
{
    IniFile ini(arquivo);
    // An existing file is loaded so its other lines are written back unchanged. One that exists
    // but cannot be read returns false rather than being replaced by these five keys alone. A
    // missing file starts empty.
    if (ini.exists() && !ini.load())
        return false;
    ini.setValue("DB", "USER_NAME", dados.usuario.trimmed());
    ini.setValue("DB", "PASSWORD", dados.senha.trimmed());
    ini.setValue("DB", "PATH", dados.caminho.trimmed());
    ini.setValue("DB", "IP", dados.servidor.trimmed());
    ini.setValue("CONFIGURACAO", "SISTEMALOCAL", QString::number(dados.rede ? SistemaLocalRede : SistemaLocalLocal));
    return ini.save();
}
