/*
 * Tests ArquivoCompactado. Criar writes a ZIP holding one file, deflated and encrypted with the
 * traditional PKWARE scheme under a password. LerInteiro and Resumir read a named member back;
 * Resumir gives its size and SHA-256. Failures are thrown as ErroArquivoCompactado, with a Motivo
 * and a user message, which the fixture's falha captures. Each archive is also opened with libzip
 * directly, to check that any ZIP reader can read it.
 */
#include "submission/ArquivoCompactado.h"
#include "support/TempFolder.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <zip.h>

namespace {

const QString kSenha = "TQWLZE!VAUD@7#MJ4";
// Criar is expected to keep the text file's own name as the member name.
const QString kMembro = "1234567202403.TXT";

using Motivo = ErroArquivoCompactado::Motivo;

class ArquivoCompactadoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A header plus 2000 near-identical lines, so deflate shrinks the content below a quarter
        // of its size. The two high bytes on each line check that non-ASCII content comes back
        // unchanged.
        QByteArray texto = "HEADER120240312345672033\r\n";
        for (int i = 0; i < 2000; ++i)
            texto += "I202403" + QByteArray::number(i).rightJustified(10, '0') + " CONCEI\xC7\xC3O\r\n";
        conteudo = texto;
        arquivo = pasta.write(kMembro, conteudo);
        // Only the target path is set here; each test creates the archive itself.
        zip = pasta.file("1234567202403.ZIP");
    }

    // The motive of the failure of `acao`, or none when it does not fail.
    template <typename Acao>
    std::optional<Motivo> falha(Acao acao)
    {
        // Only ErroArquivoCompactado is caught; any other exception escapes and fails the test.
        // mensagem keeps the last failure's text for later checks.
        try {
            acao();
        } catch (const ErroArquivoCompactado& e) {
            mensagem = e.mensagem();
            return e.motivo();
        }
        return std::nullopt;
    }

    TempFolder pasta;
    QByteArray conteudo;
    QString arquivo;
    QString zip;
    QString mensagem;
};

struct Fechar
{
    // zip_discard closes the archive without writing anything, which is all a read-only open
    // needs.
    void operator()(zip_t* z) const { zip_discard(z); }
};

} // namespace

TEST_F(ArquivoCompactadoTest, UmaEntradaCifradaECompactadaQueDevolveOsMesmosBytes)
{
    // An unrelated file already at the target must be replaced: the checks that follow expect a
    // valid archive with one entry.
    pasta.write("1234567202403.ZIP", "an older, unrelated file");
    ArquivoCompactado::Criar(zip, arquivo, kSenha);

    // As any ZIP reader sees it.
    int codigo = 0;
    // ZIP_CHECKCONS adds consistency checks on open, and codigo receives libzip's error code if
    // the open fails.
    std::unique_ptr<zip_t, Fechar> z(zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo));
    ASSERT_TRUE(z) << codigo;
    ASSERT_EQ(zip_get_num_entries(z.get(), 0), 1);
    zip_stat_t estado;
    zip_stat_init(&estado);
    ASSERT_EQ(zip_stat_index(z.get(), 0, 0, &estado), 0);
    EXPECT_STREQ(estado.name, "1234567202403.TXT");
    EXPECT_EQ(estado.encryption_method, ZIP_EM_TRAD_PKWARE);
    EXPECT_EQ(estado.comp_method, ZIP_CM_DEFLATE);
    EXPECT_EQ(qint64(estado.size), conteudo.size());
    EXPECT_LT(qint64(estado.comp_size), conteudo.size() / 4);
    zip_file_t* membro = zip_fopen_index_encrypted(z.get(), 0, 0, "TQWLZE!VAUD@7#MJ4");
    ASSERT_TRUE(membro);
    // The buffer is one byte larger, so a member longer than expected would show up in the read
    // count.
    QByteArray lido(conteudo.size() + 1, '\0');
    EXPECT_EQ(zip_fread(membro, lido.data(), zip_uint64_t(lido.size())), conteudo.size());
    zip_fclose(membro);
    lido.truncate(conteudo.size());
    EXPECT_EQ(lido, conteudo);

    // And through the program's own reading, whole and block by block.
    EXPECT_EQ(ArquivoCompactado::LerInteiro(zip, kMembro, kSenha, 1 << 20), conteudo);
    EXPECT_EQ(ArquivoCompactado::Resumir(zip, kMembro, kSenha),
              (ResumoConteudo{conteudo.size(), QCryptographicHash::hash(conteudo, QCryptographicHash::Sha256)}));
    EXPECT_EQ(falha([&] { ArquivoCompactado::LerInteiro(zip, kMembro, kSenha, 1000); }), Motivo::Danificado);
}

