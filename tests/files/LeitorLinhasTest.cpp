/*
 * Tests the shared line reader and the file helpers around it. Each input goes through `ler`,
 * which pulls lines with `proxima` until Fim and records each one as a Lida, so a single vector
 * comparison checks kinds, numbers and texts together. A refused line carries the reader's
 * `motivo` in place of its text. The other tests check LinhaCurta against a layout's needed
 * length, that opening, checking and counting agree on which paths are regular files, that a zip
 * bomb is refused, and how Campo cuts a line.
 */
#include "files/ArquivoEntrada.h"
#include "files/ArquivoZip.h"
#include "files/LeitorLinhas.h"
#include "support/ArquivosTeste.h"
#include "support/QtPrinters.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// What the reader made of one line: its kind, its number, and its text or the reason it was refused.
struct Lida
{
    LeitorLinhas::Leitura leitura;
    qint64 numero;
    QString texto;

    // The defaulted equality compares all three fields, and gtest finds PrintTo by
    // argument-dependent lookup, so a mismatching Lida is shown readably.
    friend bool operator==(const Lida&, const Lida&) = default;
    friend void PrintTo(const Lida& l, std::ostream* os)
    {
        *os << "{" << int(l.leitura) << ", " << l.numero << ", \"" << l.texto.toStdString() << "\"}";
    }
};

// Stops after the first ErroLeitura, so the result ends with the error and never depends on what
// the reader returns from a failed device.
std::vector<Lida> ler(QIODevice& origem, int largura)
{
    LeitorLinhas leitor(origem, largura);
    std::vector<Lida> lidas;
    for (;;) {
        QString linha;
        const LeitorLinhas::Leitura l = leitor.proxima(linha);
        if (l == LeitorLinhas::Fim)
            return lidas;
        // For Invalida and ErroLeitura the text is the reason from motivo(), so an expected
        // refusal names its message, such as kOutraCodificacao, rather than the bytes.
        lidas.push_back({l, leitor.numero(), l == LeitorLinhas::Invalida || l == LeitorLinhas::ErroLeitura ? leitor.motivo() : linha});
        if (l == LeitorLinhas::ErroLeitura)
            return lidas;
    }
}

// Takes the bytes by value because QBuffer keeps only a pointer to its array, and this local copy
// lives until the read ends.
std::vector<Lida> ler(QByteArray bytes, int largura)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return ler(buffer, largura);
}

constexpr auto C = LeitorLinhas::Conteudo;
constexpr auto B = LeitorLinhas::Branca;
constexpr auto I = LeitorLinhas::Invalida;

const QString kOutraCodificacao = QString::fromUtf8("LINHA EM CODIFICAÇÃO DIFERENTE DE WINDOWS-1252 (ANSI)");

