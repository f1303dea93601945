/*
 * Turns a search criterion and its typed value into SQL conditions, parameters and a warning
 * (MontarFiltro), then runs the search. Pesquisar stores that filter and adds the kind parameter,
 * and executar loads the rows into a model that reads in batches and asks for the total with a
 * separate COUNT. Ordenar and Repetir run again with the stored conditions, and only Limpar resets
 * them together with the order. For individual records a second model lists every record of the
 * selected row's patient. Reference names for calculated columns are read once per code and
 * cached.
 */
#include "care/PesquisaAtendimento.h"

#include "care/AtendimentoConsolidado.h"
#include "rules/Convencoes.h"
#include "data/PreparedStatements.h"
#include "editing/QueryModel.h"

#include <QDate>

#include <algorithm>

namespace {

// A screenful and some; the grid reads further batches as it is scrolled.
constexpr int kLote = 100;

const QString kBaseIndividual = QStringLiteral(
    "SELECT A.*, P.NO_PACIENTE, P.NU_QEV FROM TB_ATENDIMENTO A JOIN TB_PACIENTE P ON A.NU_PRONTUARIO = P.NU_PRONTUARIO");
// Each count uses the same joins as its base query, so the count and the rows agree.
const QString kContagemIndividual =
    QStringLiteral("SELECT COUNT(*) FROM TB_ATENDIMENTO A JOIN TB_PACIENTE P ON A.NU_PRONTUARIO = P.NU_PRONTUARIO");
// The same rows led by the patients (the kind's condition on A keeps it an inner join): in name
// order the first rows come off the patients' name index without sorting every record first.
const QString kBasePeloPaciente = QStringLiteral("SELECT A.*, P.NO_PACIENTE, P.NU_QEV FROM TB_PACIENTE P"
                                                 " LEFT JOIN TB_ATENDIMENTO A ON A.NU_PRONTUARIO = P.NU_PRONTUARIO");
const QString kContagemPeloPaciente = QStringLiteral(
    "SELECT COUNT(*) FROM TB_PACIENTE P LEFT JOIN TB_ATENDIMENTO A ON A.NU_PRONTUARIO = P.NU_PRONTUARIO");
// Every record of the kind: both tables read once and matched by hashing (the expressions keep the
// keys' indexes out), rather than one index probe per record.
const QString kContagemTodos = QStringLiteral(
    "SELECT COUNT(*) FROM TB_ATENDIMENTO A JOIN TB_PACIENTE P ON A.NU_PRONTUARIO || '' = P.NU_PRONTUARIO || ''");
// Consolidated records carry no patient, so they are read without a join.
const QString kBaseConsolidado = QStringLiteral("SELECT A.* FROM TB_ATENDIMENTO A");
const QString kContagemConsolidado = QStringLiteral("SELECT COUNT(*) FROM TB_ATENDIMENTO A");

// A value with nothing left after punctuation is removed and trimmed counts as blank, so an input
// that holds only separators warns as empty.
bool branco(const QString& t)
{
    return UFuncoes::RemoverPontuacao(t).trimmed().isEmpty();
}

// The empty-field warnings leave valido as it is, while the invalid-value cases also clear it.
UFuncoes::Aviso avisoVazio(const QString& texto)
{
    return {texto};
}

QString exibirData(const db::Value& v)
{
    return v.isNull() ? QString() : v.toString();
}

// The column an order names: the patient's name lives in the patient table.
QString expressaoOrdem(const QString& campo)
{
    // For example "NO_PACIENTE" becomes "P.NO_PACIENTE" and "DT_CMPT" becomes "A.DT_CMPT".
    return campo == u"NO_PACIENTE" || campo == u"NU_QEV" ? QStringLiteral("P.") + campo : QStringLiteral("A.") + campo;
}

// A blank date adds only a warning. An invalid date also marks the filter invalid. A valid one
// adds an equality on the column, with the trimmed text parsed as dd/MM/yyyy.
void dataCriterio(FiltroPesquisa& f, const QString& coluna, const QString& valor, const QString& vazio)
{
    if (branco(valor)) {
        f.aviso = avisoVazio(vazio);
        return;
    }
    if (!UFuncoes::ValidarData(valor.trimmed())) {
        f.aviso = {QStringLiteral("DATA INVÁLIDA!")};
        f.valido = false;
        return;
    }
    f.condicoes << coluna + QStringLiteral(" = :DATA");
    f.params.emplace_back(QStringLiteral("DATA"), QDate::fromString(valor.trimmed(), QStringLiteral("dd/MM/yyyy")));
}

// A competence typed as month and year: empty tells `vazio` (when given), a month 13 stops.
bool competenciaCriterio(FiltroPesquisa& f, const QString& valor, const QString& vazio)
{
    // When the competence is blank and vazio is empty, no warning and no condition are added. The
    // consolidated "Competência" passes an empty vazio, so a blank entry lists every record of the
    // kind.
    if (branco(valor)) {
        if (!vazio.isEmpty())
            f.aviso = avisoVazio(vazio);
        return false;
    }
    // An empty result from CompetenciaDigitada means the typed text is not a valid competence.
    const QString cmpt = CompetenciaDigitada(valor);
    if (cmpt.isEmpty()) {
        f.aviso = {QStringLiteral("COMPETÊNCIA INVÁLIDA!"), QStringLiteral("ATENÇÃO")};
        f.valido = false;
        return false;
    }
    f.condicoes << QStringLiteral("A.DT_CMPT = :CMPT");
    f.params.emplace_back(QStringLiteral("CMPT"), cmpt);
    // Returning true lets the "Status" criterion add its own condition only when a competence was
    // given.
    return true;
}

void igual(FiltroPesquisa& f, const QString& coluna, const QString& nome, const QString& valor, const QString& vazio)
{
    // Only whitespace counts as empty here, unlike branco, so punctuation alone still becomes a
    // value.
    if (valor.trimmed().isEmpty()) {
        f.aviso = avisoVazio(vazio);
        return;
    }
    f.condicoes << QStringLiteral("%1 = :%2").arg(coluna, nome);
    f.params.emplace_back(nome, valor.trimmed());
}

void procedimentoCriterio(FiltroPesquisa& f, const QString& valor)
{
    if (valor.trimmed().isEmpty()) {
        f.aviso = avisoVazio(QStringLiteral("PROCEDIMENTO NÃO PREENCHIDO!"));
        return;
    }
    // The beginning of a code finds every code it begins ("0301" lists the whole sub-group).
    f.condicoes << QStringLiteral("A.CO_PROCEDIMENTO STARTING WITH :PROC");
    f.params.emplace_back(QStringLiteral("PROC"), valor.trimmed());
}

void numeroCriterio(FiltroPesquisa& f, const QString& valor)
{
    const QString t = valor.trimmed();
    if (t.isEmpty()) {
        f.aviso = avisoVazio(QStringLiteral("Nº DO ATENDIMENTO NÃO PREENCHIDO!"));
        return;
    }
    bool ok = false;
    // Text that is not a number, zero, a negative number and anything above 2147483647 (the
    // largest signed 32-bit value) are all invalid. For example "abc", "0" and "3000000000" are
    // each rejected.
    const qint64 n = t.toLongLong(&ok);
    if (!ok || n <= 0 || n > 2147483647) {
        f.aviso = {QStringLiteral("Nº DO ATENDIMENTO INVÁLIDO!")};
        f.valido = false;
        return;
    }
    f.condicoes << QStringLiteral("A.SQ_ATENDIMENTO = :SQ");
    f.params.emplace_back(QStringLiteral("SQ"), n);
}

} // namespace

