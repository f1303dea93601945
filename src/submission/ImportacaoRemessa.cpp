/*
 * Imports a submission file, either plain text or the .txt of the same name inside a ZIP. Executar
 * locates and counts the file, then ImportacaoLinhas reads it line by line: each line becomes an
 * AtendimentoArquivo and is checked by conferir, whose failures go to LogErros. While no line has
 * been refused, the stored records the line matches are deleted by substituir and the new one is
 * stored through GravacaoImportacao, all in one bulk transaction. After a refused line the rest is
 * only checked; at the end any error rolls everything back. Otherwise a history row is inserted
 * and committed, then a PDF protocol is saved.
 */
#include "submission/ImportacaoRemessa.h"

#include "session/DMQIRO01.h"
#include "data/PreparedStatements.h"
#include "files/ArquivoEntrada.h"
#include "files/ArquivoZip.h"
#include "submission/GravacaoImportacao.h"
#include "submission/GravadorTexto.h"
#include "submission/LinhaRemessaImportacao.h"
#include "submission/ProtocoloRemessa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <memory>

namespace {

// The line that closes each log block.
const QString kAsteriscos(73, u'*');
const QString kMotivosObito = QStringLiteral("41,42,43,65,66,67");

// A ddmmyyyy column: not set when blank or zeros; `valida` false when it holds no date.
QDate dataDaColuna(const QString& v, bool& valida)
{
    // A blank or zero column is no error: "00000000" gives a null date with `valida` true, while
    // "31022024" gives `valida` false.
    valida = true;
    if (UFuncoes::SoZeros(v))
        return {};
    const QDate d = QDate::fromString(v, QStringLiteral("ddMMyyyy"));
    valida = d.isValid();
    return d;
}

// The record a checked line stores: exit not set unless given, an ambulatory stay leaving the day it
// began with reason "18".
AtendimentoArquivo atendimentoDaLinha(const LinhaRemessaImportacao& l, QString& dataInvalida)
{
    AtendimentoArquivo a;
    a.competencia = l.competencia;
    a.tipo = l.tipo;
    a.procedimento = l.procedimento;
    a.quantidade = l.quantidade.toLongLong();
    a.fonte = l.fonte;
    a.operadora = l.operadora;
    // Consolidated records carry only competence, type, procedure, quantity, source and operator;
    // no dates and no patient.
    if (a.consolidado())
        return a;
    bool valida = true;
    // Only the first invalid value is kept, so the log names it; later invalid dates still come
    // back null.
    const auto data = [&](const QString& v) {
        const QDate d = dataDaColuna(v, valida);
        if (!valida && dataInvalida.isEmpty())
            dataInvalida = v;
        return d;
    };
    a.admissao = data(l.admissao);
    a.saida = data(l.saida);
    a.modalidade = l.modalidade;
    a.motivoSaida = l.motivoSaida;
    // The exit is always overwritten with the admission date, even when the line gives another,
    // unlike the .VYX import, which keeps a given exit.
    if (a.modalidade == u"01") {
        a.saida = a.admissao;
        a.motivoSaida = QStringLiteral("18");
    }
    a.diasUti = l.diasUti.toInt();
    a.cidPrincipal = l.cidPrincipal;
    a.cidSecundario = l.cidSecundario;
    a.cnpj = l.cnpj;
    a.cnpjFonte = l.cnpjFonte;
    a.beneficiario = l.beneficiario;
    a.documentoObito = l.documentoObito;
    a.tiss = l.tiss;
    a.prontuario = l.prontuario;
    bool ok = false;
    // Set only when the column reads as an integer; otherwise it keeps its default.
    if (const int n = l.registrosCivis.toInt(&ok); ok)
        a.registrosCivis = n;
    a.descricaoGenerico = l.descricaoGenerico;
    for (const QString& dnv : l.dnvs)
        a.dnvs << dnv;
    PacienteArquivo p;
    p.qev = l.qev;
    p.nome = l.nome;
    p.nascimento = data(l.nascimento);
    p.sexo = l.sexo;
    p.logradouro = l.logradouro;
    p.numero = l.numero;
    p.complemento = l.complemento;
    p.cep = l.cep;
    p.municipio = l.municipio;
    p.uf = l.uf;
    a.paciente = p;
    return a;
}

// The error log: numbered blocks, each naming the file's line.
class LogErros
{
public:
    // The log starts with two header lines, so Linhas is never empty; Erros counts blocks only.
    LogErros() : linhas_{QStringLiteral(" OBS: Para melhor visualização, utilize o Bloco de Notas."), QStringLiteral(" ")} {}

