/*
 * Data-entry rules for a care record. The Sair* methods run as the clerk leaves a field; those
 * taking a non-const record normalize values in place. Each answers with a RespostaCampo carrying
 * a warning, whether focus must go back, or a field to focus. ValidarAtendimento runs the save's
 * checks in a fixed order, filling derived fields first and collecting numbered messages in
 * ErrosAtendimento. Both paths share estado_ (tipoProcedimento, parto, alta, quantidadeFixa,
 * obito, prontuarioCarregado), which Novo and Carregado reset, and read the databases through
 * Consultas.
 */
#include "care/Atendimento.h"

#include "rules/Convencoes.h"
#include "data/PreparedStatements.h"
#include "data/DbError.h"
#include "rules/UFuncoes.h"

namespace {

const QString kPartos = QStringLiteral("0310010039,0310010047,0310010055,0411010026,0411010034,0411010042");
const QString kMotivosObito = QStringLiteral("41,42,43,65,66,67");
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

bool branco(const QString& texto)
{
    return texto.trimmed().isEmpty();
}

bool preenchido(const QString& texto)
{
    return !branco(texto);
}

// Parses dd/MM/yyyy only after UFuncoes::ValidarData accepts the trimmed text; nullopt stands for
// any text that is not accepted.
std::optional<QDate> data(const QString& texto)
{
    if (!UFuncoes::ValidarData(texto.trimmed()))
        return std::nullopt;
    return QDate::fromString(texto.trimmed(), kFormatoData);
}

// The first two characters of the code: the procedure group.
QString grupo(const QString& procedimento)
{
    return procedimento.trimmed().left(2);
}

// Warning reply; voltar stays false unless the caller asks for it.
RespostaCampo aviso(const QString& texto, bool voltar = false)
{
    RespostaCampo r;
    r.avisar(texto);
    r.voltar = voltar;
    return r;
}

const QString kVastel1 = QStringLiteral("ESTABELECIMENTO NÃO POSSUI CADASTRO NO PROGRAMA VASTEL!");
const QString kMirdos1 = QStringLiteral("ESTABELECIMENTO NÃO POSSUI CADASTRO NO PROGRAMA MIRDOS/PCD!");
const QString kVerifiqueAdesao = QStringLiteral("VERIFIQUE A IMPORTAÇÃO DO VRAK ADESÃO");

} // namespace

// True for the codes in kPartos, tested with QString::contains on the comma-joined list; a blank
// code never matches. MotivoDeObito makes the same test on kMotivosObito.
bool ProcedimentoDeParto(const QString& procedimento)
{
    const QString codigo = procedimento.trimmed();
    return !codigo.isEmpty() && kPartos.contains(codigo);
}

bool MotivoDeObito(const QString& motivo)
{
    const QString codigo = motivo.trimmed();
    return !codigo.isEmpty() && kMotivosObito.contains(codigo);
}

// Takes the year, then the month, by position from a dd/MM/yyyy text: "25/12/2023" gives "2023" +
// "12" = "202312". It does no validation, so on other text the result may not convert to a number.
QString CompetenciaDoTexto(const QString& data)
{
    const QString t = data.trimmed();
    return t.mid(6, 4) + t.mid(3, 2);
}

// A date counts as filled once punctuation is removed and something other than spaces remains, so
// separators alone are blank.
bool DataPreenchida(const QString& data)
{
    return !UFuncoes::RemoverPontuacao(data).trimmed().isEmpty();
}

// For group "02" the answer is ProcedimentoCompativelDetalhe with detail "048". For any other
// group the CID is required unless ProcedimentoCompativelCid accepts the procedure with an empty
// CID and "S". Both lookups use the given competence.
bool CidPrincipalExigido(UFuncoes::Consultas& consultas, const QString& procedimento, const QString& competencia)
{
    if (grupo(procedimento) == u"02")
        return consultas.ProcedimentoCompativelDetalhe(procedimento, competencia, QStringLiteral("048"));
    return !consultas.ProcedimentoCompativelCid(procedimento, QString(), QStringLiteral("S"), competencia);
}

// Reads one patient by record number and returns nullopt when there is no row. Strings are
// trimmed, and a null or invalid birth date becomes an empty text. The braced values follow
// DadosPaciente's member order, so a change there must be mirrored here.
std::optional<DadosPaciente> LerPaciente(db::PreparedStatements& principal, const QString& prontuario)
{
    const std::optional<db::Row> linha =
        principal.first(QStringLiteral("SELECT * FROM TB_PACIENTE WHERE NU_PRONTUARIO = :PRONT"),
                        {{QStringLiteral("PRONT"), prontuario}});
    if (!linha)
        return std::nullopt;
    const db::Row& l = *linha;
    const auto t = [&l](const char* coluna) { return l[QLatin1String(coluna)].toString().trimmed(); };
    const QDate nascimento = l["DT_NASCIMENTO"].toDate();
    return DadosPaciente{t("NU_PRONTUARIO"),
                         t("NU_QEV"),
                         t("NO_PACIENTE"),
                         nascimento.isValid() ? nascimento.toString(kFormatoData) : QString(),
                         db::ExibirSexo(l["TP_SEXO"]),
                         t("DS_LOGRADOURO"),
                         t("NU_LOGRADOURO"),
                         t("DS_COMPLEMENTO"),
                         t("CO_CEP"),
                         t("CO_MUNICIPIO"),
                         t("SG_UF")};
}