// Individual records offer nine criteria and consolidated records seven, and each list starts with
// "(Sem Seleção)".
QStringList ItensCriterio(TipoAtendimento tipo)
{
    if (tipo == TipoAtendimento::Individual)
        return {QStringLiteral("(Sem Seleção)"), QStringLiteral("Data da Admissão"), QStringLiteral("Data da Saída"),
                QStringLiteral("Nome do Paciente"), QStringLiteral("Número do QEV"), QStringLiteral("Procedimento"),
                QStringLiteral("Prontuário"), QStringLiteral("Competência"), QStringLiteral("Nº Atendimento")};
    return {QStringLiteral("(Sem Seleção)"), QStringLiteral("Procedimento"), QStringLiteral("Fonte Remuneração"),
            QStringLiteral("Registro ANS"), QStringLiteral("Atendimento"), QStringLiteral("Competência"),
            QStringLiteral("Status")};
}

int CriterioInicial(TipoAtendimento tipo)
{
    return tipo == TipoAtendimento::Individual ? int(CriterioIndividual::NomePaciente)
                                               : int(CriterioConsolidado::Competencia);
}

// A criterion left blank or "(Sem Seleção)" adds no condition. The search then lists every record
// of the kind, and only a warning, if one was set, tells the caller.
FiltroPesquisa MontarFiltro(TipoAtendimento tipo, const CriterioPesquisa& c)
{
    FiltroPesquisa f;
    const QString& v = c.valor;
    if (tipo == TipoAtendimento::Individual) {
        switch (CriterioIndividual(c.criterio)) {
        case CriterioIndividual::SemSelecao: break;
        case CriterioIndividual::DataAdmissao:
            dataCriterio(f, QStringLiteral("A.DT_ADMISSAO"), v, QStringLiteral("DATA DA ADMISSÃO NÃO PREENCHIDA!"));
            break;
        case CriterioIndividual::DataSaida:
            dataCriterio(f, QStringLiteral("A.DT_SAIDA"), v, QStringLiteral("DATA DA SAÍDA NÃO PREENCHIDA!"));
            break;
        case CriterioIndividual::NomePaciente:
            // An empty name lists every record; accents and case do not matter, as in every name search.
            if (!v.trimmed().isEmpty()) {
                f.condicoes << db::ContemSemAcento(QStringLiteral("P.NO_PACIENTE"), QStringLiteral("NOME"));
                f.params.emplace_back(QStringLiteral("NOME"), v.trimmed());
            }
            break;
        case CriterioIndividual::Qev:
            igual(f, QStringLiteral("P.NU_QEV"), QStringLiteral("QEV"), v, QStringLiteral("NÚMERO DO QEV NÃO PREENCHIDO!"));
            break;
        case CriterioIndividual::Procedimento: procedimentoCriterio(f, v); break;
        case CriterioIndividual::Prontuario:
            // The prontuário is normalized only when it is not blank, so a blank one still reaches
            // igual's empty warning.
            igual(f, QStringLiteral("A.NU_PRONTUARIO"), QStringLiteral("PRONT"),
                  v.trimmed().isEmpty() ? v : NormalizarProntuario(v), QStringLiteral("PRONTUÁRIO NÃO PREENCHIDO!"));
            break;
        case CriterioIndividual::Competencia:
            competenciaCriterio(f, v, QStringLiteral("COMPETÊNCIA NÃO PREENCHIDA!"));
            break;
        case CriterioIndividual::NumeroAtendimento: numeroCriterio(f, v); break;
        }
        return f;
    }
    switch (CriterioConsolidado(c.criterio)) {
    case CriterioConsolidado::SemSelecao: break;
    case CriterioConsolidado::Procedimento: procedimentoCriterio(f, v); break;
    case CriterioConsolidado::FonteRemuneracao:
        igual(f, QStringLiteral("A.CO_FONTE_REMUNERACAO"), QStringLiteral("FONTE"), v,
              QStringLiteral("FONTE DE REMUNERAÇÃO NÃO PREENCHIDA!"));
        break;
    case CriterioConsolidado::RegistroAns:
        igual(f, QStringLiteral("A.CO_OPERADORA"), QStringLiteral("OPERADORA"), v,
              QStringLiteral("OPERADORA NÃO PREENCHIDA!"));
        break;
    case CriterioConsolidado::Atendimento: numeroCriterio(f, v); break;
    case CriterioConsolidado::Competencia: competenciaCriterio(f, v, {}); break;
    case CriterioConsolidado::Status:
        // The status needs a competence first. It is clamped to 0..3 and sent as text, so 5
        // becomes "3" and -1 becomes "0".
        if (competenciaCriterio(f, v, QStringLiteral("COMPETÊNCIA NÃO PREENCHIDA!"))) {
            f.condicoes << QStringLiteral("A.ST_ATENDIMENTO = :STATUS");
            f.params.emplace_back(QStringLiteral("STATUS"), QString::number(qBound(0, c.status, 3)));
        }
        break;
    }
    return f;
}

