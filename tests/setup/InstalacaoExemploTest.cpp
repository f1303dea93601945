#include "data/Connection.h"
#include "schema/Schema.h"
#include "registers/CadastroPaciente.h"
#include "rules/UFuncoes.h"
#include "support/TempFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

namespace {

struct Execucao
{
    int codigo = -1;
    QString saida;
    QString erro;
};

Execucao executar(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(120000))
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

Execucao setup(const QStringList& argumentos)
{
    return executar(QStringLiteral(QIRO_SETUP_PROGRAMA), argumentos);
}

Execucao cli(const QString& pasta, const QStringList& argumentos)
{
    return executar(QStringLiteral(QIRO_CLI_PROGRAMA), QStringList{QStringLiteral("--pasta"), pasta} + argumentos);
}

// What the folder holds, byte for byte.
QByteArray impressao(const QString& pasta)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories);
    QStringList arquivos;
    while (it.hasNext())
        arquivos << it.next();
    arquivos.sort();
    for (const QString& a : arquivos) {
        QFile f(a);
        h.addData(a.toUtf8());
        if (f.open(QIODevice::ReadOnly))
            h.addData(f.readAll());
    }
    return h.result();
}

// The distinct message codes of the errors CSV (";", a header line naming the columns).
QSet<QString> codigosDeErro(const QString& csv, int* linhas)
{
    QFile f(csv);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList conteudo = QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const int coluna = conteudo.takeFirst().split(u';').indexOf(QStringLiteral("Código"));
    QSet<QString> codigos;
    for (const QString& l : conteudo)
        codigos.insert(l.split(u';').value(coluna));
    *linhas = int(conteudo.size());
    return codigos;
}

} // namespace

