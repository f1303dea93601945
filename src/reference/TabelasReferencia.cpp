#include "reference/TabelasReferencia.h"

#include "rules/UFuncoes.h"

#include <vector>

namespace {

using db::Params;
using db::Value;

// A code field of the layout: digits only, as the official files write them. Anything else
// refuses the line (and so the file).
QString Digitos(const QString& linha, int posicao, int largura, const char* nome)
{
    const QString campo = Campo(linha, posicao, largura);
    if (!UFuncoes::SoDigitos(campo))
        throw LinhaRecusada(QStringLiteral("%1 NÃO É UM CÓDIGO NUMÉRICO: \"%2\"").arg(QLatin1String(nome), campo));
    return campo;
}

// Every field of these files goes in as the trimmed text it is; code fields must be digits.
struct CampoTexto
{
    const char* parametro;
    int posicao;
    int largura;
    bool digitos = false;
};

Params valores(const QString& linha, const std::vector<CampoTexto>& campos)
{
    Params params;
    params.reserve(campos.size());
    for (const CampoTexto& c : campos)
        params.emplace_back(QString::fromLatin1(c.parametro), c.digitos ? Digitos(linha, c.posicao, c.largura, c.parametro)
                                                                        : Campo(linha, c.posicao, c.largura));
    return params;
}

std::function<Params(const QString&)> textos(std::vector<CampoTexto> campos)
{
    return [campos = std::move(campos)](const QString& linha) { return valores(linha, campos); };
}

// A term of adhesion runs from a real month to a real month not before it, or without end
// ("999999"): a competence that is none would make the rule hold never, or always.
void conferirVigencia(const QString& inicial, const QString& final)
{
    if (!UFuncoes::CompetenciaDeArquivo(inicial))
        throw LinhaRecusada(QStringLiteral("DT_CMPT_INICIAL NÃO É UMA COMPETÊNCIA: \"%1\"").arg(inicial));
    if (final != u"999999" && !UFuncoes::CompetenciaDeArquivo(final))
        throw LinhaRecusada(QStringLiteral("DT_CMPT_FINAL NÃO É UMA COMPETÊNCIA: \"%1\"").arg(final));
    if (final < inicial)
        throw LinhaRecusada(QStringLiteral("DT_CMPT_FINAL %1 ANTERIOR À DT_CMPT_INICIAL %2").arg(final, inicial));
}

// Names of generic procedures and discharge reasons are kept without accents, in upper case.
QString nomeSemAcento(const QString& linha, int posicao, int largura)
{
    return UFuncoes::RemoverAcentos(Campo(linha, posicao, largura)).toUpper();
}

ParametrosImportacao cep()
{
    ParametrosImportacao p;
    p.tabela = QStringLiteral("TB_CEP");
    p.membro = QStringLiteral("CEP.TXT");
    p.perguntarAntes = true;
    p.exclusao = QStringLiteral("DELETE FROM TB_CEP");
    p.indicesReconstruidos = {QStringLiteral("IX_CEP_MUNICIPIO"), QStringLiteral("IX_CEP_DIGITO2"), QStringLiteral("IX_CEP_DIGITO3"),
                              QStringLiteral("IX_CEP_DIGITO4"), QStringLiteral("IX_CEP_DIGITO5")};
    p.inclusao = QStringLiteral("INSERT INTO TB_CEP (CO_CEP, CO_MUNICIPIO, SG_UF) "
                                "VALUES(:CO_CEP, :CO_MUNICIPIO, :SG_UF)");
    p.layout = {18, 18};
    p.mapearLinha = textos({{"CO_CEP", 1, 8, true}, {"SG_UF", 10, 2}, {"CO_MUNICIPIO", 13, 6, true}});
    return p;
}

ParametrosImportacao municipio()
{
    ParametrosImportacao p;
    p.tabela = QStringLiteral("TB_MUNICIPIO");
    p.membro = QStringLiteral("MUNICIPIO.TXT");
    p.linhaCabecalho = true;
    p.exclusao = QStringLiteral("DELETE FROM TB_MUNICIPIO");
    p.inclusao = QStringLiteral("INSERT INTO TB_MUNICIPIO (CO_MUNICIPIO, NO_MUNICIPIO, SG_UF) "
                                "VALUES(:CO_MUNICIPIO, :NO_MUNICIPIO, :SG_UF)");
    p.layout = {48, 48}; // a municipality without its state is none
    p.mapearLinha = textos({{"CO_MUNICIPIO", 1, 6, true}, {"NO_MUNICIPIO", 7, 40}, {"SG_UF", 47, 2}});
    return p;
}

ParametrosImportacao fonteRemuneracao()
{
    ParametrosImportacao p;
    p.tabela = QStringLiteral("TB_FONTE_REMUNERACAO");
    p.membro = QStringLiteral("FONTEREMUNERACAO.TXT");
    p.exclusao = QStringLiteral("DELETE FROM TB_FONTE_REMUNERACAO");
    p.inclusao = QStringLiteral("INSERT INTO TB_FONTE_REMUNERACAO (CO_FONTE_REMUNERACAO, DS_FONTE_REMUNERACAO) "
                                "VALUES(:CO_FONTE_REMUNERACAO, :DS_FONTE_REMUNERACAO)");
    p.layout = {47, 3}; // the description is written last
    p.mapearLinha = textos({{"CO_FONTE_REMUNERACAO", 1, 2, true}, {"DS_FONTE_REMUNERACAO", 3, 45}});
    return p;
}

ParametrosImportacao operadora()
{
    ParametrosImportacao p;
    p.tabela = QStringLiteral("TB_OPERADORA");
    p.membro = QStringLiteral("OPERADORAS.TXT");
    p.exclusao = QStringLiteral("DELETE FROM TB_OPERADORA");
    p.inclusao = QStringLiteral("INSERT INTO TB_OPERADORA (CO_OPERADORA, NU_CNPJ, NO_OPERADORA, NO_FANTASIA) "
                                "VALUES(:CO_OPERADORA, :NU_CNPJ, :NO_OPERADORA, :NO_FANTASIA)");
    // Positions 7-14 and 29-33 are not read. A line ends anywhere after its name begins: the names
    // are written last, and a line shorter than 140 loads the parts it holds.
    p.layout = {140, 34};
    p.mapearLinha = textos(
        {{"CO_OPERADORA", 1, 6, true}, {"NU_CNPJ", 15, 14, true}, {"NO_OPERADORA", 34, 47}, {"NO_FANTASIA", 81, 60}});
    return p;
}

ParametrosImportacao vrakAdesao()
{
    ParametrosImportacao p;
    p.tabela = QStringLiteral("TB_VRAK_REGRA");
    p.membro = QStringLiteral("TERMOSADESAOVRAK.TXT");
    p.linhaCabecalho = true;
    p.exclusao = QStringLiteral("DELETE FROM TB_VRAK_REGRA");
    p.inclusao = QStringLiteral("INSERT INTO TB_VRAK_REGRA (NU_VRAK, CO_REGRA, DT_CMPT_INICIAL, DT_CMPT_FINAL) "
                                "VALUES(:NU_VRAK, :CO_REGRA, :DT_CMPT_INICIAL, :DT_CMPT_FINAL)");
    p.layout = {23, 23};
    p.mapearLinha = [](const QString& linha) {
        Params params = valores(linha, {{"NU_VRAK", 1, 7, true},
                                        {"CO_REGRA", 8, 4, true},
                                        {"DT_CMPT_INICIAL", 12, 6, true},
                                        {"DT_CMPT_FINAL", 18, 6, true}});
        conferirVigencia(params[2].second.toString(), params[3].second.toString());
        return params;
    };
    return p;
}

ParametrosImportacao procedimentoGenerico()
{
    ParametrosImportacao p;
    p.tabela = QStringLiteral("TB_PROCEDIMENTO");
    p.membro = QStringLiteral("tb_procedimento_nzyv.txt");
    p.caminhoMaiusculo = false;
    p.verificarNome = false;
    p.linhaImportando = false;
    p.exclusao = QStringLiteral("DELETE FROM TB_PROCEDIMENTO WHERE TP_ZYV='N'");
    p.layout = {260, 11}; // the name is written last
    p.inclusao = QStringLiteral(
        "INSERT INTO TB_PROCEDIMENTO (CO_PROCEDIMENTO,NO_PROCEDIMENTO,TP_SEXO,QT_MAXIMA,QT_DIAS,QT_PONTOS,"
        "IDADE_MINIMA,IDADE_MAXIMA,VL_SA,VL_SH,VL_SP,CMPT_INICIAL,CMPT_FINAL,TP_ZYV) VALUES(:PROC_COD,:PROC_DESCR,"
        ":PROC_SEXO,:PROC_QTD,:PROC_DIAS,:PROC_PTS,:PROC_IDADE_MIN,:PROC_IDADE_MAX,:PROC_VLA,:PROC_VLH,:PROC_VLP,"
        ":PROC_CMPT_INI,:PROC_CMPT_FIM,:PROC_ZYV)");
    // A generic procedure is valid for any sex in every competence from 200801 on; its limits are
    // wide open (the minimum age too, as the official table has it) and it carries no amounts.
    p.mapearLinha = [](const QString& linha) {
        const db::Decimal zero{0, 2};
        return Params{
            {"PROC_COD", Digitos(linha, 1, 10, "CO_PROCEDIMENTO")},
            {"PROC_DESCR", nomeSemAcento(linha, 11, 250)},
            {"PROC_SEXO", "N"},
            {"PROC_QTD", 9999},
            {"PROC_DIAS", 9999},
            {"PROC_PTS", 0},
            {"PROC_IDADE_MIN", 9999},
            {"PROC_IDADE_MAX", 9999},
            {"PROC_VLA", zero},
            {"PROC_VLH", zero},
            {"PROC_VLP", zero},
            {"PROC_CMPT_INI", "200801"},
            {"PROC_CMPT_FIM", "999999"},
            {"PROC_ZYV", "N"},
        };
    };
    return p;
}

ParametrosImportacao motivoEncerramento()
{
    ParametrosImportacao p;
    p.tabela = QStringLiteral("TB_MOTIVO_SAIDA");
    p.membro = QStringLiteral("MOTIVOENCERRAMENTO.TXT");
    p.linhaImportando = false;
    p.exclusao = QStringLiteral("DELETE FROM TB_MOTIVO_SAIDA");
    p.layout = {102, 3}; // the description is written last
    p.inclusao =
        QStringLiteral("INSERT INTO TB_MOTIVO_SAIDA (CO_MOTIVO_SAIDA,DS_MOTIVO_SAIDA) VALUES (:CODIGO,:DESCRICAO)");
    p.mapearLinha = [](const QString& linha) {
        return Params{{"CODIGO", Digitos(linha, 1, 2, "CO_MOTIVO_SAIDA")}, {"DESCRICAO", nomeSemAcento(linha, 3, 100)}};
    };
    return p;
}

} // namespace

TabelaImportacao ImportacaoDaTabela(TabelaReferencia tabela)
{
    switch (tabela) {
    case TabelaReferencia::Cep:
        return {cep()};
    case TabelaReferencia::Municipio:
        return {municipio()};
    case TabelaReferencia::FonteRemuneracao:
        return {fonteRemuneracao()};
    case TabelaReferencia::Operadora:
        return {operadora()};
    case TabelaReferencia::VrakAdesao:
        return {vrakAdesao(), BancoDestino::Principal};
    case TabelaReferencia::ProcedimentoGenerico:
        return {procedimentoGenerico()};
    case TabelaReferencia::MotivoEncerramento:
        return {motivoEncerramento()};
    }
    return {};
}