// Both models read from the principal connection in batches of kLote rows. Reference names are
// read through the tabs connection.
PesquisaAtendimento::PesquisaAtendimento(db::Connection& principal, db::Connection& tabs, TipoAtendimento tipo)
    : principal_(principal), tabs_(tabs), tipo_(tipo),
      resultado_(std::make_unique<db::QueryModel>(principal, kLote)),
      resumo_(std::make_unique<db::QueryModel>(principal, kLote)),
      referencia_(std::make_unique<db::PreparedStatements>(tabs))
{
    // A plain column: only a title and a field, with no formatter and no calculation.
    const auto coluna = [](const char* titulo, const char* campo) {
        return db::GridColumn{QString::fromUtf8(titulo), QLatin1String(campo), {}, {}};
    };
    if (tipo_ == TipoAtendimento::Individual) {
        colunas_ = {coluna("Nº Atend", "SQ_ATENDIMENTO"),
                    {QStringLiteral("CMPT"), QStringLiteral("DT_CMPT"), db::ExibirCompetencia, {}},
                    coluna("Prontuário", "NU_PRONTUARIO"),
                    coluna("Nome do Paciente", "NO_PACIENTE"),
                    {QStringLiteral("Admissão"), QStringLiteral("DT_ADMISSAO"), exibirData, {}},
                    {QStringLiteral("Saída"), QStringLiteral("DT_SAIDA"), exibirData, {}},
                    coluna("Procedimento", "CO_PROCEDIMENTO"),
                    coluna("CID", "CO_CID_PRINCIPAL"),
                    coluna("Fonte", "CO_FONTE_REMUNERACAO")};
        // "Nome Procedimento" has no field. It is worked out from the row's procedure code, so
        // Ordenar refuses to sort by it.
        resumo_->setColumns({
            {QStringLiteral("Dt.Admissão"), QStringLiteral("DT_ADMISSAO"), exibirData, {}},
            {QStringLiteral("Dt.Saída"), QStringLiteral("DT_SAIDA"), exibirData, {}},
            coluna("Procedimento", "CO_PROCEDIMENTO"),
            {QStringLiteral("Nome Procedimento"), {}, {},
             [this](const db::Row& r) { return nomeProcedimento(r["CO_PROCEDIMENTO"].toString().trimmed()); }},
            {QStringLiteral("Modalidade"), QStringLiteral("CO_MODALIDADE"), db::ExibirModalidade, {}},
            coluna("Qtde", "QT_ATENDIMENTO"),
            coluna("Motivo", "CO_MOTIVO_SAIDA"),
            coluna("Cid Princ", "CO_CID_PRINCIPAL"),
            coluna("Cid Sec", "CO_CID_SECUNDARIO"),
        });
    } else {
        colunas_ = {coluna("Nº Atend.", "SQ_ATENDIMENTO"),
                    {QStringLiteral("CMPT"), QStringLiteral("DT_CMPT"), db::ExibirCompetencia, {}},
                    coluna("PROCEDIMENTO", "CO_PROCEDIMENTO"),
                    coluna("QTD", "QT_ATENDIMENTO"),
                    coluna("FR", "CO_FONTE_REMUNERACAO"),
                    {QStringLiteral("Nome Fonte Remun."), {}, {},
                     [this](const db::Row& r) {
                         return nomeReferencia(QStringLiteral("SELECT DS_FONTE_REMUNERACAO FROM TB_FONTE_REMUNERACAO"
                                                              " WHERE CO_FONTE_REMUNERACAO = :CODIGO"),
                                               r["CO_FONTE_REMUNERACAO"].toString().trimmed(), fontes_);
                     }},
                    coluna("ANS", "CO_OPERADORA"),
                    {QStringLiteral("Nome Operadora"), {}, {}, [this](const db::Row& r) {
                         return nomeReferencia(
                             QStringLiteral("SELECT NO_OPERADORA FROM TB_OPERADORA WHERE CO_OPERADORA = :CODIGO"),
                             r["CO_OPERADORA"].toString().trimmed(), operadoras_);
                     }}};
    }
    // colunas_ is also kept apart from the model, because Ordem, Ordenar and TituloOrdenado index
    // into it.
    resultado_->setColumns(colunas_);
}

