/*
 * Loads the three exchange files (patients, individual care records, consolidated care records)
 * into the main database. Each Executar first calls lerLinhas, which sets the result's situation
 * and stops the run when there is nothing to go through. It then hands percorrer a factory that
 * builds the per-line handler on the run's single transaction. A handler either writes a refusal
 * block to the memo and counts it in comErro, or stores the line and counts it in semErro. Refused
 * lines do not stop the run, but any exception rolls back everything the run stored.
 * AvisoImportacao turns the final situation into the closing box.
 */
#include "transfer/ImportacaoTroca.h"

#include "data/Connection.h"
#include "data/PreparedStatements.h"
#include "files/ArquivoEntrada.h"
#include "submission/GravacaoImportacao.h"
#include "submission/ImportacaoRemessa.h"
#include "transfer/ArquivoTroca.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <memory>

using namespace ArquivoTroca;
using R = ResultadoImportacaoTroca;

namespace {

// Line of 73 asterisks that closes each error entry in the consolidated memo.
const QString kAsteriscos(73, u'*');

// The memo: every line kept in the result and handed to the window as it comes.
class Memo
{
public:
    // Holds references only, so the result and the callbacks must outlive it; each Executar builds
    // it next to its own result.
    Memo(R& r, const AcompanhamentoTroca& a) : r_(r), a_(a) {}

