/*
 * Exercises ImportacaoRemessa on production text files in the remessa layout, given plain or
 * inside a ZIP. Every line is checked first, and only a file with no error writes attendances,
 * patients, civil registry rows, a TB_REMESSA history row and a protocol file. Each error becomes
 * a numbered block in `log` after two fixed opening lines, and no row of the file remains. `linha`
 * builds a valid individual line and overwrites columns at 1-based positions, `consolidado` builds
 * type C lines, and the importer's clock is fixed through `Agora` so history dates and protocol
 * names are predictable.
 */
#include "care/Referencias.h"
#include "submission/ArquivoCompactado.h"
#include "support/ArquivosTeste.h"
#include "support/QtPrinters.h"
#include "submission/ImportacaoRemessa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <zip.h>

namespace {

// The row of 73 asterisks that closes each error block in the log.
const QString kAsteriscos(73, u'*');

// A line of the remessa layout: a valid ambulatory record of 03/2024 of patient 000000000002,
// with the columns of `campos` (1-based position, text) written over it.
QString linha(std::initializer_list<std::pair<int, QString>> campos = {}, const QString& tipo = QStringLiteral("I"))
{
    // 609 blanks; any column the base or `campos` leaves alone stays blank.
    QString l(609, u' ');
    // Overwrites exactly as many characters as the value has, from the 1-based column. For
    // example, {25, "000001"} replaces characters 24 to 29 of the string.
    const auto por = [&l](int posicao, const QString& valor) { l.replace(posicao - 1, valor.size(), valor); };
    for (const auto& [p, v] : std::initializer_list<std::pair<int, QString>>{
             {1, "202403"}, {7, "1234567"}, {15, "0301010072"}, {25, "000001"}, {31, "10"}, {33, "000000"},
             {39, "05032024"}, {47, "00000000"}, {55, "01"}, {57, "00"}, {61, "Z000"}, {69, "00000000000000"},
             {83, "00000000000000"}, {179, "000000000002"}, {191, "898000000000001"}, {206, "maria da silva"},
             {276, "10051990"}, {284, "F"}, {285, "RUA DAS FLORES"}, {310, "10"}, {315, "APTO 1"}, {330, "01001000"},
             {338, "355030"}, {344, "SP"}, {346, "0"}, {507, "000"}})
        por(p, v);
    // The type goes in after the base and before `campos`, so a case can still overwrite column 14
    // itself.
    por(14, tipo);
    for (const auto& [p, v] : campos)
        por(p, v);
    return l;
}

// An archive as other systems make it: the text file, compressed, without a password.
void zipSemSenha(const QString& zip, const QString& arquivo)
{
    int erro = 0;
    // ZIP_TRUNCATE discards any archive already at that path.
    zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    ASSERT_NE(z, nullptr);
    // Offset 0 and length -1 take the whole file as the member's data.
    zip_source_t* origem = zip_source_file(z, QFile::encodeName(arquivo).constData(), 0, -1);
    ASSERT_NE(origem, nullptr);
    // The member is stored under the bare file name, flagged as UTF-8, and without encryption.
    ASSERT_GE(zip_file_add(z, QFileInfo(arquivo).fileName().toUtf8().constData(), origem, ZIP_FL_ENC_UTF_8), 0);
    // The archive is only written out on zip_close; a non-zero result fails the test.
    ASSERT_EQ(zip_close(z), 0);
}

QString consolidado(const QString& competencia, const QString& fonte, const QString& quantidade = "000007",
                    const QString& operadora = "000000")
{
    // 6 + 18 + 6 + 2 + 6 = 38 characters: competence, VRAK, type C at column 14, procedure,
    // quantity, source and operator. This matches "ESPERADOS 38" in the damaged-file test.
    return competencia + "1234567C0301010072" + quantidade + fonte + operadora;
}

class ImportacaoRemessaTeste : public ReferenciasTeste
{
protected:
    void SetUp() override
    {
        ReferenciasTeste::SetUp();
        if (HasFatalFailure())
            return;
        // The competence starts empty; new keys never meet the set's own.
        dm.QIRO01().execute("DELETE FROM TB_ATENDIMENTO WHERE DT_CMPT = '202403'");
        dm.QIRO01().transaction().commit();
        dm.QIRO01().executeDefinition("SET GENERATOR GEN_ATENDIMENTO_SEQ TO 100");
    }