RegrasAtendimento::RegrasAtendimento(UFuncoes::Consultas& consultas, ContextoAtendimento contexto)
    : consultas_(consultas), contexto_(std::move(contexto))
{
}

void RegrasAtendimento::Novo()
{
    estado_ = {};
}

// Rebuilds estado_ from a stored record. Recording its record number keeps SairProntuario from
// reloading the patient over the loaded data.
void RegrasAtendimento::Carregado(const DadosAtendimento& a, const QString& tipoZyv)
{
    estado_ = {};
    estado_.tipoProcedimento = tipoZyv;
    estado_.parto = ProcedimentoDeParto(a.procedimento);
    mostrarAlta(a.modalidade);
    estado_.obito = MotivoDeObito(a.motivoSaida);
    estado_.prontuarioCarregado = a.paciente.prontuario;
}

// Asks whether the establishment in contexto_.vrak adhered to the given rule code.
bool RegrasAtendimento::aderiu(const QString& regra)
{
    return consultas_.EstabelecimentoAderiuRegra(regra, contexto_.vrak);
}

// Modality "02" sets both alta and quantidadeFixa; any other value clears both.
void RegrasAtendimento::mostrarAlta(const QString& modalidade)
{
    estado_.alta = modalidade == u"02";
    estado_.quantidadeFixa = estado_.alta;
}

// --- Header ---

RespostaCampo RegrasAtendimento::SairCabecalho(const DadosAtendimento& a) const
{
    RespostaCampo r;
    // If either field is blank, focus is sent back to the record number.
    if (branco(a.paciente.prontuario) || !DataPreenchida(a.admissao)) {
        r.avisar(QStringLiteral("OS CAMPOS DEVEM SER PREENCHIDOS!"));
        r.foco = CampoAtendimento::Prontuario;
    }
    return r;
}

RespostaCampo RegrasAtendimento::SairProntuario(DadosAtendimento& a)
{
    // Blank: no warning, only a return to the field.
    if (branco(a.paciente.prontuario)) {
        RespostaCampo r;
        r.voltar = true;
        return r;
    }
    const QString prontuario = NormalizarProntuario(a.paciente.prontuario);
    a.paciente.prontuario = prontuario;
    // Same record as already loaded: the patient fields, edits included, are left as they are.
    if (prontuario == estado_.prontuarioCarregado)
        return {};
    try {
        const std::optional<DadosPaciente> armazenado = LerPaciente(consultas_.Principal(), prontuario);
        // An unknown record number clears every patient field except the number itself, so a new
        // patient can be typed.
        a.paciente = armazenado ? *armazenado : DadosPaciente{};
        a.paciente.prontuario = prontuario;
        estado_.prontuarioCarregado = prontuario;
    } catch (const db::Error&) {
        // On a database error prontuarioCarregado keeps its old value, so the next exit tries the
        // lookup again.
        return aviso(QStringLiteral("PRONTUÁRIO INVÁLIDO!"), true);
    }
    return {};
}

RespostaCampo RegrasAtendimento::SairAdmissao(const DadosAtendimento& a) const
{
    // A blank date passes here; the save reports it.
    if (!DataPreenchida(a.admissao))
        return {};
    const std::optional<QDate> d = data(a.admissao);
    if (!d)
        return aviso(QStringLiteral("DATA INVÁLIDA!"), true);
    if (*d > contexto_.hoje)
        return aviso(QStringLiteral("DATA DA ADMISSÃO MAIOR QUE A DATA ATUAL!"), true);
    return {};
}

// --- Patient page ---

RespostaCampo RegrasAtendimento::SairQev(DadosAtendimento& a) const
{
    const AvaliacaoCampo av = AvaliarQev(a.paciente.qev);
    a.paciente.qev = av.valor;
    return av.aviso.isEmpty() ? RespostaCampo{} : aviso(av.aviso);
}

RespostaCampo RegrasAtendimento::SairNome(const DadosAtendimento& a) const
{
    const AvaliacaoCampo av = AvaliarNomePaciente(a.paciente.nome);
    return av.aviso.isEmpty() ? RespostaCampo{} : aviso(av.aviso);
}

