/*
 * Exports one competence's care records to a text file. Executar validates the competence,
 * requires a CO_VRAK, counts the competence's records in a read-only transaction and asks for a
 * file only when there is something to write. Each record is turned into a line by
 * ExportacaoQiro01 and written through GravadorTexto into a QSaveFile, which replaces the chosen
 * file only on commit. The optional progress callbacks get the total first and then the running
 * count. Any failure, whether a line that cannot be built, a write error or a database error,
 * becomes a Falhou result with no records counted.
 */
#include "submission/ExportacaoCompetenciaQiro01.h"

#include "data/Connection.h"
#include "data/Query.h"
#include "submission/ExportacaoQiro01.h"
#include "submission/GravadorTexto.h"
#include "records/LeituraAtendimentos.h"

#include <QDir>
#include <QSaveFile>

namespace {

// Why the export stopped; the file is then never put in place.
struct Falha
{
    QString motivo;
};

} // namespace

ExportacaoCompetenciaQiro01::ExportacaoCompetenciaQiro01(db::Connection& principal, QString vrak)
    : principal_(principal), vrak_(std::move(vrak))
{
}

QString ExportacaoCompetenciaQiro01::NomeProposto(const QString& competencia, const QString& vrak)
{
    // Example: competence "202401" with CO_VRAK " 123 " gives "QIR01_202401_123.txt".
    return QStringLiteral("QIR01_") + competencia + u'_' + vrak.trimmed() + QStringLiteral(".txt");
}

UFuncoes::Aviso ExportacaoCompetenciaQiro01::Aviso(const ResultadoExportacao& r)
{
    switch (r.situacao) {
    case ResultadoExportacao::Concluida: return {QStringLiteral("EXPORTADO COM SUCESSO!"), QStringLiteral("SUCESSO"), TipoMensagem::Informacao};
    case ResultadoExportacao::CompetenciaInvalida: return {QStringLiteral("COMPETÊNCIA INVÁLIDA!"), QStringLiteral("AVISO"), TipoMensagem::Atencao};
    case ResultadoExportacao::SemProducao: return {QStringLiteral("NÃO EXISTE PRODUÇÃO!"), QStringLiteral("AVISO"), TipoMensagem::Atencao};
    case ResultadoExportacao::Cancelada: return {QStringLiteral("EXPORTAÇÃO CANCELADA!"), QStringLiteral("AVISO"), TipoMensagem::Atencao};
    case ResultadoExportacao::Falhou: break;
    }
    // Falhou falls through to the error notice, whose reason goes on a second line.
    return {QStringLiteral("ARQUIVO NÃO EXPORTADO!\r\n") + r.motivo, QStringLiteral("ERRO"), TipoMensagem::Erro};
}

ResultadoExportacao ExportacaoCompetenciaQiro01::Executar(const QString& texto, const EscolhaArquivo& escolherArquivo,
                                                          const AcompanhamentoExportacao& a)
{
    ResultadoExportacao r;
    r.competencia = UFuncoes::CompetenciaInformada(texto);
    if (r.competencia.isEmpty()) {
        r.situacao = ResultadoExportacao::CompetenciaInvalida;
        return r;
    }
    // A failed export reports zero records, whatever was written before the failure.
    const auto falhar = [&r](const QString& motivo) {
        r.situacao = ResultadoExportacao::Falhou;
        r.motivo = motivo;
        r.exportados = 0;
        return r;
    };

    if (vrak_.trimmed().isEmpty())
        return falhar(QStringLiteral("ESTABELECIMENTO NÃO CADASTRADO!"));

    try {
        db::Transaction transacao(principal_, db::Transaction::Access::ReadOnly);
        db::Query contar(principal_, transacao, QStringLiteral("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE DT_CMPT = :CMPT"));
        contar.bind(QStringLiteral("CMPT"), r.competencia);
        // The count and the record reading below use the same transaction.
        const qint64 total = contar.fetchOne()->at(0).toInt();
        if (total == 0) {
            r.situacao = ResultadoExportacao::SemProducao;
            return r;
        }
        if (a.definirTotal)
            a.definirTotal(total);

        r.arquivo = escolherArquivo ? escolherArquivo(NomeProposto(r.competencia, vrak_)) : QString();
        // No chooser, or a blank name, counts as cancellation; the name is cleared so the result
        // names no file.
        if (r.arquivo.trimmed().isEmpty()) {
            r.situacao = ResultadoExportacao::Cancelada;
            r.arquivo.clear();
            return r;
        }

        // Until commit() the lines go to a file of its own beside the chosen one; any failure
        // discards it and leaves whatever had the name before.
        QSaveFile arquivo(r.arquivo);
        if (!arquivo.open(QIODevice::WriteOnly))
            throw Falha{QStringLiteral("Não foi possível criar o arquivo %1: %2")
                            .arg(QDir::toNativeSeparators(r.arquivo), arquivo.errorString())};
        GravadorTexto gravador(arquivo);
        LeituraAtendimentos leitura(principal_, transacao, r.competencia, QString(),
                                    LeituraAtendimentos::Ordem::TipoESequencial);
        while (const std::optional<AtendimentoArquivo> atendimento = leitura.Proximo()) {
            // The CO_VRAK goes trimmed, as in the proposed file name.
            const LinhaGerada linha = ExportacaoQiro01::Linha(*atendimento, vrak_.trimmed());
            if (!linha.ok())
                throw Falha{linha.erro};
            if (!gravador.EscreverLinha(linha.linha))
                throw Falha{QStringLiteral("ATENDIMENTO %1: %2").arg(atendimento->sequencial).arg(gravador.errorString())};
            ++r.exportados;
            if (a.avancar)
                a.avancar(r.exportados);
        }
        // Concluir comes before commit so a late write error stops the file from replacing the old
        // one.
        if (!gravador.Concluir())
            throw Falha{gravador.errorString()};
        if (!arquivo.commit())
            throw Falha{QStringLiteral("Erro ao gravar %1: %2").arg(QDir::toNativeSeparators(r.arquivo), arquivo.errorString())};
    } catch (const Falha& f) {
        // The QSaveFile was never committed, so leaving the scope discards its temporary file and
        // any existing file keeps its content.
        return falhar(f.motivo);
    } catch (const db::Error& e) {
        return falhar(e.text().simplified());
    }
    return r;
}
