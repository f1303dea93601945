/*
 * Holds the configuration of every lookup and builds the statements that depend on the caller.
 * montarMembros fills a map with one MembroPesquisa per Membro: tabelaSimples serves the
 * code-and-description tables and relacaoProcedimento the three procedure relations, and fields
 * are then overridden member by member. DescricaoMembro builds that map once and hands out
 * read-only references. The procedure and CID members leave base empty, and their statements come
 * from BaseProcedimento and the BaseCid functions; BaseCep reuses the CEP member's base and adds
 * an index plan once it has checked which indexes are active.
 */
#include "lookup/MembrosPesquisa.h"

#include <map>

namespace care {

namespace {

// A plain grid column. The fourth slot, where sinalizador puts its formatter, stays empty, so the
// field is shown as read.
db::GridColumn coluna(const QString& titulo, const QString& campo)
{
    return db::GridColumn{titulo, campo, {}, {}};
}

// "SIM" where a flag of the CID is "1", nothing otherwise.
db::GridColumn sinalizador(const QString& titulo, const QString& campo)
{
    // The lambda holds its own copy of campo, so it outlives the argument. A row without the
    // field, or with any value other than "1" after trimming, shows blank; for example " 1 " shows
    // SIM and "0" shows nothing.
    return db::GridColumn{titulo, campo, {}, [campo](const db::Row& linha) {
                              return linha.contains(campo) && linha[campo].toString().trimmed() == QLatin1String("1")
                                         ? QStringLiteral("SIM")
                                         : QString();
                          }};
}

// Shared by every part BaseProcedimento builds. The code is select column 1 and the name column 2,
// and the procedure member's ordinal ordering relies on those positions.
const QString ColunasProcedimento = QStringLiteral(
    "P.CO_PROCEDIMENTO, P.NO_PROCEDIMENTO, P.TP_COMPLEXIDADE, P.TP_SEXO, P.QT_MAXIMA, P.QT_DIAS, P.QT_PONTOS,"
    " P.IDADE_MAXIMA, P.IDADE_MINIMA, P.VL_SA, P.VL_SH, P.VL_SP, P.CMPT_INICIAL, P.CMPT_FINAL,"
    " P.CO_FINANCIAMENTO, P.CO_RUBRICA, P.TP_ZYV");

// Criterion 0 searches the code and criterion 1 the description, each naming its own column twice.
QList<Criterio> CriteriosCodigoDescricao(const QString& codigo, const QString& descricao)
{
    return {{QStringLiteral("CODIGO"), codigo, codigo}, {QStringLiteral("DESCRICAO"), descricao, descricao}};
}

// The three procedure-relation lookups share their list; their listings differ.
MembroPesquisa relacaoProcedimento(Membro membro, const QString& titulo, const QString& base,
                                   const QString& codigoProcedimento)
{
    // The list base is a distinct code-and-name statement over the procedure table. Rows are
    // grouped by procedure only in the listing, whose statement is set per member by the caller.
    MembroPesquisa m;
    m.membro = membro;
    m.titulo = titulo;
    m.base = base;
    // codigoProcedimento is passed in because the CID base has no table alias while the shared
    // base aliases the table as P. The code criterion must match whichever base is in use.
    m.criterios = {{QStringLiteral("CODIGO"), codigoProcedimento, codigoProcedimento},
                   {QStringLiteral("NOME"), QStringLiteral("NO_PROCEDIMENTO"), QStringLiteral("NO_PROCEDIMENTO")}};
    // Opens on the NOME criterion, which matches the name ordering set just below.
    m.criterioInicial = 1;
    m.ordemAbertura = QStringLiteral("NO_PROCEDIMENTO");
    // Each base given to this helper already ends in a WHERE condition, so the filter must join
    // with AND.
    m.baseComWhere = true;
    m.colunas = {coluna(QStringLiteral("CODIGO"), QStringLiteral("CO_PROCEDIMENTO")),
                 coluna(QStringLiteral("NOME DO PROCEDIMENTO"), QStringLiteral("NO_PROCEDIMENTO"))};
    m.colunaCodigo = QStringLiteral("CO_PROCEDIMENTO");
    m.painel = PainelImpressao::Visivel;
    m.listagem = TipoListagem::Agrupada;
    // Indexed like criterios: listagemAgrupada takes entry 0 for CODIGO and entry 1 for NOME. The
    // code is qualified with P because every joined listing statement carries CO_PROCEDIMENTO from
    // more than one table.
    m.colunasListagem = {QStringLiteral("P.CO_PROCEDIMENTO"), QStringLiteral("NO_PROCEDIMENTO")};
    return m;
}

// A plain member over one reference table with a code and a description.
MembroPesquisa tabelaSimples(Membro membro, const QString& titulo, const QString& base, const QString& tabela,
                             const QString& codigo, const QString& descricao)
{
    MembroPesquisa m;
    m.membro = membro;
    m.titulo = titulo;
    m.base = base;
    // None of the bases given to this helper has a WHERE, so baseComWhere stays false and the
    // filter starts the WHERE.
    m.criterios = CriteriosCodigoDescricao(codigo, descricao);
    // Opens on the description criterion, matching ordemAbertura set to the same column.
    m.criterioInicial = 1;
    m.ordemAbertura = descricao;
    m.colunas = {coluna(QStringLiteral("CÓDIGO"), codigo), coluna(QStringLiteral("DESCRIÇÃO"), descricao)};
    m.colunaCodigo = codigo;
    // The plain listing's whole-list print reuses the last statement, so it must be kept.
    m.guardaUltimaConsulta = true;
    m.listagem = TipoListagem::Basica;
    m.tabelaListagem = tabela;
    // These titles are only defaults. Callers replace them or one entry, as the reason for leaving
    // the encounter does at index 1, and each caller sets tituloListagem itself.
    m.camposListagem = {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("DESCRICAO"), descricao}};
    return m;
}

// Each of the fourteen Membro values is assigned exactly once below, so the at() in
// DescricaoMembro finds every one. A second assignment to the same key would silently replace the
// first.
std::map<Membro, MembroPesquisa> montarMembros()
{
    std::map<Membro, MembroPesquisa> membros;

    MembroPesquisa procedimento;
    procedimento.membro = Membro::Procedimento;
    procedimento.titulo = QStringLiteral("Localiza Procedimento");
    procedimento.criterios = {{QStringLiteral("CODIGO"), QStringLiteral("P.CO_PROCEDIMENTO"), QStringLiteral("1")},
                              {QStringLiteral("NOME"), QStringLiteral("P.NO_PROCEDIMENTO"), QStringLiteral("2")}};
    procedimento.criterioInicial = 1;
    // The ordinal orders by the second select column, P.NO_PROCEDIMENTO in ColunasProcedimento.
    // The criteria use ordinals 1 and 2 in the same way.
    procedimento.ordemAbertura = QStringLiteral("2");
    procedimento.baseComWhere = true;
    // The procedure list is read 3000 rows at a time, against the default of 100.
    procedimento.lote = 3000;
    procedimento.colunas = {coluna(QStringLiteral("CODIGO"), QStringLiteral("CO_PROCEDIMENTO")),
                            coluna(QStringLiteral("NOME DO PROCEDIMENTO"), QStringLiteral("NO_PROCEDIMENTO"))};
    procedimento.colunaCodigo = QStringLiteral("CO_PROCEDIMENTO");
    procedimento.legendaSelecionar = QStringLiteral("&Selecionar");
    procedimento.painel = PainelImpressao::AoAbrir;
    procedimento.guardaUltimaConsulta = true;
    // Its whole-list and chosen-row prints take the procedure path, where the chosen row is pinned
    // by competence.
    procedimento.listagem = TipoListagem::Procedimento;
    membros[procedimento.membro] = procedimento;

    MembroPesquisa cid;
    cid.membro = Membro::Cid;
    cid.titulo = QStringLiteral("Localizar CID");
    // The CID columns are qualified with C because the main-diagnosis bases join
    // RL_PROCEDIMENTO_CID, which also has CO_CID. The grid columns use the bare result names.
    cid.criterios = {{QStringLiteral("CID"), QStringLiteral("C.CO_CID"), QStringLiteral("C.CO_CID")},
                     {QStringLiteral("NOME"), QStringLiteral("C.DS_CID"), QStringLiteral("C.DS_CID")}};
    cid.criterioInicial = 1;
    cid.ordemAbertura = QStringLiteral("C.DS_CID");
    cid.baseComWhere = true;
    cid.colunas = {coluna(QStringLiteral("CID"), QStringLiteral("CO_CID")),
                   coluna(QStringLiteral("NOME DO CID"), QStringLiteral("DS_CID")),
                   sinalizador(QStringLiteral("AGRAVO"), QStringLiteral("CO_AGRAVO")),
                   sinalizador(QStringLiteral("INDICAÇÃO"), QStringLiteral("CO_INDICACAO"))};
    cid.colunaCodigo = QStringLiteral("CO_CID");
    cid.painel = PainelImpressao::AoAbrir;
    cid.guardaUltimaConsulta = true;
    cid.listagem = TipoListagem::Basica;
    cid.tituloListagem = QStringLiteral("RELATÓRIO DA CONSULTA DE CID");
    cid.tabelaListagem = QStringLiteral("TB_CID");
    // The two flag columns are printed raw from the table, unlike the grid, where sinalizador
    // turns them into SIM.
    cid.camposListagem = {{QStringLiteral("CID"), QStringLiteral("CO_CID")},
                          {QStringLiteral("NOME DO CID"), QStringLiteral("DS_CID")},
                          {QStringLiteral("AGRAVO"), QStringLiteral("CO_AGRAVO")},
                          {QStringLiteral("INDICAÇÃO"), QStringLiteral("CO_INDICACAO")}};
    membros[cid.membro] = cid;

    MembroPesquisa municipio =
        tabelaSimples(Membro::Municipio, QStringLiteral("Localiza Município"),
                      QStringLiteral("select CO_MUNICIPIO, NO_MUNICIPIO, SG_UF from TB_MUNICIPIO"),
                      QStringLiteral("TB_MUNICIPIO"), QStringLiteral("CO_MUNICIPIO"), QStringLiteral("NO_MUNICIPIO"));
    // This replaces the two criteria from tabelaSimples with three. Criterion 1 is still the name,
    // so criterioInicial 1 and the name ordering still agree.
    municipio.criterios = {{QStringLiteral("IBGE"), QStringLiteral("CO_MUNICIPIO"), QStringLiteral("CO_MUNICIPIO")},
                           {QStringLiteral("NOME DO MUNICIPIO"), QStringLiteral("NO_MUNICIPIO"),
                            QStringLiteral("NO_MUNICIPIO")},
                           {QStringLiteral("UF"), QStringLiteral("SG_UF"), QStringLiteral("SG_UF")}};
    municipio.colunas = {coluna(QStringLiteral("IBGE"), QStringLiteral("CO_MUNICIPIO")),
                         coluna(QStringLiteral("NOME DO MUNICÍPIO"), QStringLiteral("NO_MUNICIPIO")),
                         coluna(QStringLiteral("UF"), QStringLiteral("SG_UF"))};
    municipio.legendaSelecionar = QStringLiteral("&Selecionar");
    municipio.tituloListagem = QStringLiteral("RELATÓRIO DA CONSULTA DE MUNICÍPIO");
    // These replace the helper's two listing fields, adding UF.
    municipio.camposListagem = {{QStringLiteral("CÓDIGO"), QStringLiteral("CO_MUNICIPIO")},
                                {QStringLiteral("NOME DO MUNICÍPIO"), QStringLiteral("NO_MUNICIPIO")},
                                {QStringLiteral("UF"), QStringLiteral("SG_UF")}};
    membros[municipio.membro] = municipio;

    MembroPesquisa fonte = tabelaSimples(
        Membro::FonteRemuneracao, QStringLiteral("Localiza Fonte de Remuneração"),
        QStringLiteral("select CO_FONTE_REMUNERACAO, DS_FONTE_REMUNERACAO from TB_FONTE_REMUNERACAO"),
        QStringLiteral("TB_FONTE_REMUNERACAO"), QStringLiteral("CO_FONTE_REMUNERACAO"),
        QStringLiteral("DS_FONTE_REMUNERACAO"));
    fonte.tituloListagem = QStringLiteral("RELATÓRIO DA CONSULTA DE FONTE DE REMUNERAÇÃO");
    membros[fonte.membro] = fonte;

    MembroPesquisa modalidade = tabelaSimples(Membro::Modalidade, QStringLiteral("Localiza Modalidade"),
                                              QStringLiteral("SELECT * FROM TB_MODALIDADE"),
                                              QStringLiteral("TB_MODALIDADE"), QStringLiteral("CO_MODALIDADE"),
                                              QStringLiteral("DS_MODALIDADE"));
    modalidade.lote = 300;
    modalidade.painel = PainelImpressao::Visivel;
    modalidade.tituloListagem = QStringLiteral("RELATÓRIO DA CONSULTA DE MODALIDADE");
    membros[modalidade.membro] = modalidade;

    MembroPesquisa motivo = tabelaSimples(Membro::MotivoSaida, QStringLiteral("Localiza Motivo de Encerramento"),
                                          QStringLiteral("select * from TB_MOTIVO_SAIDA"),
                                          QStringLiteral("TB_MOTIVO_SAIDA"), QStringLiteral("CO_MOTIVO_SAIDA"),
                                          QStringLiteral("DS_MOTIVO_SAIDA"));
    motivo.painel = PainelImpressao::Visivel;
    motivo.tituloListagem = QStringLiteral("RELATÓRIO DA CONSULTA DE MOTIVO DE ENCERRAMENTO");
    // Index 1 is the description field that tabelaSimples put second; only its title changes.
    motivo.camposListagem[1].titulo = QStringLiteral("NOME DO MOTIVO");
    membros[motivo.membro] = motivo;

    MembroPesquisa operadora =
        tabelaSimples(Membro::Operadora, QStringLiteral("Localiza Operadora"),
                      QStringLiteral("SELECT CO_OPERADORA, NO_OPERADORA, NU_CNPJ FROM TB_OPERADORA"),
                      QStringLiteral("TB_OPERADORA"), QStringLiteral("CO_OPERADORA"), QStringLiteral("NO_OPERADORA"));
    operadora.criterioInicial = 0; // it shows "CODIGO" although it opens ordered by name
    operadora.colunas = {coluna(QStringLiteral("CÓDIGO"), QStringLiteral("CO_OPERADORA")),
                         coluna(QStringLiteral("NOME DA OPERADORA"), QStringLiteral("NO_OPERADORA")),
                         coluna(QStringLiteral("CNPJ"), QStringLiteral("NU_CNPJ"))};
    operadora.tituloListagem = QStringLiteral("RELATÓRIO DA CONSULTA DE OPERADORA");
    membros[operadora.membro] = operadora;

    MembroPesquisa registro = tabelaSimples(Membro::Registro, QStringLiteral("Localiza Registro"),
                                            QStringLiteral("select * from TB_REGISTRO"), QStringLiteral("TB_REGISTRO"),
                                            QStringLiteral("CO_REGISTRO"), QStringLiteral("DS_REGISTRO"));
    registro.painel = PainelImpressao::Visivel;
    registro.tituloListagem = QStringLiteral("RELATÓRIO DA CONSULTA DE INSTRUMENTO DE REGISTRO");
    membros[registro.membro] = registro;

    MembroPesquisa vrak = tabelaSimples(
        Membro::VrakAdesao, QStringLiteral("Localiza VRAK Adesão"),
        QStringLiteral("select NU_VRAK, CO_REGRA, DT_CMPT_INICIAL, DT_CMPT_FINAL from TB_VRAK_REGRA"),
        QStringLiteral("TB_VRAK_REGRA"), QStringLiteral("NU_VRAK"), QStringLiteral("CO_REGRA"));
    // Read from the main database rather than the reference one.
    vrak.banco = Banco::Principal;
    vrak.criterios = {{QStringLiteral("VRAK"), QStringLiteral("NU_VRAK"), QStringLiteral("NU_VRAK")},
                      {QStringLiteral("REGRA"), QStringLiteral("CO_REGRA"), QStringLiteral("CO_REGRA")}};
    // Opens on the VRAK criterion, the first of the two columns it is ordered by.
    vrak.criterioInicial = 0;
    vrak.ordemAbertura = QStringLiteral("NU_VRAK,CO_REGRA");
    vrak.colunas = {coluna(QStringLiteral("VRAK"), QStringLiteral("NU_VRAK")),
                    coluna(QStringLiteral("REGRA"), QStringLiteral("CO_REGRA")),
                    coluna(QStringLiteral("CMPT Inicial"), QStringLiteral("DT_CMPT_INICIAL")),
                    coluna(QStringLiteral("CMPT Final"), QStringLiteral("DT_CMPT_FINAL"))};
    vrak.tituloListagem = QStringLiteral("RELATÓRIO DA CONSULTA DE VRAK ADESÃO");
    vrak.camposListagem = {{QStringLiteral("VRAK"), QStringLiteral("NU_VRAK")},
                           {QStringLiteral("REGRA"), QStringLiteral("CO_REGRA")}};
    membros[vrak.membro] = vrak;

    MembroPesquisa cep;
    cep.membro = Membro::Cep;
    cep.titulo = QStringLiteral("Localizar CEP");
    // The base already has its join condition in a WHERE, hence baseComWhere below. BaseCep reads
    // this same text through DescricaoMembro.
    cep.base = QStringLiteral("SELECT * FROM TB_CEP C, TB_MUNICIPIO M WHERE C.CO_MUNICIPIO = M.CO_MUNICIPIO");
    // The CEP criterion builds its own condition through CondicaoCepIndexada instead of the
    // default containment test. Its order column is left empty, as for the other two criteria.
    cep.criterios = {{QStringLiteral("CEP"), QStringLiteral("C.CO_CEP"), {},
                      [](const QString& texto, db::Params& params) {
                          return CondicaoCepIndexada(QStringLiteral("C.CO_CEP"), texto, params);
                      },
                      DigitosDoCodigo},
                     {QStringLiteral("MUNICIPIO"), QStringLiteral("M.NO_MUNICIPIO"), {}},
                     {QStringLiteral("IBGE"), QStringLiteral("M.CO_MUNICIPIO"), {}}};
    cep.criterioInicial = 1;
    cep.ordemAbertura = QStringLiteral("NO_MUNICIPIO");
    cep.baseComWhere = true;
    // With criterioOrdena false, choosing a criterion never reorders the list, so the
    // municipality-name order set above holds.
    cep.criterioOrdena = false;
    cep.lote = 300;
    cep.colunas = {coluna(QStringLiteral("CEP"), QStringLiteral("CO_CEP")),
                   coluna(QStringLiteral("IBGE"), QStringLiteral("CO_MUNICIPIO")),
                   coluna(QStringLiteral("MUNICÍPIO"), QStringLiteral("NO_MUNICIPIO")),
                   coluna(QStringLiteral("UF"), QStringLiteral("SG_UF"))};
    cep.colunaCodigo = QStringLiteral("CO_CEP");
    cep.painel = PainelImpressao::Nunca;
    membros[cep.membro] = cep;

    MembroPesquisa paciente;
    paciente.membro = Membro::Paciente;
    paciente.titulo = QStringLiteral("Localizar Paciente");
    // Read from the main database. Its base has no WHERE, so the filter starts one.
    paciente.banco = Banco::Principal;
    paciente.base = QStringLiteral("SELECT * FROM TB_PACIENTE");
    paciente.criterios = {{QStringLiteral("NOME"), QStringLiteral("NO_PACIENTE"), QStringLiteral("NO_PACIENTE")},
                          {QStringLiteral("PRONTUARIO"), QStringLiteral("NU_PRONTUARIO"),
                           QStringLiteral("NU_PRONTUARIO")},
                          {QStringLiteral("QEV"), QStringLiteral("NU_QEV"), QStringLiteral("NU_QEV")}};
    // criterioInicial keeps its default of 0, so the lookup opens on NOME, the same column it is
    // ordered by.
    paciente.ordemAbertura = QStringLiteral("NO_PACIENTE");
    paciente.colunas = {coluna(QStringLiteral("PRONTUÁRIO"), QStringLiteral("NU_PRONTUARIO")),
                        coluna(QStringLiteral("NOME DO PACIENTE"), QStringLiteral("NO_PACIENTE")),
                        coluna(QStringLiteral("QEV"), QStringLiteral("NU_QEV"))};
    // Callers receive the record number, not the name that leads the criteria.
    paciente.colunaCodigo = QStringLiteral("NU_PRONTUARIO");
    paciente.painel = PainelImpressao::Nunca;
    membros[paciente.membro] = paciente;

    // The base reads the procedure table unaliased, so the code criterion is the bare
    // CO_PROCEDIMENTO. DISTINCT folds the competence rows of one procedure into a single line.
    MembroPesquisa procedimentoCid = relacaoProcedimento(
        Membro::ProcedimentoCid, QStringLiteral("Localiza Procedimento / CID"),
        QStringLiteral("select distinct co_procedimento, no_procedimento from TB_PROCEDIMENTO"
                       " where co_procedimento = co_procedimento and cmpt_inicial = cmpt_inicial"),
        QStringLiteral("CO_PROCEDIMENTO"));
    procedimentoCid.tituloListagem = QStringLiteral("RELATÓRIO DA CONSULTA DE PROCEDIMENTO COM CID");
    procedimentoCid.camposListagem = {{QStringLiteral("CID"), QStringLiteral("CO_CID")},
                                      {QStringLiteral("NOME DO CID"), QStringLiteral("DS_CID")}};
    // The item and filter conditions are appended after this WHERE. P.CO_PROCEDIMENTO is the
    // column colunasListagem points at.
    procedimentoCid.baseListagem = QStringLiteral(
        "SELECT  DISTINCT C.CO_CID, C.DS_CID, P.CO_PROCEDIMENTO, P.NO_PROCEDIMENTO"
        " FROM TB_PROCEDIMENTO P, TB_CID C, RL_PROCEDIMENTO_CID PC"
        " WHERE P.CO_PROCEDIMENTO = PC.CO_PROCEDIMENTO AND   C.CO_CID = PC.CO_CID");
    // It has no leading blank. listagemSemEspaco below applies the same form to the filter and
    // order prefixes of this member only.
    procedimentoCid.itemListagem = QStringLiteral("AND P.CO_PROCEDIMENTO=:CODIGO");
    procedimentoCid.listagemSemEspaco = true;
    membros[procedimentoCid.membro] = procedimentoCid;

    // Shared by the modality and registration lookups. It aliases the table as P, so their code
    // criterion is qualified.
    const QString baseRelacao = QStringLiteral("select distinct P.co_procedimento, no_procedimento"
                                               " from TB_PROCEDIMENTO P where P.co_procedimento=P.co_procedimento");
    MembroPesquisa procedimentoModalidade =
        relacaoProcedimento(Membro::ProcedimentoModalidade, QStringLiteral("Localiza Procedimento / Modalidade"),
                            baseRelacao, QStringLiteral("P.CO_PROCEDIMENTO"));
    procedimentoModalidade.tituloListagem = QStringLiteral("RELATÓRIO DA CONSULTA DE PROCEDIMENTO COM MODALIDADE");
    procedimentoModalidade.camposListagem = {{QStringLiteral("CÓDIGO"), QStringLiteral("CO_MODALIDADE")},
                                             {QStringLiteral("NOME DA MODALIDADE"), QStringLiteral("DS_MODALIDADE")}};
    procedimentoModalidade.baseListagem = QStringLiteral(
        " SELECT  DISTINCT L.CO_MODALIDADE, DS_MODALIDADE, L.CO_PROCEDIMENTO, NO_PROCEDIMENTO "
        " FROM RL_PROCEDIMENTO_MODALIDADE L, TB_MODALIDADE R, TB_PROCEDIMENTO P "
        " WHERE L.CO_MODALIDADE   = R.CO_MODALIDADE  AND   L.CO_PROCEDIMENTO = P.CO_PROCEDIMENTO ");
    // The chosen procedure is matched on the relation table's column L.CO_PROCEDIMENTO.
    procedimentoModalidade.itemListagem = QStringLiteral(" AND L.CO_PROCEDIMENTO =:CODIGO");
    membros[procedimentoModalidade.membro] = procedimentoModalidade;

    MembroPesquisa procedimentoRegistro =
        relacaoProcedimento(Membro::ProcedimentoRegistro, QStringLiteral("Localiza Procedimento / Registro"),
                            baseRelacao, QStringLiteral("P.CO_PROCEDIMENTO"));
    procedimentoRegistro.tituloListagem = QStringLiteral("RELATÓRIO DA CONSULTA DE PROCEDIMENTO COM REGISTRO");
    procedimentoRegistro.camposListagem = {{QStringLiteral("CÓDIGO"), QStringLiteral("CO_REGISTRO")},
                                           {QStringLiteral("NOME DO REGISTRO"), QStringLiteral("DS_REGISTRO")}};
    procedimentoRegistro.baseListagem = QStringLiteral(
        " SELECT  DISTINCT L.CO_REGISTRO, DS_REGISTRO, L.CO_PROCEDIMENTO, NO_PROCEDIMENTO "
        " FROM RL_PROCEDIMENTO_REGISTRO L, TB_REGISTRO R, TB_PROCEDIMENTO P "
        " WHERE L.CO_REGISTRO     = R.CO_REGISTRO  AND   L.CO_PROCEDIMENTO = P.CO_PROCEDIMENTO ");
    // As with modalities, the chosen procedure is matched on the relation table's code.
    procedimentoRegistro.itemListagem = QStringLiteral(" AND L.CO_PROCEDIMENTO =:CODIGO");
    membros[procedimentoRegistro.membro] = procedimentoRegistro;

    return membros;
}

} // namespace

