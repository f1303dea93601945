/*
 * Patient register without a window. It combines field rules, whole-record validation and a list
 * plus edit copy of TB_PACIENTE. The list (`lista_`) is rebuilt by Carregar from kBase, the shared
 * filter `condicao_` with its `parametros_`, and the order `ordem_`, which Pesquisar, Novo,
 * Localizar and the error paths all set. The edit copy (`copia_`) is reopened on one prontuário by
 * recarregarProntuario before editing, saving or deleting. Database errors are classified and
 * turned into user messages by MensagemGravacaoPaciente and MensagemExclusaoPaciente.
 */
#include "registers/CadastroPaciente.h"

#include "rules/Convencoes.h"
#include "editing/CopiasCadastro.h"
#include "data/DbError.h"
#include "editing/EditCopy.h"
#include "editing/QueryModel.h"
#include "rules/UFuncoes.h"

#include <QDate>

namespace {

// Both the list and the edit copy start from this statement, with a WHERE or ORDER BY appended.
const QString kBase = QStringLiteral("SELECT * FROM TB_PACIENTE");
// A screenful and some: the list reads further batches as it is scrolled.
constexpr int kLote = 100;
// The same format is used when Dados shows the date and when escrever parses it back, so a date
// shown and saved unchanged keeps its value.
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

bool branco(const QString& texto)
{
    return texto.trimmed().isEmpty();
}

} // namespace

QString NormalizarProntuario(const QString& texto)
{
    return UFuncoes::CompletarEsquerda(texto.trimmed(), 12, QStringLiteral("0"));
}

// A blank QEV passes. Otherwise `valor` becomes the filled 15-character text even when refused.
// The warning does not send the focus back.
AvaliacaoCampo AvaliarQev(const QString& texto)
{
    AvaliacaoCampo a{texto};
    if (branco(texto))
        return a;
    a.valor = UFuncoes::CompletarEsquerda(texto.trimmed(), 15, QStringLiteral("0"));
    if (!UFuncoes::ValidarQev(a.valor))
        a.aviso = QStringLiteral("QEV DO PACIENTE INVÁLIDO!");
    return a;
}

// The name is required, so a blank one warns too. A filled name must pass both ValidarNome in mode
// 1 and NomeInformado.
AvaliacaoCampo AvaliarNomePaciente(const QString& texto)
{
    AvaliacaoCampo a{texto};
    if (branco(texto))
        a.aviso = QStringLiteral("NOME DO PACIENTE NÃO PREENCHIDO!");
    else if (!UFuncoes::ValidarNome(texto, 1) || !UFuncoes::NomeInformado(texto))
        a.aviso = QStringLiteral("NOME DO PACIENTE INVÁLIDO!");
    return a;
}

AvaliacaoCampo AvaliarNascimento(const QString& texto)
{
    // The mask's separators make the text of an untouched field "/  /", so leaving it warns too.
    AvaliacaoCampo a{texto};
    // This is the only patient field rule that sends the focus back.
    if (!branco(texto) && !UFuncoes::ValidarData(texto)) {
        a.aviso = QStringLiteral("DATA DE NASCIMENTO INVÁLIDA!");
        a.voltar = true;
    }
    return a;
}

AvaliacaoCampo AvaliarLogradouroPaciente(const QString& texto)
{
    AvaliacaoCampo a{texto};
    if (!branco(texto) && !UFuncoes::ValidarNome(texto, 3))
        a.aviso = QStringLiteral("ENDEREÇO INVÁLIDO!");
    return a;
}

// Looks up the trimmed CEP in TB_CEP. When it is found, it writes the municipality and state into
// `municipio` and `uf`. When it is blank or not found, those two are left untouched; only a CEP
// that is not found gives a warning.
AvaliacaoCampo AvaliarCepPaciente(UFuncoes::Consultas& consultas, const QString& cep, QString& municipio, QString& uf)
{
    AvaliacaoCampo a{cep};
    if (branco(cep))
        return a;
    const std::optional<db::Row> linha = consultas.Referencia().first(
        QStringLiteral("SELECT CO_MUNICIPIO, SG_UF FROM TB_CEP WHERE CO_CEP = :CEP"), {{QStringLiteral("CEP"), cep.trimmed()}});
    if (!linha) {
        a.aviso = QStringLiteral("CEP INVÁLIDO!");
        return a;
    }
    municipio = (*linha)["CO_MUNICIPIO"].toString();
    uf = (*linha)["SG_UF"].toString();
    return a;
}

