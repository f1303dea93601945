#include "submission/ArquivoRemessa.h"

#include "care/Atendimento.h"
#include "rules/Programa.h"
#include "rules/UFuncoes.h"

#include <algorithm>
#include <map>

using UFuncoes::CompletarDireita;
using UFuncoes::CompletarEsquerda;

namespace {

const QString kZero = QStringLiteral("0");
const QString kEspaco = QStringLiteral(" ");
constexpr int kLarguraDnv = 32;
constexpr int kMaximoDnvs = 5;

// The stored form of a column kept as null when its value is all zeros.
QString nuloSeZeros(const QString& valor)
{
    const QString t = valor.trimmed();
    return UFuncoes::SoZeros(t) ? QString() : t;
}

QString limpo(const QString& valor)
{
    return UFuncoes::RemoverPontuacao(valor).trimmed();
}

QString zeroEsquerda(const QString& valor, int largura)
{
    return CompletarEsquerda(valor, largura, kZero);
}

QDate semDiaZero(const QDate& data)
{
    return data == QDate(1899, 12, 30) ? QDate() : data;
}

// Reads the columns of one line and keeps the first value that is not what its column holds.
class Leitura
{
public:
    explicit Leitura(const QString& linha) : linha_(linha) {}

    QString texto(int posicao, int largura) const { return Campo(linha_, posicao, largura); }

    qint64 numero(const char* campo, int posicao, int largura)
    {
        const QString t = texto(posicao, largura);
        if (!std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
            falhar(QStringLiteral("O VALOR DE %1 (%2) NÃO É UM NÚMERO!").arg(QLatin1String(campo), t));
            return 0;
        }
        return t.isEmpty() ? 0 : t.toLongLong();
    }

    QDate data(const char* campo, int posicao)
    {
        const QString t = texto(posicao, 8);
        if (UFuncoes::SoZeros(t) || t == ArquivoRemessa::DataNaoInformada)
            return {};
        const QDate d = QDate::fromString(t, QStringLiteral("ddMMyyyy"));
        if (!d.isValid())
            falhar(QStringLiteral("O VALOR DE %1 (%2) NÃO É UMA DATA!").arg(QLatin1String(campo), t));
        return d;
    }

    const QString& erro() const { return erro_; }

private:
    void falhar(const QString& texto)
    {
        if (erro_.isEmpty())
            erro_ = texto;
    }

    const QString& linha_;
    QString erro_;
};

QStringList lerDnvs(const QString& linha)
{
    QStringList dnvs;
    for (int i = 0; i < kMaximoDnvs; ++i) {
        const QString bloco = linha.mid(340 + i * kLarguraDnv, kLarguraDnv);
        if (UFuncoes::SoZeros(bloco)) // the block's fill: no further declaration
            break;
        dnvs << bloco.trimmed();
    }
    return dnvs;
}

} // namespace

MontagemLinha::MontagemLinha(QString registro) : registro_(std::move(registro)) {}

bool MontagemLinha::cabe(const char* campo, qsizetype tamanho, int largura)
{
    if (!erro_.isEmpty())
        return false;
    if (tamanho <= largura)
        return true;
    erro_ = QStringLiteral("%1: O VALOR DE %2 NÃO CABE NAS %3 POSIÇÕES DO ARQUIVO!")
                .arg(registro_, QLatin1String(campo))
                .arg(largura);
    return false;
}

MontagemLinha& MontagemLinha::ComoEsta(const char* campo, const QString& valor, int largura)
{
    if (cabe(campo, valor.size(), largura) && valor.size() < largura)
        erro_ = QStringLiteral("%1: O VALOR DE %2 NÃO OCUPA AS %3 POSIÇÕES DO ARQUIVO!")
                    .arg(registro_, QLatin1String(campo))
                    .arg(largura);
    if (erro_.isEmpty())
        linha_ += valor;
    return *this;
}

MontagemLinha& MontagemLinha::ZeroEsquerda(const char* campo, const QString& valor, int largura)
{
    if (cabe(campo, valor.trimmed().size(), largura))
        linha_ += CompletarEsquerda(valor, largura, kZero);
    return *this;
}

MontagemLinha& MontagemLinha::ZeroDireita(const char* campo, const QString& valor, int largura)
{
    if (cabe(campo, valor.trimmed().size(), largura))
        linha_ += CompletarDireita(valor, largura, kZero);
    return *this;
}

MontagemLinha& MontagemLinha::EspacoDireita(const char* campo, const QString& valor, int largura)
{
    if (cabe(campo, valor.trimmed().size(), largura))
        linha_ += CompletarDireita(valor, largura, kEspaco);
    return *this;
}

