#pragma once

#include "data/DbError.h"
#include "data/PreparedStatements.h"
#include "rules/Presenter.h"

#include <QDate>
#include <QString>

// The rules every window, import and the consistency run share: identifiers, texts, dates and
// competences, the standard message boxes, the generators and the small questions asked of the
// reference tables.

// The kinds of box: the icon and the buttons it shows.
enum class TipoMensagem {
    Pergunta,            // question, Sim/Não
    Atencao,             // warning, OK
    Erro,                // error, OK
    Informacao,          // information, OK
    PerguntaComCancelar, // question, Sim/Não/Cancelar
    SemIcone,            // no icon, OK
};

namespace UFuncoes {

// --- Identifiers (digit texts, no punctuation) ---

// The digits with one modulo-11 check digit appended, from the first n digits and weights.
// Throws std::invalid_argument when one of those n characters is not a digit.
QString DigitoModulo11(const QString& digitos, int n, const QString& pesos);
bool ValidarVrak(const QString& codigo); // false for a text that is not all digits
bool ValidarCnpj(const QString& cnpj);
bool ValidarQev(const QString& qev);
bool ValidarQevProvisorio(const QString& qev);

// --- Texts ---

// modo 1: names of people, establishments and districts; any other mode: streets (digits allowed).
bool ValidarNome(const QString& texto, int modo);
bool NomeInformado(const QString& nome); // false for a placeholder such as "IGNORADO"
bool SemAcento(const QString& texto);
QString RemoverAcentos(const QString& texto);
// A patient's name, street or complement as the program keeps and sends them: capitals, then
// without accents (so that every accented letter, "ñ" too, has its plain one).
QString MaiusculasSemAcento(const QString& texto);
QString RemoverPontuacao(const QString& texto);
QString TrocarSimbolos(const QString& texto);
QString TrocarSimbolosExcetoBarra(const QString& texto);
// Pads the trimmed text with one pad text per character of difference from the width, in either
// direction: a text longer than the width grows too, it is never cut.
QString CompletarEsquerda(const QString& texto, int largura, const QString& preenchimento);
QString CompletarDireita(const QString& texto, int largura, const QString& preenchimento);
QString ZerosEsquerda(int largura, const QString& texto);
// Medical-record and house numbers without their leading zeros; every kind behaves the same.
QString AjustarDocumento(const QString& texto, const QString& tipo);
bool UfValida(const QString& uf);
bool NumeroPositivo(const QString& texto);
// Digits only, and at least one.
bool SoDigitos(QStringView texto);
// Zeros only; an empty text is all zeros, as a field the files leave unfilled.
bool SoZeros(QStringView texto);

// --- Dates ("dd/mm/yyyy") and competences ("AM" = YYYYMM, "MA" = MMYYYY) ---

bool ValidarData(const QString& data);
bool ValidarDia(int mes, int dia, int ano);
bool ValidarMes(const QString& mes);
bool ValidarAno(const QString& ano);
// True when the first date is not after the second; a text that is not a date cannot contradict
// the order, so it gives true (its own field check reports it).
bool DataAnteriorOuIgual(const QString& data1, const QString& data2);
bool ValidarCompetencia(const QString& competencia, const QString& layout);
// Six digits YYYYMM of a real month, as the files carry a competence: anything else would store a
// record no competence ever finds.
bool CompetenciaDeArquivo(QStringView competencia);
// The competence in the target layout; empty for a blank text or an unknown layout.
QString ConverterCompetencia(const QString& competencia, const QString& destino);
QString CompetenciaDaData(const QDate& data); // "YYYYMM", or "0" for no date
// A competence given as "MM/YYYY" (as typed in the windows), "MMYYYY" or "YYYYMM", as YYYYMM;
// empty when it is no competence.
QString CompetenciaInformada(const QString& texto);

// --- Files ---

// `base` + `extensao`, or, when that file exists, the same with "_2", "_3"... before the
// extension: a file the program makes never replaces an earlier one of the same name.
QString NomeArquivoLivre(const QString& base, const QString& extensao);
// Renames `origem` to the first of those names that is free at that moment, never over a file
// another process made meanwhile; the name it took, empty when the rename failed.
QString MoverParaNomeLivre(const QString& origem, const QString& base, const QString& extensao);

// --- Message boxes ---

// Answers the button pressed.
MessageButton Mensagem(const QString& texto, const QString& titulo, TipoMensagem tipo);
// "AVISO", true for Yes. Questions whose "No" is preselected pass MessageButton::No, so a hasty
// Enter does not discard or delete anything.
bool Confirmar(const QString& texto, MessageButton preselecionado = MessageButton::Yes);
void Atencao(const QString& texto);   // "ATENÇÃO"
void Erro(const QString& texto);      // "ERRO"
void Informacao(const QString& texto); // "INFORMAÇÃO"

// What a piece of logic hands back for its caller to tell the user: a window shows the box (title
// and kind as Mensagem takes them), the command line prints the text. An empty text tells nothing.
struct Aviso
{
    QString texto;
    QString titulo = QStringLiteral("AVISO");
    TipoMensagem tipo = TipoMensagem::Atencao;

