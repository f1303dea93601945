/*
 * Holds the main menu and the big buttons as constant tables. Each table is a function-local
 * static, built on its first call and handed out by const reference, so every caller shares the
 * one copy. Two helpers build the entries: item ties a caption to a command and uses NomeComando
 * of that command as the object name, while menu takes an explicit name, has no command and
 * carries the nested entries. Both default to a "single" entry with no separator before it.
 */
#include "shell/MenuPrincipal.h"

namespace {

// The command's name becomes the key, so two items with the same command would get the same object
// name. The third argument set to false makes the entry not single, and the fourth puts a
// separator above it; for example item(Comando::CadastroPaciente, "PACIENTE", true, true) keeps
// PACIENTE single and draws a line between it and the two ATENDIMENTO items.
ItemMenu item(Comando comando, const char* titulo, bool unico = true, bool separadorAntes = false)
{
    return {NomeComando(comando), comando, QString::fromUtf8(titulo), unico, separadorAntes, {}};
}

// A submenu's "single" flag is always true and has no effect, because it has no command to run;
// its key is the given name and its entries are what make it a submenu.
ItemMenu menu(const char* chave, const char* titulo, std::vector<ItemMenu> itens, bool separadorAntes = false)
{
    return {QString::fromUtf8(chave), std::nullopt, QString::fromUtf8(titulo), true, separadorAntes, std::move(itens)};
}

} // namespace

// Each top menu opens with Alt and the first letter of its title that no menu before it took.
const std::vector<ItemMenu>& MenuPrincipal()
{
    // Built once; C++ makes the initialisation of a local static thread-safe. Only CONSULTA has
    // entries that are not single: CEP, VRAK ADESÃO, FONTE DE REMUNERAÇÃO, MUNICÍPIO, OPERADORA
    // and REMESSAS - RECEBIDAS can each be opened again while a window of theirs is still open.
    // MANUTENÇÃO is the only menu that nests submenus (ATUALIZAR, EXPORTAR, IMPORTAR); their
    // captions carry no "&", so none of them has an Alt key of its own.
    static const std::vector<ItemMenu> menus = {
        menu("MnuCadastro", "&CADASTRO",
             {item(Comando::CadastroEstabelecimento, "ESTABELECIMENTO DE SAÚDE"),
              item(Comando::CadastroAtendimentoConsolidado, "ATENDIMENTO - CONSOLIDADO"),
              item(Comando::CadastroAtendimentoIndividualizado, "ATENDIMENTO - INDIVIDUALIZADO"),
              item(Comando::CadastroPaciente, "PACIENTE", true, true)}),
        menu("MnuProducao", "&PRODUÇÃO",
             {item(Comando::ImportarRemessa, "IMPORTAR REMESSA"),
              item(Comando::VerificarPendencia, "VERIFICAR PENDÊNCIA", true, true),
              item(Comando::GerarRemessa, "GERAR REMESSA - SECRETARIA"),
              item(Comando::RemoverCompetencia, "REMOVER COMPETÊNCIA", true, true)}),
        menu("MnuRelatorios", "&RELATÓRIOS",
             {item(Comando::RelatorioAtendimento, "ATENDIMENTO"),
              item(Comando::RelatorioAtendimentoGenerico, "ATENDIMENTO COM PROCEDIMENTO GENÉRICO"),
              item(Comando::RelatorioPaciente, "PACIENTE"),
              item(Comando::RelatorioIndicadores, "INDICADORES", true, true),
              item(Comando::RelatorioConsistencia, "CONSISTÊNCIA - ERROS")}),
        menu("MnuConsulta", "C&ONSULTA",
             {item(Comando::ConsultaCep, "CEP", false),
              item(Comando::ConsultaCid, "CID"),
              item(Comando::ConsultaVrakAdesao, "VRAK ADESÃO", false),
              item(Comando::ConsultaFonteRemuneracao, "FONTE DE REMUNERAÇÃO", false),
              item(Comando::ConsultaModalidade, "MODALIDADE"),
              item(Comando::ConsultaMotivoEncerramento, "MOTIVO DE ENCERRAMENTO"),
              item(Comando::ConsultaMunicipio, "MUNICÍPIO", false),
              item(Comando::ConsultaOperadora, "OPERADORA", false),
              item(Comando::ConsultaPaciente, "PACIENTE"),
              item(Comando::ConsultaProcedimento, "PROCEDIMENTO"),
              item(Comando::ConsultaProcedimentoCid, "PROCEDIMENTO COM CID"),
              item(Comando::ConsultaProcedimentoModalidade, "PROCEDIMENTO COM MODALIDADE"),
              item(Comando::ConsultaProcedimentoRegistro, "PROCEDIMENTO COM REGISTRO"),
              item(Comando::ConsultaRegistro, "REGISTRO"),
              item(Comando::ConsultaTabelaImportada, "TABELA IMPORTADA - PELSOR"),
              item(Comando::ConsultaRemessasGeradas, "REMESSAS - GERADAS", true, true),
              item(Comando::ConsultaRemessasRecebidas, "REMESSAS - RECEBIDAS", false)}),
        menu("MnuManutencao", "&MANUTENÇÃO",
             {menu("MnuAtualizar", "ATUALIZAR",
                   {item(Comando::AtualizarCep, "CEP"),
                    item(Comando::AtualizarVrakAdesao, "VRAK ADESÃO"),
                    item(Comando::AtualizarFonteRemuneracao, "FONTE DE REMUNERAÇÃO"),
                    item(Comando::AtualizarMotivoEncerramento, "MOTIVO DE ENCERRAMENTO"),
                    item(Comando::AtualizarMunicipios, "MUNICÍPIOS"),
                    item(Comando::AtualizarOperadoras, "OPERADORAS"),
                    item(Comando::AtualizarProcedimentosGenericos, "PROCEDIMENTOS GENÉRICOS"),
                    item(Comando::AtualizarProcedimentosZyv, "PROCEDIMENTOS ZYV")}),
              menu("MnuExportar", "EXPORTAR",
                   {item(Comando::ExportarAtendimentoConsolidado, "ATENDIMENTO CONSOLIDADO"),
                    item(Comando::ExportarAtendimentoIndividualizado, "ATENDIMENTO INDIVIDUALIZADO"),
                    item(Comando::ExportarPaciente, "PACIENTE"),
                    item(Comando::ExportarQiro01, "EXPORTAR PARA QIRO01", true, true)}),
              menu("MnuImportar", "IMPORTAR",
                   {item(Comando::ImportarArquivoVyx, "ARQUIVO .VYX"),
                    item(Comando::ImportarAtendimentoConsolidado, "ATENDIMENTO CONSOLIDADO", true, true),
                    item(Comando::ImportarAtendimentoIndividualizado, "ATENDIMENTO INDIVIDUALIZADO"),
                    item(Comando::ImportarPaciente, "PACIENTE"),
                    item(Comando::ImportarAtendimentoAntigo, "ATENDIMENTO INFERIOR AO QIRO01 2.0.0.0", true, true)}),
              item(Comando::CopiaSeguranca, "FAZER CÓPIA DE SEGURANÇA", true, true),
              item(Comando::Restaurar, "RESTAURAR"),
              item(Comando::Configuracoes, "CONFIGURAÇÕES", true, true)}),
    };
    return menus;
}