RespostaCampo RegrasAtendimento::SairNascimento(const DadosAtendimento& a) const
{
    if (!DataPreenchida(a.paciente.nascimento))
        return {};
    const std::optional<QDate> d = data(a.paciente.nascimento);
    if (!d)
        return aviso(QStringLiteral("DATA INVÁLIDA!"), true);
    if (*d > contexto_.hoje)
        return aviso(QStringLiteral("DATA DE NASCIMENTO MAIOR QUE A DATA ATUAL!"), true);
    // This check warns without voltar, so the field may still be left.
    if (!UFuncoes::DataAnteriorOuIgual(a.paciente.nascimento.trimmed(), a.admissao.trimmed()))
        return aviso(QStringLiteral("DATA DE NASCIMENTO MAIOR QUE A DATA DA ADMISSÃO!"));
    return {};
}

RespostaCampo RegrasAtendimento::SairLogradouro(DadosAtendimento& a) const
{
    if (preenchido(a.paciente.logradouro))
        a.paciente.logradouro = UFuncoes::TrocarSimbolos(a.paciente.logradouro.trimmed());
    return {};
}

RespostaCampo RegrasAtendimento::SairCep(DadosAtendimento& a)
{
    // A CEP the table lacks is not reported: the municipality is then typed.
    if (preenchido(a.paciente.cep)) {
        const std::optional<db::Row> linha =
            consultas_.Referencia().first(QStringLiteral("SELECT CO_MUNICIPIO, SG_UF FROM TB_CEP WHERE CO_CEP = :CEP"),
                                          {{QStringLiteral("CEP"), a.paciente.cep.trimmed()}});
        if (linha) {
            a.paciente.municipio = (*linha)["CO_MUNICIPIO"].toString().trimmed();
            a.paciente.uf = (*linha)["SG_UF"].toString().trimmed();
        }
    }
    return {};
}

RespostaCampo RegrasAtendimento::SairMunicipio(DadosAtendimento& a)
{
    if (branco(a.paciente.municipio))
        return {};
    const std::optional<db::Row> linha = consultas_.Referencia().first(
        QStringLiteral("SELECT SG_UF FROM TB_MUNICIPIO WHERE CO_MUNICIPIO = :MUN"),
        {{QStringLiteral("MUN"), a.paciente.municipio.trimmed()}});
    // A missing municipality warns but leaves the UF as it was; a found one overwrites it.
    if (!linha)
        return aviso(QStringLiteral("MUNICÍPIO INVÁLIDO!"));
    a.paciente.uf = (*linha)["SG_UF"].toString().trimmed();
    return {};
}

// --- Care page ---

RespostaCampo RegrasAtendimento::SairProcedimento(const DadosAtendimento& a)
{
    if (branco(a.procedimento))
        return aviso(QStringLiteral("PROCEDIMENTO NÃO PREENCHIDO!"));
    QString tipo;
    const bool achou = consultas_.LocalizarProcedimento(a.procedimento.trimmed(), tipo);
    // Stored even when the lookup fails, so tipoProcedimento then holds whatever
    // LocalizarProcedimento left in tipo. parto is recomputed only for a code that was found.
    estado_.tipoProcedimento = tipo;
    if (!achou)
        return aviso(QStringLiteral("PROCEDIMENTO INVÁLIDO!"));
    estado_.parto = ProcedimentoDeParto(a.procedimento);
    return {};
}

// For a code picked in a lookup whose type is already known, so no query is run.
void RegrasAtendimento::ProcedimentoEscolhido(const QString& procedimento, const QString& tipoZyv)
{
    estado_.tipoProcedimento = tipoZyv;
    estado_.parto = ProcedimentoDeParto(procedimento);
}

RespostaCampo RegrasAtendimento::SairDescricaoGenerico(const DadosAtendimento& a)
{
    QString tipo;
    consultas_.LocalizarProcedimento(a.procedimento.trimmed(), tipo);
    estado_.tipoProcedimento = tipo;
    // Type "S" forbids a description and "N" requires one. Any other value, such as that of a code
    // not found, accepts either.
    if (preenchido(a.descricaoGenerico) && tipo == u"S")
        return aviso(QStringLiteral("DESCRIÇÃO DO PROCEDIMENTO GENÉRICO NÃO PODE SER PREENCHIDA!"));
    if (branco(a.descricaoGenerico) && tipo == u"N")
        return aviso(QStringLiteral("DESCRIÇÃO DO PROCEDIMENTO GENÉRICO NÃO PREENCHIDA!"));
    return {};
}

RespostaCampo RegrasAtendimento::SairModalidade(DadosAtendimento& a)
{
    // ModalidadeEscolhida recomputes alta and quantidadeFixa from the padded value even when a
    // warning is given.
    estado_.quantidadeFixa = false;
    RespostaCampo r;
    if (branco(a.modalidade)) {
        r.avisar(QStringLiteral("MODALIDADE NÃO PREENCHIDA!"));
    } else {
        a.modalidade = UFuncoes::ZerosEsquerda(2, a.modalidade.trimmed());
        if (a.modalidade != u"01" && a.modalidade != u"02")
            r.avisar(QStringLiteral("MODALIDADE INVÁLIDA!"));
    }
    ModalidadeEscolhida(a);
    return r;
}

