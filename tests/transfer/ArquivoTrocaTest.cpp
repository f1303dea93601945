/*
 * Tests the exchange-file writer and reader. Records are written through GravadorArquivoTroca into
 * a QBuffer, decoded as Windows-1252, and checked at fixed 1-based column positions; single lines
 * are also read back into records and compared with the originals. A record that does not fit must
 * add none of its bytes to the output and must name the field at fault. The reader must refuse a
 * whole file and name the line at fault.
 */
#include "support/QtPrinters.h"
#include "transfer/ArquivoTroca.h"
#include "rules/UFuncoes.h"

#include <QBuffer>
#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace ArquivoTroca;

namespace {

// A childbirth with every column filled, its patient's name accented.
AtendimentoArquivo parto()
{
    AtendimentoArquivo a;
    a.sequencial = 7;
    a.competencia = "202403";
    a.tipo = "I";
    a.procedimento = "0310010039";
    a.quantidade = 1;
    a.fonte = "10";
    a.admissao = QDate(2024, 3, 1);
    a.saida = QDate(2024, 3, 3);
    a.modalidade = "02";
    a.motivoSaida = "12";
    a.diasUti = 2;
    a.cidPrincipal = "O800";
    a.cnpj = "12345678000195";
    a.beneficiario = "BEN1";
    a.documentoObito = "123";
    a.tiss = "TISS9";
    a.prontuario = "000000000002";
    a.registrosCivis = 5;
    // Five DNV numbers to match registrosCivis = 5; each fills a 32-character slot starting at
    // position 345, as the case there checks.
    a.dnvs = QStringList{"11", "22", "33", "44", "55"};
    a.descricaoGenerico = "DESCRIÇÃO";
    PacienteArquivo p;
    p.qev = "898000000000001";
    // The apostrophe and the accented letters check that the single-byte code page keeps one
    // position per letter.
    p.nome = "JOÃO D'ÁVILA";
    p.nascimento = QDate(1990, 5, 10);
    p.sexo = "M";
    p.logradouro = "RUA SÃO JOÃO";
    p.numero = "10";
    p.cep = "01001000";
    p.municipio = "355030";
    p.uf = "SP";
    a.paciente = p;
    return a;
}

// After a dated record: no dates, no patient row, no declarations.
AtendimentoArquivo semPaciente()
{
    AtendimentoArquivo a;
    a.sequencial = 8;
    a.competencia = "202403";
    a.tipo = "I";
    a.procedimento = "0301010072";
    a.quantidade = 2;
    a.prontuario = "000000000099";
    // Explicit zeros, so the second line shows how zero counts are written next to texts that are
    // left empty.
    a.registrosCivis = 0;
    a.diasUti = 0;
    return a;
}

// Concluir runs only when `escrever` returned true, because of the short-circuit; `erro` then gets
// the writer's message on failure and an empty text on success.
QByteArray gravar(const std::function<bool(GravadorArquivoTroca&)>& escrever, QString* erro = nullptr)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    GravadorArquivoTroca g(buffer);
    const bool ok = escrever(g) && g.Concluir();
    if (erro)
        *erro = ok ? QString() : g.errorString();
    return bytes;
}

// Decodes the way the files are written, one byte per character, so byte offsets and text
// positions agree.
QString de1252(const QByteArray& bytes)
{
    return QStringDecoder("windows-1252").decode(bytes);
}

} // namespace

