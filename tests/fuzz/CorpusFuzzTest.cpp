#include "fuzz/AlvosFuzz.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

namespace {

struct Alvo
{
    const char* nome; // the folder of its corpus, under tests/fuzz/corpus
    void (*ler)(const uint8_t*, size_t);
};

const Alvo kAlvos[] = {
    {"leitor_linhas", fuzz::LeitorLinhas}, {"referencia", fuzz::TabelasReferencia}, {"tabela_unificada", fuzz::TabelaUnificada},
    {"remessa", fuzz::Remessa},           {"estabelecimento", fuzz::Estabelecimento}, {"troca", fuzz::Troca},
    {"legado", fuzz::Legado},
};

} // namespace

// Every input that ever made a reader crash or break a promise, and the valid seeds, read again by
// the ordinary build: a fault the fuzzers found stays found.
TEST(CorpusFuzz, EveryInputOfEveryTargetIsReadWithoutBreakingAPromise)
{
    for (const Alvo& alvo : kAlvos) {
        SCOPED_TRACE(alvo.nome);
        const QString pasta = QDir(QStringLiteral(QIRO_SOURCE_DIR "/tests/fuzz/corpus")).filePath(QLatin1String(alvo.nome));
        QDirIterator it(pasta, QDir::Files);
        int entradas = 0;
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
            const QByteArray bytes = f.readAll();
            alvo.ler(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
            ++entradas;
        }
        EXPECT_GT(entradas, 0) << "no corpus in " << pasta.toStdString();
    }
}
