/*
 * Checks the remessa layout that ArquivoRemessa writes and reads: a 24-character header,
 * 600-character individual lines and 31-character consolidated lines. Each test builds a record
 * with the AtendimentosArquivo helpers, changes one field through `com`, and compares a whole line
 * or a slice starting at a 1-based column. Values too wide for their columns are refused with an
 * empty line and an error naming the record and the field, while other values are padded, cut or
 * cleaned. Lines are read back by Ler and compared by MesmoConteudo, and GravadorTexto is checked
 * for one byte per character and CRLF endings.
 */
#include "submission/ArquivoRemessa.h"
#include "submission/GravadorTexto.h"
#include "submission/AtendimentosArquivo.h"

#include <QBuffer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Mudanca = std::function<void(AtendimentoArquivo&)>;

// Takes the record by value, so each case changes its own copy and the helper's record is built
// fresh for the next case.
AtendimentoArquivo com(AtendimentoArquivo a, const Mudanca& mudar)
{
    mudar(a);
    return a;
}

// A refused record fails the current test without stopping it and shows the error; the line
// returned is then empty.
QString linha(const AtendimentoArquivo& a)
{
    const LinhaGerada l = ArquivoRemessa::Linha(a);
    EXPECT_TRUE(l.ok()) << l.erro.toStdString();
    return l.linha;
}

} // namespace

TEST(ArquivoRemessa, LinhaDeCabecalho)
{
    // The header is HEADER, the movement flag as 1 or 0, the competence, the 7-character code and
    // the same four trailing characters in both cases: 6+1+6+7+4 = 24.
    EXPECT_EQ(ArquivoRemessa::Cabecalho("202403", "1234567", true).linha, "HEADER120240312345672033");
    const LinhaGerada semMovimento = ArquivoRemessa::Cabecalho("202403", "1234567", false);
    EXPECT_EQ(semMovimento.linha, "HEADER020240312345672033");
    EXPECT_EQ(semMovimento.linha.size(), ArquivoRemessa::LarguraCabecalho);

    // A code that would move the version out of its columns is refused, not written.
    const LinhaGerada curto = ArquivoRemessa::Cabecalho("202403", "123456", true);
    EXPECT_FALSE(curto.ok());
    EXPECT_TRUE(curto.linha.isEmpty());
    // The error names the field, CO_VRAK, so the caller can tell which input was wrong.
    EXPECT_TRUE(curto.erro.contains("CO_VRAK"));
}

TEST(ArquivoRemessa, LinhaIndividualColunaAColuna)
{
    // The line is built field by field so that a shift shows as the first wrong field; the widths
    // add up to 1+6+10+6+2+6+8+8+2+2+3+4+4+14+14+30+32+20+12+15+70+8+1+25+5+15+8+6+2+1+160+100 =
    // 600.
    const QString esperada = QStringList{
        "I", "202403", "0303010037", "000001", "02", "123456",
        "01032024", "05032024", "02", "12", "002", "A90 ", "J18 ",
        "12345678000195", "00000000000000",
        Espacos("ABC123", 30),  // cleaned
        Espacos("", 32),        // no death reason: no document
        Espacos("TISS99", 20),  // cleaned
        "000000004321", "123456789012345", Espacos("MARIA DA CONCEIÇÃO", 70), "15071990", "F",
        Espacos("RUA DAS FLORES", 25), Espacos("12", 5), Espacos("AP 3", 15), "01001000", "355030", "SP",
        "0",                    // QT_REGISTRO_CIVIL null
        QString(160, '0'),      // no declaration
        Espacos("CURATIVO ESPECIAL", 100),
    }.join(QString());
    // ASSERT stops here if the expectation itself has the wrong width, before two lines of
    // different widths are compared.
    ASSERT_EQ(esperada.size(), ArquivoRemessa::LarguraIndividual);
    EXPECT_EQ(linha(IndividualCompleto()), esperada);
}

// The 31 characters are type C, competence, procedure, quantity 250 as 000250, source 01 and
// operator 000000: 1+6+10+6+2+6.
TEST(ArquivoRemessa, LinhaConsolidadaTem31Caracteres)
{
    // Payment source "1" is filled on the left, the missing operator with zeros.
    EXPECT_EQ(linha(ConsolidadoCompleto()), "C2024030101010010000250" "01" "000000");
}

