/*
 * Turns care records into the columns of TB_ATENDIMENTO, writes them with their patient and
 * live-birth rows, reads them back into entry-page values, and deletes them. Both save paths first
 * validate through the rules object and write only when its error list is empty. The columns are
 * computed before the transaction, so the lambda given to runRetaining only writes. Any exception
 * in validation or writing ends in falhou, which turns it into a ResultadoGravacao carrying a
 * warning. Individual and consolidated records share the table, told apart by TP_ATENDIMENTO "I"
 * or "C", and new ones are numbered from the GEN_ATENDIMENTO_SEQ generator.
 */
#include "care/CadastroAtendimento.h"

#include "rules/Convencoes.h"
#include "data/DbError.h"

#include <QDate>

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// Trims before handing the text to textOrNull, so spaces typed around a value are not stored.
db::Value texto(const QString& t)
{
    return db::Value::textOrNull(t.trimmed());
}

// A half-typed date, or one with spaces in place of digits, is no valid dd/MM/yyyy date and is
// written as null.
db::Value dataDe(const QString& t)
{
    const QDate d = QDate::fromString(t.trimmed(), kFormatoData);
    return d.isValid() ? db::Value(d) : db::Value();
}

// An empty or non-numeric text is written as 0, not as null: "" and "12a" both give 0, while "12"
// gives 12.
db::Value inteiro(const QString& t)
{
    bool ok = false;
    const qint64 n = t.trimmed().toLongLong(&ok);
    return ok ? db::Value(n) : db::Value(0);
}

// Null or an invalid stored date gives empty text, which is what an untouched date field holds.
QString dataTexto(const db::Value& v)
{
    const QDate d = v.toDate();
    return v.isNull() || !d.isValid() ? QString() : d.toString(kFormatoData);
}

// The columns of a care record a save writes, in one order for INSERT and UPDATE alike.
const QStringList& colunasGravadas()
{
    // Every save binds all these columns, each starting at null. An UPDATE therefore also clears
    // any column a record no longer fills, such as the discharge of a hospital record whose
    // discharge date was removed.
    static const QStringList c{
        "DT_CMPT",         "NU_PRONTUARIO",   "DT_ADMISSAO",      "CO_PROCEDIMENTO",   "DS_PROCEDIMENTO_GENERICO",
        "CO_MODALIDADE",   "QT_ATENDIMENTO",  "CO_CID_PRINCIPAL", "CO_CID_SECUNDARIO", "CO_FONTE_REMUNERACAO",
        "NU_CNPJ_FONTE_REMUNERACAO", "NU_TISS", "CO_OPERADORA",   "NU_CNPJ",           "CO_BENEFICIARIO",
        "DT_SAIDA",        "QT_DIAS",         "CO_MOTIVO_SAIDA",  "NU_DOCUMENTO_OBITO", "QT_REGISTRO_CIVIL",
        "TP_ZYV",          "ST_ATENDIMENTO",  "TP_INFORMACAO"};
    return c;
}

// Sets an existing name in place and appends only an unknown one, so the order of colunasGravadas
// is kept and no column is bound twice.
void definir(db::Params& p, const QString& coluna, const db::Value& valor)
{
    for (auto& [nome, v] : p) {
        if (nome == coluna) {
            v = valor;
            return;
        }
    }
    p.emplace_back(coluna, valor);
}

} // namespace