TEST_F(ArquivoCompactadoTest, ASenhaEExigidaEConferida)
{
    ArquivoCompactado::Criar(zip, arquivo, kSenha);
    // Never a prompt: a missing password is an answer at once.
    EXPECT_EQ(falha([&] { ArquivoCompactado::Resumir(zip, kMembro, QString()); }), Motivo::SemSenha);
    EXPECT_EQ(mensagem, "ARQUIVO COMPACTADO PROTEGIDO POR SENHA!");
    // This password differs from kSenha only in its last character.
    EXPECT_EQ(falha([&] { ArquivoCompactado::Resumir(zip, kMembro, "TQWLZE!VAUD@7#MJ5"); }), Motivo::SenhaIncorreta);
    // The message must not repeat the password.
    EXPECT_FALSE(mensagem.contains(kSenha));
}

TEST_F(ArquivoCompactadoTest, ArquivosDanificadosOuAusentesSaoRecusadosSemResto)
{
    ArquivoCompactado::Criar(zip, arquivo, kSenha);
    QFile f(zip);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inteiro = f.readAll();
    f.close();
    QByteArray alterado = inteiro;
    // XOR with 0x55 flips four bits of the middle byte, leaving the file's length unchanged.
    alterado[alterado.size() / 2] = char(alterado[alterado.size() / 2] ^ 0x55);

    const struct
    {
        const char* caso;
        QByteArray bytes;
        std::optional<Motivo> motivo;
    } casos[] = {
        {"truncado", inteiro.left(inteiro.size() / 2), Motivo::Danificado},
        {"lixo", QByteArray(4096, 'x'), Motivo::Danificado},
        {"vazio", QByteArray(), Motivo::Danificado},
        // The data no longer checks out: with the classic scheme that looks like a wrong password.
        {"dado alterado", alterado, Motivo::SenhaIncorreta},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case gets its own file, named after the case.
        const QString caminho = pasta.write(QString("%1.zip").arg(c.caso), c.bytes);
        EXPECT_EQ(falha([&] { ArquivoCompactado::Resumir(caminho, kMembro, kSenha); }), c.motivo);
    }

    // A missing archive gives NaoEncontrado, and a missing member gives MembroAusente with its
    // name in the message.
    EXPECT_EQ(falha([&] { ArquivoCompactado::Resumir(pasta.file("nenhum.zip"), kMembro, kSenha); }), Motivo::NaoEncontrado);
    EXPECT_EQ(falha([&] { ArquivoCompactado::Resumir(zip, "OUTRO.TXT", kSenha); }), Motivo::MembroAusente);
    EXPECT_EQ(mensagem, QString::fromUtf8("O ARQUIVO COMPACTADO NÃO CONTÉM OUTRO.TXT!"));
    // Criar gives NaoEncontrado when the source file is missing. It gives Gravacao when the
    // target's folder does not exist, since it does not create folders.
    EXPECT_EQ(falha([&] { ArquivoCompactado::Criar(pasta.file("novo.zip"), pasta.file("nenhum.txt"), kSenha); }),
              Motivo::NaoEncontrado);
    EXPECT_EQ(falha([&] { ArquivoCompactado::Criar(pasta.file("sem/pasta/novo.zip"), arquivo, kSenha); }), Motivo::Gravacao);
}
