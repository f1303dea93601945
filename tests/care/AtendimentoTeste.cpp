/*
 * Fixture for the care-record tests. SetUp adds payment sources, exit reasons, a procedure detail
 * and procedure modalities to the tables database and commits them. It then moves the record
 * generator so that new records come after the fixture's. valido, parto and consolidadoValido
 * build input that the tests change one field at a time, and contar reads a single number from the
 * main database.
 */
#include "AtendimentoTeste.h"

void AtendimentoTeste::SetUp()
{
    ReferenciasTeste::SetUp();
    // If the base setup failed fatally, nothing is inserted.
    if (HasFatalFailure())
        return;
    db::Connection& tabs = dm.QIRO01TABS();
    for (const char* sql : {
             "INSERT INTO TB_FONTE_REMUNERACAO VALUES ('01', 'PLANO DE SAUDE')",
             "INSERT INTO TB_FONTE_REMUNERACAO VALUES ('02', 'SUS')",
             "INSERT INTO TB_FONTE_REMUNERACAO VALUES ('03', 'PARTICULAR PESSOA FISICA')",
             "INSERT INTO TB_FONTE_REMUNERACAO VALUES ('06', 'PLANO PROPRIO')",
             "INSERT INTO TB_FONTE_REMUNERACAO VALUES ('09', 'CONVENIO')",
             "INSERT INTO TB_FONTE_REMUNERACAO VALUES ('13', 'CONSORCIO PUBLICO')",
             "INSERT INTO TB_MOTIVO_SAIDA VALUES ('18', 'ALTA AMBULATORIAL')",
             "INSERT INTO TB_MOTIVO_SAIDA VALUES ('65', 'OBITO DA GESTANTE')",
             "INSERT INTO RL_PROCEDIMENTO_DETALHE VALUES ('0211020036', '048', '202403', '202403')",
             "INSERT INTO RL_PROCEDIMENTO_MODALIDADE VALUES ('0301010072', '01', '202403', '202403')",
             "INSERT INTO RL_PROCEDIMENTO_MODALIDADE VALUES ('0303010010', '02', '202403', '202403')",
         })
        tabs.execute(QString::fromLatin1(sql));
    // Committed so that reads through other connections and transactions see these rows.
    tabs.transaction().commit();
    // The fixture's records hold the first numbers.
    db::Generator(dm.QIRO01(), QStringLiteral("GEN_ATENDIMENTO_SEQ")).set(100);
}

DadosAtendimento AtendimentoTeste::valido()
{
    DadosAtendimento a;
    // The patient's fields are given by position, and the gaps are left empty.
    a.paciente = {QStringLiteral("000000000123"), {}, QStringLiteral("JOSE DOS SANTOS"), QStringLiteral("10/05/1970"),
                  QStringLiteral("MASCULINO"), QStringLiteral("RUA UM"), QStringLiteral("5"), {}, QStringLiteral("01001000"),
                  QStringLiteral("355030"), QStringLiteral("SP")};
    a.admissao = QStringLiteral("15/03/2024");
    a.procedimento = QStringLiteral("0301010072");
    a.modalidade = QStringLiteral("01");
    a.quantidade = QStringLiteral("1");
    a.fonte = QStringLiteral("02");
    return a;
}

DadosAtendimento AtendimentoTeste::parto(const QStringList& dnvs)
{
    DadosAtendimento a = valido();
    a.paciente.sexo = QStringLiteral("FEMININO");
    a.admissao = QStringLiteral("28/02/2024");
    a.procedimento = QStringLiteral("0310010039");
    a.modalidade = QStringLiteral("02");
    a.cidPrincipal = QStringLiteral("O800");
    a.saida = QStringLiteral("02/03/2024");
    a.motivoSaida = QStringLiteral("12");
    a.diasUti = QStringLiteral("000");
    // At most five DNVs are copied, and each keeps its place. For {"111", "", "333"}, dnv[1] stays
    // empty.
    for (int i = 0; i < dnvs.size() && i < 5; ++i)
        a.dnv[size_t(i)] = dnvs[i];
    return a;
}

DadosConsolidado AtendimentoTeste::consolidadoValido()
{
    // The competence in its text form without the slash, 25 attendances, and payment source 02.
    return {QStringLiteral("032024"), QStringLiteral("0301010072"), QStringLiteral("25"), QStringLiteral("02"), {}};
}

qint64 AtendimentoTeste::contar(const QString& sql, const db::Params& params)
{
    // The first column of the first row, read as an int and widened to qint64.
    return dm.QIRO01().selectValue(sql, params).toInt();
}
