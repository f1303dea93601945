/*
 * Loads a zipped monthly procedure table into the database through a fixed chain of steps in
 * CargaTup. It checks the file name for its competence, extracts the seven fixed-width text
 * members into a temporary folder and creates the detail relation if the database lacks it. Then,
 * in one transaction, it deletes the competence's rows, inserts every member's lines, runs the
 * cleanup deletes, confirms that procedures remain and commits, and finally records the competence
 * on the main connection. Each Membro entry pairs a member file with its layout, INSERT statement
 * and line mapping; LerLinhaTabelaUnificada uses the same entries to convert single lines. Each
 * step reports progress through Relato, and a failing step stops the chain by filling ResultadoTup
 * through falhar.
 */
#include "reference/ImportarTabelaUnificada.h"

#include "session/TrabalhoEmCurso.h"
#include "data/BatchInsert.h"
#include "rules/Convencoes.h"
#include "data/Query.h"
#include "schema/Schema.h"
#include "files/ArquivoEntrada.h"
#include "reference/DescompactarArquivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <ibase.h>
#include <optional>

namespace {

// The layout of tb_procedimento.txt widened its amounts from this competence on.
const QString kLayoutNovo = QStringLiteral("202506");

QString campo(const QString& linha, int posicao, int largura)
{
    return Campo(linha, posicao, largura);
}

QString descricao(const QString& linha, int posicao, int largura)
{
    return UFuncoes::RemoverAcentos(campo(linha, posicao, largura)).toUpper();
}

QString digitos(const QString& linha, int posicao, int largura, const char* nome)
{
    const QString texto = campo(linha, posicao, largura);
    // Only digits pass. The text is returned as it was read, so callers keep leading zeros; numero
    // converts it afterwards.
    if (!UFuncoes::SoDigitos(texto))
        throw LinhaRecusada(QStringLiteral("%1 não é um número: \"%2\"").arg(QLatin1String(nome), texto));
    return texto;
}

qint64 numero(const QString& linha, int posicao, int largura, const char* nome)
{
    return digitos(linha, posicao, largura, nome).toLongLong();
}

// Every code the rows are kept or skipped by is read whole: letters where a code goes would
// otherwise pass for a group the program does not keep.
QString codigoProcedimento(const QString& linha)
{
    // Positions count from 1: the code takes columns 1 to 10, and the relation layouts put their
    // own fields right after it at column 11.
    const QString codigo = digitos(linha, 1, 10, "CO_PROCEDIMENTO");
    // A digit run shorter than 10 is refused rather than padded, so two different codes can never
    // compare as the same procedure.
    if (codigo.size() != 10)
        throw LinhaRecusada(QStringLiteral("CO_PROCEDIMENTO não tem 10 dígitos: \"%1\"").arg(codigo));
    return codigo;
}

QString competenciaDaLinha(const QString& linha, int posicao)
{
    // Six columns, in AAAAMM form; it must be accepted by CompetenciaDeArquivo or the whole line
    // is refused.
    const QString competencia = campo(linha, posicao, 6);
    if (!UFuncoes::CompetenciaDeArquivo(competencia))
        throw LinhaRecusada(QStringLiteral("a competência da linha não é um mês: \"%1\"").arg(competencia));
    return competencia;
}

// Amounts come in cents.
db::Decimal valor(const QString& linha, int posicao, int largura, const char* nome)
{
    // With two decimal places the integer counts cents: a field of "0000012345" becomes 123.45.
    return db::Decimal{numero(linha, posicao, largura, nome), 2};
}

bool procedimentoMantido(const QString& codigo)
{
    // Kept by prefix: "0301010072" starts with "03" and is kept; a code starting "06" or "0102"
    // matches none of these prefixes and its rows are skipped.
    for (const char* inicio : {"02", "03", "04", "05", "0101", "0701"})
        if (codigo.startsWith(QLatin1String(inicio)))
            return true;
    return false;
}

bool umDe(const QString& codigo, std::initializer_list<const char*> codigos)
{
    // Exact match only: "2" does not match "02". Callers read fixed-width digit fields, so the
    // leading zeros are present.
    for (const char* c : codigos)
        if (codigo == QLatin1String(c))
            return true;
    return false;
}

// One member: where its rows go and how a line becomes them (none for a line the program does not
// keep). `mapear` throws LinhaRecusada for a line that does not convert. A relation is a set: a
// pair its file repeats is stored once.
struct Membro
{
    // The member's name inside the archive. It is also the key LerLinhaTabelaUnificada looks
    // members up by, and the name listed by MembrosTabelaUnificada.
    QString arquivo;
    QString titulo;  // ">> Importação ..."
    QString falha;   // the member's own error line
    // The layout of its lines: the old and the new procedure layouts differ in width.
    std::function<LayoutRegistro(bool layoutNovo)> layout;
    // A statement with named parameters. The keys of the Params returned by mapear must match
    // these names.
    QString inclusao;
    std::function<std::optional<db::Params>(const QString& linha, bool layoutNovo)> mapear;
    // When true, carregarMembro drops a row whose first three values repeat a row already added
    // from the same file (see primeiraVez).
    bool relacao = false;
};

std::function<LayoutRegistro(bool)> fixo(int largura)
{
    // The same width is used for both layouts, and the flag is ignored; only the procedure member
    // depends on it.
    return [largura](bool) { return LayoutRegistro{largura, largura}; };
}

std::optional<db::Params> relacao(const QString& linha, int larguraCodigo, std::initializer_list<const char*> codigos)
{
    // Every field is parsed and checked before the kept-or-skipped test, so a malformed line of a
    // group the program skips still refuses the whole load.
    const QString procedimento = codigoProcedimento(linha);
    const QString codigo = digitos(linha, 11, larguraCodigo, "o código da relação");
    // The competence follows the related code directly. With a 2-digit code it sits at column 13,
    // which gives 10 + 2 + 6 = 18 columns in all, the width fixo(18) expects.
    const QString competencia = competenciaDaLinha(linha, 11 + larguraCodigo);
    if (!procedimentoMantido(procedimento) || !umDe(codigo, codigos))
        return std::nullopt;
    // The initial and final competences are the same line value. The cleanup queries rely on this
    // when they match both against :CMPT. PROC comes first, then COD, then the competence, which
    // is the order primeiraVez reads the values in.
    return db::Params{{QStringLiteral("PROC"), procedimento},
                      {QStringLiteral("COD"), codigo},
                      {QStringLiteral("CMPT_INI"), competencia},
                      {QStringLiteral("CMPT_FIM"), competencia}};
}

const std::vector<Membro>& membros()
{
    // Built once, on first use. The order of this list sets the order members are extracted,
    // located and loaded in, and the order of arquivos_ that carregarMembros indexes in step with
    // it.
    static const std::vector<Membro> lista = {
        {QStringLiteral("tb_procedimento.txt"), QStringLiteral("PROCEDIMENTO"),
         QStringLiteral(">> ERRO: não foi possível importar a tabela de Procedimento!"),
         [](bool novo) { return novo ? LayoutRegistro{336, 336} : LayoutRegistro{330, 330}; },
         QStringLiteral("INSERT INTO TB_PROCEDIMENTO (CO_PROCEDIMENTO, NO_PROCEDIMENTO, TP_COMPLEXIDADE, TP_SEXO,"
                        " QT_MAXIMA, QT_DIAS, QT_PONTOS, IDADE_MINIMA, IDADE_MAXIMA, VL_SA, VL_SH, VL_SP, CMPT_INICIAL,"
                        " CMPT_FINAL, CO_FINANCIAMENTO, CO_RUBRICA, TP_ZYV) VALUES (:PROC_COD, :PROC_DESCR,"
                        " :PROC_COMPLEX, :PROC_SEXO, :PROC_QTD_MAX, :PROC_QTD_DIAS, :PROC_QTD_PONTOS, :PROC_IDADE_MIN,"
                        " :PROC_IDADE_MAX, :PROC_VL_SA, :PROC_VL_SH, :PROC_VL_SP, :PROC_CMPT_INI, :PROC_CMPT_FIM,"
                        " :PROC_CO_FINANC, :PROC_CO_RUBRICA, :PROC_ZYV)"),
         [](const QString& l, bool novo) -> std::optional<db::Params> {
             // The amounts are 10 digits wide before the new layout, 12 from it on; what follows moves with them.
             const int w = novo ? 12 : 10;
             // Old layout: 283 + 30 = 313, the rubric at 315, the competence at 325 to 330, which
             // is the width of 330. New layout: 283 + 36 = 319, the rubric at 321, the competence
             // at 331 to 336, which is the width of 336.
             const int fim = 283 + 3 * w; // the financing code
             // The code and the competence are read before the filter, so a bad value refuses the
             // line even for a procedure group that is not kept.
             const QString codigo = codigoProcedimento(l);
             const QString competencia = competenciaDaLinha(l, fim + 12);
             if (!procedimentoMantido(codigo))
                 return std::nullopt;
             return db::Params{
                 {QStringLiteral("PROC_COD"), codigo},
                 {QStringLiteral("PROC_DESCR"), descricao(l, 11, 250)},
                 {QStringLiteral("PROC_COMPLEX"), campo(l, 261, 1)},
                 {QStringLiteral("PROC_SEXO"), campo(l, 262, 1)},
                 {QStringLiteral("PROC_QTD_MAX"), numero(l, 263, 4, "QT_MAXIMA")},
                 {QStringLiteral("PROC_QTD_DIAS"), numero(l, 267, 4, "QT_DIAS")},
                 {QStringLiteral("PROC_QTD_PONTOS"), numero(l, 271, 4, "QT_PONTOS")},
                 {QStringLiteral("PROC_IDADE_MIN"), numero(l, 275, 4, "IDADE_MINIMA")},
                 {QStringLiteral("PROC_IDADE_MAX"), numero(l, 279, 4, "IDADE_MAXIMA")},
                 {QStringLiteral("PROC_VL_SH"), valor(l, 283, w, "VL_SH")},
                 {QStringLiteral("PROC_VL_SA"), valor(l, 283 + w, w, "VL_SA")},
                 {QStringLiteral("PROC_VL_SP"), valor(l, 283 + 2 * w, w, "VL_SP")},
                 {QStringLiteral("PROC_CO_FINANC"), campo(l, fim, 2)},
                 {QStringLiteral("PROC_CO_RUBRICA"), campo(l, fim + 2, 6)},
                 {QStringLiteral("PROC_CMPT_INI"), competencia},
                 {QStringLiteral("PROC_CMPT_FIM"), competencia},
                 {QStringLiteral("PROC_ZYV"), QStringLiteral("S")},
             };
         }},
        {QStringLiteral("tb_cid.txt"), QStringLiteral("CID"), QStringLiteral(">> ERRO: não foi possível importar a tabela de cid!"),
         fixo(107), QStringLiteral("INSERT INTO TB_CID (CO_CID, DS_CID, TP_SEXO, CO_AGRAVO, CO_INDICACAO)"
                             " VALUES (:COD, :DESCR, :SEXO, :AGRAVO, :INDICACAO)"),
         [](const QString& l, bool) -> std::optional<db::Params> {
             // A blank code is refused instead of being stored as an empty key; TB_CID is emptied
             // before each load, so every row comes from this file.
             if (campo(l, 1, 4).isEmpty())
                 throw LinhaRecusada(QStringLiteral("a linha não tem CO_CID"));
             return db::Params{{QStringLiteral("COD"), campo(l, 1, 4)},
                               {QStringLiteral("DESCR"), descricao(l, 5, 100)},
                               {QStringLiteral("AGRAVO"), campo(l, 105, 1)},
                               {QStringLiteral("SEXO"), campo(l, 106, 1)},
                               {QStringLiteral("INDICACAO"), campo(l, 107, 1)}};
         }},
        {QStringLiteral("tb_registro.txt"), QStringLiteral("Registro"),
         QStringLiteral(">> ERRO: não foi possível importar a tabela de Registro!"),
         [](bool) { return LayoutRegistro{52, 3}; }, // the description is written last
         QStringLiteral("INSERT INTO TB_REGISTRO (CO_REGISTRO, DS_REGISTRO) VALUES (:COD, :DESCR)"),
         [](const QString& l, bool) -> std::optional<db::Params> {
             // Only these four registration instruments are stored. The same list filters
             // rl_procedimento_registro.txt, so the relation never names an instrument this table
             // lacks.
             const QString codigo = digitos(l, 1, 2, "CO_REGISTRO");
             if (!umDe(codigo, {"01", "02", "03", "06"}))
                 return std::nullopt;
             return db::Params{{QStringLiteral("COD"), codigo}, {QStringLiteral("DESCR"), descricao(l, 3, 50)}};
         }},
        {QStringLiteral("rl_procedimento_cid.txt"), QStringLiteral("Procedimento CID"),
         QStringLiteral(">> ERRO: tabela de Procedimento CID!"), fixo(21),
         QStringLiteral("INSERT INTO RL_PROCEDIMENTO_CID (CO_PROCEDIMENTO, CO_CID, CMPT_INICIAL, CMPT_FINAL, ST_PRINCIPAL)"
                        " VALUES (:PROC, :CID, :CMPT_INI, :CMPT_FIM, :STPRINC)"),
         [](const QString& l, bool) -> std::optional<db::Params> {
             // Width 21 = 10 procedure + 4 CID + 1 principal flag + 6 competence; the competence
             // starts at column 16.
             const QString procedimento = codigoProcedimento(l);
             const QString cid = campo(l, 11, 4);
             if (cid.isEmpty())
                 throw LinhaRecusada(QStringLiteral("a linha não tem CO_CID"));
             const QString competencia = competenciaDaLinha(l, 16);
             if (!procedimentoMantido(procedimento))
                 return std::nullopt;
             return db::Params{{QStringLiteral("PROC"), procedimento},
                               {QStringLiteral("CID"), cid},
                               {QStringLiteral("CMPT_INI"), competencia},
                               {QStringLiteral("CMPT_FIM"), competencia},
                               {QStringLiteral("STPRINC"), campo(l, 15, 1)}};
         },
         true},
        {QStringLiteral("rl_procedimento_modalidade.txt"), QStringLiteral("Procedimento Modalidade"),
         QStringLiteral(">> ERRO: tabela de Procedimento Modalidade!"), fixo(18),
         QStringLiteral("INSERT INTO RL_PROCEDIMENTO_MODALIDADE (CO_PROCEDIMENTO, CO_MODALIDADE, CMPT_INICIAL, CMPT_FINAL)"
                        " VALUES (:PROC, :COD, :CMPT_INI, :CMPT_FIM)"),
         [](const QString& l, bool) { return relacao(l, 2, {"01", "02"}); }, true},
        {QStringLiteral("rl_procedimento_registro.txt"), QStringLiteral("Procedimento Registro"),
         QStringLiteral(">> ERRO: tabela de Procedimento Registro!"), fixo(18),
         QStringLiteral("INSERT INTO RL_PROCEDIMENTO_REGISTRO (CO_PROCEDIMENTO, CO_REGISTRO, CMPT_INICIAL, CMPT_FINAL)"
                        " VALUES (:PROC, :COD, :CMPT_INI, :CMPT_FIM)"),
         [](const QString& l, bool) { return relacao(l, 2, {"01", "02", "03", "06"}); }, true},
        {QStringLiteral("rl_procedimento_detalhe.txt"), QStringLiteral("Procedimento Detalhe"),
         QStringLiteral(">> ERRO: tabela de Procedimento Detalhe!"), fixo(19),
         QStringLiteral("INSERT INTO RL_PROCEDIMENTO_DETALHE (CO_PROCEDIMENTO, CO_DETALHE, CMPT_INICIAL, CMPT_FINAL)"
                        " VALUES (:PROC, :COD, :CMPT_INI, :CMPT_FIM)"),
         [](const QString& l, bool) { return relacao(l, 3, {"048"}); }, true},
    };
    return lista;
}

// The line's row through the member's layout rule and its mapping.
std::optional<db::Params> lerLinha(const Membro& m, const QString& linha, bool layoutNovo)
{
    // The line's length is checked against the layout before any field is read, so the fixed
    // positions in mapear always fall inside the line.
    if (const QString curta = LinhaCurta(linha, m.layout(layoutNovo)); !curta.isEmpty())
        throw LinhaRecusada(curta);
    return m.mapear(linha, layoutNovo);
}

// The value of the first of the named parameters the row has.
QString valorDe(const db::Params& valores, const QString& nome, const QString& outroNome)
{
    // Procedure rows name their competence PROC_CMPT_FIM and relation rows name it CMPT_FIM, hence
    // the two names. CID and registration rows have neither, and the empty result makes them count
    // as matching the file's competence.
    for (const auto& [parametro, valor] : valores)
        if (parametro == nome || parametro == outroNome)
            return valor.toString();
    return {};
}

// Whether the relation's pair (procedure, related code, competence) is met for the first time.
bool primeiraVez(QSet<QString>& pares, const db::Params& valores)
{
    // Positional: the first three parameters of a relation's Params, in the order relacao and the
    // CID mapping build them. For example "0301010072|01|202506".
    const QString par = valores[0].second.toString() + u'|' + valores[1].second.toString() + u'|' + valores[2].second.toString();
    if (pares.contains(par))
        return false;
    pares.insert(par);
    return true;
}

// The competence's rows of every table the archive replaces, and all of the diagnoses and
// registration instruments (they hold the last archive loaded only).
const char* const kExclusoes[] = {
    "DELETE FROM TB_PROCEDIMENTO WHERE CMPT_INICIAL = :CMPT",
    "DELETE FROM TB_CID",
    "DELETE FROM TB_REGISTRO",
    "DELETE FROM RL_PROCEDIMENTO_CID WHERE CMPT_INICIAL = :CMPT",
    "DELETE FROM RL_PROCEDIMENTO_MODALIDADE WHERE CMPT_INICIAL = :CMPT",
    "DELETE FROM RL_PROCEDIMENTO_REGISTRO WHERE CMPT_INICIAL = :CMPT",
    "DELETE FROM RL_PROCEDIMENTO_DETALHE WHERE CMPT_INICIAL = :CMPT",
};

// One cleanup: its SQL and the line reported when it fails. The cleanups are numbered from 1 in
// the report by their position in kLimpezas.
struct Limpeza
{
    const char* sql;
    const char* falha;
};

// Procedures of the competence left without a registration instrument or without a modality go;
// so does the hospital modality of the competence where no instrument "03" exists.
const Limpeza kLimpezas[] = {
    // The relation rows of the competence are this run's own, both competences equal: asked so, by
    // procedure and final competence, no other month's rows are read.
    {"DELETE FROM TB_PROCEDIMENTO P WHERE P.CMPT_INICIAL = :CMPT AND P.TP_ZYV = 'S' AND NOT EXISTS"
     " (SELECT 1 FROM RL_PROCEDIMENTO_REGISTRO R WHERE R.CO_PROCEDIMENTO = P.CO_PROCEDIMENTO"
     " AND R.CMPT_INICIAL = :CMPT AND R.CMPT_FINAL = :CMPT)",
     ">> ERRO: Não foi possível apagar os procedimentos sem registro."},
    {"DELETE FROM TB_PROCEDIMENTO P WHERE P.CMPT_INICIAL = :CMPT AND P.TP_ZYV = 'S' AND NOT EXISTS"
     " (SELECT 1 FROM RL_PROCEDIMENTO_MODALIDADE R WHERE R.CO_PROCEDIMENTO = P.CO_PROCEDIMENTO"
     " AND R.CMPT_INICIAL = :CMPT AND R.CMPT_FINAL = :CMPT)",
     ">> ERRO: Não foi possível apagar os procedimentos sem modalidade."},
    {"DELETE FROM RL_PROCEDIMENTO_MODALIDADE RM WHERE RM.CMPT_INICIAL = :CMPT AND RM.CO_MODALIDADE = '02'"
     " AND NOT EXISTS (SELECT 1 FROM RL_PROCEDIMENTO_REGISTRO R WHERE R.CO_PROCEDIMENTO = RM.CO_PROCEDIMENTO"
     " AND R.CO_REGISTRO = '03')",
     ">> ERRO: Não foi possível apagar modalidade hospitalar sem registro."},
};

// Adds the stage text and the count of finished members to the reporting of RelatoImportacao. Both
// callbacks are optional and are skipped when unset.
class Relato : public RelatoImportacao
{
public:
    explicit Relato(const AcompanhamentoTup& a) : RelatoImportacao(a), a_(a) {}
    void etapa(const QString& texto) const
    {
        if (a_.etapa)
            a_.etapa(texto);
    }
    void concluidos(int n) const
    {
        if (a_.arquivosConcluidos)
            a_.arquivosConcluidos(n);
    }

private:
    // Held by reference, so the AcompanhamentoTup passed in must outlive the Relato.
    // ImportarTabelaUnificada keeps it alive for the whole load.
    const AcompanhamentoTup& a_;
};

bool emUso(const db::Error& e)
{
    // Firebird status codes for lock conflicts, deadlocks and update conflicts. Each of these
    // means another connection holds the rows, so the load is reported as TabelaEmUso and the user
    // is told to retry.
    return e.has(isc_lock_conflict) || e.has(isc_deadlock) || e.has(isc_update_conflict);
}

// The abandon lines of a load that cannot finish.
void abandono(const Relato& relato)
{
    // A blank line, then the closing error. Each failure path calls this after its own error line.
    relato(QStringLiteral(" "));
    relato(QStringLiteral(">> ERRO: Não foi possível finalizar a importação!"));
}

// One load of an archive: the steps, in their order, each false when the load stops there with
// the result saying why.
class CargaTup
{
public:
    CargaTup(db::Connection& tabs, db::Connection& principal, const AcompanhamentoTup& acompanhamento)
        : tabs_(tabs), principal_(principal), relato_(acompanhamento)
    {
    }

