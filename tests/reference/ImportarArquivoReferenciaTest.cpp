#include "support/ArquivosTeste.h"
#include "support/QtPrinters.h"
#include "reference/TabelasReferencia.h"
#include "rules/UFuncoes.h"
#include "support/TempFolder.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Rows the attachment has read through an index so far, as the monitoring tables count them.
qint64 leiturasIndexadas(const db::ConnectionParams& banco, const db::Value& conexao)
{
    db::Connection monitor;
    monitor.open(banco);
    return monitor
        .selectValue("SELECT R.MON$RECORD_IDX_READS FROM MON$ATTACHMENTS A"
                     " JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = A.MON$STAT_ID WHERE A.MON$ATTACHMENT_ID = :C",
                     {{"C", conexao}})
        .toInt();
}

} // namespace

// A new reference database knows nothing of its indexes. Right after a load the optimizer then
// read the whole competence index for a question about one procedure; the load refreshes what it
// knows, so the question reads the one row it asks for.
TEST(ImportarArquivoReferencia, AValidityQuestionRightAfterALoadReadsOnlyItsRow)
{
    TestDatabases dbs;
    TempFolder pasta;
    QStringList linhas;
    for (int i = 1; i <= 3000; ++i)
        linhas << QStringLiteral("%1PROCEDIMENTO GENERICO %2").arg(i, 10, 10, QLatin1Char('0')).arg(i);
    const QString arquivo = pasta.write("tb_procedimento_nzyv.txt", LinhasWindows1252(linhas));

    auto tabs = dbs.openReference();
    const TabelaImportacao tabela = ImportacaoDaTabela(TabelaReferencia::ProcedimentoGenerico);
    ASSERT_EQ(ImportarArquivoReferencia(arquivo, tabela.parametros, *tabs, {}), ResultadoImportacao::Importado);

    auto perguntas = dbs.openReference();
    auto principal = dbs.openMain();
    UFuncoes::Consultas consultas(*perguntas, *principal);
    const db::Value conexao = perguntas->selectValue("SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    // Prepared (its system-table reads counted) before the count starts.
    consultas.ProcedimentoCompativelSexo("0000000001", "202401", "F");

    const qint64 antes = leiturasIndexadas(dbs.referenceParams(), conexao);
    EXPECT_TRUE(consultas.ProcedimentoCompativelSexo("0000001500", "202401", "F"));
    EXPECT_LT(leiturasIndexadas(dbs.referenceParams(), conexao) - antes, 5);
}

namespace {

QStringList ceps(db::Connection& tabs)
{
    QStringList r;
    for (const db::Row& linha : tabs.select("SELECT CO_CEP || '/' || CO_MUNICIPIO FROM TB_CEP ORDER BY 1"))
        r << linha.at(0).toString();
    tabs.transaction().commit();
    return r;
}

ResultadoImportacao importarCep(db::Connection& tabs, const QString& arquivo)
{
    return ImportarArquivoReferencia(arquivo, ImportacaoDaTabela(TabelaReferencia::Cep).parametros, tabs, {});
}

} // namespace

// On a case-sensitive file system one folder can hold both spellings of the official name: the one
// the user picked is the one loaded.
TEST(ImportarArquivoReferencia, ThePickedFileIsLoadedBesideItsNameInOtherLetters)
{
    TestDatabases dbs;
    TempFolder pasta;
    const QString maiusculo = pasta.write("CEP.TXT", LinhasWindows1252({"01001000 SP 355030"}));
    const QString minusculo = pasta.write("cep.txt", LinhasWindows1252({"69900062 AC 120040"}));
    auto tabs = dbs.openReference();
    ASSERT_EQ(importarCep(*tabs, minusculo), ResultadoImportacao::Importado);
    EXPECT_EQ(ceps(*tabs), QStringList{"69900062/120040"});
    ASSERT_EQ(importarCep(*tabs, maiusculo), ResultadoImportacao::Importado);
    EXPECT_EQ(ceps(*tabs), QStringList{"01001000/355030"});
}

TEST(ImportarArquivoReferencia, ALineOfControlCharactersIsNoRow)
{
    TestDatabases dbs;
    TempFolder pasta;
    QByteArray bytes = LinhasWindows1252({"01001000 SP 355030", "69900062 AC 120040"});
    bytes += "\x1A"; // the end-of-file mark of files written by DOS programs
    const QString arquivo = pasta.write("CEP.TXT", bytes + "\r\n \t\x1A\r\n");
    auto tabs = dbs.openReference();
    ASSERT_EQ(importarCep(*tabs, arquivo), ResultadoImportacao::Importado);
    EXPECT_EQ(ceps(*tabs), QStringList({"01001000/355030", "69900062/120040"}));
}

// Lines that are no lines of the layout refuse the whole file, which leaves the table as it was: a
// control character, text in UTF-8 (its accents would be stored as garbage and its fields shifted),
// a line far longer than the layout, a code of letters where the layout has digits.
TEST(ImportarArquivoReferencia, ALineOutsideTheLayoutRefusesTheFile)
{
    TestDatabases dbs;
    auto tabs = dbs.openReference();
    auto principal = dbs.openMain();
    const QByteArray boa = "01001000 SP 355030\r\n";
    const struct
    {
        const char* nome;
        TabelaReferencia tabela;
        QByteArray conteudo;
        int linhaComErro;
    } casos[] = {
        {"NUL in a code", TabelaReferencia::Cep, boa + QByteArray("0100\x00" "000 SP 355030\r\n", 20), 2},
        {"control character in a name", TabelaReferencia::MotivoEncerramento, "11ALTA\x07 CURADO\r\n", 1},
        {"UTF-8 text", TabelaReferencia::FonteRemuneracao, "10PLANO DE SA\xC3\x9A" "DE\r\n", 1},
        {"a 1 MB line", TabelaReferencia::Cep, boa + QByteArray(1 << 20, '1') + "\r\n" + boa, 2},
        {"letters in the CEP", TabelaReferencia::Cep, boa + "0100A000 SP 355030\r\n", 2},
        {"letters in the municipality code", TabelaReferencia::Municipio, "CABECALHO\r\n35503XSAO PAULO\r\n", 1},
        {"letters in the operator's CNPJ", TabelaReferencia::Operadora,
         "312345" "20080101" "1234567800019X" "ATIVA" "OPERADORA\r\n", 1},
        {"letters in the establishment code", TabelaReferencia::VrakAdesao, "CABECALHO\r\n123456X0914201801999999\r\n", 1},
        {"letters in a generic procedure", TabelaReferencia::ProcedimentoGenerico, "030100000ACONSULTA\r\n", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const TabelaImportacao t = ImportacaoDaTabela(c.tabela);
        db::Connection& destino = t.banco == BancoDestino::Principal ? *principal : *tabs;
        const qint64 antes = destino.selectValue("SELECT COUNT(*) FROM " + t.parametros.tabela).toInt();
        destino.transaction().commit();
        TempFolder pasta;
        const QString arquivo = pasta.write(t.parametros.membro, c.conteudo);
        QStringList log;
        AcompanhamentoImportacao a;
        a.registrar = [&](const QString& l) { log << l; };
        EXPECT_EQ(ImportarArquivoReferencia(arquivo, t.parametros, destino, a), ResultadoImportacao::ErroLinha);
        EXPECT_TRUE(log.contains(QStringLiteral("-> Erro na linha: %1").arg(c.linhaComErro))) << log.join(" | ").toStdString();
        EXPECT_EQ(destino.selectValue("SELECT COUNT(*) FROM " + t.parametros.tabela).toInt(), antes);
        destino.transaction().commit();
    }
}

// An archive is unpacked in a folder of the run's own: nothing is written beside the user's file,
// and a text file of the same name there is neither loaded nor touched.
TEST(ImportarArquivoReferencia, AnArchiveIsUnpackedAwayFromTheUsersFiles)
{
    TestDatabases dbs;
    TempFolder pasta;
    const QByteArray doUsuario = LinhasWindows1252({"69900062 AC 120040"});
    pasta.write("CEP.TXT", doUsuario);
    CriarZip(pasta.file("CEP_Brasil.zip"), {{"CEP.TXT", LinhasWindows1252({"01001000 SP 355030"})}});
    auto tabs = dbs.openReference();
    ASSERT_EQ(importarCep(*tabs, pasta.file("CEP_Brasil.zip")), ResultadoImportacao::Importado);
    EXPECT_EQ(ceps(*tabs), QStringList{"01001000/355030"});
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files, QDir::Name), QStringList({"CEP.TXT", "CEP_Brasil.zip"}));
    QFile f(pasta.file("CEP.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), doUsuario);
}

// Two workstations loading the same table: the second is told why it cannot, in the user's words.
TEST(ImportarArquivoReferencia, ASecondLoadOfATableBeingLoadedIsToldSo)
{
    TestDatabases dbs;
    TempFolder pasta;
    auto tabs = dbs.openReference();
    ASSERT_EQ(importarCep(*tabs, pasta.write("CEP.TXT", LinhasWindows1252({"01001000 SP 355030"}))), ResultadoImportacao::Importado);
    auto outraEstacao = dbs.openReference();
    outraEstacao->execute("DELETE FROM TB_CEP"); // its load is under way: the rows are its own until it ends

    const QString arquivo = pasta.write("CEP.TXT", LinhasWindows1252({"69900062 AC 120040"}));
    QString motivo;
    const ResultadoImportacao r =
        ImportarArquivoReferencia(arquivo, ImportacaoDaTabela(TabelaReferencia::Cep).parametros, *tabs, {}, &motivo);
    EXPECT_EQ(r, ResultadoImportacao::TabelaEmUso);
    EXPECT_EQ(AvisoImportacao(r).texto.toStdString(),
              "A TABELA ESTÁ SENDO ATUALIZADA POR OUTRA ESTAÇÃO!\r\nTENTE NOVAMENTE QUANDO AQUELA IMPORTAÇÃO TERMINAR.");
    outraEstacao->transaction().rollback();
    EXPECT_EQ(ceps(*tabs), QStringList{"01001000/355030"});
}

namespace {

QString fixo(const QString& texto, int largura)
{
    return texto.leftJustified(largura, u' ');
}

// The rows of a table, in order, as one text each.
QStringList linhasDaTabela(db::Connection& c, const QString& tabela)
{
    QStringList r;
    for (const db::Row& l : c.select("SELECT * FROM " + tabela + " ORDER BY 1")) {
        QStringList valores;
        for (int i = 0; i < l.size(); ++i)
            valores << l.at(i).toString().trimmed();
        r << valores.join(u'|');
    }
    c.transaction().commit();
    return r;
}

} // namespace

// What a download cut short, an editor or a wrong choice of file does to an official file. A file
// that is still whole loads whole, whatever its line ends; any other is refused with the line and
// the reason, and the table keeps exactly what it held.
TEST(ImportarArquivoReferencia, ADamagedFileIsRefusedAndTheTableKeepsWhatItHeld)
{
    TestDatabases dbs;
    auto tabs = dbs.openReference();
    auto principal = dbs.openMain();
    const QByteArray cep = LinhasWindows1252({"01001000 SP 355030", "13905120 SP 350915", "69900062 AC 120040"});
    const QByteArray municipios = LinhasWindows1252({fixo("CO_MUNNO_MUNICIPIO", 46) + "UF",
                                                     "350915" + fixo("VALE DAS ACÁCIAS", 40) + "SP",
                                                     "351742" + fixo("PEDRA D'ÁGUA DO NORTE", 40) + "SP"});
    const auto adesao = [](const QString& linha) { return LinhasWindows1252({"VRAK   REGRCMPINICMPFIM", linha}); };
    using R = ResultadoImportacao;
    struct Caso
    {
        const char* nome;
        TabelaReferencia tabela;
        std::function<QString(const TempFolder&)> arquivo;
        R resultado;
        QString motivo;
        int linhas = 0; // rows of a file that loads
    };
    const auto texto = [](const char* membro, QByteArray bytes) {
        return [membro, bytes](const TempFolder& p) { return p.write(membro, bytes); };
    };
    const R Linha = R::ErroLinha;
    const std::vector<Caso> casos{
        {"line ends of CR alone", TabelaReferencia::Cep, texto("CEP.TXT", Dano::SoCr(cep)), R::Importado, "", 3},
        {"line ends of LF alone", TabelaReferencia::Cep, texto("CEP.TXT", Dano::SoLf(cep)), R::Importado, "", 3},
        {"a UTF-8 mark", TabelaReferencia::Cep, texto("CEP.TXT", Dano::ComMarcaUtf8(cep)), R::Importado, "", 3},
        {"a UTF-8 mark before the header", TabelaReferencia::Municipio, texto("MUNICIPIO.TXT", Dano::ComMarcaUtf8(municipios)),
         R::Importado, "", 2},
        {"empty", TabelaReferencia::Cep, texto("CEP.TXT", ""), R::ArquivoVazio, ""},
        {"blank lines", TabelaReferencia::Cep, texto("CEP.TXT", "\r\n   \r\n\r\n"), R::ArquivoVazio, ""},
        {"the header alone", TabelaReferencia::Municipio, texto("MUNICIPIO.TXT", municipios.left(50)), R::ArquivoVazio, ""},
        {"cut in the middle of its last line", TabelaReferencia::Cep, texto("CEP.TXT", Dano::CortadoNoMeio(cep)), Linha,
         "LINHA 3: LINHA MENOR QUE O LAYOUT: 9 CARACTERES, ESPERADOS 18"},
        {"cut inside the municipality code", TabelaReferencia::Cep, texto("CEP.TXT", cep.left(36)), Linha,
         "LINHA 2: LINHA MENOR QUE O LAYOUT: 16 CARACTERES, ESPERADOS 18"},
        {"a municipality without its state", TabelaReferencia::Municipio,
         texto("MUNICIPIO.TXT", municipios.left(50) + "351742PEDRA D'\xC1GUA DO NO\r\n"), Linha,
         "LINHA 1: LINHA MENOR QUE O LAYOUT: 24 CARACTERES, ESPERADOS 48"},
        {"a NUL in a code", TabelaReferencia::Cep, texto("CEP.TXT", Dano::Trocado(cep, 22, '\0')), Linha,
         QString::fromUtf8("LINHA 2: LINHA EM CODIFICAÇÃO DIFERENTE DE WINDOWS-1252 (ANSI)")},
        {"a repeated line", TabelaReferencia::Cep, texto("CEP.TXT", cep + cep.left(20)), Linha,
         QString::fromUtf8("LINHA 4: REGISTRO REPETIDO: A TABELA JÁ TEM UMA LINHA COM A MESMA CHAVE")},
        {"a line far longer than the layout", TabelaReferencia::Cep, texto("CEP.TXT", cep + QByteArray(200, '1') + "\r\n"), Linha,
         "LINHA 4: LINHA MAIOR QUE O LAYOUT: MAIS DE 146 CARACTERES"},
        {"an adhesion from month 13", TabelaReferencia::VrakAdesao, texto("TERMOSADESAOVRAK.TXT", adesao("20946140914201813999999")),
         Linha, QString::fromUtf8("LINHA 1: DT_CMPT_INICIAL NÃO É UMA COMPETÊNCIA: \"201813\"")},
        {"an adhesion from month zero", TabelaReferencia::VrakAdesao, texto("TERMOSADESAOVRAK.TXT", adesao("20946140914000000999999")),
         Linha, QString::fromUtf8("LINHA 1: DT_CMPT_INICIAL NÃO É UMA COMPETÊNCIA: \"000000\"")},
        {"an adhesion from the open end", TabelaReferencia::VrakAdesao,
         texto("TERMOSADESAOVRAK.TXT", adesao("20946140914999999999999")), Linha,
         QString::fromUtf8("LINHA 1: DT_CMPT_INICIAL NÃO É UMA COMPETÊNCIA: \"999999\"")},
        {"an adhesion ending before it starts", TabelaReferencia::VrakAdesao,
         texto("TERMOSADESAOVRAK.TXT", adesao("20946140914202301202212")), Linha,
         QString::fromUtf8("LINHA 1: DT_CMPT_FINAL 202212 ANTERIOR À DT_CMPT_INICIAL 202301")},
        {"an adhesion without end", TabelaReferencia::VrakAdesao, texto("TERMOSADESAOVRAK.TXT", adesao("20946140914201801999999")),
         R::Importado, "", 1},
        {"a FIFO", TabelaReferencia::Cep, [](const TempFolder& p) { return Dano::CriarFifo(p.file("CEP.TXT")); }, R::ErroLeitura,
         QString::fromUtf8("O CAMINHO INFORMADO NÃO É UM ARQUIVO COMUM.")},
        {"a link to /dev/zero", TabelaReferencia::Cep, [](const TempFolder& p) { return Dano::LigarAoZero(p.file("CEP.TXT")); },
         R::ErroLeitura, QString::fromUtf8("O CAMINHO INFORMADO NÃO É UM ARQUIVO COMUM.")},
        {"a ZIP bomb", TabelaReferencia::Cep,
         [](const TempFolder& p) {
             Dano::CriarZipBomba(p.file("CEP_Brasil.zip"), "CEP.TXT");
             return p.file("CEP_Brasil.zip");
         },
         R::FalhaDescompactacao, QString::fromUtf8("O ARQUIVO ZIP ESTÁ DANIFICADO: O MEMBRO É GRANDE DEMAIS PARA SER UM ARQUIVO VERDADEIRO.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const TabelaImportacao t = ImportacaoDaTabela(c.tabela);
        db::Connection& destino = t.banco == BancoDestino::Principal ? *principal : *tabs;
        const QStringList antes = linhasDaTabela(destino, t.parametros.tabela);
        TempFolder pasta;
        QString motivo;
        const R r = ImportarArquivoReferencia(c.arquivo(pasta), t.parametros, destino, {}, &motivo);
        EXPECT_EQ(r, c.resultado);
        EXPECT_EQ(motivo, c.motivo);
        if (r == R::Importado)
            EXPECT_EQ(linhasDaTabela(destino, t.parametros.tabela).size(), c.linhas);
        else
            EXPECT_EQ(linhasDaTabela(destino, t.parametros.tabela), antes);
    }
}