PesquisaAtendimento::~PesquisaAtendimento() = default;

// An empty code returns an empty name without a query. A code with no row caches an empty name, so
// it is not asked for again. A database error returns an empty name without caching it, so a later
// row tries the code again.
QString PesquisaAtendimento::nomeReferencia(const QString& sql, const QString& codigo, QHash<QString, QString>& cache)
{
    if (codigo.isEmpty())
        return {};
    if (const auto achado = cache.constFind(codigo); achado != cache.constEnd())
        return *achado;
    QString nome;
    try {
        if (const std::optional<db::Row> l = referencia_->first(sql, {{QStringLiteral("CODIGO"), codigo}}))
            nome = l->at(0).toString().trimmed();
    } catch (const db::Error&) {
        return {}; // only a caption: the grid still shows the code
    }
    cache.insert(codigo, nome);
    return nome;
}

QString PesquisaAtendimento::nomeProcedimento(const QString& codigo)
{
    // When a procedure has several rows, the one with the latest CMPT_INICIAL gives the name.
    return nomeReferencia(QStringLiteral("SELECT FIRST 1 NO_PROCEDIMENTO FROM TB_PROCEDIMENTO WHERE CO_PROCEDIMENTO = :CODIGO"
                                         " ORDER BY CMPT_INICIAL DESC"),
                          codigo, procedimentos_);
}