const MembroPesquisa& DescricaoMembro(Membro membro)
{
    // A function-local static is built once, on the first call, and C++ makes that start-up
    // thread-safe. The returned references stay valid for the rest of the program.
    static const std::map<Membro, MembroPesquisa> membros = montarMembros();
    return membros.at(membro);
}

BaseConsulta BaseProcedimento(const QString& tipoAtendimento, const QString& competenciaTabela)
{
    // Every part starts with the same DISTINCT column list, so the parts return matching columns.
    const QString select = QStringLiteral(" SELECT DISTINCT ") + ColunasProcedimento;
    const db::Params competencia{{QStringLiteral("CMPT"), competenciaTabela}};
    BaseConsulta base;
    if (tipoAtendimento == QLatin1String("I")) {
        // Each half is restricted to the competence inside itself: the instruments of individual
        // records, and the generic procedures.
        base.partes = {select + QStringLiteral(" FROM TB_PROCEDIMENTO P, RL_PROCEDIMENTO_REGISTRO R"
                                               " WHERE P.CO_PROCEDIMENTO = R.CO_PROCEDIMENTO"
                                               " AND R.CO_REGISTRO IN (:REGISTRO1, :REGISTRO2, :REGISTRO3)"
                                               " AND P.CMPT_INICIAL <= :CMPT AND P.CMPT_FINAL >= :CMPT"),
                       select + QStringLiteral(" FROM TB_PROCEDIMENTO P WHERE P.TP_ZYV = :GENERICO"
                                               " AND P.CMPT_INICIAL <= :CMPT AND P.CMPT_FINAL >= :CMPT")};
        base.params = {{QStringLiteral("REGISTRO1"), QStringLiteral("02")},
                       {QStringLiteral("REGISTRO2"), QStringLiteral("03")},
                       {QStringLiteral("REGISTRO3"), QStringLiteral("06")},
                       {QStringLiteral("GENERICO"), QStringLiteral("N")}};
        // The competence goes after the four fixed parameters. CMPT appears in both parts, so this
        // one list binds it for each.
        base.params.insert(base.params.end(), competencia.begin(), competencia.end());
        return base;
    }
    // Here and in the fallback the competence is not inside the part but in restricao, with its
    // own parameter list. For "I" restricao stays empty.
    if (tipoAtendimento == QLatin1String("C")) {
        base.partes = {select + QStringLiteral(" FROM TB_PROCEDIMENTO P, RL_PROCEDIMENTO_REGISTRO R"
                                               " WHERE P.CO_PROCEDIMENTO = R.CO_PROCEDIMENTO"
                                               " AND R.CO_REGISTRO = :REGISTRO")};
        base.params = {{QStringLiteral("REGISTRO"), QStringLiteral("01")}};
    } else {
        // The self-comparison gives the statement a WHERE for a matching row, so the restriction's
        // leading AND can follow it.
        base.partes = {select + QStringLiteral(" FROM TB_PROCEDIMENTO P WHERE P.CO_PROCEDIMENTO=P.CO_PROCEDIMENTO")};
    }
    base.restricao = QStringLiteral(" AND P.CMPT_INICIAL<=:CMPT AND P.CMPT_FINAL>=:CMPT");
    base.paramsRestricao = competencia;
    return base;
}

