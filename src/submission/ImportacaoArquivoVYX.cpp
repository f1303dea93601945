/*
 * Replaces a competence's care records with the records of an establishment .VYX file. Executar
 * checks the file's name against the registered establishment and a valid competence, then reads
 * the whole file into memory and normalizes it. Only after that, in one bulk transaction, it
 * deletes the competence's TB_ATENDIMENTO rows and stores each record through GravacaoImportacao;
 * a database error rolls it all back. Aviso turns the result into the user's message box.
 */
#include "submission/ImportacaoArquivoVYX.h"

#include "session/DMQIRO01.h"
#include "files/ArquivoEntrada.h"
#include "submission/ArquivoRemessa.h"
#include "submission/GravacaoImportacao.h"

#include <QFile>
#include <QFileInfo>

ImportacaoArquivoVYX::ImportacaoArquivoVYX(TDMQIRO01& dm) : dm_(dm) {}

UFuncoes::Aviso ImportacaoArquivoVYX::Aviso(const ResultadoImportacaoVYX& r)
{
    using R = ResultadoImportacaoVYX;
    switch (r.situacao) {
    // Only success is an information box; the plain cases keep the notice's defaults.
    case R::Concluida: return {QStringLiteral("IMPORTADO COM SUCESSO!"), QStringLiteral("INFORMAÇÃO"), TipoMensagem::Informacao};
    case R::ArquivoNaoInformado: return {QStringLiteral("ARQUIVO NÃO INFORMADO!")};
    case R::VrakDiferente: return {QStringLiteral("VRAK DO ARQUIVO DIFERENTE DO VRAK CADASTRADO!")};
    case R::CompetenciaInvalida: return {QStringLiteral("COMPETÊNCIA DO ARQUIVO INVÁLIDA!")};
    case R::NaoEncontrado: return AvisoArquivoNaoEncontrado();
    case R::Vazio: return {QStringLiteral("ARQUIVO VAZIO!"), QStringLiteral("ATENÇÃO"), TipoMensagem::Atencao};
    // The reason goes on a line of its own, and only when there is one.
    case R::Falhou:
        return {QStringLiteral("ERRO AO IMPORTAR O ARQUIVO!")
                    + (r.motivo.isEmpty() ? QString() : QStringLiteral("\r\n") + r.motivo),
                QStringLiteral("ERRO"), TipoMensagem::Erro};
    }
    return {};
}

ResultadoImportacaoVYX ImportacaoArquivoVYX::Executar(const QString& arquivo, const AcompanhamentoImportacaoRemessa& acompanhamento)
{
    using R = ResultadoImportacaoVYX;
    R r;
    const QString nome = arquivo.trimmed();
    if (nome.isEmpty()) {
        r.situacao = R::ArquivoNaoInformado;
        return r;
    }
    const auto falhar = [&r](const QString& motivo) {
        r.situacao = R::Falhou;
        r.motivo = motivo;
        return r;
    };
    db::Connection& principal = dm_.QIRO01();
    // Opened before the name checks, so every path below runs under it; only the end of the loop
    // commits.
    db::Transaction transacao(principal, db::Transaction::Access::Bulk);
    try {
        // The name carries the establishment (1 to 7) and the competence (8 to 13) before its extension.
        const QString base = QFileInfo(nome).fileName().chopped(std::min<qsizetype>(4, QFileInfo(nome).fileName().size()));
        // A failure to refresh the establishment is reported as a different VRAK too.
        if (!dm_.AtualizarEstabelecimento() || base.left(7) != dm_.VrakEstabelecimento.trimmed()) {
            r.situacao = R::VrakDiferente;
            return r;
        }
        r.competencia = base.mid(7, 6);
        // The size check refuses anything after the competence: "1234567202403A.VYX" gives 14
        // characters and fails even though its competence is valid.
        if (base.size() != 13 || !UFuncoes::ValidarCompetencia(r.competencia, QStringLiteral("AM"))) {
            r.situacao = R::CompetenciaInvalida;
            return r;
        }
        // The whole file is read and understood before the competence is touched.
        QFile arquivoVyx(nome);
        QString erro;
        if (!AbrirArquivoRegular(arquivoVyx, &erro)) {
            // A file that exists but cannot be opened reports the opener's reason as a failure.
            if (!QFileInfo::exists(nome)) {
                r.situacao = R::NaoEncontrado;
                return r;
            }
            return falhar(erro);
        }
        std::vector<ArquivoRemessa::RegistroLido> atendimentos;
        if (!ArquivoRemessa::LerArquivoEstabelecimento(arquivoVyx, atendimentos, erro))
            return falhar(erro);
        // An empty file would empty the competence and call it a success.
        if (atendimentos.empty()) {
            r.situacao = R::Vazio;
            return r;
        }
        for (auto& [linha, a] : atendimentos) {
            // Every individual record of modality "01" gets reason "18"; a missing exit takes the
            // admission date, and a given exit is kept.
            if (!a.consolidado() && a.modalidade == u"01") {
                if (!a.saida.isValid())
                    a.saida = a.admissao;
                a.motivoSaida = QStringLiteral("18");
            }
            // Kept as the program keeps what is typed: capitals without accents.
            if (a.paciente)
                for (QString* texto : {&a.paciente->nome, &a.paciente->logradouro, &a.paciente->complemento})
                    *texto = UFuncoes::MaiusculasSemAcento(*texto);
        }
        // The total is the number of records, which r.lidos counts up to.
        if (acompanhamento.definirTotal)
            acompanhamento.definirTotal(qint64(atendimentos.size()));

        UFuncoes::Consultas consultas(dm_.QIRO01TABS(), principal);
        GravacaoImportacao gravacao(principal, transacao);
        // The delete runs before any insert, in the same transaction, so a failing record also
        // restores the deleted rows.
        db::Query apagar(principal, transacao, QStringLiteral("DELETE FROM TB_ATENDIMENTO WHERE DT_CMPT = :CMPT"));
        apagar.bind(QStringLiteral("CMPT"), r.competencia);
        apagar.execute();
        for (const auto& [linha, a] : atendimentos) {
            try {
                QString tipoZyv;
                consultas.LocalizarProcedimento(a.procedimento, tipoZyv);
                if (!a.consolidado() && a.paciente)
                    gravacao.GravarPaciente(a.prontuario, *a.paciente);
                gravacao.GravarAtendimento(a, tipoZyv);
            } catch (const db::Error& e) {
                // Rolled back at once; the reason carries the file's line number.
                transacao.rollback();
                return falhar(QStringLiteral("Linha: %1 %2").arg(linha).arg(e.text().simplified()));
            }
            // Counts only stored records, so on success it equals the records read.
            ++r.lidos;
            if (acompanhamento.avancar)
                acompanhamento.avancar(r.lidos);
        }
        transacao.commit();
    } catch (const std::exception& e) {
        if (transacao.isActive())
            transacao.rollback();
        const auto* banco = dynamic_cast<const db::Error*>(&e);
        return falhar(banco ? banco->text().simplified() : QString::fromUtf8(e.what()));
    }
    return r;
}
