/*
 * Builds the care-record reports from the main database: the individual report, the consolidated
 * listing, the generic-procedure report and the sheet of a single record. CondicaoFiltro turns a
 * filter into WHERE text, bound parameters and an ORDER BY. comPaciente joins that onto the
 * care-and-patient selection, and lerAtendimentos reads the rows into Atendimento values. One of
 * the montar functions then lays them out as a Relatorio. Code names are resolved against the
 * reference database by a Nomes object that lives for one call and caches every answer. Each
 * public entry point returns either a finished report or a notice saying there is nothing to show.
 */
#include "reports/RelatoriosAtendimento.h"

#include "rules/Convencoes.h"
#include "data/PreparedStatements.h"
#include "data/Query.h"
#include "print/Formatacao.h"
#include "records/LinhaAtendimento.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <vector>

namespace rel {

namespace {

// Notice for the individual and consolidated listings, the sheet and the free-condition listing;
// the generic report uses the next one.
const QString NenhumRegistro = QStringLiteral("NENHUM REGISTRO PARA ESTE RELATÓRIO!");
const QString SemDadosGenerico = QStringLiteral("NÃO EXISTEM DADOS PARA O RELATÓRIO!");

// Slots of live-birth declarations that a care record can show, numbered 1 to 5 by SQ_REGISTRO;
// `dnv` holds slot n at index n-1.
constexpr int VagasDnv = 5;

// A care record as the layouts print it: the record, its patient (empty where it has none or the
// listing read none) and the live-birth declarations by slot (SQ_REGISTRO 1 to 5).
struct Atendimento
{
    AtendimentoArquivo registro;
    // A default PacienteArquivo when the row carries no patient, so the layouts can read its
    // fields without checking.
    PacienteArquivo paciente;
    std::array<QString, VagasDnv> dnv;
    // Set as soon as any registry row exists for the record, even one whose slot is out of range,
    // so the DNV line may print with every slot blank.
    bool temDnv = false;
};

// The days of a stay, or nothing where the column is null.
QString dias(const std::optional<int>& dias)
{
    // A null column gives an empty cell rather than "0".
    return dias ? formatarInteiro(*dias) : QString();
}

QString competencia(const AtendimentoArquivo& registro)
{
    // Used both for printing and for comparing records in montarConsolidado, so two records count
    // as the same competence exactly when their displayed forms match.
    return db::ExibirCompetencia(registro.competencia.trimmed());
}

// "code - name"; a code without a name prints alone, no code prints nothing.
QString codigoNome(const QString& codigo, const QString& nome, const QString& separador = QStringLiteral(" - "))
{
    // With code "123" and name "X" this gives "123 - X", or "123-X" with the hyphen separator of
    // the consolidated and generic layouts; an unknown name leaves "123".
    if (codigo.isEmpty())
        return {};
    return nome.isEmpty() ? codigo : codigo + separador + nome;
}

QString codigoFonte(const QString& codigo)
{
    // An empty code stays empty, so no name is asked for and the box prints nothing; any other
    // code goes through ZerosEsquerda with 2, and that form is both printed and used for the name
    // lookup.
    return codigo.isEmpty() ? codigo : UFuncoes::ZerosEsquerda(2, codigo);
}

// Names of the codes a care record carries, read from the reference database through one statement
// per table kept for the run, and each code asked once.
class Nomes
{
public:
    // The read-only transaction on the reference connection stays open for the life of this
    // object. The statements are declared after it, so C++ destroys them before the transaction
    // ends.
    explicit Nomes(db::Connection& tabs) : leitura_(tabs, db::Transaction::Access::ReadOnly), consultas_(tabs) {}

    QString procedimento(const QString& codigo)
    {
        // Any competence will do; the latest row carries the name in use.
        return buscar(QStringLiteral("SELECT FIRST 1 NO_PROCEDIMENTO FROM TB_PROCEDIMENTO"
                                     " WHERE CO_PROCEDIMENTO = :CODIGO ORDER BY CMPT_INICIAL DESC"),
                      codigo);
    }
    QString cid(const QString& codigo)
    {
        return buscar(QStringLiteral("SELECT DS_CID FROM TB_CID WHERE CO_CID = :CODIGO"), codigo);
    }
    QString motivoSaida(const QString& codigo)
    {
        return buscar(QStringLiteral("SELECT DS_MOTIVO_SAIDA FROM TB_MOTIVO_SAIDA WHERE CO_MOTIVO_SAIDA = :CODIGO"),
                      codigo);
    }
    QString fonte(const QString& codigo)
    {
        return buscar(QStringLiteral("SELECT DS_FONTE_REMUNERACAO FROM TB_FONTE_REMUNERACAO"
                                     " WHERE CO_FONTE_REMUNERACAO = :CODIGO"),
                      codigo);
    }
    QString operadora(const QString& codigo)
    {
        return buscar(QStringLiteral("SELECT NO_OPERADORA FROM TB_OPERADORA WHERE CO_OPERADORA = :CODIGO"), codigo);
    }

private:
    // Looks up the cache for this statement text first, then queries. Asking cid("A00") twice runs
    // the query once; the second call is answered from caches_[cid sql]["A00"].
    QString buscar(const QString& sql, const QString& codigo)
    {
        if (codigo.isEmpty())
            return {};
        // operator[] creates an empty inner table the first time a statement text is used.
        QHash<QString, QString>& cache = caches_[sql];
        const auto achado = cache.constFind(codigo);
        if (achado != cache.constEnd())
            return *achado;
        // consultas_ hands back the statement kept for this text, so each table's query is
        // prepared once and only rebound per code.
        db::Query& consulta = consultas_(leitura_, sql);
        consulta.bind(QStringLiteral("CODIGO"), codigo);
        const std::optional<db::Row> linha = consulta.fetchOne();
        // Only the first column is read. A code with no row yields an empty name, which codigoNome
        // prints as the code alone.
        const QString nome = linha ? linha->at(0).toString().trimmed() : QString();
        // Empty results are cached too, so a code missing from the table is not asked for again in
        // the same run.
        cache.insert(codigo, nome);
        return nome;
    }