    // The steps run left to right and the chain stops at the first false. Only a full success
    // reaches the statistics refresh and the success lines. A failure leaves its situation and
    // reason in r_. When Executar returns, the transaction and the temporary folder are released
    // with the object.
    ResultadoTup Executar(const QString& caminho)
    {
        if (caminho.isEmpty())
            falhar(ResultadoTup::NaoInformado, {});
        else if (conferirArquivo(caminho) && extrairMembros(caminho) && criarTabelaDetalhe() && apagarCompetencia()
                 && carregarMembros() && executarLimpezas() && confirmarProcedimentos() && atualizarCompetenciaAtual()) {
            atualizarEstatisticas();
            relato_(QStringLiteral(" "));
            relato_(QStringLiteral(">> FIM: Importado com Sucesso!"));
        }
        return r_;
    }

private:
    bool falhar(ResultadoTup::Situacao situacao, const QString& motivo)
    {
        // The last call wins, so each step must call falhar only once, just before it returns
        // false.
        r_.situacao = situacao;
        r_.motivo = motivo;
        return false;
    }

    // The competence every row is replaced in comes from the name: a file of another name is not
    // the table of any month.
    bool conferirArquivo(const QString& caminho)
    {
        relato_(QStringLiteral(" "));
        relato_(QStringLiteral(">> INÍCIO"));
        relato_(QStringLiteral(" "));
        relato_(QStringLiteral("Verificando Arquivo..."));
        // The competence is taken from the name before the file's existence is checked, so a
        // wrongly named path is reported as NomeInvalido even if it does not exist.
        r_.competencia = CompetenciaTabelaUnificada(caminho);
        if (r_.competencia.isEmpty()) {
            relato_(QStringLiteral(">> ERRO: O nome do arquivo não é o de uma Tabela Unificada (TabelaUnificada_AAAAMM_v....zip)."));
            return falhar(ResultadoTup::NomeInvalido,
                          QStringLiteral("o nome do arquivo não é TabelaUnificada_AAAAMM_v....zip com uma competência válida"));
        }
        if (!QFileInfo(caminho).isFile()) {
            relato_(QStringLiteral(">> ERRO: Arquivo não encontrado."));
            return falhar(ResultadoTup::ArquivoNaoEncontrado, QStringLiteral("arquivo não encontrado: ") + caminho);
        }
        return true;
    }