    bool vazio() const { return texto.isEmpty(); }
};
void Mostrar(const Aviso& aviso);

// --- Generators (main database) ---

// A generator that cannot be read or set. The text is the box the window shows ("ERRO AO CAPTURAR
// O ID!"); the database's own text stays in `motivo` for the log.
class ErroGerador : public db::Error
{
public:
    ErroGerador(const QString& mensagem, const QString& motivo) : db::Error(mensagem), motivo_(motivo) {}
    QString motivo() const { return motivo_; }

private:
    QString motivo_;
};

// The next value of the generator. A failure throws ErroGerador: a key of 0 is never handed out.
qint64 ProximoId(db::Generator& gerador);
void ZerarId(db::Generator& gerador);
// The box of a failed generator, as the windows show it.
void MostrarErroGerador(const ErroGerador& erro);

// --- Reference questions ---

// The questions a window, a rule set or an import asks of the reference tables (and the few asked
// of the main database), each statement prepared on first use and kept for the life of the object.
// Database errors reach the caller. Table and column names must come from the program's code:
// anything but a plain SQL name throws db::Error without touching the database. A value longer than
// its column finds nothing, as it could equal no stored value.
class Consultas
{
public:
    // `tabs` is the reference database, `principal` the main one.
    Consultas(db::Connection& tabs, db::Connection& principal);

    // Where further questions of the same owner keep their statements.
    db::PreparedStatements& Referencia() { return tabs_; }
    db::PreparedStatements& Principal() { return principal_; }

    bool ExisteRegistro(const QString& tabela, const QString& coluna, const QString& valor);
    // The result column of the first row whose key column equals the key; empty when there is none.
    void BuscarCampo(const QString& tabela, const QString& colunaChave, const QString& colunaResultado,
                     QString& resultado, const QString& chave);
    // The first procedure, in code order, whose code begins with the text (ignoring case); hands back
    // its TP_ZYV, or an empty text when there is none.
    bool LocalizarProcedimento(const QString& codigo, QString& tpZyv);
    bool ProcedimentoCompativelSexo(const QString& procedimento, const QString& competencia, const QString& sexo);
    bool ProcedimentoCompativelRegistro(const QString& procedimento, const QString& registro);
    bool ProcedimentoCompativelModalidade(const QString& procedimento, const QString& modalidade,
                                          const QString& competencia);
    bool ProcedimentoCompativelDetalhe(const QString& procedimento, const QString& competencia, const QString& detalhe);
    // True when the CID is listed for the procedure in the competence, or when the procedure lists no
    // CID there at all. A blank principal flag takes principal and secondary CIDs alike.
    bool ProcedimentoCompativelCid(const QString& procedimento, const QString& cid, const QString& principal,
                                   const QString& competencia);
    bool ExisteProcedimentoGenerico(const QString& procedimento);
    bool ExisteMunicipio(const QString& municipio);
    bool ExisteFonteRemuneracao(const QString& fonte);
    bool OperadoraValida(const QString& operadora); // blank, "0", "000000": no operator
    // Another patient (not the one with `prontuario`) with the same QEV, name, birth date, sex and
    // CEP; hands back its prontuário. `sexo` may be the shown text ("MASCULINO"). A birth date that
    // is not a date matches no patient.
    bool PacienteDuplicado(const QString& qev, const QString& nome, const QString& dataNascimento,
                           QString& prontuarioEncontrado, const QString& prontuario, const QString& cep,
                           const QString& sexo);
    bool EstabelecimentoAderiuRegra(const QString& regra, const QString& vrak);
    // The latest competence of the procedure table, generic procedures included; empty when it is empty.
    void UltimaCompetenciaTabela(QString& competencia);

private:
    db::PreparedStatements tabs_;
    db::PreparedStatements principal_;
};

bool RegistroAnsIndevido(const QString& operadora, const QString& fonte, QString& mensagem);

} // namespace UFuncoes
