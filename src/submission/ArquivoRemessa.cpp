/*
 * Writes and reads back the fixed-width submission lines. MontagemLinha appends fields in the
 * layout's order, checks each column name against the next layout field and each value against its
 * width, and keeps only the first error, after which every later call does nothing. Cabecalho and
 * Linha build lines with it. Ler parses a line through Leitura, which likewise keeps the first bad
 * value. Normalizar puts a record into the form Ler returns, so MesmoConteudo can check a written
 * line by reading it back and comparing. LerArquivoEstabelecimento applies Ler to a whole file and
 * refuses it at the first bad line or repeated consolidated key.
 */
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

// The submission layout's field of a column.
consteval const CampoLayout& remessa(std::string_view coluna)
{
    // Being consteval, every lookup runs at compile time, so the column passed in must be a
    // constant expression.
    return Layouts::Remessa.campo(coluna);
}

// The stored form of a column kept as null when its value is all zeros.
QString nuloSeZeros(const QString& valor)
{
    // Example: "000000" gives a null string, and " 12 " gives "12"; the result is trimmed either
    // way.
    const QString t = valor.trimmed();
    return UFuncoes::SoZeros(t) ? QString() : t;
}

QString limpo(const QString& valor)
{
    // Used for the beneficiary, TISS and death-document columns, both when writing and when
    // normalizing, so both sides clean the value the same way.
    return UFuncoes::RemoverPontuacao(valor).trimmed();
}

QString zeroEsquerda(const QString& valor, const CampoLayout& campo)
{
    // Left-fills with "0" to the field's width, as the layout stores codes.
    return CompletarEsquerda(valor, campo.tamanho, kZero);
}

QDate semDiaZero(const QDate& data)
{
    // Maps the files' day zero to an unset date, which is what Leitura::data returns for
    // DataNaoInformada; without this a normalized record would not equal the one read back.
    return data == QDate(1899, 12, 30) ? QDate() : data;
}

// Reads the columns of one line and keeps the first value that is not what its column holds.
class Leitura
{
public:
    // Keeps a reference to the line, so a Leitura must not outlive the string it reads.
    explicit Leitura(const QString& linha) : linha_(linha) {}

    QString texto(const CampoLayout& campo) const { return Campo(linha_, campo); }

    qint64 numero(const CampoLayout& campo)
    {
        const QString t = texto(campo);
        // An empty column passes (all_of on nothing is true) and reads as 0; any character other
        // than 0–9, a blank or sign included, is an error and yields 0.
        if (!std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
            falhar(QStringLiteral("O VALOR DE %1 (%2) NÃO É UM NÚMERO!").arg(TextoLayout(campo.coluna), t));
            return 0;
        }
        return t.isEmpty() ? 0 : t.toLongLong();
    }

    QDate data(const CampoLayout& campo)
    {
        const QString t = texto(campo);
        // Example: "00000000" or DataNaoInformada gives an unset date; "31022024" parses to an
        // invalid date, records the error and is returned invalid.
        if (UFuncoes::SoZeros(t) || t == ArquivoRemessa::DataNaoInformada)
            return {};
        const QDate d = QDate::fromString(t, QStringLiteral("ddMMyyyy"));
        if (!d.isValid())
            falhar(QStringLiteral("O VALOR DE %1 (%2) NÃO É UMA DATA!").arg(TextoLayout(campo.coluna), t));
        return d;
    }

    const QString& erro() const { return erro_; }

private:
    void falhar(const QString& texto)
    {
        // Only the first failure is kept; later reads still run and fill the record, but Ler
        // discards it when an error exists.
        if (erro_.isEmpty())
            erro_ = texto;
    }

    const QString& linha_;
    QString erro_;
};

QStringList lerDnvs(const QString& linha)
{
    QStringList dnvs;
    // The layout's start is 1-based, mid is 0-based.
    constexpr int inicio = remessa("NU_DNV").inicio - 1;
    for (int i = 0; i < Layouts::MaximoDnvs; ++i) {
        const QString bloco = linha.mid(inicio + i * Layouts::LarguraDnv, Layouts::LarguraDnv);
        if (UFuncoes::SoZeros(bloco)) // the block's fill: no further declaration
            break;
        dnvs << bloco.trimmed();
    }
    return dnvs;
}