    // Only the seven members, into a folder of the run's own, removed with it; the folders of runs
    // that were killed go first.
    bool extrairMembros(const QString& caminho)
    {
        // Folders from runs that were killed match the same pattern and are removed before this
        // run creates its own.
        LimparTrabalhosAbandonados(QDir::tempPath(), QStringLiteral("qiro01-tup-*"),
                                   [this](const QString& l) { relato_(QStringLiteral(">> ") + l); });
        relato_(QString());
        relato_(QStringLiteral(">> Descompactando Arquivo."));
        temporaria_.emplace(QDir::tempPath(), QStringLiteral("qiro01-tup-XXXXXX"), TrabalhoEmCurso::Tipo::Pasta);
        // The folder's own error is taken first; ExtrairMembros may then overwrite it through the
        // pointer. A generic message is shown only when both leave it empty.
        QString erro = temporaria_->erro();
        if (!temporaria_->valido() || !ExtrairMembros(caminho, temporaria_->caminho(), MembrosTabelaUnificada(), &erro)) {
            relato_(QStringLiteral(">> ERRO: ") + (erro.isEmpty() ? QStringLiteral("Não foi possível descompactar o arquivo.") : erro));
            abandono(relato_);
            return falhar(ResultadoTup::FalhaDescompactacao, erro);
        }
        relato_(QStringLiteral(">> Verificando lista de tabelas"));
        relato_(QString());
        // A member that is missing stops the load before the database is touched. Files are
        // appended in MembrosTabelaUnificada order, which is membros() order.
        for (const QString& nome : MembrosTabelaUnificada()) {
            const QString arquivo = LocalizarArquivo(temporaria_->caminho(), nome);
            if (arquivo.isEmpty()) {
                relato_(QStringLiteral(">> ERRO: O arquivo não contém %1.").arg(nome));
                abandono(relato_);
                return falhar(ResultadoTup::FalhaDescompactacao, QStringLiteral("o arquivo não contém ") + nome);
            }
            arquivos_ << arquivo;
        }
        return true;
    }