void RegrasAtendimento::ModalidadeEscolhida(DadosAtendimento& a)
{
    mostrarAlta(a.modalidade.trimmed());
    // With a fixed quantity the field is forced to "1".
    if (estado_.quantidadeFixa)
        a.quantidade = QStringLiteral("1");
}

RespostaCampo RegrasAtendimento::SairQuantidade(DadosAtendimento& a) const
{
    a.quantidade = UFuncoes::ZerosEsquerda(1, a.quantidade.trimmed());
    if (a.modalidade.trimmed() == u"02" && a.quantidade != u"1")
        return aviso(QStringLiteral("QUANTIDADE INVÁLIDA!"));
    return {};
}

RespostaCampo RegrasAtendimento::SairCidPrincipal(const DadosAtendimento& a)
{
    if (preenchido(a.cidPrincipal)) {
        if (!consultas_.ExisteRegistro(QStringLiteral("TB_CID"), QStringLiteral("CO_CID"), a.cidPrincipal.trimmed()))
            return aviso(QStringLiteral("CID INVÁLIDO!"));
        return {};
    }
    if (branco(a.procedimento))
        return aviso(QStringLiteral("PROCEDIMENTO NÃO PREENCHIDO!"));
    // With no CID typed, the requirement is checked only for type "S" procedures and a discharge
    // date that parses, because that date's competence selects the rules.
    if (estado_.tipoProcedimento != u"S" || !data(a.saida))
        return {};
    if (CidPrincipalExigido(consultas_, a.procedimento.trimmed(), CompetenciaDoTexto(a.saida)))
        return aviso(QStringLiteral("CID PRINCIPAL NÃO PREENCHIDO!"));
    return {};
}

RespostaCampo RegrasAtendimento::SairCidSecundario(const DadosAtendimento& a)
{
    if (preenchido(a.cidSecundario)
        && !consultas_.ExisteRegistro(QStringLiteral("TB_CID"), QStringLiteral("CO_CID"), a.cidSecundario.trimmed()))
        return aviso(QStringLiteral("CID INVÁLIDO!"));
    return {};
}

RespostaCampo RegrasAtendimento::SairFonte(DadosAtendimento& a)
{
    if (branco(a.fonte))
        return {};
    a.fonte = UFuncoes::ZerosEsquerda(2, a.fonte.trimmed());
    if (!consultas_.ExisteRegistro(QStringLiteral("TB_FONTE_REMUNERACAO"), QStringLiteral("CO_FONTE_REMUNERACAO"), a.fonte))
        return aviso(QStringLiteral("FONTE DE REMUNERAÇÃO INVÁLIDA!"));
    // Sources 10 and 11 need the establishment's adherence to rules 0914 and 0915.
    if (a.fonte == u"10" && !aderiu(QStringLiteral("0914")))
        return aviso(kVastel1 + QStringLiteral("\r\n") + kVerifiqueAdesao + QLatin1Char('.'));
    if (a.fonte == u"11" && !aderiu(QStringLiteral("0915")))
        return aviso(kMirdos1 + QStringLiteral("\r\n") + kVerifiqueAdesao + QLatin1Char('.'));
    // The check runs only when a discharge date is filled, but it compares the admission's
    // competence. Admission "15/06/2022" gives 202206 < 202207 and warns. When the text does not
    // convert, ok is false and nothing is reported.
    if (a.fonte == u"13" && DataPreenchida(a.saida)) {
        bool ok = false;
        const int competencia = CompetenciaDoTexto(a.admissao).toInt(&ok);
        if (ok && competencia < 202207)
            return aviso(QStringLiteral("FONTE DE REMUNERAÇÃO NÃO PERMITIDA ANTERIOR A 07/2022."));
    }
    return {};
}

RespostaCampo RegrasAtendimento::SairCnpjFonte(DadosAtendimento& a) const
{
    RespostaCampo r;
    if (preenchido(a.cnpjFonte)) {
        // Padded on the left with '0' to 14 characters before ValidarCnpj.
        a.cnpjFonte = UFuncoes::CompletarEsquerda(a.cnpjFonte.trimmed(), 14, QStringLiteral("0"));
        if (!UFuncoes::ValidarCnpj(a.cnpjFonte))
            r.avisar(QStringLiteral("CNPJ INVÁLIDO!"));
    }
    const QString fonte = a.fonte.trimmed();
    // Source 13 requires this CNPJ; every other source, a blank one included, forbids it.
    if (fonte == u"13" && branco(a.cnpjFonte))
        r.avisar(QStringLiteral("CNPJ DA FONTE DE REMUNERAÇÃO NÃO PREENCHIDO!"));
    else if (fonte != u"13" && preenchido(a.cnpjFonte))
        r.avisar(QStringLiteral("CNPJ DA FONTE DE REMUNERAÇÃO NÃO PODE SER PREENCHIDO!"));
    return r;
}