// The submission's three positions of intensive-care days; days that do not fit go as none.
int diasQueCabem(const AtendimentoArquivo& a)
{
    // Example: 45 stays 45, 1000 becomes 0, and an absent count becomes 0.
    const int dias = a.diasUti.value_or(0);
    return dias > 999 ? 0 : dias;
}

} // namespace

MontagemLinha::MontagemLinha(const LayoutArquivo& layout, QString registro)
    : layout_(layout), registro_(std::move(registro))
{
}

const CampoLayout* MontagemLinha::proximo(std::string_view coluna)
{
    // After the first error no further field is consumed, so indice_ stays at the failing field.
    if (!erro_.isEmpty())
        return nullptr;
    // The position in the message is the 1-based column where the field would start: after fields
    // totalling 10 characters it names 11.
    if (indice_ >= layout_.campos.size() || layout_.campos[indice_].coluna != coluna) {
        erro_ = QStringLiteral("%1: O CAMPO %2 NÃO É O DA POSIÇÃO %3 DO LAYOUT!")
                    .arg(registro_, TextoLayout(coluna))
                    .arg(linha_.size() + 1);
        return nullptr;
    }
    return &layout_.campos[indice_++];
}

bool MontagemLinha::cabe(const CampoLayout& campo, qsizetype tamanho, int largura)
{
    if (!erro_.isEmpty())
        return false;
    // Called with the value's length and the width it must fit; once an error exists it answers
    // false, so callers append nothing.
    if (tamanho <= largura)
        return true;
    erro_ = QStringLiteral("%1: O VALOR DE %2 NÃO CABE NAS %3 POSIÇÕES DO ARQUIVO!")
                .arg(registro_, TextoLayout(campo.coluna))
                .arg(largura);
    return false;
}

void MontagemLinha::exato(const CampoLayout& campo, const QString& valor)
{
    // For fields with no fill: a longer value fails in cabe, and a shorter one is its own error,
    // because padding it would shift later columns.
    if (cabe(campo, valor.size(), campo.tamanho) && valor.size() < campo.tamanho)
        erro_ = QStringLiteral("%1: O VALOR DE %2 NÃO OCUPA AS %3 POSIÇÕES DO ARQUIVO!")
                    .arg(registro_, TextoLayout(campo.coluna))
                    .arg(campo.tamanho);
    if (erro_.isEmpty())
        linha_ += valor;
}

MontagemLinha& MontagemLinha::Texto(std::string_view coluna, const QString& valor)
{
    const CampoLayout* campo = proximo(coluna);
    if (!campo)
        return *this;
    const auto preencher = [&](auto completar, const QString& com) {
        // Fit is judged on the trimmed value, so surrounding blanks do not count against the
        // width, but the untrimmed value is the one padded.
        if (cabe(*campo, valor.trimmed().size(), campo->tamanho))
            linha_ += completar(valor, campo->tamanho, com);
    };
    switch (campo->preenchimento) {
    case Preenchimento::ZeroEsquerda: preencher(CompletarEsquerda, kZero); break;
    case Preenchimento::ZeroDireita: preencher(CompletarDireita, kZero); break;
    case Preenchimento::EspacoDireita: preencher(CompletarDireita, kEspaco); break;
    case Preenchimento::EspacoEsquerda: preencher(CompletarEsquerda, kEspaco); break;
    // Any other fill, such as a date form, must be given already at full width.
    default: exato(*campo, valor); break;
    }
    return *this;
}

MontagemLinha& MontagemLinha::Numero(std::string_view coluna, qint64 valor)
{
    // A sign has no place in the layout: a negative value does not fit any width.
    if (valor >= 0)
        return Texto(coluna, QString::number(valor));
    // Passing one more than the width forces cabe's "does not fit" error for the column while
    // still consuming the field.
    if (const CampoLayout* campo = proximo(coluna))
        cabe(*campo, campo->tamanho + 1, campo->tamanho);
    return *this;
}

