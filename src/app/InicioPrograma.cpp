#include "app/InicioPrograma.h"

ResultadoInicio IniciarConexao(TDMQIRO01& dm, const InteracaoInicio& interacao, bool gravarConfiguracao)
{
    const auto avisar = [&](const UFuncoes::Aviso& aviso) {
        if (!aviso.vazio() && interacao.avisar)
            interacao.avisar(aviso);
    };
    const auto configurar = [&] { return interacao.configurar && interacao.configurar(); };

    avisar(dm.LerConfiguracao(gravarConfiguracao));
    // A new installation is configured before its first connection; without a file to write there
    // is nothing to configure and the first-start values are tried as they are.
    if (dm.PrimeiroInicio() && gravarConfiguracao && !configurar())
        return ResultadoInicio::Encerrar;
    if (!dm.ConectarBancos(dm.CaminhoBanco)) {
        avisar({QStringLiteral("NÃO FOI POSSÍVEL A CONEXÃO COM O BANCO DE DADOS.\r\n"
                               "FAVOR INDIQUE O CAMINHO DO BANCO DE DADOS NA TELA DE CONFIGURAÇÃO!"),
                QStringLiteral("AVISO"), -1});
        if (!configurar() || !dm.ConectarBancos(dm.CaminhoBanco))
            return ResultadoInicio::Encerrar;
    }
    try {
        dm.CompetenciaTabela = dm.QryControle()["DT_CMPT_TUP"].toString();
    } catch (const db::Error& e) {
        avisar({e.text(), QStringLiteral("ERRO"), 2});
        return ResultadoInicio::Encerrar;
    }
    return ResultadoInicio::Pronto;
}
