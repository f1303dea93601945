/*
 * Integration tests of the exchange files between two installations. Patients and records are
 * exported from dm's QIRO01 database into files in a temporary folder. A second set of databases,
 * outra, prepared in SetUp, imports those files, and the tests compare the stored rows on both
 * sides. The tests also cover header acceptance, per-line error reports with their closing
 * summary, and refusal of damaged or wrongly encoded files. They check that a database failure
 * mid-run leaves nothing, and that a refused or cancelled export leaves no file.
 */
#include "support/QtPrinters.h"
#include "care/Referencias.h"
#include "support/ArquivosTeste.h"
#include "transfer/ArquivoTroca.h"
#include "transfer/ImportacaoTroca.h"
#include "rules/UFuncoes.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace {

// Separator that closes each error block in the consolidated import report.
const QString kAsteriscos(73, u'*');

// Returns each row as its columns joined by '|', with NULL shown as "-" and values trimmed, so
// rows from both databases compare as plain strings. It commits the connection's transaction after
// reading.
QStringList colunas(db::Connection& c, const QString& sql)
{
    QStringList r;
    for (const db::Row& l : c.select(sql)) {
        QStringList valores;
        for (int i = 0; i < l.size(); ++i)
            valores << (l.at(i).isNull() ? QStringLiteral("-") : l.at(i).toString().trimmed());
        r << valores.join(u'|');
    }
    c.transaction().commit();
    return r;
}

// Rows as an exchange import stores them: names and addresses without accents.
QStringList semAcentos(QStringList linhas)
{
    for (QString& l : linhas)
        l = UFuncoes::RemoverAcentos(l);
    return linhas;
}

// Reads the first column of the first row. With no rows, value(0) is an empty string, which
// converts to 0.
qint64 contar(db::Connection& c, const QString& sql)
{
    return colunas(c, sql).value(0).toLongLong();
}

// An individual record of 03/2024 of patient 000000000002, as the other installation would write it.
AtendimentoArquivo individual(const QString& procedimento, const QString& prontuario = "000000000002")
{
    // A minimal record: one declaration, matching registrosCivis 1, and a patient with only a name
    // and sex.
    AtendimentoArquivo a;
    a.competencia = "202403";
    a.tipo = "I";
    a.procedimento = procedimento;
    a.quantidade = 1;
    a.fonte = "10";
    a.admissao = QDate(2024, 3, 1);
    a.modalidade = "02";
    a.prontuario = prontuario;
    a.registrosCivis = 1;
    a.dnvs = QStringList{"12345678901"};
    PacienteArquivo p;
    p.nome = "MARIA DA SILVA";
    p.sexo = "F";
    a.paciente = p;
    return a;
}

QString linhaIndividual(const QString& procedimento, const QString& prontuario = "000000000002")
{
    // VRAK 1234567 matches the establishment inserted in SetUp and the VRAK the importers are
    // built with.
    return ArquivoTroca::LinhaAtendimento(individual(procedimento, prontuario), "1234567").linha;
}

QString linhaPaciente(const QString& prontuario, const QString& nome)
{
    PacienteArquivo p;
    p.nome = nome;
    // A bare patient line without a header. The header test also uses it as a wrong first line.
    return ArquivoTroca::LinhaPaciente(prontuario, p).linha;
}

// The other installation: the same establishment and reference tables, no patient, no record.
class TransferenciaTeste : public ReferenciasTeste
{
protected:
    // Prepares the receiving side: its own main and reference databases, the same reference
    // tables, and establishment 1234567. No patients or records are added.
    void SetUp() override
    {
        ReferenciasTeste::SetUp();
        // Stops if the base setup failed fatally, so no databases are opened on top of a broken
        // fixture.
        if (HasFatalFailure())
            return;
        outroPrincipal = outra.openMain();
        outroTabs = outra.openReference();
        InserirReferencias(*outroTabs);
        outroPrincipal->execute("INSERT INTO TB_ESTABELECIMENTO (CO_VRAK, NO_ESTABELECIMENTO, CO_MUNICIPIO)"
                                " VALUES ('1234567', 'HOSPITAL DE TESTE', '355030')");
        outroPrincipal->transaction().commit();
    }

    QString caminho(const QString& nome) const { return QDir(pasta.path()).filePath(nome); }

    // Writes the bytes unchanged, so tests can pass damaged or differently encoded content. The
    // file is closed when f goes out of scope, before the path is used.
    QString arquivo(const QString& nome, const QByteArray& conteudo)
    {
        QFile f(caminho(nome));
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return f.fileName();
    }
    // Encodes each line as Windows-1252 and ends it with CR LF, the way the exchange files are
    // written.
    QString arquivo(const QString& nome, const QStringList& linhas)
    {
        QByteArray bytes;
        for (const QString& l : linhas)
            bytes += QStringEncoder("windows-1252").encode(l) + QByteArray("\r\n");
        return arquivo(nome, bytes);
    }