    // Each line encoded as Windows-1252 and followed by CRLF, the last one included. An empty list
    // yields an empty file.
    QString arquivo(const QStringList& linhas, const QString& nome = "REMESSA.txt")
    {
        const QString caminho = QDir(pasta.path()).filePath(nome);
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        QStringEncoder para1252("windows-1252");
        for (const QString& l : linhas)
            f.write(QByteArray(para1252(l)) + "\r\n");
        return caminho;
    }

    ResultadoImportacaoRemessa importar(const QString& caminho)
    {
        ImportacaoRemessa i(dm);
        // Every timestamp the importer takes comes from `agora`.
        i.Agora = [this] { return agora; };
        return i.Executar(caminho);
    }

    QStringList colunas(const QString& sql)
    {
        QStringList r;
        for (const db::Row& l : dm.QIRO01().select(sql)) {
            QStringList valores;
            for (int i = 0; i < l.size(); ++i)
                valores << (l.at(i).isNull() ? QStringLiteral("-") : l.at(i).toString().trimmed());
            r << valores.join(u'|');
        }
        dm.QIRO01().transaction().commit();
        return r;
    }
    // An empty result yields 0, since value(0) gives an empty string.
    qint64 contar(const QString& sql) { return colunas(sql).value(0).toLongLong(); }

    // The blocks of the log, without its two opening lines.
    static QStringList blocos(const ResultadoImportacaoRemessa& r) { return r.log.mid(2); }

    QTemporaryDir pasta;
    // Appears in the protocol file name as 10042024_091500 and as DT_REMESSA.
    QDateTime agora{QDate(2024, 4, 10), QTime(9, 15, 0)};
};

} // namespace

