#include "submission/GeracaoRemessa.h"

#include "session/CopiaSeguranca.h"
#include "session/DMQIRO01.h"
#include "session/MotivoErroBanco.h"
#include "session/TrabalhoEmCurso.h"
#include "data/Query.h"
#include "submission/ArquivoCompactado.h"
#include "submission/ArquivoRemessa.h"
#include "submission/GravadorTexto.h"
#include "records/LeituraAtendimentos.h"
#include "submission/ListaAgravos.h"
#include "submission/ProtocoloRemessa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <ibase.h>

namespace {

const QString kVersao = QStringLiteral("2033");

// Another transaction holds what the generation must write: another generation of the competence
// or a verification of it.
bool emUso(const db::Error& e)
{
    return e.has(isc_lock_conflict) || e.has(isc_deadlock) || e.has(isc_update_conflict)
           || e.has(isc_unique_key_violation);
}

// A failure the generation reports in the memo and in the result; nothing of it stays.
struct Falha
{
    QString motivo;
};

void gravar(GravadorTexto& gravador, const QString& linha)
{
    if (!gravador.EscreverLinha(linha))
        throw Falha{gravador.errorString()};
}

// The file's last bytes reach the disk here, where a full disk shows.
void concluir(GravadorTexto& gravador, QFile& arquivo)
{
    if (!gravador.Concluir())
        throw Falha{gravador.errorString()};
    arquivo.close();
    if (arquivo.error() != QFileDevice::NoError)
        throw Falha{QStringLiteral("Erro ao gravar %1: %2").arg(QDir::toNativeSeparators(arquivo.fileName()), arquivo.errorString())};
}

// The notifiable diagnoses, in the order the reference database gives them.
QList<AgravoNotificavel> AgravosNotificaveis(db::Connection& tabs)
{
    QList<AgravoNotificavel> agravos;
    for (const db::Row& l : tabs.select(QStringLiteral("SELECT DISTINCT CO_CID, DS_CID FROM TB_CID WHERE CO_AGRAVO = '2'")))
        agravos.append({l.at(0).toString(), l.at(1).toString()});
    tabs.transaction().commit();
    return agravos;
}

QString nativo(const QString& caminho)
{
    return QDir::toNativeSeparators(caminho);
}

// The working folder of a generation of competence C, in ARQUIVO: .gerando_C_XXXXXX.
const QString kPrefixoTrabalho = QStringLiteral(".gerando_");
// Inside it, the previous generation's files set aside until the new ones are committed.
const QString kPastaAnterior = QStringLiteral("anterior");

// An earlier generation's file into the competence's "anteriores" folder, its own date and time in
// its name (never over another file); the new name, or empty when it could not be moved.
QString guardarEmAnteriores(const QFileInfo& origem, const QDir& pastaCompetencia)
{
    const QDir guardados(pastaCompetencia.filePath(QStringLiteral("anteriores")));
    const QString base =
        guardados.filePath(origem.completeBaseName() + u'_' + origem.lastModified().toString(QStringLiteral("yyyyMMdd_HHmmss")));
    return guardados.mkpath(QStringLiteral(".")) ? UFuncoes::MoverParaNomeLivre(origem.filePath(), base, u'.' + origem.suffix())
                                                 : QString();
}

// A killed generation may have left the previous generation's files set aside in its working
// folder. A submission file is never lost: each goes back to its competence's folder, or, when a
// file of that name is there now, into its "anteriores" folder with its own date and time in the
// name. False leaves the working folder as it is (a file could not be moved).
bool guardarGeracaoAnterior(const QString& pastaTrabalho, const LogTrabalho& log)
{
    const QDir anterior(QDir(pastaTrabalho).filePath(kPastaAnterior));
    const QStringList arquivos = anterior.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    if (arquivos.isEmpty())
        return true;
    static const QRegularExpression nome(u'^' + QRegularExpression::escape(kPrefixoTrabalho) + QStringLiteral("(\\d{6})_"));
    const QString competencia = nome.match(QFileInfo(pastaTrabalho).fileName()).captured(1);
    if (competencia.isEmpty())
        return false;
    const QDir destino(QFileInfo(pastaTrabalho).dir().filePath(competencia));
    for (const QString& arquivo : arquivos) {
        const QFileInfo origem(anterior.filePath(arquivo));
        if (destino.mkpath(QStringLiteral(".")) && QFile::rename(origem.filePath(), destino.filePath(arquivo))) {
            log(QStringLiteral("ARQUIVO DA GERAÇÃO ANTERIOR DEVOLVIDO À PASTA DA COMPETÊNCIA: ") + nativo(destino.filePath(arquivo)));
            continue;
        }
        const QString guardado = guardarEmAnteriores(origem, destino);
        if (guardado.isEmpty()) {
            log(QStringLiteral("NÃO FOI POSSÍVEL GUARDAR O ARQUIVO DA GERAÇÃO ANTERIOR ") + nativo(origem.filePath()));
            return false;
        }
        log(QStringLiteral("ARQUIVO DA GERAÇÃO ANTERIOR GUARDADO EM: ") + nativo(guardado));
    }
    return true;
}

// The files of one competence's submission, by their role.
struct ArquivosRemessa
{
    QString texto, compactado, estabelecimento, agravos;