RespostaCampo RegrasAtendimento::SairTiss(const DadosAtendimento& a) const
{
    const QString fonte = a.fonte.trimmed();
    // The TISS guide belongs to source 01 only: required there, forbidden elsewhere.
    if (preenchido(a.tiss) && fonte != u"01")
        return aviso(QStringLiteral("GUIA TISS NÃO PODE SER PREENCHIDA!"));
    if (branco(a.tiss) && fonte == u"01")
        return aviso(QStringLiteral("GUIA TISS NÃO PREENCHIDA!"));
    return {};
}

RespostaCampo RegrasAtendimento::SairOperadora(DadosAtendimento& a)
{
    const QString fonte = a.fonte.trimmed();
    if (branco(a.operadora)) {
        if (fonte == u"01")
            return aviso(QStringLiteral("REGISTRO ANS NÃO PREENCHIDO!"));
        return {};
    }
    // Padded to six digits and looked up first, so an unknown code reports REGISTRO INVÁLIDO
    // before the source check. A valid code also fills cnpjOperadora from the table.
    a.operadora = UFuncoes::ZerosEsquerda(6, a.operadora.trimmed());
    QString cnpj;
    const std::optional<db::Row> linha = consultas_.Referencia().first(
        QStringLiteral("SELECT NU_CNPJ FROM TB_OPERADORA WHERE CO_OPERADORA = :OP"), {{QStringLiteral("OP"), a.operadora}});
    if (!linha)
        return aviso(QStringLiteral("REGISTRO INVÁLIDO!"));
    if (fonte != u"01")
        return aviso(QStringLiteral("REGISTRO ANS NÃO PODE SER PREENCHIDO!"));
    a.cnpjOperadora = (*linha)["NU_CNPJ"].toString().trimmed();
    return {};
}

RespostaCampo RegrasAtendimento::SairCnpjOperadora(DadosAtendimento& a) const
{
    RespostaCampo r;
    if (preenchido(a.cnpjOperadora)) {
        a.cnpjOperadora = UFuncoes::CompletarEsquerda(a.cnpjOperadora.trimmed(), 14, QStringLiteral("0"));
        if (!UFuncoes::ValidarCnpj(a.cnpjOperadora))
            r.avisar(QStringLiteral("CNPJ INVÁLIDO!"));
    }
    const QString fonte = a.fonte.trimmed();
    // Sources 01, 06 and 09 require the operator's CNPJ; the others forbid it.
    const bool comOperadora = !fonte.isEmpty() && QStringLiteral("01,06,09").contains(fonte);
    if (comOperadora && branco(a.cnpjOperadora))
        r.avisar(QStringLiteral("CNPJ DA OPERADORA NÃO PREENCHIDO!"));
    else if (!comOperadora && preenchido(a.cnpjOperadora))
        r.avisar(QStringLiteral("CNPJ DA OPERADORA NÃO PODE SER PREENCHIDO!"));
    return r;
}

RespostaCampo RegrasAtendimento::SairBeneficiario(const DadosAtendimento& a) const
{
    const QString fonte = a.fonte.trimmed();
    // Sources 09 and 03 forbid a beneficiary and 01 requires one; other sources accept either.
    if (preenchido(a.beneficiario) && fonte == u"09")
        return aviso(QStringLiteral("BENEFICIÁRIO PREENCHIDO PARA FONTE 09!"));
    if (branco(a.beneficiario) && fonte == u"01")
        return aviso(QStringLiteral("BENEFICIÁRIO NÃO PREENCHIDO!"));
    if (preenchido(a.beneficiario) && fonte == u"03")
        return aviso(QStringLiteral("BENEFICIÁRIO PREENCHIDO PARA FONTE 03!"));
    return {};
}

// --- Discharge group ---

RespostaCampo RegrasAtendimento::SairSaida(const DadosAtendimento& a) const
{
    if (!DataPreenchida(a.saida)) {
        if (a.modalidade.trimmed() == u"02")
            return aviso(QStringLiteral("DATA DA SAÍDA NÃO PREENCHIDA!"));
        return {};
    }
    // All three dates must parse, so a blank or invalid birth date also fails here. Then the
    // checks are admission not after discharge, birth not after discharge, and discharge not after
    // today, in that order.
    const std::optional<QDate> saida = data(a.saida);
    const std::optional<QDate> admissao = data(a.admissao);
    const std::optional<QDate> nascimento = data(a.paciente.nascimento);
    if (!saida || !admissao || !nascimento)
        return aviso(QStringLiteral("DATA INVÁLIDA!"), true);
    if (*admissao > *saida)
        return aviso(QStringLiteral("DATA DA SAÍDA MENOR QUE A DATA DA ADMISSÃO!"), true);
    if (*nascimento > *saida)
        return aviso(QStringLiteral("DATA DA SAÍDA MENOR QUE A DATA DE NASCIMENTO!"), true);
    if (*saida > contexto_.hoje)
        return aviso(QStringLiteral("DATA DA SAÍDA MAIOR QUE A DATA ATUAL!"), true);
    return {};
}

