/*
 * Runs the ordered schema-upgrade steps and decides whether an upgrade, and a backup before it,
 * must happen. montarPassos builds the step list once, and PassosAtualizacao keeps it.
 * AtualizadorBanco::Executar runs each step whose version is above the version read. For each one
 * it commits the step's reference-database work, then writes the step's version into TB_CONTROLE
 * of the main database and commits that. DecidirAtualizacao reads that version, and
 * IniciarBackupPreAtualizacao starts a backup named after it.
 */
#include "session/AtualizacaoBanco.h"

#include "session/ConexaoBanco.h"
#include "session/DMQIRO01.h"
#include "data/Connection.h"
#include "schema/Schema.h"

#include <QDir>

namespace {

// For example, 2001 gives "2001", 2016 gives "20.16" and 2030 gives "20.30", since 2030/100 is 20
// and 2030%100 is 30 padded to two digits.
QString linhaVersao(int versao)
{
    // From 2016 on the version is written as the program shows it: "20.16".
    const QString texto = versao >= 2016 ? QStringLiteral("%1.%2").arg(versao / 100).arg(versao % 100, 2, 10, QLatin1Char('0'))
                                         : QString::number(versao);
    return QStringLiteral("-> ALTERANDO O BANCO PARA VERSÃO ") + texto;
}

// Adds a message, or sets its text when an earlier attempt already added it.
void gravarMensagem(db::Connection& ref, int codigo, const QString& texto)
{
    const db::Params params{{"COD", codigo}, {"DESCR", texto}};
    // Counting first means that rerunning a step whose reference work was already committed
    // updates the row instead of inserting a duplicate CO_MENSAGEM.
    if (ref.selectValue("SELECT COUNT(*) FROM TB_MENSAGEM WHERE CO_MENSAGEM=:COD", {{"COD", codigo}}).toInt() > 0)
        ref.execute("UPDATE TB_MENSAGEM SET DS_MENSAGEM=:DESCR WHERE CO_MENSAGEM=:COD", params);
    else
        ref.execute("INSERT INTO TB_MENSAGEM (CO_MENSAGEM, DS_MENSAGEM) VALUES (:COD,:DESCR)", params);
}

std::vector<PassoAtualizacao> montarPassos()
{
    std::vector<PassoAtualizacao> passos;
    // A step with no work: running it only writes its version and logs its single line.
    auto simples = [&](int versao) { passos.push_back({versao, {}, {linhaVersao(versao)}}); };

    simples(2000);
    passos.push_back({2001,
                      [](db::Connection& ref) {
                          gravarMensagem(ref, 22, QStringLiteral("CID SECUNDÁRIO IGUAL AO CID PRINCIPAL"));
                          // The update writes fixed values, so running it again leaves the same
                          // result.
                          ref.execute("UPDATE TB_PROCEDIMENTO SET QT_MAXIMA=:QTD, QT_DIAS=:DIAS, QT_PONTOS=:PTS, VL_SA=:VLA, "
                                      "VL_SH=:VLH, VL_SP=:VLP WHERE TP_ZYV=:TIPO",
                                      {{"QTD", 9999}, {"DIAS", 9999}, {"PTS", 0}, {"VLA", 0}, {"VLH", 0}, {"VLP", 0}, {"TIPO", "N"}});
                      },
                      {QStringLiteral("-> CRIADA MENSAGEM CÓDIGO 22"), linhaVersao(2001)}});
    passos.push_back({2010,
                      [](db::Connection& ref) {
                          // The table check lets the step run again after its table was committed
                          // in an earlier, failed attempt.
                          if (ref.tableExists(QStringLiteral("RL_PROCEDIMENTO_DETALHE")))
                              return;
                          for (const QString& ddl : db::procedureDetailTable())
                              ref.execute(ddl);
                      },
                      {QStringLiteral("-> CRIADA TABELA PROCEDIMENTO X DETALHE"), linhaVersao(2010)}});
    for (int v : {2011, 2012, 2013, 2014, 2015, 2016, 2017, 2018, 2020, 2021, 2022, 2023, 2024, 2025, 2026})
        simples(v);
    passos.push_back({2027,
                      [](db::Connection& ref) {
                          gravarMensagem(ref, 23, QStringLiteral("INFORMAÇÃO NÃO ENCONTRADA"));
                          ref.execute("UPDATE TB_MENSAGEM SET DS_MENSAGEM=:DESCR WHERE CO_MENSAGEM=:COD",
                                      {{"DESCR", QStringLiteral("PROCEDIMENTO INCOMPATÍVEL COM MODALIDADE. VERIFIQUE A TABELA DA CMPT")},
                                       {"COD", 14}});
                      },
                      {QStringLiteral("-> TABELA DE MENSAGEM ATUALIZADA"), linhaVersao(2027)}});
    simples(2028);
    passos.push_back({2029,
                      [](db::Connection& ref) {
                          for (const char* coluna : {"VL_SA", "VL_SH", "VL_SP"})
                              ref.execute(QStringLiteral("ALTER TABLE TB_PROCEDIMENTO ALTER %1 TYPE NUMERIC (15,2)").arg(QLatin1String(coluna)));
                      },
                      {QStringLiteral("-> TABELA DE PROCEDIMENTO ATUALIZADA"), linhaVersao(2029)}});
    for (int v : {2030, 2031, 2032, 2033})
        simples(v);
    return passos;
}

} // namespace

