#include "transfer/ArquivoTroca.h"

#include "rules/Programa.h"
#include "rules/UFuncoes.h"

#include <algorithm>

using UFuncoes::CompletarEsquerda;

namespace ArquivoTroca {

namespace {

const QString kSemData = QStringLiteral("00000000");
constexpr int kLarguraDnv = 32;
constexpr int kDnvs = 5;

QString data(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : kSemData;
}

// A trimmed field brought back to its width with "0" in front.
QString zeros(const QString& linha, int posicao, int largura)
{
    return CompletarEsquerda(Campo(linha, posicao, largura), largura, QStringLiteral("0"));
}

// The files write an absent code as zeros of its width.
QString semZeros(const QString& valor)
{
    return UFuncoes::SoZeros(valor) ? QString() : valor;
}

int numero(const QString& valor)
{
    return UFuncoes::SoDigitos(valor) ? valor.toInt() : 0;
}

} // namespace

int VersaoArquivo()
{
    return Programa::Versao().remove(u'.').toInt();
}

QString CabecalhoPaciente()
{
    return QString::number(VersaoArquivo()) + MarcadorPaciente;
}

bool CabecalhoPacienteValido(const QString& linha)
{
    const QString versao = linha.left(4);
    if (versao.size() != 4 || !UFuncoes::SoDigitos(versao))
        return false;
    return versao.toInt() >= VersaoArquivo() || linha.mid(4, 13) == MarcadorPaciente;
}

QDate DataDoCampo(const QString& campo)
{
    if (UFuncoes::SoZeros(campo))
        return {};
    return QDate::fromString(campo, QStringLiteral("yyyyMMdd"));
}

// --- Writing ---

LinhaGerada LinhaPaciente(const QString& prontuario, const PacienteArquivo& p)
{
    return MontagemLinha(QStringLiteral("PACIENTE %1").arg(prontuario.trimmed()))
        .ZeroEsquerda("NU_PRONTUARIO", prontuario, 12)
        .ZeroEsquerda("NU_QEV", p.qev, 15)
        .EspacoDireita("NO_PACIENTE", p.nome, 70)
        .ComoEsta("DT_NASCIMENTO", data(p.nascimento), 8)
        .ZeroEsquerda("TP_SEXO", p.sexo, 1)
        .EspacoDireita("DS_LOGRADOURO", p.logradouro, 25)
        .EspacoDireita("NU_LOGRADOURO", p.numero, 5)
        .EspacoDireita("DS_COMPLEMENTO", p.complemento, 15)
        .ZeroEsquerda("CO_MUNICIPIO", p.municipio, 6)
        .ZeroEsquerda("SG_UF", p.uf, 2)
        .ZeroEsquerda("CO_CEP", p.cep, 8)
        .Resultado();
}

LinhaGerada LinhaAtendimento(const AtendimentoArquivo& a, const QString& vrak)
{
    const bool consolidado = a.consolidado();
    MontagemLinha m(QStringLiteral("ATENDIMENTO %1").arg(a.sequencial));
    m.ComoEsta("TP_ATENDIMENTO", consolidado ? QStringLiteral("C") : QStringLiteral("I"), 1)
        .ComoEsta("CO_VRAK", vrak, 7)
        .ZeroDireita("DT_CMPT", a.competencia, 6)
        .ZeroDireita("CO_PROCEDIMENTO", a.procedimento, 10)
        .Numero("QT_ATENDIMENTO", a.quantidade, 3);
    // The two files pad the payment source on different sides.
    if (consolidado)
        return m.ZeroEsquerda("CO_FONTE_REMUNERACAO", a.fonte, 2).ZeroDireita("CO_OPERADORA", a.operadora, 6).Resultado();

    const PacienteArquivo p = a.paciente.value_or(PacienteArquivo{});
    return m.ZeroDireita("CO_FONTE_REMUNERACAO", a.fonte, 2)
        .ZeroDireita("CO_OPERADORA", a.operadora, 6)
        .ComoEsta("DT_ADMISSAO", data(a.admissao), 8)
        .ComoEsta("DT_SAIDA", data(a.saida), 8)
        .ZeroEsquerda("CO_MODALIDADE", a.modalidade, 2)
        .ZeroDireita("CO_MOTIVO_SAIDA", a.motivoSaida, 2)
        .Numero("QT_DIAS", a.diasUti, 3)
        .EspacoDireita("CO_CID_PRINCIPAL", a.cidPrincipal, 4)
        .EspacoDireita("CO_CID_SECUNDARIO", a.cidSecundario, 4)
        .ZeroDireita("NU_CNPJ", a.cnpj, 14)
        .ZeroDireita("NU_CNPJ_FONTE_REMUNERACAO", a.cnpjFonte, 14)
        .EspacoDireita("CO_BENEFICIARIO", a.beneficiario, 30)
        // The only text aligned to the right; a longer one is refused by the exact width.
        .ComoEsta("NU_DOCUMENTO_OBITO", CompletarEsquerda(a.documentoObito, 32, QStringLiteral(" ")), 32)
        .EspacoDireita("NU_TISS", a.tiss, 20)
        .ZeroEsquerda("NU_PRONTUARIO", a.prontuario, 12)
        .Paciente(p, data(p.nascimento))
        .Numero("QT_REGISTRO_CIVIL", a.registrosCivis.value_or(0), 1)
        .Dnvs(a.dnvs)
        .EspacoDireita("DS_PROCEDIMENTO_GENERICO", a.descricaoGenerico, 100)
        .Resultado();
}

bool GravadorArquivoTroca::falhar(const QString& erro)
{
    if (erro_.isEmpty())
        erro_ = erro;
    return false;
}

bool GravadorArquivoTroca::escrever(const LinhaGerada& linha, const QString& registro)
{
    if (!erro_.isEmpty())
        return false;
    if (!linha.ok())
        return falhar(linha.erro);
    if (!texto_.EscreverLinha(linha.linha))
        return falhar(registro + QStringLiteral(": ") + texto_.errorString());
    return true;
}

bool GravadorArquivoTroca::CabecalhoPaciente()
{
    return escrever({ArquivoTroca::CabecalhoPaciente(), {}}, QStringLiteral("CABEÇALHO"));
}

bool GravadorArquivoTroca::Paciente(const QString& prontuario, const PacienteArquivo& paciente)
{
    return escrever(LinhaPaciente(prontuario, paciente), QStringLiteral("PACIENTE %1").arg(prontuario.trimmed()));
}

bool GravadorArquivoTroca::Atendimento(const AtendimentoArquivo& atendimento, const QString& vrak)
{
    return escrever(LinhaAtendimento(atendimento, vrak), QStringLiteral("ATENDIMENTO %1").arg(atendimento.sequencial));
}

bool GravadorArquivoTroca::Concluir()
{
    if (!erro_.isEmpty())
        return false;
    return texto_.Concluir() || falhar(texto_.errorString());
}

// --- Reading ---

bool LeitorArquivoTroca::LerLinhas(QStringList& linhas)
{
    linhas.clear();
    erro_.clear();
    LeitorLinhas leitor(origem_, layout_.largura);
    for (;;) {
        QString linha;
        const LeitorLinhas::Leitura leitura = leitor.proxima(linha);
        if (leitura == LeitorLinhas::Fim)
            return true;
        QString problema;
        if (leitura == LeitorLinhas::ErroLeitura)
            erro_ = leitor.motivo();
        else if (leitura == LeitorLinhas::Invalida)
            problema = leitor.motivo();
        else if (leitura == LeitorLinhas::Conteudo && !(comCabecalho_ && leitor.numero() == 1))
            problema = LinhaCurta(linha, layout_);
        if (!problema.isEmpty())
            erro_ = QStringLiteral("LINHA %1: %2").arg(leitor.numero()).arg(problema);
        if (!erro_.isEmpty()) {
            linhas.clear();
            return false;
        }
        linhas << (leitura == LeitorLinhas::Branca ? QString() : linha);
    }
}

CamposPaciente LerPaciente(const QString& l)
{
    CamposPaciente c;
    c.prontuario = zeros(l, 1, 12);
    c.qev = zeros(l, 13, 15);
    c.nome = UFuncoes::MaiusculasSemAcento(Campo(l, 28, 70));
    c.nascimento = zeros(l, 98, 8);
    c.sexo = Campo(l, 106, 1);
    c.logradouro = UFuncoes::MaiusculasSemAcento(Campo(l, 107, 25));
    c.numero = Campo(l, 132, 5);
    c.complemento = UFuncoes::MaiusculasSemAcento(Campo(l, 137, 15));
    c.municipio = zeros(l, 152, 6);
    c.uf = Campo(l, 158, 2);
    c.cep = zeros(l, 160, 8);
    return c;
}

CamposIndividual LerIndividual(const QString& l)
{
    CamposIndividual c;
    static_cast<CamposConsolidado&>(c) = LerConsolidado(l);
    c.admissao = zeros(l, 36, 8);
    c.saida = zeros(l, 44, 8);
    c.modalidade = zeros(l, 52, 2);
    c.motivoSaida = zeros(l, 54, 2);
    c.dias = zeros(l, 56, 3);
    c.cidPrincipal = Campo(l, 59, 4);
    c.cidSecundario = Campo(l, 63, 4);
    c.cnpj = zeros(l, 67, 14);
    c.cnpjFonte = zeros(l, 81, 14);
    c.beneficiario = Campo(l, 95, 30);
    c.documentoObito = Campo(l, 125, 32);
    c.tiss = Campo(l, 157, 20);
    c.prontuario = zeros(l, 177, 12);
    c.qev = zeros(l, 189, 15);
    c.nome = UFuncoes::MaiusculasSemAcento(Campo(l, 204, 70));
    c.nascimento = zeros(l, 274, 8);
    c.sexo = zeros(l, 282, 1);
    c.logradouro = UFuncoes::MaiusculasSemAcento(Campo(l, 283, 25));
    c.numero = Campo(l, 308, 5);
    c.complemento = UFuncoes::MaiusculasSemAcento(Campo(l, 313, 15));
    c.cep = zeros(l, 328, 8);
    c.municipio = zeros(l, 336, 6);
    c.uf = zeros(l, 342, 2);
    c.registrosCivis = zeros(l, 344, 1);
    for (int i = 0; i < kDnvs; ++i)
        c.dnvs << Campo(l, 345 + i * kLarguraDnv, kLarguraDnv);
    c.descricaoGenerico = Campo(l, 505, 100);
    return c;
}

AtendimentoArquivo AtendimentoIndividual(const CamposIndividual& c)
{
    AtendimentoArquivo a;
    a.competencia = c.competencia;
    a.tipo = QStringLiteral("I");
    a.procedimento = c.procedimento;
    a.quantidade = numero(c.quantidade);
    a.fonte = semZeros(c.fonte);
    a.operadora = semZeros(c.operadora);
    a.admissao = DataDoCampo(c.admissao);
    a.saida = DataDoCampo(c.saida);
    a.modalidade = semZeros(c.modalidade);
    a.motivoSaida = semZeros(c.motivoSaida);
    a.diasUti = numero(c.dias);
    a.cidPrincipal = c.cidPrincipal;
    a.cidSecundario = c.cidSecundario;
    a.cnpj = semZeros(c.cnpj);
    a.cnpjFonte = semZeros(c.cnpjFonte);
    a.beneficiario = c.beneficiario;
    a.documentoObito = c.documentoObito;
    a.tiss = c.tiss;
    a.prontuario = c.prontuario;
    a.registrosCivis = numero(c.registrosCivis);
    a.descricaoGenerico = c.descricaoGenerico;
    // The count says how many slots are taken; a slot left as the block's "0" fill is none.
    for (int i = 0; i < std::min(int(a.registrosCivis.value_or(0)), kDnvs); ++i)
        a.dnvs << semZeros(c.dnvs.value(i));

    const bool semPaciente = UFuncoes::SoZeros(c.qev) && c.nome.isEmpty() && UFuncoes::SoZeros(c.nascimento) && UFuncoes::SoZeros(c.sexo)
        && c.logradouro.isEmpty() && c.numero.isEmpty() && c.complemento.isEmpty() && UFuncoes::SoZeros(c.cep)
        && UFuncoes::SoZeros(c.municipio) && UFuncoes::SoZeros(c.uf);
    if (semPaciente)
        return a;
    PacienteArquivo p;
    p.qev = semZeros(c.qev);
    p.nome = c.nome;
    p.nascimento = DataDoCampo(c.nascimento);
    p.sexo = semZeros(c.sexo);
    p.logradouro = c.logradouro;
    p.numero = c.numero;
    p.complemento = c.complemento;
    p.cep = semZeros(c.cep);
    p.municipio = semZeros(c.municipio);
    p.uf = semZeros(c.uf);
    a.paciente = p;
    return a;
}

CamposConsolidado LerConsolidado(const QString& l)
{
    CamposConsolidado c;
    c.tipo = zeros(l, 1, 1);
    c.vrak = zeros(l, 2, 7);
    c.competencia = zeros(l, 9, 6);
    c.procedimento = zeros(l, 15, 10);
    c.quantidade = zeros(l, 25, 3);
    c.fonte = zeros(l, 28, 2);
    c.operadora = zeros(l, 30, 6);
    return c;
}

} // namespace ArquivoTroca
