/*
 * Tests TrabalhoEmCurso and LimparTrabalhosAbandonados. TrabalhoEmCurso reserves a uniquely named
 * folder or file beside a record naming its owner process, and removes the folder and the record
 * when it goes out of scope. LimparTrabalhosAbandonados later clears items matching a pattern
 * whose owner has ended. The owner is a ProcessoDono, whose process number, start time, boot, user
 * and machine tell a reused number, a reboot, another account and another machine apart. Clearing
 * can pass each item to a rescue callback and keeps an item whose rescue fails.
 */
#include "session/TrabalhoEmCurso.h"
#include "support/TempFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// A missing or unreadable file yields an empty array instead of failing.
QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Another process that is still running.
class ProcessoVivo
{
public:
    // Starts a minute-long sleep so a test has a live process other than itself. The destructor
    // stops it and waits, so no child outlives the test.
    ProcessoVivo()
    {
        processo_.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        processo_.waitForStarted();
    }
    ~ProcessoVivo()
    {
        processo_.kill();
        processo_.waitForFinished();
    }
    // Falls back to a default ProcessoDono when the owner of the child cannot be read.
    ProcessoDono dono() const { return ProcessoDono::DoProcesso(processo_.processId()).value_or(ProcessoDono{}); }

private:
    QProcess processo_;
};

} // namespace

TEST(TrabalhoEmCurso, TheRecordComesBeforeTheItemAndGoesAfterIt)
{
    TempFolder pasta;
    QString caminho;
    {
        // The XXXXXX tail is replaced by characters of the same length, as the size check below
        // confirms. The file written inside makes scope end remove a folder that is not empty.
        const TrabalhoEmCurso trabalho(pasta.path(), QStringLiteral(".gerando_202403_XXXXXX"), TrabalhoEmCurso::Tipo::Pasta);
        ASSERT_TRUE(trabalho.valido()) << trabalho.erro().toStdString();
        caminho = trabalho.caminho();
        EXPECT_TRUE(QFileInfo(caminho).fileName().startsWith(".gerando_202403_"));
        EXPECT_EQ(QFileInfo(caminho).fileName().size(), QString(".gerando_202403_XXXXXX").size());
        EXPECT_TRUE(QFileInfo(caminho).isDir());
        QFile(QDir(caminho).filePath("parcial.TXT")).open(QIODevice::WriteOnly);

        // The record beside the item names this process with its start time, so evaluating it
        // reports work still running.
        const std::optional<ProcessoDono> dono = ProcessoDono::DeTexto(conteudo(TrabalhoEmCurso::Registro(caminho)));
        ASSERT_TRUE(dono);
        EXPECT_EQ(dono->processo, ::getpid());
        EXPECT_EQ(dono->inicio, ProcessoDono::DoProcesso(::getpid())->inicio);
        EXPECT_EQ(dono->Avaliar(), ProcessoDono::Situacao::EmExecucao);
    }
    // Leaving scope took both the folder and its record, with the hidden names included in the
    // listing.
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());

    // A file is the caller's to make; one renamed to its final name stays, only the record goes.
    {
        // For Tipo::Arquivo only the name is reserved; no file exists until the caller writes one.
        const TrabalhoEmCurso parcial(pasta.path(), QStringLiteral("BACKUP.FBK.XXXXXX.parcial"), TrabalhoEmCurso::Tipo::Arquivo);
        ASSERT_TRUE(parcial.valido());
        EXPECT_FALSE(QFileInfo::exists(parcial.caminho()));
        pasta.write(QFileInfo(parcial.caminho()).fileName(), "inteiro");
        ASSERT_TRUE(QFile::rename(parcial.caminho(), pasta.file("BACKUP.FBK")));
    }
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"BACKUP.FBK"});

    // A missing parent folder leaves the object invalid, with an error naming the attempted path
    // prefix and the cause.
    const TrabalhoEmCurso semPasta(pasta.file("nao-existe"), QStringLiteral("qiro01-tup-XXXXXX"), TrabalhoEmCurso::Tipo::Pasta);
    EXPECT_FALSE(semPasta.valido());
    EXPECT_TRUE(semPasta.erro().startsWith(QString::fromUtf8("NÃO FOI POSSÍVEL CRIAR ") + pasta.file("nao-existe/qiro01-tup-")))
        << semPasta.erro().toStdString();
    EXPECT_TRUE(semPasta.erro().endsWith(QString::fromUtf8(": A PASTA NÃO EXISTE."))) << semPasta.erro().toStdString();
}

