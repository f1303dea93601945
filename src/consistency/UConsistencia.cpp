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

// The record with its patient and, for an individual record, the stays of the same patient and
// procedure that repeat or cross it, asked with the record itself (one statement a record, through
// the prontuário index): another ambulatory record of the same source on the same day; another
// hospital stay with the same dates; and the hospital stays that overlap this one strictly or
// repeat it (how many, and how many of those have this record's dates).
const QString kLeitura = QStringLiteral(
    "SELECT A.*, P.NO_PACIENTE, P.DT_NASCIMENTO, P.TP_SEXO, P.DS_COMPLEMENTO, P.CO_MUNICIPIO AS MUNICIPIO_PACIENTE,"
        " P.SG_UF,"
        " CASE WHEN A.TP_ATENDIMENTO = 'I' AND A.CO_MODALIDADE = '01' THEN"
        "  (SELECT FIRST 1 1 FROM TB_ATENDIMENTO O WHERE O.NU_PRONTUARIO = A.NU_PRONTUARIO"
        "   AND O.CO_PROCEDIMENTO = A.CO_PROCEDIMENTO AND O.CO_FONTE_REMUNERACAO IS NOT DISTINCT FROM A.CO_FONTE_REMUNERACAO"
        "   AND O.CO_MODALIDADE = '01' AND O.SQ_ATENDIMENTO <> A.SQ_ATENDIMENTO AND O.DT_ADMISSAO = A.DT_ADMISSAO) END"
        "  AS AMBULATORIAL_REPETIDO,"
        " CASE WHEN A.TP_ATENDIMENTO = 'I' AND A.CO_MODALIDADE IS DISTINCT FROM '01' THEN"
        "  (SELECT FIRST 1 1 FROM TB_ATENDIMENTO O WHERE O.NU_PRONTUARIO = A.NU_PRONTUARIO AND O.DT_SAIDA IS NOT NULL"
        "   AND O.CO_PROCEDIMENTO = A.CO_PROCEDIMENTO AND O.CO_MODALIDADE = '02' AND O.SQ_ATENDIMENTO <> A.SQ_ATENDIMENTO"
        "   AND O.DT_ADMISSAO = A.DT_ADMISSAO AND O.DT_SAIDA = A.DT_SAIDA) END AS INTERNACAO_REPETIDA,"
        " CASE WHEN A.TP_ATENDIMENTO = 'I' AND A.CO_MODALIDADE IS DISTINCT FROM '01' AND A.DT_ADMISSAO IS NOT NULL"
        "  AND A.DT_SAIDA IS NOT NULL THEN"
        "  (SELECT COUNT(*) || ' ' || COUNT(CASE WHEN O.DT_ADMISSAO = A.DT_ADMISSAO AND O.DT_SAIDA = A.DT_SAIDA THEN 1 END)"
        "   FROM TB_ATENDIMENTO O WHERE O.NU_PRONTUARIO = A.NU_PRONTUARIO AND O.CO_PROCEDIMENTO = A.CO_PROCEDIMENTO"
        "   AND O.CO_MODALIDADE = '02' AND ((A.DT_ADMISSAO < O.DT_SAIDA AND O.DT_ADMISSAO < A.DT_SAIDA)"
        "   OR (O.DT_ADMISSAO = A.DT_ADMISSAO AND O.DT_SAIDA = A.DT_SAIDA))) END AS SOBREPOSTAS"
        " FROM TB_ATENDIMENTO A LEFT JOIN TB_PACIENTE P ON P.NU_PRONTUARIO = A.NU_PRONTUARIO"
        " WHERE A.SQ_ATENDIMENTO = :SEQ");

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
    bool ambulatorialRepetido = false;
    bool internacaoRepetida = false;
    int sobrepostas = 0;        // hospital stays overlapping or repeating this one, itself included
    int sobrepostasIguais = 0;  // of those, the ones with this record's dates
};

UConsistencia::UConsistencia(db::Connection& principal, db::Connection& tabs, ContextoConsistencia contexto)
    : principal_(principal), contexto_(std::move(contexto)), consultas_(tabs, principal), leitura_(principal)
{
    ler_ = &leitura_(kLeitura); // prepared once: a run asks it for every record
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
    respostas_.clear();
    cids_ = codigos(tabs, QStringLiteral("SELECT CO_CID FROM TB_CID"));
    motivos_ = codigos(tabs, QStringLiteral("SELECT CO_MOTIVO_SAIDA FROM TB_MOTIVO_SAIDA"));
    tabs.transaction().commit();
}

