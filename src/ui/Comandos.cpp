/*
 * Expands the single command list twice: once into a static vector of every value in listed order,
 * once into a switch returning each enumerator's spelling.
 */
#include "ui/Comandos.h"

const std::vector<Comando>& TodosComandos()
{
#define QIRO_COMANDO_VALOR(nome) Comando::nome,
    static const std::vector<Comando> todos{QIRO_COMANDOS(QIRO_COMANDO_VALOR)};
#undef QIRO_COMANDO_VALOR
    return todos;
}

QString NomeComando(Comando comando)
{
    switch (comando) {
#define QIRO_COMANDO_NOME(nome) \
    case Comando::nome:         \
        return QStringLiteral(#nome);
        QIRO_COMANDOS(QIRO_COMANDO_NOME)
#undef QIRO_COMANDO_NOME
    }
    return {};
}
