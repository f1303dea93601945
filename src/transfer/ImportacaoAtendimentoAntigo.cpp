/*
 * Imports the old program's fixed-width patient, individual and consolidated files in one Bulk
 * transaction. Executar checks the path, the exact file name for the type, that the file exists
 * and that its lines can be counted. It then hands the file to Execucao, which reads it through
 * the legacy readers. Execucao adds each refused line as a numbered block to a ListaErros and
 * writes records only while that list holds no block. A run with no data line, or with any refused
 * line, is rolled back. An exception is also rolled back and becomes Falhou, with the line being
 * read.
 */
#include "transfer/ImportacaoAtendimentoAntigo.h"

#include "session/DMQIRO01.h"
#include "data/PreparedStatements.h"
#include "files/ArquivoEntrada.h"
#include "transfer/ArquivosLegado.h"
#include "submission/GravacaoImportacao.h"
#include "submission/ImportacaoRemessa.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <vector>

namespace {

// Width of the error list's separator lines; titulo pads each title to the same width.
const QString kAsteriscos(73, u'*');

// The old files fill a field they leave empty with zeros, so each check compares against this
// string. For example, zeros(6) is "000000".
QString zeros(int largura)
{
    return QString(largura, u'0');
}

// Any text not in dd/MM/yyyy form, or naming a day that does not exist, such as 31/02/2020, gives
// an invalid QDate.
QDate data(const QString& texto)
{
    return QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
}

db::Value dataOuNulo(const QDate& d)
{
    return d.isValid() ? db::Value(d) : db::Value();
}

// A code written as zeros is a code not given.
db::Value codigoOuNulo(const QString& valor, int largura)
{
    // Only the whole width in zeros counts as absent, so "00000001" for a CEP of width 8 is kept
    // as written.
    return valor == zeros(largura) ? db::Value() : db::Value::textOrNull(valor);
}

// Pads to the 73-column separator width: 32+8+33, 24+29+20 and 24+25+24 all give 73, so each title
// sits centred between the asterisk lines.
QString titulo(TipoArquivoAntigo tipo)
{
    switch (tipo) {
    case TipoArquivoAntigo::Paciente:
        return QString(32, u' ') + QStringLiteral("PACIENTE") + QString(33, u' ');
    case TipoArquivoAntigo::Individualizado:
        return QString(24, u' ') + QStringLiteral("ATENDIMENTOS INDIVIDUALIZADOS") + QString(20, u' ');
    case TipoArquivoAntigo::Consolidado:
        return QString(24, u' ') + QStringLiteral("ATENDIMENTOS CONSOLIDADOS") + QString(24, u' ');
    }
    return {};
}

// The error list: a header, then one numbered block per refused line, each closed by asterisks.
class ListaErros
{
public:
    // The list always starts with these five lines, even when no block follows.
    explicit ListaErros(TipoArquivoAntigo tipo)
        : linhas_{QStringLiteral(" OBS: Para melhor visualização, utilize o Bloco de Notas."), QStringLiteral(" "),
                  kAsteriscos, titulo(tipo), kAsteriscos}
    {
    }

    void Bloco(int linha, const QString& detalhe, const QString& mensagem)
    {
        linhas_ << QStringLiteral(" ERRO %1 Linha: %2").arg(++erros_).arg(linha);
        if (!detalhe.isEmpty())
            linhas_ << detalhe;
        linhas_ << mensagem << kAsteriscos;
    }
    int Erros() const { return erros_; }
    const QStringList& Linhas() const { return linhas_; }

private:
    QStringList linhas_;
    int erros_ = 0;
};

// One run over one file, inside the transaction of the run. Checks only collect blocks in the
// error list; once a line was refused nothing more is written, as nothing will stay.
class Execucao
{
public:
    Execucao(TDMQIRO01& dm, db::Transaction& transacao, TipoArquivoAntigo tipo,
             const AcompanhamentoImportacaoAntigo& acompanhamento)
        : lista(tipo),
          transacao_(transacao),
          consultas_(dm.QIRO01TABS(), dm.QIRO01()),
          sql_(dm.QIRO01()),
          gravacao_(dm.QIRO01(), transacao),
          acompanhamento_(acompanhamento)
    {
    }