QString PesquisaAtendimento::Condicao() const
{
    // The kind condition always comes first, so the WHERE clause is never empty. For example, a
    // procedure search gives "A.TP_ATENDIMENTO = :TIPO AND A.CO_PROCEDIMENTO STARTING WITH :PROC".
    // The TIPO parameter is added by Pesquisar.
    QStringList todas{QStringLiteral("A.TP_ATENDIMENTO = :TIPO")};
    todas << condicoes_;
    return todas.join(QStringLiteral(" AND "));
}

QString PesquisaAtendimento::Ordem() const
{
    // The record number last, so that rows of equal values keep one order from batch to batch.
    if (colunaOrdenada_ < 0) {
        if (tipo_ == TipoAtendimento::Consolidado)
            return QStringLiteral("A.SQ_ATENDIMENTO");
        // Without conditions the order is the name index's own (a patient's records then come in
        // the order of the prontuário index), so nothing is sorted before the first rows show.
        return condicoes_.isEmpty() ? QStringLiteral("P.NO_PACIENTE, P.NU_PRONTUARIO")
                                    : QStringLiteral("P.NO_PACIENTE, A.SQ_ATENDIMENTO");
    }
    // Sorting "Prontuário" descending gives "A.NU_PRONTUARIO DESC, A.SQ_ATENDIMENTO DESC". Sorting
    // by the record number itself adds no second key.
    const QString campo = colunas_[size_t(colunaOrdenada_)].field;
    const QString direcao = direcoes_.value(colunaOrdenada_) ? QStringLiteral(" DESC") : QString();
    QString ordem = expressaoOrdem(campo) + direcao;
    if (campo != u"SQ_ATENDIMENTO")
        ordem += QStringLiteral(", A.SQ_ATENDIMENTO") + direcao;
    return ordem;
}

void PesquisaAtendimento::Pesquisar(const FiltroPesquisa& filtro)
{
    // A new search replaces the conditions but keeps the chosen column and direction; only Limpar
    // resets them.
    condicoes_ = filtro.condicoes;
    params_ = filtro.params;
    params_.emplace_back(QStringLiteral("TIPO"), tipo_ == TipoAtendimento::Individual ? QStringLiteral("I")
                                                                                      : QStringLiteral("C"));
    pesquisado_ = true;
    executar();
}

void PesquisaAtendimento::Repetir()
{
    // Before the first Pesquisar, or after Limpar, nothing runs.
    if (pesquisado_)
        executar();
}