TEST_F(ImportacaoRemessaTeste, CadaVerificacaoDeixaSeuBlocoNumeradoComALinha)
{
    struct Caso
    {
        const char* nome;
        QStringList linhas;
        QStringList blocos;
    };
    const QString nome = " Nome do Paciente: MARIA DA SILVA";
    const QString procedimento = " Procedimento: 0301010072";
    // Each case fails one check, and the expected blocks show which fields that check prints. An
    // unknown type gives two blocks from the same line. The blank first line still counts in the
    // numbering, and the next line is reported as a different competence.
    const Caso casos[] = {
        {"tipo desconhecido, tratado como individual sem prontuário: dois blocos da mesma linha",
         {linha({}, "X")},
         {" ERRO 1 Linha: 1", " Tipo Atendimento: X", " Nome do Paciente: ", " MSG: TIPO DE ATENDIMENTO INVÁLIDO", kAsteriscos,
          " ERRO 2 Linha: 1", " Prontuário:  Competência: 202403", " Nome do Paciente: ", " MSG: PRONTUÁRIO NÃO INFORMADO",
          kAsteriscos}},
        {"vrak de outro estabelecimento",
         {linha({{7, "7654321"}})},
         {" ERRO 1 Linha: 1", " VRAK: 7654321", procedimento, nome, " MSG: VRAK DIFERENTE DO CADASTRO", kAsteriscos}},
        {"competência diferente da primeira linha",
         {linha(), linha({{1, "202404"}})},
         {" ERRO 1 Linha: 2", " Competência: 202404", procedimento, nome, " MSG: COMPETÊNCIAS DIFERENTES NO ARQUIVO",
          kAsteriscos}},
        {"competência inválida",
         {linha({{1, "202413"}})},
         {" ERRO 1 Linha: 1", " Competência:  202413", procedimento, nome, " MSG: COMPETÊNCIA INVÁLIDA", kAsteriscos}},
        {"procedimento em branco",
         {linha({{15, "          "}})},
         {" ERRO 1 Linha: 1", " Competência: 202403", " Procedimento: 0000000000", nome, " MSG: PROCEDIMENTO NÃO INFORMADO",
          kAsteriscos}},
        {"quantidade zero",
         {linha({{25, "000000"}})},
         {" ERRO 1 Linha: 1", procedimento + " Competência:  202403 Quantidade:   000000", nome, " MSG: QUANTIDADE INVÁLIDA",
          kAsteriscos}},
        {"admissão não informada",
         {linha({{39, "00000000"}})},
         {" ERRO 1 Linha: 1", " Prontuário: 000000000002 Competência: 202403", nome, " MSG: DATA ADMISSAO NÃO INFORMADA",
          kAsteriscos}},
        {"dias de UTI com letra",
         {linha({{507, "0A5"}})},
         {" ERRO 1 Linha: 1", " Coluna 507 Diferente do layout. Permitido Somente números!", " MSG: Quantidade de Dias da UTI",
          kAsteriscos}},
        {"prontuário zerado",
         {linha({{179, "000000000000"}})},
         {" ERRO 1 Linha: 1", " Prontuário: 000000000000 Competência: 202403", nome, " MSG: PRONTUÁRIO NÃO INFORMADO",
          kAsteriscos}},
        {"consolidado antes de 07/2012 com fonte",
         {consolidado("201206", "01")},
         {" ERRO 1 Linha: 1", procedimento + " Competência:  201206 Quantidade:   000007",
          " MSG: 01-Fonte Remuneração preenchida. Período anteriror à 07/2012", kAsteriscos}},
        {"data que não existe",
         {linha({{39, "31022024"}})},
         {" ERRO 1 Linha: 1", " Prontuário: 000000000002 Competência: 202403", nome, " MSG: DATA INVÁLIDA: 31022024",
          kAsteriscos}},
        {"primeira linha em branco: nenhuma competência de referência",
         {"", linha(), consolidado("202413", "10")},
         {" ERRO 1 Linha: 2", " Competência: 202403", procedimento, nome, " MSG: COMPETÊNCIAS DIFERENTES NO ARQUIVO",
          kAsteriscos, " ERRO 2 Linha: 3", " Competência:  202413", procedimento, " Nome do Paciente: ",
          " MSG: COMPETÊNCIA INVÁLIDA", kAsteriscos}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const ResultadoImportacaoRemessa r = importar(arquivo(c.linhas));
        EXPECT_EQ(r.situacao, ResultadoImportacaoRemessa::ComErro);
        ASSERT_GE(r.log.size(), 2);
        // The two opening lines come before every error block.
        EXPECT_EQ(r.log.mid(0, 2),
                  (QStringList{" OBS: Para melhor visualização, utilize o Bloco de Notas.", " "}));
        EXPECT_EQ(blocos(r), c.blocos);
        EXPECT_EQ(ImportacaoRemessa::Aviso(r).texto, QString::fromUtf8("ARQUIVO COM ERRO! DEVERÁ SER CORRIGIDO!"));
        EXPECT_EQ(ImportacaoRemessa::Aviso(r).titulo, "ERRO");
    }
    // None of the refused files left attendances or history.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE DT_CMPT = '202403'"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_REMESSA"), 0);

    // Before 07/2012 a consolidated record without payment source is accepted.
    const ResultadoImportacaoRemessa semFonte = importar(arquivo({consolidado("201206", "00")}));
    EXPECT_EQ(semFonte.situacao, ResultadoImportacaoRemessa::Concluida) << semFonte.motivo.toStdString();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE DT_CMPT = '201206'"), 1);
}

TEST_F(ImportacaoRemessaTeste, GravaOsAtendimentosOHistoricoEOProtocolo)
{
    // Ambulatory without exit; hospital delivery with two births and a death reason; consolidated
    // before 07/2012 with source "00" (accepted) and one of the competence.
    const QStringList linhas{
        linha(),
        linha({{15, "0310010039"}, {39, "01032024"}, {47, "04032024"}, {55, "02"}, {57, "41"}, {61, "O800"},
               {97, "12.345-6"}, {127, "DO123"}, {179, "000000000009"}, {191, "000000000000000"}, {206, QString("Joana d'Arc").leftJustified(70)},
               {310, "00000"}, {346, "2"}, {347, "11111111111"}, {379, "22222222222"}, {507, "003"}}),
        consolidado("202403", "01", "000004", "123456"),
    };
    const ResultadoImportacaoRemessa r = importar(arquivo(linhas));
    ASSERT_EQ(r.situacao, ResultadoImportacaoRemessa::Concluida) << r.motivo.toStdString();
    EXPECT_EQ(r.numero, "1234567202403");
    EXPECT_EQ(r.lidos, 3);

    // The first line's zero exit date is stored as the admission date with reason 18. Every row
    // has ST_ATENDIMENTO '0' and TP_INFORMACAO "I", and the consolidated row carries no patient
    // fields.
    EXPECT_EQ(colunas("SELECT TP_ATENDIMENTO, CO_PROCEDIMENTO, QT_ATENDIMENTO, CO_FONTE_REMUNERACAO, CO_OPERADORA,"
                      " DT_ADMISSAO, DT_SAIDA, CO_MODALIDADE, CO_MOTIVO_SAIDA, QT_DIAS, CO_CID_PRINCIPAL, NU_CNPJ,"
                      " CO_BENEFICIARIO, NU_DOCUMENTO_OBITO, NU_PRONTUARIO, QT_REGISTRO_CIVIL, TP_ZYV, ST_ATENDIMENTO,"
                      " TP_INFORMACAO FROM TB_ATENDIMENTO WHERE DT_CMPT = '202403' ORDER BY SQ_ATENDIMENTO"),
              (QStringList{
                  "I|0301010072|1|10|-|05/03/2024|05/03/2024|01|18|0|Z000|-|-|-|000000000002|0|S|0|I",
                  "I|0310010039|1|10|-|01/03/2024|04/03/2024|02|41|3|O800|-|123456|DO123|000000000009|2|S|0|I",
                  "C|0301010072|4|01|123456|-|-|-|-|-|-|-|-|-|-|-|S|0|I",
              }));
    EXPECT_EQ(colunas("SELECT SQ_REGISTRO, NU_DNV FROM TB_REGISTRO_CIVIL ORDER BY SQ_REGISTRO"),
              (QStringList{"1|11111111111", "2|22222222222"}));
    EXPECT_EQ(colunas("SELECT NU_QEV, NO_PACIENTE, DT_NASCIMENTO, NU_LOGRADOURO, DS_COMPLEMENTO FROM TB_PACIENTE"
                      " WHERE NU_PRONTUARIO = '000000000009'"),
              QStringList{"-|JOANA D'ARC|10/05/1990|-|APTO 1"});

    ASSERT_TRUE(r.remessa.has_value());
    // The totals follow from the lines: one ambulatory, one hospital and one consolidated record,
    // whose quantity 4 counts as 4 attendances. The total is 1 + 1 + 4 = 6, with 3 lines read and
    // 3 inserted.
    EXPECT_EQ(colunas("SELECT TP_REMESSA, NU_REMESSA, DT_CMPT, DT_REMESSA, QT_ATENDIMENTO_AMBULATORIAL,"
                      " QT_PROCEDIMENTO_AMBULATORIAL, QT_ATENDIMENTO_HOSPITAL, QT_REGISTRO_CONSOLIDADO,"
                      " QT_ATENDIMENTO_CONSOLIDADO, QT_TOTAL_ATENDIMENTO, QT_REGISTRO_LIDO, QT_REGISTRO_INSERIDO, ST_REMESSA"
                      " FROM TB_REMESSA"),
              QStringList{"I|1234567202403|202403|10/04/2024|1|1|1|1|4|6|3|3|1"});
    EXPECT_TRUE(r.erroProtocolo.isEmpty()) << r.erroProtocolo.toStdString();
    EXPECT_TRUE(QFile::exists(r.protocolo));
    // The name ends with the fixed clock as ddMMyyyy_HHmmss.
    EXPECT_TRUE(QFileInfo(r.protocolo).fileName().startsWith("PROTOCOLO_IMP_2033_10042024_091500"));
    EXPECT_EQ(QFileInfo(r.protocolo).dir().dirName(), "PROTOCOLO");

    // The same file again replaces what it matches: one copy of each record, two history rows.
    const ResultadoImportacaoRemessa outra = importar(arquivo(linhas));
    ASSERT_EQ(outra.situacao, ResultadoImportacaoRemessa::Concluida) << outra.motivo.toStdString();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE DT_CMPT = '202403'"), 3);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_REGISTRO_CIVIL"), 2);
    EXPECT_EQ(colunas("SELECT HR_REMESSA FROM TB_REMESSA ORDER BY HR_REMESSA").size(), 2);
}

