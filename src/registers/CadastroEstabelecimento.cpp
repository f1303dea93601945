/*
 * Field rules and saving for the single establishment row. Each Avaliar function judges one field
 * as it is left, and ValidarEstabelecimento runs the checks again over all the data before a save.
 * CadastroEstabelecimento keeps an edit copy of the table: Abrir puts it in edit or append mode,
 * and Gravar validates, writes through escrever and applies the change in the main connection's
 * transaction. On a database error the pending change is discarded.
 */
#include "registers/CadastroEstabelecimento.h"

#include "editing/CopiasCadastro.h"
#include "data/DbError.h"
#include "registers/Municipios.h"
#include "rules/UFuncoes.h"

#include <algorithm>

namespace {

// Trims the text and reads it as an integer: "1234" becomes "0001234". "12 4" does not parse and
// comes back trimmed and unchanged. The width 7 is only a minimum, so "12345678" stays eight
// digits. `numero` tells the caller whether the text parsed.
QString vrakNormalizado(const QString& texto, bool* numero = nullptr)
{
    bool ok = false;
    const qint64 valor = texto.trimmed().toLongLong(&ok);
    if (numero)
        *numero = ok;
    return ok ? QStringLiteral("%1").arg(valor, 7, 10, QLatin1Char('0')) : texto.trimmed();
}

bool branco(const QString& texto)
{
    return texto.trimmed().isEmpty();
}

// Exactly eight ASCII digits after trimming: "1234567" and "12345-678" both fail.
bool cepCompleto(const QString& cep)
{
    const QString t = cep.trimmed();
    return t.size() == 8 && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A blank text passes with no warning. `modo` goes to ValidarNome as is. A refused text warns but
// does not send the focus back.
AvaliacaoCampo nome(const QString& texto, int modo, const char* aviso)
{
    AvaliacaoCampo a{texto};
    if (!branco(texto) && !UFuncoes::ValidarNome(texto, modo))
        a.aviso = QString::fromUtf8(aviso);
    return a;
}

} // namespace

// A blank code is returned untouched with no warning. Otherwise `valor` is the padded code, or the
// trimmed text when it did not parse. Either way the focus goes back when the code is refused.
AvaliacaoCampo AvaliarVrak(const QString& texto)
{
    AvaliacaoCampo a{texto};
    if (branco(texto))
        return a;
    // The mask admits digits only, but a half-typed code ("12 4") is no number either.
    bool numero = false;
    a.valor = vrakNormalizado(texto, &numero);
    if (!numero || !UFuncoes::ValidarVrak(a.valor)) {
        a.aviso = QStringLiteral("VRAK INVALIDO!");
        a.voltar = true;
    }
    return a;
}

AvaliacaoCampo AvaliarCnpj(const QString& texto)
{
    AvaliacaoCampo a{texto};
    if (!branco(texto) && !UFuncoes::ValidarCnpj(texto.trimmed())) {
        a.aviso = QStringLiteral("CNPJ INVÁLIDO!");
        a.voltar = true;
    }
    return a;
}

AvaliacaoCampo AvaliarNomeEstabelecimento(const QString& texto)
{
    return nome(texto, 1, "NOME DO ESTABELECIMENTO INVÁLIDO!");
}

AvaliacaoCampo AvaliarLogradouroEstabelecimento(const QString& texto)
{
    return nome(texto, 3, "LOGRADOURO INVÁLIDO!");
}

AvaliacaoCampo AvaliarBairro(const QString& texto)
{
    return nome(texto, 1, "BAIRRO INVÁLIDO!");
}

// Unlike the other field rules, a blank municipality warns here, because the field is required.
AvaliacaoCampo AvaliarMunicipioEstabelecimento(UFuncoes::Consultas& consultas, const QString& codigo)
{
    AvaliacaoCampo a{codigo};
    if (branco(codigo))
        a.aviso = QStringLiteral("MUNICÍPIO NÃO PREENCHIDO!");
    else if (!MunicipioDoEstabelecimentoAceito(consultas, codigo))
        a.aviso = QStringLiteral("MUNICÍPIO INVÁLIDO!");
    return a;
}

// Each check adds in the list's order, so the last failure decides which field gets the focus. A
// blank CNPJ passes, and the number and neighbourhood are not checked at save.
Falhas<CampoEstabelecimento> ValidarEstabelecimento(UFuncoes::Consultas& consultas, const DadosEstabelecimento& d)
{
    using C = CampoEstabelecimento;
    Falhas<C> f;
    // The code heads every submission file: a save pressed with the focus still in the field must
    // not store what leaving the field would have refused.
    if (!AvaliarVrak(d.vrak).aviso.isEmpty())
        f.add(C::Vrak, QStringLiteral("VRAK INVÁLIDO!"));
    if (branco(d.nome))
        f.add(C::Nome, QStringLiteral("Nome do Estabelecimento não informado!"));
    else if (!UFuncoes::ValidarNome(d.nome, 1))
        f.add(C::Nome, QStringLiteral("Nome do Estabelecimento INVÁLIDO!"));
    if (!AvaliarCnpj(d.cnpj).aviso.isEmpty())
        f.add(C::Cnpj, QStringLiteral("CNPJ INVÁLIDO!"));
    if (branco(d.logradouro))
        f.add(C::Logradouro, QStringLiteral("Endereço não informado!"));
    if (branco(d.cep))
        f.add(C::Cep, QStringLiteral("CEP não informado!"));
    else if (!cepCompleto(d.cep))
        f.add(C::Cep, QStringLiteral("CEP INVÁLIDO!"));
    if (branco(d.municipio))
        f.add(C::Municipio, QStringLiteral("Município não informado!"));
    else if (!MunicipioDoEstabelecimentoAceito(consultas, d.municipio))
        f.add(C::Municipio, QStringLiteral("Município INVÁLIDO!"));
    return f;
}

CadastroEstabelecimento::CadastroEstabelecimento(db::Connection& principal, db::Connection& tabs)
    : principal_(principal), consultas_(tabs, principal), copia_(db::CopiaEstabelecimento(principal))
{
}

CadastroEstabelecimento::~CadastroEstabelecimento() = default;

// An empty table gets a new appended row. Otherwise the copy goes into edit on the row it stands
// on after opening.
void CadastroEstabelecimento::Abrir()
{
    copia_->open();
    if (copia_->rowCount() == 0)
        copia_->append();
    else
        copia_->edit();
}

// `cancel` drops the row being edited and `cancelUpdates` drops changes posted but not yet
// applied. Abrir then puts the copy back in edit or append mode.
void CadastroEstabelecimento::Cancelar()
{
    copia_->cancel();
    copia_->cancelUpdates();
    Abrir();
}

// With no current row, every field is empty. The values go in the member order of
// DadosEstabelecimento.
DadosEstabelecimento CadastroEstabelecimento::Dados() const
{
    if (copia_->currentRow() < 0)
        return {};
    const auto t = [this](const char* coluna) { return copia_->text(QLatin1String(coluna)); };
    return {t("CO_VRAK"), t("NO_ESTABELECIMENTO"), t("NU_CNPJ"), t("DS_LOGRADOURO"),
            t("NU_LOGRADOURO"), t("DS_BAIRRO"), t("CO_CEP"), t("CO_MUNICIPIO")};
}

void CadastroEstabelecimento::escrever(const DadosEstabelecimento& d)
{
    if (copia_->currentRow() < 0)
        copia_->append();
    else
        copia_->edit();
    // Blank texts are stored as NULL, so a blank VRAK code is refused by the database instead of
    // being saved as spaces. A code saved without leaving its field gets the same padding as one
    // that was left.
    const auto set = [this](const char* coluna, const QString& valor) {
        copia_->setValue(QLatin1String(coluna), db::Value::textOrNull(valor.trimmed()));
    };
    set("CO_VRAK", vrakNormalizado(d.vrak));
    set("NO_ESTABELECIMENTO", d.nome);
    set("NU_CNPJ", d.cnpj);
    set("DS_LOGRADOURO", d.logradouro);
    set("NU_LOGRADOURO", d.numero);
    set("DS_BAIRRO", d.bairro);
    set("CO_CEP", d.cep);
    set("CO_MUNICIPIO", d.municipio);
}

// Validation runs before anything is written, so an invalid save leaves the copy as it was.
CadastroEstabelecimento::Resultado CadastroEstabelecimento::Gravar(const DadosEstabelecimento& dados)
{
    Resultado r;
    r.falhas = ValidarEstabelecimento(consultas_, dados);
    if (!r.falhas.vazia()) {
        r.situacao = Resultado::Invalido;
        return r;
    }
    try {
        escrever(dados);
        copia_->post();
        // Applying inside the main connection's transaction, with retaining, makes the change
        // permanent.
        copia_->applyRetaining(principal_.transaction());
    } catch (const db::Error&) {
        // The failed change is dropped from the copy. If a row remains, it goes back into edit so
        // a later Gravar can write again.
        copia_->cancel();
        copia_->cancelUpdates();
        if (copia_->currentRow() >= 0)
            copia_->edit();
        r.situacao = Resultado::Falhou;
        r.mensagem = QStringLiteral("OPERAÇÃO CANCELADA. OS DADOS NÃO FORAM SALVOS!");
    }
    return r;
}