MontagemLinha& MontagemLinha::Data(std::string_view coluna, const QDate& data, const QString& semData)
{
    const CampoLayout* campo = proximo(coluna);
    if (!campo)
        return *this;
    // A DataAnoMesDia field takes year first; every other date field is day first. semData must
    // then have exactly the field's width too.
    const QString formato = campo->preenchimento == Preenchimento::DataAnoMesDia ? QStringLiteral("yyyyMMdd")
                                                                                  : QStringLiteral("ddMMyyyy");
    exato(*campo, data.isValid() ? data.toString(formato) : semData);
    return *this;
}

MontagemLinha& MontagemLinha::Individual(const AtendimentoArquivo& a, const QString& semData)
{
    // The values go as stored: unlike Linha, no name is cut, no day count capped and nothing
    // cleaned, so a too-wide value becomes the line's error.
    return Data("DT_ADMISSAO", a.admissao, semData)
        .Data("DT_SAIDA", a.saida, semData)
        .Texto("CO_MODALIDADE", a.modalidade)
        .Texto("CO_MOTIVO_SAIDA", a.motivoSaida)
        .Numero("QT_DIAS", a.diasUti.value_or(0))
        .Texto("CO_CID_PRINCIPAL", a.cidPrincipal)
        .Texto("CO_CID_SECUNDARIO", a.cidSecundario)
        .Texto("NU_CNPJ", a.cnpj)
        .Texto("NU_CNPJ_FONTE_REMUNERACAO", a.cnpjFonte)
        .Texto("CO_BENEFICIARIO", a.beneficiario)
        .Texto("NU_DOCUMENTO_OBITO", a.documentoObito)
        .Texto("NU_TISS", a.tiss)
        .Texto("NU_PRONTUARIO", a.prontuario)
        .Paciente(a.paciente.value_or(PacienteArquivo{}), semData)
        .Numero("QT_REGISTRO_CIVIL", a.registrosCivis.value_or(0))
        .Dnvs(a.dnvs)
        .Texto("DS_PROCEDIMENTO_GENERICO", a.descricaoGenerico);
}

MontagemLinha& MontagemLinha::Paciente(const PacienteArquivo& p, const QString& semData)
{
    return Texto("NU_QEV", p.qev)
        .Texto("NO_PACIENTE", p.nome)
        .Data("DT_NASCIMENTO", p.nascimento, semData)
        .Texto("TP_SEXO", p.sexo)
        .Texto("DS_LOGRADOURO", p.logradouro)
        .Texto("NU_LOGRADOURO", p.numero)
        .Texto("DS_COMPLEMENTO", p.complemento)
        .Texto("CO_CEP", p.cep)
        .Texto("CO_MUNICIPIO", p.municipio)
        .Texto("SG_UF", p.uf);
}

MontagemLinha& MontagemLinha::Dnvs(const QStringList& dnvs)
{
    const CampoLayout* campo = proximo("NU_DNV");
    // Example with two declarations: 2 × 32 = 64 fits the 160; each goes space-filled to 32 and
    // the remaining 96 positions are "0", which is how lerDnvs finds the end.
    if (!campo || !cabe(*campo, dnvs.size() * Layouts::LarguraDnv, campo->tamanho))
        return *this;
    QString bloco;
    for (const QString& dnv : dnvs) {
        if (!cabe(*campo, dnv.trimmed().size(), Layouts::LarguraDnv))
            return *this;
        bloco += CompletarDireita(dnv, Layouts::LarguraDnv, kEspaco);
    }
    linha_ += bloco + QString(campo->tamanho - bloco.size(), u'0');
    return *this;
}

LinhaGerada MontagemLinha::Resultado() const
{
    // On error the line is empty, so no partial line can be written.
    if (!erro_.isEmpty())
        return {{}, erro_};
    return {linha_, {}};
}