TEST(ArquivoTroca, LinhasIndividuaisNasPosicoesDoLayout)
{
    const QByteArray bytes = gravar([](GravadorArquivoTroca& g) {
        return g.Atendimento(parto(), "1234567") && g.Atendimento(semPaciente(), "1234567");
    });
    // Two lines, each LarguraIndividual characters plus CR LF, and nothing after them.
    ASSERT_EQ(bytes.size(), 2 * (LarguraIndividual + 2));
    EXPECT_EQ(bytes.mid(LarguraIndividual, 2), "\r\n");
    // Offset 203 is where the name starts: the patient block begins at 1-based position 189 with
    // its 15-character qev, so 188 + 15 = 203.
    EXPECT_EQ(bytes.mid(203, 4), "JO\xC3O"); // Windows-1252, one byte a letter
    const QString texto = de1252(bytes);
    const QString primeira = texto.left(LarguraIndividual);
    // The second line starts after the first line's width plus its two CR LF bytes.
    const QString segunda = texto.mid(LarguraIndividual + 2, LarguraIndividual);

    struct Caso
    {
        const QString& linha;
        int posicao;
        QString esperado;
    };
    // The first case reads type I, the 7-character establishment, competence 202403, the 10-digit
    // procedure, quantity 1 as 001 and source 10, then zeros; on the second line, quantity 2 and
    // an empty source come out as 002 and 00.
    const Caso casos[] = {
        {primeira, 1, "I1234567202403031001003900110000000"},
        {primeira, 36, "20240301202403030212002O800    1234567800019500000000000000BEN1"},
        {primeira, 125, QString(29, u' ') + "123" + "TISS9" + QString(15, u' ') + "000000000002"},
        {primeira, 189, "898000000000001JOÃO D'ÁVILA" + QString(58, u' ') + "19900510M" + "RUA SÃO JOÃO" + QString(13, u' ')},
        {primeira, 308, "10   " + QString(15, u' ') + "01001000355030SP5"},
        {primeira, 345, "11" + QString(30, u' ') + "22" + QString(30, u' ') + "33" + QString(30, u' ') + "44" + QString(30, u' ') + "55" + QString(30, u' ')},
        {primeira, 505, "DESCRIÇÃO" + QString(91, u' ')},
        {segunda, 1, "I1234567202403030101007200200000000"},
        {segunda, 36, QString(23, u'0') + QString(8, u' ')},
        {segunda, 177, "000000000099" + QString(15, u'0') + QString(70, u' ') + "000000000" + QString(45, u' ')
                           + QString(16, u'0') + "0" + QString(160, u'0') + QString(100, u' ')},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.linha.mid(c.posicao - 1, c.esperado.size()), c.esperado) << "posição " << c.posicao;
}

TEST(ArquivoTroca, LinhasDePacienteEConsolidadas)
{
    PacienteArquivo maria;
    maria.qev = "898000000000001";
    maria.nome = "MARIA DA SILVA";
    maria.nascimento = QDate(1990, 5, 10);
    maria.sexo = "F";
    maria.logradouro = "RUA DAS FLORES";
    maria.numero = "10";
    maria.complemento = "APTO 1";
    maria.municipio = "355030";
    maria.uf = "SP";
    maria.cep = "01001000";
    PacienteArquivo ana; // no birth date, no sex, no address, right after one with them
    ana.nome = "ANA";
    AtendimentoArquivo consolidado;
    consolidado.tipo = "C";
    consolidado.competencia = "202403";
    consolidado.procedimento = "0301010072";
    consolidado.quantidade = 7;
    consolidado.fonte = "1";

    const QByteArray bytes = gravar([&](GravadorArquivoTroca& g) {
        return g.CabecalhoPaciente() && g.Paciente("000000000002", maria) && g.Paciente("3", ana)
            && g.Atendimento(consolidado, "1234567");
    });
    // Every line, the last included, ends with CR LF, so splitting four lines gives five pieces,
    // the last one empty.
    const QStringList linhas = de1252(bytes).split("\r\n");
    ASSERT_EQ(linhas.size(), 5);
    EXPECT_EQ(linhas[0], "2033PACIENTE$");
    EXPECT_EQ(linhas[1], "000000000002898000000000001MARIA DA SILVA" + QString(56, u' ') + "19900510F" + "RUA DAS FLORES"
                             + QString(11, u' ') + "10   APTO 1" + QString(9, u' ') + "355030SP01001000");
    // Prontuário 3 is zero-padded to 12 digits, the absent qev becomes 15 zeros, and the missing
    // birth date and sex fill their 9 positions with zeros; nothing carries over from Maria's
    // line.
    EXPECT_EQ(linhas[2], "000000000003" + QString(15, u'0') + "ANA" + QString(67, u' ') + "000000000" + QString(45, u' ')
                             + QString(16, u'0'));
    EXPECT_EQ(linhas[3], "C1234567202403030101007200701000000"); // the source padded in front here
    EXPECT_EQ(linhas[4], "");
    EXPECT_TRUE(CabecalhoPacienteValido(linhas[0]));
}