    // Databases delivered before the detail relation existed get it first, empty: a table created
    // in the load's transaction could not be written until it commits.
    bool criarTabelaDetalhe()
    {
        try {
            // This runs on the connection before transacao_ is opened, so the table definition is
            // already in place when the load transaction starts.
            if (!tabs_.tableExists(QStringLiteral("RL_PROCEDIMENTO_DETALHE"))) {
                relato_(QString());
                relato_(QStringLiteral("Preparando para criar tabela..."));
                for (const QString& ddl : db::procedureDetailTable())
                    tabs_.executeDefinition(ddl);
                relato_(QString());
                relato_(QStringLiteral(">> Tabela criada!"));
                relato_(QString());
            }
        } catch (const db::Error& e) {
            relato_(QString());
            relato_(QStringLiteral("ERRO: Não foi possível criar a tabela!"));
            relato_(QString());
            return falhar(ResultadoTup::ErroBanco, e.text().simplified());
        }
        return true;
    }

    // One transaction from the first deletion to the last cleanup.
    bool apagarCompetencia()
    {
        // Opened here and committed only in confirmarProcedimentos. Every deletion, insertion and
        // cleanup until then either takes effect together or not at all.
        transacao_.emplace(tabs_, db::Transaction::Access::Bulk);
        try {
            // Read before the deletions, so reloading the newest month still finds that month as
            // the newest one. For example, reloading 202506 when 202506 is the maximum gives
            // ultimaAntes_ "202506", which is not greater, so the current competence is still
            // written.
            const std::optional<db::Row> maior =
                db::Query(tabs_, *transacao_, QStringLiteral("SELECT MAX(CMPT_INICIAL) FROM TB_PROCEDIMENTO")).fetchOne();
            ultimaAntes_ = maior ? maior->at(0).toString().trimmed() : QString();
            for (const QString& sql : ExclusoesTabelaUnificada()) {
                db::Query exclusao(tabs_, *transacao_, sql);
                if (exclusao.hasParameter(QStringLiteral("CMPT")))
                    exclusao.bind(QStringLiteral("CMPT"), r_.competencia);
                exclusao.execute();
            }
        } catch (const db::Error& e) {
            if (emUso(e)) {
                relato_(QStringLiteral(">> ERRO: A tabela está sendo atualizada por outra estação."));
                return falhar(ResultadoTup::TabelaEmUso, e.text().simplified());
            }
            relato_(QStringLiteral(">> ERRO: Não foi possível apagar os dados."));
            return falhar(ResultadoTup::ErroBanco, e.text().simplified());
        }
        return true;
    }