    void Bloco(qint64 linha, const QStringList& detalhes, const QString& mensagem)
    {
        // Each block: its running number and the file's line, the details, the message and the
        // closing line of asterisks.
        linhas_ << QStringLiteral(" ERRO %1 Linha: %2").arg(++erros_).arg(linha);
        linhas_ << detalhes << mensagem << kAsteriscos;
    }
    int Erros() const { return erros_; }
    const QStringList& Linhas() const { return linhas_; }

private:
    QStringList linhas_;
    int erros_ = 0;
};

// Checks a line in order; every failed check leaves its block. Answers whether the line passed.
bool conferir(const LinhaRemessaImportacao& l, qint64 numero, const QString& referencia, const QString& vrak,
              const QString& dataInvalida, LogErros& log)
{
    // Comparing the count before and after tells whether this line added blocks; one line may add
    // several.
    const int antes = log.Erros();
    const QString nome = QStringLiteral(" Nome do Paciente: ") + l.nome;
    const QString procedimento = QStringLiteral(" Procedimento: ") + l.procedimento;
    const bool consolidado = l.tipo == u"C";
    if (!consolidado && l.tipo != u"I")
        log.Bloco(numero, {QStringLiteral(" Tipo Atendimento: ") + l.tipo, nome},
                  QStringLiteral(" MSG: TIPO DE ATENDIMENTO INVÁLIDO"));
    if (l.vrak != vrak)
        log.Bloco(numero, {QStringLiteral(" VRAK: ") + l.vrak, procedimento, nome},
                  QStringLiteral(" MSG: VRAK DIFERENTE DO CADASTRO"));
    const bool competenciaValida = UFuncoes::ValidarCompetencia(l.competencia, QStringLiteral("AM"));
    if (competenciaValida && l.competencia != referencia)
        log.Bloco(numero, {QStringLiteral(" Competência: ") + l.competencia, procedimento, nome},
                  QStringLiteral(" MSG: COMPETÊNCIAS DIFERENTES NO ARQUIVO"));
    if (!competenciaValida)
        log.Bloco(numero, {QStringLiteral(" Competência:  ") + l.competencia, procedimento, nome},
                  QStringLiteral(" MSG: COMPETÊNCIA INVÁLIDA"));
    if (UFuncoes::SoZeros(l.procedimento))
        log.Bloco(numero, {QStringLiteral(" Competência: ") + l.competencia, procedimento, nome},
                  QStringLiteral(" MSG: PROCEDIMENTO NÃO INFORMADO"));
    if (!UFuncoes::NumeroPositivo(l.quantidade))
        log.Bloco(numero,
                  {procedimento + QStringLiteral(" Competência:  ") + l.competencia + QStringLiteral(" Quantidade:   ")
                       + l.quantidade,
                   nome},
                  QStringLiteral(" MSG: QUANTIDADE INVÁLIDA"));
    const QString prontuario =
        QStringLiteral(" Prontuário: ") + l.prontuario + QStringLiteral(" Competência: ") + l.competencia;
    // Individual records: a prontuário of zeros is refused. Otherwise admission must be given, and
    // only then are UTI days checked: "000" or digits only.
    if (!consolidado) {
        if (!UFuncoes::SoZeros(l.prontuario)) {
            if (UFuncoes::SoZeros(l.admissao))
                log.Bloco(numero, {prontuario, nome}, QStringLiteral(" MSG: DATA ADMISSAO NÃO INFORMADA"));
            else if (l.diasUti != u"000" && !UFuncoes::SoDigitos(l.diasUti))
                log.Bloco(numero, {QStringLiteral(" Coluna 507 Diferente do layout. Permitido Somente números!")},
                          QStringLiteral(" MSG: Quantidade de Dias da UTI"));
        } else {
            log.Bloco(numero, {prontuario, nome}, QStringLiteral(" MSG: PRONTUÁRIO NÃO INFORMADO"));
        }
        // A date that is no date would otherwise stop the whole file without naming its line.
        if (!dataInvalida.isEmpty())
            log.Bloco(numero, {prontuario, nome}, QStringLiteral(" MSG: DATA INVÁLIDA: ") + dataInvalida);
    } else if (l.competencia < u"201207" && l.fonte != u"00") {
        log.Bloco(numero,
                  {procedimento + QStringLiteral(" Competência:  ") + l.competencia + QStringLiteral(" Quantidade:   ")
                   + l.quantidade},
                  QStringLiteral(" MSG: ") + l.fonte + QStringLiteral("-Fonte Remuneração preenchida. Período anteriror à 07/2012"));
    }
    // The line passed when it added no block.
    return log.Erros() == antes;
}

// A record of the file takes the place of the matching ones already stored.
void substituir(db::PreparedStatements& sql, db::Transaction& t, const AtendimentoArquivo& a)
{
    // Individual: rows of the same prontuário, source, admission and procedure in the competence.
    // The exit joins the key only when given, so a record with no exit replaces rows with any
    // exit.
    if (!a.consolidado()) {
        QString condicao = QStringLiteral(
            "TP_ATENDIMENTO = 'I' AND DT_CMPT = :CMPT AND NU_PRONTUARIO = :PRONT AND CO_FONTE_REMUNERACAO = :FONTE"
            " AND DT_ADMISSAO = :ADM AND CO_PROCEDIMENTO = :PROC");
        db::Params p{{QStringLiteral("CMPT"), a.competencia}, {QStringLiteral("PRONT"), a.prontuario},
                     {QStringLiteral("FONTE"), a.fonte}, {QStringLiteral("ADM"), a.admissao},
                     {QStringLiteral("PROC"), a.procedimento}};
        if (a.saida.isValid()) {
            condicao += QStringLiteral(" AND DT_SAIDA = :SAIDA");
            p.emplace_back(QStringLiteral("SAIDA"), a.saida);
        }
        db::Query& apagar = sql(t, QStringLiteral("DELETE FROM TB_ATENDIMENTO WHERE ") + condicao);
        apagar.bind(p);
        apagar.execute();
        return;
    }
    // The operator is part of the key only for source "01". A zero operator becomes null, and IS
    // NOT DISTINCT FROM lets null match null.
    const bool comOperadora = a.fonte == u"01";
    const db::Value operadora = UFuncoes::SoZeros(a.operadora) ? db::Value() : db::Value(a.operadora);
    const QString base = QStringLiteral("TP_ATENDIMENTO = 'C' AND CO_PROCEDIMENTO = :PROC AND DT_CMPT = :CMPT");
    const QString daOperadora = QStringLiteral(" AND CO_OPERADORA IS NOT DISTINCT FROM :OPER");
    db::Params p{{QStringLiteral("PROC"), a.procedimento}, {QStringLiteral("CMPT"), a.competencia}};
    if (comOperadora)
        p.emplace_back(QStringLiteral("OPER"), operadora);
    db::Params comFonte = p;
    comFonte.emplace_back(QStringLiteral("FONTE"), a.fonte);
    const QString daFonte = QStringLiteral(" AND CO_FONTE_REMUNERACAO = :FONTE");
    const QString extra = comOperadora ? daOperadora : QString();
    // Nothing is deleted unless a row of exactly this source exists. Example: a "00" line while
    // only "02" rows are stored finds no "00" row and deletes nothing.
    if (!sql.exists(QStringLiteral("SELECT 1 FROM TB_ATENDIMENTO WHERE ") + base + daFonte + extra, comFonte))
        return;
    // Payment source "00" stands for any: its rows replace the procedure's rows of every source.
    const bool todasFontes = a.fonte == u"00";
    // Once a "00" row exists, the delete drops the source clause and removes the procedure's rows
    // of every source; with source "00" no operator clause applies.
    db::Query& apagar = sql(t, QStringLiteral("DELETE FROM TB_ATENDIMENTO WHERE ") + base + (todasFontes ? QString() : daFonte) + extra);
    apagar.bind(todasFontes ? p : comFonte);
    apagar.execute();
}

struct ArquivoLido
{
    ResultadoImportacaoRemessa::Situacao situacao = ResultadoImportacaoRemessa::Concluida;
    QString texto;                        // the text file to read
    // The folder lives as long as this struct, and `texto` may point inside it, so Executar keeps
    // `lido` until it returns.
    std::unique_ptr<QTemporaryDir> pasta; // where an archive's member was taken out; removed with it
    QString motivo;
};

// The file, or the text file of the same name inside a ZIP, taken out into a private folder: the
// user's folder is never written.
ArquivoLido localizarArquivo(const QString& arquivo)
{
    ArquivoLido r;
    // Existence is checked first, so a missing ZIP is NaoEncontrado rather than NaoDescompactado.
    if (!QFileInfo::exists(arquivo)) {
        r.situacao = ResultadoImportacaoRemessa::NaoEncontrado;
        return r;
    }
    r.texto = arquivo;
    // The last three characters, in any case: "a.zip" and "A.ZIP" are both extracted.
    if (arquivo.right(3).compare(QStringLiteral("ZIP"), Qt::CaseInsensitive) != 0)
        return r;
    // Preset, so every early return below reports a failed extraction with its reason.
    r.situacao = ResultadoImportacaoRemessa::NaoDescompactado;
    r.pasta = std::make_unique<QTemporaryDir>();
    if (!r.pasta->isValid()) {
        r.motivo = r.pasta->errorString();
        return r;
    }
    // Example: "REM202403.ZIP" looks for "REM202403.txt".
    const QString membro = QFileInfo(arquivo).fileName().chopped(3) + QStringLiteral("txt");
    if (!ExtrairMembros(arquivo, r.pasta->path(), {membro}, &r.motivo))
        return r;
    r.texto = LocalizarArquivo(r.pasta->path(), membro);
    if (r.texto.isEmpty()) {
        r.motivo = QStringLiteral("O ARQUIVO ZIP NÃO CONTÉM %1.").arg(membro);
        return r;
    }
    r.situacao = ResultadoImportacaoRemessa::Concluida;
    return r;
}

// A line that is no line of the layout: no line of a text file, or cut short.
void linhaForaDoLayout(LogErros& log, qint64 numero, const QString& motivo)
{
    log.Bloco(numero, {QStringLiteral(" ") + motivo}, QStringLiteral(" MSG: LINHA FORA DO LAYOUT"));
}

// The lines of one file, each checked and, while no line was refused, stored in the import's
// transaction.
class ImportacaoLinhas
{
public:
    ImportacaoLinhas(TDMQIRO01& dm, db::Transaction& transacao, QString vrak, ResultadoImportacaoRemessa& r)
        : transacao_(transacao), vrak_(std::move(vrak)), r_(r), consultas_(dm.QIRO01TABS(), dm.QIRO01()),
          sql_(dm.QIRO01()), gravacao_(dm.QIRO01(), transacao)
    {
    }

