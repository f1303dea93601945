// The monthly procedure-table import (ImportarTabelaUnificada) on an archive of realistic size,
// against Firebird loading the same kept rows itself: the seven members declared as EXTERNAL FILE
// tables and copied with INSERT ... SELECT under the same filters, then the same three closing
// cleanups, all in one transaction. Each run gets a fresh pair of databases with the program's
// schema and indexes; the last pair of each side is compared row by row, so a fast import that
// loads the wrong thing does not pass.
//
// Then the resident memory of each side during a load of the archive and of one twice its size,
// each in a process of its own: a load that holds a member (or its rows) in memory grows with the
// archive, the engine's own share does not.
//
// External tables are off unless the engine's configuration allows them (ExternalFileAccess): the
// embedded engine runs from a root folder of its own (the FIREBIRD variable) whose firebird.conf
// says "ExternalFileAccess = Restrict <the benchmark's temporary folder>".
//
// Environment:
//   QIRO_BENCH_REPETICOES   runs of each side (default 3; the best of each is compared)
//   QIRO_BENCH_TUP_ARQUIVO  an archive to load instead of the generated one (its lines must have the
//                           published widths, which the external tables need)
//   QIRO_BENCH_TUP_ANTERIORES  competences already loaded before the measured one (default 0): with
//                           23 the load lands on the two years of tables of a real installation
//   QIRO_BENCH_TUP_MEMORIA  0 skips the memory runs

#include "data/Query.h"
#include "reference/DescompactarArquivo.h"
#include "reference/ImportarTabelaUnificada.h"
#include "support/TestDatabases.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <limits>
#include <thread>

#ifndef QIRO_SOURCE_DIR
#error "QIRO_SOURCE_DIR must name the source tree (the sample generator lives there)"
#endif

namespace {

const char* const motorInstalado = "/usr/lib/x86_64-linux-gnu/firebird/3.0";
const double limiteRazao = 2.0;
// What the load itself may add to the resident memory between the archive and one twice its size,
// beyond what the engine adds for the same rows.
const double limiteMemoriaMiB = 8.0;

int inteiroDoAmbiente(const char* nome, int padrao)
{
    bool ok = false;
    const int n = qEnvironmentVariable(nome).toInt(&ok);
    return ok && n >= 0 ? n : padrao;
}

// --- Memory --------------------------------------------------------------------------------------

double memoriaAtualMiB()
{
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    long total = 0, residente = 0;
    const int lidos = std::fscanf(f, "%ld %ld", &total, &residente);
    std::fclose(f);
    return lidos == 2 ? double(residente) * 4096.0 / (1024.0 * 1024.0) : 0;
}

// The highest resident memory seen while it lives, read every millisecond.
class PicoMemoria
{
public:
    PicoMemoria() : pico_(memoriaAtualMiB()), leitor_([this] {
          while (!parar_) {
              pico_ = std::max(pico_.load(), memoriaAtualMiB());
              std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
      })
    {
    }
    ~PicoMemoria() { terminar(); }
    double terminar()
    {
        if (leitor_.joinable()) {
            parar_ = true;
            leitor_.join();
            pico_ = std::max(pico_.load(), memoriaAtualMiB());
        }
        return pico_;
    }

private:
    std::atomic<double> pico_;
    std::atomic<bool> parar_{false};
    std::thread leitor_;
};

// --- The engine's root folder and the archives ----------------------------------------------------

class Ambiente
{
public:
    static Ambiente& instancia()
    {
        static Ambiente a;
        return a;
    }

    // The engine reads its configuration once, when first used: call before anything touches it.
    // A child process inherits the variable and uses the same root.
    void configurarMotor()
    {
        if (!qEnvironmentVariableIsEmpty("QIRO_BENCH_TUP_RAIZ"))
            return;
        const QString raiz = temp_.filePath("firebird");
        QDir().mkpath(raiz);
        for (const char* item : {"plugins", "firebird.msg", "plugins.conf"})
            QFile::link(QDir(motorInstalado).filePath(item), QDir(raiz).filePath(item));
        // Character sets are loaded only from inside the root folder itself.
        QDir().mkpath(QDir(raiz).filePath("intl"));
        for (const QFileInfo& f : QDir(QDir(motorInstalado).filePath("intl")).entryInfoList(QDir::Files))
            QFile::copy(f.canonicalFilePath(), QDir(raiz).filePath("intl/" + f.fileName()));
        QFile(QDir(raiz).filePath("databases.conf")).open(QIODevice::WriteOnly);
        QFile conf(QDir(raiz).filePath("firebird.conf"));
        conf.open(QIODevice::WriteOnly);
        conf.write(QStringLiteral("ExternalFileAccess = Restrict %1\n").arg(temp_.path()).toUtf8());
        conf.close();
        qputenv("FIREBIRD", QFile::encodeName(raiz));
        qputenv("QIRO_BENCH_TUP_RAIZ", QFile::encodeName(temp_.path()));
    }