    explicit ArquivosRemessa(const QString& numero)
        : texto(numero + QStringLiteral(".TXT")), compactado(numero + QStringLiteral(".ZIP")),
          estabelecimento(numero + QStringLiteral(".VYX")), agravos(QStringLiteral("AGR_") + numero + QStringLiteral(".TXT"))
    {
    }
    QStringList todos() const { return {compactado, texto, estabelecimento, agravos}; }
};

// Moves the new files into the competence's folder, keeping the previous generation's aside until
// the submission is committed: Desfazer puts everything back as it was.
class Substituicao
{
public:
    Substituicao(QString origem, QString destino, QString guarda)
        : origem_(std::move(origem)), destino_(std::move(destino)), guarda_(std::move(guarda))
    {
    }

    void Executar(const QStringList& todos, const QStringList& novos)
    {
        if (!QDir().mkpath(destino_))
            throw Falha{QStringLiteral("Erro ao criar a Pasta: %1 dentro de:%2").arg(QFileInfo(destino_).fileName(),
                                                                                        nativo(QFileInfo(destino_).path()))};
        QDir().mkpath(guarda_);
        for (const QString& nome : todos) {
            if (!QFileInfo::exists(caminho(destino_, nome)))
                continue;
            if (!QFile::rename(caminho(destino_, nome), caminho(guarda_, nome)))
                throw Falha{QStringLiteral("Erro apagar o antigo arquivo:") + nativo(caminho(destino_, nome))};
            guardados_ << nome;
        }
        for (const QString& nome : novos) {
            if (!QFile::rename(caminho(origem_, nome), caminho(destino_, nome)))
                throw Falha{QStringLiteral("Não foi possível gravar o arquivo: ") + nativo(caminho(destino_, nome))};
            movidos_ << nome;
        }
    }

    void Desfazer()
    {
        for (const QString& nome : std::as_const(movidos_))
            QFile::remove(caminho(destino_, nome));
        for (const QString& nome : std::as_const(guardados_))
            QFile::rename(caminho(guarda_, nome), caminho(destino_, nome));
        movidos_.clear();
        guardados_.clear();
    }

private:
    static QString caminho(const QString& pasta, const QString& nome) { return QDir(pasta).filePath(nome); }

    QString origem_, destino_, guarda_;
    QStringList guardados_, movidos_;
};

// One generation of a competence: the steps, in their order, and the result and memo they fill.
class Geracao
{
public:
    Geracao(TDMQIRO01& dm, const AcompanhamentoGeracao& acompanhamento, const std::function<QDateTime()>& agora,
            ResultadoGeracao& r)
        : dm_(dm), principal_(dm.QIRO01()), a_(acompanhamento), agora_(agora), r_(r),
          pastaArquivo_(QDir(dm.PastaSistema).filePath(QStringLiteral("ARQUIVO")))
    {
    }

    void Executar()
    {
        registrar(QStringLiteral("Início"));
        registrar(QString());
        // What a killed generation left, before anything else.
        LimparTrabalhosAbandonados(pastaArquivo_, kPrefixoTrabalho + u'*', registrarLimpeza(), guardarGeracaoAnterior);
        if (!conferirPendencias() || !criarPastaTrabalho() || !gravarRemessa())
            return;
        informarArquivosGerados();
        // The submission stands from here on: a protocol or a backup that fails is told, not undone.
        const QDateTime agora = agora_();
        salvarProtocolo(agora);
        if (!r_.semMovimento())
            copiarBanco(agora);
        registrarFim();
    }

private:
    void registrar(const QString& linha) const
    {
        if (a_.registrar)
            a_.registrar(linha);
    }

