/*
 * Fuzz targets for the readers of outside files. Each takes raw bytes, uses the first byte as a
 * choice when it serves several layouts, feeds the rest through a reader and checks with PROMESSA
 * what every accepted line or record must satisfy, aborting at the first broken promise. Most
 * targets go through lerLinhas, which runs the shared LeitorLinhas over an in-memory buffer, while
 * Estabelecimento, Troca and Legado hand the buffer to their own readers. A LinhaRecusada passes
 * when it gives a reason, and any other exception escapes the target. LeitorLinhas and
 * TabelasReferencia keep static state that is built or opened once and reused for every input.
 */
#include "fuzz/AlvosFuzz.h"

#include "files/LeitorLinhas.h"
#include "reference/ImportarTabelaUnificada.h"
#include "reference/TabelasReferencia.h"
#include "rules/UFuncoes.h"
#include "submission/ArquivoRemessa.h"
#include "submission/LinhaRemessaImportacao.h"
#include "transfer/ArquivoTroca.h"
#include "transfer/ArquivosLegado.h"

#include <QBuffer>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

namespace {

// A broken promise: said, then the run stops where a debugger or the fuzzer sees it.
#define PROMESSA(condicao)                                                                                             \
    do {                                                                                                               \
        if (!(condicao)) {                                                                                             \
            std::fprintf(stderr, "%s:%d: promessa quebrada: %s\n", __FILE__, __LINE__, #condicao);                      \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

// The bytes after the first, which the targets that serve several layouts use to choose one.
struct Entrada
{
    int escolha = 0;
    QByteArray arquivo;
};

// With a choice, the first byte (0 to 255) is the choice and the rest is the file, so {5, 'A',
// 'B'} gives choice 5 and "AB". Empty input leaves choice 0 and an empty file.
Entrada entrada(const uint8_t* dados, size_t tamanho, bool comEscolha)
{
    Entrada e;
    const auto* texto = reinterpret_cast<const char*>(dados);
    if (comEscolha && tamanho > 0) {
        e.escolha = dados[0];
        e.arquivo = QByteArray(texto + 1, qsizetype(tamanho - 1));
    } else {
        e.arquivo = QByteArray(texto, qsizetype(tamanho));
    }
    return e;
}

// Every line of the file through the shared reader, as an import takes them.
template <typename Linha>
void lerLinhas(QByteArray bytes, int largura, Linha&& linha)
{
    // QBuffer only points at `bytes`, which is this call's own copy and outlives every read below.
    QBuffer origem(&bytes);
    origem.open(QIODevice::ReadOnly);
    LeitorLinhas leitor(origem, largura);
    for (;;) {
        QString texto;
        const LeitorLinhas::Leitura l = leitor.proxima(texto);
        if (l == LeitorLinhas::Fim)
            return;
        PROMESSA(l != LeitorLinhas::ErroLeitura); // a buffer never fails
        linha(l, leitor.numero(), texto);
    }
}

// Empty text counts as trimmed; otherwise neither end may be a space.
bool aparado(const QString& s)
{
    return s.isEmpty() || (!s.front().isSpace() && !s.back().isSpace());
}

// A code brought back to its width with "0" in front.
bool larguraMinima(const QString& s, int largura)
{
    return s.size() >= largura;
}

// A linear search by name. A missing parameter and an empty value both give an empty string, and
// the callers skip both.
QString valor(const db::Params& params, const char* nome)
{
    for (const auto& [parametro, v] : params)
        if (parametro == QLatin1String(nome))
            return v.toString();
    return {};
}

} // namespace

namespace fuzz {

void LeitorLinhas(const uint8_t* dados, size_t tamanho)
{
    const Entrada e = entrada(dados, tamanho, true);
    // The width runs from 1 to 64 (a choice of 200 gives 1 + 8 = 9), so 2 × width never exceeds
    // 128. The limit is therefore always width + 128, for example 137 for width 9.
    const int largura = 1 + e.escolha % 64;
    const int limite = std::max(2 * largura, largura + 128);
    qint64 linhas = 0;
    qint64 caracteres = 0;
    lerLinhas(e.arquivo, largura, [&](::LeitorLinhas::Leitura l, qint64 numero, const QString& texto) {
        // Numbers start at 1 and rise by one for every line of every kind, blank and refused lines
        // included.
        PROMESSA(numero == ++linhas);
        caracteres += texto.size();
        const bool branca = std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.isSpace(); });
        if (l == ::LeitorLinhas::Branca)
            PROMESSA(branca);
        if (l == ::LeitorLinhas::Conteudo) {
            PROMESSA(!branca);
            PROMESSA(texto.size() <= limite);
            for (const QChar c : texto)
                PROMESSA(c.unicode() >= 0x20 && c.unicode() != 0x7F && (c.unicode() < 0x80 || c.unicode() > 0x9F));
        }
    });
    // All texts together, refused ones included, may hold no more characters than the file has
    // bytes.
    PROMESSA(caracteres <= e.arquivo.size());

    // The count the progress bars and the history rows take is the lines the reader reads.
    static QTemporaryFile arquivo;
    // The file is opened once and reused by every run. Each run empties it with resize(0), rewinds
    // and flushes after writing, so ContarLinhas, which reads by name, sees exactly this input and
    // no tail of a longer earlier one.
    PROMESSA(arquivo.isOpen() || arquivo.open());
    arquivo.resize(0);
    arquivo.seek(0);
    PROMESSA(arquivo.write(e.arquivo) == e.arquivo.size() && arquivo.flush());
    PROMESSA(ContarLinhas(arquivo.fileName()) == linhas);
}

void TabelasReferencia(const uint8_t* dados, size_t tamanho)
{
    // Built on the first call only: the import parameters of the seven tables in this order, so
    // that choice % 7 picks one of them.
    static const std::vector<ParametrosImportacao> tabelas = [] {
        std::vector<ParametrosImportacao> t;
        for (const TabelaReferencia r : {TabelaReferencia::Cep, TabelaReferencia::Municipio, TabelaReferencia::FonteRemuneracao,
                                         TabelaReferencia::Operadora, TabelaReferencia::VrakAdesao,
                                         TabelaReferencia::ProcedimentoGenerico, TabelaReferencia::MotivoEncerramento})
            t.push_back(ImportacaoDaTabela(r).parametros);
        return t;
    }();
    const Entrada e = entrada(dados, tamanho, true);
    const ParametrosImportacao& p = tabelas[size_t(e.escolha) % tabelas.size()];
    lerLinhas(e.arquivo, p.layout.largura, [&](::LeitorLinhas::Leitura l, qint64 numero, const QString& texto) {
        if (l != ::LeitorLinhas::Conteudo || (p.linhaCabecalho && numero == 1) || !LinhaCurta(texto, p.layout).isEmpty())
            return;
        try {
            // Every text value a mapped line yields must be trimmed, and a refusal must give its
            // reason.
            for (const auto& [nome, v] : p.mapearLinha(texto))
                if (v.type() == db::Value::Type::Text)
                    PROMESSA(aparado(v.toString()));
        } catch (const LinhaRecusada& recusa) {
            PROMESSA(!recusa.motivo().isEmpty());
        }
    });
}

void TabelaUnificada(const uint8_t* dados, size_t tamanho)
{
    const Entrada e = entrada(dados, tamanho, true);
    const QStringList& membros = MembrosTabelaUnificada();
    // The remainder picks the member and the parity of the quotient picks the layout, so a choice
    // and the choice plus the member count read the same member in the two layouts.
    const QString membro = membros[e.escolha % membros.size()];
    const bool layoutNovo = (e.escolha / membros.size()) % 2 == 1;
    lerLinhas(e.arquivo, 336, [&](::LeitorLinhas::Leitura l, qint64, const QString& texto) {
        if (l != ::LeitorLinhas::Conteudo)
            return;
        try {
            const std::optional<db::Params> linha = LerLinhaTabelaUnificada(membro, texto, layoutNovo);
            if (!linha)
                return;
            // Every row stored is of a procedure of a kept group, in a real month.
            for (const char* codigo : {"PROC", "PROC_COD"})
                if (const QString c = valor(*linha, codigo); !c.isEmpty())
                    PROMESSA(c.size() == 10 && UFuncoes::SoDigitos(c));
            for (const char* competencia : {"CMPT_INI", "PROC_CMPT_INI"})
                if (const QString c = valor(*linha, competencia); !c.isEmpty())
                    PROMESSA(UFuncoes::CompetenciaDeArquivo(c));
        } catch (const LinhaRecusada& recusa) {
            PROMESSA(!recusa.motivo().isEmpty());
        }
    });
}

void Remessa(const uint8_t* dados, size_t tamanho)
{
    const Entrada e = entrada(dados, tamanho, false);
    lerLinhas(e.arquivo, LinhaRemessaImportacao::Largura, [&](::LeitorLinhas::Leitura l, qint64, const QString& texto) {
        if (l != ::LeitorLinhas::Conteudo)
            return;
        // The line is read before the length check because the length LinhaCurta needs depends on
        // its tipo.
        const LinhaRemessaImportacao linha = LinhaRemessaImportacao::Ler(texto);
        if (!LinhaCurta(texto, LinhaRemessaImportacao::Layout(linha.tipo)).isEmpty())
            return;
        // Every accepted line keeps these fields at least their widths long, and a line of tipo
        // "I" also keeps prontuario, saida and diasUti at theirs.
        PROMESSA(larguraMinima(linha.competencia, 6) && larguraMinima(linha.vrak, 7) && larguraMinima(linha.procedimento, 10)
                 && larguraMinima(linha.quantidade, 6) && larguraMinima(linha.fonte, 2) && larguraMinima(linha.operadora, 6));
        if (linha.tipo == u"I")
            PROMESSA(larguraMinima(linha.prontuario, 12) && larguraMinima(linha.saida, 8) && larguraMinima(linha.diasUti, 3));
        for (const QString& campo : {linha.tipo, linha.nome, linha.cidPrincipal, linha.descricaoGenerico})
            PROMESSA(aparado(campo));
    });
}

void Estabelecimento(const uint8_t* dados, size_t tamanho)
{
    Entrada e = entrada(dados, tamanho, false);
    QBuffer origem(&e.arquivo);
    origem.open(QIODevice::ReadOnly);
    std::vector<ArquivoRemessa::RegistroLido> registros;
    QString erro;
    const bool lido = ArquivoRemessa::LerArquivoEstabelecimento(origem, registros, erro);
    // A read succeeds exactly when it leaves no error, and a failed read returns no record.
    PROMESSA(lido == erro.isEmpty());
    PROMESSA(lido || registros.empty());
    std::set<QString> consolidados;
    qint64 anterior = 0;
    for (const ArquivoRemessa::RegistroLido& r : registros) {
        const AtendimentoArquivo& a = r.atendimento;
        // Records arrive in strictly rising line order, so no line yields two records.
        PROMESSA(r.linha > anterior);
        anterior = r.linha;
        PROMESSA(a.tipo == u"I" || a.tipo == u"C");
        PROMESSA(UFuncoes::CompetenciaDeArquivo(a.competencia));
        // Consolidated records must be unique by procedimento, competencia, fonte and operadora
        // joined with "|"; insert's second is false for a repeat.
        if (a.consolidado())
            PROMESSA(consolidados.insert(QStringList{a.procedimento, a.competencia, a.fonte, a.operadora}.join(u'|')).second);
        // What the import stores is written again, by the generation, as a line that reads the same.
        const LinhaGerada linha = ArquivoRemessa::Linha(a);
        PROMESSA(linha.ok());
        PROMESSA(ArquivoRemessa::MesmoConteudo(linha.linha, a));
    }
}

void Troca(const uint8_t* dados, size_t tamanho)
{
    using namespace ArquivoTroca;
    Entrada e = entrada(dados, tamanho, true);
    // Choice % 3 picks the layout. Type 0 is LayoutPaciente, the only one given true as the
    // reader's third argument and the only one whose first line the loop below skips; 1 is
    // individual and 2 is consolidated.
    const int tipo = e.escolha % 3;
    const LayoutRegistro layout = tipo == 0 ? LayoutPaciente : tipo == 1 ? LayoutIndividual : LayoutConsolidado;
    QBuffer origem(&e.arquivo);
    origem.open(QIODevice::ReadOnly);
    LeitorArquivoTroca leitor(origem, layout, tipo == 0);
    QStringList linhas;
    if (!leitor.LerLinhas(linhas)) {
        // A failed read must leave no lines and must give an error string.
        PROMESSA(linhas.isEmpty() && !leitor.errorString().isEmpty());
        return;
    }
    for (qsizetype i = tipo == 0 ? 1 : 0; i < linhas.size(); ++i) {
        const QString& l = linhas[i];
        // Blank lines are skipped; every other line must reach the layout's needed length.
        if (l.trimmed().isEmpty())
            continue;
        PROMESSA(l.size() >= layout.necessario);
        if (tipo == 0) {
            const CamposPaciente c = LerPaciente(l);
            PROMESSA(larguraMinima(c.prontuario, 12) && larguraMinima(c.cep, 8) && aparado(c.nome));
        } else if (tipo == 1) {
            const AtendimentoArquivo a = AtendimentoIndividual(LerIndividual(l));
            PROMESSA(larguraMinima(a.prontuario, 12) && a.dnvs.size() <= 5);
        } else {
            const CamposConsolidado c = LerConsolidado(l);
            PROMESSA(larguraMinima(c.competencia, 6) && larguraMinima(c.quantidade, 3) && larguraMinima(c.operadora, 6));
        }
    }
}

void Legado(const uint8_t* dados, size_t tamanho)
{
    Entrada e = entrada(dados, tamanho, true);
    QBuffer origem(&e.arquivo);
    origem.open(QIODevice::ReadOnly);
    int anterior = 0;
    const auto conferir = [&](const LinhaLegada& l, bool cortada) {
        // Record numbers start at 1 and rise by one with each Ler that returns true, and a blank
        // record never carries a problem.
        PROMESSA(l.linha == ++anterior);
        PROMESSA(!(l.emBranco && !l.problema.isEmpty()));
        // A line the layout cannot be read from yields no field.
        PROMESSA(l.problema.isEmpty() || cortada);
    };
    // The second argument of conferir is whether the type's key field came out empty, and a
    // problem is allowed only in that case.
    switch (e.escolha % 3) {
    case 0: {
        LeitorPacienteLegado leitor(origem);
        PacienteLegado p;
        while (leitor.Ler(p)) {
            conferir(p, p.prontuario.isEmpty());
            if (!p.emBranco && p.problema.isEmpty())
                PROMESSA(larguraMinima(p.prontuario, 12) && larguraMinima(p.cep, 8) && aparado(p.nome));
        }
        break;
    }
    case 1: {
        LeitorIndividualLegado leitor(origem);
        IndividualLegado a;
        while (leitor.Ler(a)) {
            conferir(a, a.prontuario.isEmpty());
            if (!a.emBranco && a.problema.isEmpty())
                PROMESSA(a.competencia.size() == 6 && a.dnvs.size() == 5 && (a.fonte == u"01" || a.tiss.isEmpty()));
        }
        break;
    }
    default: {
        LeitorConsolidadoLegado leitor(origem);
        ConsolidadoLegado c;
        while (leitor.Ler(c)) {
            conferir(c, c.quantidade.isEmpty());
            if (!c.emBranco && c.problema.isEmpty())
                PROMESSA(!c.quantidade.isEmpty() && c.fonte.size() >= 2);
        }
        break;
    }
    }
}

} // namespace fuzz