    bool carregarMembros()
    {
        // The count of finished members goes to the observer, starting from zero, after each
        // member is loaded.
        int concluidos = 0;
        relato_.concluidos(0);
        for (size_t i = 0; i < membros().size(); ++i) {
            // i indexes both lists, which holds because extrairMembros filled arquivos_ from the
            // same member list in the same order.
            if (!carregarMembro(membros()[i], arquivos_[int(i)]))
                return false;
            relato_.concluidos(++concluidos);
        }
        return true;
    }

    // The member's layout lines into its table, in batches.
    bool carregarMembro(const Membro& m, const QString& arquivo)
    {
        // Competences are six-digit AAAAMM strings, so string order is month order: "202505" reads
        // the old widths of 10, while "202506" and later read widths of 12.
        const bool layoutNovo = r_.competencia >= kLayoutNovo;
        relato_(QStringLiteral(">> Importação ") + m.titulo);
        relato_.etapa(QStringLiteral("Importando ") + m.arquivo);
        QString motivo;
        // The total serves only the progress display. A negative total means the file could not be
        // counted, and it stops the load the same way a file that cannot be opened does.
        const qint64 total = ContarLinhas(arquivo, &motivo);
        QFile texto(arquivo);
        if (total < 0 || !AbrirArquivoRegular(texto, &motivo)) {
            relato_(m.falha);
            abandono(relato_);
            return falhar(ResultadoTup::FalhaDescompactacao, motivo);
        }
        relato_.total(total);
        LeitorLinhas leitor(texto, m.layout(layoutNovo).largura);
        db::BatchInsert inclusao(tabs_, *transacao_, m.inclusao);
        // One set per member, so duplicate detection never spans two files.
        QSet<QString> pares; // of a relation, those already stored
        qint64 linhasComDados = 0;
        try {
            for (;;) {
                QString linha;
                const LeitorLinhas::Leitura leitura = leitor.proxima(linha);
                if (leitura == LeitorLinhas::Fim)
                    break;
                // A line the reader cannot deliver refuses the load at that line number.
                if (leitura == LeitorLinhas::ErroLeitura || leitura == LeitorLinhas::Invalida) {
                    inclusao.flush(); // a line held back may be the first at fault
                    return linhaComErro(m, leitor.numero(), leitor.motivo());
                }
                // Only content lines count toward linhasComDados. Other readings advance the line
                // number without producing a row.
                if (leitura == LeitorLinhas::Conteudo) {
                    ++linhasComDados;
                    std::optional<db::Params> valores;
                    try {
                        valores = lerLinha(m, linha, layoutNovo);
                    } catch (const LinhaRecusada& recusa) {
                        // The flush runs inside the outer try. If a held row fails in the database
                        // first, the db::Error handler reports that row's line instead of the
                        // refused one.
                        inclusao.flush();
                        return linhaComErro(m, leitor.numero(), recusa.motivo());
                    }
                    if (valores && m.relacao && !primeiraVez(pares, *valores))
                        valores.reset();
                    if (valores) {
                        lembrarOutraCompetencia(*valores);
                        // The line number is the row's tag, so a failing batch can name its line
                        // through failedTag.
                        inclusao.add(leitor.numero(), *valores);
                    }
                }
                // Progress is reported every 1024 lines, and once more at the end with the final
                // count.
                if (leitor.numero() % 1024 == 0)
                    relato_.avancar(leitor.numero());
            }
            inclusao.flush();
        } catch (const db::Error& e) {
            // The line comes from the batch's tag when it reports one; otherwise the current
            // reader line is used.
            const qint64 n = inclusao.failedTag() > 0 ? inclusao.failedTag() : leitor.numero();
            QString porque = db::MotivoErroBancoLinha(e.text());
            // The first competence seen that differs from the name's is added to the message,
            // because a duplicate key then most likely comes from that month's rows, which this
            // run did not delete.
            if (!outraCompetencia_.isEmpty())
                porque += QStringLiteral(" (HÁ LINHAS DA COMPETÊNCIA %1, E O NOME DO ARQUIVO É DA COMPETÊNCIA %2)")
                              .arg(outraCompetencia_, r_.competencia);
            return linhaComErro(m, n, porque, e.text().simplified());
        }
        // An empty member would leave the month without it, and the cleanups without the procedures.
        if (linhasComDados == 0) {
            relato_(QString());
            relato_(m.falha);
            relato_(QStringLiteral(">> O arquivo %1 não tem linhas.").arg(m.arquivo));
            abandono(relato_);
            r_.arquivo = m.arquivo;
            return falhar(ResultadoTup::MembroVazio, QStringLiteral("o arquivo %1 não tem linhas").arg(m.arquivo));
        }
        relato_.avancar(leitor.numero());
        return true;
    }