MontagemLinha& MontagemLinha::Numero(const char* campo, qint64 valor, int largura)
{
    // A sign has no place in the layout: a negative value does not fit any width.
    if (cabe(campo, valor < 0 ? largura + 1 : QString::number(valor).size(), largura))
        linha_ += CompletarEsquerda(QString::number(valor), largura, kZero);
    return *this;
}

QString MontagemLinha::Data(const QDate& data, const QString& semData)
{
    return data.isValid() ? data.toString(QStringLiteral("ddMMyyyy")) : semData;
}

MontagemLinha& MontagemLinha::Data(const char* campo, const QDate& data, const QString& semData)
{
    return ComoEsta(campo, Data(data, semData), 8);
}

MontagemLinha& MontagemLinha::Paciente(const PacienteArquivo& p, const QString& nascimento)
{
    return ZeroEsquerda("NU_QEV", p.qev, 15)
        .EspacoDireita("NO_PACIENTE", p.nome, 70)
        .ComoEsta("DT_NASCIMENTO", nascimento, 8)
        .ZeroEsquerda("TP_SEXO", p.sexo, 1)
        .EspacoDireita("DS_LOGRADOURO", p.logradouro, 25)
        .EspacoDireita("NU_LOGRADOURO", p.numero, 5)
        .EspacoDireita("DS_COMPLEMENTO", p.complemento, 15)
        .ZeroEsquerda("CO_CEP", p.cep, 8)
        .ZeroEsquerda("CO_MUNICIPIO", p.municipio, 6)
        .ZeroEsquerda("SG_UF", p.uf, 2);
}

MontagemLinha& MontagemLinha::Dnvs(const QStringList& dnvs)
{
    if (!cabe("NU_DNV", dnvs.size() * kLarguraDnv, kMaximoDnvs * kLarguraDnv))
        return *this;
    QString bloco;
    for (const QString& dnv : dnvs) {
        if (!cabe("NU_DNV", dnv.trimmed().size(), kLarguraDnv))
            return *this;
        bloco += CompletarDireita(dnv, kLarguraDnv, kEspaco);
    }
    linha_ += bloco + QString(kMaximoDnvs * kLarguraDnv - bloco.size(), u'0');
    return *this;
}

LinhaGerada MontagemLinha::Resultado() const
{
    if (!erro_.isEmpty())
        return {{}, erro_};
    return {linha_, {}};
}

