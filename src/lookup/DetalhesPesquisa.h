#pragma once

#include "lookup/MembrosPesquisa.h"
#include "data/PreparedStatements.h"

// What the detail panels of the procedure, patient and procedure-relation lookups show for the
// current row.
namespace care {

// Procedure panel: sex, ages in whole years, maximum quantity, average stay, procedure kind.
struct DetalheProcedimento
{
    QString sexo;
    QString idadeMinima;
    QString idadeMaxima;
    QString quantidadeMaxima;
    QString mediaPermanencia;
    QString pelsor;
};
DetalheProcedimento DescreverProcedimento(const db::Row& procedimento);

// The registration instruments (in description order) and the modalities (in code order) of a
// procedure valid in the competence, read in `leitura` through statements kept in `tabs` (they are
// asked again on every move through the list).
QStringList RegistrosDoProcedimento(db::PreparedStatements& tabs, db::Transaction& leitura, const QString& procedimento,
                                    const QString& competencia);
QStringList ModalidadesDoProcedimento(db::PreparedStatements& tabs, db::Transaction& leitura,
                                      const QString& procedimento, const QString& competencia);

// Patient panel.
struct DetalhePaciente
{
    QString logradouro; // street, number and complement
    QString nascimento;
    QString sexo;
    QString municipio;
    QString uf;
    QString cep;
};
DetalhePaciente DescreverPaciente(const db::Row& paciente);

// The care records of a patient, newest admission first, and the grid that shows them.
Consulta HistoricoPaciente(const QString& prontuario);
std::vector<db::GridColumn> ColunasHistoricoPaciente();

// The rows a procedure relation lists for one procedure, of every competence.
struct RelacaoProcedimento
{
    QString grupo; // caption of the detail group
    std::vector<db::GridColumn> colunas;
    QString sql;   // takes :PROCEDIMENTO

    Consulta consulta(const QString& procedimento) const;
};
const RelacaoProcedimento& RelacaoDoMembro(Membro membro); // the three procedure-relation members

} // namespace care