db::Params ColunasIndividual(const DadosAtendimento& a, const QString& tipoZyv)
{
    // Only modality "02" keeps its own discharge values; every other modality is written as an
    // ambulatory completion.
    const bool hospitalar = a.modalidade.trimmed() == u"02";
    const bool comSaida = DataPreenchida(a.saida);
    const QStringList dnvs = DnvsGravadas(a);

    db::Params p;
    for (const QString& c : colunasGravadas())
        p.emplace_back(c, db::Value());
    // The competence follows the discharge date when one is typed and the admission otherwise:
    // "10/03/2024" gives "202403".
    definir(p, "DT_CMPT", CompetenciaDoTexto(comSaida ? a.saida : a.admissao));
    definir(p, "NU_PRONTUARIO", texto(a.paciente.prontuario));
    definir(p, "DT_ADMISSAO", dataDe(a.admissao));
    definir(p, "CO_PROCEDIMENTO", a.procedimento.trimmed());
    // When the procedure type is "S", the generic description is written as null, whatever was
    // typed.
    definir(p, "DS_PROCEDIMENTO_GENERICO", tipoZyv == u"S" ? db::Value() : texto(a.descricaoGenerico));
    definir(p, "CO_MODALIDADE", texto(a.modalidade));
    definir(p, "QT_ATENDIMENTO", inteiro(a.quantidade));
    definir(p, "CO_CID_PRINCIPAL", texto(a.cidPrincipal));
    definir(p, "CO_CID_SECUNDARIO", texto(a.cidSecundario));
    definir(p, "CO_FONTE_REMUNERACAO", texto(a.fonte));
    definir(p, "NU_CNPJ_FONTE_REMUNERACAO", texto(a.cnpjFonte));
    definir(p, "NU_TISS", texto(a.tiss));
    definir(p, "CO_OPERADORA", texto(a.operadora));
    definir(p, "NU_CNPJ", texto(a.cnpjOperadora));
    definir(p, "CO_BENEFICIARIO", texto(a.beneficiario));
    // Ambulatory: the discharge equals the admission, with no UTI days and reason "18", regardless
    // of what the fields hold.
    if (!hospitalar) {
        definir(p, "DT_SAIDA", dataDe(a.admissao));
        definir(p, "QT_DIAS", 0);
        definir(p, "CO_MOTIVO_SAIDA", QStringLiteral("18"));
    } else if (comSaida) {
        definir(p, "DT_SAIDA", dataDe(a.saida));
        definir(p, "QT_DIAS", inteiro(a.diasUti));
        definir(p, "CO_MOTIVO_SAIDA", texto(a.motivoSaida));
        definir(p, "NU_DOCUMENTO_OBITO", texto(a.documentoObito));
    } else {
        definir(p, "QT_DIAS", 0);
        definir(p, "NU_DOCUMENTO_OBITO", texto(a.documentoObito));
    }
    // Counts only the non-blank DNVs of a childbirth procedure; other procedures write 0.
    definir(p, "QT_REGISTRO_CIVIL", int(dnvs.size()));
    definir(p, "TP_ZYV", tipoZyv);
    definir(p, "ST_ATENDIMENTO", QStringLiteral("0"));
    definir(p, "TP_INFORMACAO", QStringLiteral("D"));
    return p;
}

// Fills only competence, procedure, quantity, source and operator; patient, dates and CIDs stay
// null. TP_ZYV is "N" when a generic procedure exists for the code and "S" otherwise.
db::Params ColunasConsolidado(const DadosConsolidado& c, bool generico)
{
    db::Params p;
    for (const QString& coluna : colunasGravadas())
        p.emplace_back(coluna, db::Value());
    definir(p, "DT_CMPT", CompetenciaDigitada(c.competencia));
    definir(p, "CO_PROCEDIMENTO", c.procedimento.trimmed());
    definir(p, "QT_ATENDIMENTO", inteiro(c.quantidade));
    definir(p, "CO_FONTE_REMUNERACAO", texto(c.fonte));
    definir(p, "CO_OPERADORA", texto(c.operadora));
    definir(p, "TP_ZYV", generico ? QStringLiteral("N") : QStringLiteral("S"));
    definir(p, "ST_ATENDIMENTO", QStringLiteral("0"));
    definir(p, "TP_INFORMACAO", QStringLiteral("D"));
    return p;
}

QStringList DnvsGravadas(const DadosAtendimento& a)
{
    QStringList dnvs;
    // Blank slots are dropped, so the numbers close up: slots "A", blank, "B" are stored as
    // registers 1 and 2.
    if (!ProcedimentoDeParto(a.procedimento))
        return dnvs;
    for (const QString& d : a.dnv)
        if (!d.trimmed().isEmpty())
            dnvs << d.trimmed();
    return dnvs;
}

// consultas_ is given both connections, tabs first; the writer and the generator use principal.
CadastroAtendimento::CadastroAtendimento(db::Connection& principal, db::Connection& tabs)
    : principal_(principal), consultas_(tabs, principal), escrita_(principal),
      gerador_(principal, QStringLiteral("GEN_ATENDIMENTO_SEQ"))
{
}

// The error class comes from db::ClassificarErroBanco. A duplicate key shows the caller's own
// text, and anything unclassified is shown as an error rather than a warning.
UFuncoes::Aviso CadastroAtendimento::AvisoFalha(int classe, const QString& chaveDuplicada)
{
    switch (classe) {
    case db::ErroObrigatorio: return {QStringLiteral("INFORMAÇÕES OBRIGATÓRIAS NÃO FORAM PREENCHIDAS!")};
    case db::ErroChaveDuplicada: return {chaveDuplicada};
    case db::ErroChaveEstrangeira: return {QStringLiteral("NÃO FOI POSSÍVEL EXCLUIR O REGISTRO!")};
    case db::ErroRegistroAlterado: return {QStringLiteral("O REGISTRO ESTÁ SENDO USADO POR OUTRO USUÁRIO!")};
    default: return {QStringLiteral("OCORREU UM ERRO INESPERADO!"), QStringLiteral("ERRO"), TipoMensagem::Erro};
    }
}

