// "Gerar Remessa" of a competence of realistic size (BaseRealista.h): the base of bench_verificacao,
// one procedure-table competence and 100,000 care records in it (30% consolidated asked), 100,000
// patients shared by them, every record set to verified (status '2') before the run.
//
// The run (GeracaoRemessa::Executar, through a data module connected to the base with a temporary
// program folder) is set against a floor measured in the same process on the same base: the
// competence's keys in record order, each record read by key with its patient and its live-birth
// declarations (the statement shape the generation reads with), its line made by the layout and
// written to a file, and one status update per record, in one transaction rolled back. The run
// writes the archive, opens it again to compare it and saves the protocol; all of that counts. It
// also takes a backup of the database, which cannot be left out: the backup is timed apart from the
// memo lines and left out of the ratio. Target: the run up to its protocol within 2 times the floor.
//
// Memory: as bench_verificacao, the peak resident size is reset before the run and read when half
// the records and all of them are written; the second half may add a small slack only.
//
// The sizes come from the variables of BaseRealista.h; QIRO_BENCH_CONSOLIDADOS sets the
// consolidated share (30 per cent). QIRO_BENCH_CACHE keeps the generated base.

#include "BaseRealista.h"
#include "Medicao.h"
#include "session/DMQIRO01.h"
#include "data/Query.h"
#include "submission/ArquivoCompactado.h"
#include "submission/ArquivoRemessa.h"
#include "submission/GeracaoRemessa.h"
#include "submission/GravadorTexto.h"
#include "support/TempFolder.h"

#include <QGuiApplication>
#include <QFile>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <vector>

