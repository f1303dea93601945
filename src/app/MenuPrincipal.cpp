/*
 * Describes the main window's menu tree and its row of big buttons as constant data; no widgets or
 * actions are created here. item builds a leaf and menu builds a node whose items form a submenu.
 * MenuPrincipal, MenuAjuda and BotoesPrincipais each build their table once, in a function-local
 * static on the first call. Each returns a const reference that stays valid for the rest of the
 * program. The keys in these tables are the names that commands are registered under.
 */
#include "app/MenuPrincipal.h"

namespace {

// Builds a leaf: the submenu list is left empty, which is what makes it a command and not a
// submenu. Captions go through fromUtf8, so the accented titles need this source saved as UTF-8.
ItemMenu item(const char* chave, const char* titulo, bool unico = true, bool separadorAntes = false)
{
    return {QString::fromUtf8(chave), QString::fromUtf8(titulo), unico, separadorAntes, {}};
}

// Builds a submenu node; its own single-opening flag is always true, and each of its items keeps
// the flag it was given.
ItemMenu menu(const char* chave, const char* titulo, std::vector<ItemMenu> itens, bool separadorAntes = false)
{
    return {QString::fromUtf8(chave), QString::fromUtf8(titulo), true, separadorAntes, std::move(itens)};
}

} // namespace

// Each top menu opens with Alt and the first letter of its title that no menu before it took.
const std::vector<ItemMenu>& MenuPrincipal()
{
    // Order here is the order shown. A third argument of false lets the item act again while its
    // window is still open; this applies to CEP, VRAK ADESÃO, FONTE DE REMUNERAÇÃO, MUNICÍPIO,
    // OPERADORA and REMESSAS - RECEBIDAS. A fourth argument of true draws a separator above that
    // item. Mnemonics follow the rule above: CADASTRO takes C, so CONSULTA marks its O as
    // C&ONSULTA. MANUTENÇÃO is the only menu that nests submenus.
    static const std::vector<ItemMenu> menus = {
        menu("MnuCadastro", "&CADASTRO",
             {item("CadastroEstabelecimento", "ESTABELECIMENTO DE SAÚDE"),
              item("CadastroAtendimentoConsolidado", "ATENDIMENTO - CONSOLIDADO"),
              item("CadastroAtendimentoIndividualizado", "ATENDIMENTO - INDIVIDUALIZADO"),
              item("CadastroPaciente", "PACIENTE", true, true)}),
        menu("MnuProducao", "&PRODUÇÃO",
             {item("ImportarRemessa", "IMPORTAR REMESSA"),
              item("VerificarPendencia", "VERIFICAR PENDÊNCIA", true, true),
              item("GerarRemessa", "GERAR REMESSA - SECRETARIA"),
              item("RemoverCompetencia", "REMOVER COMPETÊNCIA", true, true)}),
        menu("MnuRelatorios", "&RELATÓRIOS",
             {item("RelatorioAtendimento", "ATENDIMENTO"),
              item("RelatorioAtendimentoGenerico", "ATENDIMENTO COM PROCEDIMENTO GENÉRICO"),
              item("RelatorioPaciente", "PACIENTE"),
              item("RelatorioIndicadores", "INDICADORES", true, true),
              item("RelatorioConsistencia", "CONSISTÊNCIA - ERROS")}),
        menu("MnuConsulta", "C&ONSULTA",
             {item("ConsultaCep", "CEP", false),
              item("ConsultaCid", "CID"),
              item("ConsultaVrakAdesao", "VRAK ADESÃO", false),
              item("ConsultaFonteRemuneracao", "FONTE DE REMUNERAÇÃO", false),
              item("ConsultaModalidade", "MODALIDADE"),
              item("ConsultaMotivoEncerramento", "MOTIVO DE ENCERRAMENTO"),
              item("ConsultaMunicipio", "MUNICÍPIO", false),
              item("ConsultaOperadora", "OPERADORA", false),
              item("ConsultaPaciente", "PACIENTE"),
              item("ConsultaProcedimento", "PROCEDIMENTO"),
              item("ConsultaProcedimentoCid", "PROCEDIMENTO COM CID"),
              item("ConsultaProcedimentoModalidade", "PROCEDIMENTO COM MODALIDADE"),
              item("ConsultaProcedimentoRegistro", "PROCEDIMENTO COM REGISTRO"),
              item("ConsultaRegistro", "REGISTRO"),
              item("ConsultaTabelaImportada", "TABELA IMPORTADA - PELSOR"),
              item("ConsultaRemessasGeradas", "REMESSAS - GERADAS", true, true),
              item("ConsultaRemessasRecebidas", "REMESSAS - RECEBIDAS", false)}),
        menu("MnuManutencao", "&MANUTENÇÃO",
             {menu("MnuAtualizar", "ATUALIZAR",
                   {item("AtualizarCep", "CEP"),
                    item("AtualizarVrakAdesao", "VRAK ADESÃO"),
                    item("AtualizarFonteRemuneracao", "FONTE DE REMUNERAÇÃO"),
                    item("AtualizarMotivoEncerramento", "MOTIVO DE ENCERRAMENTO"),
                    item("AtualizarMunicipios", "MUNICÍPIOS"),
                    item("AtualizarOperadoras", "OPERADORAS"),
                    item("AtualizarProcedimentosGenericos", "PROCEDIMENTOS GENÉRICOS"),
                    item("AtualizarProcedimentosZyv", "PROCEDIMENTOS ZYV")}),
              menu("MnuExportar", "EXPORTAR",
                   {item("ExportarAtendimentoConsolidado", "ATENDIMENTO CONSOLIDADO"),
                    item("ExportarAtendimentoIndividualizado", "ATENDIMENTO INDIVIDUALIZADO"),
                    item("ExportarPaciente", "PACIENTE"),
                    item("ExportarQiro01", "EXPORTAR PARA QIRO01", true, true)}),
              menu("MnuImportar", "IMPORTAR",
                   {item("ImportarArquivoVyx", "ARQUIVO .VYX"),
                    item("ImportarAtendimentoConsolidado", "ATENDIMENTO CONSOLIDADO", true, true),
                    item("ImportarAtendimentoIndividualizado", "ATENDIMENTO INDIVIDUALIZADO"),
                    item("ImportarPaciente", "PACIENTE"),
                    item("ImportarAtendimentoAntigo", "ATENDIMENTO INFERIOR AO QIRO01 2.0.0.0", true, true)}),
              item("CopiaSeguranca", "FAZER CÓPIA DE SEGURANÇA", true, true),
              item("Restaurar", "RESTAURAR"),
              item("Configuracoes", "CONFIGURAÇÕES", true, true)}),
    };
    return menus;
}