// A blank municipality passes here, but ValidarPaciente still requires one at save.
AvaliacaoCampo AvaliarMunicipioPaciente(UFuncoes::Consultas& consultas, const QString& codigo)
{
    AvaliacaoCampo a{codigo};
    if (!branco(codigo) && !consultas.ExisteMunicipio(codigo.trimmed()))
        a.aviso = QStringLiteral("MUNICÍPIO INVÁLIDO!");
    return a;
}

// Every message is numbered from the failures found so far. A missing name and sex, for example,
// give "01) NOME NÃO PREENCHIDO" and "02) SEXO NÃO PREENCHIDO".
Falhas<CampoPaciente> ValidarPaciente(UFuncoes::Consultas& consultas, const DadosPaciente& d)
{
    using C = CampoPaciente;
    Falhas<C> f;
    const auto add = [&f](C campo, const QString& fragmento) {
        f.add(campo, QStringLiteral("%1").arg(int(f.itens.size()) + 1, 2, 10, QLatin1Char('0')) + fragmento);
    };
    if (branco(d.prontuario))
        add(C::Prontuario, QStringLiteral(") PRONTUARIO NÃO PREENCHIDO"));
    if (branco(d.nome))
        add(C::Nome, QStringLiteral(") NOME NÃO PREENCHIDO"));
    // Emptiness is judged after RemoverPontuacao, not by `branco`, because the mask separators
    // alone are not blank text.
    if (UFuncoes::RemoverPontuacao(d.nascimento).isEmpty())
        add(C::Nascimento, QStringLiteral(") DATA DE NASCIMENTO NÃO PREENCHIDA"));
    else if (!UFuncoes::ValidarData(d.nascimento))
        // A date the field rule rejected can still reach a save (the click on "Gravar" leaves the
        // field); it must not be written as some other date or as none.
        add(C::Nascimento, QStringLiteral(") DATA DE NASCIMENTO INVÁLIDA"));
    if (branco(d.sexo))
        add(C::Sexo, QStringLiteral(") SEXO NÃO PREENCHIDO"));
    if (branco(d.cep))
        add(C::Cep, QStringLiteral(") CEP NÃO PREENCHIDO"));
    if (branco(d.municipio))
        add(C::Municipio, QStringLiteral(") MUNICÍPIO NÃO PREENCHIDO"));
    if (branco(d.uf))
        add(C::Uf, QStringLiteral(") UF NÃO PREENCHIDA"));
    QString outro;
    // The duplicate check runs even when other failures were found. `outro` receives the other
    // record's prontuário, which is appended to the message.
    if (consultas.PacienteDuplicado(d.qev.trimmed(), d.nome.trimmed(), d.nascimento, outro, d.prontuario.trimmed(),
                                    d.cep.trimmed(), d.sexo))
        add(C::Prontuario, QStringLiteral(") PACIENTE JÁ CADASTRADO COM OUTRO PRONTUÁRIO - ") + outro);
    return f;
}

// `classe` comes from db::ClassificarErroBanco. Any class not listed gets the generic message.
QString MensagemGravacaoPaciente(int classe)
{
    switch (classe) {
    case db::ErroObrigatorio: return QStringLiteral("INFORMAÇÕES OBRIGATÓRIAS NÃO FORAM PREENCHIDAS!");
    case db::ErroChaveDuplicada: return QStringLiteral("PACIENTE JÁ CADASTRADO!");
    case db::ErroChaveEstrangeira: return QStringLiteral("NÃO FOI POSSÍVEL EXCLUIR O REGISTRO!");
    case db::ErroRegistroAlterado:
        return QStringLiteral("O REGISTRO FOI MODIFICADO OU ALTERADO POR OUTRO USUÁRIO!\r\n"
                              "O SISTEMA ATUALIZARÁ OS DADOS PARA POSSÍVEL CORREÇÃO.");
    default: return QStringLiteral("HOUVE UM ERRO QUE NÃO FOI PREVISTO PELO SISTEMA!");
    }
}

