// The postal-code table loaded through its import window (click on Importar to the success box,
// memo and progress bar painted as for a user) against Firebird loading the same rows itself from
// an EXTERNAL FILE table (INSERT ... SELECT), each run on a fresh copy of the same databases.
//
// External tables are off unless the engine's configuration allows them (ExternalFileAccess). The
// benchmark therefore runs the embedded engine from a root folder of its own (the FIREBIRD
// variable) whose firebird.conf says
//     ExternalFileAccess = Restrict <the benchmark's temporary folder>
// and otherwise points at the installed engine. Nothing of the machine's configuration changes.
//
// QIRO_BENCH_LINHAS sets the number of lines (default 1000000).

#include "session/DMQIRO01.h"
#include "data/Query.h"
#include "schema/Schema.h"
#include "reference/FrmImportarReferencia.h"
#include "reference/TabelasReferencia.h"
#include "rules/Presenter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <limits>
#include <sys/resource.h>

namespace {

const char* const usuario = "SYSDBA";
const char* const senha = "bench";
const char* const motorInstalado = "/usr/lib/x86_64-linux-gnu/firebird/3.0";

qint64 linhasDoArquivo()
{
    bool ok = false;
    const qint64 n = qEnvironmentVariable("QIRO_BENCH_LINHAS").toLongLong(&ok);
    return ok && n > 0 ? n : 1000000;
}

// Resident memory now and at its peak, in MiB.
double memoriaAtual()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> campos = statm.readAll().split(' ');
    return campos.size() > 1 ? campos[1].toDouble() * 4096 / (1024.0 * 1024.0) : 0;
}

double memoriaPico()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_maxrss) / 1024.0;
}

// Answers Yes to the long-process question and remembers the last box.
class PresenterBench : public Presenter
{
public:
    MessageButton message(const MessageBoxRequest& r) override
    {
        ultimaCaixa = r.text;
        return r.buttons.front();
    }
    QString chooseFile(const FileDialogRequest&) override { return {}; }
    bool openUrl(const QUrl&) override { return false; }
    bool startProgram(const QString&, const QStringList&) override { return false; }
    QString ultimaCaixa;
};

// The temporary folder, the engine's root folder, the template databases and the postal-code file.
class Ambiente
{
public:
    static Ambiente& instancia()
    {
        static Ambiente a;
        return a;
    }

    // The engine reads its configuration once, when first used: call before anything touches it.
    void configurarMotor()
    {
        const QString raiz = temp_.filePath("firebird");
        const QString pastaExterna = temp_.path();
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
        conf.write(QStringLiteral("ExternalFileAccess = Restrict %1\n").arg(pastaExterna).toUtf8());
        conf.close();
        qputenv("FIREBIRD", QFile::encodeName(raiz));
    }

    QString pasta() const { return temp_.path(); }
    QString arquivoCep() const { return temp_.filePath("CEP.TXT"); }
    qint64 linhas() const { return linhas_; }

    // A fresh pair of databases in a folder of its own.
    QString novaCopia()
    {
        const QString destino = temp_.filePath(QStringLiteral("copia%1").arg(++copias_));
        QDir().mkpath(destino);
        const db::DatabaseFiles de = db::DatabaseFiles::inFolder(temp_.filePath("modelo"));
        const db::DatabaseFiles para = db::DatabaseFiles::inFolder(destino);
        QFile::copy(de.main, para.main);
        QFile::copy(de.reference, para.reference);
        QFile(para.main).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        QFile(para.reference).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return destino;
    }

    static void descartar(const QString& copia) { QDir(copia).removeRecursively(); }

    void prepararDados()
    {
        QDir().mkpath(temp_.filePath("modelo"));
        db::createDatabases(temp_.filePath("modelo"), usuario, senha);
        // Fixed-width lines of 20 bytes: CEP, UF, municipality, CR LF; written as a stream.
        static const char* const ufs[] = {"SP", "MG", "RJ", "BA", "RS", "PR", "PE", "CE", "PA", "SC"};
        QFile f(arquivoCep());
        f.open(QIODevice::WriteOnly);
        char linha[32];
        for (qint64 i = 0; i < linhas_; ++i) {
            const int n = std::snprintf(linha, sizeof linha, "%08lld %s %06lld\r\n", 1000000LL + i * 7,
                                        ufs[i % 10], 110000LL + (i % 5570) * 97);
            f.write(linha, n);
        }
        f.close();
    }

private:
    Ambiente() = default;

    QTemporaryDir temp_{QDir::temp().filePath("qiro01-bench-XXXXXX")};
    qint64 linhas_ = linhasDoArquivo();
    int copias_ = 0;
};