    std::function<void(const QString&)> registrarLimpeza() const
    {
        return [this](const QString& linha) { registrar(QStringLiteral("-> ") + linha); };
    }

    void salvoNaPasta(const QString& titulo, const QString& caminho) const
    {
        registrar(QString());
        registrar(titulo);
        registrar(QStringLiteral("   ") + nativo(caminho));
        registrar(QString());
    }

    // Always false: the step that calls it stops the generation.
    bool falhar(ResultadoGeracao::Situacao situacao, const QString& motivo, const QString& textoFirebird = {})
    {
        r_.situacao = situacao;
        r_.motivo = motivo;
        if (!textoFirebird.isEmpty())
            registrar(LinhaMensagemFirebird(textoFirebird));
        registrar(motivo);
        registrar(QString());
        registrar(QStringLiteral("Fim - Erro ao criar arquivo"));
        return false;
    }

    // The establishment gives the submission its number; records still to be verified stop the
    // generation, records in error are only left out.
    bool conferirPendencias()
    {
        try {
            db::Transaction leitura(principal_);
            if (!dm_.AtualizarEstabelecimento())
                return falhar(ResultadoGeracao::Falhou, QStringLiteral("ESTABELECIMENTO NÃO CADASTRADO!"));
            r_.numero = dm_.VrakEstabelecimento.trimmed() + r_.competencia;
            db::Query situacoes(principal_, leitura,
                                QStringLiteral("SELECT COUNT(CASE WHEN ST_ATENDIMENTO = '0' THEN 1 END) AS NOVO, COUNT(*) AS TOTAL"
                                               " FROM TB_ATENDIMENTO WHERE DT_CMPT = :CMPT AND (TP_ATENDIMENTO = 'C'"
                                               " OR (TP_ATENDIMENTO = 'I' AND DT_SAIDA IS NOT NULL))"));
            situacoes.bind(QStringLiteral("CMPT"), r_.competencia);
            const db::Row contagem = *situacoes.fetchOne();
            if (contagem.at(1).toInt() > 0 && contagem.at(0).toInt() > 0) {
                r_.situacao = ResultadoGeracao::Pendente;
                registrar(QStringLiteral("VERIFICAR PENDÊNCIA ANTES DE EXPORTAR!"));
                registrar(QString());
                registrar(QStringLiteral("Fim"));
                return false;
            }
        } catch (const db::Error& e) {
            return falhar(ResultadoGeracao::Falhou, MotivoErroBanco(e), e.text());
        }
        return true;
    }

    // The new files are made beside their final folder, so moving them in is a rename. The folder
    // goes as soon as the submission is committed: a kill after that leaves nothing of it.
    bool criarPastaTrabalho()
    {
        if (!QDir().mkpath(pastaArquivo_)) {
            registrar(QStringLiteral("Erro ao criar a Pasta: ARQUIVO dentro de:") + nativo(dm_.PastaSistema));
            registrar(QStringLiteral("Verifique permissão de administrador."));
            registrar(QString());
            return falhar(ResultadoGeracao::Falhou, QStringLiteral("Não foi possível criar a pasta ") + nativo(pastaArquivo_));
        }
        temporaria_.emplace(pastaArquivo_, kPrefixoTrabalho + r_.competencia + QStringLiteral("_XXXXXX"),
                            TrabalhoEmCurso::Tipo::Pasta);
        if (!temporaria_->valido())
            return falhar(ResultadoGeracao::Falhou, QStringLiteral("Não foi possível criar a pasta temporária em %1: %2")
                                                        .arg(nativo(pastaArquivo_), temporaria_->erro()));
        return true;
    }

