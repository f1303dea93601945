#include "submission/LinhaRemessaImportacao.h"

#include "care/Atendimento.h"
#include "rules/UFuncoes.h"
#include "submission/ArquivoRemessa.h"


namespace {

QString zeroEsquerda(const QString& valor, int largura)
{
    return UFuncoes::CompletarEsquerda(valor, largura, QStringLiteral("0"));
}

} // namespace

LinhaRemessaImportacao LinhaRemessaImportacao::Ler(const QString& linha)
{
    LinhaRemessaImportacao r;
    r.competencia = zeroEsquerda(Campo(linha, 1, 6), 6);
    r.vrak = zeroEsquerda(Campo(linha, 7, 7), 7);
    r.tipo = Campo(linha, 14, 1);
    r.procedimento = zeroEsquerda(Campo(linha, 15, 10), 10);
    r.quantidade = zeroEsquerda(Campo(linha, 25, 6), 6);
    r.fonte = zeroEsquerda(Campo(linha, 31, 2), 2);
    r.operadora = zeroEsquerda(Campo(linha, 33, 6), 6);
    if (r.tipo != u"I")
        return r;

    r.admissao = Campo(linha, 39, 8);
    r.saida = zeroEsquerda(Campo(linha, 47, 8), 8);
    r.modalidade = Campo(linha, 55, 2);
    r.motivoSaida = Campo(linha, 57, 2);
    r.cidPrincipal = Campo(linha, 61, 4);
    r.cidSecundario = Campo(linha, 65, 4);
    r.cnpj = Campo(linha, 69, 14);
    r.cnpjFonte = Campo(linha, 83, 14);
    r.beneficiario = UFuncoes::RemoverPontuacao(Campo(linha, 97, 30));
    if (MotivoDeObito(r.motivoSaida))
        r.documentoObito = Campo(linha, 127, 32);
    r.tiss = Campo(linha, 159, 20);
    r.prontuario = zeroEsquerda(Campo(linha, 179, 12), 12);
    r.qev = Campo(linha, 191, 15);
    r.nome = UFuncoes::MaiusculasSemAcento(Campo(linha, 206, 70));
    r.nascimento = Campo(linha, 276, 8);
    r.sexo = Campo(linha, 284, 1);
    r.logradouro = UFuncoes::MaiusculasSemAcento(Campo(linha, 285, 25));
    r.numero = Campo(linha, 310, 5);
    r.complemento = UFuncoes::MaiusculasSemAcento(Campo(linha, 315, 15));
    r.cep = Campo(linha, 330, 8);
    r.municipio = Campo(linha, 338, 6);
    r.uf = Campo(linha, 344, 2);
    r.registrosCivis = QStringLiteral("0");
    if (ProcedimentoDeParto(r.procedimento)) {
        r.registrosCivis = Campo(linha, 346, 1);
        for (int i = 0; i < int(r.dnvs.size()); ++i)
            r.dnvs[i] = Campo(linha, 347 + 32 * i, 32);
    }
    r.diasUti = zeroEsquerda(Campo(linha, 507, 3), 3);
    r.descricaoGenerico = Campo(linha, 510, 100);
    return r;
}

LayoutRegistro LinhaRemessaImportacao::Layout(const QString& tipo)
{
    return {Largura, tipo == u"I" ? 509 : 38};
}
