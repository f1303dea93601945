/*
 * Seeds the indicator fixture on top of the base data-module fixture. It fixes the connection
 * date, then inserts one establishment, three patients, five individual care records and three
 * consolidated ones, and commits. Individual and consolidated rows are built from two positional
 * templates.
 */
#include "PacientesTeste.h"

void PacientesTeste::SetUp()
{
    DataModuleTest::SetUp();
    // A fatal failure in the base setup leaves no usable connection, so nothing is inserted.
    if (HasFatalFailure())
        return;
    dm.DataConexao = QDate(2024, 4, 10);
    // %6 carries its own quotes so an open record can pass an unquoted NULL. In the chain, arg(1)
    // fills %1, the five-string arg fills %2 to %6 in order, and the last arg fills %7. Example:
    // key 3, 202403, record 000000000078, modality 01, 2024-03-05 to 2024-03-07, quantity 3.
    const QString individual =
        "INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO, NU_PRONTUARIO,"
        " CO_MODALIDADE, DT_ADMISSAO, DT_SAIDA, QT_ATENDIMENTO, TP_ZYV, TP_INFORMACAO, ST_ATENDIMENTO)"
        " VALUES (%1, '%2', 'I', '0301010072', '%3', '%4', '%5', %6, %7, 'S', 'D', '0')";
    // Placeholders are %1 key, %2 competence and %3 quantity.
    const QString consolidado =
        "INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO, QT_ATENDIMENTO,"
        " TP_ZYV, TP_INFORMACAO, ST_ATENDIMENTO) VALUES (%1, '%2', 'C', '0101010010', %3, 'S', 'D', '0')";
    for (const QString& sql : QStringList{
             "INSERT INTO TB_ESTABELECIMENTO (CO_VRAK, NO_ESTABELECIMENTO, CO_MUNICIPIO) VALUES ('1234567',"
             " 'HOSPITAL DE EXEMPLO', '355030')",
             "INSERT INTO TB_PACIENTE VALUES ('000000000077', '898000000000077', 'ANA PEREIRA', '1990-01-02', 'F',"
             " '12345678', 'RUA A', '10', 'CASA 2', '355030', 'SP')",
             "INSERT INTO TB_PACIENTE VALUES ('000000000078', NULL, 'BRUNO COSTA', NULL, NULL, NULL, 'RUA B', NULL,"
             " NULL, '330455', 'RJ')",
             "INSERT INTO TB_PACIENTE VALUES ('000000000079', '700000000000005', 'CARLOS LIMA', '1975-11-02', 'M',"
             " '20040020', 'AVENIDA C', '5', NULL, '330455', 'RJ')",
             individual.arg(1).arg("202403", "000000000077", "02", "2024-03-01", "'2024-03-04'").arg(1),
             individual.arg(2).arg("202403", "000000000077", "02", "2024-03-10", "NULL").arg(1),
             individual.arg(3).arg("202403", "000000000078", "01", "2024-03-05", "'2024-03-07'").arg(3),
             individual.arg(4).arg("202403", "000000000079", "01", "2024-03-06", "NULL").arg(1),
             individual.arg(5).arg("202402", "000000000079", "02", "2024-02-01", "'2024-02-11'").arg(1),
             consolidado.arg(6).arg("202403").arg(1200),
             consolidado.arg(7).arg("202403").arg(50),
             consolidado.arg(8).arg("202402").arg(9),
         })
        dm.QIRO01().execute(sql);
    // The inserts are committed here so that queries and report builders in the tests read the
    // seeded rows.
    dm.QIRO01().transaction().commit();
}