    // Blank lines move the progress but are not counted as data. A reader problem is reported
    // before an all-zero record number. After the first refused line, the rest are still checked
    // but no longer written.
    void Pacientes(QIODevice& origem)
    {
        LeitorPacienteLegado leitor(origem);
        PacienteLegado p;
        while (leitor.Ler(p)) {
            linhaAtual = p.linha;
            if (!p.emBranco) {
                ++linhasComDados;
                if (!p.problema.isEmpty())
                    lista.Bloco(p.linha, {}, QStringLiteral(" MSG: ") + p.problema);
                else if (p.prontuario == zeros(12))
                    lista.Bloco(p.linha,
                                QStringLiteral("  Prontuário: ") + p.prontuario + QStringLiteral("  QEV: ") + p.qev,
                                QStringLiteral(" MSG: PRONTUÁRIO NÃO INFORMADO"));
                else if (lista.Erros() == 0)
                    gravarPaciente(p);
            }
            // Progress is given the file's line number, which runs up to the total that
            // ContarLinhas produced.
            avancar(p.linha);
        }
        conferirLeitura(leitor);
    }

    // Every data line goes through individual, which decides whether to report it, write it, or
    // only check it.
    void Individuais(QIODevice& origem)
    {
        LeitorIndividualLegado leitor(origem);
        IndividualLegado a;
        while (leitor.Ler(a)) {
            linhaAtual = a.linha;
            if (!a.emBranco) {
                ++linhasComDados;
                individual(a);
            }
            avancar(a.linha);
        }
        conferirLeitura(leitor);
    }

    // Works in two passes: every data line is checked first, and the accepted ones are written
    // only after the whole file passed. jaCadastrado therefore sees only records stored before
    // this run, never earlier lines of the same file.
    void Consolidados(QIODevice& origem)
    {
        LeitorConsolidadoLegado leitor(origem);
        ConsolidadoLegado c;
        std::vector<ConsolidadoLegado> guardados;
        while (leitor.Ler(c)) {
            linhaAtual = c.linha;
            linhasComDados += c.emBranco ? 0 : 1;
            // consolidadoAceito runs on every data line, even after errors, so each problem gets
            // its block; the line is kept only while the list is still empty.
            if (!c.emBranco && consolidadoAceito(c) && lista.Erros() == 0)
                guardados.push_back(c);
            avancar(c.linha);
        }
        conferirLeitura(leitor);
        if (lista.Erros() > 0)
            return;
        // linhaAtual is set again for each record, so a database failure during writing names the
        // file line it came from.
        for (const ConsolidadoLegado& g : guardados) {
            linhaAtual = g.linha;
            AtendimentoArquivo at;
            at.competencia = g.competencia;
            at.tipo = QStringLiteral("C");
            at.procedimento = g.procedimento;
            at.quantidade = g.quantidade.toLongLong();
            at.fonte = g.fonte;
            at.operadora = g.operadora;
            gravar(at);
        }
    }

    // Public so Executar can read the list and the counts after the run.
    ListaErros lista;
    int linhaAtual = 0;
    qint64 gravados = 0;
    qint64 linhasComDados = 0;

private:
    void avancar(int linha)
    {
        if (acompanhamento_.avancar)
            acompanhamento_.avancar(linha);
    }

    // A device that fails half-way must not pass for a file that ended there.
    static void conferirLeitura(const LeitorLegado& leitor)
    {
        // A non-empty error from the reader is thrown as db::Error, so Executar rolls back and
        // reports it as Falhou with the current line.
        if (!leitor.errorString().isEmpty())
            throw db::Error(leitor.errorString());
    }