    // The line goes into the result first and to the front end only when registrar is set, so the
    // result holds the full memo even without a window.
    void operator()(const QString& linha)
    {
        r_.mensagens << linha;
        if (a_.registrar)
            a_.registrar(linha);
    }

private:
    R& r_;
    const AcompanhamentoTroca& a_;
};

// The file's lines; false with the result's situation set when there are none to go through: no
// file, a damaged one, or one without a line of data after `primeira` (a file that loads nothing
// is no success).
bool lerLinhas(const QString& arquivo, const LayoutRegistro& layout, qsizetype primeira, QStringList& linhas, R& r)
{
    // A name made only of spaces counts as not given.
    const QString nome = arquivo.trimmed();
    if (nome.isEmpty()) {
        r.situacao = R::ArquivoNaoInformado;
        return false;
    }
    // Existence is checked before opening so that a missing file reports NaoEncontrado rather than
    // Falhou.
    if (!QFileInfo::exists(nome)) {
        r.situacao = R::NaoEncontrado;
        return false;
    }
    QFile f(nome);
    if (!AbrirArquivoRegular(f, &r.motivo)) {
        r.situacao = R::Falhou;
        return false;
    }
    // The flag is true only for the patient file, the one called with primeira 1.
    LeitorArquivoTroca leitor(f, layout, primeira > 0);
    if (!leitor.LerLinhas(linhas)) {
        r.situacao = R::ArquivoInvalido;
        r.motivo = leitor.errorString();
        return false;
    }
    // When a header is expected, a file with no lines at all is refused as invalid, not reported
    // as empty.
    if (primeira > 0 && (linhas.isEmpty() || !CabecalhoPacienteValido(linhas.first()))) {
        r.situacao = R::ArquivoInvalido;
        r.motivo = QStringLiteral("NÃO GERADO PELO QIRO02.");
        return false;
    }
    // std::min keeps the start inside the list. For example, a patient file holding only its
    // header has size 1, so the range from 1 is empty, all_of is true, and the result is Vazio.
    if (std::all_of(linhas.begin() + std::min(primeira, linhas.size()), linhas.end(), [](const QString& l) { return l.trimmed().isEmpty(); })) {
        r.situacao = R::Vazio;
        return false;
    }
    return true;
}

// Goes through the lines from `primeira` in one transaction of its own. `preparar` makes, on that
// transaction, what handles one line that is not blank; its statements are prepared once for the
// run. Any failure, database or not, undoes the whole run and names the line it stopped at; the
// memo's summary comes only after the commit.
template <typename Preparar>
void percorrer(db::Connection& principal, const QStringList& linhas, qsizetype primeira, R& r, Memo& memo,
               const AcompanhamentoTroca& a, Preparar preparar)
{
    // Built outside the try so the catch can still roll it back.
    db::Transaction transacao(principal, db::Transaction::Access::Bulk);
    // Counts from 1 at primeira. In a patient file with a header and 3 data lines, the data lines
    // get positions 1 to 3, matching totalLinhas 3.
    qint64 posicao = 0;
    try {
        auto tratar = preparar(transacao);
        for (qsizetype i = primeira; i < linhas.size(); ++i) {
            ++posicao;
            // Blank lines still advance the position and the progress bar but reach neither
            // counter.
            if (!linhas[i].trimmed().isEmpty())
                tratar(linhas[i], posicao);
            if (a.avancar)
                a.avancar(posicao);
        }
        // Commits even when lines were refused; only the refused lines are left out.
        transacao.commit();
    } catch (const std::exception& e) {
        // The rollback is guarded so that an error it throws does not replace the message of the
        // first failure.
        try {
            if (transacao.isActive())
                transacao.rollback();
        } catch (const std::exception&) {
            // A connection that went away has dropped the transaction with it.
        }
        // Database errors give their text with whitespace collapsed; any other exception gives
        // what() decoded as local 8-bit text.
        const auto* banco = dynamic_cast<const db::Error*>(&e);
        r.situacao = R::Interrompida;
        r.linhaInterrompida = posicao;
        r.motivo = QStringLiteral("LINHA %1: %2")
                       .arg(posicao)
                       .arg(banco ? banco->text().simplified() : QString::fromLocal8Bit(e.what()));
        // No summary follows an interruption, and semErro keeps the lines counted before the
        // failure even though the rollback undid them.
        memo(QString());
        memo(QStringLiteral("PROCESSO INTERROMPIDO! ERRO NA LINHA %1").arg(posicao));
        return;
    }
    memo(QString());
    memo(QStringLiteral("RESUMO:"));
    memo(QStringLiteral("Total de Linha: %1").arg(r.totalLinhas));
    memo(QStringLiteral("Total SEM ERRO: %1").arg(r.semErro));
    memo(QStringLiteral("Total COM ERRO: %1").arg(r.comErro));
}

// A zero-only value is bound as null so that the COALESCE in the update keeps the stored value.
db::Value nuloSeZeros(const QString& valor)
{
    return UFuncoes::SoZeros(valor) ? db::Value() : db::Value(valor);
}

// A field the file leaves blank or as zeros keeps what the patient has: only given values change.
const QString kAtualizarPaciente = QStringLiteral(
    "UPDATE TB_PACIENTE SET NU_QEV = COALESCE(:QEV, NU_QEV), NO_PACIENTE = COALESCE(:NOME, NO_PACIENTE),"
    " DT_NASCIMENTO = COALESCE(:NASC, DT_NASCIMENTO), TP_SEXO = COALESCE(:SEXO, TP_SEXO),"
    " DS_LOGRADOURO = COALESCE(:LOGR, DS_LOGRADOURO), NU_LOGRADOURO = COALESCE(:NUM, NU_LOGRADOURO),"
    " DS_COMPLEMENTO = COALESCE(:COMPL, DS_COMPLEMENTO), CO_CEP = COALESCE(:CEP, CO_CEP),"
    " CO_MUNICIPIO = COALESCE(:MUN, CO_MUNICIPIO), SG_UF = COALESCE(:UF, SG_UF)"
    " WHERE NU_PRONTUARIO = :PRONT");
// Used only when the update touched no row, with the same parameters, so blank or zero fields of a
// new patient are stored as null.
const QString kInserirPaciente = QStringLiteral(
    "INSERT INTO TB_PACIENTE (NU_PRONTUARIO, NU_QEV, NO_PACIENTE, DT_NASCIMENTO, TP_SEXO, DS_LOGRADOURO,"
    " NU_LOGRADOURO, DS_COMPLEMENTO, CO_CEP, CO_MUNICIPIO, SG_UF)"
    " VALUES (:PRONT, :QEV, :NOME, :NASC, :SEXO, :LOGR, :NUM, :COMPL, :CEP, :MUN, :UF)");

// Stores a patient by medical record number: update first, insert only when no row matched.
void gravarPaciente(db::PreparedStatements& sql, db::Transaction& t, const CamposPaciente& c)
{
    // A date that does not parse yields an invalid QDate, which is bound as null and so leaves the
    // stored birth date as it is.
    const QDate nascimento = DataDoCampo(c.nascimento);
    const db::Params p{{QStringLiteral("PRONT"), c.prontuario},
                       {QStringLiteral("QEV"), nuloSeZeros(c.qev)},
                       {QStringLiteral("NOME"), db::Value::textOrNull(c.nome)},
                       {QStringLiteral("NASC"), nascimento.isValid() ? db::Value(nascimento) : db::Value()},
                       {QStringLiteral("SEXO"), nuloSeZeros(c.sexo)},
                       {QStringLiteral("LOGR"), db::Value::textOrNull(c.logradouro)},
                       {QStringLiteral("NUM"), db::Value::textOrNull(c.numero)},
                       {QStringLiteral("COMPL"), db::Value::textOrNull(c.complemento)},
                       {QStringLiteral("CEP"), nuloSeZeros(c.cep)},
                       {QStringLiteral("MUN"), nuloSeZeros(c.municipio)},
                       {QStringLiteral("UF"), nuloSeZeros(c.uf)}};
    db::Query& atualizar = sql(t, kAtualizarPaciente);
    atualizar.bind(p);
    // A count above zero means the patient already existed and has just been updated.
    if (atualizar.execute() > 0)
        return;
    db::Query& inserir = sql(t, kInserirPaciente);
    inserir.bind(p);
    inserir.execute();
}

} // namespace

