#pragma once

#include <QString>
#include <functional>
#include <vector>

class QWidget;

// Every command of the main menu and of the big buttons, listed once: the enum and the names come
// from this list. The features say what each does; the test that assembles the program finds a
// command no window serves, so a click is never silently lost.
#define QIRO_COMANDOS(X) \
    X(CadastroEstabelecimento) X(CadastroAtendimentoConsolidado) X(CadastroAtendimentoIndividualizado) \
    X(CadastroPaciente) X(ImportarRemessa) X(VerificarPendencia) X(GerarRemessa) X(RemoverCompetencia) \
    X(RelatorioAtendimento) X(RelatorioAtendimentoGenerico) X(RelatorioPaciente) \
    X(RelatorioIndicadores) X(RelatorioConsistencia) X(ConsultaCep) X(ConsultaCid) \
    X(ConsultaVrakAdesao) X(ConsultaFonteRemuneracao) X(ConsultaModalidade) \
    X(ConsultaMotivoEncerramento) X(ConsultaMunicipio) X(ConsultaOperadora) X(ConsultaPaciente) \
    X(ConsultaProcedimento) X(ConsultaProcedimentoCid) X(ConsultaProcedimentoModalidade) \
    X(ConsultaProcedimentoRegistro) X(ConsultaRegistro) X(ConsultaTabelaImportada) \
    X(ConsultaRemessasGeradas) X(ConsultaRemessasRecebidas) X(AtualizarCep) X(AtualizarVrakAdesao) \
    X(AtualizarFonteRemuneracao) X(AtualizarMotivoEncerramento) X(AtualizarMunicipios) \
    X(AtualizarOperadoras) X(AtualizarProcedimentosGenericos) X(AtualizarProcedimentosZyv) \
    X(ExportarAtendimentoConsolidado) X(ExportarAtendimentoIndividualizado) X(ExportarPaciente) \
    X(ExportarQiro01) X(ImportarArquivoVyx) X(ImportarAtendimentoConsolidado) \
    X(ImportarAtendimentoIndividualizado) X(ImportarPaciente) X(ImportarAtendimentoAntigo) \
    X(CopiaSeguranca) X(Restaurar) X(Configuracoes) X(AjudaLeiame) X(AjudaLayout) X(AjudaSobre)

enum class Comando {
#define QIRO_COMANDO_ENUM(nome) nome,
    QIRO_COMANDOS(QIRO_COMANDO_ENUM)
#undef QIRO_COMANDO_ENUM
};

// Every command, in the order listed.
const std::vector<Comando>& TodosComandos();

// The name a command goes by: the object name of its menu action ("CadastroPaciente").
QString NomeComando(Comando comando);

// Where a feature hangs what its commands do: the main window, or a test's stand-in. The one way
// every feature registers.
class Comandos
{
public:
    using Execucao = std::function<void()>;

    virtual ~Comandos() = default;
    virtual void DefinirComando(Comando comando, Execucao acao) = 0;
    // The window every command's window opens over.
    virtual QWidget& Janela() = 0;
    // The establishment was saved: the commands that waited for it are enabled.
    virtual void HabilitarComandos() = 0;
};

// The usual command: its window, made with the run's data and the main window as parent, opened
// modally; `preparar` sets the window up first where a command has inputs of its own.
template <class Janela, class Dados>
Comandos::Execucao AbrirJanela(Comandos& comandos, Dados& dados, std::function<void(Janela&)> preparar = {})
{
    return [&comandos, &dados, preparar] {
        Janela janela(dados, &comandos.Janela());
        if (preparar)
            preparar(janela);
        janela.exec();
    };
}