namespace ArquivoRemessa {

LinhaGerada Cabecalho(const QString& competencia, const QString& vrak, bool comMovimento)
{
    // Example: a version "1.2.3" goes as "123".
    return MontagemLinha(Layouts::RemessaCabecalho, QStringLiteral("CABEÇALHO"))
        .Texto("HEADER", comMovimento ? QStringLiteral("HEADER1") : QStringLiteral("HEADER0"))
        .Texto("DT_CMPT", competencia)
        .Texto("CO_VRAK", vrak)
        .Texto("VERSAO", Programa::Versao().remove(u'.'))
        .Resultado();
}

LinhaGerada Linha(const AtendimentoArquivo& a)
{
    // The sequence number only labels error messages; it is not a column.
    MontagemLinha m(Layouts::Remessa, QStringLiteral("ATENDIMENTO %1").arg(a.sequencial));
    m.Texto("TP_ATENDIMENTO", a.tipo)
        .Texto("DT_CMPT", a.competencia)
        .Texto("CO_PROCEDIMENTO", a.procedimento)
        .Numero("QT_ATENDIMENTO", a.quantidade)
        .Texto("CO_FONTE_REMUNERACAO", a.fonte)
        .Texto("CO_OPERADORA", a.operadora);
    // A consolidated line ends after the operator column.
    if (a.consolidado())
        return m.Resultado();

    // The death document goes with the reason as written, so that a reader of the line agrees.
    const QString motivo = CompletarDireita(a.motivoSaida, remessa("CO_MOTIVO_SAIDA").tamanho, kZero);
    PacienteArquivo p = a.paciente.value_or(PacienteArquivo{});
    // A long name is cut to the column rather than failing the line; Normalizar cuts it the same
    // way.
    p.nome = p.nome.left(remessa("NO_PACIENTE").tamanho);
    // Unset dates go as DataNaoInformada, which Leitura::data reads back as unset.
    m.Data("DT_ADMISSAO", a.admissao, DataNaoInformada)
        .Data("DT_SAIDA", a.saida, DataNaoInformada)
        .Texto("CO_MODALIDADE", a.modalidade)
        .Texto("CO_MOTIVO_SAIDA", a.motivoSaida)
        .Numero("QT_DIAS", diasQueCabem(a)) // "000" where the days do not fit
        .Texto("CO_CID_PRINCIPAL", a.cidPrincipal)
        .Texto("CO_CID_SECUNDARIO", a.cidSecundario)
        .Texto("NU_CNPJ", a.cnpj)
        .Texto("NU_CNPJ_FONTE_REMUNERACAO", a.cnpjFonte)
        .Texto("CO_BENEFICIARIO", limpo(a.beneficiario))
        .Texto("NU_DOCUMENTO_OBITO", MotivoDeObito(motivo) ? limpo(a.documentoObito) : QString())
        .Texto("NU_TISS", limpo(a.tiss))
        .Texto("NU_PRONTUARIO", a.prontuario)
        .Paciente(p, DataNaoInformada)
        .Numero("QT_REGISTRO_CIVIL", a.registrosCivis.value_or(0))
        .Dnvs(a.dnvs)
        .Texto("DS_PROCEDIMENTO_GENERICO", a.descricaoGenerico);
    return m.Resultado();
}

AtendimentoLido Ler(const QString& linha)
{
    // Every column is read even after an error, and the record is dropped at the end if any
    // failed.
    Leitura l(linha);
    AtendimentoArquivo a;
    a.tipo = l.texto(remessa("TP_ATENDIMENTO"));
    a.competencia = l.texto(remessa("DT_CMPT"));
    a.procedimento = zeroEsquerda(l.texto(remessa("CO_PROCEDIMENTO")), remessa("CO_PROCEDIMENTO"));
    a.quantidade = l.numero(remessa("QT_ATENDIMENTO"));
    a.fonte = zeroEsquerda(l.texto(remessa("CO_FONTE_REMUNERACAO")), remessa("CO_FONTE_REMUNERACAO"));
    a.operadora = nuloSeZeros(l.texto(remessa("CO_OPERADORA")));
    // For a consolidated record only the leading columns are read, matching what Linha writes.
    if (!a.consolidado()) {
        a.admissao = l.data(remessa("DT_ADMISSAO"));
        a.saida = l.data(remessa("DT_SAIDA"));
        a.modalidade = l.texto(remessa("CO_MODALIDADE"));
        a.motivoSaida = l.texto(remessa("CO_MOTIVO_SAIDA"));
        a.diasUti = int(l.numero(remessa("QT_DIAS")));
        a.cidPrincipal = nuloSeZeros(l.texto(remessa("CO_CID_PRINCIPAL")));
        a.cidSecundario = nuloSeZeros(l.texto(remessa("CO_CID_SECUNDARIO")));
        a.cnpj = nuloSeZeros(l.texto(remessa("NU_CNPJ")));
        a.cnpjFonte = nuloSeZeros(l.texto(remessa("NU_CNPJ_FONTE_REMUNERACAO")));
        a.beneficiario = nuloSeZeros(limpo(l.texto(remessa("CO_BENEFICIARIO"))));
        // The death document is kept only for a death reason, mirroring Linha, which writes none
        // otherwise.
        a.documentoObito = MotivoDeObito(a.motivoSaida) ? nuloSeZeros(l.texto(remessa("NU_DOCUMENTO_OBITO"))) : QString();
        a.tiss = nuloSeZeros(l.texto(remessa("NU_TISS")));
        a.prontuario = zeroEsquerda(l.texto(remessa("NU_PRONTUARIO")), remessa("NU_PRONTUARIO"));
        PacienteArquivo p;
        p.qev = nuloSeZeros(l.texto(remessa("NU_QEV")));
        p.nome = l.texto(remessa("NO_PACIENTE"));
        p.nascimento = l.data(remessa("DT_NASCIMENTO"));
        p.sexo = l.texto(remessa("TP_SEXO"));
        p.logradouro = l.texto(remessa("DS_LOGRADOURO"));
        p.numero = nuloSeZeros(l.texto(remessa("NU_LOGRADOURO")));
        p.complemento = nuloSeZeros(l.texto(remessa("DS_COMPLEMENTO")));
        p.cep = l.texto(remessa("CO_CEP"));
        p.municipio = l.texto(remessa("CO_MUNICIPIO"));
        p.uf = l.texto(remessa("SG_UF"));
        a.paciente = p;
        a.registrosCivis = int(l.numero(remessa("QT_REGISTRO_CIVIL")));
        // Read from the raw line rather than through Leitura, so the declaration block never
        // raises an error.
        a.dnvs = lerDnvs(linha);
        a.descricaoGenerico = l.texto(remessa("DS_PROCEDIMENTO_GENERICO"));
    }
    // Either the record or the error is returned, never both.
    if (!l.erro().isEmpty())
        return {{}, l.erro()};
    return {a, {}};
}

AtendimentoArquivo Normalizar(const AtendimentoArquivo& a)
{
    AtendimentoArquivo n;
    n.tipo = a.tipo.trimmed();
    n.competencia = zeroEsquerda(a.competencia, remessa("DT_CMPT"));
    n.procedimento = zeroEsquerda(a.procedimento, remessa("CO_PROCEDIMENTO"));
    n.quantidade = a.quantidade;
    n.fonte = zeroEsquerda(a.fonte, remessa("CO_FONTE_REMUNERACAO"));
    n.operadora = nuloSeZeros(zeroEsquerda(a.operadora, remessa("CO_OPERADORA")));
    if (a.consolidado())
        return n;

    n.admissao = semDiaZero(a.admissao);
    n.saida = semDiaZero(a.saida);
    n.modalidade = zeroEsquerda(a.modalidade, remessa("CO_MODALIDADE"));
    // The reason is right-filled with "0", unlike the left-filled codes, because that is how Linha
    // tests it for death.
    n.motivoSaida = CompletarDireita(a.motivoSaida, remessa("CO_MOTIVO_SAIDA").tamanho, kZero);
    n.diasUti = diasQueCabem(a);
    n.cidPrincipal = nuloSeZeros(a.cidPrincipal);
    n.cidSecundario = nuloSeZeros(a.cidSecundario);
    n.cnpj = nuloSeZeros(zeroEsquerda(a.cnpj, remessa("NU_CNPJ")));
    n.cnpjFonte = nuloSeZeros(zeroEsquerda(a.cnpjFonte, remessa("NU_CNPJ_FONTE_REMUNERACAO")));
    n.beneficiario = nuloSeZeros(limpo(a.beneficiario));
    // Tested on the filled reason, as in Linha and Ler.
    n.documentoObito = MotivoDeObito(n.motivoSaida) ? nuloSeZeros(limpo(a.documentoObito)) : QString();
    n.tiss = nuloSeZeros(limpo(a.tiss));
    n.prontuario = zeroEsquerda(a.prontuario, remessa("NU_PRONTUARIO"));
    const PacienteArquivo p = a.paciente.value_or(PacienteArquivo{});
    PacienteArquivo np;
    np.qev = nuloSeZeros(zeroEsquerda(p.qev, remessa("NU_QEV")));
    // Cut before trimming, in the same order as Linha cuts and Ler returns the column.
    np.nome = p.nome.left(remessa("NO_PACIENTE").tamanho).trimmed();
    np.nascimento = semDiaZero(p.nascimento);
    np.sexo = zeroEsquerda(p.sexo, remessa("TP_SEXO"));
    np.logradouro = p.logradouro.trimmed();
    np.numero = nuloSeZeros(p.numero);
    np.complemento = nuloSeZeros(p.complemento);
    np.cep = zeroEsquerda(p.cep, remessa("CO_CEP"));
    np.municipio = zeroEsquerda(p.municipio, remessa("CO_MUNICIPIO"));
    np.uf = zeroEsquerda(p.uf, remessa("SG_UF"));
    n.paciente = np;
    n.registrosCivis = a.registrosCivis.value_or(0);
    for (const QString& dnv : a.dnvs) {
        const QString t = dnv.trimmed();
        // A full-width all-zero declaration ends the list because lerDnvs would stop there on
        // reading back.
        if (t.size() == Layouts::LarguraDnv && UFuncoes::SoZeros(t)) // cannot be told from the block's fill
            break;
        n.dnvs << t;
    }
    n.descricaoGenerico = a.descricaoGenerico.trimmed();
    return n;
}

bool LerArquivoEstabelecimento(QIODevice& origem, std::vector<RegistroLido>& registros, QString& erro)
{
    // Cleared at the start and on every refusal, so on false the caller holds no record.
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
        // Built before the checks so every refusal can name the line; a read error goes without
        // it.
        const QString linha = QStringLiteral("Linha: %1 ").arg(leitor.numero());
        if (leitura == LeitorLinhas::ErroLeitura)
            return recusar(leitor.motivo());
        if (leitura == LeitorLinhas::Invalida)
            return recusar(linha + leitor.motivo());
        // The type sits in column 1 and chooses which layout's minimum length applies.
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
            // Two consolidated lines with the same four values collide; try_emplace keeps the
            // first line number for the message.
            const QString chave = QStringList{a.procedimento, a.competencia, a.fonte, a.operadora}.join(u'|');
            const auto [anterior, novo] = consolidados.try_emplace(chave, leitor.numero());
            if (!novo)
                return recusar(QStringLiteral("Linhas: %1 e %2 ATENDIMENTO CONSOLIDADO DUPLICADO: PROCEDIMENTO %3, FONTE %4, "
                                              "OPERADORA %5")
                                   .arg(anterior->second)
                                   .arg(leitor.numero())
                                   .arg(a.procedimento, a.fonte, a.operadora.isEmpty() ? QStringLiteral("000000") : a.operadora));
        }
        // A line is kept only after all its checks pass.
        registros.push_back({leitor.numero(), std::move(lido.atendimento)});
    }
}

bool MesmoConteudo(const QString& linha, const AtendimentoArquivo& atendimento)
{
    const int largura = atendimento.consolidado() ? LarguraConsolidado : LarguraIndividual;
    // Checked first because Ler reads a short line's missing columns as blank and could still
    // match.
    if (linha.size() != largura)
        return false;
    const AtendimentoLido lido = Ler(linha);
    // The record is normalized exactly as Ler would return it, so any value Linha changed or lost
    // makes this false.
    return lido.ok() && lido.atendimento == Normalizar(atendimento);
}

} // namespace ArquivoRemessa