    // A field the file leaves empty keeps what the patient already holds; the house number is
    // always taken, "00000" clearing it.
    void gravarPaciente(const PacienteLegado& p)
    {
        // Any other number goes through AjustarDocumento. NUM is the one column set without
        // COALESCE, so a null here clears the stored value.
        const QString numero = p.numero == u"00000" ? QString() : UFuncoes::AjustarDocumento(p.numero, QStringLiteral("6"));
        const db::Params params{
            {QStringLiteral("PRONT"), p.prontuario},
            {QStringLiteral("QEV"), codigoOuNulo(p.qev, 15)},
            {QStringLiteral("NOME"), db::Value::textOrNull(UFuncoes::RemoverAcentos(p.nome))},
            // A birth date that is no date is left out, as the old program did.
            {QStringLiteral("NASC"), p.nascimento == zeros(10) ? db::Value() : dataOuNulo(data(p.nascimento))},
            {QStringLiteral("SEXO"), db::Value::textOrNull(p.sexo)},
            {QStringLiteral("LOGR"), db::Value::textOrNull(p.logradouro)},
            {QStringLiteral("NUM"), db::Value::textOrNull(numero)},
            {QStringLiteral("COMPL"), db::Value::textOrNull(p.complemento)},
            {QStringLiteral("CEP"), codigoOuNulo(p.cep, 8)},
            {QStringLiteral("MUN"), codigoOuNulo(p.municipio, 6)},
            {QStringLiteral("UF"), db::Value::textOrNull(p.uf)},
        };
        // Update first: each COALESCE keeps the stored value when its parameter is null, so empty
        // fields do not erase data.
        db::Query& alterar = sql_(transacao_, QStringLiteral(
            "UPDATE TB_PACIENTE SET NU_QEV = COALESCE(:QEV, NU_QEV), NO_PACIENTE = COALESCE(:NOME, NO_PACIENTE),"
            " DT_NASCIMENTO = COALESCE(:NASC, DT_NASCIMENTO), TP_SEXO = COALESCE(:SEXO, TP_SEXO),"
            " DS_LOGRADOURO = COALESCE(:LOGR, DS_LOGRADOURO), NU_LOGRADOURO = :NUM,"
            " DS_COMPLEMENTO = COALESCE(:COMPL, DS_COMPLEMENTO), CO_CEP = COALESCE(:CEP, CO_CEP),"
            " CO_MUNICIPIO = COALESCE(:MUN, CO_MUNICIPIO), SG_UF = COALESCE(:UF, SG_UF)"
            " WHERE NU_PRONTUARIO = :PRONT"));
        alterar.bind(params);
        // No row changed means the record number is new, so the same parameters are inserted.
        // Either way the patient counts as written.
        if (alterar.execute() == 0) {
            db::Query& inserir = sql_(transacao_, QStringLiteral(
                "INSERT INTO TB_PACIENTE (NU_PRONTUARIO, NU_QEV, NO_PACIENTE, DT_NASCIMENTO, TP_SEXO, DS_LOGRADOURO,"
                " NU_LOGRADOURO, DS_COMPLEMENTO, CO_CEP, CO_MUNICIPIO, SG_UF)"
                " VALUES (:PRONT, :QEV, :NOME, :NASC, :SEXO, :LOGR, :NUM, :COMPL, :CEP, :MUN, :UF)"));
            inserir.bind(params);
            inserir.execute();
        }
        ++gravados;
    }

    // The first check an individual line fails, in the old program's order; the dates it holds
    // are handed back when they pass.
    static QString conferirIndividual(const IndividualLegado& a, QDate& admissao, QDate& saida)
    {
        // Checks in order: competence, record number, procedure, quantity, admission date,
        // discharge date. Only the first failure is returned, so one line yields at most one block
        // here.
        if (a.competencia == zeros(6))
            return QStringLiteral(" MSG: COMPETÊNCIA NÃO INFORMADA");
        if (!UFuncoes::CompetenciaDeArquivo(a.competencia))
            return QStringLiteral(" MSG: COMPETÊNCIA INVÁLIDA");
        if (a.prontuario == zeros(12))
            return QStringLiteral(" MSG: PRONTUÁRIO NÃO INFORMADO");
        if (a.procedimento == zeros(10))
            return QStringLiteral(" MSG: PROCEDIMENTO NÃO INFORMADO");
        if (a.quantidade == zeros(6))
            return QStringLiteral(" MSG: QUANTIDADE NÃO INFORMADA");
        if (a.admissao == zeros(10))
            return QStringLiteral(" MSG: DATA ADMISSAO NÃO INFORMADA");
        // A date that is no date would stop the whole file at the database without naming its line.
        admissao = data(a.admissao);
        if (!admissao.isValid())
            return QStringLiteral(" MSG: DATA ADMISSAO INVÁLIDA: ") + a.admissao;
        // A discharge date of all zeros leaves `saida` invalid, which dataOuNulo later turns into
        // null.
        if (a.saida != zeros(10)) {
            saida = data(a.saida);
            if (!saida.isValid())
                return QStringLiteral(" MSG: DATA SAIDA INVÁLIDA: ") + a.saida;
        }
        return {};
    }