template <typename Campo>
void CadastroAtendimento::falhou(ResultadoGravacao<Campo>& r, const QString& chaveDuplicada, const std::exception& erro)
{
    // sq is reset so the caller never mistakes a failed save for a stored record.
    r.situacao = ResultadoGravacao<Campo>::Falhou;
    r.sq = 0;
    if (const auto* gerador = dynamic_cast<const UFuncoes::ErroGerador*>(&erro)) {
        // No number, no record: a record numbered 0 would collide with the next one.
        r.aviso = {gerador->text(), QStringLiteral("ERRO"), TipoMensagem::Erro};
        return;
    }
    const auto* banco = dynamic_cast<const db::Error*>(&erro);
    // Exceptions that are not database errors fall into ErroOutro and get the unexpected-error
    // message.
    r.classe = banco ? db::ClassificarErroBanco(banco->text()) : db::ErroOutro;
    r.aviso = AvisoFalha(r.classe, chaveDuplicada);
}

qint64 CadastroAtendimento::gravar(qint64 sq, const QString& tipo, db::Params colunas)
{
    // The names are taken before SQ_ATENDIMENTO is added, so an UPDATE never assigns the key
    // itself.
    QStringList nomes;
    for (const auto& [nome, valor] : colunas)
        nomes << nome;
    // sq 0 means a new record. It draws a number, appends the key and the type "I" or "C", and
    // binds each column by its own name, such as :DT_CMPT.
    if (sq == 0) {
        sq = UFuncoes::ProximoId(gerador_);
        colunas.emplace_back(QStringLiteral("SQ_ATENDIMENTO"), sq);
        colunas.emplace_back(QStringLiteral("TP_ATENDIMENTO"), tipo);
        nomes << QStringLiteral("SQ_ATENDIMENTO") << QStringLiteral("TP_ATENDIMENTO");
        QStringList valores;
        for (const QString& n : nomes)
            valores << QLatin1Char(':') + n;
        db::Query& q = escrita_(QStringLiteral("INSERT INTO TB_ATENDIMENTO (%1) VALUES (%2)")
                                    .arg(nomes.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))));
        q.bind(colunas);
        q.execute();
        return sq;
    }
    // An UPDATE writes every column but leaves TP_ATENDIMENTO as stored.
    QStringList atribuicoes;
    for (const QString& n : nomes)
        atribuicoes << n + QStringLiteral(" = :") + n;
    db::Query& q = escrita_(QStringLiteral("UPDATE TB_ATENDIMENTO SET %1 WHERE SQ_ATENDIMENTO = :SQ_ATENDIMENTO")
                                .arg(atribuicoes.join(QStringLiteral(", "))));
    colunas.emplace_back(QStringLiteral("SQ_ATENDIMENTO"), sq);
    q.bind(colunas);
    // No row changed means the record is gone; throwing RegistroAlterado makes the save fail
    // instead of silently writing nothing.
    if (q.execute() == 0)
        throw db::Error(db::RegistroAlterado);
    return sq;
}

void CadastroAtendimento::gravarPaciente(const DadosPaciente& p)
{
    // Keyed on the prontuário: a stored patient is overwritten with the page's values, blanks
    // included, and an unknown one is inserted.
    db::Query& q = escrita_(QStringLiteral(
        "UPDATE OR INSERT INTO TB_PACIENTE (NU_PRONTUARIO, NU_QEV, NO_PACIENTE, DT_NASCIMENTO, TP_SEXO, DS_LOGRADOURO,"
        " NU_LOGRADOURO, DS_COMPLEMENTO, CO_CEP, CO_MUNICIPIO, SG_UF)"
        " VALUES (:PRONT, :QEV, :NOME, :NASC, :SEXO, :LOGR, :NUM, :COMPL, :CEP, :MUN, :UF) MATCHING (NU_PRONTUARIO)"));
    q.bind({{QStringLiteral("PRONT"), texto(p.prontuario)},
            {QStringLiteral("QEV"), texto(p.qev)},
            {QStringLiteral("NOME"), texto(p.nome)},
            {QStringLiteral("NASC"), dataDe(p.nascimento)},
            {QStringLiteral("SEXO"), db::SexoDigitado(p.sexo.trimmed(), db::Value())},
            {QStringLiteral("LOGR"), texto(p.logradouro)},
            {QStringLiteral("NUM"), texto(p.numero)},
            {QStringLiteral("COMPL"), texto(p.complemento)},
            {QStringLiteral("CEP"), texto(p.cep)},
            {QStringLiteral("MUN"), texto(p.municipio)},
            {QStringLiteral("UF"), texto(p.uf)}});
    q.execute();
}