TEST_F(ImportacaoRemessaTeste, UmaLinhaRecusadaEntreMuitasNaoDeixaNada)
{
    QStringList linhas;
    for (int i = 1; i <= 100; ++i)
        linhas << linha({{179, QString::number(i).rightJustified(12, u'0')}, {25, i == 57 ? "00000X" : "000001"}});
    const ResultadoImportacaoRemessa r = importar(arquivo(linhas));
    ASSERT_EQ(r.situacao, ResultadoImportacaoRemessa::ComErro);
    EXPECT_EQ(r.log.at(2), " ERRO 1 Linha: 57");
    // One five-line block: the 99 valid lines add nothing to the log.
    EXPECT_EQ(r.log.size(), 2 + 5);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE DT_CMPT = '202403'"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_PACIENTE WHERE NU_PRONTUARIO = '000000000001'"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_REMESSA"), 0);
}

TEST_F(ImportacaoRemessaTeste, UmPacienteQueNaoSeGravaEntraNoLogENadaFica)
{
    dm.QIRO01().executeDefinition("CREATE EXCEPTION E_PACIENTE_RECUSADO 'PACIENTE RECUSADO'");
    dm.QIRO01().executeDefinition("CREATE TRIGGER T_PACIENTE_RECUSADO FOR TB_PACIENTE BEFORE INSERT OR UPDATE AS"
                                  " BEGIN IF (NEW.NO_PACIENTE = 'RECUSADO') THEN EXCEPTION E_PACIENTE_RECUSADO; END");
    const ResultadoImportacaoRemessa r =
        importar(arquivo({linha(), linha({{179, "000000000008"}, {206, QString("recusado").leftJustified(70)}}), linha({{179, "000000000007"}})}));
    ASSERT_EQ(r.situacao, ResultadoImportacaoRemessa::ComErro);
    ASSERT_EQ(r.log.size(), 2 + 5);
    EXPECT_EQ(r.log.at(2), " ERRO 1 Linha: 2");
    EXPECT_EQ(r.log.at(3), QString::fromUtf8(" Prontuário: 000000000008 Competência: 202403"));
    EXPECT_TRUE(r.log.at(5).startsWith(" MSG: ERRO AO GRAVAR O PACIENTE: ")) << r.log.at(5).toStdString();
    EXPECT_TRUE(r.log.at(5).contains("PACIENTE RECUSADO"));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE DT_CMPT = '202403'"), 0);
    // Neither the refused patient nor the one after it stays.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_PACIENTE WHERE NU_PRONTUARIO IN ('000000000007', '000000000008')"), 0);
}