const std::vector<PassoAtualizacao>& PassosAtualizacao()
{
    // The function-local static is built on first use only, and C++ makes that first
    // initialization thread-safe.
    static const std::vector<PassoAtualizacao> passos = montarPassos();
    return passos;
}

AtualizadorBanco::AtualizadorBanco(db::Connection& principal, db::Connection& referencia)
    : principal_(principal)
    , referencia_(referencia)
{
}

// Steps at or below versaoLida are skipped. For example, versaoLida 2027 runs 2028 through 2033.
// The reference work commits before the main version update, so a failure in between leaves that
// work committed while the version stays behind. That is why each step's work must tolerate
// running again. Log lines are written only after the step's commit.
bool AtualizadorBanco::Executar(int versaoLida, const Log& log)
{
    erro_.clear();
    for (const PassoAtualizacao& passo : PassosAtualizacao()) {
        if (versaoLida >= passo.versao)
            continue;
        try {
            principal_.transaction().ensureStarted();
            if (passo.trabalho) {
                referencia_.transaction().ensureStarted();
                passo.trabalho(referencia_);
                referencia_.transaction().commit();
            }
            principal_.execute("UPDATE TB_CONTROLE SET NU_VERSAO_SISTEMA = :VERSAO", {{"VERSAO", QString::number(passo.versao)}});
            principal_.transaction().commit();
        } catch (const std::exception& e) {
            // Whatever failed, nothing of the step may stay for a later commit to keep.
            const auto* banco = dynamic_cast<const db::Error*>(&e);
            // A database error's own text is preferred over what().
            erro_ = banco ? banco->text() : QString::fromLocal8Bit(e.what());
            // Both transactions are rolled back, and any rollback error is swallowed so erro_
            // keeps the original failure.
            for (db::Connection* c : {&principal_, &referencia_}) {
                try {
                    c->transaction().rollback();
                } catch (const db::Error&) {
                }
            }
            return false;
        }
        for (const QString& linha : passo.linhas)
            log(linha);
    }
    return true;
}

// A version that cannot be read or is not a number makes the upgrade necessary but never triggers
// a backup. For example, " 2027 " trims to 2027, which is below 2033, so an upgrade is needed. A
// backup is added only when SistemaLocal is SistemaLocalLocal.
DecisaoAtualizacao DecidirAtualizacao(TDMQIRO01& dm)
{
    DecisaoAtualizacao d;
    bool numero = false;
    int versao = 0;
    try {
        d.versaoLida = dm.QryControle()["NU_VERSAO_SISTEMA"].toString().trimmed();
        versao = d.versaoLida.toInt(&numero);
    } catch (const db::Error&) {
        numero = false;
    }
    d.necessaria = !numero || versao < db::CurrentSchemaVersion;
    d.backupAntes = d.necessaria && numero && dm.SistemaLocal == SistemaLocalLocal;
    return d;
}

std::unique_ptr<BackupEmSegundoPlano> IniciarBackupPreAtualizacao(TDMQIRO01& dm, const QString& versaoAtual)
{
    CopiaSeguranca(dm).LimparBackupsInterrompidos({});
    // For example, version " 2027" gives BACKUP_QIRO01_2027.GBK in PastaSistema, with native
    // separators.
    const QString destino = QDir::toNativeSeparators(
        QDir(dm.PastaSistema).filePath(QStringLiteral("BACKUP_QIRO01_") + versaoAtual.trimmed() + QStringLiteral(".GBK")));
    return BackupEmSegundoPlano::Iniciar(dm, destino);
}
