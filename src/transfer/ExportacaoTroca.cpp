/*
 * Builds the exchange-file exports and the message shown for each of their results. Each Executar
 * counts its rows inside one read-only transaction and reports the total. It asks for a file only
 * when the count is not zero, then streams the rows through gravar. gravar writes with QSaveFile,
 * so the chosen name is replaced only after every line and the writer's closing step succeeded.
 * Writer failures travel as the local Falha and database failures as db::Error; falhou turns both
 * into a Falhou result. The care-record export first checks the competence and the establishment,
 * and for consolidated records it looks for duplicates before counting.
 */
#include "transfer/ExportacaoTroca.h"

#include "data/Connection.h"
#include "data/Query.h"
#include "records/LeituraAtendimentos.h"
#include "records/LinhaAtendimento.h"
#include "transfer/ArquivoTroca.h"

#include <QDir>
#include <QSaveFile>

using ArquivoTroca::GravadorArquivoTroca;

namespace {

// Why the export stopped; the file is then never put in place.
struct Falha
{
    // The text AvisoExportacao puts under "NÃO FOI POSSÍVEL EXPORTAR!".
    QString motivo;
};

// Writes the chosen file through `escrever`. Until commit() the lines go to a file of its own beside
// the chosen one; any failure discards it and leaves whatever had the name before.
void gravar(const QString& caminho, const std::function<void(GravadorArquivoTroca&)>& escrever)
{
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        throw Falha{QStringLiteral("NÃO FOI POSSÍVEL CRIAR O ARQUIVO %1: %2")
                        .arg(QDir::toNativeSeparators(caminho), arquivo.errorString())};
    // Any Falha or db::Error thrown by `escrever` leaves through here without reaching commit(),
    // so the QSaveFile destructor discards the partial lines.
    GravadorArquivoTroca gravador(arquivo);
    escrever(gravador);
    // Concluir is asked before commit(), so a failure in the writer's closing step still leaves
    // the old file in place.
    if (!gravador.Concluir())
        throw Falha{gravador.errorString()};
    if (!arquivo.commit())
        throw Falha{QStringLiteral("ERRO AO GRAVAR %1: %2").arg(QDir::toNativeSeparators(caminho), arquivo.errorString())};
}

// Reads a column by its Latin-1 name as text; used for the record number, which the writer takes
// apart from the rest of the patient.
QString texto(const db::Row& l, const char* coluna)
{
    return l[QString::fromLatin1(coluna)].toString();
}

// Takes `r` by value, so the competence and chosen file stay in the result. exportados drops to 0
// because nothing was kept: a disk error after 120 written rows reports 0, not 120.
ResultadoExportacaoTroca falhou(ResultadoExportacaoTroca r, const QString& motivo)
{
    r.situacao = ResultadoExportacaoTroca::Falhou;
    r.motivo = motivo;
    r.exportados = 0;
    return r;
}

} // namespace

// Each situation gets its own text, title and box kind. Falhou breaks out of the switch to the
// error box, which adds the reason on a new line.
UFuncoes::Aviso AvisoExportacao(const ResultadoExportacaoTroca& r)
{
    using R = ResultadoExportacaoTroca;
    switch (r.situacao) {
    case R::Concluida: return {QStringLiteral("EXPORTAÇÃO CONCLUÍDA!"), QStringLiteral("SUCESSO"), TipoMensagem::Informacao};
    case R::CompetenciaInvalida: return {QStringLiteral("COMPETÊNCIA INVÁLIDA!"), QStringLiteral("AVISO"), TipoMensagem::Atencao};
    case R::SemRegistro: return {QStringLiteral("NENHUM REGISTRO ENCONTRADO!"), QStringLiteral("ATENÇÃO"), TipoMensagem::Atencao};
    case R::Duplicidade:
        return {QStringLiteral("EXISTE DUPLICIDADE NO ATENDIMENTO CONSOLIDADO!\r\nCORRIGIR PARA EXPORTAR!"),
                QStringLiteral("ATENÇÃO"), TipoMensagem::Atencao};
    case R::Cancelada: return {QStringLiteral("EXPORTAÇÃO CANCELADA!"), QStringLiteral("ATENÇÃO"), TipoMensagem::Atencao};
    case R::Falhou: break;
    }
    return {QStringLiteral("NÃO FOI POSSÍVEL EXPORTAR!\r\n") + r.motivo, QStringLiteral("ERRO"), TipoMensagem::Erro};
}

