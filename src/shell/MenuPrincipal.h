#pragma once

#include "ui/Comandos.h"

#include <QString>
#include <optional>
#include <vector>

// The main menu as data: every item with its caption, its command, and whether a second opening is
// ignored while the window is open. Menus hold items and submenus.
struct ItemMenu
{
    QString chave;            // object name of the action or of the submenu
    std::optional<Comando> comando; // none for a submenu
    QString titulo;           // caption as shown
    bool unico = true;        // "single": nothing happens while its window is open
    bool separadorAntes = false;
    std::vector<ItemMenu> itens; // a submenu when not empty
};

// Top-level order: CADASTRO, PRODUÇÃO, RELATÓRIOS, CONSULTA, MANUTENÇÃO; AJUDA stands apart, on the
// right of the toolbar.
const std::vector<ItemMenu>& MenuPrincipal();
const ItemMenu& MenuAjuda();

// The big buttons under the menu, left to right ("Sair" sits at the right edge).
struct BotaoPrincipal
{
    QString chave;   // object name
    std::optional<Comando> comando; // none for "BtnSair", which closes the program
    QString titulo;  // one-line caption
    QString tituloDuasLinhas;
    QString dica;
};
const std::vector<BotaoPrincipal>& BotoesPrincipais();
