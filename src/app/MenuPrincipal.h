#pragma once

#include <QString>
#include <vector>

// The main menu as data: every item with its caption, the key commands are registered under, and
// whether a second opening is ignored while the window is open. Menus hold items and submenus.
struct ItemMenu
{
    QString chave;            // command key and object name of the action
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
    QString chave;   // object name; runs the command of the same key (except "BtnSair")
    QString comando; // command key it runs
    QString titulo;  // one-line caption
    QString tituloDuasLinhas;
    QString dica;
};
const std::vector<BotaoPrincipal>& BotoesPrincipais();