TEST_F(ImportacaoRemessaTeste, OArquivoDentroDoZipESaiNumaPastaPropriaEUmZipCifradoOuDanificadoERecusado)
{
    const QString texto = arquivo({linha()}, "PRODUCAO.txt");
    const QString zip = QDir(pasta.path()).filePath("PRODUCAO.ZIP");
    zipSemSenha(zip, texto);
    // The text is removed, so the rows can only come from the archive.
    QFile::remove(texto);

    const ResultadoImportacaoRemessa r = importar(zip);
    ASSERT_EQ(r.situacao, ResultadoImportacaoRemessa::Concluida) << r.motivo.toStdString();
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE DT_CMPT = '202403'"), 1);
    // Nothing was written beside the user's archive.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{"PRODUCAO.ZIP"});

    const QString cifrado = QDir(pasta.path()).filePath("CIFRADO.zip");
    // A password-protected member cannot be opened by the importer and is refused as not
    // extracted.
    ArquivoCompactado::Criar(cifrado, arquivo({linha()}, "CIFRADO.txt"), "segredo");
    const ResultadoImportacaoRemessa c = importar(cifrado);
    EXPECT_EQ(c.situacao, ResultadoImportacaoRemessa::NaoDescompactado);
    EXPECT_FALSE(c.motivo.isEmpty());
    EXPECT_TRUE(ImportacaoRemessa::Aviso(c).texto.startsWith("NÃO FOI POSSÍVEL DESCOMPACTAR O ARQUIVO!"));

    // A text file named .ZIP is refused the same way, by its content rather than its name.
    const QString danificado = arquivo({"isto não é um zip"}, "DANIFICADO.ZIP");
    EXPECT_EQ(importar(danificado).situacao, ResultadoImportacaoRemessa::NaoDescompactado);
    EXPECT_TRUE(QFile::exists(QDir(pasta.path()).filePath("CIFRADO.txt"))); // the user's files stay

    EXPECT_EQ(importar(" ").situacao, ResultadoImportacaoRemessa::ArquivoNaoInformado);
    const ResultadoImportacaoRemessa ausente = importar(QDir(pasta.path()).filePath("NENHUM.txt"));
    EXPECT_EQ(ImportacaoRemessa::Aviso(ausente).texto,
              QString::fromUtf8("ARQUIVO NÃO ENCONTRADO!\r\nVERIFIQUE SE O CAMINHO INDICADO ESTÁ CORRETO!"));
    const ResultadoImportacaoRemessa vazio = importar(arquivo({}, "VAZIO.txt"));
    EXPECT_EQ(ImportacaoRemessa::Aviso(vazio).texto, "ARQUIVO VAZIO!");
    EXPECT_EQ(ImportacaoRemessa::Aviso(vazio).titulo, QString::fromUtf8("ATENÇÃO"));
    // Only the one concluded import left a history row; none of the refused ones wrote one.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_REMESSA"), 1);
}