RespostaCampo RegrasAtendimento::SairDiasUti(DadosAtendimento& a) const
{
    // Padded to three digits as typed, without trimming; the save trims.
    a.diasUti = UFuncoes::ZerosEsquerda(3, a.diasUti);
    return {};
}

// Any change of motive clears the death document and the obito flag, before the new motive is
// known.
void RegrasAtendimento::MotivoAlterado(DadosAtendimento& a)
{
    estado_.obito = false;
    a.documentoObito.clear();
}

RespostaCampo RegrasAtendimento::SairMotivoSaida(DadosAtendimento& a)
{
    if (branco(a.motivoSaida))
        return {};
    a.motivoSaida = UFuncoes::ZerosEsquerda(2, a.motivoSaida.trimmed());
    // An unknown motive clears obito before the warning.
    if (!consultas_.ExisteRegistro(QStringLiteral("TB_MOTIVO_SAIDA"), QStringLiteral("CO_MOTIVO_SAIDA"), a.motivoSaida)) {
        estado_.obito = false;
        return aviso(QStringLiteral("MOTIVO DE ENCERRAMENTO INVÁLIDO!"));
    }
    MotivoEscolhido(a);
    RespostaCampo r;
    if (estado_.obito)
        r.foco = CampoAtendimento::DocumentoObito;
    return r;
}

void RegrasAtendimento::MotivoEscolhido(DadosAtendimento& a)
{
    estado_.obito = MotivoDeObito(a.motivoSaida);
    // When the motive is a death motive, a document of 32 zeros is treated as empty.
    if (estado_.obito && a.documentoObito.trimmed() == QString(32, u'0'))
        a.documentoObito.clear();
}

RespostaCampo RegrasAtendimento::SairDocumentoObito(const DadosAtendimento& a) const
{
    const QString motivo = a.motivoSaida.trimmed();
    // Motive 41 requires the document, other death motives allow it blank, and non-death motives
    // forbid it.
    if (motivo == u"41" && branco(a.documentoObito))
        return aviso(QStringLiteral("DOC. ÓBITO NÃO PREENCHIDO!"));
    if (!MotivoDeObito(motivo) && preenchido(a.documentoObito))
        return aviso(QStringLiteral("DOC. ÓBITO NÃO PODE SER PREENCHIDO!"));
    return {};
}

// --- The save's checks ---

ErrosAtendimento RegrasAtendimento::ValidarAtendimento(DadosAtendimento& a)
{
    // Order matters. completarAmbulatorial fills the discharge date, motive and ICU days before
    // conferirSaida and completarDiasUti read them. conferirCidPrincipal refreshes
    // tipoProcedimento before the later steps. Every check runs, so all messages are gathered in
    // one pass.
    ErrosAtendimento e;
    completarAmbulatorial(a);
    conferirPaciente(a.paciente, e);
    conferirAdmissaoProcedimentoModalidade(a, e);
    conferirQuantidade(a, e);
    conferirCidPrincipal(a, e);
    conferirFonteRemuneracao(a, e);
    conferirSaida(a, e);
    completarDiasUti(a, e);
    conferirModalidadeDoProcedimento(a, e);
    conferirDnvs(a, e);
    return e;
}

// Ambulatory care ends the day it starts.
void RegrasAtendimento::completarAmbulatorial(DadosAtendimento& a)
{
    // Modality "01" with an admission date: the discharge becomes the admission date, the motive
    // "18" and the ICU days "000", overwriting whatever was typed.
    if (a.modalidade.trimmed() == u"01" && DataPreenchida(a.admissao)) {
        a.saida = a.admissao;
        a.motivoSaida = QStringLiteral("18");
        a.diasUti = QStringLiteral("000");
    }
}