    // Every line of the file; false when the database refused a record, which ends the import (the
    // transaction is rolled back and `r` says why).
    bool Ler(QFile& texto, const AcompanhamentoImportacaoRemessa& acompanhamento)
    {
        // Line kinds other than those handled below are neither counted nor logged, yet still
        // advance progress.
        LeitorLinhas leitor(texto, LinhaRemessaImportacao::Largura);
        for (;;) {
            QString linha;
            const LeitorLinhas::Leitura leitura = leitor.proxima(linha);
            if (leitura == LeitorLinhas::Fim)
                break;
            if (leitura == LeitorLinhas::ErroLeitura)
                throw std::runtime_error(leitor.motivo().toStdString());
            const qint64 numero = leitor.numero();
            if (leitura == LeitorLinhas::Invalida) {
                ++comDados_;
                linhaForaDoLayout(log_, numero, leitor.motivo());
            } else if (leitura == LeitorLinhas::Conteudo) {
                ++comDados_;
                const LinhaRemessaImportacao l = LinhaRemessaImportacao::Ler(linha);
                if (numero == 1) {
                    r_.competencia = l.competencia;
                    r_.numero = l.vrak + l.competencia;
                }
                // A line shorter than its type's layout is logged as out of layout and never
                // parsed further.
                if (const QString curta = LinhaCurta(linha, LinhaRemessaImportacao::Layout(l.tipo)); !curta.isEmpty())
                    linhaForaDoLayout(log_, numero, curta);
                else if (!importarLinha(l, numero))
                    return false;
            }
            // Progress reports the line number, on the same scale as the total from ContarLinhas.
            if (acompanhamento.avancar)
                acompanhamento.avancar(numero);
        }
        return true;
    }