// Interrompida and Falhou share the error box that carries motivo; the not-informed case uses the
// box's default title and type.
UFuncoes::Aviso AvisoImportacao(const R& r)
{
    switch (r.situacao) {
    case R::Concluida: return {QStringLiteral("IMPORTADO COM SUCESSO!"), QStringLiteral("SUCESSO"), TipoMensagem::Informacao};
    case R::ArquivoNaoInformado: return {QStringLiteral("ARQUIVO NÃO INFORMADO!")};
    case R::NaoEncontrado: return AvisoArquivoNaoEncontrado();
    case R::Vazio: return {QStringLiteral("ARQUIVO VAZIO!"), QStringLiteral("ATENÇÃO"), TipoMensagem::Atencao};
    case R::ArquivoInvalido: return {QStringLiteral("ARQUIVO INVÁLIDO!\r\n") + r.motivo};
    case R::Interrompida:
    case R::Falhou: break;
    }
    return {QStringLiteral("ERRO AO IMPORTAR O ARQUIVO!\r\n") + r.motivo, QStringLiteral("ERRO"), TipoMensagem::Erro};
}

// The patient file has a header line, so lines are read from index 1.
ResultadoImportacaoTroca ImportacaoPaciente::Executar(const QString& arquivo, const AcompanhamentoTroca& a)
{
    R r;
    Memo memo(r, a);
    QStringList linhas;
    if (!lerLinhas(arquivo, LayoutPaciente, 1, linhas, r))
        return r;
    // The total leaves the header out: a file of 11 lines reports 10.
    r.totalLinhas = linhas.size() - 1;
    if (a.definirTotal)
        a.definirTotal(r.totalLinhas);
    percorrer(principal_, linhas, 1, r, memo, a, [&](db::Transaction& t) {
        // Held in a shared_ptr so the returned handler, which outlives this factory, keeps the
        // statements for the whole run.
        auto sql = std::make_shared<db::PreparedStatements>(principal_);
        // r, memo and t are taken by reference because they live in Executar and percorrer until
        // the loop ends.
        return [&r, &memo, &t, sql](const QString& texto, qint64 posicao) {
            const auto recusar = [&](const QString& erro) {
                memo(QStringLiteral(" Linha %1 - NÃO IMPORTADA").arg(posicao));
                memo(erro);
                memo(QString(34, u'-'));
                ++r.comErro;
            };
            const CamposPaciente c = LerPaciente(texto);
            // Only the medical record number is checked, so a patient line is refused for that
            // reason alone.
            if (UFuncoes::SoZeros(c.prontuario))
                return recusar(QStringLiteral(" ->ERRO NO PRONTUARIO! ") + c.prontuario);
            gravarPaciente(*sql, t, c);
            ++r.semErro;
        };
    });
    return r;
}

ImportacaoAtendimentoIndividualizado::ImportacaoAtendimentoIndividualizado(db::Connection& principal, db::Connection& tabs,
                                                                           QString vrak)
    : principal_(principal), tabs_(tabs), vrak_(std::move(vrak))
{
}