    // Everything the database keeps of the submission and its files, committed together; any
    // failure puts the previous generation's files back.
    bool gravarRemessa()
    {
        const ArquivosRemessa nomes(r_.numero);
        const QDir tmp(temporaria_->caminho());
        const QString destino = GeracaoRemessa::PastaCompetencia(dm_.PastaSistema, r_.competencia);
        Substituicao substituicao(temporaria_->caminho(), destino, tmp.filePath(kPastaAnterior));
        db::Transaction transacao(principal_, db::Transaction::Access::Bulk);
        try {
            reservarResumo(transacao);
            marcarExportados(transacao);
            escreverArquivos(transacao, tmp, nomes);
            const HistoricoRemessa h = registrarHistorico(transacao);
            // Only now the previous generation's files give way, and they come back if the commit fails.
            QStringList novos{nomes.compactado};
            if (!r_.semMovimento())
                novos << nomes.estabelecimento << nomes.agravos;
            substituicao.Executar(nomes.todos(), novos);
            try {
                transacao.commit();
            } catch (...) {
                substituicao.Desfazer();
                throw;
            }
            guardarArquivosAnteriores(tmp, destino);
            r_.remessa = h;
            for (const QString& n : std::as_const(novos))
                r_.arquivos << QDir(destino).filePath(n);
        } catch (const Falha& f) {
            substituicao.Desfazer();
            return falhar(ResultadoGeracao::Falhou, f.motivo);
        } catch (const ErroArquivoCompactado& e) {
            substituicao.Desfazer();
            return falhar(ResultadoGeracao::Falhou, e.mensagem());
        } catch (const db::Error& e) {
            substituicao.Desfazer();
            if (emUso(e))
                return falhar(ResultadoGeracao::EmAndamento,
                              QStringLiteral("A COMPETÊNCIA ESTÁ SENDO GERADA OU VERIFICADA EM OUTRA ESTAÇÃO."), e.text());
            return falhar(ResultadoGeracao::Falhou, MotivoErroBanco(e), e.text());
        }
        return true;
    }

    // The export summary row is taken first: a second generation of the competence meets it and is
    // refused at once, with or without records.
    void reservarResumo(db::Transaction& transacao)
    {
        db::Query apagarResumo(principal_, transacao, QStringLiteral("DELETE FROM TB_EXPORTA WHERE DT_CMPT = :CMPT"));
        apagarResumo.bind(QStringLiteral("CMPT"), r_.competencia);
        apagarResumo.execute();
        db::Query reservarResumo(principal_, transacao,
                                 QStringLiteral("INSERT INTO TB_EXPORTA (DT_CMPT, NU_REMESSA, DT_EXPORTACAO,"
                                                " QT_ATENDIMENTO_AMBULATORIAL, QT_PROCEDIMENTO_AMBULATORIAL,"
                                                " QT_ATENDIMENTO_INTERNACAO, QT_REGISTRO_CONSOLIDADO,"
                                                " QT_ATENDIMENTO_CONSOLIDADO, QT_ATENDIMENTO_TOTAL)"
                                                " VALUES (:CMPT, :NUM, :DATA, 0, 0, 0, 0, 0, 0)"));
        reservarResumo.bind({{QStringLiteral("CMPT"), r_.competencia},
                             {QStringLiteral("NUM"), r_.numero},
                             {QStringLiteral("DATA"), dm_.DataConexao}});
        reservarResumo.execute();
    }

    // Claims every record of the competence (a verification under way holds them too) and marks the
    // verified ones exported in the same statement; then counts what goes in the submission ("3")
    // and what the competence leaves out, and why.
    void marcarExportados(db::Transaction& transacao)
    {
        db::Query marcar(principal_, transacao,
                         QStringLiteral("UPDATE TB_ATENDIMENTO SET ST_ATENDIMENTO ="
                                        " CASE WHEN ST_ATENDIMENTO >= '2' THEN '3' ELSE ST_ATENDIMENTO END"
                                        " WHERE DT_CMPT = :CMPT"));
        marcar.bind(QStringLiteral("CMPT"), r_.competencia);
        marcar.execute();
        db::Query contar(principal_, transacao,
                         QStringLiteral("SELECT COUNT(CASE WHEN ST_ATENDIMENTO = '3' THEN 1 END),"
                                        " COUNT(CASE WHEN ST_ATENDIMENTO = '1' THEN 1 END),"
                                        " COUNT(CASE WHEN ST_ATENDIMENTO = '0' THEN 1 END)"
                                        " FROM TB_ATENDIMENTO WHERE DT_CMPT = :CMPT"));
        contar.bind(QStringLiteral("CMPT"), r_.competencia);
        const db::Row contagem = *contar.fetchOne();
        r_.lidos = contagem.at(0).toInt();
        r_.comErros = contagem.at(1).toInt();
        r_.naoVerificados = contagem.at(2).toInt();
        if (a_.definirTotal)
            a_.definirTotal(r_.lidos);
    }