    // Lines with something on them, laid out or not.
    qint64 ComDados() const { return comDados_; }
    const LogErros& Log() const { return log_; }

private:
    // Checks a line and, while no line was refused, stores it; false when the database refused its
    // record.
    bool importarLinha(const LinhaRemessaImportacao& l, qint64 numero)
    {
        QString dataInvalida;
        const AtendimentoArquivo a = atendimentoDaLinha(l, dataInvalida);
        // Once a line is refused nothing will stay: the rest is only checked.
        if (!conferir(l, numero, r_.competencia, vrak_, dataInvalida, log_) || log_.Erros() > 0)
            return true;
        QString tipoZyv;
        // Outside the try: a database error here reaches Executar's catch as a failure, not
        // ErroGravacao.
        consultas_.LocalizarProcedimento(a.procedimento, tipoZyv);
        // A refused patient adds a block, so the line is not stored and the import ends as
        // ComErro.
        if (!a.consolidado() && !gravarPaciente(l, a, numero))
            return true;
        try {
            substituir(sql_, transacao_, a);
            gravacao_.GravarAtendimento(a, tipoZyv);
        } catch (const db::Error& e) {
            // The import ends here; the reason carries the file's line number.
            transacao_.rollback();
            r_.situacao = ResultadoImportacaoRemessa::ErroGravacao;
            r_.motivo = QStringLiteral("Linha: %1 %2").arg(numero).arg(e.text().simplified());
            return false;
        }
        return true;
    }