    // Runs inside transacao_, so patients written earlier in the same run would count too.
    bool pacienteExiste(const QString& prontuario)
    {
        db::Query& q = sql_(transacao_, QStringLiteral("SELECT 1 FROM TB_PACIENTE WHERE NU_PRONTUARIO = :PRONT"));
        q.bind(QStringLiteral("PRONT"), prontuario);
        return q.fetchOne().has_value();
    }

    // Order: the reader's problem, then the field checks, then whether the patient exists. The
    // record is replaced and written only when the list is still empty.
    void individual(const IndividualLegado& a)
    {
        if (!a.problema.isEmpty()) {
            lista.Bloco(a.linha, {}, QStringLiteral(" MSG: ") + a.problema);
            return;
        }
        const QString detalhe =
            QStringLiteral("  Prontuário: ") + a.prontuario + QStringLiteral("  Competência: ") + a.competencia;
        QDate admissao;
        QDate saida;
        if (const QString mensagem = conferirIndividual(a, admissao, saida); !mensagem.isEmpty()) {
            lista.Bloco(a.linha, detalhe, mensagem);
            return;
        }
        // Asked of every line, not only until the first error: the list names every patient to
        // import first.
        if (!pacienteExiste(a.prontuario)) {
            lista.Bloco(a.linha, detalhe, QStringLiteral(" MSG: PACIENTE NÃO IMPORTADO DO SISTEMA ANTIGO"));
            return;
        }
        // Once any line was refused, this line was fully checked but is not written.
        if (lista.Erros() > 0)
            return;

        // Turns a code of zeros into empty, for example a source of "00".
        const auto semZeros = [](const QString& codigo, int largura) {
            return codigo == zeros(largura) ? QString() : codigo;
        };
        AtendimentoArquivo at;
        at.competencia = a.competencia;
        at.tipo = QStringLiteral("I");
        at.procedimento = a.procedimento;
        at.quantidade = a.quantidade.toLongLong();
        at.fonte = semZeros(a.fonte, 2);
        at.operadora = a.operadora;
        at.admissao = admissao;
        at.saida = saida;
        at.modalidade = semZeros(a.modalidade, 2);
        at.motivoSaida = semZeros(a.motivoSaida, 2);
        at.diasUti = a.dias.toInt();
        at.cidPrincipal = a.cidPrincipal;
        at.cidSecundario = a.cidSecundario;
        at.cnpj = a.cnpj;
        at.beneficiario = a.beneficiario;
        at.documentoObito = a.documentoObito;
        at.tiss = a.tiss;
        at.prontuario = a.prontuario;
        at.registrosCivis = a.registrosCivis.toInt();
        at.descricaoGenerico = a.descricaoGenerico;
        at.dnvs = a.dnvs;
        // Any matching earlier record is deleted before the new one is written, inside the same
        // transaction.
        substituir(at);
        gravar(at);
    }