// Kept apart from MenuPrincipal so the window can place it separately; its key and its three items
// follow the same rules as the other top menus.
const ItemMenu& MenuAjuda()
{
    static const ItemMenu ajuda = menu("MnuAjuda", "&AJUDA",
                                       {item(Comando::AjudaLeiame, "LEIA-ME"), item(Comando::AjudaLayout, "LAYOUT"),
                                        item(Comando::AjudaSobre, "SOBRE")});
    return ajuda;
}

// Each entry gives an object name, an optional command, a one-line caption, a caption broken by
// "\n" into two lines, and a tooltip, in that order. Five of the six commanded buttons repeat a
// command from the menus, and only BtnSair has no command.
const std::vector<BotaoPrincipal>& BotoesPrincipais()
{
    static const std::vector<BotaoPrincipal> botoes = {
        {"BtnAtendimentoIndividualizado", Comando::CadastroAtendimentoIndividualizado, "Atendimento Individualizado",
         "Atendimento\nIndividualizado", "Cadastrar Atendimento Individualizado"},
        {"BtnAtendimentoConsolidado", Comando::CadastroAtendimentoConsolidado, "Atendimento Consolidado",
         "Atendimento\nConsolidado", "Cadastrar Atendimento Consolidado"},
        {"BtnImportarRemessa", Comando::ImportarRemessa, "Importar Remessa", "Importar\nRemessa", "Importar Remessa .VYX"},
        {"BtnVerificarPendencia", Comando::VerificarPendencia, QStringLiteral("Verificar Pendência"), QStringLiteral("Verificar\nPendência"),
         QStringLiteral("Verificar Pendência antes de Gerar Remessa")},
        {"BtnGerarRemessa", Comando::GerarRemessa, "Gerar Remessa", "Gerar\nRemessa", "Exportar Remessa - Envio SES"},
        {"BtnCopiaSeguranca", Comando::CopiaSeguranca, QStringLiteral("Cópia de Segurança"), QStringLiteral("Cópia de\nSegurança"),
         "Backup da Base de Dados"},
        {"BtnSair", std::nullopt, "Sair", "Sair", "Sair do Sistema"},
    };
    return botoes;
}
