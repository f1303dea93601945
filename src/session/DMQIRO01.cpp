/*
 * Reads the run's settings and opens the two connections. LerConfiguracao fills the public
 * settings from QIRO01.ibb through IniFile, or from the first-start values when the file is
 * absent. ConectarBancos then opens both connections with Servidor, Usuario, Senha and
 * SistemaLocal, so it must come after LerConfiguracao. On failure it records Firebird's text, the
 * reason in the user's words and whether another engine holds the files; the next success clears
 * all three. QryControle and AtualizarEstabelecimento read their rows from the main connection, so
 * it must be open.
 */
#include "session/DMQIRO01.h"

#include "session/ConexaoBanco.h"
#include "session/IniFile.h"
#include "rules/Convencoes.h"
#include "rules/UFuncoes.h"

#include "SenhaRemessa.h"

#include <QDir>
#include <cerrno>
#include <ibase.h>

#ifndef QIRO_SENHA_PADRAO
#error "QIRO_SENHA_PADRAO is set by the build"
#endif

// cleanPath drops a trailing separator, so "/opt/qiro/" becomes "/opt/qiro" before any filePath
// join. SenhaArquivoRemessa starts as the build's value and LerConfiguracao may replace it.
TDMQIRO01::TDMQIRO01(const QString& pastaSistema)
    : PastaSistema(QDir::cleanPath(pastaSistema)), SenhaArquivoRemessa(QStringLiteral(QIRO_SENHA_REMESSA))
{
}

QString TDMQIRO01::ArquivoConfiguracao() const
{
    return QDir(PastaSistema).filePath(QStringLiteral("QIRO01.ibb"));
}

QString TDMQIRO01::CaminhoPadrao(const QString& pastaSistema)
{
    return QDir::toNativeSeparators(QDir(pastaSistema).filePath(QStringLiteral("BANCO/QIRO01.FDB")));
}

QString TDMQIRO01::UsuarioPadrao()
{
    return QStringLiteral("SYSDBA");
}

QString TDMQIRO01::SenhaPadrao()
{
    return QStringLiteral(QIRO_SENHA_PADRAO);
}

UFuncoes::Aviso TDMQIRO01::LerConfiguracao(bool gravarPrimeiroInicio)
{
    UFuncoes::Aviso aviso;
    aviso.titulo = QStringLiteral("ERRO");
    aviso.tipo = TipoMensagem::Erro;
    IniFile ini(ArquivoConfiguracao());
    // Only whether the file exists decides a first start: a file that exists but fails to load is
    // not one, and keeps PrimeiroInicio() false.
    primeiroInicio_ = !ini.exists();
    if (primeiroInicio_) {
        // The defaults go into the in-memory lines even when nothing is saved, so the reads below
        // return them either way.
        ini.setValue("DB", "PATH", CaminhoPadrao(PastaSistema));
        ini.setValue("DB", "USER_NAME", UsuarioPadrao());
        ini.setValue("DB", "PASSWORD", SenhaPadrao());
        ini.setValue("DB", "IP", "localhost");
        ini.setValue("CONFIGURACAO", "EXIBIR", "1");
        ini.setValue("CONFIGURACAO", "SISTEMALOCAL", "0");
        // A failed save only fills the warning; the values written above still stand for this run.
        if (gravarPrimeiroInicio && !ini.save())
            aviso.texto = QStringLiteral("NÃO FOI POSSÍVEL CRIAR O ARQUIVO DE CONFIGURAÇÃO %1!")
                              .arg(QDir::toNativeSeparators(ini.path()));
    } else if (!ini.load()) {
        aviso.texto = QStringLiteral("NÃO FOI POSSÍVEL LER O ARQUIVO DE CONFIGURAÇÃO %1!\r\nSERÃO USADOS OS VALORES PADRÃO.")
                          .arg(QDir::toNativeSeparators(ini.path()));
    }
    // Each key falls back on its own, so a file that lacks only USER_NAME still keeps its PATH.
    CaminhoBanco = ini.value("DB", "PATH", QDir::toNativeSeparators(QDir(PastaSistema).filePath(QStringLiteral("BANCO/FDB"))));
    Usuario = ini.value("DB", "USER_NAME", UsuarioPadrao());
    Senha = ini.value("DB", "PASSWORD", SenhaPadrao());
    Servidor = ini.value("DB", "IP", "localhost");
    // EXIBIR "0" gives false and "1" gives true; a missing or non-numeric value leaves it true.
    Exibir = ini.boolValue("CONFIGURACAO", "EXIBIR", true);
    SistemaLocal = ini.intValue("CONFIGURACAO", "SISTEMALOCAL", SistemaLocalLocal);
    // The secretariat's archive password: the build's value unless an installation was told another.
    SenhaArquivoRemessa = ini.value("REMESSA", "SENHA_ARQUIVO", SenhaArquivoRemessa);
    return aviso;
}

