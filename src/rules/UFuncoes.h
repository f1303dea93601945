#pragma once

#include "rules/Presenter.h"

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

// The rules every window, import and the consistency run share: identifiers, texts, dates and
// competences, the standard message boxes, the generators and the small questions asked of the
// reference tables.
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

// --- Dates ("dd/mm/yyyy") and competences ("AM" = YYYYMM, "MA" = MMYYYY) ---

bool ValidarData(const QString& data);
bool ValidarDia(int mes, int dia, int ano);
bool ValidarMes(const QString& mes);
bool ValidarAno(const QString& ano);
// True when the first date is not after the second; a text that is not a date cannot contradict
// the order, so it gives true (its own field check reports it).
bool DataAnteriorOuIgual(const QString& data1, const QString& data2);
bool ValidarCompetencia(const QString& competencia, const QString& layout);
// The competence in the target layout; empty for a blank text or an unknown layout.
QString ConverterCompetencia(const QString& competencia, const QString& destino);
QString CompetenciaDaData(const QDate& data); // "YYYYMM", or "0" for no date

// --- Message boxes ---

// tipo 0: question, Yes/No; 1: warning; 2: error; 3: information; 4: question, Yes/No/Cancel;
// any other: no icon. Answers the button pressed.
MessageButton Mensagem(const QString& texto, const QString& titulo, int tipo);
// "AVISO", true for Yes. Questions whose "No" is preselected pass MessageButton::No, so a hasty
// Enter does not discard or delete anything.
bool Confirmar(const QString& texto, MessageButton preselecionado = MessageButton::Yes);
void Atencao(const QString& texto);   // "ATENÇÃO"
void Erro(const QString& texto);      // "ERRO"
void Informacao(const QString& texto); // "INFORMAÇÃO"

// --- Generators (main database) ---

// The next value of the generator; 0 after telling the user when it cannot be read.
qint64 ProximoId(db::Connection& principal, const QString& gerador);
void ZerarId(db::Connection& principal, const QString& gerador);

// --- Reference questions ---
// `tabs` is the reference database, `principal` the main one. Database errors reach the caller.
// Table and column names must come from the program's code: anything but a plain SQL name throws
// db::Error without touching the database.

bool ExisteRegistro(db::Connection& tabs, const QString& tabela, const QString& coluna, const QString& valor);
// The result column of the first row whose key column equals the key; empty when there is none.
void BuscarCampo(db::Connection& tabs, const QString& tabela, const QString& colunaChave,
                 const QString& colunaResultado, QString& resultado, const QString& chave);
// The first procedure, in code order, whose code begins with the text (ignoring case); hands back
// its TP_ZYV, or an empty text when there is none. A database error is shown and gives false.
bool LocalizarProcedimento(db::Connection& tabs, const QString& codigo, QString& tpZyv);
bool ProcedimentoCompativelSexo(db::Connection& tabs, const QString& procedimento, const QString& competencia,
                                const QString& sexo);
bool ProcedimentoCompativelRegistro(db::Connection& tabs, const QString& procedimento, const QString& registro);
bool ProcedimentoCompativelModalidade(db::Connection& tabs, const QString& procedimento, const QString& modalidade,
                                      const QString& competencia);
bool ProcedimentoCompativelDetalhe(db::Connection& tabs, const QString& procedimento, const QString& competencia,
                                   const QString& detalhe);
// True when the CID is listed for the procedure in the competence, or when the procedure lists no
// CID there at all. A blank principal flag takes principal and secondary CIDs alike.
bool ProcedimentoCompativelCid(db::Connection& tabs, const QString& procedimento, const QString& cid,
                               const QString& principal, const QString& competencia);
bool ExisteProcedimentoGenerico(db::Connection& tabs, const QString& procedimento);
bool ExisteMunicipio(db::Connection& tabs, const QString& municipio);
bool ExisteFonteRemuneracao(db::Connection& tabs, const QString& fonte);
bool OperadoraValida(db::Connection& tabs, const QString& operadora); // blank, "0", "000000": no operator
bool RegistroAnsIndevido(const QString& operadora, const QString& fonte, QString& mensagem);
// Another patient (not the one with `prontuario`) with the same QEV, name, birth date, sex and CEP;
// hands back its prontuário. `sexo` may be the shown text ("MASCULINO"). A birth date that is not a
// date matches no patient.
bool PacienteDuplicado(db::Connection& principal, const QString& qev, const QString& nome,
                       const QString& dataNascimento, QString& prontuarioEncontrado, const QString& prontuario,
                       const QString& cep, const QString& sexo);
bool EstabelecimentoAderiuRegra(db::Connection& principal, const QString& regra, const QString& vrak);
// The latest competence of the procedure table, generic procedures included; empty when it is empty.
void UltimaCompetenciaTabela(db::Connection& tabs, QString& competencia);

} // namespace UFuncoes