QString MensagemExclusaoPaciente(int classe)
{
    switch (classe) {
    case db::ErroObrigatorio: return QStringLiteral("INFORMAÇÕES OBRIGATÓRIAS NÃO FORAM PREENCHIDAS!");
    case db::ErroChaveEstrangeira:
        return QStringLiteral("NÃO FOI POSSÍVEL EXCLUIR O REGISTRO!\r\nPOIS ESTÁ VINCLUADO A OUTRO DADO.");
    case db::ErroRegistroAlterado:
        return QStringLiteral("O REGITRO FOI MODIFICADO OU ALTERADO POR OUTRO USUÁRIO!\r\n"
                              "O SISTEMA ATUALIZARÁ OS DADOS PARA POSSÍVEL CORREÇÃO.");
    default: return QStringLiteral("HOUVE UM ERRO QUE NÃO FOI PREVISTO PELO SISTEMA!");
    }
}

// Nome breaks out of the switch to the final return, so the name column is also the fallback.
QString ColunaCriterio(CriterioPaciente criterio)
{
    switch (criterio) {
    case CriterioPaciente::Prontuario: return QStringLiteral("NU_PRONTUARIO");
    case CriterioPaciente::Qev: return QStringLiteral("NU_QEV");
    case CriterioPaciente::Nome: break;
    }
    return QStringLiteral("NO_PACIENTE");
}

// The list reads kLote rows per batch and shows these four columns.
CadastroPaciente::CadastroPaciente(db::Connection& principal, db::Connection& tabs)
    : principal_(principal), consultas_(tabs, principal), lista_(std::make_unique<db::QueryModel>(principal, kLote)),
      copia_(db::CopiaPaciente(principal))
{
    lista_->setColumns({{QStringLiteral("PRONTUÁRIO"), QStringLiteral("NU_PRONTUARIO"), {}, {}},
                        {QStringLiteral("QEV"), QStringLiteral("NU_QEV"), {}, {}},
                        {QStringLiteral("NOME DO PACIENTE"), QStringLiteral("NO_PACIENTE"), {}, {}},
                        {QStringLiteral("DATA NASC"), QStringLiteral("DT_NASCIMENTO"), {}, {}}});
}

CadastroPaciente::~CadastroPaciente() = default;

// Accents are removed and the text trimmed before searching. An empty search clears the filter, so
// Carregar lists the whole table. The current order is kept either way.
void CadastroPaciente::Pesquisar(CriterioPaciente criterio, const QString& texto)
{
    const QString procurado = UFuncoes::RemoverAcentos(texto).trimmed();
    if (procurado.isEmpty()) {
        LimparCondicao();
    } else {
        condicao_ = db::ContemSemAcento(ColunaCriterio(criterio), QStringLiteral("TEXTO"));
        parametros_ = {{QStringLiteral("TEXTO"), procurado}};
    }
    Carregar();
}

void CadastroPaciente::LimparCondicao()
{
    condicao_.clear();
    parametros_.clear();
}

void CadastroPaciente::DefinirOrdem(CriterioPaciente criterio)
{
    ordem_ = ColunaCriterio(criterio);
}

