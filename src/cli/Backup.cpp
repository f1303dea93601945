/*
 * Runs the backup and restore commands through CopiaSeguranca. Each first asks
 * CopiaSeguranca::Recusa whether the operation is refused here and stops on a refusal. Otherwise
 * it runs the copy with a callback that writes each progress line to the terminal, and on failure
 * prints the copy's reason under a heading. Both run as ComandoBanco steps, so the connection is
 * opened and the schema version is checked before they are called.
 */
#include "cli/Backup.h"

#include "session/CopiaSeguranca.h"
#include "session/DMQIRO01.h"

namespace cli {

namespace {

// A network client is refused with the window's warning.
bool recusado(const TDMQIRO01& dm, OperacaoCopia operacao, Terminal& terminal)
{
    // A non-empty warning means the operation is refused; its text is shown, and the same
    // emptiness test gives the answer.
    const UFuncoes::Aviso recusa = CopiaSeguranca::Recusa(dm, operacao);
    if (!recusa.vazio())
        terminal.mensagem(recusa.texto);
    return !recusa.vazio();
}

} // namespace

Backup::Backup()
{
    nome = QStringLiteral("backup");
    descricao = QStringLiteral("Faz a cópia de segurança do banco de dados principal na pasta BACKUP do programa.");
}

int Backup::executarComBanco(TDMQIRO01& dm, const QCommandLineParser&, Terminal& terminal)
{
    // The refusal is checked before a CopiaSeguranca is built, so a refused run touches no files.
    if (recusado(dm, OperacaoCopia::Backup, terminal))
        return Falhou;
    CopiaSeguranca copia(dm);
    if (!copia.FazerBackup([&](const QString& linha) { terminal.linha(linha); })) {
        terminal.mensagem(QStringLiteral("ERRO NO BACKUP\r\nMOTIVO: ") + copia.Erro());
        return Falhou;
    }
    // The file's path is written after every progress line, which makes it the output's last line.
    terminal.linha(copia.Arquivo());
    return Concluido;
}

Restaurar::Restaurar()
{
    nome = QStringLiteral("restaurar");
    descricao = QStringLiteral("Substitui o banco de dados principal por uma cópia de segurança; o atual fica ao lado, com a data no nome.");
    argumentos = {{QStringLiteral("ARQUIVO.FBK"), QStringLiteral("a cópia de segurança a restaurar")}};
}

int Restaurar::executarComBanco(TDMQIRO01& dm, const QCommandLineParser& parser, Terminal& terminal)
{
    if (recusado(dm, OperacaoCopia::Restauracao, terminal))
        return Falhou;
    CopiaSeguranca copia(dm);
    // at(0) cannot be out of range: Comando::executar has already required exactly one positional
    // argument, the one declared in the constructor.
    if (!copia.Restaurar(parser.positionalArguments().at(0), [&](const QString& linha) { terminal.linha(linha); })) {
        terminal.mensagem(QStringLiteral("ATENÇÃO: NÃO FOI POSSÍVEL RESTAURAR O SISTEMA\r\nMOTIVO: ") + copia.Erro());
        return Falhou;
    }
    return Concluido;
}

} // namespace cli