std::vector<ErroConsistencia> UConsistencia::ConsistirAtendimento(qint64 sqAtendimento)
{
    db::Query& ler = *ler_;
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
    r.ambulatorialRepetido = !l["AMBULATORIAL_REPETIDO"].isNull();
    r.internacaoRepetida = !l["INTERNACAO_REPETIDA"].isNull();
    const QStringList sobrepostas = l["SOBREPOSTAS"].toString().split(u' ', Qt::SkipEmptyParts);
    if (sobrepostas.size() == 2) {
        r.sobrepostas = sobrepostas[0].toInt();
        r.sobrepostasIguais = sobrepostas[1].toInt();
    }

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
        const QString operadora = UFuncoes::CompletarEsquerda(r.operadora.trimmed(), 6, QStringLiteral("0"));
        if (!lembrar(QStringLiteral("OP|") + operadora, [&] { return consultas_.OperadoraValida(operadora); }))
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
        else if (const QString municipio = UFuncoes::CompletarEsquerda(r.municipio.trimmed().left(6), 6, QStringLiteral("0"));
                 !lembrar(QStringLiteral("MUN|") + municipio, [&] { return consultas_.ExisteMunicipio(municipio); }))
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

bool UConsistencia::lembrar(const QString& chave, const std::function<bool()>& pergunta)
{
    const auto achada = respostas_.constFind(chave);
    if (achada != respostas_.constEnd())
        return *achada;
    const bool resposta = pergunta();
    respostas_.insert(chave, resposta);
    return resposta;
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
            const QString modalidade = r.modalidade.trimmed();
            if (!lembrar(QStringLiteral("MOD|%1|%2|%3").arg(proc, modalidade, cmptSaida),
                         [&] { return consultas_.ProcedimentoCompativelModalidade(proc, modalidade, cmptSaida); })) {
                e.push_back({14, QStringLiteral("Proc:") + r.procedimento + QStringLiteral(" Mod:") + r.modalidade
                                     + QStringLiteral(" PARA CMPT/DT SAÍDA:") + cmptSaida});
                return;
            }
        }
        if (r.tipo == u"C"
            && !lembrar(QStringLiteral("REG|") + proc, [&] { return consultas_.ProcedimentoCompativelRegistro(proc, QStringLiteral("01")); })) {
            e.push_back({13, QStringLiteral("Proc:") + r.procedimento + QStringLiteral(" WEM-C")});
            return;
        }
        const QString sexo = r.sexo.trimmed();
        if (r.individual && !lembrar(QStringLiteral("SEXO|%1|%2").arg(proc, sexo),
                                     [&] { return consultas_.ProcedimentoCompativelSexo(proc, competencia_, sexo); })) {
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
    const auto aderiu = [this](const QString& regra) {
        return lembrar(QStringLiteral("VRAK|") + regra, [&] { return consultas_.EstabelecimentoAderiuRegra(regra, contexto_.vrak); });
    };
    if (T == u"10" && !aderiu(QStringLiteral("0914")))
        erro(9, QStringLiteral("FONTE REMUNERAÇÃO:10"));
    if (T == u"11" && !aderiu(QStringLiteral("0915")))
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
    const bool exigido = lembrar(QStringLiteral("CID|%1|%2").arg(proc, cmptSaida), [&] {
        return proc.left(2) == u"02" ? consultas_.ProcedimentoCompativelDetalhe(proc, cmptSaida, QStringLiteral("048"))
                                     : !consultas_.ProcedimentoCompativelCid(proc, QString(), QStringLiteral("S"), cmptSaida);
    });
    if (exigido)
        e.push_back({3, QStringLiteral("CID Principal")});
}

void UConsistencia::regraSobreposicao(const Registro& r, std::vector<ErroConsistencia>& e)
{
    const ErroConsistencia sobreposta{19, QStringLiteral("DATA ADMISSÃO:") + dataTexto(r.admissao)};
    if (r.modalidade.trimmed() == u"01") {
        if (r.procedimento.mid(6, 3) != u"000" && r.ambulatorialRepetido)
            e.push_back(sobreposta);
        return;
    }
    if (r.internacaoRepetida) {
        e.push_back(sobreposta);
        return;
    }
    if (!r.admissao.isValid() || !r.saida.isValid())
        return;
    // No stay at all, or only one with this record's own dates (a hospital record finds itself).
    const bool semSobreposicao = r.sobrepostas == 0 || (r.sobrepostas == 1 && r.sobrepostasIguais == 1);
    if (!semSobreposicao)
        e.push_back(sobreposta);
}