// With no filter and no order, the statement is kBase alone.
void CadastroPaciente::Carregar()
{
    QString sql = kBase;
    if (!condicao_.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicao_;
    if (!ordem_.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + ordem_;
    lista_->run(sql, parametros_);
}

// Pending edits are dropped first. The list then shows every patient, ordered by name.
void CadastroPaciente::Localizar()
{
    Descartar();
    LimparCondicao();
    ordem_ = ColunaCriterio(CriterioPaciente::Nome);
    Carregar();
}

QString CadastroPaciente::Instrucao() const
{
    return lista_->statement();
}

int CadastroPaciente::Linhas() const
{
    return lista_->rowCount();
}

// An empty list gives an empty prontuário. An out-of-range row is clamped: -1 reads row 0, and 500
// in a list of 10 reads row 9.
QString CadastroPaciente::ProntuarioDaLinha(int linha) const
{
    if (lista_->rowCount() == 0)
        return {};
    return lista_->row(qBound(0, linha, lista_->rowCount() - 1))[QStringLiteral("NU_PRONTUARIO")].toString();
}

// Opens the copy on the patient columns with the NULL-prontuário filter, so it is ready for
// append.
void CadastroPaciente::copiaVazia()
{
    copia_->setStatement(kBase + QStringLiteral(" WHERE NU_PRONTUARIO IS NULL"));
    copia_->open();
}

// The list is reloaded with the same NULL-prontuário filter while a new patient is typed.
void CadastroPaciente::Novo()
{
    condicao_ = QStringLiteral("NU_PRONTUARIO IS NULL");
    parametros_.clear();
    Carregar();
    copiaVazia();
    copia_->append();
}

// Returns false when the list is empty or when the row's prontuário is no longer stored. The copy
// is then left without the patient.
bool CadastroPaciente::Alterar(int linha)
{
    if (lista_->rowCount() == 0)
        return false;
    recarregarProntuario(ProntuarioDaLinha(linha));
    if (copia_->rowCount() == 0)
        return false;
    copia_->edit();
    return true;
}

// For a stored number, the copy holds that patient but is not in edit; SubstituirExistente puts it
// in edit. For a free number, a new row is started with the number already set.
CadastroPaciente::Prontuario CadastroPaciente::LocalizarProntuario(const QString& prontuario)
{
    recarregarProntuario(prontuario);
    if (copia_->rowCount() > 0)
        return Prontuario::Existente;
    NovoComNumero(prontuario);
    return Prontuario::Livre;
}

void CadastroPaciente::SubstituirExistente()
{
    copia_->edit();
}

// The copy is reopened on the empty statement only when it has no rows. Otherwise the new row is
// appended to what it holds.
void CadastroPaciente::NovoComNumero(const QString& prontuario)
{
    if (copia_->rowCount() == 0)
        copiaVazia();
    copia_->append();
    copia_->setValue(QStringLiteral("NU_PRONTUARIO"), prontuario);
}

void CadastroPaciente::recarregarProntuario(const QString& prontuario)
{
    copia_->setStatement(kBase + QStringLiteral(" WHERE NU_PRONTUARIO = :PRONT"), {{QStringLiteral("PRONT"), prontuario}});
    copia_->open();
}

// A null or invalid birth date is shown as an empty text.
DadosPaciente CadastroPaciente::Dados() const
{
    if (copia_->currentRow() < 0)
        return {};
    const auto t = [this](const char* coluna) { return copia_->text(QLatin1String(coluna)); };
    const QDate nascimento = copia_->value(QStringLiteral("DT_NASCIMENTO")).toDate();
    return {t("NU_PRONTUARIO"), t("NU_QEV"),         t("NO_PACIENTE"),
            nascimento.isValid() ? nascimento.toString(kFormatoData) : QString(),
            t("TP_SEXO"),       t("DS_LOGRADOURO"),  t("NU_LOGRADOURO"),
            t("DS_COMPLEMENTO"), t("CO_CEP"),        t("CO_MUNICIPIO"),
            t("SG_UF")};
}

// Does nothing until the copy has been opened once.
void CadastroPaciente::Descartar()
{
    if (!copia_->isOpen())
        return;
    copia_->cancel();
    copia_->cancelUpdates();
}

// A row is appended when there is none. Edit then runs in both cases before the fields are set.
void CadastroPaciente::escrever(const DadosPaciente& d)
{
    if (copia_->currentRow() < 0)
        copia_->append();
    copia_->edit();
    const auto set = [this](const char* coluna, const QString& valor) {
        copia_->setValue(QLatin1String(coluna), db::Value::textOrNull(valor.trimmed()));
    };
    set("NU_PRONTUARIO", d.prontuario);
    set("NU_QEV", d.qev);
    set("NO_PACIENTE", d.nome);
    // Text that does not parse as dd/MM/yyyy is stored as NULL. ValidarPaciente has already
    // refused such a date before a save gets here.
    const QDate nascimento = QDate::fromString(d.nascimento.trimmed(), kFormatoData);
    copia_->setValue(QStringLiteral("DT_NASCIMENTO"), nascimento.isValid() ? db::Value(nascimento) : db::Value());
    copia_->setText(QStringLiteral("TP_SEXO"), d.sexo.trimmed());
    set("DS_LOGRADOURO", d.logradouro);
    set("NU_LOGRADOURO", d.numero);
    set("DS_COMPLEMENTO", d.complemento);
    set("CO_CEP", d.cep);
    set("CO_MUNICIPIO", d.municipio);
    set("SG_UF", d.uf);
}

CadastroPaciente::Resultado CadastroPaciente::Gravar(const DadosPaciente& dados)
{
    Resultado r;
    r.falhas = ValidarPaciente(consultas_, dados);
    if (!r.falhas.vazia()) {
        r.situacao = Resultado::Invalido;
        return r;
    }
    try {
        // With a closed copy or no current row, the stored patient with this prontuário is
        // reloaded and edited. A save of an existing number then changes that row instead of
        // appending a second one.
        if (!copia_->isOpen() || copia_->currentRow() < 0) {
            recarregarProntuario(dados.prontuario.trimmed());
            if (copia_->rowCount() > 0)
                copia_->edit();
        }
        escrever(dados);
        copia_->post();
        copia_->applyRetaining(principal_.transaction());
    } catch (const db::Error& e) {
        r.situacao = Resultado::Falhou;
        // The class decides both the message and how the copy is restored below.
        r.classe = db::ClassificarErroBanco(e.text());
        r.mensagem = MensagemGravacaoPaciente(r.classe);
        if (r.classe == db::ErroRegistroAlterado) {
            // What is stored now becomes current, the list shows that patient; a patient removed
            // meanwhile is entered again with what was typed.
            condicao_ = QStringLiteral("NU_PRONTUARIO = :PRONT");
            parametros_ = {{QStringLiteral("PRONT"), dados.prontuario.trimmed()}};
            Carregar();
            recarregarProntuario(dados.prontuario.trimmed());
            if (copia_->rowCount() > 0)
                copia_->edit();
            else
                escrever(dados);
        } else if (copia_->currentRow() >= 0) {
            copia_->edit();
        }
        return r;
    }
    // The saved row stays current in the copy. The window goes on with Novo and an import with the
    // next patient: reading the whole list again here made every save as slow as the table is long.
    LimparCondicao();
    return r;
}

QString CadastroPaciente::ImpedimentoExclusao(int linha)
{
    const QString prontuario = ProntuarioDaLinha(linha);
    // Any attendance for the prontuário blocks the deletion, so no database change is tried.
    if (consultas_.Principal().exists(QStringLiteral("SELECT FIRST 1 1 FROM TB_ATENDIMENTO WHERE NU_PRONTUARIO = :PRONT"),
                                      {{QStringLiteral("PRONT"), prontuario}}))
        return QStringLiteral("NÃO FOI POSSÍVEL EXCLUIR O REGISTRO!\r\nEXISTE ATENDIMENTO PARA O PRONTUÁRIO!");
    return {};
}

CadastroPaciente::Resultado CadastroPaciente::Excluir(int linha)
{
    Resultado r;
    r.mensagem = ImpedimentoExclusao(linha);
    if (!r.mensagem.isEmpty()) {
        r.situacao = Resultado::Recusado;
        return r;
    }
    try {
        // The patient as stored now must still be the one the list shows: a patient removed or
        // changed elsewhere since the list was read is not deleted.
        recarregarProntuario(ProntuarioDaLinha(linha));
        // The stored row is compared value by value with the list row, clamped the same way as
        // ProntuarioDaLinha. A missing or differing row throws RegistroAlterado, which is reported
        // through the same classification as a database error.
        if (copia_->rowCount() == 0 || copia_->row(0).values() != lista_->row(qBound(0, linha, lista_->rowCount() - 1)).values())
            throw db::Error(db::RegistroAlterado);
        copia_->remove();
        copia_->applyRetaining(principal_.transaction());
    } catch (const db::Error& e) {
        r.situacao = Resultado::Falhou;
        r.classe = db::ClassificarErroBanco(e.text());
        r.mensagem = MensagemExclusaoPaciente(r.classe);
        // Drops the pending removal, so a later apply does not delete the row.
        copia_->cancelUpdates();
        if (r.classe == db::ErroRegistroAlterado)
            Carregar(); // show what is stored now
        return r;
    }
    // After a deletion the list shows every patient again, in the current order.
    LimparCondicao();
    Carregar();
    return r;
}
