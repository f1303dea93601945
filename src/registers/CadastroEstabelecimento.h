#pragma once

#include "registers/AvaliacaoCampo.h"
#include "rules/UFuncoes.h"

#include <QString>
#include <memory>

namespace db {
class EditCopy;
}

// The one establishment that uses the program (TB_ESTABELECIMENTO), as the register window shows
// it: codes without their mask literals.
struct DadosEstabelecimento
{
    QString vrak;
    QString nome;
    QString cnpj;
    QString logradouro;
    QString numero;
    QString bairro;
    QString cep;
    QString municipio;
};

enum class CampoEstabelecimento { Vrak, Nome, Cnpj, Logradouro, Numero, Bairro, Cep, Municipio };

// Rules run when a field is left. The VRAK code comes back zero-padded to seven digits.
AvaliacaoCampo AvaliarVrak(const QString& texto);
AvaliacaoCampo AvaliarCnpj(const QString& texto);
AvaliacaoCampo AvaliarNomeEstabelecimento(const QString& texto);
AvaliacaoCampo AvaliarLogradouroEstabelecimento(const QString& texto);
AvaliacaoCampo AvaliarBairro(const QString& texto);
AvaliacaoCampo AvaliarMunicipioEstabelecimento(UFuncoes::Consultas& consultas, const QString& codigo);

// Everything a save requires, in the order the list shows it; the check digits of the VRAK code and
// the CNPJ and a half-typed CEP are judged again, as a save can come with the focus still in them.
Falhas<CampoEstabelecimento> ValidarEstabelecimento(UFuncoes::Consultas& consultas, const DadosEstabelecimento& dados);

// The register's work without a window: it edits the existing row, or a new one while the table is
// empty, and never offers a second row or a deletion.
class CadastroEstabelecimento
{
public:
    CadastroEstabelecimento(db::Connection& principal, db::Connection& tabs);
    ~CadastroEstabelecimento();

    // Reads the table: the row in edit mode, or a new row when there is none.
    void Abrir();
    UFuncoes::Consultas& Consultas() { return consultas_; }
    // Drops every change and opens again.
    void Cancelar();
    DadosEstabelecimento Dados() const;

    struct Resultado
    {
        enum Situacao { Gravado, Invalido, Falhou };
        Situacao situacao = Gravado;
        Falhas<CampoEstabelecimento> falhas; // Invalido
        QString mensagem;                    // Falhou: what to tell the user
    };
    // Validates, writes the row and makes it permanent. A failure keeps nothing: the pending change
    // is discarded and the transaction rolled back, while the window keeps what was typed.
    Resultado Gravar(const DadosEstabelecimento& dados);

private:
    void escrever(const DadosEstabelecimento& dados);

    db::Connection& principal_;
    UFuncoes::Consultas consultas_;
    std::unique_ptr<db::EditCopy> copia_;
};
