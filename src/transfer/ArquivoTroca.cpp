/*
 * Builds and parses the fixed-width lines of the exchange files. Writing goes through
 * MontagemLinha with the layouts of Layouts, while GravadorArquivoTroca keeps the first error in
 * erro_: once a line fails, every later call and Concluir return false without writing. Reading
 * takes two steps. LeitorArquivoTroca::LerLinhas loads and checks every line of a file first. Then
 * LerPaciente, LerConsolidado or LerIndividual cut each line into trimmed text fields, and
 * AtendimentoIndividual turns the individual fields into the stored record, with zero-filled
 * fields becoming absent values.
 */
#include "transfer/ArquivoTroca.h"

#include "rules/Programa.h"
#include "rules/UFuncoes.h"

#include <algorithm>

using UFuncoes::CompletarEsquerda;

namespace ArquivoTroca {

namespace {

// Written in a date column when the date is absent; DataDoCampo reads an all-zero field back as an
// unset QDate.
const QString kSemData = QStringLiteral("00000000");

// Being consteval, the column lookup is evaluated at compile time, so each call in the readers
// below costs nothing at run time.
consteval const CampoLayout& paciente(std::string_view coluna)
{
    return Layouts::TrocaPaciente.campo(coluna);
}

consteval const CampoLayout& individual(std::string_view coluna)
{
    return Layouts::TrocaIndividualizado.campo(coluna);
}

consteval const CampoLayout& consolidado(std::string_view coluna)
{
    return Layouts::TrocaConsolidado.campo(coluna);
}

// An individual line is read through the consolidated columns it begins with.
consteval bool consolidadoIniciaIndividual()
{
    // Each consolidated column is compared with the individual column of the same name. A
    // different start or width fails the static_assert below, and that check is what lets
    // LerIndividual reuse LerConsolidado.
    for (const CampoLayout& c : Layouts::TrocaConsolidado.campos) {
        const CampoLayout& i = Layouts::TrocaIndividualizado.campo(c.coluna);
        if (i.inicio != c.inicio || i.tamanho != c.tamanho)
            return false;
    }
    return true;
}
static_assert(consolidadoIniciaIndividual());

// A trimmed field brought back to its width with "0" in front.
QString zeros(const QString& linha, const CampoLayout& campo)
{
    // Campo trims the field, so the padding restores the leading zeros: with a width of 6, "123"
    // comes back as "000123".
    return CompletarEsquerda(Campo(linha, campo), campo.tamanho, QStringLiteral("0"));
}

QString semAcento(const QString& linha, const CampoLayout& campo)
{
    return UFuncoes::MaiusculasSemAcento(Campo(linha, campo));
}

// The files write an absent code as zeros of its width.
QString semZeros(const QString& valor)
{
    return UFuncoes::SoZeros(valor) ? QString() : valor;
}

int numero(const QString& valor)
{
    // A value with any non-digit, such as "12A", counts 0 instead of failing; toInt is reached
    // only with digits.
    return UFuncoes::SoDigitos(valor) ? valor.toInt() : 0;
}

} // namespace

int VersaoArquivo()
{
    // The dotted version loses its dots and becomes the header number, as in the header's example
    // "2033".
    return Programa::Versao().remove(u'.').toInt();
}

QString CabecalhoPaciente()
{
    // The header goes through the same MontagemLinha as the records; only its text is kept.
    return MontagemLinha(Layouts::TrocaPacienteCabecalho, QStringLiteral("CABEÇALHO"))
        .Texto("VERSAO", QString::number(VersaoArquivo()))
        .Texto("MARCADOR", MarcadorPaciente)
        .Resultado()
        .linha;
}

bool CabecalhoPacienteValido(const QString& linha)
{
    constexpr const CampoLayout& campoVersao = Layouts::TrocaPacienteCabecalho.campo("VERSAO");
    constexpr const CampoLayout& marcador = Layouts::TrocaPacienteCabecalho.campo("MARCADOR");
    // mid takes a 0-based start, hence inicio - 1; a line shorter than the field yields fewer
    // characters and fails the size check below.
    const QString versao = linha.mid(campoVersao.inicio - 1, campoVersao.tamanho);
    // Four digits are required first. A header from this program's version onwards, such as 2040
    // against 2033, is accepted on its number alone. An older one, such as 2020, needs everything
    // from the marker's column to the end of the line to equal MarcadorPaciente.
    if (versao.size() != campoVersao.tamanho || !UFuncoes::SoDigitos(versao))
        return false;
    // Whatever follows the marker makes it another text.
    return versao.toInt() >= VersaoArquivo() || linha.mid(marcador.inicio - 1) == MarcadorPaciente;
}

QDate DataDoCampo(const QString& campo)
{
    // An all-zero field is the written form of no date; any other text that is not a valid
    // yyyyMMdd, such as "20230231", also gives an invalid QDate from fromString.
    if (UFuncoes::SoZeros(campo))
        return {};
    return QDate::fromString(campo, QStringLiteral("yyyyMMdd"));
}

// --- Writing ---

LinhaGerada LinhaPaciente(const QString& prontuario, const PacienteArquivo& p)
{
    // The label "PACIENTE <number>" names the record in the error a too-wide value produces; an
    // absent birth date is written as kSemData.
    return MontagemLinha(Layouts::TrocaPaciente, QStringLiteral("PACIENTE %1").arg(prontuario.trimmed()))
        .Texto("NU_PRONTUARIO", prontuario)
        .Texto("NU_QEV", p.qev)
        .Texto("NO_PACIENTE", p.nome)
        .Data("DT_NASCIMENTO", p.nascimento, kSemData)
        .Texto("TP_SEXO", p.sexo)
        .Texto("DS_LOGRADOURO", p.logradouro)
        .Texto("NU_LOGRADOURO", p.numero)
        .Texto("DS_COMPLEMENTO", p.complemento)
        .Texto("CO_MUNICIPIO", p.municipio)
        .Texto("SG_UF", p.uf)
        .Texto("CO_CEP", p.cep)
        .Resultado();
}

LinhaGerada LinhaAtendimento(const AtendimentoArquivo& a, const QString& vrak)
{
    // The record's own consolidated() picks both the layout and the letter C or I, so the two
    // always agree.
    const bool consolidado = a.consolidado();
    MontagemLinha m(consolidado ? Layouts::TrocaConsolidado : Layouts::TrocaIndividualizado,
                    QStringLiteral("ATENDIMENTO %1").arg(a.sequencial));
    m.Texto("TP_ATENDIMENTO", consolidado ? QStringLiteral("C") : QStringLiteral("I"))
        .Texto("CO_VRAK", vrak)
        .Texto("DT_CMPT", a.competencia)
        .Texto("CO_PROCEDIMENTO", a.procedimento)
        .Numero("QT_ATENDIMENTO", a.quantidade)
        .Texto("CO_FONTE_REMUNERACAO", a.fonte)
        .Texto("CO_OPERADORA", a.operadora);
    // Only individual records get the columns after the shared ones, with kSemData for their
    // absent dates.
    if (!consolidado)
        m.Individual(a, kSemData);
    return m.Resultado();
}

bool GravadorArquivoTroca::falhar(const QString& erro)
{
    // Keeps only the first error, so errorString names the record that stopped the writing;
    // returning false lets callers return falhar(...) directly.
    if (erro_.isEmpty())
        erro_ = erro;
    return false;
}

bool GravadorArquivoTroca::escrever(const LinhaGerada& linha, const QString& registro)
{
    // Once an error is held, every later line is refused without touching the device, so nothing
    // is written after the first failure.
    if (!erro_.isEmpty())
        return false;
    // A line MontagemLinha could not build, such as one with a value wider than its column, fails
    // with the builder's own message and is not written.
    if (!linha.ok())
        return falhar(linha.erro);
    if (!texto_.EscreverLinha(linha.linha))
        return falhar(registro + QStringLiteral(": ") + texto_.errorString());
    return true;
}

bool GravadorArquivoTroca::CabecalhoPaciente()
{
    // The header has no build error, so its text is paired with an empty error.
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
    // When Concluir succeeds, the || short-circuits to true. A failure is recorded through falhar,
    // whose false becomes the result.
    return texto_.Concluir() || falhar(texto_.errorString());
}

// --- Reading ---

bool LeitorArquivoTroca::LerLinhas(QStringList& linhas)
{
    // Both outputs start empty on each call, so a failed read leaves no partial list and no stale
    // message.
    linhas.clear();
    erro_.clear();
    LeitorLinhas leitor(origem_, layout_.largura);
    for (;;) {
        QString linha;
        // Each read yields Fim, ErroLeitura, Invalida, Branca or Conteudo; only Fim ends the loop
        // with success.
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
        // A device error keeps its reason as it is, while a bad or short line is prefixed with its
        // number, such as "LINHA 12: ...".
        if (!problema.isEmpty())
            erro_ = QStringLiteral("LINHA %1: %2").arg(leitor.numero()).arg(problema);
        if (!erro_.isEmpty()) {
            // On any error the lines gathered so far are discarded, so the caller gets all of the
            // file or nothing.
            linhas.clear();
            return false;
        }
        // Blank lines stay in the list as empty texts, so index i holds line i + 1 of the file.
        linhas << (leitura == LeitorLinhas::Branca ? QString() : linha);
    }
}

CamposPaciente LerPaciente(const QString& l)
{
    CamposPaciente c;
    // Codes and numbers get their leading zeros back and texts lose their accents; sexo, numero
    // and uf are only trimmed.
    c.prontuario = zeros(l, paciente("NU_PRONTUARIO"));
    c.qev = zeros(l, paciente("NU_QEV"));
    c.nome = semAcento(l, paciente("NO_PACIENTE"));
    c.nascimento = zeros(l, paciente("DT_NASCIMENTO"));
    c.sexo = Campo(l, paciente("TP_SEXO"));
    c.logradouro = semAcento(l, paciente("DS_LOGRADOURO"));
    c.numero = Campo(l, paciente("NU_LOGRADOURO"));
    c.complemento = semAcento(l, paciente("DS_COMPLEMENTO"));
    c.municipio = zeros(l, paciente("CO_MUNICIPIO"));
    c.uf = Campo(l, paciente("SG_UF"));
    c.cep = zeros(l, paciente("CO_CEP"));
    return c;
}

CamposIndividual LerIndividual(const QString& l)
{
    CamposIndividual c;
    // The leading columns match the consolidated layout, as the static_assert above enforces, so
    // LerConsolidado fills the base part.
    static_cast<CamposConsolidado&>(c) = LerConsolidado(l);
    c.admissao = zeros(l, individual("DT_ADMISSAO"));
    c.saida = zeros(l, individual("DT_SAIDA"));
    c.modalidade = zeros(l, individual("CO_MODALIDADE"));
    c.motivoSaida = zeros(l, individual("CO_MOTIVO_SAIDA"));
    c.dias = zeros(l, individual("QT_DIAS"));
    c.cidPrincipal = Campo(l, individual("CO_CID_PRINCIPAL"));
    c.cidSecundario = Campo(l, individual("CO_CID_SECUNDARIO"));
    c.cnpj = zeros(l, individual("NU_CNPJ"));
    c.cnpjFonte = zeros(l, individual("NU_CNPJ_FONTE_REMUNERACAO"));
    c.beneficiario = Campo(l, individual("CO_BENEFICIARIO"));
    c.documentoObito = Campo(l, individual("NU_DOCUMENTO_OBITO"));
    c.tiss = Campo(l, individual("NU_TISS"));
    c.prontuario = zeros(l, individual("NU_PRONTUARIO"));
    c.qev = zeros(l, individual("NU_QEV"));
    c.nome = semAcento(l, individual("NO_PACIENTE"));
    c.nascimento = zeros(l, individual("DT_NASCIMENTO"));
    c.sexo = zeros(l, individual("TP_SEXO"));
    c.logradouro = semAcento(l, individual("DS_LOGRADOURO"));
    c.numero = Campo(l, individual("NU_LOGRADOURO"));
    c.complemento = semAcento(l, individual("DS_COMPLEMENTO"));
    c.cep = zeros(l, individual("CO_CEP"));
    c.municipio = zeros(l, individual("CO_MUNICIPIO"));
    c.uf = zeros(l, individual("SG_UF"));
    c.registrosCivis = zeros(l, individual("QT_REGISTRO_CIVIL"));
    // The declaration block is cut by position: slot i starts at NU_DNV's start plus i times
    // LarguraDnv, so the third slot starts two widths after the first.
    constexpr int inicio = individual("NU_DNV").inicio;
    for (int i = 0; i < Layouts::MaximoDnvs; ++i)
        c.dnvs << Campo(l, inicio + i * Layouts::LarguraDnv, Layouts::LarguraDnv);
    c.descricaoGenerico = Campo(l, individual("DS_PROCEDIMENTO_GENERICO"));
    return c;
}

AtendimentoArquivo AtendimentoIndividual(const CamposIndividual& c)
{
    AtendimentoArquivo a;
    a.competencia = c.competencia;
    a.tipo = QStringLiteral("I");
    a.procedimento = c.procedimento;
    // Text counts become numbers: "000005" gives 5, and a field with letters gives 0.
    a.quantidade = numero(c.quantidade);
    a.fonte = semZeros(c.fonte);
    a.operadora = semZeros(c.operadora);
    // Dates that are all zeros or invalid stay unset.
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
    for (int i = 0; i < std::min(int(a.registrosCivis.value_or(0)), Layouts::MaximoDnvs); ++i)
        a.dnvs << semZeros(c.dnvs.value(i));

    // The patient is absent only when every patient column is blank or zeros. prontuario is
    // outside this test, so the record keeps its record number even without a patient.
    const bool semPaciente = UFuncoes::SoZeros(c.qev) && c.nome.isEmpty() && UFuncoes::SoZeros(c.nascimento) && UFuncoes::SoZeros(c.sexo)
        && c.logradouro.isEmpty() && c.numero.isEmpty() && c.complemento.isEmpty() && UFuncoes::SoZeros(c.cep)
        && UFuncoes::SoZeros(c.municipio) && UFuncoes::SoZeros(c.uf);
    // Returning here leaves a.paciente unset.
    if (semPaciente)
        return a;
    PacienteArquivo p;
    // Each code still goes through semZeros, so a zero-filled field inside a present patient is
    // absent on its own.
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

// The individual line begins with the same columns as the consolidated one.
CamposConsolidado LerConsolidado(const QString& l)
{
    // All seven fields, the type letter included, are read through zeros.
    CamposConsolidado c;
    c.tipo = zeros(l, consolidado("TP_ATENDIMENTO"));
    c.vrak = zeros(l, consolidado("CO_VRAK"));
    c.competencia = zeros(l, consolidado("DT_CMPT"));
    c.procedimento = zeros(l, consolidado("CO_PROCEDIMENTO"));
    c.quantidade = zeros(l, consolidado("QT_ATENDIMENTO"));
    c.fonte = zeros(l, consolidado("CO_FONTE_REMUNERACAO"));
    c.operadora = zeros(l, consolidado("CO_OPERADORA"));
    return c;
}

} // namespace ArquivoTroca
