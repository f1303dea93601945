/*
 * Exercises ImportacaoArquivoVYX on .VYX files that the fixture writes from AtendimentoArquivo
 * values rendered by ArquivoRemessa::Linha, or from raw bytes. After each Executar, the
 * competence's TB_ATENDIMENTO rows are read back as pipe-joined text. Any refused or failed import
 * must leave the single row listed in `antes` untouched, while a concluded one replaces the whole
 * competence. The round-trip test generates a remessa with GeracaoRemessa in one database, imports
 * the .VYX left beside it into a fresh installation, and expects the same records and the same
 * generated text back.
 */
#include "care/Referencias.h"
#include "submission/ArquivoCompactado.h"
#include "submission/ArquivoRemessa.h"
#include "submission/GeracaoRemessa.h"
#include "submission/GravadorTexto.h"
#include "submission/ImportacaoArquivoVYX.h"
#include "records/LeituraAtendimentos.h"
#include "support/ArquivosTeste.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>

namespace {

// A typed competence (03/2024 holds record 2 of the small set) and .VYX files written line by line.
class ImportacaoVyxTeste : public ReferenciasTeste
{
protected:
    // Runs the base setup first; the generator is then set to 100 so the rows an import inserts
    // get SQ_ATENDIMENTO 101, 102, … as the expectations spell out.
    void SetUp() override
    {
        ReferenciasTeste::SetUp();
        // A fatal failure in the base setup means there is no usable connection, so no SQL is run.
        if (HasFatalFailure())
            return;
        dm.QIRO01().executeDefinition("SET GENERATOR GEN_ATENDIMENTO_SEQ TO 100");
    }

    // An individual record of competence 202403 with a fixed procedure, admission and modality and
    // no exit, so only the prontuário and the patient name vary between lines.
    static AtendimentoArquivo individual(const QString& prontuario, const QString& nome)
    {
        AtendimentoArquivo a;
        a.competencia = "202403";
        a.tipo = "I";
        a.procedimento = "0301010072";
        a.quantidade = 1;
        a.fonte = "10";
        a.admissao = QDate(2024, 3, 5);
        a.modalidade = "01";
        a.prontuario = prontuario;
        PacienteArquivo p;
        p.nome = nome;
        p.sexo = "F";
        a.paciente = p;
        return a;
    }
    // A consolidated record carries no patient, prontuário or dates, only procedure, quantity 9
    // and payment source.
    static AtendimentoArquivo consolidado()
    {
        AtendimentoArquivo a;
        a.competencia = "202403";
        a.tipo = "C";
        a.procedimento = "0211020036";
        a.quantidade = 9;
        a.fonte = "10";
        return a;
    }

    // The file name matters as much as its lines. The first test shows that the importer compares
    // the name's first seven characters with the establishment and reads the next six as the
    // competence.
    QString vyx(const QString& nome, const QStringList& linhas)
    {
        const QString caminho = QDir(pasta.path()).filePath(nome);
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        GravadorTexto g(f);
        g.EscreverLinhas(linhas);
        g.Concluir();
        return caminho;
    }
    // Writes the bytes exactly as given, so damaged line ends, marks or NULs reach the importer
    // unchanged.
    QString escrever(const QString& nome, const QByteArray& conteudo)
    {
        const QString caminho = QDir(pasta.path()).filePath(nome);
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return caminho;
    }
    // One layout line per record, in the given order; the importer reports failures by this
    // 1-based position.
    QStringList linhas(const std::vector<AtendimentoArquivo>& atendimentos)
    {
        QStringList l;
        for (const AtendimentoArquivo& a : atendimentos)
            l << ArquivoRemessa::Linha(a).linha;
        return l;
    }

    // A new importer for each call, bound to the fixture's database.
    ResultadoImportacaoVYX importar(const QString& caminho)
    {
        ImportacaoArquivoVYX i(dm);
        return i.Executar(caminho);
    }