const ItemMenu& MenuAjuda()
{
    // AJUDA is built as a single node outside MenuPrincipal's list, so it can be placed apart. No
    // earlier title took its A.
    static const ItemMenu ajuda = menu("MnuAjuda", "&AJUDA",
                                       {item("AjudaLeiame", "LEIA-ME"), item("AjudaLayout", "LAYOUT"),
                                        item("AjudaSobre", "SOBRE")});
    return ajuda;
}

const std::vector<BotaoPrincipal>& BotoesPrincipais()
{
    // Each row holds, in order: object name, command key, one-line caption, two-line caption split
    // at \n, and tooltip. Row order is the left-to-right placement. The command key Sair names no
    // menu item above.
    static const std::vector<BotaoPrincipal> botoes = {
        {"BtnAtendimentoIndividualizado", "CadastroAtendimentoIndividualizado", "Atendimento Individualizado",
         "Atendimento\nIndividualizado", "Cadastrar Atendimento Individualizado"},
        {"BtnAtendimentoConsolidado", "CadastroAtendimentoConsolidado", "Atendimento Consolidado",
         "Atendimento\nConsolidado", "Cadastrar Atendimento Consolidado"},
        {"BtnImportarRemessa", "ImportarRemessa", "Importar Remessa", "Importar\nRemessa", "Importar Remessa .VYX"},
        {"BtnVerificarPendencia", "VerificarPendencia", QStringLiteral("Verificar Pendência"), QStringLiteral("Verificar\nPendência"),
         QStringLiteral("Verificar Pendência antes de Gerar Remessa")},
        {"BtnGerarRemessa", "GerarRemessa", "Gerar Remessa", "Gerar\nRemessa", "Exportar Remessa - Envio SES"},
        {"BtnCopiaSeguranca", "CopiaSeguranca", QStringLiteral("Cópia de Segurança"), QStringLiteral("Cópia de\nSegurança"),
         "Backup da Base de Dados"},
        {"BtnSair", "Sair", "Sair", "Sair", "Sair do Sistema"},
    };
    return botoes;
}