    // A patient the database refuses is a refused line, not the end of the import.
    bool gravarPaciente(const LinhaRemessaImportacao& l, const AtendimentoArquivo& a, qint64 numero)
    {
        try {
            gravacao_.GravarPaciente(a.prontuario, *a.paciente);
        } catch (const db::Error& e) {
            // The database's reason goes into the log block next to the line's prontuário and
            // name.
            log_.Bloco(numero,
                       {QStringLiteral(" Prontuário: ") + l.prontuario + QStringLiteral(" Competência: ") + l.competencia,
                        QStringLiteral(" Nome do Paciente: ") + l.nome},
                       QStringLiteral(" MSG: ERRO AO GRAVAR O PACIENTE: ") + e.text().simplified());
            return false;
        }
        return true;
    }

    db::Transaction& transacao_;
    const QString vrak_;
    ResultadoImportacaoRemessa& r_;
    UFuncoes::Consultas consultas_;
    db::PreparedStatements sql_;
    GravacaoImportacao gravacao_;
    LogErros log_;
    qint64 comDados_ = 0;
};

// The history row of the received submission, totalled from the records just stored.
HistoricoRemessa gravarHistorico(TDMQIRO01& dm, db::Transaction& transacao, const ResultadoImportacaoRemessa& r,
                                 const QTime& hora)
{
    // Counts come from every record of the competence with status "0", stored now or before and
    // not replaced.
    HistoricoRemessa h;
    h.numero = r.numero;
    h.competencia = r.competencia;
    h.tipo = TipoRemessa::Recebida;
    // Day from the connection's date, time from the caller; InserirHistorico may still move the
    // time.
    h.data = dm.DataConexao;
    h.hora = hora;
    TotalizarHistorico(dm.QIRO01(), transacao, h, QStringLiteral("ST_ATENDIMENTO = '0'"));
    // Set after totalling, since TotalizarHistorico leaves it alone; it holds the file's line
    // count from ContarLinhas.
    h.registrosLidos = r.lidos;
    h.situacao = QStringLiteral("1");
    InserirHistorico(dm.QIRO01(), transacao, h);
    return h;
}

// The import stands from here on: a protocol that cannot be saved is told, not undone.
void salvarProtocolo(TDMQIRO01& dm, ResultadoImportacaoRemessa& r, const QDateTime& agora)
{
    try {
        // Runs after the commit, so any database error only fills erroProtocolo and the result
        // stays Concluida.
        HistoricoRemessas historico(dm.QIRO01());
        const std::optional<HistoricoRemessa> ultima = historico.Ultima(r.numero, r.competencia, TipoRemessa::Recebida);
        // Ultima reads on its own read-only transaction and sees the row just committed; when it
        // finds none, the row kept in r.remessa is printed.
        const protocolo::DadosProtocolo dados = protocolo::LerDadosProtocolo(
            dm.QIRO01(), ultima.value_or(*r.remessa), protocolo::TituloImportados(), dm.DataConexao);
        const QString pdf = protocolo::ArquivoProtocoloPdf(dm.PastaSistema, protocolo::PrefixoProtocoloImportacao(), agora);
        if (protocolo::SalvarProtocoloPdf(dados, pdf, &r.erroProtocolo))
            r.protocolo = pdf;
    } catch (const db::Error& e) {
        r.erroProtocolo = e.text().simplified();
    }
}

} // namespace