    // A record loaded before from the same line takes its place. A record without discharge date
    // matches one without discharge date: else a second import would double it.
    void substituir(const AtendimentoArquivo& at)
    {
        // IS NOT DISTINCT FROM makes a null discharge date match a stored null. When several
        // records match, only the one with the lowest SQ_ATENDIMENTO is taken.
        db::Query& procurar = sql_(transacao_, QStringLiteral(
            "SELECT FIRST 1 SQ_ATENDIMENTO FROM TB_ATENDIMENTO WHERE DT_CMPT = :CMPT AND NU_PRONTUARIO = :PRONT"
            " AND DT_SAIDA IS NOT DISTINCT FROM :SAIDA AND DT_ADMISSAO = :ADM AND CO_PROCEDIMENTO = :PROC"
            " ORDER BY SQ_ATENDIMENTO"));
        procurar.bind({{QStringLiteral("CMPT"), at.competencia},
                       {QStringLiteral("PRONT"), at.prontuario},
                       {QStringLiteral("SAIDA"), dataOuNulo(at.saida)},
                       {QStringLiteral("ADM"), dataOuNulo(at.admissao)},
                       {QStringLiteral("PROC"), at.procedimento}});
        const std::optional<db::Row> anterior = procurar.fetchOne();
        if (!anterior)
            return;
        db::Query& apagar = sql_(transacao_, QStringLiteral("DELETE FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO = :SQ"));
        apagar.bind(QStringLiteral("SQ"), anterior->at(0));
        apagar.execute();
    }

    // LocalizarProcedimento fills tipoZyv for the procedure, and GravarAtendimento receives it
    // with the record.
    void gravar(const AtendimentoArquivo& at)
    {
        QString tipoZyv;
        consultas_.LocalizarProcedimento(at.procedimento, tipoZyv);
        gravacao_.GravarAtendimento(at, tipoZyv);
        ++gravados;
    }

    // Every check of a consolidated line leaves its block; answers whether the line passed.
    bool consolidadoAceito(const ConsolidadoLegado& c)
    {
        if (!c.problema.isEmpty()) {
            lista.Bloco(c.linha, {}, QStringLiteral(" MSG: ") + c.problema);
            return false;
        }
        const int antes = lista.Erros();
        const QString detalhe = QStringLiteral("  Procedimento: ") + c.procedimento + QStringLiteral("  Competência: ")
                                + c.competencia + QStringLiteral("  Quantidade: ") + c.quantidade;
        const auto erro = [&](const QString& mensagem) { lista.Bloco(c.linha, detalhe, mensagem); };
        if (!UFuncoes::CompetenciaDeArquivo(c.competencia)) {
            erro(QStringLiteral(" MSG: COMPETÊNCIA INVÁLIDA"));
            return false;
        }
        if (c.competencia < u"201207" && c.fonte != u"00")
            erro(QStringLiteral(" MSG: ") + c.fonte
                 + QStringLiteral("-Fonte Remuneração preenchida. Período anteriror à 07/2012"));
        if (jaCadastrado(c)) {
            erro(QStringLiteral(" MSG: PROCEDIMENTO JÁ CADASTRADO NA CMPT ") + c.competencia);
        } else if (!consultas_.ProcedimentoCompativelRegistro(c.procedimento, QStringLiteral("01"))) {
            erro(QStringLiteral(" MSG: PROCEDIMENTO SEM INSTRUMENTO DE REGISTRO 01"));
        } else {
            if (!UFuncoes::NumeroPositivo(c.quantidade))
                erro(QStringLiteral(" MSG: QUANTIDADE INVÁLIDA"));
            // "00" is the source left blank, as every line before 07/2012 carries it.
            if (c.fonte != u"00" && !consultas_.ExisteFonteRemuneracao(c.fonte))
                erro(QStringLiteral(" MSG: FONTE REMUNERACAO INVÁLIDA"));
            if (!consultas_.OperadoraValida(c.operadora))
                erro(QStringLiteral(" MSG: REGISTRO ANS INVÁLIDO"));
            QString mensagem;
            if (UFuncoes::RegistroAnsIndevido(c.operadora, c.fonte, mensagem))
                erro(QStringLiteral(" MSG: ") + mensagem);
        }
        // True only when this line added no block, whatever earlier lines added.
        return lista.Erros() == antes;
    }