    // The text file (header and records), the .VYX and the notifiable-condition list in the working
    // folder; then the text file goes into its archive.
    void escreverArquivos(db::Transaction& transacao, const QDir& tmp, const ArquivosRemessa& nomes)
    {
        QFile texto(tmp.filePath(nomes.texto));
        QFile estabelecimento(tmp.filePath(nomes.estabelecimento));
        QFile agravos(tmp.filePath(nomes.agravos));
        const bool comMovimento = !r_.semMovimento();
        if (!texto.open(QIODevice::WriteOnly) || (comMovimento && (!estabelecimento.open(QIODevice::WriteOnly)
                                                                    || !agravos.open(QIODevice::WriteOnly))))
            throw Falha{QStringLiteral("Não foi possível criar os arquivos em ") + nativo(temporaria_->caminho())};
        GravadorTexto gravadorTexto(texto);
        const LinhaGerada cabecalho = ArquivoRemessa::Cabecalho(r_.competencia, dm_.VrakEstabelecimento.trimmed(), comMovimento);
        if (!cabecalho.ok())
            throw Falha{cabecalho.erro};
        gravar(gravadorTexto, cabecalho.linha);
        if (comMovimento)
            escreverAtendimentos(transacao, gravadorTexto, estabelecimento, agravos);
        else
            registrarSemMovimento();
        concluir(gravadorTexto, texto);
        compactar(tmp, nomes, texto, gravadorTexto);
    }

    // Each record's line into the text file and the .VYX, and its notifiable conditions into their
    // list.
    void escreverAtendimentos(db::Transaction& transacao, GravadorTexto& gravadorTexto, QFile& estabelecimento,
                              QFile& agravos)
    {
        GravadorTexto gravadorEstabelecimento(estabelecimento);
        GravadorTexto gravadorAgravos(agravos);
        const ListaAgravos lista(AgravosNotificaveis(dm_.QIRO01TABS()));
        bool algumAgravo = false;
        LeituraAtendimentos leitura(principal_, transacao, r_.competencia, QStringLiteral("ST_ATENDIMENTO = '3'"));
        qint64 feitos = 0;
        while (const std::optional<AtendimentoArquivo> atendimento = leitura.Proximo()) {
            registrar(QStringLiteral("Nº do Atendimento: %1 Tipo: %2").arg(atendimento->sequencial).arg(atendimento->tipo));
            const LinhaGerada linha = ArquivoRemessa::Linha(*atendimento);
            if (!linha.ok())
                throw Falha{linha.erro};
            // Read back by the layout: a line that would not give its record back is never sent.
            if (!ArquivoRemessa::MesmoConteudo(linha.linha, *atendimento))
                throw Falha{QStringLiteral("A LINHA DO ATENDIMENTO %1 NÃO CONFERE COM O REGISTRO!").arg(atendimento->sequencial)};
            gravar(gravadorTexto, linha.linha);
            gravar(gravadorEstabelecimento, linha.linha);
            const QStringList agravo = lista.Linhas(*atendimento);
            for (const QString& l : agravo)
                gravar(gravadorAgravos, l);
            algumAgravo = algumAgravo || !agravo.isEmpty();
            ++feitos;
            if (a_.avancar)
                a_.avancar(feitos);
        }
        if (feitos != r_.lidos)
            throw Falha{QStringLiteral("Os atendimentos da competência mudaram durante a geração.")};
        if (!algumAgravo)
            gravar(gravadorAgravos, ListaAgravos::SemAgravo());
        concluir(gravadorEstabelecimento, estabelecimento);
        concluir(gravadorAgravos, agravos);
    }

    void registrarSemMovimento() const
    {
        registrar(QStringLiteral("********  COMPETÊNCIA SEM MOVIMENTO ********"));
        registrar(QString());
        registrar(QString());
        registrar(QStringLiteral("ATENÇÃO!  ARQUIVO GERADO SEM MOVIMENTO"));
        registrar(QString());
        registrar(QString(40, u'-'));
    }

    // The archive must give back, with its password, exactly the bytes that were written. After
    // the generation the text file exists only inside the archive.
    void compactar(const QDir& tmp, const ArquivosRemessa& nomes, const QFile& texto, const GravadorTexto& gravadorTexto)
    {
        const QString zip = tmp.filePath(nomes.compactado);
        ArquivoCompactado::Criar(zip, texto.fileName(), dm_.SenhaArquivoRemessa);
        if (ArquivoCompactado::Resumir(zip, nomes.texto, dm_.SenhaArquivoRemessa) != gravadorTexto.Resumo())
            throw Falha{QStringLiteral("O ARQUIVO COMPACTADO NÃO CONFERE COM O ARQUIVO GERADO!")};
        QFile::remove(texto.fileName());
    }