ResultadoImportacaoTroca ImportacaoAtendimentoIndividualizado::Executar(const QString& arquivo, const AcompanhamentoTroca& a)
{
    R r;
    Memo memo(r, a);
    QStringList linhas;
    if (!lerLinhas(arquivo, LayoutIndividual, 0, linhas, r))
        return r;
    // This file has no header, so every line counts toward the total.
    r.totalLinhas = linhas.size();
    if (a.definirTotal)
        a.definirTotal(r.totalLinhas);
    // Only the configured value is trimmed; each line's value is compared exactly as read.
    const QString vrak = vrak_.trimmed();
    percorrer(principal_, linhas, 0, r, memo, a, [&](db::Transaction& t) {
        // Bundles the run's helpers so the handler can hold them through one shared pointer.
        struct Execucao
        {
            Execucao(db::Connection& principal, db::Connection& tabs, db::Transaction& t)
                : consultas(tabs, principal), sql(principal), gravacao(principal, t)
            {
            }
            UFuncoes::Consultas consultas;
            db::PreparedStatements sql;
            GravacaoImportacao gravacao;
            QSet<qint64> gravados; // the records this run stored
        };
        auto e = std::make_shared<Execucao>(principal_, tabs_, t);
        return [&r, &memo, &t, &vrak, e](const QString& texto, qint64 posicao) {
            // Every check runs, so the memo lists all the errors of a line, not only the first.
            QStringList erros;
            const CamposIndividual c = LerIndividual(texto);
            if (c.vrak != vrak)
                erros << QStringLiteral("  ->ERRO NO VRAK! ") + c.vrak;
            if (!UFuncoes::ValidarCompetencia(c.competencia, QStringLiteral("AM")))
                erros << QStringLiteral("  ->ERRO NA COMPETÊNCIA! ") + c.competencia;
            // Only the individual type "I" is accepted in this file.
            if (c.tipo != u"I")
                erros << QStringLiteral("  ->ERRO NO TIPO DO ARQUIVO! ") + c.tipo;
            if (UFuncoes::SoZeros(c.procedimento))
                erros << QStringLiteral("  ->ERRO NO PROCEDIMENTO! ") + c.procedimento;
            // A quantity that is no number would be stored as none at all.
            if (UFuncoes::SoZeros(c.quantidade) || !UFuncoes::SoDigitos(c.quantidade))
                erros << QStringLiteral("  ->ERRO NA QUANTIDADE! ") + c.quantidade;
            if (UFuncoes::SoZeros(c.prontuario))
                erros << QStringLiteral("  ->ERRO NO PRONTUARIO! ") + c.prontuario;
            // A refused line adds one to comErro, however many errors it has.
            if (!erros.isEmpty()) {
                memo(QStringLiteral("  Linha %1 - NÃO IMPORTADA").arg(posicao));
                for (const QString& erro : erros)
                    memo(erro);
                memo(QString(35, u'-'));
                ++r.comErro;
                return;
            }
            const AtendimentoArquivo atendimento = AtendimentoIndividual(c);
            // The line takes the place of one record stored before the run, never of one an
            // earlier line of the same file has just stored.
            db::Query& anteriores = e->sql(t, QStringLiteral(
                "SELECT SQ_ATENDIMENTO FROM TB_ATENDIMENTO WHERE DT_CMPT = :CMPT AND NU_PRONTUARIO = :PRONT"
                " AND TP_ATENDIMENTO = 'I' ORDER BY SQ_ATENDIMENTO"));
            // Matches records of the same competence and patient, individual type only.
            anteriores.bind({{QStringLiteral("CMPT"), atendimento.competencia},
                             {QStringLiteral("PRONT"), atendimento.prontuario}});
            // Deletes at most one record, the lowest sequence this run did not store. For example,
            // with records 5 and 9 stored before the run and two lines for the same month and
            // patient, the first line deletes 5 and the second deletes 9.
            for (const db::Row& l : anteriores.fetchAll()) {
                const qint64 sq = l.at(0).toInt();
                if (e->gravados.contains(sq))
                    continue;
                db::Query& apagar = e->sql(t, QStringLiteral("DELETE FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO = :SEQ"));
                apagar.bind(QStringLiteral("SEQ"), sq);
                apagar.execute();
                break;
            }
            QString tipoZyv;
            // tipoZyv is filled by the lookup and passed on to the recording.
            e->consultas.LocalizarProcedimento(atendimento.procedimento, tipoZyv);
            // The new sequence goes into gravados so that later lines of the same file skip it
            // instead of deleting it.
            e->gravados.insert(e->gravacao.GravarAtendimento(atendimento, tipoZyv));
            // A record exported without its patient row carries a blank patient: the patient
            // stored here, if any, stays as it is.
            if (atendimento.paciente)
                e->gravacao.GravarPaciente(atendimento.prontuario, *atendimento.paciente);
            ++r.semErro;
        };
    });
    return r;
}