qint64 linhasNaTabela(db::Connection& c)
{
    const qint64 n = c.selectValue("SELECT COUNT(*) FROM TB_CEP").toInt();
    c.transaction().commit();
    return n;
}

struct Melhores
{
    double janela = std::numeric_limits<double>::max();
    double externa = std::numeric_limits<double>::max();
} melhores;

void JanelaImportarCep(benchmark::State& state)
{
    Ambiente& a = Ambiente::instancia();
    PresenterBench presenter;
    ScopedPresenter instalado(presenter);
    double crescimento = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString copia = a.novaCopia();
        {
            TDMQIRO01 dm(copia);
            dm.Usuario = usuario;
            dm.Senha = senha;
            if (!dm.ConectarBancos(db::DatabaseFiles::inFolder(copia).main)) {
                state.SkipWithError("no connection");
                return;
            }
            TFrmImportarCEP janela(dm);
            janela.show();
            janela.EdtArquivo->setText(a.arquivoCep());
            QApplication::processEvents();
            const double antes = memoriaAtual();
            QElapsedTimer relogio;
            state.ResumeTiming();
            relogio.start();

            janela.BtnImportar->click();

            const double segundos = relogio.nsecsElapsed() / 1e9;
            state.PauseTiming();
            crescimento = std::max(crescimento, memoriaAtual() - antes);
            melhores.janela = std::min(melhores.janela, segundos);
            if (presenter.ultimaCaixa != QStringLiteral("IMPORTADO COM SUCESSO!")
                || linhasNaTabela(dm.QIRO01TABS()) != a.linhas())
                state.SkipWithError("the load did not succeed");
        }
        Ambiente::descartar(copia);
        state.ResumeTiming();
    }
    state.counters["linhas"] = double(a.linhas());
    state.counters["memoria_cresceu_MiB"] = crescimento;
    state.counters["memoria_pico_MiB"] = memoriaPico();
}

void TabelaExternaFirebird(benchmark::State& state)
{
    Ambiente& a = Ambiente::instancia();
    for (auto _ : state) {
        state.PauseTiming();
        const QString copia = a.novaCopia();
        {
            db::Connection c;
            c.open({db::DatabaseFiles::inFolder(copia).reference, usuario, senha});
            c.executeDefinition(QStringLiteral("CREATE TABLE EXT_CEP EXTERNAL FILE '%1' (CO_CEP CHAR(8), S1 CHAR(1), "
                                               "SG_UF CHAR(2), S2 CHAR(1), CO_MUNICIPIO CHAR(6), FIM CHAR(2))")
                                    .arg(a.arquivoCep()));
            // The same bulk-load technique as the import: indexes switched off, rebuilt once (the
            // rebuild is timed).
            const QStringList indices = ImportacaoDaTabela(TabelaReferencia::Cep).parametros.indicesReconstruidos;
            for (const QString& indice : indices)
                c.executeDefinition(QStringLiteral("ALTER INDEX %1 INACTIVE").arg(indice));
            QElapsedTimer relogio;
            qint64 linhas = 0;
            {
                db::Transaction t(c);
                db::Query carga(c, t,
                                "INSERT INTO TB_CEP (CO_CEP, CO_MUNICIPIO, SG_UF) "
                                "SELECT TRIM(CO_CEP), TRIM(CO_MUNICIPIO), TRIM(SG_UF) FROM EXT_CEP");
                state.ResumeTiming();
                relogio.start();
                linhas = carga.execute();
                t.commit();
            }
            for (const QString& indice : indices)
                c.executeDefinition(QStringLiteral("ALTER INDEX %1 ACTIVE").arg(indice));

            const double segundos = relogio.nsecsElapsed() / 1e9;
            state.PauseTiming();
            melhores.externa = std::min(melhores.externa, segundos);
            if (linhas != a.linhas() || linhasNaTabela(c) != a.linhas())
                state.SkipWithError("the external load did not succeed");
        }
        Ambiente::descartar(copia);
        state.ResumeTiming();
    }
    state.counters["linhas"] = double(a.linhas());
}

} // namespace

BENCHMARK(JanelaImportarCep)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TabelaExternaFirebird)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Ambiente& ambiente = Ambiente::instancia();
    ambiente.configurarMotor();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ambiente.prepararDados();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (melhores.janela < std::numeric_limits<double>::max() && melhores.externa < std::numeric_limits<double>::max())
        std::printf("\nmelhor tempo: janela %.2f s, tabela externa %.2f s, razão %.2f (limite 2,00)\n",
                    melhores.janela, melhores.externa, melhores.janela / melhores.externa);
    return 0;
}