// The demonstration installation as a user makes it, with the installed programs: qiro01-setup
// --exemplo into a folder, then its month verified and submitted through qiro01-cli. What was typed
// is stored as the program stores it, a minority of the records break several different rules and
// the rest make a real submission; a second --exemplo on that folder is refused and changes nothing.
TEST(InstalacaoExemplo, UmMesDeDemonstracaoVerificadoEGeradoPelosProgramas)
{
    TempFolder pasta;
    const Execucao criada = setup({"--exemplo", "--pasta", pasta.path()});
    ASSERT_EQ(criada.codigo, 0) << criada.erro.toStdString();
    EXPECT_TRUE(criada.erro.isEmpty()) << criada.erro.toStdString();
    const QString prefixo = QStringLiteral("Competência de demonstração: ");
    const QString ultima = criada.saida.trimmed().split(u'\n').constLast();
    ASSERT_TRUE(ultima.startsWith(prefixo)) << criada.saida.toStdString();
    const QString mesAno = ultima.mid(prefixo.size()); // MM/AAAA
    const QString competencia = mesAno.right(4) + mesAno.left(2);

    int atendimentos = 0;
    {
        const db::DatabaseFiles bancos = db::DatabaseFiles::inFolder(pasta.file("BANCO"));
        db::Connection principal, tabs;
        principal.open({bancos.main, "SYSDBA", QIRO_SENHA_PADRAO});
        tabs.open({bancos.reference, "SYSDBA", QIRO_SENHA_PADRAO});

        // The fill wrote without waiting for the disk; the installation writes safely again.
        EXPECT_EQ(principal.selectValue("SELECT MON$FORCED_WRITES FROM MON$DATABASE").toInt(), 1);
        EXPECT_EQ(tabs.selectValue("SELECT MON$FORCED_WRITES FROM MON$DATABASE").toInt(), 1);

        const db::Row hospital = *principal.selectOne("SELECT CO_VRAK, NO_ESTABELECIMENTO FROM TB_ESTABELECIMENTO");
        EXPECT_EQ(hospital["NO_ESTABELECIMENTO"].toString(), "HOSPITAL DE DEMONSTRACAO");
        EXPECT_TRUE(UFuncoes::ValidarVrak(hospital["CO_VRAK"].toString()));

        // Names as the register keeps them: capitals, no accents, passing the name rule.
        const std::vector<db::Row> pacientes = principal.select("SELECT NO_PACIENTE FROM TB_PACIENTE");
        EXPECT_GE(pacientes.size(), 100u);
        for (const db::Row& p : pacientes) {
            const QString nome = p["NO_PACIENTE"].toString();
            EXPECT_TRUE(UFuncoes::ValidarNome(nome, 1) && UFuncoes::NomeInformado(nome) && UFuncoes::SemAcento(nome)
                        && nome == nome.toUpper())
                << nome.toStdString();
        }

        // Every record of the one month, both kinds, as a save leaves it: new and typed.
        const db::Row r = *principal.selectOne(
            "SELECT COUNT(*), COUNT(DISTINCT DT_CMPT), MIN(DT_CMPT), COUNT(DISTINCT TP_ATENDIMENTO),"
            " SUM(IIF(ST_ATENDIMENTO = '0' AND TP_INFORMACAO = 'D', 1, 0)) FROM TB_ATENDIMENTO");
        atendimentos = r.at(0).toInt();
        EXPECT_GE(atendimentos, 400);
        EXPECT_EQ(r.at(1).toInt(), 1);
        EXPECT_EQ(r.at(2).toString(), competencia);
        EXPECT_EQ(r.at(3).toInt(), 2);
        EXPECT_EQ(r.at(4).toInt(), atendimentos);

        // The childbirth procedures are in the month's table, and deliveries carry their DNVs.
        EXPECT_EQ(tabs.selectValue("SELECT COUNT(*) FROM TB_PROCEDIMENTO WHERE CMPT_INICIAL = :C AND CO_PROCEDIMENTO IN"
                                   " ('0310010039','0310010047','0310010055','0411010026','0411010034','0411010042')",
                                   {{"C", competencia}})
                      .toInt(),
                  6);
        EXPECT_GT(principal.selectValue("SELECT COUNT(*) FROM TB_REGISTRO_CIVIL").toInt(), 0);

        // A name searched with its accents finds the patients stored without them.
        CadastroPaciente cadastro(principal, tabs);
        for (const char* procurado : {"Conceição", "JOÃO", "gonçalves"}) {
            cadastro.Pesquisar(CriterioPaciente::Nome, QString::fromUtf8(procurado));
            EXPECT_GT(cadastro.Linhas(), 0) << procurado;
        }
        principal.transaction().commit();
        tabs.transaction().commit();
    }

    const Execucao verificada = cli(pasta.path(), {"verificar", mesAno});
    ASSERT_EQ(verificada.codigo, 0) << verificada.erro.toStdString();
    const QString csv = pasta.file("erros.csv");
    ASSERT_EQ(cli(pasta.path(), {"erros", mesAno, "--csv", csv}).codigo, 0);
    int erros = 0;
    const QSet<QString> codigos = codigosDeErro(csv, &erros);
    EXPECT_GE(codigos.size(), 8) << QStringList(codigos.begin(), codigos.end()).join(u' ').toStdString();
    EXPECT_GT(erros, 0);
    EXPECT_LT(erros, atendimentos / 5); // a minority

    const Execucao gerada = cli(pasta.path(), {"gerar", mesAno});
    ASSERT_EQ(gerada.codigo, 0) << gerada.erro.toStdString();
    const QString remessa = pasta.file("ARQUIVO/" + competencia);
    QStringList arquivos = QDir(remessa).entryList(QDir::Files);
    ASSERT_EQ(arquivos.size(), 3) << arquivos.join(u' ').toStdString();
    // Every record the verification passed went into the submission, one line each.
    QFile vyx(QDir(remessa).filePath(QDir(remessa).entryList({"*.VYX"}).value(0)));
    ASSERT_TRUE(vyx.open(QIODevice::ReadOnly));
    const qsizetype linhas = vyx.readAll().count("\r\n");
    EXPECT_GE(linhas, atendimentos - erros);
    EXPECT_TRUE(gerada.saida.contains(QStringLiteral("Total de Atendimentos:%1\n").arg(linhas))) << gerada.saida.toStdString();

    const QByteArray antes = impressao(pasta.path());
    const Execucao recusada = setup({"--exemplo", "--pasta", pasta.path()});
    EXPECT_EQ(recusada.codigo, 1);
    EXPECT_TRUE(recusada.saida.isEmpty()) << recusada.saida.toStdString();
    EXPECT_TRUE(recusada.erro.contains(QStringLiteral("já existe"))) << recusada.erro.toStdString();
    EXPECT_EQ(impressao(pasta.path()), antes);
}
