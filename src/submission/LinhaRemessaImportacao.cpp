/*
 * Cuts one production line into a LinhaRemessaImportacao by taking each column's position from
 * Layouts::ImportacaoRemessa, zero-filling numeric columns and upper-casing text ones without
 * accents. Ler always reads the seven common columns and reads the rest only for an "I" line,
 * where the discharge reason and the procedure decide whether the death document, civil registries
 * and DNVs are taken. Layout gives, per line type, the end of the last column that line needs.
 */
#include "submission/LinhaRemessaImportacao.h"

#include "care/Atendimento.h"
#include "rules/UFuncoes.h"
#include "submission/ArquivoRemessa.h"


namespace {

// The field of a column of the production line.
consteval const CampoLayout& producao(std::string_view coluna)
{
    // Being consteval, every lookup by column name is done while compiling, so reading a line does
    // no search by name.
    return Layouts::ImportacaoRemessa.campo(coluna);
}

// The trimmed field brought back to its width with "0" in front.
QString zeros(const QString& linha, const CampoLayout& campo)
{
    // Example: "12" in a field of width 4 becomes "0012"; a blank field of width 8 becomes
    // "00000000".
    return UFuncoes::CompletarEsquerda(Campo(linha, campo), campo.tamanho, QStringLiteral("0"));
}

QString semAcento(const QString& linha, const CampoLayout& campo)
{
    return UFuncoes::MaiusculasSemAcento(Campo(linha, campo));
}

} // namespace

LinhaRemessaImportacao LinhaRemessaImportacao::Ler(const QString& linha)
{
    LinhaRemessaImportacao r;
    r.competencia = zeros(linha, producao("DT_CMPT"));
    r.vrak = zeros(linha, producao("CO_VRAK"));
    r.tipo = Campo(linha, producao("TP_ATENDIMENTO"));
    r.procedimento = zeros(linha, producao("CO_PROCEDIMENTO"));
    r.quantidade = zeros(linha, producao("QT_ATENDIMENTO"));
    r.fonte = zeros(linha, producao("CO_FONTE_REMUNERACAO"));
    r.operadora = zeros(linha, producao("CO_OPERADORA"));
    // The match is exact and case-sensitive, so "i", a blank or any other type keeps only the
    // common columns.
    if (r.tipo != u"I")
        return r;

    r.admissao = Campo(linha, producao("DT_ADMISSAO"));
    r.saida = zeros(linha, producao("DT_SAIDA"));
    r.modalidade = Campo(linha, producao("CO_MODALIDADE"));
    r.motivoSaida = Campo(linha, producao("CO_MOTIVO_SAIDA"));
    r.cidPrincipal = Campo(linha, producao("CO_CID_PRINCIPAL"));
    r.cidSecundario = Campo(linha, producao("CO_CID_SECUNDARIO"));
    r.cnpj = Campo(linha, producao("NU_CNPJ"));
    r.cnpjFonte = Campo(linha, producao("NU_CNPJ_FONTE_REMUNERACAO"));
    r.beneficiario = UFuncoes::RemoverPontuacao(Campo(linha, producao("CO_BENEFICIARIO")));
    // On any other reason the column is not read, even when it holds text.
    if (MotivoDeObito(r.motivoSaida))
        r.documentoObito = Campo(linha, producao("NU_DOCUMENTO_OBITO"));
    r.tiss = Campo(linha, producao("NU_TISS"));
    r.prontuario = zeros(linha, producao("NU_PRONTUARIO"));
    r.qev = Campo(linha, producao("NU_QEV"));
    r.nome = semAcento(linha, producao("NO_PACIENTE"));
    r.nascimento = Campo(linha, producao("DT_NASCIMENTO"));
    r.sexo = Campo(linha, producao("TP_SEXO"));
    r.logradouro = semAcento(linha, producao("DS_LOGRADOURO"));
    r.numero = Campo(linha, producao("NU_LOGRADOURO"));
    r.complemento = semAcento(linha, producao("DS_COMPLEMENTO"));
    r.cep = Campo(linha, producao("CO_CEP"));
    r.municipio = Campo(linha, producao("CO_MUNICIPIO"));
    r.uf = Campo(linha, producao("SG_UF"));
    r.registrosCivis = QStringLiteral("0");
    if (ProcedimentoDeParto(r.procedimento)) {
        r.registrosCivis = Campo(linha, producao("QT_REGISTRO_CIVIL"));
        // The DNV slots sit back to back from NU_DNV's start: slot i begins at inicio + LarguraDnv
        // * i, so slot 2 starts two widths in; there are MaximoDnvs slots.
        constexpr int inicio = producao("NU_DNV").inicio;
        for (int i = 0; i < int(r.dnvs.size()); ++i)
            r.dnvs[i] = Campo(linha, inicio + Layouts::LarguraDnv * i, Layouts::LarguraDnv);
    }
    r.diasUti = zeros(linha, producao("QT_DIAS"));
    r.descricaoGenerico = Campo(linha, producao("DS_PROCEDIMENTO_GENERICO"));
    return r;
}

LayoutRegistro LinhaRemessaImportacao::Layout(const QString& tipo)
{
    return {Largura, tipo == u"I" ? producao("QT_DIAS").fim() : producao("CO_OPERADORA").fim()};
}