    // A line of another competence than the name's cannot be replaced by this run: the key it
    // repeats is explained by it.
    void lembrarOutraCompetencia(const db::Params& valores)
    {
        // Only the first differing competence is kept, and it is never cleared between members, so
        // it can come from an earlier file than the one that failed.
        const QString competencia = valorDe(valores, QStringLiteral("CMPT_FIM"), QStringLiteral("PROC_CMPT_FIM"));
        if (!competencia.isEmpty() && competencia != r_.competencia && outraCompetencia_.isEmpty())
            outraCompetencia_ = competencia;
    }

    bool linhaComErro(const Membro& m, qint64 n, const QString& porque, const QString& textoBanco = {})
    {
        relato_(QString());
        relato_(m.falha);
        // The line number is reported as counted by the reader, or as the tag of the failing row.
        relato_(QStringLiteral("ERRO: LINHA %1").arg(n));
        relato_(QStringLiteral(">> ") + porque);
        if (!textoBanco.isEmpty())
            relato_(QStringLiteral(">> ") + textoBanco);
        abandono(relato_);
        // The failing member and line go into the result as well as the report, for the caller to
        // show.
        r_.arquivo = m.arquivo;
        r_.linha = n;
        return falhar(ResultadoTup::ErroLinha, QStringLiteral("%1, linha %2: %3").arg(m.arquivo).arg(n).arg(porque));
    }

