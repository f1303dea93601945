/*
 * Reads the stored consistency errors and turns them into the printed report and the CSV.
 * selecaoErros builds the single SELECT that serves both LerErros and ErrosDoAtendimento. LerErros
 * reads a competence on a short read-only transaction; ErrosDoAtendimento reads one record and
 * keeps its statement and message cache alive between calls. lerErros maps the rows, and
 * preencherMensagens adds the message texts afterwards. MontarRelatorio depends on the rows
 * arriving ordered by record: it opens a new group each time the record number changes.
 */
#include "consistency/RelatorioConsistencia.h"

#include "consistency/MensagensConsistencia.h"
#include "rules/Convencoes.h"
#include "data/Query.h"
#include "print/Formatacao.h"
#include "rules/UFuncoes.h"

#include <QHash>
#include <QIODevice>
#include <QStringList>
#include <algorithm>

namespace consistencia {

namespace {

QString texto(const db::Row& linha, const char* coluna)
{
    return linha[QLatin1String(coluna)].toString().trimmed();
}

QDate data(const db::Row& linha, const char* coluna)
{
    const db::Value& v = linha[QLatin1String(coluna)];
    // A null column gives a null QDate rather than the result of converting a null value.
    return v.isNull() ? QDate() : v.toDate();
}

// The message text of each error, from the reference database.
void preencherMensagens(Mensagens& mensagens, std::vector<ErroRelatorioConsistencia>& erros)
{
    for (ErroRelatorioConsistencia& e : erros)
        e.mensagem = mensagens.texto(e.codigo);
}

// The stored errors of the records `condicao` picks, with what the report prints of each record.
// The patient is looked up by the record's number; a record without one (consolidated) or whose
// patient is gone still lists its errors.
QString selecaoErros(const QString& condicao)
{
    // The ORDER BY by record and then by error number is what MontarRelatorio's grouping relies
    // on. `condicao` is spliced in as text; the callers here pass fixed conditions with a bound
    // parameter.
    return QStringLiteral(
               "SELECT C.SQ_ATENDIMENTO, A.NU_PRONTUARIO, A.DT_ADMISSAO, A.DT_SAIDA, A.TP_ATENDIMENTO,"
               " A.CO_MODALIDADE, C.SQ_CONSISTENCIA, C.CO_MENSAGEM, C.DS_COMPLEMENTO, P.NO_PACIENTE"
               " FROM TB_CONSISTENCIA C LEFT JOIN TB_ATENDIMENTO A ON (A.SQ_ATENDIMENTO = C.SQ_ATENDIMENTO)"
               " LEFT JOIN TB_PACIENTE P ON (P.NU_PRONTUARIO = A.NU_PRONTUARIO) WHERE ")
           + condicao + QStringLiteral(" ORDER BY C.SQ_ATENDIMENTO, C.SQ_CONSISTENCIA");
}

// Every row of a bound statement of `selecaoErros`, without the message texts.
std::vector<ErroRelatorioConsistencia> lerErros(db::Query& consulta)
{
    std::vector<ErroRelatorioConsistencia> erros;
    // Opened on each call, so a query that was re-bound reads afresh.
    consulta.open();
    while (consulta.next()) {
        const db::Row& l = consulta.row();
        ErroRelatorioConsistencia e;
        e.atendimento = l[QStringLiteral("SQ_ATENDIMENTO")].toInt();
        e.prontuario = texto(l, "NU_PRONTUARIO");
        e.paciente = texto(l, "NO_PACIENTE");
        e.admissao = data(l, "DT_ADMISSAO");
        e.saida = data(l, "DT_SAIDA");
        e.tipo = texto(l, "TP_ATENDIMENTO");
        e.modalidade = texto(l, "CO_MODALIDADE");
        e.numero = l[QStringLiteral("SQ_CONSISTENCIA")].toInt();
        e.codigo = l[QStringLiteral("CO_MENSAGEM")].toInt();
        e.complemento = texto(l, "DS_COMPLEMENTO");
        erros.push_back(std::move(e));
    }
    return erros;
}

// --- Group header: label and value pairs in two columns that line up from one line to the next ---

constexpr double RotuloEsquerda = 33; // millimetres
// Widths are fixed and the same on every line, so each line's second label starts at the same
// place: 33 + 42 = 75 mm. The second value has no width set.
constexpr double ValorEsquerda = 42;
constexpr double RotuloDireita = 28;

rel::Linha linhaDePares(const QString& rotulo1, const QString& valor1, const QString& rotulo2, const QString& valor2)
{
    // Turning ajustarAoTexto off makes a label take its fixed width instead of the width of its
    // text.
    const auto rotulo = [](const QString& t, double mm) {
        rel::Celula c = rel::Celula::rotulo(t);
        c.ajustarAoTexto = false;
        c.milimetros = mm;
        return c;
    };
    rel::Celula primeiro = rel::Celula::valor(valor1);
    primeiro.milimetros = ValorEsquerda;
    rel::Linha linha;
    linha.celulas << rotulo(rotulo1, RotuloEsquerda) << primeiro << rotulo(rotulo2, RotuloDireita)
                  << rel::Celula::valor(valor2);
    return linha;
}

// "123" and "JOSE" give "123 - JOSE". When one of them is empty the other is used alone, and when
// both are empty the result is empty.
QString pacienteDoGrupo(const ErroRelatorioConsistencia& e)
{
    const QString numero = ExibirProntuario(e.prontuario);
    if (numero.isEmpty() || e.paciente.isEmpty())
        return numero.isEmpty() ? e.paciente : numero;
    return numero + QStringLiteral(" - ") + e.paciente;
}

QList<rel::Linha> cabecalhoDoGrupo(const ErroRelatorioConsistencia& e)
{
    rel::Linha primeira = linhaDePares(QStringLiteral("Nº Atendimento:"), QString::number(e.atendimento),
                                       QStringLiteral("Paciente:"), pacienteDoGrupo(e));
    // The rule and the 2 of space above the first line set each group apart from the one before
    // it.
    primeira.reguaAcima = true;
    primeira.espacoAcima = 2;
    return {primeira,
            linhaDePares(QStringLiteral("Data da Admissão:"), rel::formatarData(e.admissao),
                         QStringLiteral("Data da Saída:"), rel::formatarData(e.saida)),
            linhaDePares(QStringLiteral("Tipo Atendimento:"), ExibirTipoAtendimento(e.tipo),
                         QStringLiteral("Modalidade:"), ExibirModalidade(e.modalidade))};
}

// --- CSV ---

QString campoCsv(const QString& valor)
{
    // Quoting is triggered by ";", a double quote, CR or LF. "a;b" becomes "\"a;b\"", and a"b
    // becomes "a""b" inside quotes; other text is returned unchanged.
    static const QString especiais = QStringLiteral(";\"\r\n");
    const bool aspas = std::any_of(valor.begin(), valor.end(), [](QChar c) { return especiais.contains(c); });
    if (!aspas)
        return valor;
    QString dobrado = valor;
    dobrado.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + dobrado + QLatin1Char('"');
}

QByteArray linhaCsv(const QStringList& campos)
{
    QStringList citados;
    citados.reserve(campos.size());
    for (const QString& c : campos)
        citados << campoCsv(c);
    // Fields are joined by ";" and the line ends with CR LF, encoded as UTF-8.
    return (citados.join(QLatin1Char(';')) + QStringLiteral("\r\n")).toUtf8();
}

} // namespace

QString ExibirProntuario(const QString& prontuario)
{
    return UFuncoes::AjustarDocumento(prontuario.trimmed(), QStringLiteral("P"));
}

QString ExibirTipoAtendimento(const QString& tipo)
{
    // The code is trimmed and compared with "I"; an empty or any other code prints CONSOLIDADO.
    return tipo.trimmed() == u"I" ? QStringLiteral("INDIVIDUALIZADO") : QStringLiteral("CONSOLIDADO");
}

QString ExibirModalidade(const QString& modalidade)
{
    const QString texto = db::ExibirModalidade(modalidade.trimmed());
    // A code that db::ExibirModalidade does not know is printed as the trimmed code itself.
    return texto.isEmpty() ? modalidade.trimmed() : texto;
}

std::vector<ErroRelatorioConsistencia> LerErros(db::Connection& principal, db::Connection& tabs,
                                                const QString& competencia)
{
    std::vector<ErroRelatorioConsistencia> erros;
    {
        db::Transaction leitura(principal, db::Transaction::Access::ReadOnly);
        db::Query consulta(principal, leitura, selecaoErros(QStringLiteral("A.DT_CMPT = :CMPT")));
        consulta.bind(QStringLiteral("CMPT"), competencia.trimmed());
        erros = lerErros(consulta);
    }
    // With no errors, no Mensagens is built and the reference database is not touched.
    if (erros.empty())
        return erros;
    Mensagens mensagens(tabs);
    preencherMensagens(mensagens, erros);
    return erros;
}

// Members are initialised in declaration order, so `transacao` exists before `consulta` is built
// on it; reordering the fields would break that.
struct ErrosDoAtendimento::Leitura
{
    Leitura(db::Connection& principal, db::Connection& tabs)
        : transacao(principal, db::Transaction::Access::ReadOnly),
          consulta(principal, transacao, selecaoErros(QStringLiteral("C.SQ_ATENDIMENTO = :SQ_ATENDIMENTO"))),
          mensagens(tabs)
    {
    }

