/*
 * Tests the ZIP extraction behind the reference import: ExtrairMembros, which copies the requested
 * members flat into a folder, and DescompactarArquivo, which extracts one member for an import and
 * logs the outcome through a callback. Archives are built with the shared CriarZip helper or, when
 * a member must be stored uncompressed, encrypted or marked as a link, with libzip directly
 * through the local criarZip and its adjustment callback. Each case runs in fresh temporary
 * folders and checks the folder listings afterwards, so a stray file left by a failed or escaping
 * extraction makes the test fail.
 */
#include "support/ArquivosTeste.h"
#include "reference/DescompactarArquivo.h"
#include "reference/ImportarArquivoReferencia.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

namespace {

QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    // A missing file yields a marker instead of empty bytes, so a comparison with expected empty
    // content cannot pass by accident.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

QStringList arquivosDa(const QString& pasta)
{
    // Only plain files are listed, sorted by name, so the expected lists are written in that order
    // and directories in the folder are not counted.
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
    // Traced through the cases: a member under dados/ lands as pasta/CEP.TXT; a requested name
    // matches regardless of case and the file keeps the archive's spelling; an empty request list
    // extracts every member; ../fora.txt ends up inside pasta, not beside the archive.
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
        // The import folder is a subfolder of raiz, so a member escaping by .. would appear in
        // raiz and fail the check on its listing.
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
    // Two lines, so the bytes of the second line sit at a positive offset inside the stored
    // member, past the archive's headers.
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
    // The folder must then hold only the archive, so nothing written from the damaged member may
    // be left behind, and the failure must carry a message.
    EXPECT_FALSE(ExtrairMembros(zip, pasta.path(), {"CEP.TXT"}, &erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(arquivosDa(pasta.path()), QStringList{"CEP.zip"});
}

namespace {

// An archive of one member written with libzip, changed by `ajustar` before it is closed.
void criarZip(const QString& caminho, const QByteArray& conteudo, const std::function<void(zip_t*, zip_uint64_t)>& ajustar)
{
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    zip_source_t* fonte = zip_source_buffer(z, conteudo.constData(), zip_uint64_t(conteudo.size()), 0);
    const zip_int64_t i = zip_file_add(z, "CEP.TXT", fonte, 0);
    // The callback runs after zip_file_add and before zip_close, while libzip still accepts
    // per-member settings such as encryption and attributes.
    if (ajustar)
        ajustar(z, zip_uint64_t(i));
    zip_close(z);
}

} // namespace

// The member goes into the import's own folder, and a failure says why in the user's words: a
// link to another file of the machine, a member far larger than the table, a password, damage.
TEST(DescompactarArquivo, ExtractsTheMemberOrSaysWhyNot)
{
    // The log expected for every failing case, whatever the reason: the unpacking line, the advice
    // to extract manually and the end marker.
    const QStringList falha{"-> Descompactando o arquivo", "", "-> O Sistema não conseguiu descompactar o arquivo.",
                            "-> Favor descompactar manualmente e importar o arquivo .txt", "", "-> Fim"};
    const QByteArray cep = "01001000 SP 355030\r\n";
    struct Caso
    {
        const char* nome;
        std::function<void(const QString& zip)> criar;
        const char* motivo; // empty: extracted
    };
    // Each case writes its file at the given path; the reason is compared exactly, so the wording
    // of each failure is part of what is tested.
    const std::vector<Caso> casos{
        {"good archive", [&](const QString& zip) { CriarZip(zip, {{"dados/CEP.TXT", cep}}); }, ""},
        {"not an archive",
         [](const QString& zip) {
             QFile f(zip);
             f.open(QIODevice::WriteOnly);
             f.write("isto não é um zip");
         },
         "O ARQUIVO NÃO É UM ZIP."},
        {"archive without the member", [&](const QString& zip) { CriarZip(zip, {{"LEIAME.TXT", cep}}); },
         "O ARQUIVO ZIP NÃO CONTÉM CEP.TXT."},
        {"password", [&](const QString& zip) {
             criarZip(zip, cep, [](zip_t* z, zip_uint64_t i) { zip_file_set_encryption(z, i, ZIP_EM_TRAD_PKWARE, "segredo"); });
         },
         "O ARQUIVO ZIP É PROTEGIDO POR SENHA."},
        {"a link to another file", [&](const QString& zip) {
             criarZip(zip, "/etc/passwd", [](zip_t* z, zip_uint64_t i) {
                 // ZIP keeps Unix file-type bits in the upper 16 bits of the external attributes,
                 // so S_IFLNK | 0777 shifted by 16 marks the member as a symbolic link whose
                 // content is its target.
                 zip_file_set_external_attributes(z, i, 0, ZIP_OPSYS_UNIX, zip_uint32_t(S_IFLNK | 0777) << 16);
             });
         },
         "O ARQUIVO ZIP ESTÁ DANIFICADO: O MEMBRO É UM ATALHO, NÃO UM ARQUIVO."},
        {"a member far larger than its table", [&](const QString& zip) { CriarZip(zip, {{"CEP.TXT", QByteArray(4096, '1')}}); },
         "O ARQUIVO ZIP ESTÁ DANIFICADO: O MEMBRO É GRANDE DEMAIS PARA SER UM ARQUIVO VERDADEIRO."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TempFolder origem;
        TempFolder destino;
        const QString zip = origem.file("CEP_Brasil.zip");
        c.criar(zip);
        QStringList memo;
        QString motivo;
        // The callback appends each log line to memo, so the test compares the exact sequence of
        // lines.
        const bool extraido = DescompactarArquivo(zip, destino.path(), [&](const QString& l) { memo << l; }, "CEP.TXT", &motivo, 1000);
        EXPECT_EQ(motivo.toStdString(), c.motivo);
        EXPECT_EQ(arquivosDa(origem.path()), QStringList{"CEP_Brasil.zip"}); // nothing beside the user's file
        // An empty expected reason marks the success case; every other case must return false, log
        // the failure lines and leave the destination empty.
        if (QByteArray(c.motivo).isEmpty()) {
            EXPECT_TRUE(extraido);
            EXPECT_EQ(memo, (QStringList{"-> Descompactando o arquivo", ""}));
            EXPECT_EQ(ler(destino.file("CEP.TXT")), cep);
        } else {
            EXPECT_FALSE(extraido);
            EXPECT_EQ(memo, falha);
            EXPECT_TRUE(arquivosDa(destino.path()).isEmpty());
        }
    }
}