void RegrasAtendimento::conferirPaciente(const DadosPaciente& p, ErrosAtendimento& e)
{
    using C = CampoAtendimento;
    // numeradaEm ties the message to a field; the record-number message has none.
    if (branco(p.nome))
        e.numeradaEm(QStringLiteral(") NOME DO PACIENTE NÃO INFORMADO"), C::Nome);
    // A date a field rule rejected can still reach the save (the click on "Gravar" leaves the
    // field): it must not be stored as some other date, or make the save fail half-way.
    if (!DataPreenchida(p.nascimento))
        e.numeradaEm(QStringLiteral(") DATA DE NASCIMENTO NÃO INFORMADA"), C::Nascimento);
    else if (!data(p.nascimento))
        e.numeradaEm(QStringLiteral(") DATA DE NASCIMENTO INVÁLIDA"), C::Nascimento);
    if (branco(p.sexo))
        e.numeradaEm(QStringLiteral(") SEXO DO PACEINTE NÃO INFORMADO"), C::Sexo);
    if (branco(p.logradouro))
        e.numeradaEm(QStringLiteral(") ENDEREÇO DO PACIENTE NÃO INFORMADO"), C::Logradouro);
    if (branco(p.cep))
        e.numeradaEm(QStringLiteral(") CEP DO PACIENTE NÃO INFORMADO"), C::Cep);
    if (branco(p.municipio))
        e.numeradaEm(QStringLiteral(") MUNICÍPIO DO PACIENTE NÃO INFORMADO"), C::Municipio);
    if (branco(p.uf))
        e.numeradaEm(QStringLiteral(") UF DO PACIENTE NÃO INFORMADA"), C::Uf); // the patient page, no field
    if (branco(p.prontuario))
        e.numerada(QStringLiteral(") PRONTUÁRIO NÃO INFORMADO"));
}

void RegrasAtendimento::conferirAdmissaoProcedimentoModalidade(const DadosAtendimento& a, ErrosAtendimento& e)
{
    if (!DataPreenchida(a.admissao))
        e.numerada(QStringLiteral(") DATA DE ADMISSÃO NÃO INFORMADA"));
    else if (!data(a.admissao))
        e.numerada(QStringLiteral(") DATA DE ADMISSÃO INVÁLIDA"));
    if (branco(a.procedimento))
        e.numerada(QStringLiteral(") PROCEDIMENTO NÃO INFORMADO"));
    if (branco(a.modalidade))
        e.numerada(QStringLiteral(") MODALIDADE NÃO INFORMADA"));
}

// Quantities are whole numbers: "0", "00" and an empty field all say that nothing was done.
void RegrasAtendimento::conferirQuantidade(const DadosAtendimento& a, ErrosAtendimento& e)
{
    const QString quantidade = UFuncoes::ZerosEsquerda(1, a.quantidade.trimmed());
    // toLongLong gives 0 for text that is not a number, so "abc" is reported as not informed, like
    // "0". Modality "02" with "3" reports SUPERIOR A 1.
    if (quantidade.toLongLong() == 0)
        e.numerada(QStringLiteral(") QUANTIDADE NÃO INFORMADA"));
    else if (a.modalidade.trimmed() == u"02" && quantidade.toLongLong() != 1)
        e.numerada(QStringLiteral(") QUANTIDADE SUPERIOR A 1"));
}

void RegrasAtendimento::conferirCidPrincipal(const DadosAtendimento& a, ErrosAtendimento& e)
{
    // The type is refreshed from the database here; with no procedure the previous
    // tipoProcedimento stays.
    if (preenchido(a.procedimento)) {
        QString tipo;
        consultas_.LocalizarProcedimento(a.procedimento.trimmed(), tipo);
        estado_.tipoProcedimento = tipo;
    }
    // The checks by the discharge's competence need a discharge date that exists.
    if (branco(a.cidPrincipal) && preenchido(a.procedimento) && estado_.tipoProcedimento == u"S" && data(a.saida)
        && CidPrincipalExigido(consultas_, a.procedimento.trimmed(), CompetenciaDoTexto(a.saida)))
        e.numerada(QStringLiteral(") CID PRINCIPAL NÃO PREENCHIDO!"));
}