    static QByteArray conteudo(const QString& caminho)
    {
        QFile f(caminho);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    // Both importers run against the receiving databases with VRAK 1234567.
    ResultadoImportacaoTroca importarIndividual(const QString& caminho)
    {
        return ImportacaoAtendimentoIndividualizado(*outroPrincipal, *outroTabs, "1234567").Executar(caminho);
    }
    ResultadoImportacaoTroca importarConsolidado(const QString& caminho)
    {
        return ImportacaoAtendimentoConsolidado(*outroPrincipal, *outroTabs, "1234567").Executar(caminho);
    }

    // The block that ends every completed import report. For example, resumo(3, 1, 1) gives a
    // blank line, RESUMO:, and totals of 3, 1 and 1.
    static QStringList resumo(qint64 total, qint64 sem, qint64 com)
    {
        return {"", "RESUMO:", QStringLiteral("Total de Linha: %1").arg(total), QStringLiteral("Total SEM ERRO: %1").arg(sem),
                QStringLiteral("Total COM ERRO: %1").arg(com)};
    }

    // Holds every file a test writes. The export test checks that this folder contains nothing but
    // x.txt.
    QTemporaryDir pasta;
    TestDatabases outra;
    std::unique_ptr<db::Connection> outroPrincipal;
    std::unique_ptr<db::Connection> outroTabs;
};

} // namespace

// dm starts with three patients; inserting 000000000007 makes the four that are exported.
TEST_F(TransferenciaTeste, PacientesVaoEVoltamIguaisEUmaSegundaVezNaoApagaNada)
{
    dm.QIRO01().execute("INSERT INTO TB_PACIENTE VALUES ('000000000007', NULL, 'JOSÉ DA CONCEIÇÃO', NULL, NULL,"
                        " '01001000', 'RUA SÃO JOÃO', NULL, 'CASA 2', '355030', 'SP')");
    dm.QIRO01().transaction().commit();
    const QString destino = caminho("pacientes.txt");
    QString proposto;
    // The export passes its proposed file name to the callback and writes to whatever path the
    // callback returns.
    const ResultadoExportacaoTroca e = ExportacaoPaciente(dm.QIRO01()).Executar([&](const QString& nome) {
        proposto = nome;
        return destino;
    });
    ASSERT_EQ(e.situacao, ResultadoExportacaoTroca::Concluida) << e.motivo.toStdString();
    EXPECT_EQ(e.exportados, 4);
    EXPECT_EQ(proposto, "QIRO01_Paciente.txt");
    const QList<QByteArray> linhas = conteudo(destino).split('\n');
    // Splitting on LF gives the header, four patient lines, and an empty piece after the last LF.
    ASSERT_EQ(linhas.size(), 6);
    EXPECT_EQ(linhas[0], "2033PACIENTE$\r");
    QList<QByteArray> ordem; // by name
    for (const QByteArray& l : linhas.mid(1, 4)) {
        // Each patient line is the layout width plus the CR left over from the split.
        EXPECT_EQ(l.size(), ArquivoTroca::LarguraPaciente + 1);
        ordem << l.left(12);
    }
    // The lines are ordered by patient name, not by record number.
    EXPECT_EQ(ordem, (QList<QByteArray>{"000000000003", "000000000005", "000000000007", "000000000002"}));

    const ResultadoImportacaoTroca r = ImportacaoPaciente(*outroPrincipal).Executar(destino);
    ASSERT_EQ(r.situacao, ResultadoImportacaoTroca::Concluida) << r.motivo.toStdString();
    EXPECT_EQ(r.mensagens, resumo(4, 4, 0));
    const QString todos = "SELECT * FROM TB_PACIENTE ORDER BY NU_PRONTUARIO";
    // The import stores names and addresses without accents, so the source rows are stripped of
    // accents before comparing.
    EXPECT_EQ(colunas(*outroPrincipal, todos), semAcentos(colunas(dm.QIRO01(), todos)));

    // Again, over patients changed here: what the file leaves empty keeps its value, nothing doubles.
    outroPrincipal->execute("UPDATE TB_PACIENTE SET TP_SEXO = 'F', NU_LOGRADOURO = '77', NO_PACIENTE = 'OUTRO NOME'"
                            " WHERE NU_PRONTUARIO = '000000000003'");
    outroPrincipal->transaction().commit();
    // Second import of the same file. The expected row shows that the file's name and birth date
    // replace the edited name. The sex and street number, which the file leaves empty, keep their
    // edited values.
    EXPECT_EQ(ImportacaoPaciente(*outroPrincipal).Executar(destino).situacao, ResultadoImportacaoTroca::Concluida);
    EXPECT_EQ(contar(*outroPrincipal, "SELECT COUNT(*) FROM TB_PACIENTE"), 4);
    EXPECT_EQ(colunas(*outroPrincipal, "SELECT NO_PACIENTE, TP_SEXO, NU_LOGRADOURO, DT_NASCIMENTO FROM TB_PACIENTE"
                                       " WHERE NU_PRONTUARIO = '000000000003'"),
              QStringList{"ANA D'AVILA|F|77|31/12/2000"});
}