    // The same procedure already stored in the competence (and for the same source, and for the
    // same operator under source "01"). An operator left blank or as zeros is stored as none.
    bool jaCadastrado(const ConsolidadoLegado& c)
    {
        // Source "00" matches on procedure and competence only. "02" also matches the source. "01"
        // also matches the operator, with an all-zero operator compared as null.
        QString condicao = QStringLiteral(
            "SELECT FIRST 1 1 FROM TB_ATENDIMENTO WHERE TP_ATENDIMENTO = 'C' AND CO_PROCEDIMENTO = :PROC"
            " AND DT_CMPT = :CMPT");
        db::Params params{{QStringLiteral("PROC"), c.procedimento}, {QStringLiteral("CMPT"), c.competencia}};
        if (c.fonte != u"00") {
            condicao += QStringLiteral(" AND CO_FONTE_REMUNERACAO = :FONTE");
            params.emplace_back(QStringLiteral("FONTE"), c.fonte);
        }
        if (c.fonte == u"01") {
            condicao += QStringLiteral(" AND CO_OPERADORA IS NOT DISTINCT FROM :OPER");
            const bool semOperadora = UFuncoes::SoZeros(c.operadora);
            params.emplace_back(QStringLiteral("OPER"), semOperadora ? db::Value() : db::Value(c.operadora));
        }
        db::Query& q = sql_(transacao_, condicao);
        q.bind(params);
        return q.fetchOne().has_value();
    }

    db::Transaction& transacao_;
    UFuncoes::Consultas consultas_;
    db::PreparedStatements sql_;
    GravacaoImportacao gravacao_;
    const AcompanhamentoImportacaoAntigo& acompanhamento_;
};

// Database errors give their simplified text; any other exception gives its what() text.
QString textoDoErro(const std::exception& e)
{
    const auto* banco = dynamic_cast<const db::Error*>(&e);
    return banco ? banco->text().simplified() : QString::fromUtf8(e.what());
}

} // namespace

ImportacaoAtendimentoAntigo::ImportacaoAtendimentoAntigo(TDMQIRO01& dm) : dm_(dm) {}

// Compared exactly and case-sensitively against the file name alone, so "qiro01pacientes.txt" is
// refused whatever its folder.
QString ImportacaoAtendimentoAntigo::NomeEsperado(TipoArquivoAntigo tipo)
{
    switch (tipo) {
    case TipoArquivoAntigo::Paciente: return QStringLiteral("QIRO01Pacientes.txt");
    case TipoArquivoAntigo::Individualizado: return QStringLiteral("QIRO01AtendInd.txt");
    case TipoArquivoAntigo::Consolidado: return QStringLiteral("QIRO01AtendCons.txt");
    }
    return {};
}

QString ImportacaoAtendimentoAntigo::NomeLogErro(TipoArquivoAntigo tipo)
{
    switch (tipo) {
    case TipoArquivoAntigo::Paciente: return QStringLiteral("LogErroPaciente.Txt");
    case TipoArquivoAntigo::Individualizado: return QStringLiteral("LogErroIndividualizado.Txt");
    case TipoArquivoAntigo::Consolidado: return QStringLiteral("LogErroConsolidado.Txt");
    }
    return {};
}

// ArquivoNaoInformado and NomeInvalido give only the text, with the default title and kind. Falhou
// adds its reason on a new line only when there is one.
UFuncoes::Aviso ImportacaoAtendimentoAntigo::Aviso(const ResultadoImportacaoAntigo& r)
{
    using R = ResultadoImportacaoAntigo;
    switch (r.situacao) {
    case R::Concluida:
        return {QStringLiteral("IMPORTADO COM SUCESSO!"), QStringLiteral("SUCESSO"), TipoMensagem::Informacao};
    case R::ArquivoNaoInformado:
        return {QStringLiteral("ARQUIVO NÃO INFORMADO!")};
    case R::NomeInvalido:
        return {QStringLiteral("NOME DO ARQUIVO INVÁLIDO!\r\nMANTENHA O NOME GERADO PELO SISTEMA ANTIGO!")};
    case R::NaoEncontrado:
        return AvisoArquivoNaoEncontrado();
    case R::Vazio:
        return {QStringLiteral("ARQUIVO VAZIO!"), QStringLiteral("ATENÇÃO"), TipoMensagem::Atencao};
    case R::ComErro:
        return {QStringLiteral("ARQUIVO COM ERRO! DEVERÁ SER CORRIGIDO!"), QStringLiteral("ERRO"), TipoMensagem::Erro};
    case R::Falhou: {
        const QString motivo = r.motivo.isEmpty() ? QString() : QStringLiteral("\r\n") + r.motivo;
        return {QStringLiteral("ERRO AO IMPORTAR O ARQUIVO!") + motivo, QStringLiteral("ERRO"), TipoMensagem::Erro};
    }
    }
    return {};
}