UFuncoes::Aviso AvisoArquivoNaoEncontrado()
{
    return {QStringLiteral("ARQUIVO NÃO ENCONTRADO!\r\nVERIFIQUE SE O CAMINHO INDICADO ESTÁ CORRETO!")};
}

ImportacaoRemessa::ImportacaoRemessa(TDMQIRO01& dm) : dm_(dm) {}

// Success gives an empty notice; ErroGravacao shows its reason alone, already naming the line.
UFuncoes::Aviso ImportacaoRemessa::Aviso(const ResultadoImportacaoRemessa& r)
{
    using R = ResultadoImportacaoRemessa;
    const QString motivo = r.motivo.isEmpty() ? QString() : QStringLiteral("\r\n") + r.motivo;
    switch (r.situacao) {
    case R::Concluida: return {};
    case R::ArquivoNaoInformado: return {QStringLiteral("ARQUIVO NÃO INFORMADO!")};
    case R::NaoDescompactado: return {QStringLiteral("NÃO FOI POSSÍVEL DESCOMPACTAR O ARQUIVO!") + motivo};
    case R::NaoEncontrado: return AvisoArquivoNaoEncontrado();
    case R::Vazio: return {QStringLiteral("ARQUIVO VAZIO!"), QStringLiteral("ATENÇÃO"), TipoMensagem::Atencao};
    case R::ComErro: return {QStringLiteral("ARQUIVO COM ERRO! DEVERÁ SER CORRIGIDO!"), QStringLiteral("ERRO"), TipoMensagem::Erro};
    case R::ErroGravacao: return {r.motivo, QStringLiteral("ERRO"), TipoMensagem::Erro};
    case R::Falhou: return {QStringLiteral("ERRO AO IMPORTAR O ARQUIVO!") + motivo, QStringLiteral("ERRO"), TipoMensagem::Erro};
    }
    return {};
}

