#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// Lines of the old program's files written from their layouts: each value left-aligned at its
// 1-based position in a line of blanks as wide as the layout, in Windows-1252, ended by CR LF.
QByteArray LinhaDeLayout(int largura, const std::vector<std::pair<int, QString>>& campos);

struct PacienteTeste
{
    QString prontuario = "7";
    QString qev = "898000000000002";
    QString nome = "José da Conceição";
    QString nascimento = "10/05/1990";
    QString sexo = "M";
    QString logradouro = "Rua São João";
    QString numero = "00120";
    QString complemento = "Apto 3";
    QString municipio = "355030";
    QString uf = "SP";
    QString cep = "01001000";
};
QByteArray LinhaPaciente(const PacienteTeste& p);

struct IndividualTeste
{
    QString prontuario = "2";
    QString admissao = "05/03/2024";
    QString saida;
    QString motivo;
    QString cidPrincipal = "A000";
    QString cidSecundario;
    QString fonte = "10";
    QString procedimento = "0301010072";
    QString generico;
    QString operadora;
    QString cnpj;
    QString beneficiario;
    QString obito;
    QString dias;
    QString mes = "03";
    QString ano = "2024";
    QString nascimentos;
    QStringList dnvs;
    QString quantidade = "1";
    QString modalidade = "01";
    QString tiss;
};
QByteArray LinhaIndividual(const IndividualTeste& a);

struct ConsolidadoTeste
{
    QString procedimento = "0301010072";
    QString mes = "03";
    QString ano = "2024";
    QString quantidade = "10";
    QString fonte = "10";
    QString operadora;
};
QByteArray LinhaConsolidado(const ConsolidadoTeste& c);
