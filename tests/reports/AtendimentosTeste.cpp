/*
 * Implements the care-report fixture and the text helpers its tests share. SetUp fixes the
 * connection date, then fills the reference tables through QIRO01TABS and the establishment,
 * patients, care records and live-birth rows through QIRO01, committing each batch. The helpers
 * render a report to PDF and pull out its text, so tests can look for substrings or whole lines in
 * it.
 */
#include "AtendimentosTeste.h"

#include "support/PdfTexto.h"
#include "print/RenderizadorRelatorio.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// Runs the statements in order and commits once at the end, so an exception from any statement
// means the commit is never reached.
void executar(db::Connection& c, const QStringList& comandos)
{
    for (const QString& sql : comandos)
        c.execute(sql);
    c.transaction().commit();
}

} // namespace

void AtendimentosTeste::SetUp()
{
    DataModuleTest::SetUp();
    // Stops early when the base setup failed fatally, since dm would then be unusable.
    if (HasFatalFailure())
        return;
    // The connection date is fixed to the same day that cabecalho puts in its header.
    dm.DataConexao = QDate(2024, 4, 10);

    // Code 0310010039 is inserted twice, with ranges 202201–202212 and 202301–209912, so only the
    // second range covers 202403. The last procedure is the only one with TP_ZYV 'N', as are the
    // records that carry a generic-procedure description.
    executar(dm.QIRO01TABS(), {
        "INSERT INTO TB_PROCEDIMENTO (CO_PROCEDIMENTO, NO_PROCEDIMENTO, CMPT_INICIAL, CMPT_FINAL, TP_ZYV)"
        " VALUES ('0310010039', 'PARTO NORMAL ANTIGO', '202201', '202212', 'S')",
        "INSERT INTO TB_PROCEDIMENTO (CO_PROCEDIMENTO, NO_PROCEDIMENTO, CMPT_INICIAL, CMPT_FINAL, TP_ZYV)"
        " VALUES ('0310010039', 'PARTO NORMAL', '202301', '209912', 'S')",
        "INSERT INTO TB_PROCEDIMENTO (CO_PROCEDIMENTO, NO_PROCEDIMENTO, CMPT_INICIAL, CMPT_FINAL, TP_ZYV)"
        " VALUES ('0301010072', 'CONSULTA MEDICA EM ATENCAO ESPECIALIZADA', '202301', '209912', 'S')",
        "INSERT INTO TB_PROCEDIMENTO (CO_PROCEDIMENTO, NO_PROCEDIMENTO, CMPT_INICIAL, CMPT_FINAL, TP_ZYV)"
        " VALUES ('0101010010', 'VACINA', '202301', '209912', 'S')",
        "INSERT INTO TB_PROCEDIMENTO (CO_PROCEDIMENTO, NO_PROCEDIMENTO, CMPT_INICIAL, CMPT_FINAL, TP_ZYV)"
        " VALUES ('0202010015', 'ACIDO URICO', '202301', '209912', 'S')",
        "INSERT INTO TB_PROCEDIMENTO (CO_PROCEDIMENTO, NO_PROCEDIMENTO, CMPT_INICIAL, CMPT_FINAL, TP_ZYV)"
        " VALUES ('9999999991', 'PROCEDIMENTO GENERICO DE INTERNACAO', '202301', '209912', 'N')",
        "INSERT INTO TB_CID (CO_CID, DS_CID) VALUES ('O800', 'PARTO ESPONTANEO CEFALICO')",
        "INSERT INTO TB_CID (CO_CID, DS_CID) VALUES ('A000', 'COLERA')",
        "INSERT INTO TB_MOTIVO_SAIDA (CO_MOTIVO_SAIDA, DS_MOTIVO_SAIDA) VALUES ('11', 'ALTA CURADO')",
        "INSERT INTO TB_FONTE_REMUNERACAO (CO_FONTE_REMUNERACAO, DS_FONTE_REMUNERACAO) VALUES ('10', 'PLANO PRIVADO')",
        "INSERT INTO TB_FONTE_REMUNERACAO (CO_FONTE_REMUNERACAO, DS_FONTE_REMUNERACAO) VALUES ('01', 'SUS')",
        "INSERT INTO TB_OPERADORA (CO_OPERADORA, NU_CNPJ, NO_OPERADORA) VALUES ('123456', '11111111000191',"
        " 'OPERADORA EXEMPLO')",
    });

    // Placeholders: %1 sequence, %2 competence, %3 procedure, %4 record number, %5 modality, %6
    // admission date, %7 discharge date, %8 source, %9 TP_ZYV, %10 generic description. %7 and %10
    // are unquoted, so callers pass either NULL or a quoted value.
    const QString individual =
        "INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO, NU_PRONTUARIO,"
        " CO_MODALIDADE, DT_ADMISSAO, DT_SAIDA, CO_FONTE_REMUNERACAO, TP_ZYV, DS_PROCEDIMENTO_GENERICO,"
        " TP_INFORMACAO, QT_ATENDIMENTO, ST_ATENDIMENTO) VALUES (%1, '%2', 'I', '%3', '%4', '%5', '%6', %7, '%8',"
        " '%9', %10, 'D', 1, '0')";
    // Placeholders: %1 sequence, %2 competence, %3 procedure, %4 source, %5 operator (unquoted, so
    // NULL or a quoted code), %6 quantity.
    const QString consolidado =
        "INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO, CO_FONTE_REMUNERACAO,"
        " CO_OPERADORA, TP_ZYV, TP_INFORMACAO, QT_ATENDIMENTO, ST_ATENDIMENTO) VALUES (%1, '%2', 'C', '%3', '%4', %5,"
        " 'S', 'D', %6, '0')";
    // Each arg call fills the lowest-numbered placeholders still left: .arg(n) fills %1, the eight
    // strings fill %2–%9, and the last call fills %10. Records 5 and 15 get an empty competence.
    // Record 1 alone receives the extra fields through the UPDATE. Its two live-birth rows are
    // inserted as 3 then 1, so their sequence order differs from their insertion order.
    executar(dm.QIRO01(), {
        "INSERT INTO TB_ESTABELECIMENTO (CO_VRAK, NO_ESTABELECIMENTO, CO_MUNICIPIO) VALUES ('1234567',"
        " 'HOSPITAL DE EXEMPLO', '355030')",
        "INSERT INTO TB_PACIENTE (NU_PRONTUARIO, NU_QEV, NO_PACIENTE, DT_NASCIMENTO, TP_SEXO, CO_CEP, DS_LOGRADOURO,"
        " NU_LOGRADOURO, DS_COMPLEMENTO, CO_MUNICIPIO, SG_UF) VALUES ('000000000001', '898001234567891', 'MARIA SOUZA',"
        " '1990-05-20', 'F', '01001000', 'RUA DAS FLORES', '120', 'APTO 12', '355030', 'SP')",
        "INSERT INTO TB_PACIENTE (NU_PRONTUARIO, NU_QEV, NO_PACIENTE, DT_NASCIMENTO, TP_SEXO, CO_CEP, DS_LOGRADOURO,"
        " NU_LOGRADOURO, CO_MUNICIPIO, SG_UF) VALUES ('000000000002', '700000000000005', 'JOAO LIMA', '1975-11-02',"
        " 'M', '20040020', 'AVENIDA BRASIL', '5', '330455', 'RJ')",
        individual.arg(1).arg("202403", "0310010039", "000000000001", "02", "2024-03-01", "'2024-03-03'", "01", "S")
            .arg("NULL"),
        individual.arg(2).arg("202403", "0301010072", "000000000002", "01", "2024-03-05", "NULL", "10", "S").arg("NULL"),
        individual.arg(3).arg("202403", "9999999991", "000000000001", "02", "2024-03-10", "NULL", "01", "N")
            .arg("'CURATIVO ESPECIAL'"),
        individual.arg(4).arg("202402", "0301010072", "000000000002", "01", "2024-02-05", "NULL", "01", "S").arg("NULL"),
        individual.arg(5).arg("", "9999999991", "000000000002", "02", "2024-03-12", "NULL", "01", "N")
            .arg("'SUTURA DE URGENCIA'"),
        individual.arg(6).arg("202403", "9999999991", "000000000002", "02", "2024-03-15", "NULL", "01", "N")
            .arg("'DRENAGEM'"),
        individual.arg(7).arg("202403", "9999999991", "000000000001", "01", "2024-03-20", "NULL", "01", "N")
            .arg("'RETIRADA DE PONTOS'"),
        "UPDATE TB_ATENDIMENTO SET CO_CID_PRINCIPAL = 'O800', CO_CID_SECUNDARIO = 'A000', CO_OPERADORA = '123456',"
        " NU_CNPJ = '11111111000191', NU_CNPJ_FONTE_REMUNERACAO = '22333444000155', CO_MOTIVO_SAIDA = '11',"
        " QT_DIAS = 3, NU_TISS = 'G2024', CO_BENEFICIARIO = 'B77', NU_DOCUMENTO_OBITO = '0000000000',"
        " QT_REGISTRO_CIVIL = 2 WHERE SQ_ATENDIMENTO = 1",
        "UPDATE TB_ATENDIMENTO SET NU_DOCUMENTO_OBITO = '778899' WHERE SQ_ATENDIMENTO = 6",
        "INSERT INTO TB_REGISTRO_CIVIL (SQ_ATENDIMENTO, SQ_REGISTRO, NU_DNV) VALUES (1, '3', '33333333333')",
        "INSERT INTO TB_REGISTRO_CIVIL (SQ_ATENDIMENTO, SQ_REGISTRO, NU_DNV) VALUES (1, '1', '11111111111')",
        consolidado.arg(11).arg("202403", "0101010010", "01", "NULL").arg(50),
        consolidado.arg(12).arg("202403", "0202010015", "10", "'123456'").arg(5),
        consolidado.arg(13).arg("202403", "0301010072", "01", "NULL").arg(20),
        consolidado.arg(14).arg("202402", "0301010072", "01", "NULL").arg(7),
        consolidado.arg(15).arg("", "0101010010", "01", "NULL").arg(1234),
    });
}

// The header the tests compare with the reports' own: the establishment seeded above and the date
// set in DataConexao.
rel::CabecalhoPagina AtendimentosTeste::cabecalho()
{
    rel::CabecalhoPagina c;
    c.estabelecimento = "HOSPITAL DE EXEMPLO";
    c.data = QDate(2024, 4, 10);
    return c;
}

// A failed write is recorded as a non-fatal failure, and the text is still read from whatever file
// exists. Pages are joined with '\f'.
QString TextoDoRelatorio(const rel::Relatorio& relatorio)
{
    TempFolder pasta;
    const QString arquivo = pasta.file("relatorio.pdf");
    EXPECT_TRUE(rel::gravarPdf(relatorio, arquivo));
    return pdf::paginas(arquivo).join('\f');
}

int Ocorrencias(const QString& texto, const QString& trecho)
{
    // Case-sensitive; the qsizetype count is narrowed to int.
    return int(texto.count(trecho));
}

bool TemLinha(const QString& texto, const QString& padrao)
{
    // MultilineOption makes ^ and $ match at each line of the text, so an anchored pattern must
    // match a single line of the extracted report.
    return texto.contains(QRegularExpression(padrao, QRegularExpression::MultilineOption));
}