void CadastroAtendimento::gravarDnvs(qint64 sq, const QStringList& dnvs)
{
    // Deleting every register of the record first makes the save replace the whole list. Removed
    // DNVs disappear, and an empty list leaves none.
    db::Query& apagar = escrita_(QStringLiteral("DELETE FROM TB_REGISTRO_CIVIL WHERE SQ_ATENDIMENTO = :SEQ"));
    apagar.bind({{QStringLiteral("SEQ"), sq}});
    apagar.execute();
    db::Query& inserir = escrita_(
        QStringLiteral("INSERT INTO TB_REGISTRO_CIVIL (SQ_ATENDIMENTO, SQ_REGISTRO, NU_DNV) VALUES (:SEQ, :REG, :DNV)"));
    for (int i = 0; i < dnvs.size(); ++i) {
        inserir.bind({{QStringLiteral("SEQ"), sq}, {QStringLiteral("REG"), QString::number(i + 1)},
                      {QStringLiteral("DNV"), dnvs[i]}});
        inserir.execute();
    }
}

ResultadoGravacao<CampoAtendimento> CadastroAtendimento::GravarIndividual(RegrasAtendimento& regras, DadosAtendimento& a,
                                                                          qint64 sq)
{
    ResultadoGravacao<CampoAtendimento> r;
    try {
        // Validation may rewrite a, as with the ambulatory completion, so the columns below come
        // from the rewritten values.
        r.erros = regras.ValidarAtendimento(a);
        if (!r.erros.vazia()) {
            r.situacao = ResultadoGravacao<CampoAtendimento>::Invalido;
            return r;
        }
        QString tipo;
        // The procedure type is looked up again at save time and kept in the page's state, since
        // TP_ZYV and the generic description depend on it.
        consultas_.LocalizarProcedimento(a.procedimento.trimmed(), tipo);
        regras.Estado().tipoProcedimento = tipo;
        const db::Params colunas = ColunasIndividual(a, tipo);
        const QStringList dnvs = DnvsGravadas(a);
        // Patient, record and DNVs are written through one transaction call. gravar returns the
        // new or given number, which the DNV rows then use; any exception thrown here reaches
        // falhou.
        r.sq = principal_.transaction().runRetaining([&] {
            gravarPaciente(a.paciente);
            const qint64 numero = gravar(sq, QStringLiteral("I"), colunas);
            gravarDnvs(numero, dnvs);
            return numero;
        });
    } catch (const std::exception& erro) {
        falhou(r, QStringLiteral("QIRO JÁ CADASTRADO!"), erro);
    }
    return r;
}

ResultadoGravacao<CampoConsolidado> CadastroAtendimento::GravarConsolidado(RegrasConsolidado& regras,
                                                                           const DadosConsolidado& c, qint64 sq)
{
    ResultadoGravacao<CampoConsolidado> r;
    try {
        r.erros = regras.Validar(c);
        if (!r.erros.vazia()) {
            r.situacao = ResultadoGravacao<CampoConsolidado>::Invalido;
            return r;
        }
        // Consolidated records have no patient and no DNVs; the generic lookup decides TP_ZYV.
        const db::Params colunas = ColunasConsolidado(c, consultas_.ExisteProcedimentoGenerico(c.procedimento.trimmed()));
        r.sq = principal_.transaction().runRetaining([&] { return gravar(sq, QStringLiteral("C"), colunas); });
    } catch (const std::exception& erro) {
        falhou(r, QStringLiteral("UXW JÁ CADASTRADA!"), erro);
    }
    return r;
}

std::optional<db::Row> CadastroAtendimento::linha(qint64 sq, const QString& tipo)
{
    // Because the query also filters on the type, asking for a consolidated number as an
    // individual record, or the reverse, finds nothing.
    return escrita_.first(QStringLiteral("SELECT * FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO = :SQ AND TP_ATENDIMENTO = :TIPO"),
                          {{QStringLiteral("SQ"), sq}, {QStringLiteral("TIPO"), tipo}});
}