    // The folder every external file must lie in (shared with the child processes).
    QString pastaPermitida() const
    {
        const QString herdada = qEnvironmentVariable("QIRO_BENCH_TUP_RAIZ");
        return herdada.isEmpty() ? temp_.path() : herdada;
    }

    QString novaPasta(const QString& prefixo)
    {
        const QString p = QDir(pastaPermitida()).filePath(QStringLiteral("%1-%2-%3").arg(prefixo).arg(QCoreApplication::applicationPid()).arg(++pastas_));
        QDir().mkpath(p);
        return p;
    }

    // The archive of realistic size (scale 1 or 2) written by the sample generator.
    QString arquivoGerado(double escala)
    {
        const QString pasta = novaPasta(QStringLiteral("arquivo"));
        QProcess python;
        python.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        python.start(QStringLiteral("python3"),
                     {QStringLiteral(QIRO_SOURCE_DIR "/samples/tabela_unificada/gerar_tup.py"), QStringLiteral("--grande"),
                      pasta, QStringLiteral("--escala"), QString::number(escala)});
        if (!python.waitForFinished(300000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
            return {};
        const QStringList linhas = QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        return linhas.isEmpty() ? QString() : linhas.last().trimmed();
    }

private:
    Ambiente() = default;
    QTemporaryDir temp_{QDir::temp().filePath(QStringLiteral("qiro01-bench-tup-XXXXXX"))};
    int pastas_ = 0;
};

// --- Firebird's own bulk load ----------------------------------------------------------------------

// RemoverAcentos as SQL, so that both sides store the same names.
QString semAcentoSql(const QString& expressao)
{
    static const struct
    {
        const char16_t* de;
        char16_t para;
    } trocas[] = {
        {u"ÀÁÂÃÄàáâã", u'A'}, {u"Çç", u'C'}, {u"ÈÉÊËèéê", u'E'}, {u"ÌÍÎÏìíî", u'I'},
        {u"Ñ", u'N'}, {u"ÒÓÔÕÖòóôõ", u'O'}, {u"ÙÚÛÜùúû", u'U'},
    };
    QString r = expressao;
    for (const auto& t : trocas)
        for (const QChar c : QStringView(t.de))
            r = QStringLiteral("REPLACE(%1, '%2', '%3')").arg(r, QString(c), QString(QChar(t.para)));
    return QStringLiteral("UPPER(%1)").arg(r);
}

const QString filtroProcedimento = QStringLiteral(
    "(SUBSTRING(CO FROM 1 FOR 2) IN ('02', '03', '04', '05') OR SUBSTRING(CO FROM 1 FOR 4) IN ('0101', '0701'))");

struct Membro
{
    const char* arquivo;
    const char* tabelaExterna;
    QString colunas; // fixed-width fields and the CR LF
    int largura;     // bytes of a line, CR LF included
};

std::vector<Membro> membrosExternos(const QString& competencia)
{
    const int v = competencia >= QStringLiteral("202506") ? 12 : 10;
    return {
        {"tb_procedimento.txt", "EXT_PROCEDIMENTO",
         QStringLiteral("CO CHAR(10), NOME CHAR(250), COMPLEXIDADE CHAR(1), SEXO CHAR(1), QT_MAXIMA CHAR(4), QT_DIAS CHAR(4),"
                        " QT_PONTOS CHAR(4), IDADE_MINIMA CHAR(4), IDADE_MAXIMA CHAR(4), VL_SH CHAR(%1), VL_SA CHAR(%1),"
                        " VL_SP CHAR(%1), FINANCIAMENTO CHAR(2), RUBRICA CHAR(6), OUTRO CHAR(4), CMPT CHAR(6), FIM CHAR(2)")
             .arg(v),
         282 + 3 * v + 18 + 2},
        {"tb_cid.txt", "EXT_CID", QStringLiteral("CO CHAR(4), DS CHAR(100), AGRAVO CHAR(1), SEXO CHAR(1), INDICACAO CHAR(1), FIM CHAR(2)"), 109},
        {"tb_registro.txt", "EXT_REGISTRO", QStringLiteral("CO CHAR(2), DS CHAR(50), FIM CHAR(2)"), 54},
        {"rl_procedimento_cid.txt", "EXT_PROCEDIMENTO_CID",
         QStringLiteral("CO CHAR(10), CID CHAR(4), PRINCIPAL CHAR(1), CMPT CHAR(6), FIM CHAR(2)"), 23},
        {"rl_procedimento_modalidade.txt", "EXT_PROCEDIMENTO_MODALIDADE",
         QStringLiteral("CO CHAR(10), MODALIDADE CHAR(2), CMPT CHAR(6), FIM CHAR(2)"), 20},
        {"rl_procedimento_registro.txt", "EXT_PROCEDIMENTO_REGISTRO",
         QStringLiteral("CO CHAR(10), REGISTRO CHAR(2), CMPT CHAR(6), FIM CHAR(2)"), 20},
        {"rl_procedimento_detalhe.txt", "EXT_PROCEDIMENTO_DETALHE",
         QStringLiteral("CO CHAR(10), DETALHE CHAR(3), CMPT CHAR(6), FIM CHAR(2)"), 21},
    };
}

// The INSERT ... SELECT of each member; `cmpt` is the competence expression (the line's own, or a
// constant when earlier competences are made from the same files).
QStringList cargasExternas(const QString& cmpt)
{
    return {
        QStringLiteral("INSERT INTO TB_PROCEDIMENTO (CO_PROCEDIMENTO, NO_PROCEDIMENTO, TP_COMPLEXIDADE, TP_SEXO, QT_MAXIMA,"
                       " QT_DIAS, QT_PONTOS, IDADE_MINIMA, IDADE_MAXIMA, VL_SA, VL_SH, VL_SP, CMPT_INICIAL, CMPT_FINAL,"
                       " CO_FINANCIAMENTO, CO_RUBRICA, TP_ZYV)"
                       " SELECT TRIM(CO), %1, TRIM(COMPLEXIDADE), TRIM(SEXO), CAST(QT_MAXIMA AS SMALLINT),"
                       " CAST(QT_DIAS AS SMALLINT), CAST(QT_PONTOS AS SMALLINT), CAST(IDADE_MINIMA AS SMALLINT),"
                       " CAST(IDADE_MAXIMA AS SMALLINT), CAST(VL_SA AS BIGINT) * 0.01, CAST(VL_SH AS BIGINT) * 0.01,"
                       " CAST(VL_SP AS BIGINT) * 0.01, %2, %2, TRIM(FINANCIAMENTO), TRIM(RUBRICA), 'S'"
                       " FROM EXT_PROCEDIMENTO WHERE %3")
            .arg(semAcentoSql(QStringLiteral("TRIM(NOME)")), cmpt, filtroProcedimento),
        QStringLiteral("INSERT INTO TB_CID (CO_CID, DS_CID, TP_SEXO, CO_AGRAVO, CO_INDICACAO)"
                       " SELECT TRIM(CO), %1, TRIM(SEXO), TRIM(AGRAVO), TRIM(INDICACAO) FROM EXT_CID")
            .arg(semAcentoSql(QStringLiteral("TRIM(DS)"))),
        QStringLiteral("INSERT INTO TB_REGISTRO (CO_REGISTRO, DS_REGISTRO) SELECT TRIM(CO), %1 FROM EXT_REGISTRO"
                       " WHERE CO IN ('01', '02', '03', '06')")
            .arg(semAcentoSql(QStringLiteral("TRIM(DS)"))),
        QStringLiteral("INSERT INTO RL_PROCEDIMENTO_CID (CO_PROCEDIMENTO, CO_CID, CMPT_INICIAL, CMPT_FINAL, ST_PRINCIPAL)"
                       " SELECT TRIM(CO), TRIM(CID), %1, %1, TRIM(PRINCIPAL) FROM EXT_PROCEDIMENTO_CID WHERE %2")
            .arg(cmpt, filtroProcedimento),
        QStringLiteral("INSERT INTO RL_PROCEDIMENTO_MODALIDADE (CO_PROCEDIMENTO, CO_MODALIDADE, CMPT_INICIAL, CMPT_FINAL)"
                       " SELECT TRIM(CO), MODALIDADE, %1, %1 FROM EXT_PROCEDIMENTO_MODALIDADE"
                       " WHERE %2 AND MODALIDADE IN ('01', '02')")
            .arg(cmpt, filtroProcedimento),
        QStringLiteral("INSERT INTO RL_PROCEDIMENTO_REGISTRO (CO_PROCEDIMENTO, CO_REGISTRO, CMPT_INICIAL, CMPT_FINAL)"
                       " SELECT TRIM(CO), REGISTRO, %1, %1 FROM EXT_PROCEDIMENTO_REGISTRO"
                       " WHERE %2 AND REGISTRO IN ('01', '02', '03', '06')")
            .arg(cmpt, filtroProcedimento),
        QStringLiteral("INSERT INTO RL_PROCEDIMENTO_DETALHE (CO_PROCEDIMENTO, CO_DETALHE, CMPT_INICIAL, CMPT_FINAL)"
                       " SELECT TRIM(CO), DETALHE, %1, %1 FROM EXT_PROCEDIMENTO_DETALHE WHERE %2 AND DETALHE = '048'")
            .arg(cmpt, filtroProcedimento),
    };
}

// The secondary indexes of the loaded tables (the keys cannot be switched off).
const char* const indicesSecundarios[] = {
    "IX_PROCEDIMENTO_CMPT", "IX_PROCEDIMENTO_NOME", "IX_RL_PROCEDIMENTO_CID", "IX_RL_PROCEDIMENTO_CID_CMPT",
    "IX_RL_PROCEDIMENTO_CID_VIGENCIA", "IX_RL_PROCEDIMENTO_MODALIDADE", "IX_RL_PROC_MODALIDADE_CMPT",
    "IX_RL_PROCEDIMENTO_REGISTRO", "IX_RL_PROC_REGISTRO_CMPT",
};

QString literal(const QString& texto)
{
    return u'\'' + QString(texto).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// An external table reads records of one fixed size: a member whose lines have another width (an
// archive of another layout) would be cut in the wrong places. False, with the reason, when a member
// extracted in `pasta` is missing or its lines are not of the published width.
bool largurasPublicadas(const QString& pasta, const QString& competencia, QString& erro)
{
    for (const Membro& m : membrosExternos(competencia)) {
        QFile f(QDir(pasta).filePath(QString::fromLatin1(m.arquivo)));
        if (!f.open(QIODevice::ReadOnly)) {
            erro = QStringLiteral("%1 não foi extraído").arg(m.arquivo);
            return false;
        }
        const QByteArray primeira = f.readLine();
        if (primeira.size() != m.largura || f.size() % m.largura != 0) {
            erro = QStringLiteral("%1: linhas de %2 bytes (as tabelas externas leem %3)").arg(m.arquivo).arg(primeira.size()).arg(m.largura);
            return false;
        }
    }
    return true;
}

// Declares the members of `pasta` as external tables (the files need not exist yet: an external
// table opens its file when it is read).
void declararExternas(db::Connection& tabs, const QString& pasta, const QString& competencia)
{
    for (const Membro& m : membrosExternos(competencia))
        tabs.executeDefinition(QStringLiteral("CREATE TABLE %1 EXTERNAL FILE %2 (%3)")
                                   .arg(m.tabelaExterna, literal(QDir(pasta).filePath(QString::fromLatin1(m.arquivo))), m.colunas));
}

struct TemposCarga
{
    double extrair = 0, apagar = 0, carregar = 0, limpar = 0, reconstruir = 0, total = 0;
};

// Firebird's whole run for the archive: extraction, deletes (committed), loads and cleanups in one
// transaction, the control competence. With `desligarIndices` the secondary indexes are off during
// the loads and rebuilt before the cleanups (the rebuild is timed).
TemposCarga cargaFirebird(const QString& arquivo, db::Connection& tabs, db::Connection& principal, bool desligarIndices)
{
    TemposCarga t;
    const QString competencia = CompetenciaTabelaUnificada(QFileInfo(arquivo).fileName());
    const QString pasta = Ambiente::instancia().novaPasta(QStringLiteral("externa"));
    declararExternas(tabs, pasta, competencia);
    if (desligarIndices)
        for (const char* indice : indicesSecundarios)
            tabs.executeDefinition(QStringLiteral("ALTER INDEX %1 INACTIVE").arg(QLatin1String(indice)));

    QElapsedTimer total, parte;
    total.start();
    parte.start();
    QString erro;
    if (!ExtrairMembros(arquivo, pasta, MembrosTabelaUnificada(), &erro) || !largurasPublicadas(pasta, competencia, erro))
        throw db::Error(QStringLiteral("extração: %1").arg(erro));
    t.extrair = parte.nsecsElapsed() / 1e9;

    parte.restart();
    {
        db::Transaction tr(tabs);
        for (const QString& sql : ExclusoesTabelaUnificada()) {
            db::Query q(tabs, tr, sql);
            if (q.hasParameter(QStringLiteral("CMPT")))
                q.bind(QStringLiteral("CMPT"), competencia);
            q.execute();
        }
        tr.commit();
    }
    t.apagar = parte.nsecsElapsed() / 1e9;

    db::Transaction tr(tabs);
    parte.restart();
    for (const QString& sql : cargasExternas(QStringLiteral("CMPT"))) {
        db::Query q(tabs, tr, sql);
        q.execute();
    }
    t.carregar = parte.nsecsElapsed() / 1e9;
    if (desligarIndices) {
        // Index definition changes wait for the loading transaction: commit it, as a bulk loader must.
        tr.commit();
        parte.restart();
        for (const char* indice : indicesSecundarios)
            tabs.executeDefinition(QStringLiteral("ALTER INDEX %1 ACTIVE").arg(QLatin1String(indice)));
        t.reconstruir = parte.nsecsElapsed() / 1e9;
        tr.start();
    }
    parte.restart();
    for (const QString& sql : LimpezasTabelaUnificada()) {
        db::Query q(tabs, tr, sql);
        q.bind(QStringLiteral("CMPT"), competencia);
        q.execute();
    }
    t.limpar = parte.nsecsElapsed() / 1e9;
    principal.execute(QStringLiteral("UPDATE TB_CONTROLE SET DT_CMPT_TUP = :CMPT"), {{QStringLiteral("CMPT"), competencia}});
    principal.transaction().commit();
    tr.commit();
    t.total = total.nsecsElapsed() / 1e9;
    return t;
}

// --- Earlier competences -----------------------------------------------------------------------------

QString competenciaAnterior(const QString& competencia, int meses)
{
    int ano = competencia.left(4).toInt(), mes = competencia.mid(4, 2).toInt() - meses;
    while (mes < 1) {
        mes += 12;
        --ano;
    }
    return QStringLiteral("%1%2").arg(ano, 4, 10, QLatin1Char('0')).arg(mes, 2, 10, QLatin1Char('0'));
}

// A reference database holding `quantas` competences before the archive's, each a copy of the
// archive's rows (loaded as the import leaves them), with its index statistics refreshed.
QString baseComAnteriores(const QString& arquivo, int quantas)
{
    static QString pronta;
    if (!pronta.isEmpty() || quantas == 0)
        return pronta;
    QElapsedTimer relogio;
    relogio.start();
    const QString competencia = CompetenciaTabelaUnificada(QFileInfo(arquivo).fileName());
    const QString pasta = Ambiente::instancia().novaPasta(QStringLiteral("anteriores"));
    const TestDatabases bancos;
    QString erro;
    if (!ExtrairMembros(arquivo, pasta, MembrosTabelaUnificada(), &erro) || !largurasPublicadas(pasta, competencia, erro))
        throw db::Error(erro);
    {
        auto tabs = bancos.openReference();
        declararExternas(*tabs, pasta, competencia);
        const QStringList cargas = cargasExternas(QStringLiteral(":CMPT"));
        for (int k = quantas; k >= 1; --k) {
            const QString cmpt = competenciaAnterior(competencia, k);
            db::Transaction tr(*tabs);
            for (int i = 0; i < cargas.size(); ++i) {
                if (i == 1 || i == 2)
                    continue; // diagnoses and registration instruments hold only the last load
                db::Query q(*tabs, tr, cargas[i]);
                q.bind(QStringLiteral("CMPT"), cmpt);
                q.execute();
            }
            for (const QString& sql : LimpezasTabelaUnificada()) {
                db::Query q(*tabs, tr, sql);
                q.bind(QStringLiteral("CMPT"), cmpt);
                q.execute();
            }
            tr.commit();
        }
        for (const char* t : {"EXT_PROCEDIMENTO", "EXT_CID", "EXT_REGISTRO", "EXT_PROCEDIMENTO_CID", "EXT_PROCEDIMENTO_MODALIDADE",
                              "EXT_PROCEDIMENTO_REGISTRO", "EXT_PROCEDIMENTO_DETALHE"})
            tabs->executeDefinition(QStringLiteral("DROP TABLE %1").arg(QLatin1String(t)));
        for (const char* t : {"TB_PROCEDIMENTO", "RL_PROCEDIMENTO_CID", "RL_PROCEDIMENTO_MODALIDADE", "RL_PROCEDIMENTO_REGISTRO",
                              "RL_PROCEDIMENTO_DETALHE"})
            tabs->refreshStatistics(QString::fromLatin1(t));
    }
    pronta = QDir(Ambiente::instancia().novaPasta(QStringLiteral("anteriores-modelo"))).filePath(QStringLiteral("QIRO01TABS.FDB"));
    QFile::copy(bancos.files().reference, pronta);
    std::printf("base com %d competências anteriores preparada em %.1f s\n", quantas, relogio.nsecsElapsed() / 1e9);
    return pronta;
}

// A fresh pair of databases; with earlier competences, its reference database holds them.
std::unique_ptr<TestDatabases> novosBancos(const QString& arquivo)
{
    auto bancos = std::make_unique<TestDatabases>();
    const QString modelo = baseComAnteriores(arquivo, inteiroDoAmbiente("QIRO_BENCH_TUP_ANTERIORES", 0));
    if (!modelo.isEmpty()) {
        QFile::remove(bancos->files().reference);
        QFile::copy(modelo, bancos->files().reference);
        QFile(bancos->files().reference).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    return bancos;
}

// --- The program's import ----------------------------------------------------------------------------

struct ExecucaoPrograma
{
    ResultadoTup resultado;
    QStringList registro;
    std::vector<std::pair<double, QString>> marcos; // seconds since the start, memo line that begins a step
    double segundos = 0;

    // Where the time went: each step from its memo line to the next one (the last one ends with the run).
    QString etapas() const
    {
        QStringList r;
        for (size_t i = 0; i < marcos.size(); ++i) {
            const double fim = i + 1 < marcos.size() ? marcos[i + 1].first : segundos;
            r << QStringLiteral("      %1 %2 s").arg(marcos[i].second, -44).arg(fim - marcos[i].first, 6, 'f', 2);
        }
        return r.join(u'\n');
    }
};

ExecucaoPrograma importar(const QString& arquivo, db::Connection& tabs, db::Connection& principal)
{
    ExecucaoPrograma e;
    QElapsedTimer relogio;
    AcompanhamentoTup acompanhamento;
    acompanhamento.registrar = [&e, &relogio](const QString& linha) {
        e.registro << linha;
        // The lines that open a step of the run; what follows the third cleanup is the commit, the
        // control competence and whatever else the import does before its last line.
        static const char* const inicios[] = {">> Descompactando", ">> Importação", ">> Finalizando", ">> Processo 3 - OK"};
        for (const char* inicio : inicios)
            if (linha.startsWith(QString::fromUtf8(inicio)))
                e.marcos.emplace_back(relogio.nsecsElapsed() / 1e9, linha);
    };
    relogio.start();
    e.resultado = ImportarTabelaUnificada(arquivo, tabs, principal, acompanhamento);
    e.segundos = relogio.nsecsElapsed() / 1e9;
    return e;
}

// --- Comparing the two sides --------------------------------------------------------------------------

struct TabelaComparada
{
    const char* nome;
    const char* colunas;
};

const TabelaComparada tabelas[] = {
    {"TB_PROCEDIMENTO", "CO_PROCEDIMENTO, NO_PROCEDIMENTO, TP_COMPLEXIDADE, TP_SEXO, QT_MAXIMA, QT_DIAS, QT_PONTOS,"
                        " IDADE_MINIMA, IDADE_MAXIMA, VL_SA, VL_SH, VL_SP, CMPT_INICIAL, CMPT_FINAL, CO_FINANCIAMENTO,"
                        " CO_RUBRICA, TP_ZYV"},
    {"TB_CID", "CO_CID, DS_CID, TP_SEXO, CO_AGRAVO, CO_INDICACAO"},
    {"TB_REGISTRO", "CO_REGISTRO, DS_REGISTRO"},
    {"RL_PROCEDIMENTO_CID", "CO_PROCEDIMENTO, CO_CID, CMPT_INICIAL, CMPT_FINAL, ST_PRINCIPAL"},
    {"RL_PROCEDIMENTO_MODALIDADE", "CO_PROCEDIMENTO, CO_MODALIDADE, CMPT_INICIAL, CMPT_FINAL"},
    {"RL_PROCEDIMENTO_REGISTRO", "CO_PROCEDIMENTO, CO_REGISTRO, CMPT_INICIAL, CMPT_FINAL"},
    {"RL_PROCEDIMENTO_DETALHE", "CO_PROCEDIMENTO, CO_DETALHE, CMPT_INICIAL, CMPT_FINAL"},
};

QString textoLinha(const db::Row& r)
{
    QStringList v;
    for (const db::Value& x : r.values())
        v << (x.isNull() ? QStringLiteral("<NULL>") : u'[' + x.toString() + u']');
    return v.join(u' ');
}

qint64 contar(db::Connection& c, const char* tabela, const QString& competencia)
{
    const bool todas = QLatin1String(tabela) == QLatin1String("TB_CID") || QLatin1String(tabela) == QLatin1String("TB_REGISTRO");
    const qint64 n = todas ? c.selectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).toInt()
                           : c.selectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CMPT_INICIAL = :CMPT").arg(QLatin1String(tabela)),
                                           {{QStringLiteral("CMPT"), competencia}})
                                 .toInt();
    c.transaction().commit();
    return n;
}

// Walks both tables in the same order; prints the rows of each side and the first differences.
// True when every table holds the same rows on both sides.
bool compararConteudo(db::Connection& programa, db::Connection& firebird, const QString& competencia)
{
    bool iguais = true;
    std::printf("\n  %-28s %12s %12s  %s\n", "tabela (competência carregada)", "programa", "Firebird", "conteúdo");
    for (const TabelaComparada& t : tabelas) {
        const bool todas = QLatin1String(t.nome) == QLatin1String("TB_CID") || QLatin1String(t.nome) == QLatin1String("TB_REGISTRO");
        const QString sql = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %1")
                                .arg(QLatin1String(t.colunas), QLatin1String(t.nome),
                                     todas ? QString() : QStringLiteral(" WHERE CMPT_INICIAL = :CMPT"));
        db::Query a(programa, sql), b(firebird, sql);
        if (!todas) {
            a.bind(QStringLiteral("CMPT"), competencia);
            b.bind(QStringLiteral("CMPT"), competencia);
        }
        a.open();
        b.open();
        qint64 na = 0, nb = 0, diferencas = 0;
        QStringList exemplos;
        bool temA = a.next(), temB = b.next();
        while (temA || temB) {
            const QString la = temA ? textoLinha(a.row()) : QString(), lb = temB ? textoLinha(b.row()) : QString();
            if (temA && temB && la == lb) {
                ++na, ++nb;
                temA = a.next();
                temB = b.next();
                continue;
            }
            ++diferencas;
            // Advance the side whose row sorts first, as a merge does (texts compare as the SQL order
            // does for these code-first rows often enough to show the first differences).
            if (temA && (!temB || la < lb)) {
                if (exemplos.size() < 3)
                    exemplos << QStringLiteral("      só no programa: %1").arg(la);
                ++na;
                temA = a.next();
            } else {
                if (exemplos.size() < 3)
                    exemplos << QStringLiteral("      só no Firebird: %1").arg(lb);
                ++nb;
                temB = b.next();
            }
        }
        a.close();
        b.close();
        std::printf("  %-28s %12lld %12lld  %s\n", t.nome, na, nb,
                    diferencas == 0 ? "igual" : qPrintable(QStringLiteral("%1 linhas diferem").arg(diferencas)));
        for (const QString& e : exemplos)
            std::printf("%s\n", qPrintable(e));
        iguais = iguais && diferencas == 0;
    }
    programa.transaction().commit();
    firebird.transaction().commit();
    return iguais;
}

// --- Memory, each side in a process of its own ----------------------------------------------------------

// Child: loads the archive once on fresh databases and prints "MEMORIA <before> <peak>" in MiB.
int medirMemoria(const QString& lado, const QString& arquivo)
{
    const TestDatabases bancos;
    auto tabs = bancos.openReference();
    auto principal = bancos.openMain();
    // The engine's caches and the attachments as an import finds them.
    contar(*tabs, "TB_PROCEDIMENTO", QStringLiteral("000000"));
    principal->selectValue(QStringLiteral("SELECT DT_CMPT_TUP FROM TB_CONTROLE"));
    principal->transaction().commit();
    const double antes = memoriaAtualMiB();
    PicoMemoria pico;
    if (lado == QStringLiteral("programa")) {
        const ExecucaoPrograma e = importar(arquivo, *tabs, *principal);
        if (e.resultado.situacao != ResultadoTup::Importado) {
            std::fprintf(stderr, "importação falhou: %s\n", qPrintable(e.resultado.motivo));
            return 1;
        }
    } else {
        cargaFirebird(arquivo, *tabs, *principal, false);
    }
    const double maximo = pico.terminar();
    std::printf("MEMORIA %.1f %.1f\n", antes, maximo);
    return 0;
}

// The growth of resident memory (peak minus before) of one side loading one archive; negative on failure.
double crescimentoMemoria(const QString& lado, const QString& arquivo)
{
    QProcess filho;
    filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memoria"), lado, arquivo});
    if (!filho.waitForFinished(-1) || filho.exitCode() != 0)
        return -1;
    for (const QString& linha : QString::fromUtf8(filho.readAllStandardOutput()).split(u'\n')) {
        const QStringList campos = linha.split(u' ');
        if (campos.size() == 3 && campos[0] == QStringLiteral("MEMORIA"))
            return campos[2].toDouble() - campos[1].toDouble();
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Ambiente& ambiente = Ambiente::instancia();
    ambiente.configurarMotor();
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QStringLiteral("--memoria"))
        return medirMemoria(args[2], args[3]);

    QString arquivo = qEnvironmentVariable("QIRO_BENCH_TUP_ARQUIVO");
    if (arquivo.isEmpty()) {
        QElapsedTimer relogio;
        relogio.start();
        arquivo = ambiente.arquivoGerado(1);
        if (arquivo.isEmpty()) {
            std::fprintf(stderr, "o gerador de amostras falhou\n");
            return 1;
        }
        std::printf("arquivo gerado em %.1f s: %s\n", relogio.nsecsElapsed() / 1e9, qPrintable(arquivo));
    }
    const QString competencia = CompetenciaTabelaUnificada(QFileInfo(arquivo).fileName());
    if (competencia.isEmpty()) {
        std::fprintf(stderr, "%s não tem o nome de um arquivo da tabela\n", qPrintable(arquivo));
        return 1;
    }
    const int repeticoes = std::max(1, inteiroDoAmbiente("QIRO_BENCH_REPETICOES", 3));
    const int anteriores = inteiroDoAmbiente("QIRO_BENCH_TUP_ANTERIORES", 0);
    std::printf("competência %s, %d competências anteriores na base, %d repetições\n", qPrintable(competencia), anteriores,
                repeticoes);

    int falhas = 0;
    double melhorPrograma = std::numeric_limits<double>::max();
    double melhorFirebird = std::numeric_limits<double>::max();
    double melhorSemIndices = std::numeric_limits<double>::max();
    std::unique_ptr<TestDatabases> ultimoPrograma, ultimoFirebird;
    try {
        std::printf("\n  %-34s %9s %9s %9s %9s %11s %9s\n", "execução", "total s", "extrair", "apagar", "carregar",
                    "reconstruir", "limpar");
        for (int r = 0; r < repeticoes; ++r) {
            {
                auto bancos = novosBancos(arquivo);
                auto tabs = bancos->openReference();
                auto principal = bancos->openMain();
                const ExecucaoPrograma e = importar(arquivo, *tabs, *principal);
                if (e.resultado.situacao != ResultadoTup::Importado) {
                    std::printf("  a importação do programa falhou (%d, %s linha %lld): %s\n%s\n", int(e.resultado.situacao),
                                qPrintable(e.resultado.arquivo), e.resultado.linha, qPrintable(e.resultado.motivo),
                                qPrintable(e.registro.join(u'\n')));
                    return 1;
                }
                std::printf("  %-34s %9.2f\n%s\n", "programa (ImportarTabelaUnificada)", e.segundos, qPrintable(e.etapas()));
                melhorPrograma = std::min(melhorPrograma, e.segundos);
                tabs.reset();
                principal.reset();
                ultimoPrograma = std::move(bancos);
            }
            for (const bool desligar : {false, true}) {
                auto bancos = novosBancos(arquivo);
                auto tabs = bancos->openReference();
                auto principal = bancos->openMain();
                const TemposCarga t = cargaFirebird(arquivo, *tabs, *principal, desligar);
                std::printf("  %-34s %9.2f %9.2f %9.2f %9.2f %11.2f %9.2f\n",
                            desligar ? "Firebird externa, índices desligados" : "Firebird externa, índices ativos", t.total,
                            t.extrair, t.apagar, t.carregar, t.reconstruir, t.limpar);
                // The reference is the load into the tables as they stand, in one transaction, as the
                // import must do it. Switching the indexes off only pays on a nearly empty table: with
                // two years of competences the rebuild reads every month's rows (printed for comparison).
                if (desligar)
                    melhorSemIndices = std::min(melhorSemIndices, t.total);
                else
                    melhorFirebird = std::min(melhorFirebird, t.total);
                tabs.reset();
                principal.reset();
                if (!desligar)
                    ultimoFirebird = std::move(bancos);
            }
        }

        auto a = ultimoPrograma->openReference();
        auto b = ultimoFirebird->openReference();
        if (!compararConteudo(*a, *b, competencia)) {
            std::printf("\nFALHA: o programa e o Firebird não carregaram as mesmas linhas\n");
            ++falhas;
        }
        // How the engine runs the closing cleanups on the tables as the import left them (statistics
        // included): a cleanup that walks every competence's rows shows here.
        std::printf("\n  planos das limpezas finais:\n");
        for (const QString& sql : LimpezasTabelaUnificada()) {
            db::Query q(*a, sql);
            std::printf("    %s\n", qPrintable(q.plan().simplified()));
        }
        a->transaction().commit();
        auto controle = ultimoPrograma->openMain();
        const QString dtCmptTup = controle->selectValue(QStringLiteral("SELECT DT_CMPT_TUP FROM TB_CONTROLE")).toString();
        controle->transaction().commit();
        if (dtCmptTup != competencia) {
            std::printf("FALHA: DT_CMPT_TUP ficou %s depois de importar %s\n", qPrintable(dtCmptTup), qPrintable(competencia));
            ++falhas;
        }
    } catch (const db::Error& e) {
        std::printf("erro de banco: %s\n", qPrintable(e.text()));
        return 1;
    }

    const double razao = melhorPrograma / melhorFirebird;
    std::printf("\nmelhor tempo: programa %.2f s, Firebird (tabelas externas, índices ativos) %.2f s, razão %.2f (limite %.2f): %s\n", melhorPrograma,
                melhorFirebird, razao, limiteRazao, razao <= limiteRazao ? "PASSA" : "FALHA");
    std::printf("(Firebird com os índices desligados durante a carga e reconstruídos: %.2f s, razão %.2f)\n", melhorSemIndices,
                melhorPrograma / melhorSemIndices);
    if (razao > limiteRazao)
        ++falhas;

    if (inteiroDoAmbiente("QIRO_BENCH_TUP_MEMORIA", 1) != 0 && qEnvironmentVariableIsEmpty("QIRO_BENCH_TUP_ARQUIVO")) {
        const QString dobro = ambiente.arquivoGerado(2);
        const double p1 = crescimentoMemoria(QStringLiteral("programa"), arquivo);
        const double p2 = crescimentoMemoria(QStringLiteral("programa"), dobro);
        const double f1 = crescimentoMemoria(QStringLiteral("firebird"), arquivo);
        const double f2 = crescimentoMemoria(QStringLiteral("firebird"), dobro);
        std::printf("\nmemória residente acrescida durante a carga (MiB): programa %.1f (1x) %.1f (2x), Firebird %.1f (1x) %.1f (2x)\n",
                    p1, p2, f1, f2);
        if (p1 < 0 || p2 < 0 || f1 < 0 || f2 < 0) {
            std::printf("FALHA: uma das cargas de memória não terminou\n");
            ++falhas;
        } else {
            const double daCarga = (p2 - p1) - (f2 - f1);
            std::printf("o que a carga do programa cresce com o dobro de linhas, além do Firebird: %.1f MiB (limite %.0f): %s\n",
                        daCarga, limiteMemoriaMiB, daCarga <= limiteMemoriaMiB ? "PASSA" : "FALHA");
            if (daCarga > limiteMemoriaMiB)
                ++falhas;
        }
    }
    return falhas == 0 ? 0 : 1;
}