    // Each row as "SQ|TP|PROCEDIMENTO|TP_INFORMACAO|DT_SAIDA|MOTIVO", with nulls shown as "-" and
    // values trimmed. Ordering by sequence keeps the comparison stable.
    QStringList registros(const QString& competencia = "202403")
    {
        QStringList r;
        for (const db::Row& l : dm.QIRO01().select("SELECT SQ_ATENDIMENTO, TP_ATENDIMENTO, CO_PROCEDIMENTO, TP_INFORMACAO,"
                                                   " DT_SAIDA, CO_MOTIVO_SAIDA FROM TB_ATENDIMENTO WHERE DT_CMPT = :C"
                                                   " ORDER BY SQ_ATENDIMENTO",
                                                   {{"C", competencia}})) {
            QStringList v;
            for (int i = 0; i < l.size(); ++i)
                v << (l.at(i).isNull() ? QStringLiteral("-") : l.at(i).toString().trimmed());
            r << v.join(u'|');
        }
        // Commits the transaction the select used, so the check holds nothing open across the next
        // import.
        dm.QIRO01().transaction().commit();
        return r;
    }

    QTemporaryDir pasta;
    // The set's only row in 03/2024: record 2, individual, TP_INFORMACAO "D", no exit date or
    // reason. Every refusal must leave exactly this list.
    const QStringList antes{"2|I|0310010039|D|-|-"};
};

} // namespace

TEST_F(ImportacaoVyxTeste, ONomeDoArquivoEConferidoAntesDeApagarQualquerCoisa)
{
    const QStringList conteudo = linhas({individual("000000000002", "Maria")});
    struct Caso
    {
        QString nome;
        ResultadoImportacaoVYX::Situacao situacao;
        QString aviso;
    };
    // A different VRAK, month 13, and a name one digit short, so that its six competence
    // characters are "20240." rather than a month. Each is refused with its own situation and
    // message.
    for (const Caso& c : {Caso{"7654321202403.VYX", ResultadoImportacaoVYX::VrakDiferente,
                               "VRAK DO ARQUIVO DIFERENTE DO VRAK CADASTRADO!"},
                          Caso{"1234567202413.VYX", ResultadoImportacaoVYX::CompetenciaInvalida,
                               "COMPETÊNCIA DO ARQUIVO INVÁLIDA!"},
                          Caso{"123456720240.VYX", ResultadoImportacaoVYX::CompetenciaInvalida,
                               "COMPETÊNCIA DO ARQUIVO INVÁLIDA!"}}) {
        SCOPED_TRACE(c.nome.toStdString());
        const ResultadoImportacaoVYX r = importar(vyx(c.nome, conteudo));
        EXPECT_EQ(r.situacao, c.situacao);
        EXPECT_EQ(ImportacaoArquivoVYX::Aviso(r).texto, c.aviso);
        EXPECT_EQ(ImportacaoArquivoVYX::Aviso(r).titulo, "AVISO");
        // Re-checked inside the loop, so a case that deleted anything is caught at once.
        EXPECT_EQ(registros(), antes);
    }
    // A blank path is refused as not given.
    EXPECT_EQ(ImportacaoArquivoVYX::Aviso(importar("  ")).texto, QString::fromUtf8("ARQUIVO NÃO INFORMADO!"));
    // A well-formed name whose file was never written is refused as not found, and the competence
    // is still unchanged.
    EXPECT_EQ(importar(QDir(pasta.path()).filePath("1234567202403.VYX")).situacao, ResultadoImportacaoVYX::NaoEncontrado);
    EXPECT_EQ(registros(), antes);
}