QString TDMQIRO01::dicaDeCriacao(const db::Error& erro, const QString& caminhoBanco) const
{
    // The hint applies only to a Local installation whose database file does not exist (an I/O
    // error whose OS error is ENOENT). Every other failure gets an empty hint, which leaves the
    // reason unchanged.
    if (SistemaLocal != SistemaLocalLocal || !erro.has(isc_io_error) || erro.osError() != ENOENT)
        return {};
    // The program never creates a database; an installation gets its pair from qiro01-setup, which
    // makes them in the BANCO folder of the folder it is given.
    const QDir banco(PastaDoBanco(caminhoBanco, SistemaLocal, PastaSistema));
    // For a database folder such as /srv/qiro/BANCO, the installation folder is /srv/qiro. A
    // folder with any other name leaves it empty, which picks the generic hint.
    const QString instalacao = banco.dirName() == QLatin1String("BANCO") ? QDir::cleanPath(banco.filePath(QStringLiteral(".."))) : QString();
    return instalacao.isEmpty() ? QStringLiteral(" OS BANCOS DE UMA INSTALAÇÃO NOVA SÃO CRIADOS POR qiro01-setup --pasta DIR, NA PASTA DIR/BANCO.")
                                : QStringLiteral(" PARA CRIAR OS BANCOS DESSA INSTALAÇÃO: qiro01-setup --pasta %1").arg(QDir::toNativeSeparators(instalacao));
}

bool TDMQIRO01::ConectarBancos(const QString& caminhoBanco)
{
    try {
        // The server name that AbrirBancos returns is kept only when both connections opened; on a
        // throw it keeps its previous value.
        servidorConectado_ = AbrirBancos(qiro01Tabs_, qiro01_, Servidor, caminhoBanco, SistemaLocal, PastaSistema, Usuario, Senha);
    } catch (const db::Error& e) {
        ultimoErroConexao_ = e.text();
        motivoFalhaConexao_ = ::MotivoFalhaConexao(e) + dicaDeCriacao(e, caminhoBanco);
        // The dynamic_cast tells the busy-files case apart from every other db::Error;
        // FalhaPorBancoOcupado() reports it.
        bancoOcupado_ = dynamic_cast<const BancoOcupado*>(&e) != nullptr;
        // Closes whichever connection had already opened, so Conectado() is false after any
        // failure.
        DesconectarBancos();
        return false;
    }
    ultimoErroConexao_.clear();
    motivoFalhaConexao_.clear();
    bancoOcupado_ = false;
    // Both fields come from one instant, so the date always matches the moment.
    MomentoConexao = QDateTime::currentDateTime();
    DataConexao = MomentoConexao.date();
    return true;
}

void TDMQIRO01::DesconectarBancos()
{
    // Each connection is closed in its own try, so a failing close of one still lets the other
    // close.
    for (db::Connection* c : {&qiro01_, &qiro01Tabs_}) {
        try {
            c->close();
        } catch (const db::Error&) {
            // The attachment is gone either way.
        }
    }
}

bool TDMQIRO01::ConexaoAtiva()
{
    // Conectado() only checks the open flags; alive() asks each connection whether it still
    // answers, and the && stops at the first one that does not.
    return Conectado() && qiro01Tabs_.alive() && qiro01_.alive();
}

QString TDMQIRO01::ArquivoPrincipalNoServidor() const
{
    return CaminhoNoServidor(qiro01_.params().database, servidorConectado_);
}

db::Row TDMQIRO01::QryControle()
{
    const std::optional<db::Row> row = qiro01_.selectOne(QStringLiteral("SELECT * FROM TB_CONTROLE"));
    // An empty TB_CONTROLE becomes a db::Error rather than an empty row, so the start-up stops on
    // it.
    if (!row)
        throw db::Error(QStringLiteral("TB_CONTROLE sem registro"));
    return *row;
}

bool TDMQIRO01::AtualizarEstabelecimento()
{
    const std::optional<db::Row> row = qiro01_.selectOne(QStringLiteral("SELECT * FROM TB_ESTABELECIMENTO"));
    // With no row, both fields are cleared, so an establishment read earlier does not linger.
    VrakEstabelecimento = row ? (*row)["CO_VRAK"].toString() : QString();
    NomeEstabelecimento = row ? (*row)["NO_ESTABELECIMENTO"].toString() : QString();
    return row.has_value();
}

int TDMQIRO01::ClassificarErroBanco(const QString& texto) const
{
    return db::ClassificarErroBanco(texto);
}