// What a clearing removes and what it leaves: each item is a folder holding a file, with a record
// as the case says.
TEST(TrabalhoEmCurso, OnlyTheItemsOfProcessesThatEndedAreCleared)
{
    TempFolder pasta;
    ProcessoVivo vivo;
    const ProcessoDono eu = ProcessoDono::Atual();
    // This process's number given again to a later process: the start tells them apart.
    ProcessoDono reutilizado = eu;
    reutilizado.inicio += 1;
    // A record from before the machine started again.
    ProcessoDono reiniciada = eu;
    reiniciada.partida = QStringLiteral("outra-partida");
    ProcessoDono outroUsuario = reutilizado;
    outroUsuario.usuario = 65534;
    ProcessoDono outraMaquina = reutilizado;
    outraMaquina.maquina = QStringLiteral("outra-estacao");

    const QDateTime antigo = QDateTime::currentDateTime().addSecs(-120);
    struct Caso
    {
        const char* nome;
        std::optional<ProcessoDono> dono; // nothing: a record cut short by a kill
        bool removido;
        QDateTime gravado = {};           // when the record was written, when not now
        bool alheio = false;              // the record's file belongs to another account
    };
    // Cleared: a reused process number, a record from before the reboot, and a truncated record
    // dated two minutes back. Kept: the live process, another user, a record owned by another
    // account, another machine, a truncated record written just now, and a name outside the
    // pattern.
    const Caso casos[] = {
        {"trabalho-reutilizado", reutilizado, true},
        {"trabalho-reiniciada", reiniciada, true},
        {"trabalho-vivo", vivo.dono(), false},
        {"trabalho-outrousuario", outroUsuario, false},
        {"trabalho-registroalheio", reutilizado, false, {}, true},
        {"trabalho-outramaquina", outraMaquina, false},
        {"trabalho-cortadoagora", std::nullopt, false},
        {"trabalho-cortadoantes", std::nullopt, true, antigo},
        {"outro-nome", reutilizado, false},
    };
    for (const Caso& c : casos) {
        const QString item = pasta.file(c.nome);
        pasta.write(QStringLiteral("%1/parcial.TXT").arg(c.nome), "metade");
        // A case without an owner gets a record holding only a process number, as a write cut off
        // midway leaves it.
        pasta.write(TrabalhoEmCurso::Registro(c.nome), c.dono ? c.dono->Texto() : QByteArray("processo=12"));
        // When chown fails the loop moves on, and the checks below skip the same case whenever the
        // effective user is not root.
        if (c.alheio && ::chown(QFile::encodeName(TrabalhoEmCurso::Registro(item)).constData(), 65534, 65534) != 0)
            continue; // only the administrator can give a file away
        if (c.gravado.isValid()) {
            // Backdating the modification time makes the truncated record look old.
            QFile registro(TrabalhoEmCurso::Registro(item));
            ASSERT_TRUE(registro.open(QIODevice::ReadWrite));
            ASSERT_TRUE(registro.setFileTime(c.gravado, QFileDevice::FileModificationTime));
        }
    }
    // A record without its item (killed before the item was made): the record goes, silently.
    pasta.write(TrabalhoEmCurso::Registro("trabalho-sozinho"), reutilizado.Texto());

    QStringList log;
    // The callback collects one log line per item removed.
    const int removidos = LimparTrabalhosAbandonados(pasta.path(), QStringLiteral("trabalho-*"), [&](const QString& l) { log << l; });
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.alheio && ::geteuid() != 0)
            continue;
        EXPECT_EQ(QFileInfo::exists(pasta.file(c.nome)), !c.removido);
        EXPECT_EQ(QFileInfo::exists(TrabalhoEmCurso::Registro(pasta.file(c.nome))), !c.removido);
    }
    EXPECT_FALSE(QFileInfo::exists(TrabalhoEmCurso::Registro(pasta.file("trabalho-sozinho"))));
    // Three items were removed. The lone record is deleted but not counted, since it had no item.
    EXPECT_EQ(removidos, 3);
    const auto linha = [&](const QString& processo, const char* nome) {
        return QString::fromUtf8("REMOVIDO O QUE UMA EXECUÇÃO INTERROMPIDA DEIXOU%1: %2").arg(processo, pasta.file(nome));
    };
    // A readable record adds its process number to the log line; the truncated one has none, so
    // its line carries no suffix. The expected order follows the names alphabetically.
    const QString esteProcesso = QStringLiteral(" (PROCESSO %1)").arg(::getpid());
    EXPECT_EQ(log, (QStringList{linha({}, "trabalho-cortadoantes"), linha(esteProcesso, "trabalho-reiniciada"),
                                linha(esteProcesso, "trabalho-reutilizado")}));
}

TEST(TrabalhoEmCurso, ARescueThatFailsKeepsTheItemAndALinkIsRemovedNotFollowed)
{
    TempFolder pasta;
    TempFolder fora;
    ProcessoDono morto = ProcessoDono::Atual();
    morto.inicio += 1;
    // Two abandoned items, each holding an earlier submission, owned by a process number whose
    // start no longer matches.
    for (const char* nome : {"trabalho-a", "trabalho-b"}) {
        pasta.write(QStringLiteral("%1/anterior/1234567202403.ZIP").arg(nome), "remessa anterior");
        pasta.write(TrabalhoEmCurso::Registro(nome), morto.Texto());
    }
    // A link where an item should be, to a folder elsewhere.
    fora.write("importante.TXT", "fica");
    // A symbolic link named like an item, with a record, points to a folder outside the cleared
    // one.
    ASSERT_TRUE(QFile::link(fora.path(), pasta.file("trabalho-link")));
    pasta.write(TrabalhoEmCurso::Registro("trabalho-link"), morto.Texto());

    QStringList resgatados;
    // The rescue callback receives each item. Returning false for trabalho-b makes the clearing
    // keep that item and its record.
    const int removidos = LimparTrabalhosAbandonados(pasta.path(), QStringLiteral("trabalho-*"), {},
                                                      [&](const QString& item, const LogTrabalho&) {
                                                          resgatados << QFileInfo(item).fileName();
                                                          return !item.endsWith("-b");
                                                      });
    // The link is never offered to the rescue. The count of two covers trabalho-a and the link.
    EXPECT_EQ(resgatados, (QStringList{"trabalho-a", "trabalho-b"}));
    EXPECT_EQ(removidos, 2);
    EXPECT_FALSE(QFileInfo::exists(pasta.file("trabalho-a")));
    EXPECT_EQ(conteudo(pasta.file("trabalho-b/anterior/1234567202403.ZIP")), "remessa anterior");
    EXPECT_TRUE(QFileInfo::exists(TrabalhoEmCurso::Registro(pasta.file("trabalho-b"))));
    // The link itself is gone while the file it pointed to remains, so removal did not follow it
    // into the target.
    EXPECT_FALSE(QFileInfo(pasta.file("trabalho-link")).isSymLink());
    EXPECT_EQ(conteudo(fora.file("importante.TXT")), "fica");
}