ImportacaoAtendimentoConsolidado::ImportacaoAtendimentoConsolidado(db::Connection& principal, db::Connection& tabs,
                                                                   QString vrak)
    : principal_(principal), tabs_(tabs), vrak_(std::move(vrak))
{
}

// The consolidated file has no patients and replaces nothing: each accepted line adds one record.
ResultadoImportacaoTroca ImportacaoAtendimentoConsolidado::Executar(const QString& arquivo, const AcompanhamentoTroca& a)
{
    R r;
    Memo memo(r, a);
    QStringList linhas;
    if (!lerLinhas(arquivo, LayoutConsolidado, 0, linhas, r))
        return r;
    r.totalLinhas = linhas.size();
    if (a.definirTotal)
        a.definirTotal(r.totalLinhas);
    const QString vrak = vrak_.trimmed();
    percorrer(principal_, linhas, 0, r, memo, a, [&](db::Transaction& t) {
        struct Execucao
        {
            Execucao(db::Connection& principal, db::Connection& tabs, db::Transaction& t)
                : consultas(tabs, principal), gravacao(principal, t)
            {
            }
            UFuncoes::Consultas consultas;
            GravacaoImportacao gravacao;
        };
        auto e = std::make_shared<Execucao>(principal_, tabs_, t);
        return [&r, &memo, &vrak, e](const QString& texto, qint64 posicao) {
            // Every error is numbered across the file and counted on its own.
            QStringList bloco{QStringLiteral("->Linha %1 - NÃO IMPORTADA").arg(posicao)};
            // A snapshot of the counter that tells whether this line added errors.
            const qint64 antes = r.comErro;
            const auto erro = [&](const QString& valor, const QString& mensagem) {
                bloco << QStringLiteral(" ERRO %1 Linha: %2").arg(++r.comErro).arg(posicao) << valor << mensagem << kAsteriscos;
            };
            const CamposConsolidado c = LerConsolidado(texto);
            const QString competencia = QStringLiteral(" Competência: ") + c.competencia;
            if (c.tipo != u"C")
                erro(QStringLiteral(" Tipo Atendimento: ") + c.tipo, QStringLiteral(" MSG: TIPO DE ATENDIMENTO INVÁLIDO"));
            if (c.vrak != vrak)
                erro(QStringLiteral(" VRAK: ") + c.vrak, QStringLiteral(" MSG: VRAK DIFERENTE DO CADASTRO"));
            if (!UFuncoes::ValidarCompetencia(c.competencia, QStringLiteral("AM")))
                erro(competencia, QStringLiteral(" MSG: COMPETÊNCIA INVÁLIDA"));
            if (UFuncoes::SoZeros(c.procedimento))
                erro(competencia, QStringLiteral(" MSG: PROCEDIMENTO NÃO INFORMADO"));
            // The else keeps a quantity to one error: a missing one is reported first, and a
            // non-numeric one only otherwise.
            if (UFuncoes::SoZeros(c.quantidade))
                erro(competencia, QStringLiteral(" MSG: QUANTIDADE NÃO INFORMADA"));
            else if (!UFuncoes::SoDigitos(c.quantidade))
                erro(QStringLiteral(" Quantidade: ") + c.quantidade, QStringLiteral(" MSG: QUANTIDADE INVÁLIDA"));
            // The block reaches the memo only when this line added errors; clean lines write
            // nothing.
            if (r.comErro > antes) {
                for (const QString& l : bloco)
                    memo(l);
                return;
            }
            AtendimentoArquivo atendimento;
            atendimento.competencia = c.competencia;
            atendimento.tipo = QStringLiteral("C");
            atendimento.procedimento = c.procedimento;
            // The checks above guarantee digits here, so the conversion reads the whole quantity.
            atendimento.quantidade = c.quantidade.toLongLong();
            atendimento.fonte = c.fonte;
            atendimento.operadora = c.operadora; // stored as null when zeros
            QString tipoZyv;
            e->consultas.LocalizarProcedimento(atendimento.procedimento, tipoZyv);
            // The returned sequence is not kept, because consolidated records are never replaced
            // within a run.
            e->gravacao.GravarAtendimento(atendimento, tipoZyv);
            ++r.semErro;
        };
    });
    return r;
}