TEST(ArquivoRemessa, PreenchimentosERegrasDeCadaColuna)
{
    // There are five DNV slots of 32 characters each. The two numbers given are padded with spaces
    // and the three unused slots are all zeros, 3*32 = 96.
    const QString declaracoes = Espacos("12345678901", 32) + Espacos("2233", 32) + QString(96, '0');
    // With no patient, the columns from 185 hold 15 zeros, 70 spaces for the name, 30121899 for
    // the birth date and 0 for sex. Then come 45 spaces for street, number and complement, and
    // zeros for postal code, municipality and state, 155 characters in all.
    const QString semPaciente = QString(15, '0') + Espacos("", 70) + "30121899" + "0" + Espacos("", 45) + "00000000"
                                + "000000" + "00";
    const struct
    {
        const char* caso;
        Mudanca mudar;
        // This is the 1-based column where `esperado` starts, as the layout numbers it.
        int posicao;
        QString esperado;
    } casos[] = {
        {"fonte 7", [](auto& a) { a.fonte = "7"; }, 24, "07"},
        {"fonte em branco", [](auto& a) { a.fonte = ""; }, 24, "00"},
        {"motivo em branco", [](auto& a) { a.motivoSaida = ""; }, 50, "00"},
        {"sexo em branco", [](auto& a) { a.paciente->sexo = ""; }, 278, "0"},
        {"1500 dias de UTI", [](auto& a) { a.diasUti = 1500; }, 52, "000"},
        {"999 dias de UTI", [](auto& a) { a.diasUti = 999; }, 52, "999"},
        {"duas declarações",
         [](auto& a) {
             // The count of two goes to column 340 and each number goes to its own 32-character
             // slot after it.
             a.registrosCivis = 2;
             a.dnvs = {"12345678901", "2233"};
         },
         340, "2" + declaracoes},
        {"motivo 42 grava o documento",
         [](auto& a) {
             // With exit reason 42 the death document is written from column 121 with its dots,
             // slash and hyphen removed.
             a.motivoSaida = "42";
             a.documentoObito = "12.345/6-7";
         },
         121, Espacos("1234567", 32)},
        {"motivo 18 não grava o documento",
         [](auto& a) {
             // Exit reason 18 leaves the 32 document columns blank even though a document is set.
             a.motivoSaida = "18";
             a.documentoObito = "1234567";
         },
         121, Espacos("", 32)},
        {"admissão não informada", [](auto& a) { a.admissao = QDate(); }, 32, "30121899"},
        {"saída não informada", [](auto& a) { a.saida = QDate(); }, 40, "30121899"},
        {"paciente ausente", [](auto& a) { a.paciente.reset(); }, 185, semPaciente},
        {"nome cortado em 70", [](auto& a) { a.paciente->nome = QString(75, 'A'); }, 200, QString(70, 'A') + "15071990"},
        {"beneficiário limpo", [](auto& a) { a.beneficiario = "12.345/6-7 8'9,0"; }, 91, Espacos("1234567890", 30)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString l = linha(com(IndividualCompleto(), c.mudar));
        // Every case also checks that the width stays 600, so a change that shifts later columns
        // fails here too.
        EXPECT_EQ(l.size(), ArquivoRemessa::LarguraIndividual);
        // Subtracting one turns the 1-based column into a QString index; for example, the source
        // at column 24 is index 23.
        EXPECT_EQ(l.mid(c.posicao - 1, c.esperado.size()), c.esperado);
    }
}

TEST(ArquivoRemessa, ValorMaiorQueOCampoERecusadoENomeado)
{
    const struct
    {
        Mudanca mudar;
        // The layout field name that the error must contain.
        QString campo;
    } casos[] = {
        {[](auto& a) { a.quantidade = 1000000; }, "QT_ATENDIMENTO"},
        {[](auto& a) { a.quantidade = -1; }, "QT_ATENDIMENTO"},
        {[](auto& a) { a.procedimento = "03030100371"; }, "CO_PROCEDIMENTO"},
        {[](auto& a) { a.registrosCivis = 10; }, "QT_REGISTRO_CIVIL"},
        {[](auto& a) { a.dnvs = {"1", "2", "3", "4", "5", "6"}; }, "NU_DNV"},
        {[](auto& a) { a.dnvs = {QString(33, '1')}; }, "NU_DNV"},
        {[](auto& a) { a.descricaoGenerico = QString(101, 'X'); }, "DS_PROCEDIMENTO_GENERICO"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo.toStdString());
        // Each change turns the whole line into an error: a quantity over 6 digits or a negative
        // one, an 11-character procedure, 10 declarations for a one-digit count, six DNVs for five
        // slots, a 33-character DNV, or a 101-character description.
        const LinhaGerada l = ArquivoRemessa::Linha(com(IndividualCompleto(), c.mudar));
        EXPECT_FALSE(l.ok());
        EXPECT_TRUE(l.linha.isEmpty());
        // The prefix carries the record's sequencial, which is 7 for IndividualCompleto.
        EXPECT_TRUE(l.erro.startsWith("ATENDIMENTO 7: ")) << l.erro.toStdString();
        EXPECT_TRUE(l.erro.contains(c.campo)) << l.erro.toStdString();
    }
    // The consolidated record's error has the same form, with sequencial 8 and the 6 positions of
    // its quantity.
    EXPECT_EQ(ArquivoRemessa::Linha(com(ConsolidadoCompleto(), [](auto& a) { a.quantidade = 1000000; })).erro,
              QString::fromUtf8("ATENDIMENTO 8: O VALOR DE QT_ATENDIMENTO NÃO CABE NAS 6 POSIÇÕES DO ARQUIVO!"));
}

TEST(ArquivoRemessa, ALinhaVoltaLidaComoORegistroQueOLeiauteGuarda)
{
    const AtendimentoArquivo completo = IndividualCompleto();
    // A record with no patient, no dates and an all-zero operator, so the fillers can be checked
    // when the line is read back.
    const AtendimentoArquivo semPaciente = com(completo, [](auto& a) {
        a.paciente.reset();
        a.admissao = QDate();
        a.saida = QDate();
        a.operadora = "000000";
    });
    // The death case has reason 65 with a spaced document, UTI days too wide for their 3 columns,
    // two DNVs (one with spaces around it) and a one-digit source.
    const AtendimentoArquivo obito = com(completo, [](auto& a) {
        a.motivoSaida = "65";
        a.documentoObito = "DO 123.456";
        a.diasUti = 1500;
        a.registrosCivis = 2;
        a.dnvs = {"11111111111", " 22222222222 "};
        a.fonte = "7";
    });
    const AtendimentoArquivo consolidado = ConsolidadoCompleto();
    for (const AtendimentoArquivo& a : {completo, semPaciente, obito, consolidado}) {
        SCOPED_TRACE(a.tipo.toStdString() + " " + std::to_string(a.sequencial));
        const QString l = linha(a);
        // The written line must first match its own record before reading it back is tried.
        EXPECT_TRUE(ArquivoRemessa::MesmoConteudo(l, a));
        const AtendimentoLido lido = ArquivoRemessa::Ler(l);
        ASSERT_TRUE(lido.ok()) << lido.erro.toStdString();
        // Reading gives the Normalizar form rather than the record as given, since cleaning,
        // trimming and fillers change some values.
        EXPECT_EQ(lido.atendimento, ArquivoRemessa::Normalizar(a));
    }

    // What the establishment-file import gets from them.
    const AtendimentoArquivo lido = ArquivoRemessa::Ler(linha(semPaciente)).atendimento;
    EXPECT_FALSE(lido.admissao.isValid()); // 30121899 is not set
    EXPECT_TRUE(lido.operadora.isEmpty());
    // The patient comes back present even when the record had none, with its text fields empty.
    ASSERT_TRUE(lido.paciente);
    EXPECT_TRUE(lido.paciente->qev.isEmpty());
    EXPECT_TRUE(lido.paciente->nome.isEmpty());
    const AtendimentoArquivo lidoObito = ArquivoRemessa::Ler(linha(obito)).atendimento;
    // Spaces and dots are dropped from the document, the DNVs come back trimmed, 1500 UTI days
    // come back as 0 (it was written as 000) and source 7 comes back as 07.
    EXPECT_EQ(lidoObito.documentoObito, "DO123456");
    EXPECT_EQ(lidoObito.dnvs, QStringList({"11111111111", "22222222222"}));
    EXPECT_EQ(lidoObito.diasUti, 0);
    EXPECT_EQ(lidoObito.fonte, "07");
    EXPECT_EQ(lidoObito.paciente->nome, "MARIA DA CONCEIÇÃO");
}

TEST(ArquivoRemessa, AComparacaoPegaUmaLinhaQueNaoGuardaSeuRegistro)
{
    const AtendimentoArquivo a = IndividualCompleto();
    const QString certa = linha(a);
    QString outroNome = certa;
    // Index 204 is column 205, inside the name at columns 200-269.
    outroNome[204] = 'X';
    QString deslocada = certa;
    // Removing one character and appending a space keeps the width at 600 but shifts every later
    // column by one.
    deslocada.remove(99, 1).append(' ');
    QString outraQuantidade = certa;
    // Index 22 is column 23, the last digit of the quantity, so 1 becomes 2.
    outraQuantidade[22] = '2';
    for (const QString& errada : {outroNome, deslocada, outraQuantidade, certa.left(599), certa + ' '})
        EXPECT_FALSE(ArquivoRemessa::MesmoConteudo(errada, a));
    // The first 31 characters of an individual line have the consolidated width but not its
    // content.
    EXPECT_FALSE(ArquivoRemessa::MesmoConteudo(certa.left(31), ConsolidadoCompleto()));
}

TEST(ArquivoRemessa, ALeituraRecusaValoresQueNaoSaoNumerosNemDatas)
{
    QString l = linha(IndividualCompleto());
    const struct
    {
        // The 1-based column where `valor` overwrites the line.
        int posicao;
        QString valor;
        QString campo;
    } casos[] = {
        {18, "00000A", "QT_ATENDIMENTO"},
        {32, "31022024", "DT_ADMISSAO"},
        {52, "0A5", "QT_DIAS"},
        {270, "15131990", "DT_NASCIMENTO"},
    };
    for (const auto& c : casos) {
        // QString(l) makes a copy, so each case corrupts a fresh line. The values put a letter in
        // a number, the date 31 February and month 13.
        const AtendimentoLido lido = ArquivoRemessa::Ler(QString(l).replace(c.posicao - 1, c.valor.size(), c.valor));
        EXPECT_FALSE(lido.ok());
        EXPECT_TRUE(lido.erro.contains(c.campo)) << lido.erro.toStdString();
    }
    // A short line reads its missing columns as blank.
    const AtendimentoLido curta = ArquivoRemessa::Ler(l.left(100));
    ASSERT_TRUE(curta.ok());
    // The prontuário sits at columns 173-184, beyond the 100 characters kept, and reads back as
    // twelve zeros.
    EXPECT_EQ(curta.atendimento.prontuario, "000000000000");
    EXPECT_TRUE(curta.atendimento.dnvs.isEmpty());
}

TEST(ArquivoRemessa, OsBytesDoArquivoSaoWindows1252ComCrLf)
{
    QBuffer arquivo;
    arquivo.open(QIODevice::WriteOnly);
    GravadorTexto gravador(arquivo);
    ASSERT_TRUE(gravador.EscreverLinha(ArquivoRemessa::Cabecalho("202403", "1234567", true).linha));
    ASSERT_TRUE(gravador.EscreverLinha(linha(IndividualCompleto())));
    ASSERT_TRUE(gravador.EscreverLinha(linha(ConsolidadoCompleto())));
    const QByteArray bytes = arquivo.data();
    // Header 24, individual 600 and consolidated 31, each followed by CR LF.
    ASSERT_EQ(bytes.size(), 24 + 2 + 600 + 2 + 31 + 2);
    EXPECT_EQ(bytes.mid(24, 2), "\r\n");
    EXPECT_EQ(bytes.mid(26 + 600, 2), "\r\n");
    EXPECT_TRUE(bytes.endsWith("C2024030101010010000250" "01" "000000\r\n"));
    // "MARIA DA CONCEIÇÃO" from position 200: one byte per character.
    EXPECT_EQ(bytes.mid(26 + 199, 19), QByteArray("MARIA DA CONCEI\xC7\xC3O "));
}