TEST_F(ImportacaoRemessaTeste, OLogSalvoEWindows1252ComCrLf)
{
    const QString destino = QDir(pasta.path()).filePath("log.txt");
    ASSERT_TRUE(ImportacaoRemessa::SalvarLog({" OBS: Para melhor visualização", " MSG: PRONTUÁRIO"}, destino));
    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each accented character is saved as a single Windows-1252 byte, and every line ends in CRLF,
    // the last one included.
    EXPECT_EQ(f.readAll(), QByteArray(" OBS: Para melhor visualiza\xE7\xE3o\r\n MSG: PRONTU\xC1RIO\r\n"));
}

// A production file cut short, saved by another editor or damaged. A file that is still whole loads
// whole, whatever its line ends; a damaged line enters the error log and nothing of the file stays;
// a file without a line, or one that is no file at all, is refused before anything is read.
TEST_F(ImportacaoRemessaTeste, UmArquivoDanificadoNaoDeixaNadaNemHistorico)
{
    const QStringList linhas{consolidado("202403", "10"), linha({{179, "000000000009"}}), linha()};
    const QByteArray valido = LinhasWindows1252(linhas);
    // The third line cut to 509 characters, the length the layout message treats as complete.
    const QByteArray semDescricao = LinhasWindows1252({linhas[0], linhas[1], linhas[2].left(509)});
    using R = ResultadoImportacaoRemessa;
    struct Caso
    {
        const char* nome;
        std::function<QString()> arquivo;
        R::Situacao situacao;
        QString motivo; // of the refusal, or the detail of the log's block
        qint64 registros = 0;
    };
    // Writes nothing until the case runs, so the file is created after the previous case's folder
    // was recreated.
    const auto bytes = [this](const QByteArray& conteudo) {
        return [this, conteudo] {
            const QString caminho = QDir(pasta.path()).filePath("REMESSA.txt");
            QFile f(caminho);
            f.open(QIODevice::WriteOnly);
            f.write(conteudo);
            return caminho;
        };
    };
    const QString foraDoLayout = " MSG: LINHA FORA DO LAYOUT";
    // Complete files load all three lines. A short or oversized line, or a NUL, becomes a log
    // block with the length or encoding detail. A FIFO or an oversized ZIP member is refused
    // before any line is read.
    const std::vector<Caso> casos{
        {"só CR no fim das linhas", bytes(Dano::SoCr(valido)), R::Concluida, "", 3},
        {"só LF no fim das linhas", bytes(Dano::SoLf(valido)), R::Concluida, "", 3},
        {"marca UTF-8", bytes(Dano::ComMarcaUtf8(valido)), R::Concluida, "", 3},
        {"sem os brancos da descrição genérica", bytes(semDescricao), R::Concluida, "", 3},
        {"vazio", bytes(""), R::Vazio, ""},
        {"só linhas em branco", bytes("\r\n   \r\n\r\n"), R::Vazio, ""},
        {"cortado no meio da última linha", bytes(Dano::CortadoNoMeio(valido)), R::ComErro,
         " LINHA MENOR QUE O LAYOUT: 304 CARACTERES, ESPERADOS 509"},
        {"operadora cortada", bytes(LinhasWindows1252({linhas[0].left(35)})), R::ComErro,
         " LINHA MENOR QUE O LAYOUT: 35 CARACTERES, ESPERADOS 38"},
        {"um NUL na competência", bytes(Dano::Trocado(valido, valido.lastIndexOf("202403") + 3, '\0')), R::ComErro,
         QString::fromUtf8(" LINHA EM CODIFICAÇÃO DIFERENTE DE WINDOWS-1252 (ANSI)")},
        {"uma linha muito maior que o leiaute", bytes(valido + QByteArray(2000, '1') + "\r\n"), R::ComErro,
         " LINHA MAIOR QUE O LAYOUT: MAIS DE 1218 CARACTERES"},
        {"um FIFO", [this] { return Dano::CriarFifo(QDir(pasta.path()).filePath("FIFO.txt")); }, R::Falhou,
         QString::fromUtf8("O CAMINHO INFORMADO NÃO É UM ARQUIVO COMUM.")},
        {"uma bomba ZIP", [this] {
             const QString zip = QDir(pasta.path()).filePath("BOMBA.ZIP");
             Dano::CriarZipBomba(zip, "BOMBA.txt");
             return zip;
         },
         R::NaoDescompactado, QString::fromUtf8("O ARQUIVO ZIP ESTÁ DANIFICADO: O MEMBRO É GRANDE DEMAIS PARA SER UM ARQUIVO VERDADEIRO.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const ResultadoImportacaoRemessa r = importar(c.arquivo());
        EXPECT_EQ(r.situacao, c.situacao) << r.motivo.toStdString();
        if (c.situacao == R::ComErro) {
            // A damaged line gives one four-line block: header, detail, "LINHA FORA DO LAYOUT" and
            // asterisks, so indexes 3 and 4 hold the detail and the layout message.
            ASSERT_EQ(r.log.size(), 2 + 4);
            EXPECT_EQ(r.log.mid(3, 2), (QStringList{c.motivo, foraDoLayout}));
        } else {
            EXPECT_EQ(r.motivo, c.motivo);
        }
        EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE DT_CMPT = '202403'"), c.registros);
        // A history row exists only when records stayed.
        EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_REMESSA"), c.registros > 0 ? 1 : 0);
        dm.QIRO01().execute("DELETE FROM TB_ATENDIMENTO WHERE DT_CMPT = '202403'");
        dm.QIRO01().execute("DELETE FROM TB_REMESSA");
        dm.QIRO01().transaction().commit();
        // Recreating the folder removes the case's file, FIFO or archive before the next case.
        QDir(pasta.path()).removeRecursively();
        QDir().mkpath(pasta.path());
    }
}