namespace {

constexpr double kAlvoRazao = 2.0;
// What writing the second half of the records may add to the peak resident size: allocator and
// engine noise, not a copy of the records or of the file.
constexpr double kFolgaMemoriaMb = 16.0;

// --- the floor ---

// The generation's read of a record, with the columns a line needs in a fixed order.
const QString kLerRegistro = QStringLiteral(
    "SELECT A.DT_CMPT, A.TP_ATENDIMENTO, A.CO_PROCEDIMENTO, A.QT_ATENDIMENTO, A.CO_FONTE_REMUNERACAO, A.CO_OPERADORA,"
    " A.DT_ADMISSAO, A.DT_SAIDA, A.CO_MODALIDADE, A.CO_MOTIVO_SAIDA, A.QT_DIAS, A.CO_CID_PRINCIPAL, A.CO_CID_SECUNDARIO,"
    " A.NU_CNPJ, A.NU_CNPJ_FONTE_REMUNERACAO, A.CO_BENEFICIARIO, A.NU_DOCUMENTO_OBITO, A.NU_TISS, A.NU_PRONTUARIO,"
    " A.QT_REGISTRO_CIVIL, A.DS_PROCEDIMENTO_GENERICO,"
    " P.NU_PRONTUARIO, P.NU_QEV, P.NO_PACIENTE, P.DT_NASCIMENTO, P.TP_SEXO, P.DS_LOGRADOURO, P.NU_LOGRADOURO,"
    " P.DS_COMPLEMENTO, P.CO_CEP, P.CO_MUNICIPIO, P.SG_UF,"
    " (SELECT COUNT(*) FROM TB_REGISTRO_CIVIL R WHERE R.SQ_ATENDIMENTO = A.SQ_ATENDIMENTO)"
    " FROM TB_ATENDIMENTO A LEFT JOIN TB_PACIENTE P ON P.NU_PRONTUARIO = A.NU_PRONTUARIO"
    " WHERE A.SQ_ATENDIMENTO = :SEQ");
const QString kChaves = QStringLiteral(
    "SELECT SQ_ATENDIMENTO FROM TB_ATENDIMENTO WHERE DT_CMPT = :CMPT AND ST_ATENDIMENTO = '2' ORDER BY SQ_ATENDIMENTO");
const QString kDeclaracoes = QStringLiteral("SELECT NU_DNV FROM TB_REGISTRO_CIVIL WHERE SQ_ATENDIMENTO = :SEQ ORDER BY SQ_REGISTRO");
const QString kExportar = QStringLiteral("UPDATE TB_ATENDIMENTO SET ST_ATENDIMENTO = '3' WHERE SQ_ATENDIMENTO = :SEQ");

AtendimentoArquivo atendimentoDe(qint64 sq, const db::Row& l)
{
    int i = 0;
    const auto proximo = [&]() -> const db::Value& { return l.at(i++); };
    AtendimentoArquivo a;
    a.sequencial = sq;
    a.competencia = proximo().toString();
    a.tipo = proximo().toString();
    a.procedimento = proximo().toString();
    a.quantidade = proximo().toInt();
    a.fonte = proximo().toString();
    a.operadora = proximo().toString();
    a.admissao = proximo().toDate();
    a.saida = proximo().toDate();
    a.modalidade = proximo().toString();
    a.motivoSaida = proximo().toString();
    a.diasUti = int(proximo().toInt());
    a.cidPrincipal = proximo().toString();
    a.cidSecundario = proximo().toString();
    a.cnpj = proximo().toString();
    a.cnpjFonte = proximo().toString();
    a.beneficiario = proximo().toString();
    a.documentoObito = proximo().toString();
    a.tiss = proximo().toString();
    a.prontuario = proximo().toString();
    if (const db::Value& n = proximo(); !n.isNull())
        a.registrosCivis = int(n.toInt());
    a.descricaoGenerico = proximo().toString();
    if (!proximo().isNull()) {
        PacienteArquivo p;
        p.qev = proximo().toString();
        p.nome = proximo().toString();
        p.nascimento = proximo().toDate();
        p.sexo = proximo().toString();
        p.logradouro = proximo().toString();
        p.numero = proximo().toString();
        p.complemento = proximo().toString();
        p.cep = proximo().toString();
        p.municipio = proximo().toString();
        p.uf = proximo().toString();
        a.paciente = std::move(p);
    }
    return a;
}

struct Piso
{
    double ms = 0;
    qint64 registros = 0, comPaciente = 0, comDeclaracoes = 0;
    ResumoConteudo texto;
    Memoria memoria;
};

// The least a generation must do, in one transaction rolled back at the end: every verified record
// of the competence read with its patient and declarations, its line written, its status set.
Piso medirPiso(db::Connection& principal, const QString& competencia, const QString& vrak, const QString& arquivo)
{
    Piso p;
    p.memoria.comecar();
    QElapsedTimer relogio;
    relogio.start();
    db::Transaction transacao(principal);
    db::Query chaves(principal, transacao, kChaves);
    chaves.bind(QStringLiteral("CMPT"), competencia);
    std::vector<qint64> registros;
    for (const db::Row& l : chaves.fetchAll())
        registros.push_back(l.at(0).toInt());
    db::Query ler(principal, transacao, kLerRegistro);
    db::Query declaracoes(principal, transacao, kDeclaracoes);
    db::Query exportar(principal, transacao, kExportar);
    QFile texto(arquivo);
    if (!texto.open(QIODevice::WriteOnly))
        throw std::runtime_error("não foi possível criar " + arquivo.toStdString());
    GravadorTexto gravador(texto);
    const auto gravar = [&gravador](const LinhaGerada& linha) {
        if (!linha.ok() || !gravador.EscreverLinha(linha.linha))
            throw std::runtime_error("piso: " + (linha.ok() ? gravador.errorString() : linha.erro).toStdString());
    };
    gravar(ArquivoRemessa::Cabecalho(competencia, vrak, !registros.empty()));
    const qint64 total = qint64(registros.size());
    for (const qint64 sq : registros) {
        ler.bind(QStringLiteral("SEQ"), sq);
        const std::optional<db::Row> linha = ler.fetchOne();
        if (!linha)
            continue;
        AtendimentoArquivo a = atendimentoDe(sq, *linha);
        p.comPaciente += a.paciente.has_value();
        if (linha->at(linha->size() - 1).toInt() > 0) {
            ++p.comDeclaracoes;
            declaracoes.bind(QStringLiteral("SEQ"), sq);
            for (const db::Row& d : declaracoes.fetchAll())
                a.dnvs << d.at(0).toString();
        }
        gravar(ArquivoRemessa::Linha(a));
        exportar.bind(QStringLiteral("SEQ"), sq);
        exportar.execute();
        p.memoria.marcar(++p.registros, total);
    }
    if (!gravador.Concluir())
        throw std::runtime_error("piso: " + gravador.errorString().toStdString());
    texto.close();
    transacao.rollback();
    p.ms = ms(relogio);
    p.texto = gravador.Resumo();
    return p;
}

void planos(db::Connection& principal)
{
    const QStringList consultas = {
        kChaves,
        kLerRegistro,
        kDeclaracoes,
        kExportar,
        // The generation's claim of the competence.
        QStringLiteral("UPDATE TB_ATENDIMENTO SET ST_ATENDIMENTO = CASE WHEN ST_ATENDIMENTO >= '2' THEN '3' ELSE ST_ATENDIMENTO END"
                       " WHERE DT_CMPT = :CMPT"),
    };
    ImprimirPlanos(principal, "Planos das instruções:", consultas);
}

// The establishment registered and every record of the competence verified, committed.
void prepararCompetencia(db::Connection& principal, const PlanoBase& plano, const QString& competencia)
{
    db::Transaction t(principal);
    db::Query existe(principal, t, QStringLiteral("SELECT COUNT(*) FROM TB_ESTABELECIMENTO WHERE CO_VRAK = :V"));
    existe.bind(QStringLiteral("V"), plano.estabelecimento);
    if (existe.fetchOne()->at(0).toInt() == 0) {
        db::Query inserir(principal, t, QStringLiteral("INSERT INTO TB_ESTABELECIMENTO (CO_VRAK, NO_ESTABELECIMENTO) VALUES (:V, :N)"));
        inserir.bind({{QStringLiteral("V"), plano.estabelecimento}, {QStringLiteral("N"), QStringLiteral("HOSPITAL DE TESTE")}});
        inserir.execute();
        std::printf("  estabelecimento %s cadastrado\n", qPrintable(plano.estabelecimento));
    }
    db::Query verificados(principal, t, QStringLiteral("UPDATE TB_ATENDIMENTO SET ST_ATENDIMENTO = '2' WHERE DT_CMPT = :C"));
    verificados.bind(QStringLiteral("C"), competencia);
    verificados.execute();
    t.commit();
}

// The lines of the archive's text, read back with the password without holding it in memory.
qint64 linhasDoArquivo(const QString& zip, const QString& membro, const QString& senha)
{
    qint64 linhas = 0;
    ArquivoCompactado::Ler(zip, membro, senha, [&linhas](QByteArrayView bloco) { linhas += bloco.count('\n'); });
    return linhas;
}

qint64 contar(db::Connection& principal, const QString& sql, const QString& competencia)
{
    return principal.selectValue(sql, {{QStringLiteral("C"), competencia}}).toInt();
}

int executar()
{
    const OpcoesBase opcoes = OpcoesUmaCompetencia();
    std::printf("Base: %s\n", qPrintable(opcoes.descricao()));
    std::fflush(stdout);
    BaseRealista base(opcoes);
    std::printf("  %s em %.1f s\n", base.copiadaDoCache() ? "copiada do cache" : "gerada", base.segundos());

    const PlanoBase plano = PlanoBaseRealista(opcoes);
    const QString competencia = plano.ultimaCompetencia();

    // The program folder: ARQUIVO, PROTOCOLO and BACKUP are made in it.
    TempFolder pastaSistema;
    TDMQIRO01 dm(pastaSistema.path());
    dm.Usuario = TestDatabases::user;
    dm.Senha = TestDatabases::password;
    dm.CaminhoBanco = db::DatabaseFiles::inFolder(base.folder()).main;
    if (!dm.ConectarBancos(dm.CaminhoBanco))
        throw std::runtime_error("conexão: " + dm.UltimoErroConexao().toStdString());
    db::Connection& principal = dm.QIRO01();
    prepararCompetencia(principal, plano, competencia);
    if (!dm.AtualizarEstabelecimento())
        throw std::runtime_error("nenhum estabelecimento cadastrado");
    principal.transaction().commit();

    const qint64 noBanco = contar(principal, QStringLiteral("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE DT_CMPT = :C"), competencia);
    const qint64 individuais = contar(
        principal, QStringLiteral("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE DT_CMPT = :C AND TP_ATENDIMENTO = 'I'"), competencia);
    const qint64 pacientesDistintos = contar(
        principal, QStringLiteral("SELECT COUNT(DISTINCT NU_PRONTUARIO) FROM TB_ATENDIMENTO WHERE DT_CMPT = :C"), competencia);
    const qint64 declaracoes = contar(principal,
                                      QStringLiteral("SELECT COUNT(*) FROM TB_REGISTRO_CIVIL R JOIN TB_ATENDIMENTO A"
                                                     " ON A.SQ_ATENDIMENTO = R.SQ_ATENDIMENTO WHERE A.DT_CMPT = :C"),
                                      competencia);
    principal.transaction().commit();
    std::printf("Competência %s: %lld registros (%lld individuais, %.0f%%), %lld pacientes distintos, %lld DNVs\n",
                qPrintable(competencia), noBanco, individuais, noBanco ? 100.0 * double(individuais) / double(noBanco) : 0.0,
                pacientesDistintos, declaracoes);
    planos(principal);
    std::fflush(stdout);

    // The floor twice, the faster kept: the first also brings the pages into the engine's cache.
    TempFolder pastaPiso;
    const QString arquivoPiso = pastaPiso.file(QStringLiteral("PISO.TXT"));
    const QString vrak = dm.VrakEstabelecimento.trimmed();
    Piso piso = medirPiso(principal, competencia, vrak, arquivoPiso);
    const Piso segundo = medirPiso(principal, competencia, vrak, arquivoPiso);
    std::printf("\nPiso: %.0f ms e %.0f ms (%lld registros, %lld com paciente, %lld com DNV; %lld bytes escritos)\n", piso.ms,
                segundo.ms, piso.registros, piso.comPaciente, piso.comDeclaracoes, piso.texto.bytes);
    if (segundo.ms < piso.ms)
        piso = segundo;
    QFile::remove(arquivoPiso);
    std::fflush(stdout);

    // The run itself, committed: the base is a copy of its own. The memo tells when the submission
    // was committed and when the protocol was saved; the backup comes after it.
    GeracaoRemessa geracao(dm);
    Memoria memoria;
    qint64 total = 0, linhasMemo = 0;
    double ateGravados = -1, ateCommit = -1, ateProtocolo = -1;
    QElapsedTimer relogio;
    AcompanhamentoGeracao acompanhamento;
    acompanhamento.registrar = [&](const QString& linha) {
        ++linhasMemo;
        if (ateCommit < 0 && linha == u"-> ARQUIVO DE REMESSA SALVO NA PASTA:")
            ateCommit = ms(relogio);
        else if (linha == u"-> PROTOCOLO DE EXPORTAÇÃO SALVO NA PASTA:")
            ateProtocolo = ms(relogio);
    };
    acompanhamento.definirTotal = [&](qint64 n) { total = n; };
    acompanhamento.avancar = [&](qint64 feitos) {
        memoria.marcar(feitos, total);
        if (feitos == total)
            ateGravados = ms(relogio);
    };
    memoria.comecar();
    relogio.start();
    const ResultadoGeracao r = geracao.Executar(competencia, acompanhamento);
    const double tempo = ms(relogio);

    const qint64 naoExportados = contar(
        principal, QStringLiteral("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE DT_CMPT = :C AND ST_ATENDIMENTO <> '3'"), competencia);
    principal.transaction().commit();
    const bool concluida = r.situacao == ResultadoGeracao::Concluida && !r.arquivos.isEmpty();
    const QString membro = r.numero + QStringLiteral(".TXT");
    const qint64 linhasTexto = concluida ? linhasDoArquivo(r.arquivos.at(0), membro, dm.SenhaArquivoRemessa) : -1;
    const bool mesmoTexto = concluida && ArquivoCompactado::Resumir(r.arquivos.at(0), membro, dm.SenhaArquivoRemessa) == piso.texto;

    const double backup = ateProtocolo >= 0 ? tempo - ateProtocolo : -1;
    const double razao = piso.ms > 0 && ateProtocolo >= 0 ? ateProtocolo / piso.ms : 0;
    const auto porRegistro = [&r](double t) { return r.lidos ? t / double(r.lidos) : 0.0; };
    std::printf("\nGeração: situação %d%s\n", int(r.situacao), r.motivo.isEmpty() ? "" : qPrintable(QStringLiteral(" (") + r.motivo + u')'));
    std::printf("  registros            %lld (%lld não exportados depois)\n", r.lidos, naoExportados);
    std::printf("  linhas do memo       %lld\n", linhasMemo);
    std::printf("  linhas do texto      %lld no arquivo compactado\n", linhasTexto);
    std::printf("  piso                 %.0f ms (%.3f ms por registro)\n", piso.ms,
                piso.registros ? piso.ms / double(piso.registros) : 0);
    std::printf("  linhas gravadas      %.0f ms\n", ateGravados);
    std::printf("  até o commit         %.0f ms (arquivo compactado e conferido, histórico, resumo)\n", ateCommit);
    std::printf("  até o protocolo      %.0f ms (%.3f ms por registro)  <- comparado ao piso\n", ateProtocolo,
                porRegistro(ateProtocolo));
    std::printf("  backup               %.0f ms%s\n", backup, r.backup.isEmpty() ? qPrintable(QStringLiteral(" (") + r.erroBackup + u')') : "");
    std::printf("  geração inteira      %.0f ms (razão com o backup: %.2f)\n", tempo, piso.ms > 0 ? tempo / piso.ms : 0);
    std::printf("  razão                %.2f (alvo <= %.0f)\n", razao, kAlvoRazao);
    std::printf("  memória (pico acima do início)  piso: %s em %lld, %s em %lld | geração: %s em %lld, %s em %lld\n",
                qPrintable(mb(piso.memoria.metade)), piso.registros / 2, qPrintable(mb(piso.memoria.fim)), piso.registros,
                qPrintable(mb(memoria.metade)), total / 2, qPrintable(mb(memoria.fim)), total);

    bool ok = true;
    const auto julgar = [&ok](bool passou, const QString& texto) {
        std::printf("%s  %s\n", passou ? "PASS" : "FAIL", qPrintable(texto));
        ok = ok && passou;
    };
    std::printf("\n");
    julgar(concluida && r.lidos == noBanco && naoExportados == 0,
           QStringLiteral("a geração exportou todos os %1 registros da competência").arg(noBanco));
    julgar(linhasTexto == noBanco + 1, QStringLiteral("o texto do arquivo compactado tem %1 linhas (1 + %2)").arg(linhasTexto).arg(noBanco));
    julgar(mesmoTexto, QStringLiteral("o texto do arquivo compactado tem os bytes que o piso escreveu"));
    julgar(!r.protocolo.isEmpty() && !r.backup.isEmpty(),
           QStringLiteral("protocolo e backup salvos%1").arg(r.erroProtocolo.isEmpty() && r.erroBackup.isEmpty()
                                                                  ? QString()
                                                                  : QStringLiteral(" (") + r.erroProtocolo + r.erroBackup + u')'));
    julgar(concluida && ateProtocolo >= 0 && razao <= kAlvoRazao,
           QStringLiteral("geração até o protocolo / piso = %1 (alvo <= %2)").arg(razao, 0, 'f', 2).arg(kAlvoRazao, 0, 'f', 0));
    const double segundaMetade = memoria.fim - memoria.metade;
    julgar(memoria.metade >= 0 && memoria.fim >= 0 && segundaMetade <= kFolgaMemoriaMb,
           QStringLiteral("memória: a segunda metade dos registros acrescentou %1 ao pico (folga %2 MB)")
               .arg(mb(segundaMetade))
               .arg(kFolgaMemoriaMb, 0, 'f', 0));
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // The protocol is painted into a PDF, which takes a GUI application's fonts; no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        return executar();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "falhou: %s\n", e.what());
        return 2;
    }
}