TEST(ArquivoTroca, ValorMaiorQueOCampoRecusaORegistroSemDeslocarColunas)
{
    struct Caso
    {
        const char* nome;
        std::function<void(AtendimentoArquivo&)> mudar;
        QString vrak;
        QString erro;
    };
    // Each case goes one past a width the message names: 3 positions for QT_DIAS, so 1000 is the
    // smallest value refused; 32 for the death document; 70 for the name. A 6-character
    // establishment code is refused for falling short of 7.
    const Caso casos[] = {
        {"dias de UTI", [](AtendimentoArquivo& a) { a.diasUti = 1000; }, "1234567",
         "ATENDIMENTO 7: O VALOR DE QT_DIAS NÃO CABE NAS 3 POSIÇÕES DO ARQUIVO!"},
        {"documento de óbito", [](AtendimentoArquivo& a) { a.documentoObito = QString(33, u'9'); }, "1234567",
         "ATENDIMENTO 7: O VALOR DE NU_DOCUMENTO_OBITO NÃO CABE NAS 32 POSIÇÕES DO ARQUIVO!"},
        {"nome do paciente", [](AtendimentoArquivo& a) { a.paciente->nome = QString(71, u'A'); }, "1234567",
         "ATENDIMENTO 7: O VALOR DE NO_PACIENTE NÃO CABE NAS 70 POSIÇÕES DO ARQUIVO!"},
        {"caractere fora do código", [](AtendimentoArquivo& a) { a.paciente->nome = "ŁUKASZ"; }, "1234567",
         "ATENDIMENTO 7: LINHA 2: O CARACTERE \"Ł\" NÃO PODE SER GRAVADO NO ARQUIVO!"},
        {"estabelecimento", [](AtendimentoArquivo&) {}, "123456",
         "ATENDIMENTO 7: O VALOR DE CO_VRAK NÃO OCUPA AS 7 POSIÇÕES DO ARQUIVO!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        AtendimentoArquivo a = parto();
        c.mudar(a);
        QString erro;
        // The bad record sits between two good ones; writing stops at it, so the third record is
        // never written and its error is the one reported.
        const QByteArray bytes = gravar(
            [&](GravadorArquivoTroca& g) { return g.Atendimento(semPaciente(), "1234567") && g.Atendimento(a, c.vrak) && g.Atendimento(semPaciente(), "1234567"); },
            &erro);
        EXPECT_EQ(erro, c.erro);
        EXPECT_EQ(bytes.size(), LarguraIndividual + 2); // only the record before it
    }
}

TEST(ArquivoTroca, LinhaLidaDevolveORegistroEOPacienteAusenteFicaAusente)
{
    // semPaciente checks that a record without a patient comes back still without one, not with a
    // blank patient.
    for (const AtendimentoArquivo& original : {parto(), semPaciente()}) {
        SCOPED_TRACE(original.sequencial);
        // LinhaAtendimento builds a single line without a writer; LerIndividual and
        // AtendimentoIndividual turn it back into a record.
        const LinhaGerada linha = LinhaAtendimento(original, "1234567");
        ASSERT_TRUE(linha.ok()) << linha.erro.toStdString();
        AtendimentoArquivo lido = AtendimentoIndividual(LerIndividual(linha.linha));
        // The sequence number is taken from the original, so the comparison covers only what the
        // line carries.
        lido.sequencial = original.sequencial;
        // The patient's texts come back as the program keeps them: without accents.
        AtendimentoArquivo esperado = original;
        if (esperado.paciente)
            for (QString* texto : {&esperado.paciente->nome, &esperado.paciente->logradouro, &esperado.paciente->complemento})
                *texto = UFuncoes::MaiusculasSemAcento(*texto);
        EXPECT_EQ(lido, esperado);
    }
}

TEST(ArquivoTroca, LeitorRecusaOArquivoInteiroNomeandoALinha)
{
    struct Caso
    {
        const char* nome;
        QByteArray bytes;
        QStringList linhas;
        QString erro;
    };
    // An empty line and a last line without CR LF are accepted; a 5000-byte run with no line end
    // exceeds the 132-character limit, and a last line of 1 character falls short of the 2
    // expected.
    const Caso casos[] = {
        {"Windows-1252", "AB\r\nJO\xC3O\r\n\r\nFIM", {"AB", "JOÃO", "", "FIM"}, {}},
        {"UTF-8 com acento", "AB\r\nCD\r\nJO\xC3\x83O\r\n", {}, "LINHA 3: LINHA EM CODIFICAÇÃO DIFERENTE DE WINDOWS-1252 (ANSI)"},
        {"UTF-8 com BOM, que não come a linha", "\xEF\xBB\xBF" "AB\r\n", {"AB"}, {}},
        {"linha longa demais", QByteArray(5000, 'A'), {}, "LINHA 1: LINHA MAIOR QUE O LAYOUT: MAIS DE 132 CARACTERES"},
        {"linha cortada", "AB\r\nC", {}, "LINHA 2: LINHA MENOR QUE O LAYOUT: 1 CARACTERES, ESPERADOS 2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        LeitorArquivoTroca leitor(buffer, LayoutRegistro{4, 2});
        QStringList linhas;
        // LerLinhas succeeds exactly when no error is expected; on failure it hands back no lines
        // at all, so the whole file is refused, not only its bad line.
        EXPECT_EQ(leitor.LerLinhas(linhas), c.erro.isEmpty());
        EXPECT_EQ(leitor.errorString(), c.erro);
        EXPECT_EQ(linhas, c.linhas);
    }
}