    bool executarLimpezas()
    {
        // The cleanups run in array order: the two procedure deletions first, then the modality
        // cleanup. Their messages are numbered from 1.
        for (int n = 1; n <= int(std::size(kLimpezas)); ++n) {
            relato_(QStringLiteral(">> Finalizando Processo %1...").arg(n));
            relato_.etapa(QStringLiteral("Finalizando Processo %1...").arg(n));
            try {
                db::Query limpeza(tabs_, *transacao_, QString::fromLatin1(kLimpezas[n - 1].sql));
                // Every cleanup statement uses :CMPT, so each one is bound to the file's
                // competence unconditionally.
                limpeza.bind(QStringLiteral("CMPT"), r_.competencia);
                limpeza.execute();
            } catch (const db::Error& e) {
                relato_(QString::fromUtf8(kLimpezas[n - 1].falha));
                return falhar(ResultadoTup::ErroBanco, e.text().simplified());
            }
            relato_(QStringLiteral(">> Processo %1 - OK").arg(n));
            relato_.etapa(QString());
        }
        return true;
    }

    // A month left without procedures would fail every record of it: the archive held none of the
    // groups the program keeps, or none with its registration instrument and modality. Otherwise
    // the load is committed.
    bool confirmarProcedimentos()
    {
        try {
            db::Query procedimentos(tabs_, *transacao_,
                                    QStringLiteral("SELECT COUNT(*) FROM TB_PROCEDIMENTO WHERE CMPT_INICIAL = :CMPT AND TP_ZYV = 'S'"));
            procedimentos.bind(QStringLiteral("CMPT"), r_.competencia);
            const std::optional<db::Row> n = procedimentos.fetchOne();
            // No row or a zero count stops the load before the commit, and the deletions of the
            // month are rolled back with it.
            if (!n || n->at(0).toInt() == 0) {
                relato_(QStringLiteral(">> ERRO: Nenhum procedimento da competência %1 ficou na tabela.").arg(r_.competencia));
                abandono(relato_);
                return falhar(ResultadoTup::MembroVazio,
                              QStringLiteral("nenhum procedimento da competência %1 ficou na tabela").arg(r_.competencia));
            }
            // From here on the new month is stored. A failure in atualizarCompetenciaAtual no
            // longer undoes it.
            transacao_->commit();
        } catch (const db::Error& e) {
            abandono(relato_);
            return falhar(ResultadoTup::ErroBanco, e.text().simplified());
        }
        return true;
    }

    // The program's current table moves only forward, and only once the table itself is stored.
    bool atualizarCompetenciaAtual()
    {
        // Loading an older month than the newest one stored leaves the control table alone and
        // still counts as success. For example, 202505 after 202506 returns here.
        if (r_.competencia < ultimaAntes_)
            return true;
        try {
            // This is the other connection, so the table commit above and this update are
            // separate. The report line below says so when this one fails.
            principal_.execute(QStringLiteral("UPDATE TB_CONTROLE SET DT_CMPT_TUP = :CMPT"), {{QStringLiteral("CMPT"), r_.competencia}});
            // commitRetaining keeps the main connection's transaction open after the update.
            principal_.transaction().commitRetaining();
            r_.competenciaAtualizada = true;
        } catch (const db::Error& e) {
            relato_(QStringLiteral(">> ERRO: A tabela foi importada, mas a competência atual não foi gravada: ") + e.text().simplified());
            return falhar(ResultadoTup::ErroBanco, e.text().simplified());
        }
        return true;
    }

    // What the optimizer knew of the indexes described the tables before this month's copy.
    void atualizarEstatisticas()
    {
        try {
            // Runs only after a fully successful load, over the tables just rewritten.
            for (const char* tabela : {"TB_PROCEDIMENTO", "TB_CID", "RL_PROCEDIMENTO_CID", "RL_PROCEDIMENTO_MODALIDADE",
                                       "RL_PROCEDIMENTO_REGISTRO", "RL_PROCEDIMENTO_DETALHE"})
                tabs_.refreshStatistics(QLatin1String(tabela));
        } catch (const db::Error&) {
            // Only the speed of later questions is at stake.
        }
    }