// Order: count, report the total, ask for the file, write the header, then write each patient. An
// empty table returns before any dialog, and a cancelled dialog returns before any write.
ResultadoExportacaoTroca ExportacaoPaciente::Executar(const EscolhaArquivoTroca& escolherArquivo, const AcompanhamentoTroca& a)
{
    ResultadoExportacaoTroca r;
    try {
        // One read-only transaction: the count, the file and the rows see the same patients.
        db::Transaction transacao(principal_, db::Transaction::Access::ReadOnly);
        db::Query contar(principal_, transacao, QStringLiteral("SELECT COUNT(*) FROM TB_PACIENTE"));
        // COUNT(*) always yields one row, so fetchOne has a value here.
        const qint64 total = contar.fetchOne()->at(0).toInt();
        if (total == 0) {
            r.situacao = ResultadoExportacaoTroca::SemRegistro;
            return r;
        }
        if (a.definirTotal)
            a.definirTotal(total);
        // Without a chooser the export counts as cancelled. A name made only of spaces also
        // cancels, and arquivo is cleared so the result names no file.
        r.arquivo = escolherArquivo ? escolherArquivo(NomeProposto()) : QString();
        if (r.arquivo.trimmed().isEmpty()) {
            r.situacao = ResultadoExportacaoTroca::Cancelada;
            r.arquivo.clear();
            return r;
        }
        // Prepared before gravar but opened only after the header line is written. Ordering by
        // record number after the name keeps patients who share a name in a fixed order.
        db::Query pacientes(principal_, transacao,
                            QStringLiteral("SELECT NU_PRONTUARIO, NU_QEV, NO_PACIENTE, DT_NASCIMENTO, TP_SEXO, DS_LOGRADOURO,"
                                           " NU_LOGRADOURO, DS_COMPLEMENTO, CO_MUNICIPIO, SG_UF, CO_CEP"
                                           " FROM TB_PACIENTE ORDER BY NO_PACIENTE, NU_PRONTUARIO"));
        // The lambda updates r.exportados by reference, so progress goes 1, 2, … up to the counted
        // total.
        gravar(r.arquivo, [&](GravadorArquivoTroca& gravador) {
            if (!gravador.CabecalhoPaciente())
                throw Falha{gravador.errorString()};
            pacientes.open();
            while (pacientes.next()) {
                const db::Row& l = pacientes.row();
                if (!gravador.Paciente(texto(l, "NU_PRONTUARIO"), PacienteDaLinha(l)))
                    throw Falha{gravador.errorString()};
                ++r.exportados;
                if (a.avancar)
                    a.avancar(r.exportados);
            }
        });
    } catch (const Falha& f) {
        // Reached also when the failure comes from QSaveFile or the writer's closing step, after
        // some rows were counted.
        return falhou(r, f.motivo);
    } catch (const db::Error& e) {
        return falhou(r, e.text().simplified());
    }
    return r;
}

// Stores the establishment code as given; Executar trims it on each run.
ExportacaoAtendimentos::ExportacaoAtendimentos(db::Connection& principal, Tipo tipo, QString vrak)
    : principal_(principal), tipo_(tipo), vrak_(std::move(vrak))
{
}

QString ExportacaoAtendimentos::NomeProposto(Tipo tipo)
{
    return tipo == Tipo::Consolidado ? QStringLiteral("QIRO01_Consolidado.txt") : QStringLiteral("QIRO01_Individualizado.txt");
}

// Checks in order: competence, establishment code, duplicates (consolidated only), count, file,
// rows. The first one that fails decides the result, so an invalid competence is reported even
// when no establishment exists.
ResultadoExportacaoTroca ExportacaoAtendimentos::Executar(const QString& competencia, const EscolhaArquivoTroca& escolherArquivo,
                                                          const AcompanhamentoTroca& a)
{
    ResultadoExportacaoTroca r;
    // An empty answer means the typed text is no competence; otherwise r.competencia holds the
    // YYYYMM form used in every query below.
    r.competencia = UFuncoes::CompetenciaInformada(competencia);
    if (r.competencia.isEmpty()) {
        r.situacao = ResultadoExportacaoTroca::CompetenciaInvalida;
        return r;
    }
    const QString vrak = vrak_.trimmed();
    // Goes through falhou, so the user sees "NÃO FOI POSSÍVEL EXPORTAR!" followed by this reason.
    if (vrak.isEmpty())
        return falhou(r, QStringLiteral("ESTABELECIMENTO NÃO CADASTRADO!"));
    const bool consolidado = tipo_ == Tipo::Consolidado;
    try {
        if (consolidado) {
            // Searched before the read-only transaction opens. Any group found returns Duplicidade
            // with the groups, which the window lists, and no file is asked for.
            DuplicadosConsolidados duplicados(principal_);
            r.duplicados = duplicados.Localizar(r.competencia);
            if (!r.duplicados.empty()) {
                r.situacao = ResultadoExportacaoTroca::Duplicidade;
                return r;
            }
        }
        db::Transaction transacao(principal_, db::Transaction::Access::ReadOnly);
        db::Query contar(principal_, transacao,
                         QStringLiteral("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE DT_CMPT = :CMPT AND TP_ATENDIMENTO = :TP"));
        // "C" or "I" here must match the condition given to LeituraAtendimentos below, so the
        // total and the written lines cover the same records.
        contar.bind({{QStringLiteral("CMPT"), r.competencia},
                     {QStringLiteral("TP"), consolidado ? QStringLiteral("C") : QStringLiteral("I")}});
        const qint64 total = contar.fetchOne()->at(0).toInt();
        if (total == 0) {
            r.situacao = ResultadoExportacaoTroca::SemRegistro;
            return r;
        }
        if (a.definirTotal)
            a.definirTotal(total);
        r.arquivo = escolherArquivo ? escolherArquivo(NomeProposto(tipo_)) : QString();
        if (r.arquivo.trimmed().isEmpty()) {
            r.situacao = ResultadoExportacaoTroca::Cancelada;
            r.arquivo.clear();
            return r;
        }
        // The kind is the program's own condition text, never input.
        LeituraAtendimentos leitura(principal_, transacao, r.competencia,
                                    consolidado ? QStringLiteral("TP_ATENDIMENTO = 'C'") : QStringLiteral("TP_ATENDIMENTO = 'I'"));
        gravar(r.arquivo, [&](GravadorArquivoTroca& gravador) {
            // Proximo answers an empty optional after the last record, which ends the loop.
            while (const std::optional<AtendimentoArquivo> atendimento = leitura.Proximo()) {
                // The trimmed establishment code goes on every line.
                if (!gravador.Atendimento(*atendimento, vrak))
                    throw Falha{gravador.errorString()};
                ++r.exportados;
                if (a.avancar)
                    a.avancar(r.exportados);
            }
        });
    } catch (const Falha& f) {
        return falhou(r, f.motivo);
    } catch (const db::Error& e) {
        return falhou(r, e.text().simplified());
    }
    return r;
}