std::optional<AtendimentoCarregado> CadastroAtendimento::CarregarIndividual(qint64 sq)
{
    const std::optional<db::Row> l = linha(sq, QStringLiteral("I"));
    if (!l)
        return std::nullopt;
    const auto t = [&l](const char* coluna) { return (*l)[QLatin1String(coluna)].toString().trimmed(); };
    AtendimentoCarregado c;
    DadosAtendimento& a = c.dados;
    const QString prontuario = t("NU_PRONTUARIO");
    // A record whose patient is not stored still loads, with an empty patient carrying its
    // prontuário.
    a.paciente = LerPaciente(escrita_, prontuario).value_or(DadosPaciente{});
    a.paciente.prontuario = prontuario;
    a.admissao = dataTexto((*l)["DT_ADMISSAO"]);
    a.procedimento = t("CO_PROCEDIMENTO");
    a.descricaoGenerico = t("DS_PROCEDIMENTO_GENERICO");
    a.modalidade = t("CO_MODALIDADE");
    const QString quantidade = t("QT_ATENDIMENTO");
    // A stored 0 loads as an empty quantity, as a field never filled would show.
    a.quantidade = quantidade == u"0" ? QString() : UFuncoes::ZerosEsquerda(1, quantidade);
    a.cidPrincipal = t("CO_CID_PRINCIPAL");
    a.cidSecundario = t("CO_CID_SECUNDARIO");
    a.fonte = t("CO_FONTE_REMUNERACAO");
    a.cnpjFonte = t("NU_CNPJ_FONTE_REMUNERACAO");
    a.tiss = t("NU_TISS");
    a.operadora = t("CO_OPERADORA");
    a.cnpjOperadora = t("NU_CNPJ");
    a.beneficiario = t("CO_BENEFICIARIO");
    a.saida = dataTexto((*l)["DT_SAIDA"]);
    // UTI days are padded to three digits, so 5 loads as "005".
    a.diasUti = UFuncoes::CompletarEsquerda(t("QT_DIAS"), 3, QStringLiteral("0"));
    a.motivoSaida = t("CO_MOTIVO_SAIDA");
    a.documentoObito = t("NU_DOCUMENTO_OBITO");
    // DNVs are read only for childbirth procedures and placed by their register number; numbers
    // outside 1 to 5 are dropped.
    if (ProcedimentoDeParto(a.procedimento)) {
        db::Query& dnvs = escrita_(QStringLiteral("SELECT SQ_REGISTRO, NU_DNV FROM TB_REGISTRO_CIVIL"
                                                  " WHERE SQ_ATENDIMENTO = :SEQ ORDER BY SQ_REGISTRO"));
        dnvs.bind({{QStringLiteral("SEQ"), sq}});
        for (const db::Row& d : dnvs.fetchAll()) {
            const int posicao = d["SQ_REGISTRO"].toString().toInt();
            if (posicao >= 1 && posicao <= int(a.dnv.size()))
                a.dnv[size_t(posicao - 1)] = d["NU_DNV"].toString().trimmed();
        }
    }
    c.tipoZyv = t("TP_ZYV");
    c.status = t("ST_ATENDIMENTO");
    return c;
}

std::optional<DadosConsolidado> CadastroAtendimento::CarregarConsolidado(qint64 sq)
{
    const std::optional<db::Row> l = linha(sq, QStringLiteral("C"));
    if (!l)
        return std::nullopt;
    const auto t = [&l](const char* coluna) { return (*l)[QLatin1String(coluna)].toString().trimmed(); };
    const QString cmpt = t("DT_CMPT");
    // Turns "YYYYMM" back into the masked field's month-year digits: "202403" becomes "03" plus
    // "2024", giving "032024".
    return DadosConsolidado{cmpt.mid(4, 2) + cmpt.left(4), t("CO_PROCEDIMENTO"), t("QT_ATENDIMENTO"),
                            t("CO_FONTE_REMUNERACAO"), t("CO_OPERADORA")};
}

bool CadastroAtendimento::Excluir(qint64 sq)
{
    try {
        return principal_.transaction().runRetaining([&] {
            db::Query& q = escrita_(QStringLiteral("DELETE FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO = :SQ"));
            q.bind({{QStringLiteral("SQ"), sq}});
            // Gone already (deleted on another workstation): nothing was deleted here.
            if (q.execute() == 0)
                throw db::Error(db::RegistroAlterado);
            return true;
        });
    } catch (const std::exception&) {
        // Any failure, including a record already gone, reports false with no detail.
        return false;
    }
}