    db::Transaction transacao;
    db::Query consulta;
    Mensagens mensagens;
};

ErrosDoAtendimento::ErrosDoAtendimento(db::Connection& principal, db::Connection& tabs)
    : leitura_(std::make_unique<Leitura>(principal, tabs))
{
}

ErrosDoAtendimento::~ErrosDoAtendimento() = default;

std::vector<ErroRelatorioConsistencia> ErrosDoAtendimento::Ler(qint64 atendimento)
{
    // Re-binds the same prepared statement; lerErros reopens it for this record.
    leitura_->consulta.bind(QStringLiteral("SQ_ATENDIMENTO"), atendimento);
    std::vector<ErroRelatorioConsistencia> erros = lerErros(leitura_->consulta);
    // The message cache lives as long as this object, so a code already seen for an earlier record
    // costs no query.
    preencherMensagens(leitura_->mensagens, erros);
    return erros;
}

rel::Relatorio MontarRelatorio(const std::vector<ErroRelatorioConsistencia>& erros, const QString& competencia,
                               const rel::CabecalhoPagina& cabecalho)
{
    rel::Relatorio r;
    r.cabecalho = cabecalho;
    r.cabecalho.titulo = TituloRelatorio();
    r.cabecalhoExtra << rel::Linha::campos({{QStringLiteral("CMPT:"), db::ExibirCompetencia(competencia.trimmed())}});
    r.colunas = {rel::Coluna{QStringLiteral("Nº Erro"), 1, rel::Alinhamento::Direita},
                 rel::Coluna{QStringLiteral("Mensagem"), 6},
                 rel::Coluna{QStringLiteral("Complemento"), 4}};

    // `primeiro` forces a group on the first row even when its record number equals the starting
    // value of `atual` (0). Records 5, 5, 7 give two groups: one at the first 5 and one at 7.
    bool primeiro = true;
    qint64 atual = 0;
    for (const ErroRelatorioConsistencia& e : erros) {
        if (primeiro || e.atendimento != atual) {
            primeiro = false;
            atual = e.atendimento;
            r.novoGrupo(cabecalhoDoGrupo(e));
        }
        r.adicionarLinha({QString::number(e.numero), e.mensagem, e.complemento});
    }
    return r;
}

rel::ListagemPreparada PrepararRelatorio(db::Connection& principal, db::Connection& tabs, const QString& competencia,
                                         const rel::CabecalhoPagina& cabecalho)
{
    const std::vector<ErroRelatorioConsistencia> erros = LerErros(principal, tabs, competencia);
    if (erros.empty())
        return {std::nullopt, {SemDados(), QStringLiteral("AVISO"), TipoMensagem::Informacao}};
    return {MontarRelatorio(erros, competencia, cabecalho), {}};
}

bool GravarCsv(const std::vector<ErroRelatorioConsistencia>& erros, QIODevice& saida)
{
    // The whole file is built in memory, starting with the UTF-8 byte order mark, and written in
    // one call.
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += linhaCsv({QStringLiteral("Nº Atendimento"), QStringLiteral("Prontuário"), QStringLiteral("Paciente"),
                       QStringLiteral("Data da Admissão"), QStringLiteral("Data da Saída"),
                       QStringLiteral("Tipo Atendimento"), QStringLiteral("Modalidade"), QStringLiteral("Nº Erro"),
                       QStringLiteral("Código"), QStringLiteral("Mensagem"), QStringLiteral("Complemento")});
    for (const ErroRelatorioConsistencia& e : erros)
        bytes += linhaCsv({QString::number(e.atendimento), ExibirProntuario(e.prontuario), e.paciente,
                           rel::formatarData(e.admissao), rel::formatarData(e.saida), ExibirTipoAtendimento(e.tipo),
                           ExibirModalidade(e.modalidade), QString::number(e.numero), QString::number(e.codigo),
                           e.mensagem, e.complemento});
    // A short or failed write gives false; nothing is retried.
    return saida.write(bytes) == bytes.size();
}

} // namespace consistencia