// A header of 2033 or higher is accepted whatever follows. For 2032 only the exact marker
// PACIENTE$ is accepted. A non-numeric version, or a data line in place of the header, refuses the
// file.
TEST_F(TransferenciaTeste, CabecalhoDoArquivoDePacientes)
{
    struct Caso
    {
        const char* nome;
        QString cabecalho;
        bool aceito;
    };
    const Caso casos[] = {
        {"o que a exportação escreve", ArquivoTroca::CabecalhoPaciente(), true},
        {"2033 e qualquer coisa", "2033QUALQUER COISA", true},
        {"versão mais nova sem marcador", "2040", true},
        {"2032 com o marcador", "2032PACIENTE$", true},
        {"2032 sem o marcador", "2032", false},
        {"2032 com outro marcador", "2032PACIENTES", false},
        {"não é número", "20X3PACIENTE$", false},
        {"sem cabeçalho", linhaPaciente("41", "PAULO"), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const ResultadoImportacaoTroca r =
            ImportacaoPaciente(*outroPrincipal).Executar(arquivo("p.txt", QStringList{c.cabecalho, linhaPaciente("42", "PEDRO")}));
        EXPECT_EQ(r.situacao, c.aceito ? ResultadoImportacaoTroca::Concluida : ResultadoImportacaoTroca::ArquivoInvalido);
        // A refused file stores nothing, not even its valid line for patient 42.
        EXPECT_EQ(contar(*outroPrincipal, "SELECT COUNT(*) FROM TB_PACIENTE WHERE NU_PRONTUARIO = '000000000042'"), c.aceito ? 1 : 0);
        if (!c.aceito) {
            const UFuncoes::Aviso aviso = AvisoImportacao(r);
            EXPECT_EQ(aviso.texto, QString("ARQUIVO INVÁLIDO!\r\nNÃO GERADO PELO QIRO02."));
            EXPECT_EQ(aviso.titulo, "AVISO");
            // A refused file produces only the notice, with no per-line report.
            EXPECT_TRUE(r.mensagens.isEmpty());
        }
        // Clears the patients so each case counts patient 42 from zero.
        outroPrincipal->execute("DELETE FROM TB_PACIENTE");
        outroPrincipal->transaction().commit();
    }
}

TEST_F(TransferenciaTeste, LinhaEmBrancoContaNoTotalENaoNosContadores)
{
    // A full-width line whose record number is all zeros, which the import rejects.
    const QString zeros = QString(ArquivoTroca::LarguraPaciente, u' ').replace(0, 12, "000000000000");
    const ResultadoImportacaoTroca r = ImportacaoPaciente(*outroPrincipal)
                                           .Executar(arquivo("p.txt", QStringList{ArquivoTroca::CabecalhoPaciente(),
                                                                                  linhaPaciente("42", "PEDRO"), "   ", zeros}));
    ASSERT_EQ(r.situacao, ResultadoImportacaoTroca::Concluida);
    const QString tracos(34, u'-');
    EXPECT_EQ(r.mensagens, QStringList({" Linha 3 - NÃO IMPORTADA", " ->ERRO NO PRONTUARIO! 000000000000", tracos})
                               + resumo(3, 1, 1));
    EXPECT_EQ(colunas(*outroPrincipal, "SELECT NU_PRONTUARIO, NO_PACIENTE FROM TB_PACIENTE"), QStringList{"000000000042|PEDRO"});

    // A file with nothing after its header loads nothing: it is no success.
    const ResultadoImportacaoTroca soCabecalho =
        ImportacaoPaciente(*outroPrincipal).Executar(arquivo("c.txt", QStringList{ArquivoTroca::CabecalhoPaciente(), "  "}));
    // A header followed only by blanks loads nothing and is reported as Vazio, with no summary.
    EXPECT_EQ(soCabecalho.situacao, ResultadoImportacaoTroca::Vazio);
    EXPECT_TRUE(soCabecalho.mensagens.isEmpty());
}

TEST_F(TransferenciaTeste, AtendimentosVaoEVoltamComPacientesEDeclaracoes)
{
    // Sets up three kinds of source rows. Record 10 is individual, for patient 5, with two
    // declarations. Record 11 is individual with no dates and no patient row. Records 12 and 13
    // are consolidated. Each has its own status and TP_INFORMACAO 'D'.
    for (const char* sql : {
             "UPDATE TB_PACIENTE SET NO_PACIENTE = 'JOÃO DA COSTA' WHERE NU_PRONTUARIO = '000000000005'",
             "INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO, NU_PRONTUARIO,"
             " CO_FONTE_REMUNERACAO, DT_ADMISSAO, DT_SAIDA, CO_MODALIDADE, CO_MOTIVO_SAIDA, QT_DIAS, CO_CID_PRINCIPAL,"
             " CO_CID_SECUNDARIO, NU_TISS, QT_REGISTRO_CIVIL, DS_PROCEDIMENTO_GENERICO, TP_INFORMACAO, TP_ZYV,"
             " QT_ATENDIMENTO, ST_ATENDIMENTO) VALUES (10, '202403', 'I', '0310010039', '000000000005', '10',"
             " '2024-03-05', '2024-03-07', '02', '12', 2, 'O800', 'Z000', 'TISS1', 2, 'PARTO NA ÁGUA', 'D', 'S', 1, '2')",
             "INSERT INTO TB_REGISTRO_CIVIL VALUES (10, '1', '12345678901')",
             "INSERT INTO TB_REGISTRO_CIVIL VALUES (10, '2', '12345678902')",
             // no dates, and no patient row for its record number
             "INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO, NU_PRONTUARIO,"
             " TP_INFORMACAO, TP_ZYV, QT_ATENDIMENTO, ST_ATENDIMENTO)"
             " VALUES (11, '202403', 'I', '0301010072', '000000000099', 'D', 'S', 3, '0')",
             "INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO, CO_FONTE_REMUNERACAO,"
             " CO_OPERADORA, TP_INFORMACAO, TP_ZYV, QT_ATENDIMENTO, ST_ATENDIMENTO)"
             " VALUES (12, '202403', 'C', '0301010072', '10', '326305', 'D', 'S', 7, '3')",
             "INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO, CO_FONTE_REMUNERACAO,"
             " TP_INFORMACAO, TP_ZYV, QT_ATENDIMENTO, ST_ATENDIMENTO)"
             " VALUES (13, '202403', 'C', '0211020036', '11', 'D', 'S', 2, '0')"})
        dm.QIRO01().execute(sql);
    dm.QIRO01().transaction().commit();

    using Tipo = ExportacaoAtendimentos::Tipo;
    // dm already holds one individual record of 03/2024, so records 10 and 11 make three
    // individual records, and records 12 and 13 make two consolidated ones.
    for (const auto& [tipo, total] : {std::pair{Tipo::Individualizado, 3}, std::pair{Tipo::Consolidado, 2}}) {
        const QString destino = caminho(ExportacaoAtendimentos::NomeProposto(tipo));
        const ResultadoExportacaoTroca e =
            ExportacaoAtendimentos(dm.QIRO01(), tipo, "1234567").Executar("032024", [&](const QString&) { return destino; });
        ASSERT_EQ(e.situacao, ResultadoExportacaoTroca::Concluida) << e.motivo.toStdString();
        EXPECT_EQ(e.exportados, total);
        // Each exported file goes straight into the matching importer, and every line must be
        // accepted.
        const ResultadoImportacaoTroca r = tipo == Tipo::Individualizado ? importarIndividual(destino) : importarConsolidado(destino);
        ASSERT_EQ(r.situacao, ResultadoImportacaoTroca::Concluida) << r.motivo.toStdString();
        EXPECT_EQ(r.mensagens, resumo(total, total, 0));
    }

    // A null count travels as 0, as the layout writes both alike.
    const QString registros =
        "SELECT DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO, QT_ATENDIMENTO, CO_FONTE_REMUNERACAO, CO_OPERADORA, NU_CNPJ,"
        " NU_CNPJ_FONTE_REMUNERACAO, CO_BENEFICIARIO, NU_PRONTUARIO, DT_ADMISSAO, DT_SAIDA, CO_CID_PRINCIPAL,"
        " CO_CID_SECUNDARIO, CO_MOTIVO_SAIDA, CO_MODALIDADE, NU_DOCUMENTO_OBITO, COALESCE(QT_REGISTRO_CIVIL, 0), NU_TISS,"
        " DS_PROCEDIMENTO_GENERICO, TP_ZYV, COALESCE(QT_DIAS, 0)"
        " FROM TB_ATENDIMENTO WHERE DT_CMPT = '202403' ORDER BY TP_ATENDIMENTO, CO_PROCEDIMENTO, NU_PRONTUARIO";
    EXPECT_EQ(colunas(*outroPrincipal, registros), colunas(dm.QIRO01(), registros));
    const QString declaracoes = "SELECT A.NU_PRONTUARIO, R.SQ_REGISTRO, R.NU_DNV FROM TB_REGISTRO_CIVIL R"
                                " JOIN TB_ATENDIMENTO A ON A.SQ_ATENDIMENTO = R.SQ_ATENDIMENTO ORDER BY 1, 2";
    // Declarations are matched through their record's patient, since record keys differ between
    // the two databases.
    EXPECT_EQ(colunas(*outroPrincipal, declaracoes), colunas(dm.QIRO01(), declaracoes));
    // The patients came with their records; the record without one left no blank patient.
    EXPECT_EQ(colunas(*outroPrincipal, "SELECT * FROM TB_PACIENTE ORDER BY NU_PRONTUARIO"),
              semAcentos(colunas(dm.QIRO01(), "SELECT * FROM TB_PACIENTE WHERE NU_PRONTUARIO IN ('000000000002', '000000000005')"
                                              " ORDER BY NU_PRONTUARIO")));
    // Whatever status and TP_INFORMACAO the source rows had, every imported record is stored with
    // status '0' and TP_INFORMACAO 'I'.
    EXPECT_EQ(colunas(*outroPrincipal, "SELECT DISTINCT ST_ATENDIMENTO, TP_INFORMACAO FROM TB_ATENDIMENTO"),
              QStringList{"0|I"});
}

TEST_F(TransferenciaTeste, ImportarDuasVezesDeixaOsRegistrosDaSegundaSemDuplicar)
{
    // An earlier record of patient 2 in 03/2024, with key 1, which the import is expected to
    // replace.
    outroPrincipal->execute("INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO,"
                            " NU_PRONTUARIO, TP_INFORMACAO, TP_ZYV, QT_ATENDIMENTO, ST_ATENDIMENTO)"
                            " VALUES (1, '202403', 'I', '0211020036', '000000000002', 'D', 'S', 1, '2')");
    outroPrincipal->transaction().commit();
    // Moves the key generator to 100, so keys from the import cannot be confused with key 1.
    outroPrincipal->executeDefinition("SET GENERATOR GEN_ATENDIMENTO_SEQ TO 100");
    const QString caminhoArquivo = arquivo("i.txt", QStringList{linhaIndividual("0310010039"), linhaIndividual("0301010072")});
    const QString registros = "SELECT CO_PROCEDIMENTO FROM TB_ATENDIMENTO ORDER BY CO_PROCEDIMENTO";
    qint64 ultimaChave = 1;
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        EXPECT_EQ(importarIndividual(caminhoArquivo).situacao, ResultadoImportacaoTroca::Concluida);
        // Two lines of one patient and competence: each took the place of one earlier record, never
        // of the one the line before it had just stored.
        EXPECT_EQ(colunas(*outroPrincipal, registros), (QStringList{"0301010072", "0310010039"}));
        // The smallest key is above the largest key from the previous pass, so each pass replaced
        // every earlier record. On the first pass this means record 1 is gone.
        EXPECT_GT(contar(*outroPrincipal, "SELECT MIN(SQ_ATENDIMENTO) FROM TB_ATENDIMENTO"), ultimaChave);
        ultimaChave = contar(*outroPrincipal, "SELECT MAX(SQ_ATENDIMENTO) FROM TB_ATENDIMENTO");
        // Each line brings one declaration; the second pass leaves two, not four.
        EXPECT_EQ(contar(*outroPrincipal, "SELECT COUNT(*) FROM TB_REGISTRO_CIVIL"), 2);
        EXPECT_EQ(contar(*outroPrincipal, "SELECT COUNT(*) FROM TB_PACIENTE"), 1);
    }
}