// Order: path, name, existence, line count, open, then the transaction. Each check before the
// transaction returns without touching the database, and with an empty motivo except when counting
// or opening failed.
ResultadoImportacaoAntigo ImportacaoAtendimentoAntigo::Executar(TipoArquivoAntigo tipo, const QString& arquivo,
                                                                const AcompanhamentoImportacaoAntigo& acompanhamento)
{
    using R = ResultadoImportacaoAntigo;
    R r;
    const QString caminho = arquivo.trimmed();
    if (caminho.isEmpty()) {
        r.situacao = R::ArquivoNaoInformado;
        return r;
    }
    const QFileInfo info(caminho);
    if (info.fileName() != NomeEsperado(tipo)) {
        r.situacao = R::NomeInvalido;
        return r;
    }
    if (!info.exists()) {
        r.situacao = R::NaoEncontrado;
        return r;
    }
    QString erro;
    // A negative count marks a failure, with its reason left in erro. Otherwise the count becomes
    // the progress maximum.
    r.linhas = ContarLinhas(caminho, &erro);
    QFile origem(caminho);
    if (r.linhas < 0 || !AbrirArquivoRegular(origem, &erro)) {
        r.situacao = R::Falhou;
        r.motivo = erro;
        return r;
    }
    if (acompanhamento.definirTotal)
        acompanhamento.definirTotal(r.linhas);

    // Only constructed here; start() runs inside the try, so a failure to start also ends as
    // Falhou.
    db::Transaction transacao(dm_.QIRO01(), db::Transaction::Access::Bulk);
    // Empty until built, so the catch knows whether a current line exists; otherwise the line is
    // 0.
    std::optional<Execucao> execucao;
    try {
        transacao.start();
        execucao.emplace(dm_, transacao, tipo, acompanhamento);
        switch (tipo) {
        case TipoArquivoAntigo::Paciente: execucao->Pacientes(origem); break;
        case TipoArquivoAntigo::Individualizado: execucao->Individuais(origem); break;
        case TipoArquivoAntigo::Consolidado: execucao->Consolidados(origem); break;
        }
        // A file without a line to load would end in a success that loaded nothing.
        if (execucao->linhasComDados == 0) {
            transacao.rollback();
            r.situacao = R::Vazio;
            return r;
        }
        // Counted only when the file had data lines; the list is handed back only together with
        // the rollback.
        r.erros = execucao->lista.Erros();
        if (r.erros > 0) {
            transacao.rollback();
            r.situacao = R::ComErro;
            r.log = execucao->lista.Linhas();
            return r;
        }
        // Reached only with at least one data line and no refused line.
        transacao.commit();
        r.gravados = execucao->gravados;
    } catch (const std::exception& e) {
        try {
            if (transacao.isActive())
                transacao.rollback();
        } catch (const std::exception&) {
            // The connection that failed may not take the rollback either; the server drops the
            // transaction with it.
        }
        const qint64 linhas = r.linhas;
        r = R{};
        r.situacao = R::Falhou;
        r.linhas = linhas;
        const int linha = execucao ? execucao->linhaAtual : 0;
        r.motivo = (linha > 0 ? QStringLiteral("LINHA %1: ").arg(linha) : QString()) + textoDoErro(e);
    }
    return r;
}
