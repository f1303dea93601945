/*
 * Builds test lines in the old program's fixed-width format. LinhaDeLayout places each value at
 * its 1-based column in a blank line. LinhaPaciente, LinhaIndividual and LinhaConsolidado supply
 * the start column of each field for lines of 159, 248 and 30 characters.
 */
#include "LinhasLegado.h"

#include <QStringEncoder>

QByteArray LinhaDeLayout(int largura, const std::vector<std::pair<int, QString>>& campos)
{
    QString linha(largura, u' ');
    for (const auto& [posicao, valor] : campos)
        linha.replace(posicao - 1, valor.size(), valor);
    QStringEncoder windows1252("windows-1252");
    return QByteArray(windows1252.encode(linha)) + "\r\n";
}

QByteArray LinhaPaciente(const PacienteTeste& p)
{
    return LinhaDeLayout(159, {{1, p.prontuario}, {13, p.qev}, {28, p.nome}, {88, p.nascimento}, {98, p.sexo},
                             {99, p.logradouro}, {124, p.numero}, {129, p.complemento}, {144, p.municipio},
                             {150, p.uf}, {152, p.cep}});
}

QByteArray LinhaIndividual(const IndividualTeste& a)
{
    std::vector<std::pair<int, QString>> campos = {
        {1, a.prontuario},  {13, a.admissao},   {23, a.saida},         {33, a.motivo},       {35, a.cidPrincipal},
        {39, a.cidSecundario}, {43, a.fonte},   {45, a.procedimento},  {55, a.generico},     {95, a.operadora},
        {101, a.cnpj},      {115, a.beneficiario}, {145, a.obito},     {156, a.dias},        {159, a.mes},
        {161, a.ano},       {165, a.nascimentos}, {221, a.quantidade}, {227, a.modalidade},  {229, a.tiss}};
    for (int i = 0; i < a.dnvs.size(); ++i)
        campos.emplace_back(166 + 11 * i, a.dnvs[i]);
    return LinhaDeLayout(248, campos);
}

QByteArray LinhaConsolidado(const ConsolidadoTeste& c)
{
    return LinhaDeLayout(30, {{1, c.procedimento}, {11, c.mes}, {13, c.ano}, {17, c.quantidade}, {23, c.fonte},
                            {25, c.operadora}});
}
