#include "consistency/UConsistencia.h"

#include "data/Query.h"

namespace {

bool branco(const QString& t)
{
    return t.trimmed().isEmpty();
}

QString texto(const db::Row& r, const char* coluna)
{
    return r[QLatin1String(coluna)].toString();
}

QString dataTexto(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

bool parto(const QString& procedimento)
{
    return !branco(procedimento)
           && QStringLiteral("0310010039,0310010047,0310010055,0411010026,0411010034,0411010042")
                  .contains(procedimento.trimmed());
}

std::set<QString> codigos(db::Connection& tabs, const QString& sql)
{
    std::set<QString> c;
    for (const db::Row& r : tabs.select(sql))
        c.insert(r.at(0).toString().trimmed());
    return c;
}

} // namespace

// The record under examination, with its patient (empty fields when the patient is missing).
struct UConsistencia::Registro
{
    qint64 sq = 0;
    QString cmpt, tipo, procedimento, fonte, operadora, cnpj, cnpjFonte, beneficiario, prontuario, cidPrincipal,
        cidSecundario, motivo, modalidade, documentoObito, tiss, descricaoGenerico, tipoZyv;
    QDate admissao, saida;
    db::Value quantidade, dias, nascidos;
    QString nome, sexo, complemento, municipio, uf;
    QDate nascimento;
    bool individual = false;
    bool parto = false;
};

UConsistencia::UConsistencia(db::Connection& principal, db::Connection& tabs, ContextoConsistencia contexto)
    : principal_(principal), contexto_(std::move(contexto)), consultas_(tabs, principal), leitura_(principal)
{
}

void UConsistencia::AbrirCompetencia(const QString& competencia)
{
    competencia_ = competencia;
    db::Connection& tabs = consultas_.Referencia().connection();
    procedimentos_.clear();
    for (const db::Row& r : tabs.select(QStringLiteral("SELECT DISTINCT CO_PROCEDIMENTO, TP_ZYV FROM TB_PROCEDIMENTO"
                                                       " WHERE CMPT_INICIAL <= :CMPT AND CMPT_FINAL >= :CMPT"),
                                        {{QStringLiteral("CMPT"), competencia}}))
        procedimentos_.emplace(r.at(0).toString().trimmed().toUpper(), r.at(1).toString().trimmed());
    cids_ = codigos(tabs, QStringLiteral("SELECT CO_CID FROM TB_CID"));
    motivos_ = codigos(tabs, QStringLiteral("SELECT CO_MOTIVO_SAIDA FROM TB_MOTIVO_SAIDA"));
    tabs.transaction().commit();
}

std::vector<ErroConsistencia> UConsistencia::ConsistirAtendimento(qint64 sqAtendimento)
{
    db::Query& ler = leitura_(QStringLiteral(
        "SELECT A.*, P.NO_PACIENTE, P.DT_NASCIMENTO, P.TP_SEXO, P.DS_COMPLEMENTO, P.CO_MUNICIPIO AS MUNICIPIO_PACIENTE,"
        " P.SG_UF FROM TB_ATENDIMENTO A LEFT JOIN TB_PACIENTE P ON P.NU_PRONTUARIO = A.NU_PRONTUARIO"
        " WHERE A.SQ_ATENDIMENTO = :SEQ"));
    ler.bind(QStringLiteral("SEQ"), sqAtendimento);
    const std::optional<db::Row> linha = ler.fetchOne();
    if (!linha)
        return {};
    const db::Row& l = *linha;
    Registro r;
    r.sq = sqAtendimento;
    r.cmpt = texto(l, "DT_CMPT").trimmed();
    r.tipo = texto(l, "TP_ATENDIMENTO").trimmed();
    r.individual = r.tipo == u"I";
    r.procedimento = texto(l, "CO_PROCEDIMENTO");
    r.fonte = texto(l, "CO_FONTE_REMUNERACAO");
    r.operadora = texto(l, "CO_OPERADORA");
    r.cnpj = texto(l, "NU_CNPJ");
    r.cnpjFonte = texto(l, "NU_CNPJ_FONTE_REMUNERACAO");
    r.beneficiario = texto(l, "CO_BENEFICIARIO");
    r.prontuario = texto(l, "NU_PRONTUARIO");
    r.cidPrincipal = texto(l, "CO_CID_PRINCIPAL");
    r.cidSecundario = texto(l, "CO_CID_SECUNDARIO");
    r.motivo = texto(l, "CO_MOTIVO_SAIDA");
    r.modalidade = texto(l, "CO_MODALIDADE");
    r.documentoObito = texto(l, "NU_DOCUMENTO_OBITO");
    r.tiss = texto(l, "NU_TISS");
    r.descricaoGenerico = texto(l, "DS_PROCEDIMENTO_GENERICO");
    r.tipoZyv = texto(l, "TP_ZYV").trimmed();
    r.admissao = l["DT_ADMISSAO"].toDate();
    r.saida = l["DT_SAIDA"].toDate();
    r.quantidade = l["QT_ATENDIMENTO"];
    r.dias = l["QT_DIAS"];
    r.nascidos = l["QT_REGISTRO_CIVIL"];
    r.nome = texto(l, "NO_PACIENTE");
    r.nascimento = l["DT_NASCIMENTO"].toDate();
    r.sexo = texto(l, "TP_SEXO");
    r.complemento = texto(l, "DS_COMPLEMENTO");
    r.municipio = texto(l, "MUNICIPIO_PACIENTE");
    r.uf = texto(l, "SG_UF");
    r.parto = parto(r.procedimento);

    std::vector<ErroConsistencia> e;
    const auto erro = [&e](int codigo, const QString& complemento) { e.push_back({codigo, complemento.trimmed()}); };
    const bool I = r.individual;

    regraProcedimento(r, e);

    // 2: quantity.
    if (r.quantidade.toInt() <= 0)
        erro(2, QStringLiteral("QUANTIDADE"));
    else if (r.modalidade.trimmed() == u"02" && r.quantidade.toInt() > 1)
        erro(2, QStringLiteral("QUANTIDADE SUPERIOR A 1"));

    regraFonteRemuneracao(r, e);

    // 4: operator.
    if (!branco(r.operadora)) {
        if (!consultas_.OperadoraValida(UFuncoes::CompletarEsquerda(r.operadora.trimmed(), 6, QStringLiteral("0"))))
            erro(2, QStringLiteral("REG.ANS:") + r.operadora);
        else if (r.fonte.trimmed() != u"01")
            erro(15, QStringLiteral("REGISTRO ANS:") + r.operadora);
    } else if (r.fonte.trimmed() == u"01") {
        erro(3, QStringLiteral("REGISTRO ANS:") + r.operadora);
    }

    if (I) {
        // 5: admission date.
        if (r.admissao.isValid()) {
            if (!UFuncoes::ValidarData(dataTexto(r.admissao)))
                erro(2, QStringLiteral("Data da Admissão"));
        } else {
            erro(3, QStringLiteral("Data da Admissao"));
        }
        // 6: patient's name.
        if (branco(r.nome))
            erro(3, QStringLiteral("Nome do Paciente"));
        else if (!UFuncoes::ValidarNome(r.nome, 1) && !UFuncoes::NomeInformado(r.nome))
            erro(2, QStringLiteral("Nome do Paciente"));
        regraDataNascimento(r, e);
        // 8: sex.
        if (branco(r.sexo))
            erro(3, QStringLiteral("Sexo do Paciente"));
        else if (!QStringList{QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("I")}.contains(r.sexo.trimmed()))
            erro(2, r.sexo);
        // 9: address complement.
        if (!branco(r.complemento) && !UFuncoes::SemAcento(r.complemento))
            erro(2, QStringLiteral("Endereco: Complemento"));
        // 10: municipality.
        if (branco(r.municipio))
            erro(3, QStringLiteral("Endereco: Municipio"));
        else if (!consultas_.ExisteMunicipio(UFuncoes::CompletarEsquerda(r.municipio.trimmed().left(6), 6, QStringLiteral("0"))))
            erro(2, r.municipio);
        // 11: state.
        if (branco(r.uf))
            erro(3, QStringLiteral("Endereco: UF"));
        else if (!UFuncoes::UfValida(r.uf))
            erro(2, r.uf);
        // 12: modality.
        if (branco(r.modalidade))
            erro(3, QStringLiteral("Modalidade"));
        else if (r.modalidade.trimmed() != u"01" && r.modalidade.trimmed() != u"02")
            erro(2, r.modalidade);
        regraCidPrincipal(r, e);
        // 14: secondary diagnosis.
        if (!branco(r.cidSecundario)) {
            if (!cids_.count(r.cidSecundario.trimmed()))
                erro(2, QStringLiteral("DIAG. SEC:") + r.cidSecundario);
            else if (r.cidSecundario.trimmed() == r.cidPrincipal.trimmed())
                erro(22, QStringLiteral("DIAG. PRINC:") + r.cidPrincipal + QStringLiteral(" DIAG. SEC:") + r.cidSecundario);
        }
    }

    // 15, 16: CNPJs.
    if (!branco(r.cnpj) && !UFuncoes::ValidarCnpj(r.cnpj.trimmed()))
        erro(2, QStringLiteral("CNPJ:") + r.cnpj);
    if (!branco(r.cnpjFonte) && !UFuncoes::ValidarCnpj(r.cnpjFonte.trimmed()))
        erro(2, QStringLiteral("CNPJ FR:") + r.cnpjFonte);

    if (I) {
        // 17: exit date.
        if (r.saida.isValid()) {
            if (!UFuncoes::ValidarData(dataTexto(r.saida)))
                erro(2, QStringLiteral("Data da Saída"));
            else if (r.admissao.isValid() && r.admissao > r.saida)
                erro(4, QStringLiteral("Data da Saída"));
        } else if (r.modalidade.trimmed() == u"02") {
            erro(3, QStringLiteral("Data da Saída"));
        }
        // 18: intensive-care days.
        if (!r.dias.isNull()) {
            const qint64 dias = r.dias.toInt();
            if (r.saida.isValid()) {
                // Without an admission the stay has no length to exceed (rule 5 reports the date).
                if (r.admissao.isValid() && dias > r.admissao.daysTo(r.saida) + 1)
                    erro(7, QString::number(dias));
            } else if (dias != 0) {
                erro(15, QStringLiteral("DT SÁIDA NÃO PREENCHIDA - DIAS UTI:") + QString::number(dias));
            }
        }
    }

    // 19: discharge reason.
    if (!branco(r.motivo) && r.saida.isValid()) {
        const QString motivo = r.motivo.trimmed();
        if (!motivos_.count(motivo)) {
            erro(2, QStringLiteral("MOTIVO DE ENCERRAMENTO"));
        } else if (r.saida < QDate(2010, 10, 1)) {
            if (motivo >= u"61" && motivo <= u"67" && !r.parto)
                erro(8, QStringLiteral("PROCEDIMENTO DE PARTO"));
        } else if (motivo == u"19" && r.procedimento.trimmed() != u"0303170093") {
            erro(8, QStringLiteral("MOTIVO DE ENCERRAMENTO"));
        }
    }

    if (I) {
        // 20: death document.
        if (r.motivo.trimmed() == u"41" && branco(r.documentoObito))
            erro(3, QStringLiteral("DOC DE ÓBITO"));
        // 21: live births.
        const qint64 nascidos = r.nascidos.isNull() ? 0 : r.nascidos.toInt();
        if (nascidos == 0 && r.parto)
            erro(3, QStringLiteral("QUANTIDADE DE NASCIDOS"));
        else if (nascidos > 0 && !r.parto)
            erro(11, QString::number(nascidos));
        regraSobreposicao(r, e);
    }
    return e;
}

void UConsistencia::regraProcedimento(const Registro& r, std::vector<ErroConsistencia>& e)
{
    if (branco(r.procedimento)) {
        e.push_back({3, QStringLiteral("PROCEDIMENTO")});
        return;
    }
    // The first procedure of the competence, in code order, whose code begins with the record's.
    const QString prefixo = r.procedimento.trimmed().toUpper();
    const auto achado = procedimentos_.lower_bound(prefixo);
    if (achado == procedimentos_.end() || !achado->first.startsWith(prefixo)) {
        e.push_back({23, QStringLiteral("PROCEDIMENTO: ") + r.procedimento + QStringLiteral(" CMPT :") + competencia_});
        return;
    }
    const QString tipoZyv = achado->second;
    if (tipoZyv == u"S") {
        const QString proc = r.procedimento.trimmed();
        // 1a, 1b, 1c: the first that fails ends the rule.
        if (r.individual && r.saida.isValid()) {
            const QString cmptSaida = UFuncoes::CompetenciaDaData(r.saida);
            if (!consultas_.ProcedimentoCompativelModalidade(proc, r.modalidade.trimmed(), cmptSaida)) {
                e.push_back({14, QStringLiteral("Proc:") + r.procedimento + QStringLiteral(" Mod:") + r.modalidade
                                     + QStringLiteral(" PARA CMPT/DT SAÍDA:") + cmptSaida});
                return;
            }
        }
        if (r.tipo == u"C" && !consultas_.ProcedimentoCompativelRegistro(proc, QStringLiteral("01"))) {
            e.push_back({13, QStringLiteral("Proc:") + r.procedimento + QStringLiteral(" WEM-C")});
            return;
        }
        if (r.individual && !consultas_.ProcedimentoCompativelSexo(proc, competencia_, r.sexo.trimmed())) {
            e.push_back({20, QStringLiteral("Sexo: ") + r.sexo + QStringLiteral(" Proc:") + r.procedimento});
            return;
        }
    }
    // 1d.
    if (tipoZyv == u"S" && !branco(r.descricaoGenerico))
        e.push_back({15, QStringLiteral("DESCRIÇÃO DO PROCEDIMENTO GENÉRICO")});
    else if (tipoZyv == u"N" && branco(r.descricaoGenerico))
        e.push_back({3, QStringLiteral("DESCRIÇÃO DO PROCEDIMENTO GENÉRICO")});
}

void UConsistencia::regraFonteRemuneracao(const Registro& r, std::vector<ErroConsistencia>& e)
{
    const auto erro = [&e](int codigo, const QString& complemento) { e.push_back({codigo, complemento.trimmed()}); };
    const QString F = UFuncoes::CompletarEsquerda(r.fonte, 2, QStringLiteral("0"));
    const QString T = r.fonte.trimmed();
    const bool beneficiarioVazio =
        UFuncoes::CompletarEsquerda(r.beneficiario.trimmed(), 30, QStringLiteral("0")) == QString(30, u'0');
    const bool I = r.individual;
    if (!QStringLiteral("01,02,03,04,05,06,08,09,10,11,12,13").contains(F)) {
        erro(2, QStringLiteral("FONTE DE REMUNERAÇÃO"));
        return;
    }
    if (T == u"01") {
        if (branco(r.operadora))
            erro(3, QStringLiteral("REGISTRO ANS"));
        if (branco(r.tiss) && I)
            erro(3, QStringLiteral("GUIA TISS"));
        if (branco(r.cnpj) && I)
            erro(3, QStringLiteral("CNPJ"));
        if (beneficiarioVazio && I)
            erro(3, QStringLiteral("BENEFICIÁRIO"));
        return;
    }
    if (!branco(r.tiss))
        erro(15, QStringLiteral("GUIA TISS - FONTE:") + T);
    if (!branco(r.operadora))
        erro(15, QStringLiteral("REGISTRO ANS - FONTE:") + T);
    if (T == u"03" && !beneficiarioVazio && I)
        erro(15, QStringLiteral("BENEFICIÁRIO:") + r.beneficiario.trimmed());
    if (T == u"06" && branco(r.cnpj) && I)
        erro(3, QStringLiteral("CNPJ"));
    if (T == u"09") {
        if (branco(r.cnpj) && I)
            erro(3, QStringLiteral("CNPJ"));
        if (!beneficiarioVazio && I)
            erro(15, QStringLiteral("BENEFICIARIO - FONTE 09"));
    }
    if (T == u"10" && !consultas_.EstabelecimentoAderiuRegra(QStringLiteral("0914"), contexto_.vrak))
        erro(9, QStringLiteral("FONTE REMUNERAÇÃO:10"));
    if (T == u"11" && !consultas_.EstabelecimentoAderiuRegra(QStringLiteral("0915"), contexto_.vrak))
        erro(9, QStringLiteral("FONTE REMUNERAÇÃO:11"));
    if (T != u"13" && !branco(r.cnpjFonte))
        erro(15, QStringLiteral("CNPJ FONTE REMUN."));
    if (T == u"13" && r.tipo == u"C")
        e.push_back({18, QStringLiteral(" FONTE REMUN.:13")}); // the leading space is the message's own
    if (T == u"13" && I) {
        if (r.cmpt.toInt() < 202207)
            erro(21, QStringLiteral("FONTE REMUN:") + r.fonte);
        if (branco(r.cnpjFonte))
            erro(3, QStringLiteral("CNPJ FONTE REMUN."));
        if (!branco(r.cnpj))
            erro(15, QStringLiteral("CNPJ:") + r.cnpj.trimmed() + QStringLiteral(" FONTE:13"));
    }
}

void UConsistencia::regraDataNascimento(const Registro& r, std::vector<ErroConsistencia>& e) const
{
    const QString nascimento = QStringLiteral("Data Nasc:") + dataTexto(r.nascimento);
    if (!r.nascimento.isValid())
        e.push_back({3, QStringLiteral("Data de Nascimento")});
    else if (r.admissao.isValid() && r.admissao < r.nascimento)
        e.push_back({5, nascimento});
    else if (r.saida.isValid() && r.saida < r.nascimento)
        e.push_back({12, nascimento});
    else if (r.nascimento > contexto_.hoje)
        e.push_back({16, nascimento});
    else if (r.saida.isValid() && r.saida.year() - r.nascimento.year() > 130)
        e.push_back({2, QStringLiteral("Superior a Idade Máxima permitida")});
}

void UConsistencia::regraCidPrincipal(const Registro& r, std::vector<ErroConsistencia>& e)
{
    if (!branco(r.cidPrincipal)) {
        if (!cids_.count(r.cidPrincipal.trimmed()))
            e.push_back({2, QStringLiteral("CID PRINC")});
        return;
    }
    if (r.tipoZyv != u"S" || !r.saida.isValid())
        return;
    const QString proc = r.procedimento.trimmed();
    const QString cmptSaida = UFuncoes::CompetenciaDaData(r.saida);
    const bool exigido = proc.left(2) == u"02"
                             ? consultas_.ProcedimentoCompativelDetalhe(proc, cmptSaida, QStringLiteral("048"))
                             : !consultas_.ProcedimentoCompativelCid(proc, QString(), QStringLiteral("S"), cmptSaida);
    if (exigido)
        e.push_back({3, QStringLiteral("CID Principal")});
}

void UConsistencia::regraSobreposicao(const Registro& r, std::vector<ErroConsistencia>& e)
{
    const QString erroTexto = QStringLiteral("DATA ADMISSÃO:") + dataTexto(r.admissao);
    const QString proc = r.procedimento;
    if (r.modalidade.trimmed() == u"01") {
        if (proc.mid(6, 3) == u"000")
            return;
        db::Query& q = leitura_(QStringLiteral(
            "SELECT FIRST 1 1 FROM TB_ATENDIMENTO WHERE NU_PRONTUARIO = :PRONT AND CO_PROCEDIMENTO = :PROC"
            " AND CO_FONTE_REMUNERACAO IS NOT DISTINCT FROM :FONTE AND CO_MODALIDADE = '01'"
            " AND SQ_ATENDIMENTO <> :SEQ AND DT_ADMISSAO = :ADM"));
        q.bind({{QStringLiteral("PRONT"), r.prontuario}, {QStringLiteral("PROC"), proc},
                {QStringLiteral("FONTE"), db::Value::textOrNull(r.fonte)}, {QStringLiteral("SEQ"), r.sq},
                {QStringLiteral("ADM"), r.admissao.isValid() ? db::Value(r.admissao) : db::Value::null()}});
        if (q.fetchOne())
            e.push_back({19, erroTexto});
        return;
    }
    {
        db::Query& q = leitura_(QStringLiteral(
            "SELECT FIRST 1 1 FROM TB_ATENDIMENTO WHERE DT_SAIDA IS NOT NULL AND NU_PRONTUARIO = :PRONT"
            " AND CO_PROCEDIMENTO = :PROC AND CO_MODALIDADE = '02' AND SQ_ATENDIMENTO <> :SEQ"
            " AND DT_ADMISSAO = :ADM AND DT_SAIDA = :SAI"));
        q.bind({{QStringLiteral("PRONT"), r.prontuario}, {QStringLiteral("PROC"), proc}, {QStringLiteral("SEQ"), r.sq},
                {QStringLiteral("ADM"), r.admissao.isValid() ? db::Value(r.admissao) : db::Value::null()},
                {QStringLiteral("SAI"), r.saida.isValid() ? db::Value(r.saida) : db::Value::null()}});
        if (q.fetchOne()) {
            e.push_back({19, erroTexto});
            return;
        }
    }
    if (!r.admissao.isValid() || !r.saida.isValid())
        return;
    // Stays that overlap this one, strictly, or repeat it; a hospital record finds itself.
    db::Query& q = leitura_(QStringLiteral(
        "SELECT FIRST 2 DT_ADMISSAO, DT_SAIDA FROM TB_ATENDIMENTO WHERE NU_PRONTUARIO = :PRONT AND CO_PROCEDIMENTO = :PROC"
        " AND CO_MODALIDADE = '02' AND ((:ADM < DT_SAIDA AND DT_ADMISSAO < :SAI) OR (DT_ADMISSAO = :ADM AND DT_SAIDA = :SAI))"
        " ORDER BY DT_ADMISSAO, DT_SAIDA"));
    q.bind({{QStringLiteral("PRONT"), r.prontuario}, {QStringLiteral("PROC"), proc},
            {QStringLiteral("ADM"), r.admissao}, {QStringLiteral("SAI"), r.saida}});
    const std::vector<db::Row> linhas = q.fetchAll();
    const bool semSobreposicao =
        linhas.empty()
        || (linhas.size() == 1 && linhas[0].at(0).toDate() == r.admissao && linhas[0].at(1).toDate() == r.saida);
    if (!semSobreposicao)
        e.push_back({19, erroTexto});
}