    // The history row and the export summary, from the records as they are now marked.
    HistoricoRemessa registrarHistorico(db::Transaction& transacao)
    {
        HistoricoRemessa h;
        h.numero = r_.numero;
        h.competencia = r_.competencia;
        h.tipo = TipoRemessa::Gerada;
        h.data = dm_.DataConexao;
        h.hora = agora_().time();
        TotalizarHistorico(principal_, transacao, h, QStringLiteral("ST_ATENDIMENTO > '1'"));
        h.registrosLidos = r_.lidos;
        h.situacao = r_.semMovimento() ? QStringLiteral("0") : QStringLiteral("1");
        InserirHistorico(principal_, transacao, h);
        db::Query resumo(principal_, transacao,
                         QStringLiteral("UPDATE TB_EXPORTA SET QT_ATENDIMENTO_AMBULATORIAL = :A, QT_PROCEDIMENTO_AMBULATORIAL = :P,"
                                        " QT_ATENDIMENTO_INTERNACAO = :H, QT_REGISTRO_CONSOLIDADO = :RC,"
                                        " QT_ATENDIMENTO_CONSOLIDADO = :C, QT_ATENDIMENTO_TOTAL = :TOTAL"
                                        " WHERE DT_CMPT = :CMPT AND NU_REMESSA = :NUM"));
        resumo.bind({{QStringLiteral("A"), h.atendimentosAmbulatoriais}, {QStringLiteral("P"), h.procedimentosAmbulatoriais},
                     {QStringLiteral("H"), h.atendimentosHospitalares}, {QStringLiteral("RC"), h.registrosConsolidados},
                     {QStringLiteral("C"), h.atendimentosConsolidados}, {QStringLiteral("TOTAL"), h.totalAtendimentos},
                     {QStringLiteral("CMPT"), r_.competencia}, {QStringLiteral("NUM"), h.numero}});
        resumo.execute();
        return h;
    }

    // The files the new ones replaced may already have been sent: they are kept, not deleted. One
    // that cannot be moved keeps the working folder for the next generation to rescue.
    void guardarArquivosAnteriores(const QDir& tmp, const QString& destino)
    {
        const QDir anterior(tmp.filePath(kPastaAnterior));
        bool todosGuardados = true;
        for (const QString& arquivo : anterior.entryList(QDir::Files, QDir::Name)) {
            const QString guardado = guardarEmAnteriores(QFileInfo(anterior.filePath(arquivo)), QDir(destino));
            todosGuardados = todosGuardados && !guardado.isEmpty();
            if (!guardado.isEmpty())
                r_.anteriores << guardado;
        }
        if (!todosGuardados)
            temporaria_->Manter();
        temporaria_.reset();
    }

    void informarArquivosGerados() const
    {
        salvoNaPasta(QStringLiteral("-> ARQUIVO DE REMESSA SALVO NA PASTA:"), r_.arquivos.at(0));
        if (!r_.semMovimento())
            salvoNaPasta(QStringLiteral("-> ARQUIVO .VYX SALVO NA PASTA:"), r_.arquivos.at(1));
    }

    void salvarProtocolo(const QDateTime& agora)
    {
        QString firebirdProtocolo;
        try {
            const protocolo::DadosProtocolo dados =
                protocolo::LerDadosProtocolo(principal_, *r_.remessa, protocolo::TituloExportados(), dm_.DataConexao);
            const QString arquivo =
                protocolo::ArquivoProtocoloPdf(dm_.PastaSistema, protocolo::PrefixoProtocoloExportacao(r_.competencia), agora);
            QString erro;
            if (protocolo::SalvarProtocoloPdf(dados, arquivo, &erro)) {
                r_.protocolo = arquivo;
                salvoNaPasta(QStringLiteral("-> PROTOCOLO DE EXPORTAÇÃO SALVO NA PASTA:"), arquivo);
            } else {
                r_.erroProtocolo = erro;
            }
        } catch (const db::Error& e) {
            r_.erroProtocolo = MotivoErroBanco(e);
            firebirdProtocolo = e.text();
        }
        if (!r_.erroProtocolo.isEmpty()) {
            registrar(QString());
            if (!firebirdProtocolo.isEmpty())
                registrar(LinhaMensagemFirebird(firebirdProtocolo));
            registrar(QStringLiteral("ERRO AO SALVAR O PROTOCOLO: ") + r_.erroProtocolo);
            registrar(QString());
        }
    }