TEST_F(ImportacaoVyxTeste, ACompetenciaESubstituidaPeloArquivo)
{
    const ResultadoImportacaoVYX r =
        importar(vyx("1234567202403.VYX", linhas({individual("000000000002", "Maria da Silva"), consolidado()})));
    ASSERT_EQ(r.situacao, ResultadoImportacaoVYX::Concluida) << r.motivo.toStdString();
    EXPECT_EQ(ImportacaoArquivoVYX::Aviso(r).texto, "IMPORTADO COM SUCESSO!");
    EXPECT_EQ(ImportacaoArquivoVYX::Aviso(r).titulo, QString::fromUtf8("INFORMAÇÃO"));
    // The typed record is gone; an ambulatory stay without exit leaves the day it began, reason "18".
    EXPECT_EQ(registros(), (QStringList{"101|I|0301010072|I|05/03/2024|18", "102|C|0211020036|I|-|-"}));
    // The name in capitals without accents, as the program keeps and sends it.
    EXPECT_EQ(dm.QIRO01().selectValue("SELECT NO_PACIENTE FROM TB_PACIENTE WHERE NU_PRONTUARIO = '000000000002'").toString(),
              "MARIA DA SILVA");
    // Ends the read before the next query.
    dm.QIRO01().transaction().commit();
    // A .VYX import writes no TB_REMESSA history row.
    EXPECT_EQ(dm.QIRO01().selectValue("SELECT COUNT(*) FROM TB_REMESSA").toInt(), 0);
    dm.QIRO01().transaction().commit();
}

TEST_F(ImportacaoVyxTeste, UmaFalhaNoMeioDoArquivoMantemOsRegistrosAnteriores)
{
    // Three valid lines; only the middle one is damaged below.
    QStringList conteudo = linhas({individual("000000000002", "Maria"), individual("000000000005", "Joao"), consolidado()});
    QString ruim = conteudo.at(1);
    ruim.replace(17, 6, "00000X"); // the quantity
    const ResultadoImportacaoVYX lida = importar(vyx("1234567202403.VYX", {conteudo.at(0), ruim, conteudo.at(2)}));
    EXPECT_EQ(lida.situacao, ResultadoImportacaoVYX::Falhou);
    // The reason names the damaged line, 1-based, so "Linha: 2" is the second line of the file.
    EXPECT_TRUE(lida.motivo.startsWith("Linha: 2 ")) << lida.motivo.toStdString();
    EXPECT_TRUE(ImportacaoArquivoVYX::Aviso(lida).texto.startsWith("ERRO AO IMPORTAR O ARQUIVO!"));
    EXPECT_EQ(registros(), antes);

    // A patient the database refuses stops the whole import too, not only its line.
    dm.QIRO01().executeDefinition("CREATE EXCEPTION E_PACIENTE_RECUSADO 'PACIENTE RECUSADO'");
    // Names are stored in capitals, so the file's "Joao" reaches the trigger as "JOAO". The lines
    // before it pass the reading and fail only when written.
    dm.QIRO01().executeDefinition("CREATE TRIGGER T_PACIENTE_RECUSADO FOR TB_PACIENTE BEFORE INSERT OR UPDATE AS"
                                  " BEGIN IF (NEW.NO_PACIENTE = 'JOAO') THEN EXCEPTION E_PACIENTE_RECUSADO; END");
    const ResultadoImportacaoVYX gravada = importar(vyx("1234567202403.VYX", conteudo));
    EXPECT_EQ(gravada.situacao, ResultadoImportacaoVYX::Falhou);
    EXPECT_TRUE(gravada.motivo.contains("PACIENTE RECUSADO")) << gravada.motivo.toStdString();
    EXPECT_EQ(registros(), antes);
    // The file would rename patient 2 to "MARIA". The name staying "MARIA DA SILVA" shows that the
    // patient written before the refused one was undone too.
    EXPECT_EQ(dm.QIRO01().selectValue("SELECT NO_PACIENTE FROM TB_PACIENTE WHERE NU_PRONTUARIO = '000000000002'").toString(),
              "MARIA DA SILVA");
    dm.QIRO01().transaction().commit();
}

namespace {

// Another installation with the same establishment and reference tables, and no care record yet.
struct OutraInstalacao
{
    // Separate database files from the fixture's, so nothing is shared between the two
    // installations.
    TestDatabases dbs;
    TDMQIRO01 dm{dbs.folder()};

