#include "ArquivosTeste.h"
#include "reference/DescompactarArquivo.h"
#include "reference/ImportarArquivoReferencia.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

QStringList arquivosDa(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::Files, QDir::Name);
}

} // namespace

TEST(ExtrairMembros, ExtractsTheListedMembersFlatAndNeverOutsideTheFolder)
{
    struct Caso
    {
        const char* nome;
        MembrosZip membros;
        QStringList pedidos;
        QStringList esperados; // files of the folder afterwards, besides the archive
    };
    const std::vector<Caso> casos{
        {"at the root", {{"CEP.TXT", "a"}}, {"CEP.TXT"}, {"CEP.TXT"}},
        {"in a folder of the archive", {{"dados/CEP.TXT", "a"}}, {"CEP.TXT"}, {"CEP.TXT"}},
        {"named in another case", {{"cep.txt", "a"}}, {"CEP.TXT"}, {"cep.txt"}},
        {"only what is asked", {{"A.TXT", "a"}, {"B.TXT", "b"}}, {"b.txt"}, {"B.TXT"}},
        {"everything when nothing is named", {{"A.TXT", "a"}, {"x/B.TXT", "b"}}, {}, {"A.TXT", "B.TXT"}},
        {"a name that climbs out", {{"../fora.txt", "a"}}, {"fora.txt"}, {"fora.txt"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TempFolder raiz;
        const QString pasta = raiz.file("importar");
        QDir().mkpath(pasta);
        const QString zip = raiz.file("arquivo.zip");
        CriarZip(zip, c.membros);
        QString erro;
        EXPECT_TRUE(ExtrairMembros(zip, pasta, c.pedidos, &erro)) << erro.toStdString();
        EXPECT_EQ(arquivosDa(pasta), c.esperados);
        EXPECT_EQ(arquivosDa(raiz.path()), QStringList{"arquivo.zip"});
    }
}

TEST(ExtrairMembros, ADamagedMemberLeavesNoFileBehind)
{
    TempFolder pasta;
    const QString zip = pasta.file("CEP.zip");
    const QByteArray conteudo = "01001000 SP 355030\r\n01002000 SP 355030\r\n";
    {
        int erro = 0;
        zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE, &erro);
        zip_source_t* fonte = zip_source_buffer(z, conteudo.constData(), zip_uint64_t(conteudo.size()), 0);
        const zip_int64_t i = zip_file_add(z, "CEP.TXT", fonte, 0);
        zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0); // stored, so the bytes can be found
        ASSERT_EQ(zip_close(z), 0);
    }
    QByteArray bytes = ler(zip);
    const qsizetype onde = bytes.indexOf("01002000");
    ASSERT_GT(onde, 0);
    bytes[onde] = '9'; // the checksum no longer matches
    QFile f(zip);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();

    QString erro;
    EXPECT_FALSE(ExtrairMembros(zip, pasta.path(), {"CEP.TXT"}, &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(arquivosDa(pasta.path()), QStringList{"CEP.zip"});
}

TEST(DescompactarArquivo, DeletesAStaleMemberBeforeExtracting)
{
    const QStringList falha{"-> Descompactando o arquivo", "", "-> O Sistema não conseguiu descompactar o arquivo.",
                            "-> Favor descompactar manualmente e importar o arquivo .txt", "", "-> Fim"};
    struct Caso
    {
        const char* nome;
        std::function<void(const TempFolder&, const QString& zip)> criar;
        bool extraido;
    };
    const std::vector<Caso> casos{
        {"good archive",
         [](const TempFolder&, const QString& zip) { CriarZip(zip, {{"CEP.TXT", "novo\r\n"}}); }, true},
        {"damaged archive",
         [](const TempFolder& p, const QString&) { p.write("CEP_Brasil.zip", "PK\x03\x04 isto não é um zip"); },
         false},
        {"archive without the member",
         [](const TempFolder&, const QString& zip) { CriarZip(zip, {{"LEIAME.TXT", "novo\r\n"}}); }, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TempFolder pasta;
        pasta.write("CEP.TXT", "antigo\r\n");
        pasta.write("cep.txt", "antigo também\r\n");
        const QString zip = pasta.file("CEP_Brasil.zip");
        c.criar(pasta, zip);
        QStringList memo;
        const bool extraido =
            DescompactarArquivo(zip, pasta.path(), [&](const QString& l) { memo << l; }, "CEP.TXT");
        EXPECT_EQ(extraido, c.extraido);
        if (c.extraido) {
            EXPECT_EQ(memo, (QStringList{"-> Descompactando o arquivo", ""}));
            EXPECT_EQ(arquivosDa(pasta.path()), (QStringList{"CEP.TXT", "CEP_Brasil.zip"}));
            EXPECT_EQ(ler(pasta.file("CEP.TXT")), "novo\r\n");
        } else {
            EXPECT_EQ(memo, falha);
            EXPECT_TRUE(LocalizarArquivo(pasta.path(), "CEP.TXT").isEmpty());
        }
    }
}

TEST(ContarLinhas, CountsLikeALineListWithoutHoldingTheFile)
{
    const std::vector<std::pair<QByteArray, qint64>> casos{
        {"", 0}, {"a", 1}, {"a\r\n", 1}, {"a\r\nb", 2}, {"a\n\nb\n", 3}, {"\r\n\r\n", 2},
    };
    TempFolder pasta;
    for (const auto& [bytes, linhas] : casos) {
        SCOPED_TRACE(bytes.toStdString());
        EXPECT_EQ(ContarLinhas(pasta.write("x.txt", bytes)), linhas);
    }
    QString erro;
    EXPECT_EQ(ContarLinhas(pasta.file("nada.txt"), &erro), -1);
    EXPECT_FALSE(erro.isEmpty());
}

TEST(Campo, CutsByPositionAndTrimsAndIsEmptyPastTheEnd)
{
    const QString linha = "123456  ABC  X";
    EXPECT_EQ(Campo(linha, 1, 6), "123456");
    EXPECT_EQ(Campo(linha, 7, 6), "ABC");
    EXPECT_EQ(Campo(linha, 12, 10), "X");
    EXPECT_TRUE(Campo(linha, 20, 5).isEmpty());
}
