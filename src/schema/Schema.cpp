/*
 * Builds the statement lists and seed rows for an installation's two database files, and creates
 * both files from nothing. mainSchema and referenceSchema return ordered DDL that ends with
 * mainIndexes or referenceIndexes, so new databases get the same later indexes that
 * createMissingIndexes adds to existing ones. createMissingIndexes adds an index only where it is
 * absent and its table exists. createDatabases builds the reference file first and then the main
 * file, each through runAll and its fill function, and removes the files it made if any stage
 * throws. referenceSchema takes a version so that older layouts can be produced for the upgrade to
 * run against.
 */
#include "schema/Schema.h"

#include "data/Connection.h"

#include <QDir>
#include <QFileInfo>

namespace db {

// Only joins the two fixed names onto the folder and converts to native separators, without
// checking that anything exists. For example, folder "C:/q" on Windows gives "C:\q\QIRO01.FDB" and
// "C:\q\QIRO01TABS.FDB".
DatabaseFiles DatabaseFiles::inFolder(const QString& folder)
{
    const QDir dir(folder);
    return {QDir::toNativeSeparators(dir.filePath(QStringLiteral("QIRO01.FDB"))),
            QDir::toNativeSeparators(dir.filePath(QStringLiteral("QIRO01TABS.FDB")))};
}

QStringList mainSchema()
{
    // runAll executes these statements in list order, so TB_ATENDIMENTO must come before
    // TB_REGISTRO_CIVIL and TB_CONSISTENCIA. Their foreign keys reference it, and moving it later
    // would make those CREATE TABLE statements fail.
    QStringList ddl = {
        "CREATE GENERATOR GEN_ATENDIMENTO_SEQ",
        "CREATE GENERATOR GEN_CONSISTENCIA_SEQ",
        "CREATE GENERATOR GEN_DUPLICADO_SEQ",

        "CREATE TABLE TB_CONTROLE ("
        " NU_VERSAO_SISTEMA CHAR(4) NOT NULL, NU_VERSAO_BANCO CHAR(4) NOT NULL,"
        " DT_CMPT_SISTEMA CHAR(6) NOT NULL, DT_CMPT_TUP CHAR(6) NOT NULL,"
        " CONSTRAINT PK_TB_CONTROLE PRIMARY KEY (NU_VERSAO_SISTEMA))",

        "CREATE TABLE TB_ESTABELECIMENTO ("
        " CO_VRAK CHAR(7) NOT NULL, NU_CNPJ CHAR(14), NO_ESTABELECIMENTO VARCHAR(100) NOT NULL,"
        " DS_LOGRADOURO VARCHAR(30), NU_LOGRADOURO VARCHAR(5), DS_BAIRRO VARCHAR(20), CO_CEP CHAR(8),"
        " CO_MUNICIPIO CHAR(6) NOT NULL,"
        " CONSTRAINT PK_TB_ESTABELECIMENTO PRIMARY KEY (CO_VRAK))",

        "CREATE TABLE TB_PACIENTE ("
        " NU_PRONTUARIO VARCHAR(15) NOT NULL, NU_QEV CHAR(15), NO_PACIENTE VARCHAR(70), DT_NASCIMENTO DATE,"
        " TP_SEXO CHAR(1), CO_CEP CHAR(8), DS_LOGRADOURO VARCHAR(25), NU_LOGRADOURO VARCHAR(5),"
        " DS_COMPLEMENTO VARCHAR(15), CO_MUNICIPIO CHAR(6), SG_UF CHAR(2),"
        " CONSTRAINT PK_TB_PACIENTE PRIMARY KEY (NU_PRONTUARIO))",
        "CREATE INDEX IX_PACIENTE_QEV ON TB_PACIENTE (NU_QEV)",
        "CREATE INDEX IX_PACIENTE_NOME ON TB_PACIENTE (NO_PACIENTE)",

        "CREATE TABLE TB_ATENDIMENTO ("
        " SQ_ATENDIMENTO INTEGER NOT NULL, DT_CMPT CHAR(6) NOT NULL, TP_ATENDIMENTO CHAR(1) NOT NULL,"
        " CO_PROCEDIMENTO CHAR(10) NOT NULL, CO_FONTE_REMUNERACAO CHAR(2), CO_OPERADORA CHAR(6),"
        " NU_CNPJ VARCHAR(14), NU_CNPJ_FONTE_REMUNERACAO VARCHAR(14), CO_BENEFICIARIO VARCHAR(30),"
        " NU_PRONTUARIO VARCHAR(12), DT_ADMISSAO DATE, DT_SAIDA DATE, CO_CID_PRINCIPAL VARCHAR(4),"
        " CO_CID_SECUNDARIO VARCHAR(4), CO_MOTIVO_SAIDA CHAR(2), CO_MODALIDADE CHAR(2),"
        " NU_DOCUMENTO_OBITO VARCHAR(32), QT_REGISTRO_CIVIL INTEGER, NU_TISS VARCHAR(20),"
        " DS_PROCEDIMENTO_GENERICO VARCHAR(100), TP_INFORMACAO CHAR(1) NOT NULL, TP_ZYV CHAR(1) NOT NULL,"
        " QT_ATENDIMENTO INTEGER NOT NULL, QT_DIAS INTEGER, ST_ATENDIMENTO CHAR(1) NOT NULL,"
        " CONSTRAINT PK_TB_ATENDIMENTO PRIMARY KEY (SQ_ATENDIMENTO))",
        "CREATE INDEX IX_ATENDIMENTO_CMPT ON TB_ATENDIMENTO (DT_CMPT, TP_ATENDIMENTO, ST_ATENDIMENTO)",
        "CREATE INDEX IX_ATENDIMENTO_PRONTUARIO ON TB_ATENDIMENTO (NU_PRONTUARIO)",
        "CREATE INDEX IX_ATENDIMENTO_PROCEDIMENTO ON TB_ATENDIMENTO (CO_PROCEDIMENTO)",

        // Detail rows never outlive their care record.
        "CREATE TABLE TB_REGISTRO_CIVIL ("
        " SQ_ATENDIMENTO INTEGER NOT NULL, SQ_REGISTRO CHAR(1) NOT NULL, NU_DNV VARCHAR(32) NOT NULL,"
        " CONSTRAINT PK_TB_REGISTRO_CIVIL PRIMARY KEY (SQ_ATENDIMENTO, SQ_REGISTRO),"
        " CONSTRAINT FK_REGISTRO_CIVIL_ATENDIMENTO FOREIGN KEY (SQ_ATENDIMENTO)"
        " REFERENCES TB_ATENDIMENTO (SQ_ATENDIMENTO) ON DELETE CASCADE ON UPDATE CASCADE)",

        "CREATE TABLE TB_CONSISTENCIA ("
        " SQ_ATENDIMENTO INTEGER NOT NULL, SQ_CONSISTENCIA INTEGER NOT NULL, CO_MENSAGEM INTEGER NOT NULL,"
        " DS_COMPLEMENTO VARCHAR(70) NOT NULL,"
        " CONSTRAINT PK_TB_CONSISTENCIA PRIMARY KEY (SQ_ATENDIMENTO, SQ_CONSISTENCIA),"
        " CONSTRAINT FK_CONSISTENCIA_ATENDIMENTO FOREIGN KEY (SQ_ATENDIMENTO)"
        " REFERENCES TB_ATENDIMENTO (SQ_ATENDIMENTO) ON DELETE CASCADE ON UPDATE CASCADE)",

        "CREATE TABLE TB_REMESSA ("
        " NU_REMESSA VARCHAR(13) NOT NULL, DT_CMPT CHAR(6) NOT NULL, TP_REMESSA CHAR(1) NOT NULL,"
        " DT_REMESSA DATE NOT NULL, HR_REMESSA TIME NOT NULL,"
        " QT_ATENDIMENTO_AMBULATORIAL INTEGER NOT NULL, QT_PROCEDIMENTO_AMBULATORIAL INTEGER NOT NULL,"
        " QT_ATENDIMENTO_HOSPITAL INTEGER NOT NULL, QT_REGISTRO_CONSOLIDADO INTEGER NOT NULL,"
        " QT_ATENDIMENTO_CONSOLIDADO INTEGER NOT NULL, QT_TOTAL_ATENDIMENTO INTEGER NOT NULL,"
        " QT_REGISTRO_LIDO INTEGER NOT NULL, QT_REGISTRO_INSERIDO INTEGER NOT NULL, ST_REMESSA CHAR(1) NOT NULL,"
        " CONSTRAINT PK_TB_REMESSA PRIMARY KEY (NU_REMESSA, DT_CMPT, TP_REMESSA, DT_REMESSA, HR_REMESSA))",

        "CREATE TABLE TB_EXPORTA ("
        " DT_CMPT CHAR(6) NOT NULL, NU_REMESSA VARCHAR(13) NOT NULL, DT_EXPORTACAO DATE NOT NULL,"
        " QT_ATENDIMENTO_AMBULATORIAL INTEGER NOT NULL, QT_PROCEDIMENTO_AMBULATORIAL INTEGER NOT NULL,"
        " QT_ATENDIMENTO_INTERNACAO INTEGER NOT NULL, QT_REGISTRO_CONSOLIDADO INTEGER NOT NULL,"
        " QT_ATENDIMENTO_CONSOLIDADO INTEGER NOT NULL, QT_ATENDIMENTO_TOTAL INTEGER NOT NULL,"
        " CONSTRAINT PK_TB_EXPORTA PRIMARY KEY (DT_CMPT, NU_REMESSA))",

        "CREATE TABLE TB_ATENDIMENTOS_DUPLICADOS ("
        " SQ_DUPLICADO INTEGER NOT NULL, DT_CMPT CHAR(6) NOT NULL, CO_PROCEDIMENTO CHAR(10) NOT NULL,"
        " CO_FONTE_REMUNERACAO CHAR(2), CO_OPERADORA CHAR(6), QT_ATENDIMENTO INTEGER NOT NULL,"
        " CONSTRAINT PK_TB_ATENDIMENTOS_DUPLICADOS PRIMARY KEY (SQ_DUPLICADO))",

        "CREATE TABLE TB_LOGRADOURO ("
        " CO_LOGRADOURO CHAR(3) NOT NULL, DS_LOGRADOURO VARCHAR(40) NOT NULL,"
        " CONSTRAINT PK_TB_LOGRADOURO PRIMARY KEY (CO_LOGRADOURO))",

        "CREATE TABLE TB_VRAK_REGRA ("
        " NU_VRAK CHAR(7) NOT NULL, CO_REGRA CHAR(4) NOT NULL, DT_CMPT_INICIAL CHAR(6) NOT NULL,"
        " DT_CMPT_FINAL CHAR(6) NOT NULL,"
        " CONSTRAINT PK_TB_VRAK_REGRA PRIMARY KEY (NU_VRAK, CO_REGRA, DT_CMPT_INICIAL))",
    };
    // Appending the later index here means a fresh database already has it, so
    // createMissingIndexes finds it present and skips it.
    return ddl + mainIndexes();
}

QStringList mainIndexes()
{
    // The care search lists records in name order straight off this index.
    return {"CREATE INDEX IX_PACIENTE_NOME_PRONTUARIO ON TB_PACIENTE (NO_PACIENTE, NU_PRONTUARIO)"};
}

QStringList referenceIndexes()
{
    // The tables below grow by a copy of the procedure table a month, and every validity question
    // asks for one procedure's rows still valid in a competence: by procedure, then by the final
    // competence, none of the other months' rows is read.
    return {
        "CREATE INDEX IX_PROCEDIMENTO_VIGENCIA ON TB_PROCEDIMENTO (CO_PROCEDIMENTO, CMPT_FINAL)",
        "CREATE INDEX IX_RL_PROCEDIMENTO_CID_VIGENCIA ON RL_PROCEDIMENTO_CID (CO_PROCEDIMENTO, CMPT_FINAL)",
        "CREATE INDEX IX_RL_PROC_MODALIDADE_VIGENCIA ON RL_PROCEDIMENTO_MODALIDADE (CO_PROCEDIMENTO, CMPT_FINAL)",
        "CREATE INDEX IX_RL_PROC_REGISTRO_VIGENCIA ON RL_PROCEDIMENTO_REGISTRO (CO_PROCEDIMENTO, CMPT_FINAL)",
    };
}

// Each statement must keep the exact shape "CREATE INDEX <name> ON <table> ..." with single
// spaces, because the name and table are cut out by word position. The result lists only the names
// created, in input order, and is empty when nothing was missing. A failing definition propagates
// and ends the loop, so later indexes are not tried.
QStringList createMissingIndexes(Connection& connection, const QStringList& indexes)
{
    QStringList created;
    for (const QString& ddl : indexes) {
        // Word 2 of "CREATE INDEX IX_CEP_DIGITO2 ON TB_CEP COMPUTED BY (...)" is "IX_CEP_DIGITO2"
        // and word 4 is "TB_CEP", so computed indexes fit the same parse.
        const QString name = ddl.section(QLatin1Char(' '), 2, 2);
        const QString table = ddl.section(QLatin1Char(' '), 4, 4);
        const bool present = connection.selectValue(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = :N"),
                                                    {{QStringLiteral("N"), name}})
                                 .toInt()
                             > 0;
        // This ends the transaction the lookup used before any definition is executed on the
        // connection.
        connection.transaction().commit();
        // Skipping an absent table lets the same list run on a database that lacks one of the
        // relation tables: no index is made for it, and its name stays out of the result.
        if (present || !connection.tableExists(table))
            continue;
        connection.executeDefinition(ddl);
        created << name;
    }
    return created;
}

// Returns two statements: the table is created without a key, and the primary key is added by the
// ALTER that follows. The upgrade step for 2010 runs this same list, so a created database and an
// upgraded one end up with the same table.
QStringList procedureDetailTable()
{
    return {
        "CREATE TABLE RL_PROCEDIMENTO_DETALHE (CO_PROCEDIMENTO CHAR(10) NOT NULL, CO_DETALHE CHAR(3) NOT NULL, "
        "CMPT_INICIAL CHAR(6) NOT NULL, CMPT_FINAL CHAR(6) NOT NULL)",
        "ALTER TABLE RL_PROCEDIMENTO_DETALHE ADD CONSTRAINT PK_RL_PROCEDIMENTO_DETALHE PRIMARY KEY "
        "(CO_PROCEDIMENTO,CO_DETALHE,CMPT_INICIAL)",
    };
}

// The version picks the value-column type and whether the detail table exists. For example, 2005
// gives NUMERIC(9,2) and no detail table, 2027 gives NUMERIC(9,2) with the table, and 2033 gives
// NUMERIC(15,2) with the table. These thresholds match the upgrade steps 2010 and 2029.
QStringList referenceSchema(int version)
{
    // Before 2029 the values were kept in a narrower numeric type; the upgrade widens them.
    const QString valueType = version >= 2029 ? QStringLiteral("NUMERIC(15,2)") : QStringLiteral("NUMERIC(9,2)");
    // The single .arg(valueType) replaces every %1, so all three value columns VL_SA, VL_SH and
    // VL_SP get the same type.
    QStringList ddl = {
        QStringLiteral("CREATE TABLE TB_PROCEDIMENTO ("
                       " CO_PROCEDIMENTO CHAR(10) NOT NULL, NO_PROCEDIMENTO VARCHAR(250), TP_COMPLEXIDADE CHAR(1),"
                       " TP_SEXO CHAR(1), QT_MAXIMA SMALLINT, QT_DIAS SMALLINT, QT_PONTOS SMALLINT,"
                       " IDADE_MINIMA SMALLINT, IDADE_MAXIMA SMALLINT, VL_SA %1, VL_SH %1, VL_SP %1,"
                       " CMPT_INICIAL CHAR(6) NOT NULL, CMPT_FINAL CHAR(6) NOT NULL, CO_FINANCIAMENTO CHAR(2),"
                       " CO_RUBRICA VARCHAR(6), TP_ZYV CHAR(1) NOT NULL,"
                       " CONSTRAINT PK_TB_PROCEDIMENTO PRIMARY KEY (CO_PROCEDIMENTO, CMPT_INICIAL))")
            .arg(valueType),
        "CREATE INDEX IX_PROCEDIMENTO_CMPT ON TB_PROCEDIMENTO (CMPT_INICIAL)",
        "CREATE INDEX IX_PROCEDIMENTO_NOME ON TB_PROCEDIMENTO (NO_PROCEDIMENTO)",

        "CREATE TABLE TB_CID ("
        " CO_CID VARCHAR(4) NOT NULL, DS_CID VARCHAR(100), TP_SEXO CHAR(1), CO_AGRAVO CHAR(1), CO_INDICACAO CHAR(1),"
        " CONSTRAINT PK_TB_CID PRIMARY KEY (CO_CID))",

        "CREATE TABLE TB_REGISTRO ("
        " CO_REGISTRO CHAR(2) NOT NULL, DS_REGISTRO VARCHAR(50) NOT NULL,"
        " CONSTRAINT PK_TB_REGISTRO PRIMARY KEY (CO_REGISTRO))",

        "CREATE TABLE TB_MODALIDADE ("
        " CO_MODALIDADE CHAR(2) NOT NULL, DS_MODALIDADE VARCHAR(100) NOT NULL,"
        " CONSTRAINT PK_TB_MODALIDADE PRIMARY KEY (CO_MODALIDADE))",

        "CREATE TABLE TB_MOTIVO_SAIDA ("
        " CO_MOTIVO_SAIDA CHAR(2) NOT NULL, DS_MOTIVO_SAIDA VARCHAR(100) NOT NULL,"
        " CONSTRAINT PK_TB_MOTIVO_SAIDA PRIMARY KEY (CO_MOTIVO_SAIDA))",

        "CREATE TABLE TB_FONTE_REMUNERACAO ("
        " CO_FONTE_REMUNERACAO VARCHAR(2) NOT NULL, DS_FONTE_REMUNERACAO VARCHAR(45),"
        " CONSTRAINT PK_TB_FONTE_REMUNERACAO PRIMARY KEY (CO_FONTE_REMUNERACAO))",

        "CREATE TABLE TB_OPERADORA ("
        " CO_OPERADORA CHAR(6) NOT NULL, NU_CNPJ VARCHAR(14) NOT NULL, NO_OPERADORA VARCHAR(60) NOT NULL,"
        " NO_FANTASIA VARCHAR(60), DT_OPERADORA DATE,"
        " CONSTRAINT PK_TB_OPERADORA PRIMARY KEY (CO_OPERADORA))",

        "CREATE TABLE TB_MUNICIPIO ("
        " CO_MUNICIPIO CHAR(6) NOT NULL, NO_MUNICIPIO VARCHAR(60) NOT NULL, SG_UF CHAR(2) NOT NULL,"
        " CONSTRAINT PK_TB_MUNICIPIO PRIMARY KEY (CO_MUNICIPIO))",

        "CREATE TABLE TB_CEP ("
        " CO_CEP CHAR(8) NOT NULL, CO_MUNICIPIO CHAR(6) NOT NULL, SG_UF CHAR(2) NOT NULL,"
        " CONSTRAINT PK_TB_CEP PRIMARY KEY (CO_CEP))",
        // The postal-code lookup lists up to a million CEPs by municipality name: walking the
        // municipalities by name and their CEPs by code shows the first rows without sorting all.
        "CREATE INDEX IX_MUNICIPIO_NOME ON TB_MUNICIPIO (NO_MUNICIPIO)",
        "CREATE INDEX IX_CEP_MUNICIPIO ON TB_CEP (CO_MUNICIPIO)",
        // A CEP has eight digits, so four or more typed digits can only start at one of its first
        // five positions: with the key and an index on each later start, searching a million CEPs
        // for a part of the code reads a few index ranges instead of every row.
        "CREATE INDEX IX_CEP_DIGITO2 ON TB_CEP COMPUTED BY (SUBSTRING(CO_CEP FROM 2))",
        "CREATE INDEX IX_CEP_DIGITO3 ON TB_CEP COMPUTED BY (SUBSTRING(CO_CEP FROM 3))",
        "CREATE INDEX IX_CEP_DIGITO4 ON TB_CEP COMPUTED BY (SUBSTRING(CO_CEP FROM 4))",
        "CREATE INDEX IX_CEP_DIGITO5 ON TB_CEP COMPUTED BY (SUBSTRING(CO_CEP FROM 5))",

        // The relation tables are replaced a competence at a time by the procedure-table import and
        // are read by procedure; the official files can repeat a pair, so they carry no key.
        "CREATE TABLE RL_PROCEDIMENTO_CID ("
        " CO_PROCEDIMENTO CHAR(10) NOT NULL, CO_CID VARCHAR(4) NOT NULL, CMPT_INICIAL CHAR(6) NOT NULL,"
        " CMPT_FINAL CHAR(6) NOT NULL, ST_PRINCIPAL CHAR(1))",
        "CREATE INDEX IX_RL_PROCEDIMENTO_CID ON RL_PROCEDIMENTO_CID (CO_PROCEDIMENTO, CO_CID)",
        "CREATE INDEX IX_RL_PROCEDIMENTO_CID_CMPT ON RL_PROCEDIMENTO_CID (CMPT_INICIAL)",

        "CREATE TABLE RL_PROCEDIMENTO_MODALIDADE ("
        " CO_PROCEDIMENTO CHAR(10) NOT NULL, CO_MODALIDADE CHAR(2) NOT NULL, CMPT_INICIAL CHAR(6) NOT NULL,"
        " CMPT_FINAL CHAR(6) NOT NULL)",
        "CREATE INDEX IX_RL_PROCEDIMENTO_MODALIDADE ON RL_PROCEDIMENTO_MODALIDADE (CO_PROCEDIMENTO, CO_MODALIDADE)",
        "CREATE INDEX IX_RL_PROC_MODALIDADE_CMPT ON RL_PROCEDIMENTO_MODALIDADE (CMPT_INICIAL)",

        "CREATE TABLE RL_PROCEDIMENTO_REGISTRO ("
        " CO_PROCEDIMENTO CHAR(10) NOT NULL, CO_REGISTRO CHAR(2) NOT NULL, CMPT_INICIAL CHAR(6) NOT NULL,"
        " CMPT_FINAL CHAR(6) NOT NULL)",
        "CREATE INDEX IX_RL_PROCEDIMENTO_REGISTRO ON RL_PROCEDIMENTO_REGISTRO (CO_PROCEDIMENTO, CO_REGISTRO)",
        "CREATE INDEX IX_RL_PROC_REGISTRO_CMPT ON RL_PROCEDIMENTO_REGISTRO (CMPT_INICIAL)",

        "CREATE TABLE TB_MENSAGEM ("
        " CO_MENSAGEM INTEGER NOT NULL, DS_MENSAGEM VARCHAR(70) NOT NULL,"
        " CONSTRAINT PK_TB_MENSAGEM PRIMARY KEY (CO_MENSAGEM))",
    };
    // A database created at 2010 or later already holds the table, so the 2010 upgrade step's
    // tableExists check lets it through untouched.
    if (version >= 2010)
        ddl << procedureDetailTable();
    // The indexes go last because they name tables created above.
    return ddl + referenceIndexes();
}

namespace {

// A code and its text for seed rows. The text is UTF-8 and goes through QString::fromUtf8 when
// inserted, so the accented letters survive.
struct Texto
{
    int codigo;
    const char* texto;
};

// Consistency messages as delivered. Codes 22 and 23 and the newer text of 14 came with later
// versions; the upgrade adds them to older databases.
const Texto mensagens[] = {
    {1, "ERRO NA LEITURA DO CAMPO"},
    {2, "VALOR INVÁLIDO"},
    {3, "CAMPO OBRIGATÓRIO NÃO PREENCHIDO"},
    {4, "DATA DE SAÍDA ANTERIOR À DATA DE ADMISSÃO"},
    {5, "DATA DE ADMISSÃO ANTERIOR À DATA DE NASCIMENTO"},
    {6, "IDADE DO PACIENTE INCOMPATÍVEL COM O PROCEDIMENTO"},
    {7, "DIAS DE UTI SUPERIORES AO TEMPO DE PERMANÊNCIA"},
    {8, "MOTIVO DE ENCERRAMENTO INCOMPATÍVEL COM O PROCEDIMENTO"},
    {9, "ESTABELECIMENTO SEM ADESÃO À REGRA DA FONTE DE REMUNERAÇÃO"},
    {10, "QUANTIDADE SUPERIOR À PERMITIDA PARA O PROCEDIMENTO"},
    {11, "REGISTRO DE NASCIDO VIVO PARA PROCEDIMENTO QUE NÃO É PARTO"},
    {12, "DATA DE SAÍDA ANTERIOR À DATA DE NASCIMENTO"},
    {13, "PROCEDIMENTO NÃO PERMITIDO NO BOLETIM CONSOLIDADO"},
    {14, "PROCEDIMENTO INCOMPATÍVEL COM MODALIDADE. VERIFIQUE A TABELA DA CMPT"},
    {15, "INFORMAÇÃO NÃO DEVE SER PREENCHIDA"},
    {16, "DATA DE NASCIMENTO POSTERIOR À DATA ATUAL"},
    {17, "CID INCOMPATÍVEL COM O PROCEDIMENTO"},
    {18, "FONTE DE REMUNERAÇÃO 13 NÃO PERMITIDA NO ATENDIMENTO CONSOLIDADO"},
    {19, "PERMANÊNCIA REPETIDA OU SOBREPOSTA DO PACIENTE NO PROCEDIMENTO"},
    {20, "PROCEDIMENTO INCOMPATÍVEL COM O SEXO DO PACIENTE"},
    {21, "FONTE DE REMUNERAÇÃO 13 NÃO PERMITIDA ANTES DA CMPT 07/2022"},
    {22, "CID SECUNDÁRIO IGUAL AO CID PRINCIPAL"},
    {23, "INFORMAÇÃO NÃO ENCONTRADA"},
};
// Code 14 gets this shorter text in databases built below 2027. The 2027 upgrade step replaces it
// with the longer text from the table above.
const char* mensagem14Antiga = "PROCEDIMENTO INCOMPATÍVEL COM MODALIDADE";

// Codes are stored zero-padded to three characters by fillMain, so 5 becomes "005" and 30 becomes
// "030".
const Texto logradouros[] = {
    {1, "RUA"},        {2, "AVENIDA"},   {3, "TRAVESSA"},  {4, "ALAMEDA"},   {5, "PRAÇA"},
    {6, "ESTRADA"},    {7, "RODOVIA"},   {8, "LARGO"},     {9, "VIELA"},     {10, "BECO"},
    {11, "LADEIRA"},   {12, "VILA"},     {13, "QUADRA"},   {14, "CONJUNTO"}, {15, "CONDOMÍNIO"},
    {16, "RESIDENCIAL"}, {17, "SÍTIO"},  {18, "FAZENDA"},  {19, "CHÁCARA"},  {20, "LOTEAMENTO"},
    {21, "PASSAGEM"},  {22, "VIADUTO"},  {23, "PARQUE"},   {24, "JARDIM"},   {25, "NÚCLEO"},
    {26, "SETOR"},     {27, "TREVO"},    {28, "VIA"},      {29, "ACESSO"},   {30, "OUTROS"},
};

// The first statement that throws stops the list, and the exception reaches build, which removes
// the file.
void runAll(Connection& c, const QStringList& statements)
{
    for (const QString& s : statements)
        c.executeDefinition(s);
}

// Writes the single TB_CONTROLE row with both version columns set to the requested version.
// DecidirAtualizacao later reads NU_VERSAO_SISTEMA from it, so a database created at an older
// version is seen as needing the upgrade.
void fillMain(Connection& c, int version)
{
    const QString v = QString::number(version);
    c.execute("INSERT INTO TB_CONTROLE (NU_VERSAO_SISTEMA, NU_VERSAO_BANCO, DT_CMPT_SISTEMA, DT_CMPT_TUP) "
              "VALUES (:V, :V, :CMPT, :TUP)",
              {{"V", v}, {"CMPT", "202612"}, {"TUP", "000000"}});
    for (const Texto& l : logradouros)
        c.execute("INSERT INTO TB_LOGRADOURO (CO_LOGRADOURO, DS_LOGRADOURO) VALUES (:C, :D)",
                  {{"C", QString::number(l.codigo).rightJustified(3, QLatin1Char('0'))}, {"D", QString::fromUtf8(l.texto)}});
    c.transaction().commit();
}

// The version filters mirror the upgrade steps, so a database created at version v holds the
// messages the upgrade would have left at v. For example, 2010 gives 22 rows, with code 22
// present, code 23 absent and code 14 in its short text. 2033 gives all 23 rows with the long text
// for 14.
void fillReference(Connection& c, int version)
{
    for (const Texto& m : mensagens) {
        if ((m.codigo == 22 && version < 2001) || (m.codigo == 23 && version < 2027))
            continue;
        const char* texto = m.codigo == 14 && version < 2027 ? mensagem14Antiga : m.texto;
        c.execute("INSERT INTO TB_MENSAGEM (CO_MENSAGEM, DS_MENSAGEM) VALUES (:C, :D)",
                  {{"C", m.codigo}, {"D", QString::fromUtf8(texto)}});
    }
    // The two modality rows are inserted at every version.
    c.execute("INSERT INTO TB_MODALIDADE (CO_MODALIDADE, DS_MODALIDADE) VALUES ('01', 'AMBULATORIAL')");
    c.execute("INSERT INTO TB_MODALIDADE (CO_MODALIDADE, DS_MODALIDADE) VALUES ('02', 'HOSPITALAR')");
    c.transaction().commit();
}

} // namespace

// Both files are checked before anything is created, so nothing is built when either one already
// exists. mkpath also succeeds when the folder is already there and creates any missing parents.
void createDatabases(const QString& folder, const QString& user, const QString& password, int version)
{
    const DatabaseFiles files = DatabaseFiles::inFolder(folder);
    for (const QString& f : {files.main, files.reference})
        if (QFileInfo::exists(f))
            throw Error(QStringLiteral("O arquivo %1 já existe e não será substituído.").arg(f));
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("Não foi possível criar a pasta %1.").arg(folder));

    // The database file is created before the try, so the catch can always remove it. Connection c
    // lives inside the try, so it is destroyed during unwinding before QFile::remove runs.
    auto build = [&](const QString& file, const QStringList& ddl, auto fill) {
        const ConnectionParams params{file, user, password};
        Connection::createDatabase(params, 4096, QStringLiteral("WIN1252"));
        try {
            Connection c;
            c.open(params);
            runAll(c, ddl);
            fill(c, version);
        } catch (...) {
            QFile::remove(file); // a half-built database is worse than none
            throw;
        }
    };
    // The reference file is built first. If the main file then fails, the reference file is
    // removed too, so no lone file is left behind for the next call's existence check to refuse.
    build(files.reference, referenceSchema(version), fillReference);
    try {
        build(files.main, mainSchema(), fillMain);
    } catch (...) {
        QFile::remove(files.reference);
        throw;
    }
}

} // namespace db
