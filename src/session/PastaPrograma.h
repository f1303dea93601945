#pragma once

#include <QString>

// The program folder: QIRO01.ibb, BANCO/ and the folders the program writes (ARQUIVO/, PROTOCOLO/,
// BACKUP/, the logs). A packaged program cannot write beside its executable, so the folder is, in
// order: the one named on the command line; the executable's own folder when it already holds an
// installation (a portable one); otherwise the machine's shared folder, which the package makes for
// the group of its users.
namespace PastaPrograma {

inline const QString PastaCompartilhada = QStringLiteral("/var/lib/qiro01");

// `opcao` is --pasta as typed (empty when not given); a relative one is taken from the current
// folder, once, here. Answers an absolute, clean path.
QString Resolver(const QString& opcao, const QString& pastaExecutavel, const QString& pastaCompartilhada = PastaCompartilhada);

// What the help of every program says of --pasta.
QString AjudaOpcaoPasta();

// Why this user cannot work in `pasta` (it does not exist, or they may not read and write it), in
// the program's words, naming the folder and the group that may; empty when they can.
QString ProblemaDeAcesso(const QString& pasta);

// What to tell a user who lacks a permission on `caminho`: the group that owns its folder and how
// the administrator adds them to it. Empty when the folder is no shared one.
QString DicaDoGrupo(const QString& caminho);

// Files and folders the program creates stay writable by the group of the folder they are in, so
// every clerk of the installation's group can work on them.
void PermitirAoGrupo();

} // namespace PastaPrograma