void PesquisaAtendimento::executar()
{
    const bool individual = tipo_ == TipoAtendimento::Individual;
    const QString onde = QStringLiteral(" WHERE ") + Condicao();
    // The count is zeroed before the queries, so it reads 0 if either query throws. The summary is
    // cleared because the current row no longer belongs to it.
    encontrados_ = 0;
    resumo_->clear();
    // Conditions on the patient alone (or none) are answered from the patients' side.
    const bool peloPaciente = individual && std::all_of(condicoes_.begin(), condicoes_.end(),
                                                        [](const QString& c) { return c.startsWith(u"P."); });
    const QString& base = !individual ? kBaseConsolidado : peloPaciente ? kBasePeloPaciente : kBaseIndividual;
    // Consolidated searches use their own count. Individual searches with a condition on A use the
    // individual count. With no conditions at all they use kContagemTodos, and with patient
    // conditions only they use kContagemPeloPaciente.
    const QString& contagem = !individual          ? kContagemConsolidado
                              : !peloPaciente      ? kContagemIndividual
                              : condicoes_.isEmpty() ? kContagemTodos
                                                     : kContagemPeloPaciente;
    // The rows and the count share the same WHERE clause and parameters. In the patients-first
    // base the TIPO condition on A drops patients that have no records.
    resultado_->run(base + onde + QStringLiteral(" ORDER BY ") + Ordem(), params_);
    // The count is asked of the database: the grid reads only what it shows.
    encontrados_ = principal_.selectValue(contagem + onde, params_).toInt();
}

void PesquisaAtendimento::Limpar()
{
    resultado_->clear();
    resumo_->clear();
    condicoes_.clear();
    params_.clear();
    pesquisado_ = false;
    encontrados_ = 0;
    direcoes_.clear();
    colunaOrdenada_ = -1;
}

bool PesquisaAtendimento::Ordenar(int coluna)
{
    // Out-of-range columns, calculated columns (they have no field) and an empty result are
    // refused with false, leaving the order unchanged.
    if (coluna < 0 || coluna >= int(colunas_.size()) || colunas_[size_t(coluna)].isCalculated()
        || resultado_->rowCount() == 0)
        return false;
    // Clicking the current column flips its direction. Another column reuses its last direction,
    // or ascending the first time: column 2 goes ascending, column 2 again goes descending, column
    // 3 goes ascending, and back on column 2 it is descending.
    if (coluna == colunaOrdenada_)
        direcoes_[coluna] = !direcoes_.value(coluna);
    else if (!direcoes_.contains(coluna))
        direcoes_[coluna] = false;
    colunaOrdenada_ = coluna;
    executar();
    return true;
}

QString PesquisaAtendimento::TituloOrdenado() const
{
    // With no column chosen, individual searches report the patient's name as the order and
    // consolidated searches report an empty title.
    if (colunaOrdenada_ < 0)
        return tipo_ == TipoAtendimento::Individual ? QStringLiteral("NOME DO PACIENTE") : QString();
    return colunas_[size_t(colunaOrdenada_)].title;
}

qint64 PesquisaAtendimento::NumeroDaLinha(int linha) const
{
    if (linha < 0 || linha >= resultado_->rowCount())
        return 0;
    // A row outside the result gives 0.
    return resultado_->row(linha)["SQ_ATENDIMENTO"].toInt();
}

bool PesquisaAtendimento::ComErros(int linha) const
{
    if (linha < 0 || linha >= resultado_->rowCount())
        return false;
    static const QString status = QStringLiteral("ST_ATENDIMENTO");
    const db::Row& r = resultado_->row(linha);
    // Only a row that has ST_ATENDIMENTO with the value "1" counts as having errors.
    return r.contains(status) && r[status].toString() == u"1";
}

void PesquisaAtendimento::MostrarResumo(int linha)
{
    // Consolidated records have no summary. For individual records, a row outside the result
    // clears the summary.
    if (tipo_ != TipoAtendimento::Individual)
        return;
    if (linha < 0 || linha >= resultado_->rowCount()) {
        resumo_->clear();
        return;
    }
    // Lists every record with the selected row's prontuário, with no condition on the kind,
    // ordered by admission and then by record number.
    resumo_->run(QStringLiteral("SELECT DT_ADMISSAO, DT_SAIDA, CO_PROCEDIMENTO, CO_MODALIDADE, QT_ATENDIMENTO,"
                                " CO_MOTIVO_SAIDA, CO_CID_PRINCIPAL, CO_CID_SECUNDARIO FROM TB_ATENDIMENTO"
                                " WHERE NU_PRONTUARIO = :NU_PRONTUARIO ORDER BY DT_ADMISSAO, SQ_ATENDIMENTO"),
                 {{QStringLiteral("NU_PRONTUARIO"), resultado_->row(linha)["NU_PRONTUARIO"]}});
}