TEST_F(TransferenciaTeste, LinhasRecusadasEArquivoEmOutraCodificacao)
{
    QString todosOsErros = linhaIndividual("0310010039");
    // Overwrites single columns of a valid line: type X, VRAK 7654321, competence month 13, a
    // blank procedure, quantity 000, and an all-zero record number, so every check fails on one
    // line.
    for (const auto& [posicao, valor] : std::initializer_list<std::pair<int, QString>>{
             {1, "X"}, {2, "7654321"}, {9, "202413"}, {15, "          "}, {25, "000"}, {177, "000000000000"}})
        todosOsErros.replace(posicao - 1, valor.size(), valor);
    const QString tracos(35, u'-');
    struct Caso
    {
        const char* nome;
        QByteArray conteudo;
        ResultadoImportacaoTroca::Situacao situacao;
        QStringList mensagens;
        QString aviso;
        qint64 registros;
    };
    const QByteArray boa = QStringEncoder("windows-1252").encode(linhaIndividual("0301010072")) + "\r\n";
    // Ã is two bytes in UTF-8, so dropping one trailing character keeps the byte count at the
    // line's width. The line is then refused for its encoding and not for its length.
    const QByteArray utf8 = linhaIndividual("0310010039").replace("MARIA", "MARIÃ").toUtf8().chopped(1) + "\r\n";
    const Caso casos[] = {
        // A line an editor stripped of the blanks of its generic description still loads.
        {"todas as verificações, e uma linha sem os brancos do fim",
         QStringEncoder("windows-1252").encode(todosOsErros) + "\r\n" + boa.chopped(3) + "\r\n" + boa,
         ResultadoImportacaoTroca::Concluida,
         QStringList{"  Linha 1 - NÃO IMPORTADA", "  ->ERRO NO VRAK! 7654321", "  ->ERRO NA COMPETÊNCIA! 202413",
                     "  ->ERRO NO TIPO DO ARQUIVO! X", "  ->ERRO NO PROCEDIMENTO! 0000000000", "  ->ERRO NA QUANTIDADE! 000",
                     "  ->ERRO NO PRONTUARIO! 000000000000", tracos}
             + resumo(3, 2, 1),
         "IMPORTADO COM SUCESSO!", 2},
        {"UTF-8: o arquivo inteiro é recusado", boa + utf8, ResultadoImportacaoTroca::ArquivoInvalido, {},
         "ARQUIVO INVÁLIDO!\r\nLINHA 2: LINHA EM CODIFICAÇÃO DIFERENTE DE WINDOWS-1252 (ANSI)", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const ResultadoImportacaoTroca r = importarIndividual(arquivo("i.txt", c.conteudo));
        EXPECT_EQ(r.situacao, c.situacao);
        EXPECT_EQ(r.mensagens, c.mensagens);
        EXPECT_EQ(AvisoImportacao(r).texto, c.aviso);
        // A file refused for encoding stores nothing, even though its first line is valid.
        EXPECT_EQ(contar(*outroPrincipal, "SELECT COUNT(*) FROM TB_ATENDIMENTO"), c.registros);
        // Clears the records so the next case counts from zero.
        outroPrincipal->execute("DELETE FROM TB_ATENDIMENTO");
        outroPrincipal->transaction().commit();
    }
}

TEST_F(TransferenciaTeste, ConsolidadoContaOsErrosNaoAsLinhas)
{
    const ResultadoImportacaoTroca r = importarConsolidado(
        arquivo("c.txt", QStringList{"X1234567202403030101007200010000000", "C1234567202403021102003600211000000"}));
    ASSERT_EQ(r.situacao, ResultadoImportacaoTroca::Concluida);
    EXPECT_EQ(r.mensagens, QStringList({"->Linha 1 - NÃO IMPORTADA", " ERRO 1 Linha: 1", " Tipo Atendimento: X",
                                        " MSG: TIPO DE ATENDIMENTO INVÁLIDO", kAsteriscos, " ERRO 2 Linha: 1",
                                        " Competência: 202403", " MSG: QUANTIDADE NÃO INFORMADA", kAsteriscos})
                               + resumo(2, 1, 2));
    // The all-zero operator is stored as NULL, and the imported record gets status '0' and
    // TP_INFORMACAO 'I'.
    EXPECT_EQ(colunas(*outroPrincipal, "SELECT TP_ATENDIMENTO, CO_PROCEDIMENTO, QT_ATENDIMENTO, CO_FONTE_REMUNERACAO,"
                                       " CO_OPERADORA, ST_ATENDIMENTO, TP_INFORMACAO, TP_ZYV FROM TB_ATENDIMENTO"),
              QStringList{"C|0211020036|2|11|-|0|I|S"});

    const ResultadoImportacaoTroca vazio = importarConsolidado(arquivo("v.txt", QByteArray()));
    EXPECT_EQ(vazio.situacao, ResultadoImportacaoTroca::Vazio);
    EXPECT_EQ(AvisoImportacao(vazio).texto, "ARQUIVO VAZIO!");
    EXPECT_EQ(AvisoImportacao(vazio).titulo, "ATENÇÃO");
}

TEST_F(TransferenciaTeste, FalhaDoBancoNoMeioNaoDeixaNadaDaExecucao)
{
    outroPrincipal->executeDefinition("CREATE EXCEPTION E_RECUSADO 'RECUSADO'");
    outroPrincipal->executeDefinition("CREATE TRIGGER T_ATENDIMENTO FOR TB_ATENDIMENTO BEFORE INSERT AS"
                                      " BEGIN IF (NEW.CO_PROCEDIMENTO = '0211020036') THEN EXCEPTION E_RECUSADO; END");
    outroPrincipal->executeDefinition("CREATE TRIGGER T_PACIENTE FOR TB_PACIENTE BEFORE INSERT OR UPDATE AS"
                                      " BEGIN IF (NEW.NO_PACIENTE = 'RECUSADO') THEN EXCEPTION E_RECUSADO; END");
    struct Caso
    {
        const char* nome;
        std::function<ResultadoImportacaoTroca()> importar;
    };
    const Caso casos[] = {
        {"atendimentos", [&] { return importarIndividual(arquivo("i.txt", QStringList{linhaIndividual("0310010039"),
                                                                                      linhaIndividual("0211020036", "000000000003")})); }},
        {"pacientes", [&] {
             return ImportacaoPaciente(*outroPrincipal)
                 .Executar(arquivo("p.txt", QStringList{ArquivoTroca::CabecalhoPaciente(), linhaPaciente("42", "PEDRO"),
                                                        linhaPaciente("43", "RECUSADO")}));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const ResultadoImportacaoTroca r = c.importar();
        // A database failure interrupts the import and reports the line it stopped at.
        EXPECT_EQ(r.situacao, ResultadoImportacaoTroca::Interrompida);
        EXPECT_EQ(r.linhaInterrompida, 2);
        EXPECT_EQ(r.mensagens, (QStringList{"", "PROCESSO INTERROMPIDO! ERRO NA LINHA 2"}));
        const UFuncoes::Aviso aviso = AvisoImportacao(r);
        EXPECT_TRUE(aviso.texto.startsWith("ERRO AO IMPORTAR O ARQUIVO!\r\nLINHA 2: ")) << aviso.texto.toStdString();
        EXPECT_TRUE(aviso.texto.contains("RECUSADO"));
        EXPECT_EQ(aviso.titulo, "ERRO");
        EXPECT_EQ(contar(*outroPrincipal, "SELECT (SELECT COUNT(*) FROM TB_ATENDIMENTO) + (SELECT COUNT(*) FROM TB_PACIENTE)"
                                          " + (SELECT COUNT(*) FROM TB_REGISTRO_CIVIL) FROM RDB$DATABASE"),
                  0);
    }
}

TEST_F(TransferenciaTeste, ExportacaoRecusadaOuCanceladaNaoDeixaArquivo)
{
    using R = ResultadoExportacaoTroca;
    using Tipo = ExportacaoAtendimentos::Tipo;
    struct Caso
    {
        const char* nome;
        Tipo tipo;
        QString competencia;
        QStringList preparar;
        QString escolha;
        R::Situacao situacao;
        QString aviso;
    };
    const QString consolidado = "INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO,"
                                " CO_FONTE_REMUNERACAO, TP_INFORMACAO, TP_ZYV, QT_ATENDIMENTO, ST_ATENDIMENTO)"
                                " VALUES (%1, '202403', 'C', '0301010072', '10', 'D', 'S', 1, '0')";
    const Caso casos[] = {
        {"consolidado duplicado", Tipo::Consolidado, "032024", {consolidado.arg(20), consolidado.arg(21)}, "x.txt",
         R::Duplicidade, "EXISTE DUPLICIDADE NO ATENDIMENTO CONSOLIDADO!\r\nCORRIGIR PARA EXPORTAR!"},
        {"cancelada", Tipo::Individualizado, "032024", {}, "", R::Cancelada, "EXPORTAÇÃO CANCELADA!"},
        {"nenhum registro", Tipo::Consolidado, "032024", {}, "x.txt", R::SemRegistro, "NENHUM REGISTRO ENCONTRADO!"},
        {"competência inválida", Tipo::Individualizado, "132024", {}, "x.txt", R::CompetenciaInvalida, "COMPETÊNCIA INVÁLIDA!"},
        {"valor maior que o campo", Tipo::Individualizado, "032024",
         {"UPDATE TB_ATENDIMENTO SET QT_DIAS = 1000 WHERE SQ_ATENDIMENTO = 2"}, "x.txt", R::Falhou,
         "NÃO FOI POSSÍVEL EXPORTAR!\r\nATENDIMENTO 2: O VALOR DE QT_DIAS NÃO CABE NAS 3 POSIÇÕES DO ARQUIVO!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString& sql : c.preparar)
            dm.QIRO01().execute(sql);
        dm.QIRO01().transaction().commit();
        // A file that already exists at the chosen path. Its content must survive every refused or
        // failed export.
        const QString anterior = arquivo("x.txt", QByteArray("ANTERIOR"));
        int perguntas = 0;
        const R r = ExportacaoAtendimentos(dm.QIRO01(), c.tipo, "1234567").Executar(c.competencia, [&](const QString&) {
            ++perguntas;
            return c.escolha.isEmpty() ? QString() : caminho(c.escolha);
        });
        EXPECT_EQ(r.situacao, c.situacao);
        EXPECT_EQ(AvisoExportacao(r).texto, c.aviso);
        // The destination is asked for only in the cancelled and failed cases. Duplicates, no
        // records and an invalid competence are refused before the question.
        EXPECT_EQ(perguntas, c.situacao == R::Cancelada || c.situacao == R::Falhou ? 1 : 0);
        EXPECT_EQ(conteudo(anterior), "ANTERIOR");
        // No stray or partial file is left next to x.txt.
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{"x.txt"});
        if (c.situacao == R::Duplicidade) {
            // Records 20 and 21 share procedure, competence and source, giving one group of 2 with
            // an empty operator.
            EXPECT_EQ(r.duplicados, (std::vector<GrupoDuplicado>{{2, "0301010072", "202403", "10", ""}}));
        }
        // Undoes this case's inserts and the QT_DIAS of 1000 before the next case.
        dm.QIRO01().execute("DELETE FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO >= 20");
        dm.QIRO01().execute("UPDATE TB_ATENDIMENTO SET QT_DIAS = NULL");
        dm.QIRO01().transaction().commit();
    }
}

// Exchange files cut short, saved by another editor or damaged. A file that is still whole loads
// whole, whatever its line ends; a damaged one is refused whole, naming the line, before anything
// is stored; a file without a line to load is no success.
TEST_F(TransferenciaTeste, UmArquivoDanificadoERecusadoInteiro)
{
    enum class Tipo { Paciente, Individual, Consolidado };
    // Each file holds two data lines, so a file that loads whole stores 2 rows.
    const QByteArray pacientes =
        LinhasWindows1252({ArquivoTroca::CabecalhoPaciente(), linhaPaciente("42", "PEDRO"), linhaPaciente("43", "PAULO")});
    const QByteArray individuais = LinhasWindows1252({linhaIndividual("0301010072"), linhaIndividual("0310010039", "000000000005")});
    const QByteArray consolidados =
        LinhasWindows1252({"C1234567202403021102003600211000000", "C1234567202403030101007200110000000"});
    using R = ResultadoImportacaoTroca;
    struct Caso
    {
        const char* nome;
        Tipo tipo;
        std::function<QString()> arquivo;
        R::Situacao situacao;
        QString aviso;
        qint64 gravados = 0;
    };
    // Returns a factory so each file is written only when its case runs, after the previous
    // troca.txt was removed.
    const auto bytes = [this](const QByteArray& conteudo) { return [this, conteudo] { return arquivo("troca.txt", conteudo); }; };
    const QString invalido = QString::fromUtf8("ARQUIVO INVÁLIDO!\r\n");
    const std::vector<Caso> casos{
        {"pacientes com só CR", Tipo::Paciente, bytes(Dano::SoCr(pacientes)), R::Concluida, "IMPORTADO COM SUCESSO!", 2},
        {"pacientes com marca UTF-8", Tipo::Paciente, bytes(Dano::ComMarcaUtf8(pacientes)), R::Concluida, "IMPORTADO COM SUCESSO!", 2},
        {"pacientes só com o cabeçalho", Tipo::Paciente, bytes(pacientes.left(15)), R::Vazio, "ARQUIVO VAZIO!"},
        {"pacientes cortados no meio", Tipo::Paciente, bytes(Dano::CortadoNoMeio(pacientes)), R::ArquivoInvalido,
         invalido + "LINHA 3: LINHA MENOR QUE O LAYOUT: 83 CARACTERES, ESPERADOS 167"},
        {"pacientes num FIFO", Tipo::Paciente, [this] { return Dano::CriarFifo(caminho("fifo.txt")); }, R::Falhou,
         QString::fromUtf8("ERRO AO IMPORTAR O ARQUIVO!\r\nO CAMINHO INFORMADO NÃO É UM ARQUIVO COMUM.")},
        {"individuais com só LF", Tipo::Individual, bytes(Dano::SoLf(individuais)), R::Concluida, "IMPORTADO COM SUCESSO!", 2},
        {"individuais vazios", Tipo::Individual, bytes(""), R::Vazio, "ARQUIVO VAZIO!"},
        {"individuais em branco", Tipo::Individual, bytes("\r\n \r\n"), R::Vazio, "ARQUIVO VAZIO!"},
        {"individual com NUL", Tipo::Individual, bytes(Dano::Trocado(individuais, 10, '\0')), R::ArquivoInvalido,
         invalido + QString::fromUtf8("LINHA 1: LINHA EM CODIFICAÇÃO DIFERENTE DE WINDOWS-1252 (ANSI)")},
        {"declarações de nascido vivo cortadas", Tipo::Individual,
         bytes(individuais.left(606) + individuais.mid(606, 480) + "\r\n"), R::ArquivoInvalido,
         invalido + "LINHA 2: LINHA MENOR QUE O LAYOUT: 480 CARACTERES, ESPERADOS 504"},
        {"individual muito maior que o leiaute", Tipo::Individual, bytes(individuais + QByteArray(2000, '1') + "\r\n"),
         R::ArquivoInvalido, invalido + "LINHA 3: LINHA MAIOR QUE O LAYOUT: MAIS DE 1208 CARACTERES"},
        {"consolidados com só CR", Tipo::Consolidado, bytes(Dano::SoCr(consolidados)), R::Concluida, "IMPORTADO COM SUCESSO!", 2},
        {"consolidados em branco", Tipo::Consolidado, bytes("  \r\n\r\n"), R::Vazio, "ARQUIVO VAZIO!"},
        {"consolidados cortados no meio", Tipo::Consolidado, bytes(Dano::CortadoNoMeio(consolidados)), R::ArquivoInvalido,
         invalido + "LINHA 2: LINHA MENOR QUE O LAYOUT: 17 CARACTERES, ESPERADOS 35"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Removes the previous case's file before the next one is written.
        QFile::remove(caminho("troca.txt"));
        const QString arquivo = c.arquivo();
        const ResultadoImportacaoTroca r = c.tipo == Tipo::Paciente      ? ImportacaoPaciente(*outroPrincipal).Executar(arquivo)
                                           : c.tipo == Tipo::Individual ? importarIndividual(arquivo)
                                                                         : importarConsolidado(arquivo);
        EXPECT_EQ(r.situacao, c.situacao);
        EXPECT_EQ(AvisoImportacao(r).texto, c.aviso);
        const char* contagem = c.tipo == Tipo::Paciente
                                   ? "SELECT COUNT(*) FROM TB_PACIENTE WHERE NU_PRONTUARIO IN ('000000000042', '000000000043')"
                                   : "SELECT COUNT(*) FROM TB_ATENDIMENTO";
        // gravados defaults to 0, so every refused or empty case must store nothing.
        EXPECT_EQ(contar(*outroPrincipal, contagem), c.gravados);
        // Clears both tables so the counts of the next case start from zero.
        outroPrincipal->execute("DELETE FROM TB_ATENDIMENTO");
        outroPrincipal->execute("DELETE FROM TB_PACIENTE");
        outroPrincipal->transaction().commit();
    }
}