    // Returns false when the connection fails; the caller then reports UltimoErroConexao.
    bool conectar()
    {
        dm.Usuario = TestDatabases::user;
        dm.Senha = TestDatabases::password;
        dm.CaminhoBanco = dbs.files().main;
        if (!dm.ConectarBancos(dm.CaminhoBanco))
            return false;
        dm.DataConexao = QDate(2024, 6, 10);
        // Reference tables and the establishment with VRAK 1234567 are inserted so that a file
        // named for that VRAK passes the name check.
        InserirReferencias(dm.QIRO01TABS());
        dm.QIRO01().execute("INSERT INTO TB_ESTABELECIMENTO (CO_VRAK, NO_ESTABELECIMENTO, CO_MUNICIPIO)"
                            " VALUES ('1234567', 'HOSPITAL DE TESTE', '355030')");
        dm.QIRO01().transaction().commit();
        return true;
    }
};

// Reads competence 202405 through LeituraAtendimentos inside a read-only transaction, filtered by
// `condicao`.
std::vector<AtendimentoArquivo> lerCompetencia(TDMQIRO01& dm, const QString& condicao)
{
    db::Transaction t(dm.QIRO01(), db::Transaction::Access::ReadOnly);
    LeituraAtendimentos leitura(dm.QIRO01(), t, "202405", condicao);
    std::vector<AtendimentoArquivo> r;
    while (std::optional<AtendimentoArquivo> a = leitura.Proximo()) {
        // The sequence differs between the two databases, so it is zeroed to let records compare
        // field by field.
        a->sequencial = 0;
        r.push_back(*a);
    }
    return r;
}

// Fails the calling test if generation does not conclude, then returns the TXT member of the
// generated ZIP, opened with the installation's remessa password.
QByteArray gerar(TDMQIRO01& dm)
{
    GeracaoRemessa g(dm);
    const ResultadoGeracao r = g.Executar("202405");
    EXPECT_EQ(r.situacao, ResultadoGeracao::Concluida) << r.motivo.toStdString();
    const QString pasta = GeracaoRemessa::PastaCompetencia(dm.PastaSistema, "202405");
    return ArquivoCompactado::LerInteiro(QDir(pasta).filePath("1234567202405.ZIP"), "1234567202405.TXT",
                                         dm.SenhaArquivoRemessa, 1 << 20);
}

} // namespace