BaseConsulta BaseCidTodos()
{
    return BaseConsulta::de(QStringLiteral(" SELECT C.* FROM TB_CID C WHERE C.CO_CID = CO_CID "));
}

BaseConsulta BaseCidPrincipais()
{
    return BaseConsulta::de(QStringLiteral(" SELECT DISTINCT C.* FROM TB_CID C, RL_PROCEDIMENTO_CID P"
                                           " WHERE C.CO_CID = P.CO_CID  AND P.ST_PRINCIPAL = :PRINCIPAL"),
                            {{QStringLiteral("PRINCIPAL"), QStringLiteral("S")}});
}

BaseConsulta BaseCidCompativeis(const QString& procedimento)
{
    // The code is trimmed before it is bound, so "X " matches the code "X".
    return BaseConsulta::de(QStringLiteral(" SELECT DISTINCT C.* FROM TB_CID C, RL_PROCEDIMENTO_CID P"
                                           " WHERE C.CO_CID = P.CO_CID  AND P.CO_PROCEDIMENTO = :PROCEDIMENTO"
                                           " AND P.ST_PRINCIPAL = :PRINCIPAL"),
                            {{QStringLiteral("PROCEDIMENTO"), procedimento.trimmed()},
                             {QStringLiteral("PRINCIPAL"), QStringLiteral("S")}});
}

BaseConsulta BaseCep(db::Connection& tabs)
{
    // The base is copied from the CEP member's definition, so the plan is an addition and the
    // statement text is unchanged.
    BaseConsulta base = BaseConsulta::de(DescricaoMembro(Membro::Cep).base);
    // Walking the municipalities by name and the CEPs of each shows the first rows of a million at
    // once, where sorting the whole join would take seconds. The plan is given only while both
    // indexes are on: a postal-code import switches them off for its load, and a plan naming an
    // index that is off fails.
    const qint64 indices = tabs.selectValue(QStringLiteral(
                                                "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN"
                                                " ('IX_MUNICIPIO_NOME', 'IX_CEP_MUNICIPIO') AND COALESCE(RDB$INDEX_INACTIVE, 0) = 0"))
                               .toInt();
    // Both index names must be counted as active. COALESCE counts a NULL inactive flag as active,
    // and if only one index is active the count is 1 and no plan is set.
    if (indices == 2)
        base.plano = QStringLiteral("PLAN JOIN (M ORDER IX_MUNICIPIO_NOME, C INDEX (IX_CEP_MUNICIPIO))");
    return base;
}

} // namespace care
