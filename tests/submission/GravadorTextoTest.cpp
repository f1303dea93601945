/*
 * Tests GravadorTexto, which writes lines to a QIODevice as Windows-1252 ended by CR LF, counting
 * lines, bytes and a SHA-256 of what was written. A line with a character Windows-1252 lacks or an
 * embedded break is refused with its line number, and so is a failed device write. After a
 * refusal, later lines and Concluir also fail. DiscoPequeno stands for a device with a fixed
 * capacity.
 */
#include "submission/GravadorTexto.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A disk with room for a few bytes: writes beyond them fail.
class DiscoPequeno : public QIODevice
{
public:
    // Opened for writing on construction; capacidade_ is the number of bytes it still accepts.
    explicit DiscoPequeno(qint64 capacidade) : capacidade_(capacidade) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 tamanho) override
    {
        // A write larger than what remains fails whole, with the text a full disk gives, and takes
        // nothing.
        if (tamanho > capacidade_) {
            setErrorString("No space left on device");
            return -1;
        }
        capacidade_ -= tamanho;
        return tamanho;
    }

private:
    qint64 capacidade_;
};

} // namespace

TEST(GravadorTexto, LinhasWindows1252TerminadasPorCrLfComSeusTotais)
{
    QBuffer arquivo;
    arquivo.open(QIODevice::WriteOnly);
    GravadorTexto gravador(arquivo);
    // Latin-1 letters, and the euro sign that only Windows-1252 places below 0xA0.
    ASSERT_TRUE(gravador.EscreverLinhas({"AÇÃO É", "", "R$ ou \u20AC"}));
    ASSERT_TRUE(gravador.Concluir());

    const QByteArray esperado("A\xC7\xC3O \xC9\r\n\r\nR$ ou \x80\r\n");
    EXPECT_EQ(arquivo.data(), esperado);
    EXPECT_EQ(gravador.Linhas(), 3);
    // Resumo gives the byte count and the SHA-256 of exactly the bytes written.
    EXPECT_EQ(gravador.Resumo(), (ResumoConteudo{esperado.size(), QCryptographicHash::hash(esperado, QCryptographicHash::Sha256)}));
}

TEST(GravadorTexto, LinhaQueOArquivoNaoComportaERecusadaENomeada)
{
    const struct
    {
        QString linha;
        QString erro;
    } casos[] = {
        {"SETA \u2192", "LINHA 2: O CARACTERE \"\u2192\" NÃO PODE SER GRAVADO NO ARQUIVO!"},
        {"ROSTO \U0001F600 FIM", "LINHA 2: O CARACTERE \"\U0001F600\" NÃO PODE SER GRAVADO NO ARQUIVO!"},
        {"DUAS\r\nLINHAS", "LINHA 2: A LINHA CONTÉM UMA QUEBRA DE LINHA!"},
    };
    for (const auto& c : casos) {
        QBuffer arquivo;
        arquivo.open(QIODevice::WriteOnly);
        GravadorTexto gravador(arquivo);
        ASSERT_TRUE(gravador.EscreverLinha("PRIMEIRA"));
        EXPECT_FALSE(gravador.EscreverLinha(c.linha));
        EXPECT_EQ(gravador.errorString(), c.erro);
        // Nothing of it, and nothing after it, reaches the file.
        EXPECT_FALSE(gravador.EscreverLinha("TERCEIRA"));
        EXPECT_FALSE(gravador.Concluir());
        // Only PRIMEIRA and its CR LF, 8 + 2 = 10 bytes.
        EXPECT_EQ(arquivo.data(), "PRIMEIRA\r\n");
        EXPECT_EQ(gravador.Resumo().bytes, 10);
    }
}

TEST(GravadorTexto, UmaGravacaoQueFalhaEAvisada)
{
    QBuffer somenteLeitura;
    // A read-only buffer refuses every write.
    somenteLeitura.open(QIODevice::ReadOnly);
    GravadorTexto recusado(somenteLeitura);
    EXPECT_FALSE(recusado.EscreverLinha("A"));
    EXPECT_TRUE(recusado.errorString().startsWith("ERRO AO GRAVAR O ARQUIVO")) << recusado.errorString().toStdString();

    DiscoPequeno disco(8);
    GravadorTexto cheio(disco);
    // ABC with CR LF takes 5 of the 8 bytes. DEFGHI needs more than the 3 left, and the refused
    // line is not counted in Linhas.
    EXPECT_TRUE(cheio.EscreverLinha("ABC"));
    EXPECT_FALSE(cheio.EscreverLinha("DEFGHI"));
    EXPECT_EQ(cheio.errorString(), "ERRO AO GRAVAR O ARQUIVO: No space left on device");
    EXPECT_EQ(cheio.Linhas(), 1);
}

TEST(GravadorTexto, DiscoCheioApareceAoConcluirOArquivo)
{
    // On Linux, /dev/full opens for writing but fails every write for lack of space.
    QFile cheio("/dev/full");
    if (!cheio.open(QIODevice::WriteOnly))
        GTEST_SKIP() << "no /dev/full here";
    GravadorTexto gravador(cheio);
    // The file's buffer takes the line; the disk refuses it when it is handed over.
    EXPECT_TRUE(gravador.EscreverLinha("HEADER020240312345672033"));
    EXPECT_FALSE(gravador.Concluir());
    EXPECT_TRUE(gravador.errorString().startsWith("ERRO AO GRAVAR O ARQUIVO")) << gravador.errorString().toStdString();
}
