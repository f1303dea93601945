/*
 * Checks that every menu command has a handler once the program has started and each feature has
 * registered its commands on the main window. Each command must open exactly one modal window,
 * with the expected title and the main window as its parent. A fixture starts the program against
 * test databases before each test.
 */
#include "shell/Aplicacao.h"
#include "shell/ComandosPrograma.h"
#include "shell/FrmPrincipal.h"
#include "support/JanelasModais.h"
#include "support/RecordingPresenter.h"
#include "support/TempFolder.h"
#include "support/TestDatabases.h"

#include <QAction>
#include <gtest/gtest.h>

namespace {

// The program as it starts: its own commands and every feature's, on the main window.
class ComandosProgramaTeste : public ::testing::Test
{
protected:
    // Writes the settings file the program reads at start and starts it, then lets every feature
    // register its commands on the main window. A failed start reports every message the presenter
    // recorded.
    void SetUp() override
    {
        pasta.write("QIRO01.ibb", dbs.settings());
        ASSERT_TRUE(app.Iniciar()) << presenter.texts().join(" | ").toStdString();
        RegistrarComandosDasFuncionalidades(app.Principal(), app.DM());
    }

    // Members are built in declaration order. dbs, pasta and presenter therefore exist before app
    // is constructed from the folder's path and file.
    TestDatabases dbs;
    TempFolder pasta;
    RecordingPresenter presenter;
    Aplicacao app{pasta.path(), pasta.file("qiro01")};
};

} // namespace

// A command without a window would only say the function is not available.
TEST_F(ComandosProgramaTeste, EveryMenuCommandHasSomethingToDo)
{
    const std::set<Comando> definidos = app.Principal().ComandosDefinidos();
    for (Comando comando : TodosComandos())
        EXPECT_TRUE(definidos.contains(comando)) << NomeComando(comando).toStdString();
}

// Each command opens its window, modally, over the main window. The lookups of CONSULTA are checked
// with their own inputs beside them.
TEST_F(ComandosProgramaTeste, EachCommandOpensItsWindowOverTheMainOne)
{
    // Pairs each command with the title its window must show. Titles are decoded as UTF-8, so
    // accented titles and the trailing space match exactly.
    const std::vector<std::pair<Comando, const char*>> casos{
        {Comando::CadastroEstabelecimento, "Cadastro de Estabelecimento de Saúde"},
        {Comando::CadastroAtendimentoConsolidado, "Cadastro Atendimento Consolidado"},
        {Comando::CadastroAtendimentoIndividualizado, "Cadastro Atendimento Individualizado"},
        {Comando::CadastroPaciente, "Cadastro de Paciente"},
        {Comando::ImportarRemessa, "Importar Remessa"},
        {Comando::VerificarPendencia, "Verificar Pendência"},
        {Comando::GerarRemessa, "Gerar Arquivo para Secretaria de Saúde"},
        {Comando::RemoverCompetencia, "Remover Competência"},
        {Comando::RelatorioAtendimento, "Relatório de Atendimento"},
        {Comando::RelatorioAtendimentoGenerico, "Relatório de Atendimento com Procedimento Generico"},
        {Comando::RelatorioPaciente, "Consulta de Paciente"},
        {Comando::RelatorioIndicadores, "Relatório de Indicadores"},
        {Comando::RelatorioConsistencia, "Relatório da Verificação de Erro"},
        {Comando::ConsultaTabelaImportada, "Consultar Tabela de Procedimentos Importadas"},
        {Comando::ConsultaRemessasGeradas, "Consulta - Remessas Geradas"},
        {Comando::ConsultaRemessasRecebidas, "Consulta - Remessas Recebidas"},
        {Comando::AtualizarCep, "Importar CEP"},
        {Comando::AtualizarVrakAdesao, "Importar VRAK Adesão"},
        {Comando::AtualizarFonteRemuneracao, "Importar Fonte de Remuneração"},
        {Comando::AtualizarMotivoEncerramento, "Importar Motivo Encerramento"},
        {Comando::AtualizarMunicipios, "Importar Município"},
        {Comando::AtualizarOperadoras, "Importar Operadora"},
        {Comando::AtualizarProcedimentosGenericos, "Importar Procedimentos Genéricos"},
        {Comando::AtualizarProcedimentosZyv, "Importar Tabelas PELSOR "},
        {Comando::ExportarAtendimentoConsolidado, "Exportar Atendimento Consolidado"},
        {Comando::ExportarAtendimentoIndividualizado, "Exportar Atendimento Individualizado"},
        {Comando::ExportarPaciente, "Exportar Paciente"},
        {Comando::ExportarQiro01, "Exportar para o QIRO01"},
        {Comando::ImportarArquivoVyx, "Importar Arquivo .VYX"},
        {Comando::ImportarAtendimentoConsolidado, "Importar Atendimento Consolidado"},
        {Comando::ImportarAtendimentoIndividualizado, "Importar Atendimento Individualizado"},
        {Comando::ImportarPaciente, "Importar Paciente"},
        {Comando::ImportarAtendimentoAntigo, "Importar Arquivo Inferior ao QIRO01 2.0.0.0"},
        {Comando::CopiaSeguranca, "Cópia de Segurança da Base de Dados"},
        {Comando::Restaurar, "Restaurar Base de Dados"},
        {Comando::AjudaLeiame, "LEIA-ME"},
        {Comando::AjudaLayout, "Layout dos Arquivos"},
        {Comando::AjudaSobre, "Sobre o Sistema"},
        {Comando::Configuracoes, "Configuração"}, // last: leaving it ends the program
    };
    TFrmPrincipal& principal = app.Principal();
    for (const auto& [comando, titulo] : casos) {
        // Tags each failure with the command's name, since all cases run inside one test.
        SCOPED_TRACE(NomeComando(comando).toStdString());
        QString visto;
        bool modal = false;
        // comando = comando copies the structured binding, which a lambda cannot capture directly
        // before C++20. The callback records the window's title and modality, checks its parent,
        // and closes it so the command's modal loop ends.
        EXPECT_EQ(ComJanelasModais<QWidget>([&, comando = comando] { principal.ExecutarComando(comando); },
                                            [&](QWidget& janela) {
                                                visto = janela.windowTitle();
                                                modal = janela.isModal();
                                                EXPECT_EQ(janela.parentWidget(), &principal);
                                                janela.close();
                                            }),
                  1);
        EXPECT_EQ(visto, QString::fromUtf8(titulo));
        EXPECT_TRUE(modal);
    }
}