TEST_F(ImportacaoVyxTeste, UmaCompetenciaGeradaVoltaIgualNumaBaseNovaEGeraOMesmoArquivo)
{
    // Ambulatory, a hospital delivery with two births and a death, a generic procedure without exit
    // of a patient with few fields, and a consolidated record; all verified.
    const char* colunas = "INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO,"
                          " QT_ATENDIMENTO, CO_FONTE_REMUNERACAO, CO_OPERADORA, NU_PRONTUARIO, DT_ADMISSAO, DT_SAIDA,"
                          " CO_MODALIDADE, CO_MOTIVO_SAIDA, QT_DIAS, CO_CID_PRINCIPAL, CO_CID_SECUNDARIO, NU_CNPJ,"
                          " NU_CNPJ_FONTE_REMUNERACAO, CO_BENEFICIARIO, NU_DOCUMENTO_OBITO, NU_TISS, QT_REGISTRO_CIVIL,"
                          " DS_PROCEDIMENTO_GENERICO, TP_INFORMACAO, TP_ZYV, ST_ATENDIMENTO) VALUES ";
    // Four rows, all with ST_ATENDIMENTO '2', the state lerCompetencia and generation select here.
    for (const char* valores : {
             "(11, '202405', 'I', '0301010072', 2, '10', NULL, '000000000002', '2024-05-02', '2024-05-02', '01', '18',"
             " 0, 'A000', NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, 'D', 'S', '2')",
             "(12, '202405', 'I', '0310010039', 1, '11', '123456', '000000000005', '2024-05-03', '2024-05-09', '02', '41',"
             " 4, 'O800', 'Z000', '12345678000190', '11222333000144', 'BEN123', 'DO999', 'TISS1', 2, NULL, 'D', 'S', '2')",
             "(13, '202405', 'I', '9999999991', 1, '10', NULL, '000000000003', '2024-05-20', NULL, '02', NULL,"
             " 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 'CIRURGIA GENERICA', 'D', 'N', '2')",
             "(14, '202405', 'C', '0211020036', 7, '10', NULL, NULL, NULL, NULL, NULL, NULL,"
             " NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'D', 'S', '2')",
         })
        dm.QIRO01().execute(QString::fromLatin1(colunas) + QString::fromLatin1(valores));
    // Two civil registry rows for record 12, matching its QT_REGISTRO_CIVIL of 2.
    dm.QIRO01().execute("INSERT INTO TB_REGISTRO_CIVIL VALUES (12, '1', '11111111111')");
    dm.QIRO01().execute("INSERT INTO TB_REGISTRO_CIVIL VALUES (12, '2', '22222222222')");
    dm.QIRO01().transaction().commit();
    const std::vector<AtendimentoArquivo> originais = lerCompetencia(dm, "ST_ATENDIMENTO >= '2'");
    ASSERT_EQ(originais.size(), 4u);
    const QByteArray texto = gerar(dm);
    ASSERT_FALSE(texto.isEmpty());

    OutraInstalacao outra;
    ASSERT_TRUE(outra.conectar()) << outra.dm.UltimoErroConexao().toStdString();
    ImportacaoArquivoVYX importacao(outra.dm);
    const ResultadoImportacaoVYX r = importacao.Executar(
        QDir(GeracaoRemessa::PastaCompetencia(dm.PastaSistema, "202405")).filePath("1234567202405.VYX"));
    ASSERT_EQ(r.situacao, ResultadoImportacaoVYX::Concluida) << r.motivo.toStdString();
    EXPECT_EQ(r.lidos, 4);

    // Imported records arrive with ST_ATENDIMENTO '0', hence the different filter.
    const std::vector<AtendimentoArquivo> importados = lerCompetencia(outra.dm, "ST_ATENDIMENTO = '0'");
    ASSERT_EQ(importados.size(), originais.size());
    for (size_t i = 0; i < originais.size(); ++i)
        EXPECT_EQ(importados[i], ArquivoRemessa::Normalizar(originais[i])) << "registro " << i;

    // Marks the imported rows with the state the originals had, so the second generation selects
    // them all.
    outra.dm.QIRO01().execute("UPDATE TB_ATENDIMENTO SET ST_ATENDIMENTO = '2'");
    outra.dm.QIRO01().transaction().commit();
    // Byte-for-byte equality shows that nothing was lost or reshaped in the round trip.
    EXPECT_EQ(gerar(outra.dm), texto);
}