// A device whose reads fail after its first bytes, as a disk or a network share that goes away.
class FalhaNoMeio : public QIODevice
{
public:
    FalhaNoMeio() { open(QIODevice::ReadOnly); }

protected:
    qint64 readData(char* dados, qint64 maximo) override
    {
        // Every read after the first fails, so the reader gets "PRIMEIRA\r\nSEGUN" and then -1,
        // which leaves "SEGUN" as a line cut off before its end.
        if (lido_) {
            setErrorString("Input/output error");
            return -1;
        }
        lido_ = true;
        const QByteArray inicio = "PRIMEIRA\r\nSEGUN";
        const qint64 n = std::min<qint64>(maximo, inicio.size());
        memcpy(dados, inicio.constData(), size_t(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    bool lido_ = false;
};

} // namespace

// Every line end is one, a file's last line needs none, and what is no line of a Windows-1252
// text is refused line by line with its reason, the reader going on after it.
TEST(LeitorLinhas, LinesAndWhatIsNoLineOfTheLayout)
{
    struct Caso
    {
        const char* nome;
        QByteArray bytes;
        int largura;
        std::vector<Lida> esperadas;
    };
    // With width 10 a line is refused only past 138 characters, the limit the fuzz target computes
    // as max(2 × 10, 10 + 128). So 100 characters still read as content, while 300 and 200000 do
    // not.
    const QString muitoLonga = QStringLiteral("LINHA MAIOR QUE O LAYOUT: MAIS DE 138 CARACTERES");
    // Literals such as "20\0" "506" and "A\x81" "B" are split so that an octal or hex escape does
    // not swallow the digits or hex letters after it. The NUL case passes its size, 10, because
    // the literal would otherwise stop at the NUL. Refusal positions count from 1: the tab of
    // "AB\tC" is at 3. The 65535-character line gets width 70000, so its limit of 140000 keeps it
    // as content.
    const std::vector<Caso> casos{
        {"CR LF, LF, lone CR, a last line without its end", "A\r\n\r\nB\n\xC7\xC3O\rC\r\rsem fim", 10,
         {{C, 1, "A"}, {B, 2, ""}, {C, 3, "B"}, {C, 4, "ÇÃO"}, {C, 5, "C"}, {B, 6, ""}, {C, 7, "sem fim"}}},
        {"a CR LF split between two reads", QByteArray(65535, 'A') + "\r\nB", 70000,
         {{C, 1, QString(65535, u'A')}, {C, 2, "B"}}},
        {"a UTF-8 mark is skipped, not taken for the first line", "\xEF\xBB\xBF" "AB\r\nCD\r\n", 10,
         {{C, 1, "AB"}, {C, 2, "CD"}}},
        {"a UTF-8 mark alone is an empty file", "\xEF\xBB\xBF", 10, {}},
        {"blanks, tabs and the DOS end mark are a blank line", "  \t \r\n\x1A", 10, {{B, 1, "  \t "}, {B, 2, ""}}},
        {"a NUL", QByteArray("20\0" "506\r\nOK", 10), 10, {{I, 1, kOutraCodificacao}, {C, 2, "OK"}}},
        {"UTF-8 accents", "JO\xC3\x83O\r\n", 10, {{I, 1, kOutraCodificacao}}},
        {"a byte Windows-1252 does not have", "A\x81" "B", 10, {{I, 1, kOutraCodificacao}}},
        {"a control character", "AB\x01" "C", 10,
         {{I, 1, QString::fromUtf8("LINHA COM CARACTERE DE CONTROLE (CÓDIGO 1) NA POSIÇÃO 3")}}},
        {"a tab inside the text shifts every column after it", "AB\tC", 10,
         {{I, 1, QString::fromUtf8("LINHA COM CARACTERE DE CONTROLE (CÓDIGO 9) NA POSIÇÃO 3")}}},
        {"longer than the layout is read", QByteArray(100, 'X'), 10, {{C, 1, QString(100, u'X')}}},
        {"far longer, then a good line", QByteArray(300, 'X') + "\r\nOK", 10, {{I, 1, muitoLonga}, {C, 2, "OK"}}},
        {"far longer across many reads", QByteArray(200000, 'X') + "\nOK", 10, {{I, 1, muitoLonga}, {C, 2, "OK"}}},
        {"far longer up to the end of the file", QByteArray(200000, 'X'), 10, {{I, 1, muitoLonga}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ler(c.bytes, c.largura), c.esperadas);
    }
}

TEST(LeitorLinhas, AFailedReadIsNoEndOfFile)
{
    FalhaNoMeio origem;
    const std::vector<Lida> lidas = ler(origem, 10);
    ASSERT_EQ(lidas.size(), 2u);
    EXPECT_EQ(lidas[0], (Lida{C, 1, "PRIMEIRA"}));
    // The cut line is not handed out as if it were whole.
    EXPECT_EQ(lidas[1].leitura, LeitorLinhas::ErroLeitura);
    // The reason is "ERRO AO LER O ARQUIVO: " followed by the device's errorString.
    EXPECT_EQ(lidas[1].texto, "ERRO AO LER O ARQUIVO: Input/output error");
}

TEST(LinhaCurta, ALineMustReachWhatItsRecordNeeds)
{
    // The check uses 46, not 48: 46 characters pass, 45 are refused with both counts in the
    // reason, and 60, which is past 48, still passes.
    const LayoutRegistro layout{48, 46};
    EXPECT_EQ(LinhaCurta(QString(46, u'A'), layout), "");
    EXPECT_EQ(LinhaCurta(QString(60, u'A'), layout), "");
    EXPECT_EQ(LinhaCurta(QString(45, u'A'), layout), "LINHA MENOR QUE O LAYOUT: 45 CARACTERES, ESPERADOS 46");
}

// Only a regular file is read: nothing is ever waited on or read without end.
TEST(AbrirArquivoRegular, OnlyARegularFileOpens)
{
    TempFolder pasta;
    struct Caso
    {
        const char* nome;
        QString caminho;
        QString erro;
    };
    const std::vector<Caso> casos{
        {"regular", pasta.write("CEP.TXT", "01001000 SP 355030\r\n"), ""},
        {"missing", pasta.file("NADA.TXT"), QString::fromUtf8("ARQUIVO NÃO ENCONTRADO.")},
        {"a folder", pasta.path(), QString::fromUtf8("O CAMINHO INFORMADO É UMA PASTA, NÃO UM ARQUIVO.")},
        {"a FIFO without a writer", Dano::CriarFifo(pasta.file("FIFO.TXT")),
         QString::fromUtf8("O CAMINHO INFORMADO NÃO É UM ARQUIVO COMUM.")},
        {"a link to /dev/zero", Dano::LigarAoZero(pasta.file("ZERO.TXT")),
         QString::fromUtf8("O CAMINHO INFORMADO NÃO É UM ARQUIVO COMUM.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The 2-second bound fails the case if opening the FIFO waited for a writer or a read of
        // /dev/zero went on without end.
        QElapsedTimer relogio;
        relogio.start();
        QFile f(c.caminho);
        QString erro;
        // Opening, the path check and ContarLinhas must agree. A path with an error fails all
        // three, the first two give the same message, and the count is negative.
        EXPECT_EQ(AbrirArquivoRegular(f, &erro), c.erro.isEmpty());
        EXPECT_EQ(erro, c.erro);
        EXPECT_EQ(ProblemaArquivoRegular(c.caminho), c.erro);
        EXPECT_EQ(ContarLinhas(c.caminho) < 0, !c.erro.isEmpty());
        EXPECT_LT(relogio.elapsed(), 2000);
    }
}

// A member that declares more than any real file holds is refused before anything is written.
TEST(ExtrairMembros, ABombIsRefusedByItsDeclaredSizeWithoutWriting)
{
    TempFolder origem;
    TempFolder destino;
    const QString zip = origem.file("CEP_Brasil.zip");
    Dano::CriarZipBomba(zip, "CEP.TXT");
    QElapsedTimer relogio;
    relogio.start();
    QString erro;
    EXPECT_FALSE(ExtrairMembros(zip, destino.path(), {"CEP.TXT"}, &erro));
    EXPECT_EQ(erro, QString::fromUtf8("O ARQUIVO ZIP ESTÁ DANIFICADO: O MEMBRO É GRANDE DEMAIS PARA SER UM ARQUIVO VERDADEIRO."));
    // The destination must be empty, since any partly written member would show up here.
    EXPECT_TRUE(QDir(destino.path()).entryList(QDir::Files).isEmpty());
    EXPECT_LT(relogio.elapsed(), 2000);

    // A FIFO given as the zip is refused by the same regular-file check, even with an empty member
    // list.
    EXPECT_FALSE(ExtrairMembros(Dano::CriarFifo(origem.file("FIFO.zip")), destino.path(), {}, &erro));
    EXPECT_EQ(erro, QString::fromUtf8("O CAMINHO INFORMADO NÃO É UM ARQUIVO COMUM."));
}

TEST(ContarLinhas, CountsTheLinesTheReaderReadsWithoutHoldingTheFile)
{
    // The last line end starts no new line, so "a\r\n" counts 1 and "a\r\nb" counts 2. A lone CR
    // also ends a line, so "a\r\n\rb" is "a", an empty line and "b", which makes 3.
    const std::vector<std::pair<QByteArray, qint64>> casos{
        {"", 0}, {"a", 1}, {"a\r\n", 1}, {"a\r\nb", 2}, {"a\n\nb\n", 3}, {"\r\n\r\n", 2},
        {"a\rb\rc", 3}, {"a\r\rb\r", 3}, {"a\r\n\rb", 3},
    };
    TempFolder pasta;
    for (const auto& [bytes, linhas] : casos) {
        SCOPED_TRACE(bytes.toStdString());
        EXPECT_EQ(ContarLinhas(pasta.write("x.txt", bytes)), linhas);
    }
    QString erro;
    // A missing file gives -1 and fills in the optional error.
    EXPECT_EQ(ContarLinhas(pasta.file("nada.txt"), &erro), -1);
    EXPECT_FALSE(erro.isEmpty());
}

TEST(Campo, CutsByPositionAndTrimsAndIsEmptyPastTheEnd)
{
    // Positions count from 1, and the length is cut at the line's end. Campo(linha, 7, 6) takes "
    // ABC " (positions 7 to 12) and trims it to "ABC", and Campo(linha, 12, 10) has only "  X"
    // left.
    const QString linha = "123456  ABC  X";
    EXPECT_EQ(Campo(linha, 1, 6), "123456");
    EXPECT_EQ(Campo(linha, 7, 6), "ABC");
    EXPECT_EQ(Campo(linha, 12, 10), "X");
    EXPECT_TRUE(Campo(linha, 20, 5).isEmpty());
}