    void copiarBanco(const QDateTime& agora)
    {
        CopiaSeguranca copia(dm_);
        copia.Agora = [agora] { return agora; };
        copia.LimparBackupsInterrompidos(registrarLimpeza());
        if (copia.Copiar(copia.ArquivoBackupRemessa(), {})) {
            r_.backup = copia.Arquivo();
            salvoNaPasta(QStringLiteral("-> BACKUP SALVO NA PASTA:"), r_.backup);
        } else {
            r_.erroBackup = copia.Erro();
            registrar(QString());
            if (!copia.ErroFirebird().isEmpty())
                registrar(LinhaMensagemFirebird(copia.ErroFirebird()));
            registrar(QStringLiteral("ERRO NO BACKUP: ") + r_.erroBackup);
            registrar(QString());
        }
    }

    void registrarFim() const
    {
        registrar(QString());
        registrar(QStringLiteral("Total de Atendimentos:") + QString::number(r_.lidos));
        registrar(QString());
        registrar(QStringLiteral("Fim"));
        if (const QString fora = GeracaoRemessa::ForaDaRemessa(r_); !fora.isEmpty())
            registrar(fora);
        for (const QString& guardado : std::as_const(r_.anteriores))
            registrar(QStringLiteral("ARQUIVO DA GERAÇÃO ANTERIOR GUARDADO EM: ") + nativo(guardado));
    }

    TDMQIRO01& dm_;
    db::Connection& principal_;
    const AcompanhamentoGeracao& a_;
    const std::function<QDateTime()>& agora_;
    ResultadoGeracao& r_;
    const QString pastaArquivo_;
    std::optional<TrabalhoEmCurso> temporaria_;
};

} // namespace

GeracaoRemessa::GeracaoRemessa(TDMQIRO01& dm) : dm_(dm) {}

QString GeracaoRemessa::PastaCompetencia(const QString& pastaSistema, const QString& competencia)
{
    return QDir(pastaSistema).filePath(QStringLiteral("ARQUIVO/") + competencia);
}

UFuncoes::Aviso GeracaoRemessa::Aviso(const ResultadoGeracao& r)
{
    switch (r.situacao) {
    case ResultadoGeracao::Concluida: return {};
    case ResultadoGeracao::CompetenciaInvalida: return {QStringLiteral("COMPETÊNCIA INVÁLIDA!"), QStringLiteral("AVISO"), TipoMensagem::Atencao};
    case ResultadoGeracao::Pendente:
        return {QStringLiteral("VERIFICAR PENDÊNCIA ANTES DE EXPORTAR!"), QStringLiteral("AVISO"), TipoMensagem::Atencao};
    case ResultadoGeracao::EmAndamento:
        return {QStringLiteral("A COMPETÊNCIA ESTÁ SENDO GERADA OU VERIFICADA EM OUTRA ESTAÇÃO!\r\nTENTE NOVAMENTE EM INSTANTES."),
                QStringLiteral("AVISO"), TipoMensagem::Atencao};
    case ResultadoGeracao::Falhou: break;
    }
    return {QStringLiteral("A REMESSA NÃO FOI GERADA!\r\n") + r.motivo, QStringLiteral("ERRO"), TipoMensagem::Erro};
}

ResultadoGeracao GeracaoRemessa::Executar(const QString& texto, const AcompanhamentoGeracao& a)
{
    ResultadoGeracao r;
    r.competencia = UFuncoes::CompetenciaInformada(texto);
    if (r.competencia.isEmpty()) {
        r.situacao = ResultadoGeracao::CompetenciaInvalida;
        return r;
    }
    Geracao(dm_, a, Agora, r).Executar();
    return r;
}

QString GeracaoRemessa::ForaDaRemessa(const ResultadoGeracao& r)
{
    if (r.comErros + r.naoVerificados == 0)
        return {};
    return QStringLiteral("ATENDIMENTOS DA COMPETÊNCIA FORA DA REMESSA: %1 (COM ERROS: %2; NÃO VERIFICADOS: %3)")
        .arg(r.comErros + r.naoVerificados)
        .arg(r.comErros)
        .arg(r.naoVerificados);
}