void RegrasAtendimento::conferirFonteRemuneracao(const DadosAtendimento& a, ErrosAtendimento& e)
{
    const QString fonte = a.fonte.trimmed();
    // A blank source gives one message. Source 01 needs operator, TISS guide, CNPJ and
    // beneficiary. Other sources get the prohibition and adherence checks.
    if (fonte.isEmpty()) {
        e.numerada(QStringLiteral(") FONTE DE REMUNERAÇÃO NÃO INFORMADA"));
    } else if (fonte == u"01") {
        if (branco(a.operadora))
            e.numerada(QStringLiteral(") REGISTRO ANS NÃO INFORMADO"));
        if (branco(a.tiss))
            e.numerada(QStringLiteral(") GUIA TISS NÃO INFORMADA"));
        if (branco(a.cnpjOperadora))
            e.numerada(QStringLiteral(") CNPJ NÃO INFORMADO"));
        if (branco(a.beneficiario))
            e.numerada(QStringLiteral(") BENEFICIÁRIO NÃO INFORMADO"));
    } else {
        if (preenchido(a.tiss))
            e.numerada(QStringLiteral(") GUIA TISS NÃO PODE SER PREENCHIDA"));
        if (preenchido(a.operadora))
            e.numerada(QStringLiteral(") REGISTRO ANS NÃO PODE SER PREENCHIDO"));
        if (fonte == u"03" && preenchido(a.beneficiario))
            e.numerada(QStringLiteral(") BENEFICIÁRIO NÃO PODE SER PREENCHIDO"));
        if (fonte == u"06" && branco(a.cnpjOperadora))
            e.numerada(QStringLiteral(") CNPJ NÃO INFORMADO"));
        if (fonte == u"09") {
            if (branco(a.cnpjOperadora))
                e.numerada(QStringLiteral(") CNPJ NÃO INFORMADO"));
            if (preenchido(a.beneficiario))
                e.numerada(QStringLiteral(") BENEFICIÁRIO NÃO PODE SER INFORMADO"));
        }
        // The message is split over two lines, the second unnumbered.
        if (fonte == u"10" && !aderiu(QStringLiteral("0914"))) {
            e.numerada(QStringLiteral(") ESTABELECIMENTO NÃO POSSUI CADASTRO NO PROGRAMA VASTEL VERIFIQUE A IMPORTAÇÃO DO"));
            e.semNumero(QStringLiteral("    VRAK ADESÃO."));
        }
        if (fonte == u"11" && !aderiu(QStringLiteral("0915"))) {
            e.numerada(QStringLiteral(") ESTABELECIMENTO NÃO POSSUI CADASTRO NO PROGRAMA MIRDOS/PCD VERIFIQUE A"));
            e.semNumero(QStringLiteral("    IMPORTAÇÃO DO VRAK ADESÃO."));
        }
        if (fonte != u"13" && preenchido(a.cnpjFonte))
            e.numeradaEm(QStringLiteral(") CNPJ DA FONTE DE REMUNERAÇÃO NÃO PODE SER INFORMADO"), CampoAtendimento::CnpjFonte);
        else if (fonte == u"13" && branco(a.cnpjFonte))
            e.numeradaEm(QStringLiteral(") CNPJ DA FONTE DE REMUNERAÇÃO NÃO INFORMADO"), CampoAtendimento::CnpjFonte);
    }
}

void RegrasAtendimento::conferirSaida(const DadosAtendimento& a, ErrosAtendimento& e)
{
    if (DataPreenchida(a.saida) && !data(a.saida))
        e.numerada(QStringLiteral(") DATA DA SAÍDA INVÁLIDA"));
    if (DataPreenchida(a.saida) && branco(a.motivoSaida))
        e.numerada(QStringLiteral(") MOTIVO DE ENCERRAMENTO NÃO INFORMADO"));
}

void RegrasAtendimento::completarDiasUti(DadosAtendimento& a, ErrosAtendimento& e)
{
    // Padded to three digits after trimming. "000" skips the integer test; any other text must
    // convert with toInt.
    a.diasUti = UFuncoes::ZerosEsquerda(3, a.diasUti.trimmed());
    if (a.diasUti != u"000") {
        bool inteiro = false;
        a.diasUti.toInt(&inteiro);
        if (!inteiro)
            e.numerada(QStringLiteral(") QUANTIDADE DE DIAS UTI INFORMADO INVÁLIDO."), 3);
    }
}

void RegrasAtendimento::conferirModalidadeDoProcedimento(const DadosAtendimento& a, ErrosAtendimento& e)
{
    // Needs a modality, a procedure and a discharge date that parses, whose competence selects the
    // compatibility rules.
    if (!preenchido(a.modalidade) || !preenchido(a.procedimento) || !data(a.saida))
        return;
    QString tipo;
    consultas_.LocalizarProcedimento(a.procedimento.trimmed(), tipo);
    estado_.tipoProcedimento = tipo;
    if (tipo == u"S"
        && !consultas_.ProcedimentoCompativelModalidade(a.procedimento.trimmed(), a.modalidade.trimmed(),
                                                        CompetenciaDoTexto(a.saida)))
        e.numerada(QStringLiteral(") PROCEDIMENTO INCOMPATÍVEL COM A MODALIDADE"));
}

void RegrasAtendimento::conferirDnvs(const DadosAtendimento& a, ErrosAtendimento& e)
{
    // Only procedures in kPartos are checked.
    if (!ProcedimentoDeParto(a.procedimento))
        return;
    // dnv[0] must be filled. Each later entry is compared only with the first, so two equal later
    // entries pass and a blank later one never matches. The first problem found ends the check.
    const QString primeira = a.dnv[0].trimmed();
    if (primeira.isEmpty()) {
        e.numerada(QStringLiteral(") DNV 1 NÃO INFORMADA"));
        return;
    }
    for (size_t i = 1; i < a.dnv.size(); ++i) {
        if (a.dnv[i].trimmed() == primeira) {
            e.numerada(QStringLiteral(") DNV REPETIDA"));
            return;
        }
    }
}