// A .VYX file cut short, saved by another editor or damaged. A file that is still whole replaces
// the competence whatever its line ends; any other is refused naming the line, and the competence
// keeps its records.
TEST_F(ImportacaoVyxTeste, UmArquivoDanificadoNaoApagaACompetencia)
{
    const QStringList validas = linhas({individual("000000000002", "Maria"), individual("000000000005", "Joao"), consolidado()});
    // The reference bytes each damage below is applied to.
    const QByteArray valido = LinhasWindows1252(validas);
    const QString nome = "1234567202403.VYX";
    using R = ResultadoImportacaoVYX;
    struct Caso
    {
        const char* nome;
        QByteArray conteudo;
        R::Situacao situacao;
        QString motivo;
        int registros = 0;
    };
    const std::vector<Caso> casos{
        {"só CR no fim das linhas", Dano::SoCr(valido), R::Concluida, "", 3},
        {"só LF no fim das linhas", Dano::SoLf(valido), R::Concluida, "", 3},
        {"marca UTF-8", Dano::ComMarcaUtf8(valido), R::Concluida, "", 3},
        {"sem os brancos da descrição genérica", LinhasWindows1252({validas[0].trimmed(), validas[1], validas[2]}), R::Concluida, "", 3},
        {"um individual repetido", valido + LinhasWindows1252({validas[0]}), R::Concluida, "", 4},
        {"vazio", "", R::Vazio, ""},
        {"só linhas em branco", "\r\n  \r\n", R::Vazio, ""},
        {"cortado no meio da última linha", Dano::CortadoNoMeio(valido), R::Falhou,
         "Linha: 3 LINHA MENOR QUE O LAYOUT: 15 CARACTERES, ESPERADOS 31"},
        {"declarações de nascido vivo cortadas", LinhasWindows1252({validas[0].left(450)}), R::Falhou,
         "Linha: 1 LINHA MENOR QUE O LAYOUT: 450 CARACTERES, ESPERADOS 500"},
        {"um NUL na competência", Dano::Trocado(valido, 3, '\0'), R::Falhou,
         QString::fromUtf8("Linha: 1 LINHA EM CODIFICAÇÃO DIFERENTE DE WINDOWS-1252 (ANSI)")},
        {"uma competência que não é um mês", LinhasWindows1252({QString(validas[2]).replace(1, 6, "202413")}), R::Falhou,
         QString::fromUtf8("Linha: 1 COMPETÊNCIA INVÁLIDA: \"202413\"")},
        {"um tipo que não existe", LinhasWindows1252({QString(validas[2]).replace(0, 1, "X")}), R::Falhou,
         QString::fromUtf8("Linha: 1 TIPO DE ATENDIMENTO INVÁLIDO: \"X\"")},
        {"um consolidado repetido", valido + LinhasWindows1252({validas[2]}), R::Falhou,
         "Linhas: 3 e 4 ATENDIMENTO CONSOLIDADO DUPLICADO: PROCEDIMENTO 0211020036, FONTE 10, OPERADORA 000000"},
        {"uma linha muito maior que o leiaute", valido + QByteArray(2000, '1') + "\r\n", R::Falhou,
         "Linha: 4 LINHA MAIOR QUE O LAYOUT: MAIS DE 1200 CARACTERES"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts with no file under the name.
        QFile::remove(QDir(pasta.path()).filePath(nome));
        const ResultadoImportacaoVYX r = importar(escrever(nome, c.conteudo));
        EXPECT_EQ(r.situacao, c.situacao) << r.motivo.toStdString();
        EXPECT_EQ(r.motivo, c.motivo);
        // After a concluded case, the original row 2 is put back so the next case's comparison
        // with `antes` still holds.
        if (c.situacao == R::Concluida) {
            EXPECT_EQ(registros().size(), c.registros);
            dm.QIRO01().execute("DELETE FROM TB_ATENDIMENTO WHERE DT_CMPT = '202403'");
            dm.QIRO01().execute("INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO,"
                                " QT_ATENDIMENTO, NU_PRONTUARIO, TP_INFORMACAO, TP_ZYV, ST_ATENDIMENTO) VALUES"
                                " (2, '202403', 'I', '0310010039', 1, '000000000002', 'D', 'S', '0')");
            dm.QIRO01().transaction().commit();
        } else {
            EXPECT_EQ(registros(), antes);
        }
    }
    // An existing but empty file gets the empty-file message.
    EXPECT_EQ(ImportacaoArquivoVYX::Aviso(importar(escrever(nome, ""))).texto, "ARQUIVO VAZIO!");
    QFile::remove(QDir(pasta.path()).filePath(nome));
    // A FIFO under the valid name is refused by its file type, and the competence is kept.
    const ResultadoImportacaoVYX fifo = importar(Dano::CriarFifo(QDir(pasta.path()).filePath(nome)));
    EXPECT_EQ(fifo.motivo, QString::fromUtf8("O CAMINHO INFORMADO NÃO É UM ARQUIVO COMUM."));
    EXPECT_EQ(registros(), antes);
}