    // The table database: the existence check, the table definition, the load transaction and the
    // statistics.
    db::Connection& tabs_;
    // The main database, used only for the control table's competence.
    db::Connection& principal_;
    const Relato relato_;
    ResultadoTup r_;
    std::optional<TrabalhoEmCurso> temporaria_; // the members, until the load ends
    QStringList arquivos_;                      // the members, in the order of membros()
    std::optional<db::Transaction> transacao_;  // rolled back at the end unless committed
    QString ultimaAntes_;                       // the newest competence loaded before
    // Set by lembrarOutraCompetencia and read only when a database error is reported.
    QString outraCompetencia_;
};

} // namespace

std::optional<db::Params> LerLinhaTabelaUnificada(const QString& membro, const QString& linha, bool layoutNovo)
{
    // Looks a member up by its archive name and converts one line with the layout of the given
    // flag; a name of none of the seven members is refused.
    for (const Membro& m : membros())
        if (m.arquivo == membro)
            return lerLinha(m, linha, layoutNovo);
    throw LinhaRecusada(QStringLiteral("%1 não é um arquivo da Tabela Unificada").arg(membro));
}

const QStringList& MembrosTabelaUnificada()
{
    // Built once from membros(), so the names keep the load order.
    static const QStringList nomes = [] {
        QStringList n;
        for (const Membro& m : membros())
            n << m.arquivo;
        return n;
    }();
    return nomes;
}

QStringList ExclusoesTabelaUnificada()
{
    QStringList sql;
    // A fresh list on each call, in the order apagarCompetencia runs it.
    for (const char* s : kExclusoes)
        sql << QString::fromLatin1(s);
    return sql;
}

QStringList LimpezasTabelaUnificada()
{
    QStringList sql;
    for (const Limpeza& l : kLimpezas)
        sql << QString::fromLatin1(l.sql);
    return sql;
}

QString CompetenciaTabelaUnificada(const QString& nomeArquivo)
{
    // Matched against the file name only, ignoring case. For example
    // "TabelaUnificada_202506_v1.zip" in any folder captures "202506".
    static const QRegularExpression publicado(QStringLiteral("^TabelaUnificada_(\\d{6})_v[^/\\\\]*\\.zip$"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = publicado.match(QFileInfo(nomeArquivo).fileName());
    if (!m.hasMatch())
        return {};
    const QString aaaamm = m.captured(1);
    // A match whose six digits are not a valid year and month gives an empty result, which
    // conferirArquivo treats as a wrong name.
    return UFuncoes::ValidarCompetencia(aaaamm, QStringLiteral("AM")) ? aaaamm : QString();
}

UFuncoes::Aviso AvisoTup(const ResultadoTup& r)
{
    // Import success and each input or lock problem get their own notice. Extraction, line,
    // empty-member and database failures share the generic error notice below.
    switch (r.situacao) {
    case ResultadoTup::Importado: return {QStringLiteral("ARQUIVO IMPORTADO COM SUCESSO!"), QStringLiteral("SUCESSO"), TipoMensagem::Informacao};
    case ResultadoTup::NaoInformado: return {QStringLiteral("ARQUIVO NÃO INFORMADO!"), QStringLiteral("AVISO"), TipoMensagem::Atencao};
    case ResultadoTup::NomeInvalido: return {QStringLiteral("ARQUIVO INVÁLIDO!"), QStringLiteral("AVISO"), TipoMensagem::Atencao};
    case ResultadoTup::ArquivoNaoEncontrado: return {QStringLiteral("ARQUIVO NÃO ENCONTRADO!"), QStringLiteral("AVISO"), TipoMensagem::Atencao};
    case ResultadoTup::TabelaEmUso:
        return {QStringLiteral("A TABELA ESTÁ SENDO ATUALIZADA POR OUTRA ESTAÇÃO!\r\nTENTE NOVAMENTE QUANDO AQUELA "
                               "IMPORTAÇÃO TERMINAR."),
                QStringLiteral("AVISO"), TipoMensagem::Atencao};
    case ResultadoTup::FalhaDescompactacao:
    case ResultadoTup::ErroLinha:
    case ResultadoTup::MembroVazio:
    case ResultadoTup::ErroBanco: break;
    }
    return {QStringLiteral("ERRO AO FINALIZAR PROCESSO DE IMPORTAÇÃO!"), QStringLiteral("ERRO"), TipoMensagem::Erro};
}

ResultadoTup ImportarTabelaUnificada(const QString& caminhoInformado, db::Connection& tabs, db::Connection& principal,
                                     const AcompanhamentoTup& acompanhamento)
{
    // The path is trimmed first, so a path of spaces alone counts as not given. The load object
    // lives only for this call.
    return CargaTup(tabs, principal, acompanhamento).Executar(caminhoInformado.trimmed());
}

QStringList CompetenciasTabelaUnificada(db::Connection& tabs)
{
    QStringList competencias;
    // Newest first and without repeats: only competences that hold rows marked TP_ZYV 'S' are
    // listed.
    for (const db::Row& r : tabs.select(QStringLiteral("SELECT DISTINCT CMPT_INICIAL FROM TB_PROCEDIMENTO WHERE TP_ZYV = 'S'"
                                                       " ORDER BY CMPT_INICIAL DESC")))
        competencias << r.at(0).toString().trimmed();
    // The commit ends the read transaction the select used on the table connection.
    tabs.transaction().commit();
    return competencias;
}