bool ImportacaoRemessa::SalvarLog(const QStringList& log, const QString& arquivo, QString* erro)
{
    // QSaveFile replaces `arquivo` only at commit, so a failed write leaves any existing file as
    // it was.
    QSaveFile f(arquivo);
    QString motivo;
    if (f.open(QIODevice::WriteOnly)) {
        GravadorTexto gravador(f);
        if (gravador.EscreverLinhas(log) && gravador.Concluir() && f.commit())
            return true;
        // The writer's reason comes first, since a refused character or line leaves the file with
        // no error of its own.
        motivo = gravador.errorString().isEmpty() ? f.errorString() : gravador.errorString();
    } else {
        motivo = f.errorString();
    }
    if (erro)
        *erro = motivo;
    return false;
}

ResultadoImportacaoRemessa ImportacaoRemessa::Executar(const QString& arquivo, const AcompanhamentoImportacaoRemessa& acompanhamento)
{
    using R = ResultadoImportacaoRemessa;
    R r;
    const QString nome = arquivo.trimmed();
    if (nome.isEmpty()) {
        r.situacao = R::ArquivoNaoInformado;
        return r;
    }
    const ArquivoLido lido = localizarArquivo(nome);
    if (lido.situacao != R::Concluida) {
        r.situacao = lido.situacao;
        r.motivo = lido.motivo;
        return r;
    }
    QFile texto(lido.texto);
    QString erro;
    // Counts lines before opening; a negative count is a failure with `erro` filled. The count is
    // also the progress total and, later, the records read.
    r.lidos = ContarLinhas(lido.texto, &erro);
    if (r.lidos < 0 || !AbrirArquivoRegular(texto, &erro)) {
        r.situacao = R::Falhou;
        r.motivo = erro;
        return r;
    }
    if (acompanhamento.definirTotal)
        acompanhamento.definirTotal(r.lidos);

    // Begins only after the file checks, so a missing or unreadable file never opens it.
    db::Transaction transacao(dm_.QIRO01(), db::Transaction::Access::Bulk);
    try {
        // Returns without commit, with nothing stored yet.
        if (!dm_.AtualizarEstabelecimento()) {
            r.situacao = R::Falhou;
            r.motivo = QStringLiteral("ESTABELECIMENTO NÃO CADASTRADO!");
            return r;
        }
        ImportacaoLinhas linhas(dm_, transacao, dm_.VrakEstabelecimento.trimmed(), r);
        // A false answer has already rolled back and filled `r`.
        if (!linhas.Ler(texto, acompanhamento))
            return r;
        // A file of blank lines would enter the history as a remessa of no number.
        if (linhas.ComDados() == 0) {
            transacao.rollback();
            r.situacao = R::Vazio;
            return r;
        }
        // Any block, out-of-layout lines included, refuses the whole file; the log goes back for
        // the caller to show or save through SalvarLog.
        if (linhas.Log().Erros() > 0) {
            transacao.rollback();
            r.situacao = R::ComErro;
            r.log = linhas.Log().Linhas();
            return r;
        }
        // Inserted in the same transaction, so records and history commit together.
        const HistoricoRemessa h = gravarHistorico(dm_, transacao, r, Agora().time());
        transacao.commit();
        r.remessa = h;
    } catch (const std::exception& e) {
        if (transacao.isActive())
            transacao.rollback();
        r.situacao = R::Falhou;
        const auto* banco = dynamic_cast<const db::Error*>(&e);
        r.motivo = banco ? banco->text().simplified() : QString::fromUtf8(e.what());
        return r;
    }
    // Reached only after a commit; a protocol failure is reported, not undone.
    salvarProtocolo(dm_, r, Agora());
    return r;
}