    // Declared before consultas_ so it is built before the statements and outlives them.
    db::Transaction leitura_;
    db::PreparedStatements consultas_;
    // Outer key is the SQL text (one per table), inner key is the code.
    QHash<QString, QHash<QString, QString>> caches_;
};

// Reads the care records of a statement on a read-only transaction of its own and, when asked, the
// live-birth declarations of each through one statement prepared for the run.
std::vector<Atendimento> lerAtendimentos(db::Connection& principal, const QString& sql, const db::Params& params,
                                         bool comDnv)
{
    // Both the care-record query and the registry lookups run on this one read-only transaction of
    // the main connection.
    db::Transaction leitura(principal, db::Transaction::Access::ReadOnly);
    db::Query consulta(principal, leitura, sql);
    consulta.bind(params);
    consulta.open();
    std::vector<Atendimento> atendimentos;
    while (consulta.next()) {
        AtendimentoArquivo registro = AtendimentoDaLinha(consulta.row());
        // The patient is copied out of the optional so every Atendimento has a PacienteArquivo,
        // empty where the row has none.
        PacienteArquivo paciente = registro.paciente.value_or(PacienteArquivo{});
        atendimentos.push_back({std::move(registro), std::move(paciente), {}, false});
    }
    // Every care row is read and the cursor closed before any per-record registry lookup starts.
    consulta.close();
    if (!comDnv)
        return atendimentos;

    // Prepared once; each record only rebinds :SQ and reopens it.
    db::Query registros(principal, leitura,
                        QStringLiteral("SELECT SQ_REGISTRO, NU_DNV FROM TB_REGISTRO_CIVIL"
                                       " WHERE SQ_ATENDIMENTO = :SQ ORDER BY SQ_REGISTRO"));
    for (Atendimento& a : atendimentos) {
        registros.bind(QStringLiteral("SQ"), a.registro.sequencial);
        registros.open();
        while (registros.next()) {
            a.temDnv = true;
            bool ok = false;
            // SQ_REGISTRO is read as trimmed text, then as a number. "3" fills index 2. "0", "7"
            // or a non-numeric value fills nothing but still sets temDnv.
            const int vaga = registros.value(QStringLiteral("SQ_REGISTRO")).toString().trimmed().toInt(&ok);
            if (ok && vaga >= 1 && vaga <= VagasDnv)
                a.dnv[size_t(vaga - 1)] = registros.value(QStringLiteral("NU_DNV")).toString().trimmed();
        }
        // Closed so the next record's bind and open start on a fresh result.
        registros.close();
    }
    return atendimentos;
}

// With condition "A.SQ = :SQ" and no order this gives the base selection plus " WHERE A.SQ = :SQ".
// An empty part adds no clause.
QString comPaciente(const QString& condicao, const QString& ordem)
{
    QString sql = linha_atendimento::SelecaoComPaciente();
    if (!condicao.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicao;
    if (!ordem.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + ordem;
    return sql;
}

// Takes the header by value, so the caller's header keeps its own title.
CabecalhoPagina comTitulo(CabecalhoPagina cabecalho, const QString& titulo)
{
    cabecalho.titulo = titulo;
    return cabecalho;
}

// No report, only an informational notice titled "AVISO" carrying the text.
ListagemPreparada semDados(const QString& texto)
{
    return {std::nullopt, {texto, QStringLiteral("AVISO"), TipoMensagem::Informacao}};
}

// --- Lines of label and value pairs that line up from one line to the next ---

// One pair: the label in a box of fixed width, the value in a box of fixed width, or, with 0, in
// what the line leaves free.
struct Campo
{
    QString rotulo;
    QString valor;
    // Label width is fixed because ajustarAoTexto is turned off in linhaDeCampos; a value width of
    // 0 means the rest of the line.
    double mmRotulo = 0;
    double mmValor = 0;
    Alinhamento alinhamento = Alinhamento::Esquerda;
};

// Each pair becomes a label cell and a value cell in order. Fixed label widths keep the value
// boxes of successive lines under one another whatever the label text.
Linha linhaDeCampos(const QList<Campo>& campos)
{
    Linha linha;
    for (const Campo& c : campos) {
        Celula rotulo = Celula::rotulo(c.rotulo);
        rotulo.ajustarAoTexto = false;
        rotulo.milimetros = c.mmRotulo;
        Celula valor = Celula::valor(c.valor);
        valor.milimetros = c.mmValor;
        valor.alinhamento = c.alinhamento;
        linha.celulas << rotulo << valor;
    }
    return linha;
}

// The individual report and the generic one: two columns of pairs on the width of a portrait page.
constexpr double MeiaLinha = 95;
// With a 95 mm half line, an individual left pair is 37 mm of label plus 58 mm of value.
constexpr double RotuloIndividual = 37;
// Generic left pair: 36 mm label plus 59 mm value.
constexpr double RotuloGenerico = 36;

// Left pair filling exactly the half line, so the right pair of every line starts at 95 mm.
Campo esquerda(const QString& rotulo, const QString& valor, double mmRotulo)
{
    return {rotulo, valor, mmRotulo, MeiaLinha - mmRotulo};
}

// Right pair whose value takes whatever the line leaves. Used alone on a line, it spans the whole
// width.
Campo direita(const QString& rotulo, const QString& valor, double mmRotulo)
{
    return {rotulo, valor, mmRotulo, 0};
}

// Five pairs with 12 mm labels. The first four values get 26 mm each, so 4 × 38 = 152 mm, and the
// fifth value takes the rest.
Linha linhaDnv(const Atendimento& a)
{
    QList<Campo> campos;
    for (int i = 0; i < VagasDnv; ++i)
        campos << Campo{QStringLiteral("DNV %1:").arg(i + 1), a.dnv[size_t(i)], 12, i + 1 < VagasDnv ? 26.0 : 0.0};
    return linhaDeCampos(campos);
}

QString prontuarioENome(const Atendimento& a)
{
    // Record number and patient name as "number - name"; no record number prints nothing, even
    // when a name exists.
    return codigoNome(a.registro.prontuario.trimmed(), a.paciente.nome.trimmed());
}

// --- Individual care report ---

Relatorio montarIndividualizado(const std::vector<Atendimento>& atendimentos, Nomes& nomes,
                                const CabecalhoPagina& cabecalho)
{
    // Requires a non-empty vector: the header reads the first record. RelatorioAtendimento returns
    // before this when nothing is read.
    Relatorio r;
    r.cabecalho = comTitulo(cabecalho, TituloIndividualizado());
    // Every record of the report belongs to the competence it was asked for.
    r.cabecalhoExtra << Linha::campos({{QStringLiteral("CMPT:"), competencia(atendimentos.front().registro)}});

    constexpr double R = RotuloIndividual;
    for (const Atendimento& a : atendimentos) {
        const AtendimentoArquivo& l = a.registro;
        const PacienteArquivo& p = a.paciente;
        const QString procedimento = l.procedimento.trimmed();
        const QString cid1 = l.cidPrincipal.trimmed();
        const QString cid2 = l.cidSecundario.trimmed();
        const QString fonte = codigoFonte(l.fonte.trimmed());
        const QString operadora = l.operadora.trimmed();
        const QString motivo = l.motivoSaida.trimmed();
        // Parts are joined with their labels even when empty. A patient with no address still
        // prints " Nº: CEP: - UF:".
        const QString endereco = p.logradouro.trimmed() + QStringLiteral(" Nº:") + p.numero.trimmed()
                                 + QLatin1Char(' ') + p.complemento.trimmed() + QStringLiteral(" CEP:")
                                 + p.cep.trimmed() + QStringLiteral(" - ") + p.municipio.trimmed()
                                 + QStringLiteral(" UF:") + p.uf.trimmed();

        Banda banda;
        Linha primeira = linhaDeCampos({esquerda(QStringLiteral("Prontuário:"), prontuarioENome(a), R),
                                        direita(QStringLiteral("QEV:"), p.qev.trimmed(), R)});
        // One millimetre above each record separates it from the rule under the previous one.
        primeira.espacoAcima = 1;
        // Lines holding a single right pair (Logradouro, Procedimento, Descr.Proc.) let the value
        // run across the full width. The QTD pair is 14 mm, right-aligned, after the Modalidade
        // half.
        banda << primeira
              << linhaDeCampos({esquerda(QStringLiteral("Dt Nasc:"), formatarData(p.nascimento), R),
                                direita(QStringLiteral("Sexo:"), ExibirSexoRelatorio(p.sexo.trimmed()), R)})
              << linhaDeCampos({direita(QStringLiteral("Logradouro:"), endereco, R)})
              << linhaDeCampos({esquerda(QStringLiteral("Data da Admissão:"), formatarData(l.admissao), R),
                                direita(QStringLiteral("Data da Saída:"), formatarData(l.saida), R)})
              << linhaDeCampos({esquerda(QStringLiteral("CID Principal:"), codigoNome(cid1, nomes.cid(cid1)), R),
                                direita(QStringLiteral("CID Secundário:"), codigoNome(cid2, nomes.cid(cid2)), R)})
              << linhaDeCampos({direita(QStringLiteral("Procedimento:"),
                                        codigoNome(ExibirProcedimento(procedimento), nomes.procedimento(procedimento)),
                                        R)})
              << linhaDeCampos({esquerda(QStringLiteral("Modalidade:"),
                                         ExibirModalidadeRelatorio(l.modalidade.trimmed()), R),
                                Campo{QStringLiteral("QTD:"), formatarInteiro(l.quantidade), R, 14,
                                      Alinhamento::Direita},
                                Campo{}})
              << linhaDeCampos({esquerda(QStringLiteral("Fonte de Remuneração:"), codigoNome(fonte, nomes.fonte(fonte)), R),
                                direita(QStringLiteral("Registro ANS:"), codigoNome(operadora, nomes.operadora(operadora)),
                                        R)})
              << linhaDeCampos({esquerda(QStringLiteral("Motivo de Encerramento:"),
                                         codigoNome(motivo, nomes.motivoSaida(motivo)), R),
                                direita(QStringLiteral("Cód. Beneficiário:"), l.beneficiario.trimmed(), R)})
              << linhaDeCampos({esquerda(QStringLiteral("Guia TISS:"), l.tiss.trimmed(), R),
                                direita(QStringLiteral("Doc. Óbito:"), l.documentoObito.trimmed(), R)})
              << linhaDeCampos({esquerda(QStringLiteral("Dias UTI:"), dias(l.diasUti), R),
                                direita(QStringLiteral("CNPJ Cons Público:"),
                                        ExibirCnpj(l.cnpjFonte.trimmed()), R)})
              << linhaDeCampos({esquerda(QStringLiteral("CNPJ Reg.ANS:"), ExibirCnpj(l.cnpj.trimmed()), R)})
              << linhaDeCampos({direita(QStringLiteral("Descr.Proc.:"), l.descricaoGenerico.trimmed(), R)});
        // The DNV line appears only for records with at least one registry row.
        if (a.temDnv)
            banda << linhaDnv(a);
        // The rule goes under whichever line ends the band: the DNV line when present, otherwise
        // Descr.Proc.
        banda.last().reguaAbaixo = true;
        r.adicionarDetalhe(banda);
    }
    return r;
}

// --- Consolidated care listing ---

Relatorio montarConsolidado(const std::vector<Atendimento>& atendimentos, Nomes& nomes,
                            const CabecalhoPagina& cabecalho)
{
    Relatorio r;
    // Landscape, with four weighted columns and alternating row background.
    r.orientacao = Orientacao::Paisagem;
    r.cabecalho = comTitulo(cabecalho, TituloConsolidado());
    r.colunas = {Coluna{QStringLiteral("Procedimento"), 5},
                 Coluna{QStringLiteral("Fonte de Remuneração"), 3},
                 Coluna{QStringLiteral("Registro ANS"), 3.5},
                 Coluna{QStringLiteral("QTD"), 0.8, Alinhamento::Direita}};
    r.alternarFundo = true;

    // One competence: it goes on every page. Rows of several (a search over all of them): a header
    // each time the competence changes, so that no row is shown under another's competence.
    const QString primeira = competencia(atendimentos.front().registro);
    // True when every record shows the same competence; a single record is always true.
    const bool umaCompetencia = std::all_of(atendimentos.begin(), atendimentos.end(),
                                            [&](const Atendimento& a) { return competencia(a.registro) == primeira; });
    if (umaCompetencia)
        r.cabecalhoExtra << Linha::campos({{QStringLiteral("Competência:"), primeira}});

    QString atual;
    bool primeiroGrupo = true;
    for (const Atendimento& a : atendimentos) {
        const AtendimentoArquivo& l = a.registro;
        // Several competences: a group header opens at the first record and at each change.
        // primeiroGrupo forces the first header even when the first competence displays as empty
        // and so equals the initial `atual`.
        if (!umaCompetencia && (primeiroGrupo || competencia(l) != atual)) {
            atual = competencia(l);
            primeiroGrupo = false;
            // Depends on the rows arriving grouped by competence. Records of one competence split
            // by others get one header per run.
            r.novoGrupo({Linha::campos({{QStringLiteral("Competência:"), atual}})});
        }
        const QString procedimento = l.procedimento.trimmed();
        const QString fonte = codigoFonte(l.fonte.trimmed());
        const QString operadora = l.operadora.trimmed();
        // Hyphen without spaces, tighter for the narrow columns.
        const QString hifen = QStringLiteral("-");
        r.adicionarLinha({codigoNome(procedimento, nomes.procedimento(procedimento), hifen),
                          codigoNome(fonte, nomes.fonte(fonte), hifen),
                          codigoNome(operadora, nomes.operadora(operadora), hifen), formatarInteiro(l.quantidade)});
    }

    // Count taken from the report's own detail total, not from the vector.
    Linha total = Linha::campos({{QStringLiteral("Total de Registro(s):"), formatarInteiro(r.totalDetalhes())}});
    total.reguaAcima = true;
    total.espacoAcima = 1;
    r.resumo << total;
    return r;
}

// --- Generic-procedure report ---

Relatorio montarGenerico(const std::vector<Atendimento>& atendimentos, Nomes& nomes, const CabecalhoPagina& cabecalho)
{
    Relatorio r;
    r.cabecalho = comTitulo(cabecalho, TituloGenerico());
    // Labels here are 1 mm narrower than in the individual report.
    constexpr double R = RotuloGenerico;

    QString prontuarioAtual;
    for (const Atendimento& a : atendimentos) {
        const AtendimentoArquivo& l = a.registro;
        const PacienteArquivo& p = a.paciente;
        const QString prontuario = l.prontuario.trimmed();
        // A header opens for the first record and each time the record number changes. This relies
        // on the generic filter ordering by NU_PRONTUARIO, otherwise one patient would get several
        // headers.
        if (r.grupos.isEmpty() || prontuario != prontuarioAtual) {
            prontuarioAtual = prontuario;
            // Shorter address than the individual report: street, number and state only.
            const QString endereco = p.logradouro.trimmed() + QLatin1Char(' ') + p.numero.trimmed()
                                     + QLatin1Char(' ') + p.uf.trimmed();
            Linha ultima = linhaDeCampos({direita(QStringLiteral("Logradouro:"), endereco, R)});
            // The rule closes the patient header before that patient's records.
            ultima.reguaAbaixo = true;
            r.novoGrupo({linhaDeCampos({esquerda(QStringLiteral("Prontuário:"), prontuarioENome(a), R),
                                        direita(QStringLiteral("QEV:"), p.qev.trimmed(), R)}),
                         linhaDeCampos({esquerda(QStringLiteral("Dt Nascimento:"), formatarData(p.nascimento), R),
                                        direita(QStringLiteral("Sexo:"), ExibirSexoRelatorio(p.sexo.trimmed()), R)}),
                         ultima});
        }
        const QString procedimento = l.procedimento.trimmed();
        const QString cid1 = l.cidPrincipal.trimmed();
        const QString cid2 = l.cidSecundario.trimmed();
        const QString fonte = codigoFonte(l.fonte.trimmed());
        const QString motivo = l.motivoSaida.trimmed();

        Banda banda;
        Linha primeira = linhaDeCampos({esquerda(QStringLiteral("Dt Admissão:"), formatarData(l.admissao), R),
                                        direita(QStringLiteral("Dt Saída:"), formatarData(l.saida), R)});
        // One millimetre above each record separates it from the previous rule or header.
        primeira.espacoAcima = 1;
        banda << primeira
              << linhaDeCampos({esquerda(QStringLiteral("Dias UTI:"), dias(l.diasUti), R),
                                direita(QStringLiteral("Modalidade:"), ExibirModalidadeRelatorio(l.modalidade.trimmed()),
                                        R)})
              << linhaDeCampos({direita(QStringLiteral("Procedimento:"),
                                        codigoNome(procedimento, nomes.procedimento(procedimento), QStringLiteral("-")),
                                        R)})
              << linhaDeCampos({esquerda(QStringLiteral("Quantidade:"), formatarInteiro(l.quantidade), R),
                                direita(QStringLiteral("Guia TISS:"), l.tiss.trimmed(), R)})
              << linhaDeCampos({esquerda(QStringLiteral("CID Princ:"), codigoNome(cid1, nomes.cid(cid1)), R),
                                direita(QStringLiteral("CID Sec:"), codigoNome(cid2, nomes.cid(cid2)), R)})
              << linhaDeCampos({esquerda(QStringLiteral("Fonte Remuneração:"), codigoNome(fonte, nomes.fonte(fonte)), R),
                                direita(QStringLiteral("Motivo Encerramento:"), codigoNome(motivo, nomes.motivoSaida(motivo)),
                                        R)})
              << linhaDeCampos({direita(QStringLiteral("Descr. Proc.:"), l.descricaoGenerico.trimmed(), R)});
        banda.last().reguaAbaixo = true;
        r.adicionarDetalhe(banda);
    }

    // Counts care records, not patients: three records of one patient give 3.
    Linha total = Linha::campos({{QStringLiteral("Total de Registros:"), formatarInteiro(qint64(atendimentos.size()))}});
    total.espacoAcima = 1;
    r.resumo << total;
    return r;
}

// --- Care sheet ---

// A boxed field: its caption small in the top of the box, the value below. Width in millimetres,
// or 0 for what the line leaves free.
Celula caixa(const QString& legenda, const QString& valor, double milimetros = 0)
{
    // Framed value cell with its caption inside the frame; 0 mm means the rest of the line.
    Celula c = Celula::valor(valor);
    c.moldura = true;
    c.legenda = legenda;
    c.milimetros = milimetros;
    c.pontos = 9;
    return c;
}

Linha linhaDeCaixas(const QList<Celula>& caixas)
{
    Linha linha;
    linha.celulas = caixas;
    return linha;
}

Linha secao(const QString& titulo)
{
    Linha linha = Linha::texto(titulo, Alinhamento::Esquerda, true, 10);
    // Three millimetres above each section title set it apart from the boxes before it.
    linha.espacoAcima = 3;
    return linha;
}

QString documentoObito(const QString& numero)
{
    // A number made only of zeros prints as an empty box; "000000" gives "", "000123" stays.
    const bool soZeros = std::all_of(numero.begin(), numero.end(), [](QChar c) { return c == u'0'; });
    return soZeros ? QString() : numero;
}

Relatorio montarFicha(const Atendimento& a, Nomes& nomes, const CabecalhoPagina& cabecalho)
{
    Relatorio r;
    r.cabecalho = comTitulo(cabecalho, TituloFicha());
    const AtendimentoArquivo& l = a.registro;
    const PacienteArquivo& p = a.paciente;
    const QString procedimento = l.procedimento.trimmed();
    const QString cid1 = l.cidPrincipal.trimmed();
    const QString cid2 = l.cidSecundario.trimmed();
    const QString fonte = codigoFonte(l.fonte.trimmed());
    const QString operadora = l.operadora.trimmed();
    const QString motivo = l.motivoSaida.trimmed();

    // Column stops shared by the rows, so that the boxes of one row stand under those of the other.
    constexpr double C1 = 38, C2 = 42, C3 = 55, Meia = 95;
    // The whole sheet is one band, so it is added as a single detail.
    Banda banda;
    Linha titulo = secao(QStringLiteral("Dados do Paciente"));
    // The first section starts flush under the page header.
    titulo.espacoAcima = 0;
    banda << titulo
          << linhaDeCaixas({caixa(QStringLiteral("Prontuário"), l.prontuario.trimmed(), C1),
                            caixa(QStringLiteral("QEV"), p.qev.trimmed(), C2),
                            caixa(QStringLiteral("Nome do Paciente"), p.nome.trimmed())})
          << linhaDeCaixas({caixa(QStringLiteral("Data de Nascimento"), formatarData(p.nascimento), C1),
                            caixa(QStringLiteral("Sexo"), ExibirSexoRelatorio(p.sexo.trimmed()), C2),
                            caixa(QStringLiteral("Logradouro"), p.logradouro.trimmed())})
          << linhaDeCaixas({caixa(QStringLiteral("Número"), p.numero.trimmed(), C1),
                            caixa(QStringLiteral("Complemento"), p.complemento.trimmed(), C2),
                            caixa(QStringLiteral("CEP"), p.cep.trimmed(), C3),
                            caixa(QStringLiteral("UF"), p.uf.trimmed())})
          << secao(QStringLiteral("Dados do Atendimento"))
          << linhaDeCaixas({caixa(QStringLiteral("Competência"), competencia(l), C1),
                            caixa(QStringLiteral("Data da Admissão"), formatarData(l.admissao), C2),
                            caixa(QStringLiteral("Data da Saída"), formatarData(l.saida), C3),
                            caixa(QStringLiteral("Modalidade"), ExibirModalidadeRelatorio(l.modalidade.trimmed()))})
          << linhaDeCaixas({caixa(QStringLiteral("Diagnóstico Principal"), codigoNome(cid1, nomes.cid(cid1)), Meia),
                            caixa(QStringLiteral("Diagnóstico Secundário"), codigoNome(cid2, nomes.cid(cid2)))})
          << linhaDeCaixas({caixa(QStringLiteral("Procedimento"),
                                  codigoNome(ExibirProcedimento(procedimento), nomes.procedimento(procedimento))),
                            caixa(QStringLiteral("Quantidade"), formatarInteiro(l.quantidade), C3)})
          << linhaDeCaixas({caixa(QStringLiteral("Descrição Procedimento Genérico"),
                                  l.descricaoGenerico.trimmed())})
          << linhaDeCaixas({caixa(QStringLiteral("Fonte de Remuneração"), codigoNome(fonte, nomes.fonte(fonte)), Meia),
                            caixa(QStringLiteral("CNPJ Consórcio Público"),
                                  ExibirCnpj(l.cnpjFonte.trimmed())),
                            caixa(QStringLiteral("Guia TISS"), l.tiss.trimmed(), C3)})
          << linhaDeCaixas({caixa(QStringLiteral("Registro ANS"), codigoNome(operadora, nomes.operadora(operadora)), Meia),
                            caixa(QStringLiteral("Cód. Beneficiário"), l.beneficiario.trimmed()),
                            caixa(QStringLiteral("CNPJ"), ExibirCnpj(l.cnpj.trimmed()), C3)})
          << linhaDeCaixas({caixa(QStringLiteral("Motivo de Encerramento"), codigoNome(motivo, nomes.motivoSaida(motivo)),
                                  Meia),
                            caixa(QStringLiteral("Doc. Óbito"), documentoObito(l.documentoObito.trimmed())),
                            caixa(QStringLiteral("Dias UTI"), dias(l.diasUti), C3)});
    // The "Dados do Parto" section with its five DNV boxes appears only when the record has
    // registry rows.
    if (a.temDnv) {
        Linha parto;
        for (int i = 0; i < VagasDnv; ++i)
            parto.celulas << caixa(QStringLiteral("DNV %1").arg(i + 1), a.dnv[size_t(i)]);
        banda << secao(QStringLiteral("Dados do Parto")) << parto;
    }
    r.adicionarDetalhe(banda);
    return r;
}

// Joins conditions with AND. Adding "A.X = :X" then "A.Y = :Y" gives "A.X = :X AND A.Y = :Y".
void acrescentar(CondicaoAtendimento& c, const QString& condicao)
{
    if (!c.condicao.isEmpty())
        c.condicao += QStringLiteral(" AND ");
    c.condicao += condicao;
}

// Appends the condition and its bound value together, so params follow the order of the
// conditions.
void acrescentar(CondicaoAtendimento& c, const QString& condicao, const QString& parametro, const db::Value& valor)
{
    acrescentar(c, condicao);
    c.params.emplace_back(parametro, valor);
}

// The record number, the modality and the discharge date: the same in both filters.
void condicoesIndividuais(CondicaoAtendimento& c, const QString& prontuario, ModalidadeFiltro modalidade,
                          SaidaFiltro saida)
{
    // A blank record number adds no condition; otherwise the trimmed number goes through
    // ZerosEsquerda with 12 before binding.
    if (!prontuario.trimmed().isEmpty())
        acrescentar(c, QStringLiteral("A.NU_PRONTUARIO = :PRONTUARIO"), QStringLiteral("PRONTUARIO"),
                    UFuncoes::ZerosEsquerda(12, prontuario.trimmed()));
    // Ambulatorial binds "01" and Hospitalar binds "02". Any other modality adds no condition, and
    // the discharge choice is then ignored.
    if (modalidade == ModalidadeFiltro::Ambulatorial)
        acrescentar(c, QStringLiteral("A.CO_MODALIDADE = :MODALIDADE"), QStringLiteral("MODALIDADE"),
                    QStringLiteral("01"));
    if (modalidade == ModalidadeFiltro::Hospitalar) {
        acrescentar(c, QStringLiteral("A.CO_MODALIDADE = :MODALIDADE"), QStringLiteral("MODALIDADE"),
                    QStringLiteral("02"));
        // The discharge date is a choice of hospital records only.
        if (saida == SaidaFiltro::NaoPreenchida)
            acrescentar(c, QStringLiteral("A.DT_SAIDA IS NULL"));
        else if (saida == SaidaFiltro::Preenchida)
            acrescentar(c, QStringLiteral("A.DT_SAIDA IS NOT NULL"));
    }
}

// Strips punctuation and rewrites the typed competence in the order named "AM", the form bound to
// A.DT_CMPT. VerificarCompetencia checks the typed form under "MA".
QString competenciaAM(const QString& competencia)
{
    return UFuncoes::ConverterCompetencia(UFuncoes::RemoverPontuacao(competencia), QStringLiteral("AM"));
}

} // namespace

// An empty Aviso means the competence may be used; otherwise it carries the message to show.
UFuncoes::Aviso VerificarCompetencia(const QString& competencia)
{
    // Only the digits count: "03/2024" is checked as "032024".
    const QString digitos = UFuncoes::RemoverPontuacao(competencia);
    if (digitos.isEmpty())
        return {QStringLiteral("COMPETÊNCIA NÃO INFORMADA!"), QStringLiteral("AVISO"), TipoMensagem::Atencao};
    // A half-typed month would ask for a competence that cannot exist and report it empty.
    const bool seisDigitos = digitos.size() == 6 && std::all_of(digitos.begin(), digitos.end(), [](QChar c) {
                                 return c >= u'0' && c <= u'9';
                             });
    // "03/202" leaves five digits and is refused here before ValidarCompetencia is asked.
    if (!seisDigitos || !UFuncoes::ValidarCompetencia(digitos, QStringLiteral("MA")))
        return {QStringLiteral("COMPETÊNCIA INVÁLIDA!"), QStringLiteral("AVISO"), TipoMensagem::Atencao};
    return {};
}

// Type and competence are always conditions. The record number, modality and discharge date apply
// only to individual records; the payment source applies to both types.
CondicaoAtendimento CondicaoFiltro(const FiltroAtendimento& filtro)
{
    CondicaoAtendimento c;
    const bool individual = filtro.tipo == TipoAtendimentoFiltro::Individualizado;
    // Individual binds "I", consolidated binds "C".
    acrescentar(c, QStringLiteral("A.TP_ATENDIMENTO = :TIPO"), QStringLiteral("TIPO"),
                individual ? QStringLiteral("I") : QStringLiteral("C"));
    acrescentar(c, QStringLiteral("A.DT_CMPT = :CMPT"), QStringLiteral("CMPT"), competenciaAM(filtro.competencia));
    if (individual)
        condicoesIndividuais(c, filtro.prontuario, filtro.modalidade, filtro.saida);
    if (!filtro.fonte.trimmed().isEmpty())
        acrescentar(c, QStringLiteral("A.CO_FONTE_REMUNERACAO = :FONTE"), QStringLiteral("FONTE"), filtro.fonte.trimmed());

    // Each order ends with SQ_ATENDIMENTO, so equal keys keep a fixed order from one run to the
    // next.
    if (individual) {
        switch (filtro.ordemIndividualizado) {
        case OrdemIndividualizado::Prontuario:
            c.ordem = QStringLiteral("A.NU_PRONTUARIO, A.SQ_ATENDIMENTO");
            break;
        case OrdemIndividualizado::NomePaciente:
            c.ordem = QStringLiteral("P.NO_PACIENTE, A.SQ_ATENDIMENTO");
            break;
        case OrdemIndividualizado::Qev:
            c.ordem = QStringLiteral("P.NU_QEV, A.SQ_ATENDIMENTO");
            break;
        }
        return c;
    }
    switch (filtro.ordemConsolidado) {
    case OrdemConsolidado::CodigoProcedimento:
    case OrdemConsolidado::NomeProcedimento: // the names are in the other database: ordered after reading
        c.ordem = QStringLiteral("A.CO_PROCEDIMENTO, A.SQ_ATENDIMENTO");
        break;
    case OrdemConsolidado::Quantidade:
        c.ordem = QStringLiteral("A.QT_ATENDIMENTO, A.SQ_ATENDIMENTO");
        break;
    case OrdemConsolidado::QuantidadeDecrescente:
        c.ordem = QStringLiteral("A.QT_ATENDIMENTO DESC, A.SQ_ATENDIMENTO");
        break;
    case OrdemConsolidado::FonteRemuneracao:
        c.ordem = QStringLiteral("A.CO_FONTE_REMUNERACAO, A.SQ_ATENDIMENTO");
        break;
    }
    return c;
}

// Individual records only, with TP_ZYV fixed to "N", plus the competence and the shared individual
// conditions; no payment-source filter.
CondicaoAtendimento CondicaoFiltro(const FiltroAtendimentoGenerico& filtro)
{
    CondicaoAtendimento c;
    acrescentar(c, QStringLiteral("A.TP_ATENDIMENTO = :TIPO"), QStringLiteral("TIPO"), QStringLiteral("I"));
    acrescentar(c, QStringLiteral("A.TP_ZYV = :ZYV"), QStringLiteral("ZYV"), QStringLiteral("N"));
    acrescentar(c, QStringLiteral("A.DT_CMPT = :CMPT"), QStringLiteral("CMPT"), competenciaAM(filtro.competencia));
    condicoesIndividuais(c, filtro.prontuario, filtro.modalidade, filtro.saida);
    // One patient's records together, under one header.
    c.ordem = QStringLiteral("A.NU_PRONTUARIO, A.SQ_ATENDIMENTO");
    return c;
}

// Reads DNV data only for individual reports, since only that layout prints it. No names are
// looked up when nothing is read.
ListagemPreparada RelatorioAtendimento(db::Connection& principal, db::Connection& tabs,
                                       const FiltroAtendimento& filtro, const CabecalhoPagina& cabecalho)
{
    const CondicaoAtendimento c = CondicaoFiltro(filtro);
    const bool individual = filtro.tipo == TipoAtendimentoFiltro::Individualizado;
    std::vector<Atendimento> atendimentos = lerAtendimentos(principal, comPaciente(c.condicao, c.ordem), c.params, individual);
    if (atendimentos.empty())
        return semDados(NenhumRegistro);
    Nomes nomes(tabs);
    if (individual)
        return {montarIndividualizado(atendimentos, nomes, cabecalho), {}};
    // Ordering by name happens here because names come from the reference connection. The stable
    // sort keeps the SQL order by code and sequence among equal names. Each code's name is queried
    // once, then comes from the Nomes cache.
    if (filtro.ordemConsolidado == OrdemConsolidado::NomeProcedimento) {
        std::stable_sort(atendimentos.begin(), atendimentos.end(), [&](const Atendimento& a, const Atendimento& b) {
            return nomes.procedimento(a.registro.procedimento.trimmed()) < nomes.procedimento(b.registro.procedimento.trimmed());
        });
    }
    return {montarConsolidado(atendimentos, nomes, cabecalho), {}};
}

ListagemPreparada RelatorioAtendimentoGenerico(db::Connection& principal, db::Connection& tabs,
                                               const FiltroAtendimentoGenerico& filtro,
                                               const CabecalhoPagina& cabecalho)
{
    const CondicaoAtendimento c = CondicaoFiltro(filtro);
    // No DNV read: the generic layout prints none.
    const std::vector<Atendimento> atendimentos = lerAtendimentos(principal, comPaciente(c.condicao, c.ordem), c.params, false);
    if (atendimentos.empty())
        return semDados(SemDadosGenerico);
    Nomes nomes(tabs);
    return {montarGenerico(atendimentos, nomes, cabecalho), {}};
}

// One record by its sequence number, with its DNV slots. An unknown number gives the "no record"
// notice.
ListagemPreparada FichaAtendimento(db::Connection& principal, db::Connection& tabs, qint64 sqAtendimento,
                                   const CabecalhoPagina& cabecalho)
{
    const std::vector<Atendimento> atendimentos =
        lerAtendimentos(principal, comPaciente(QStringLiteral("A.SQ_ATENDIMENTO = :SQ"), {}),
                        {{QStringLiteral("SQ"), sqAtendimento}}, true);
    if (atendimentos.empty())
        return semDados(NenhumRegistro);
    Nomes nomes(tabs);
    return {montarFicha(atendimentos.front(), nomes, cabecalho), {}};
}

// The caller's condition and order go into the SQL as given, with only their parameters bound.
// Whitespace-only text adds no clause.
ListagemPreparada ListagemAtendimentosConsolidados(db::Connection& principal, db::Connection& tabs,
                                                   const QString& condicao, const db::Params& params,
                                                   const QString& ordem, const CabecalhoPagina& cabecalho)
{
    // No patient is joined: the conditions may name any column of the care record unqualified.
    QString sql = QStringLiteral("SELECT ") + linha_atendimento::ColunasAtendimento()
                  + QStringLiteral(" FROM TB_ATENDIMENTO A");
    if (!condicao.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE (") + condicao + QLatin1Char(')');
    if (!ordem.trimmed().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + ordem;
    // Records here carry no patient, which the consolidated layout does not print.
    const std::vector<Atendimento> atendimentos = lerAtendimentos(principal, sql, params, false);
    if (atendimentos.empty())
        return semDados(NenhumRegistro);
    Nomes nomes(tabs);
    return {montarConsolidado(atendimentos, nomes, cabecalho), {}};
}

// Pairs of code and "code-description" in code order, for choosing a payment source; codes are
// trimmed but not padded.
QList<std::pair<QString, QString>> FontesRemuneracao(db::Connection& tabs)
{
    QList<std::pair<QString, QString>> fontes;
    for (const db::Row& linha :
         lerListagem(tabs,
                     QStringLiteral("SELECT CO_FONTE_REMUNERACAO, DS_FONTE_REMUNERACAO FROM TB_FONTE_REMUNERACAO"
                                    " ORDER BY CO_FONTE_REMUNERACAO"),
                     {})) {
        const QString codigo = linha.at(0).toString().trimmed();
        fontes.append({codigo, codigo + QLatin1Char('-') + linha.at(1).toString().trimmed()});
    }
    return fontes;
}

// A blank record number or one with no patient gives an empty name. The number is only trimmed,
// not padded as in the filters.
QString NomePaciente(db::Connection& principal, const QString& prontuario)
{
    if (prontuario.trimmed().isEmpty())
        return {};
    const std::vector<db::Row> linhas =
        lerListagem(principal, QStringLiteral("SELECT NO_PACIENTE FROM TB_PACIENTE WHERE NU_PRONTUARIO = :PRONTUARIO"),
                    {{QStringLiteral("PRONTUARIO"), prontuario.trimmed()}});
    return linhas.empty() ? QString() : linhas.front().at(0).toString().trimmed();
}

QString ExibirProcedimento(const QString& codigo)
{
    const QString c = codigo.trimmed();
    // Any code that is not exactly 10 characters after trimming prints as it is.
    if (c.size() != 10)
        return c;
    return c.mid(0, 2) + u'.' + c.mid(2, 2) + u'.' + c.mid(4, 2) + u'.' + c.mid(6, 3) + u'-' + c.mid(9, 1);
}

QString ExibirCnpj(const QString& cnpj)
{
    const QString c = cnpj.trimmed();
    // Any value that is not exactly 14 characters after trimming prints as it is.
    if (c.size() != 14)
        return c;
    // "11222333000144" becomes "11.222.333/0001-44".
    return c.mid(0, 2) + u'.' + c.mid(2, 3) + u'.' + c.mid(5, 3) + u'/' + c.mid(8, 4) + u'-' + c.mid(12, 2);
}

// Falls back to the trimmed code when db::ExibirModalidade gives no text.
QString ExibirModalidadeRelatorio(const QString& codigo)
{
    const QString texto = db::ExibirModalidade(codigo.trimmed());
    return texto.isEmpty() ? codigo.trimmed() : texto;
}

// Falls back to the trimmed code when db::ExibirSexo gives no text.
QString ExibirSexoRelatorio(const QString& codigo)
{
    const QString texto = db::ExibirSexo(codigo.trimmed());
    return texto.isEmpty() ? codigo.trimmed() : texto;
}

} // namespace rel