namespace ArquivoRemessa {

LinhaGerada Cabecalho(const QString& competencia, const QString& vrak, bool comMovimento)
{
    return MontagemLinha(QStringLiteral("CABEÇALHO"))
        .ComoEsta("HEADER", comMovimento ? QStringLiteral("HEADER1") : QStringLiteral("HEADER0"), 7)
        .ComoEsta("DT_CMPT", competencia, 6)
        .ComoEsta("CO_VRAK", vrak, 7)
        .ComoEsta("VERSAO", Programa::Versao().remove(u'.'), 4)
        .Resultado();
}

LinhaGerada Linha(const AtendimentoArquivo& a)
{
    MontagemLinha m(QStringLiteral("ATENDIMENTO %1").arg(a.sequencial));
    m.ComoEsta("TP_ATENDIMENTO", a.tipo, 1)
        .ZeroEsquerda("DT_CMPT", a.competencia, 6)
        .ZeroEsquerda("CO_PROCEDIMENTO", a.procedimento, 10)
        .Numero("QT_ATENDIMENTO", a.quantidade, 6)
        .ZeroEsquerda("CO_FONTE_REMUNERACAO", a.fonte, 2)
        .ZeroEsquerda("CO_OPERADORA", a.operadora, 6);
    if (a.consolidado())
        return m.Resultado();

    // The death document goes with the reason as written, so that a reader of the line agrees.
    const QString motivo = CompletarDireita(a.motivoSaida, 2, kZero);
    PacienteArquivo p = a.paciente.value_or(PacienteArquivo{});
    p.nome = p.nome.left(70);
    m.Data("DT_ADMISSAO", a.admissao, DataNaoInformada)
        .Data("DT_SAIDA", a.saida, DataNaoInformada)
        .ZeroEsquerda("CO_MODALIDADE", a.modalidade, 2)
        .ZeroDireita("CO_MOTIVO_SAIDA", a.motivoSaida, 2)
        .Numero("QT_DIAS", a.diasUti > 999 ? 0 : a.diasUti, 3) // "000" where the days do not fit
        .EspacoDireita("CO_CID_PRINCIPAL", a.cidPrincipal, 4)
        .EspacoDireita("CO_CID_SECUNDARIO", a.cidSecundario, 4)
        .ZeroEsquerda("NU_CNPJ", a.cnpj, 14)
        .ZeroEsquerda("NU_CNPJ_FONTE_REMUNERACAO", a.cnpjFonte, 14)
        .EspacoDireita("CO_BENEFICIARIO", limpo(a.beneficiario), 30)
        .EspacoDireita("NU_DOCUMENTO_OBITO", MotivoDeObito(motivo) ? limpo(a.documentoObito) : QString(), 32)
        .EspacoDireita("NU_TISS", limpo(a.tiss), 20)
        .ZeroEsquerda("NU_PRONTUARIO", a.prontuario, 12)
        .Paciente(p, MontagemLinha::Data(p.nascimento, DataNaoInformada))
        .ZeroDireita("QT_REGISTRO_CIVIL", QString::number(a.registrosCivis.value_or(0)), 1)
        .Dnvs(a.dnvs)
        .EspacoDireita("DS_PROCEDIMENTO_GENERICO", a.descricaoGenerico, 100);
    return m.Resultado();
}

AtendimentoLido Ler(const QString& linha)
{
    Leitura l(linha);
    AtendimentoArquivo a;
    a.tipo = l.texto(1, 1);
    a.competencia = l.texto(2, 6);
    a.procedimento = zeroEsquerda(l.texto(8, 10), 10);
    a.quantidade = l.numero("QT_ATENDIMENTO", 18, 6);
    a.fonte = zeroEsquerda(l.texto(24, 2), 2);
    a.operadora = nuloSeZeros(l.texto(26, 6));
    if (!a.consolidado()) {
        a.admissao = l.data("DT_ADMISSAO", 32);
        a.saida = l.data("DT_SAIDA", 40);
        a.modalidade = l.texto(48, 2);
        a.motivoSaida = l.texto(50, 2);
        a.diasUti = int(l.numero("QT_DIAS", 52, 3));
        a.cidPrincipal = nuloSeZeros(l.texto(55, 4));
        a.cidSecundario = nuloSeZeros(l.texto(59, 4));
        a.cnpj = nuloSeZeros(l.texto(63, 14));
        a.cnpjFonte = nuloSeZeros(l.texto(77, 14));
        a.beneficiario = nuloSeZeros(limpo(l.texto(91, 30)));
        a.documentoObito = MotivoDeObito(a.motivoSaida) ? nuloSeZeros(l.texto(121, 32)) : QString();
        a.tiss = nuloSeZeros(l.texto(153, 20));
        a.prontuario = zeroEsquerda(l.texto(173, 12), 12);
        PacienteArquivo p;
        p.qev = nuloSeZeros(l.texto(185, 15));
        p.nome = l.texto(200, 70);
        p.nascimento = l.data("DT_NASCIMENTO", 270);
        p.sexo = l.texto(278, 1);
        p.logradouro = l.texto(279, 25);
        p.numero = nuloSeZeros(l.texto(304, 5));
        p.complemento = nuloSeZeros(l.texto(309, 15));
        p.cep = l.texto(324, 8);
        p.municipio = l.texto(332, 6);
        p.uf = l.texto(338, 2);
        a.paciente = p;
        a.registrosCivis = int(l.numero("QT_REGISTRO_CIVIL", 340, 1));
        a.dnvs = lerDnvs(linha);
        a.descricaoGenerico = l.texto(501, 100);
    }
    if (!l.erro().isEmpty())
        return {{}, l.erro()};
    return {a, {}};
}

AtendimentoArquivo Normalizar(const AtendimentoArquivo& a)
{
    AtendimentoArquivo n;
    n.tipo = a.tipo.trimmed();
    n.competencia = zeroEsquerda(a.competencia, 6);
    n.procedimento = zeroEsquerda(a.procedimento, 10);
    n.quantidade = a.quantidade;
    n.fonte = zeroEsquerda(a.fonte, 2);
    n.operadora = nuloSeZeros(zeroEsquerda(a.operadora, 6));
    if (a.consolidado())
        return n;

    n.admissao = semDiaZero(a.admissao);
    n.saida = semDiaZero(a.saida);
    n.modalidade = zeroEsquerda(a.modalidade, 2);
    n.motivoSaida = CompletarDireita(a.motivoSaida, 2, kZero);
    n.diasUti = a.diasUti > 999 ? 0 : a.diasUti;
    n.cidPrincipal = nuloSeZeros(a.cidPrincipal);
    n.cidSecundario = nuloSeZeros(a.cidSecundario);
    n.cnpj = nuloSeZeros(zeroEsquerda(a.cnpj, 14));
    n.cnpjFonte = nuloSeZeros(zeroEsquerda(a.cnpjFonte, 14));
    n.beneficiario = nuloSeZeros(limpo(a.beneficiario));
    n.documentoObito = MotivoDeObito(n.motivoSaida) ? nuloSeZeros(limpo(a.documentoObito)) : QString();
    n.tiss = nuloSeZeros(limpo(a.tiss));
    n.prontuario = zeroEsquerda(a.prontuario, 12);
    const PacienteArquivo p = a.paciente.value_or(PacienteArquivo{});
    PacienteArquivo np;
    np.qev = nuloSeZeros(zeroEsquerda(p.qev, 15));
    np.nome = p.nome.left(70).trimmed();
    np.nascimento = semDiaZero(p.nascimento);
    np.sexo = zeroEsquerda(p.sexo, 1);
    np.logradouro = p.logradouro.trimmed();
    np.numero = nuloSeZeros(p.numero);
    np.complemento = nuloSeZeros(p.complemento);
    np.cep = zeroEsquerda(p.cep, 8);
    np.municipio = zeroEsquerda(p.municipio, 6);
    np.uf = zeroEsquerda(p.uf, 2);
    n.paciente = np;
    n.registrosCivis = a.registrosCivis.value_or(0);
    for (const QString& dnv : a.dnvs) {
        const QString t = dnv.trimmed();
        if (t.size() == 32 && UFuncoes::SoZeros(t)) // cannot be told from the block's fill
            break;
        n.dnvs << t;
    }
    n.descricaoGenerico = a.descricaoGenerico.trimmed();
    return n;
}

bool LerArquivoEstabelecimento(QIODevice& origem, std::vector<RegistroLido>& registros, QString& erro)
{
    registros.clear();
    const auto recusar = [&](const QString& motivo) {
        erro = motivo;
        registros.clear();
        return false;
    };
    LeitorLinhas leitor(origem, LarguraIndividual);
    std::map<QString, qint64> consolidados; // procedure, competence, source and operator: the line
    for (;;) {
        QString texto;
        const LeitorLinhas::Leitura leitura = leitor.proxima(texto);
        if (leitura == LeitorLinhas::Fim)
            return true;
        if (leitura == LeitorLinhas::Branca)
            continue;
        const QString linha = QStringLiteral("Linha: %1 ").arg(leitor.numero());
        if (leitura == LeitorLinhas::ErroLeitura)
            return recusar(leitor.motivo());
        if (leitura == LeitorLinhas::Invalida)
            return recusar(linha + leitor.motivo());
        const QString tipo = Campo(texto, 1, 1);
        if (tipo != u"I" && tipo != u"C")
            return recusar(linha + QStringLiteral("TIPO DE ATENDIMENTO INVÁLIDO: \"%1\"").arg(tipo));
        if (const QString curta = LinhaCurta(texto, tipo == u"C" ? LayoutConsolidado : LayoutIndividual); !curta.isEmpty())
            return recusar(linha + curta);
        AtendimentoLido lido = Ler(texto);
        if (!lido.ok())
            return recusar(linha + lido.erro);
        const AtendimentoArquivo& a = lido.atendimento;
        if (!UFuncoes::CompetenciaDeArquivo(a.competencia))
            return recusar(linha + QStringLiteral("COMPETÊNCIA INVÁLIDA: \"%1\"").arg(a.competencia));
        if (a.consolidado()) {
            const QString chave = QStringList{a.procedimento, a.competencia, a.fonte, a.operadora}.join(u'|');
            const auto [anterior, novo] = consolidados.try_emplace(chave, leitor.numero());
            if (!novo)
                return recusar(QStringLiteral("Linhas: %1 e %2 ATENDIMENTO CONSOLIDADO DUPLICADO: PROCEDIMENTO %3, FONTE %4, "
                                              "OPERADORA %5")
                                   .arg(anterior->second)
                                   .arg(leitor.numero())
                                   .arg(a.procedimento, a.fonte, a.operadora.isEmpty() ? QStringLiteral("000000") : a.operadora));
        }
        registros.push_back({leitor.numero(), std::move(lido.atendimento)});
    }
}

bool MesmoConteudo(const QString& linha, const AtendimentoArquivo& atendimento)
{
    const int largura = atendimento.consolidado() ? LarguraConsolidado : LarguraIndividual;
    if (linha.size() != largura)
        return false;
    const AtendimentoLido lido = Ler(linha);
    return lido.ok() && lido.atendimento == Normalizar(atendimento);
}

} // namespace ArquivoRemessa
