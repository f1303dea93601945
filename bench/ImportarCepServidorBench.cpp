// The postal-code load through a Firebird server next to the same load on this machine's embedded
// engine: the same file, the same import code, each into a fresh copy of the same databases. A load
// through a server pays a network round trip per statement; rows travel in blocks so that the
// server load stays within twice the local one.
//
// The server is a private one started on a free loopback port from a folder of its own (as the
// tests start it). QIRO_BENCH_LINHAS sets the number of lines (default 1000000).

#include "schema/Schema.h"
#include "reference/TabelasReferencia.h"
#include "support/FirebirdServer.h"
#include "support/TempFolder.h"
#include "support/TestDatabases.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace {

qint64 linhasDoArquivo()
{
    bool ok = false;
    const qint64 n = qEnvironmentVariable("QIRO_BENCH_LINHAS").toLongLong(&ok);
    return ok && n > 0 ? n : 1000000;
}

double carregar(const QString& banco, const QString& arquivo)
{
    db::Connection tabs;
    tabs.open({banco, TestDatabases::user, TestDatabases::password});
    QElapsedTimer relogio;
    relogio.start();
    AcompanhamentoImportacao a;
    a.registrar = [&](const QString& l) {
        if (!l.isEmpty())
            std::printf("    %6.2f s %s\n", double(relogio.elapsed()) / 1000.0, qPrintable(l));
    };
    const ResultadoImportacao r = ImportarArquivoReferencia(arquivo, ImportacaoDaTabela(TabelaReferencia::Cep).parametros, tabs, a);
    const double segundos = double(relogio.elapsed()) / 1000.0;
    const qint64 linhas = tabs.selectValue("SELECT COUNT(*) FROM TB_CEP").toInt();
    if (r != ResultadoImportacao::Importado)
        std::printf("  a carga falhou (%s)\n", qPrintable(AvisoImportacao(r).texto));
    std::printf("  %lld CEPs carregados em %.2f s\n", linhas, segundos);
    return segundos;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TempFolder pasta;
    const qint64 n = linhasDoArquivo();
    {
        QFile f(pasta.file("CEP.TXT"));
        f.open(QIODevice::WriteOnly);
        QByteArray bloco;
        for (qint64 i = 0; i < n; ++i) {
            bloco += QByteArray::number(10000000 + i * 97 % 89999999) + " SP " + QByteArray::number(100000 + i % 5570) + "\r\n";
            if (bloco.size() > (1 << 20)) {
                f.write(bloco);
                bloco.clear();
            }
        }
        f.write(bloco);
    }
    FirebirdServer servidor;
    if (!servidor.problem().isEmpty()) {
        std::printf("servidor indisponível: %s\n", qPrintable(servidor.problem()));
        return 1;
    }
    std::printf("local (motor embutido):\n");
    TestDatabases local;
    const double tempoLocal = carregar(local.files().reference, pasta.file("CEP.TXT"));
    std::printf("servidor (%s):\n", qPrintable(servidor.host()));
    TestDatabases remoto;
    const double tempoServidor = carregar(servidor.host() + u':' + remoto.files().reference, pasta.file("CEP.TXT"));
    std::printf("\nlocal %.2f s, servidor %.2f s, razão %.2f (limite 2,00)\n", tempoLocal, tempoServidor, tempoServidor / tempoLocal);
    return 0;
}
