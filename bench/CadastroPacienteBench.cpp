// The patient register over a large table: opening the list (Localizar), a search, and the save
// of a new patient followed by the window's Novo. QIRO_BENCH_PACIENTES sets the number of stored
// patients (100,000 by default).

#include "registers/CadastroPaciente.h"
#include "support/TestDatabases.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

// Falls back to 100,000 when the variable is unset, is not a number, or is zero or negative.
qint64 pacientes()
{
    bool ok = false;
    const qint64 n = qEnvironmentVariable("QIRO_BENCH_PACIENTES").toLongLong(&ok);
    return ok && n > 0 ? n : 100000;
}

// Returns the milliseconds since the last start or restart and restarts the timer, so each call
// times only the step since the previous one.
double ms(QElapsedTimer& relogio)
{
    const double t = double(relogio.nsecsElapsed()) / 1e6;
    relogio.restart();
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestDatabases bancos;
    auto referencia = bancos.openReference();
    auto principalAberto = bancos.openMain();
    db::Connection& tabs = *referencia;
    db::Connection& principal = *principalAberto;
    // The one municipality that every generated patient and every saved patient names.
    tabs.execute("INSERT INTO TB_MUNICIPIO VALUES ('355030', 'SAO PAULO', 'SP')");
    tabs.transaction().commit();
    const qint64 n = pacientes();
    // N counts 0 to 999, and its cross join with itself gives at most 1,000,000 numbers, so a
    // count above that still stores 1,000,000 patients. Patient i gets prontuário i + 1 padded to
    // 12 digits (0 gives '000000000001'), one of four names with i appended, and a birth date
    // cycling over 20,000 days from 1940.
    principal.execute(QStringLiteral(
                          "INSERT INTO TB_PACIENTE (NU_PRONTUARIO, NO_PACIENTE, DT_NASCIMENTO, TP_SEXO, CO_CEP, CO_MUNICIPIO, SG_UF,"
                          " DS_LOGRADOURO)"
                          " WITH RECURSIVE N (I) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N WHERE I < 999),"
                          " P (I) AS (SELECT A.I * 1000 + B.I FROM N A CROSS JOIN N B WHERE A.I * 1000 + B.I < %1)"
                          " SELECT LPAD(P.I + 1, 12, '0'), DECODE(MOD(P.I, 4), 0, 'JOÃO DA SILVA ', 1, 'MARIA DAS DORES ',"
                          " 2, 'JOSÉ CONCEIÇÃO ', 'ANA PAULA ') || P.I, DATEADD(MOD(P.I, 20000) DAY TO DATE '1940-01-01'),"
                          " IIF(MOD(P.I, 2) = 0, 'M', 'F'), '01001000', '355030', 'SP', 'RUA A' FROM P")
                          .arg(n));
    principal.transaction().commit();
    // Refreshed after the bulk insert so the register's queries are planned over the loaded rows.
    principal.refreshStatistics("TB_PACIENTE");

    CadastroPaciente cadastro(principal, tabs);
    QElapsedTimer relogio;
    relogio.start();
    cadastro.Localizar();
    std::printf("%lld pacientes\nabrir a lista (Localizar): %.1f ms, %d linhas lidas\n", n, ms(relogio), cadastro.Linhas());
    cadastro.Pesquisar(CriterioPaciente::Nome, QStringLiteral("conceicao 99"));
    std::printf("pesquisa por nome: %.1f ms, %d linhas lidas\n", ms(relogio), cadastro.Linhas());
    for (int i = 0; i < 3; ++i) {
        cadastro.Novo();
        // Discards the time of Novo so that gravar measures Gravar alone.
        ms(relogio);
        // 900000000000 + i starts with 9, and no generated 12-digit prontuário does, so each save
        // is a new patient.
        DadosPaciente d{QStringLiteral("%1").arg(900000000000LL + i), {}, QStringLiteral("NOVO PACIENTE %1").arg(i),
                        QStringLiteral("10/05/1980"), QStringLiteral("FEMININO"), QStringLiteral("RUA B"), {}, {},
                        QStringLiteral("01001000"), QStringLiteral("355030"), QStringLiteral("SP")};
        const auto r = cadastro.Gravar(d);
        const double gravar = ms(relogio);
        cadastro.Novo();
        std::printf("gravar um paciente novo: %.1f ms (%s), e Novo: %.1f ms\n", gravar,
                    r.situacao == CadastroPaciente::Resultado::Concluido ? "ok" : "falhou", ms(relogio));
    }
    return 0;
}
