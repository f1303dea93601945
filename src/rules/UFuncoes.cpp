/*
 * Holds the shared checks and conversions: check digits of identifiers, name and text clean-up,
 * padding, dates and competences, file names that never replace an existing file, and the standard
 * message boxes. The anonymous-namespace helpers do the common work. inteiro is the one integer
 * parser behind days, months, years and NumeroPositivo, and it accepts ASCII digits only, through
 * SoDigitos and ehDigito. somaPonderada feeds the modulo-11 checks. Competences pass through
 * ValidarCompetencia, which splits the text by layout and relies on ValidarAno and ValidarMes.
 * Every box goes out through Presenter::current(), and the only shared state is the constant
 * character tables.
 */
#include "rules/UFuncoes.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>

namespace UFuncoes {

namespace {

// Only ASCII 0 to 9 count; other Unicode digits, which QChar::isDigit would accept, fail here and
// therefore in SoDigitos.
bool ehDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}


// A whole number as typed: leading blanks, an optional sign, then digits and nothing else.
std::optional<int> inteiro(QStringView t)
{
    // Only spaces are skipped; a tab, or a blank after the digits, leaves a non-digit that
    // SoDigitos rejects.
    qsizetype i = 0;
    while (i < t.size() && t[i] == u' ')
        ++i;
    bool negativo = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        negativo = t[i++] == u'-';
    // An empty text or a lone sign fails here, because SoDigitos needs at least one digit.
    if (!SoDigitos(t.mid(i)))
        return std::nullopt;
    qint64 valor = 0;
    for (const QChar c : t.mid(i)) {
        valor = valor * 10 + (c.unicode() - u'0');
        // Stopping at INT_MAX + 1 keeps the loop from overflowing on long texts while still
        // letting "-2147483648" through, whose magnitude is exactly that bound.
        if (valor > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    valor = negativo ? -valor : valor;
    // Only the positive side can exceed int at this point: "2147483648" stops here, while its
    // negative passes.
    if (valor > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(valor);
}

// Assumes an ASCII digit; each caller has checked the text with SoDigitos first.
int digito(QChar c)
{
    return c.unicode() - u'0';
}

// Sum of digit(i) x weight(i) over the first n positions of two digit texts.
int somaPonderada(QStringView digitos, QStringView pesos, int n)
{
    // Checking lengths and digits first keeps the loop inside both texts. ValidarCnpj screens its
    // 12 digits beforehand, so only DigitoModulo11 callers can meet the throw.
    if (n < 0 || digitos.size() < n || pesos.size() < n || !SoDigitos(digitos.first(n)) || !SoDigitos(pesos.first(n)))
        throw std::invalid_argument("DigitoModulo11: digits and weights must hold n digits");
    int s = 0;
    for (int i = 0; i < n; ++i)
        s += digito(digitos[i]) * digito(pesos[i]);
    return s;
}

bool contemAlgum(QStringView texto, QStringView conjunto)
{
    for (const QChar c : texto)
        if (conjunto.contains(c))
            return true;
    return false;
}

QString trocarPorEspaco(const QString& texto, QStringView simbolos)
{
    // Each symbol becomes exactly one space, so the result keeps the length and character
    // positions of the input.
    QString r = texto;
    for (QChar& c : r)
        if (simbolos.contains(c))
            c = u' ';
    return r;
}

// Matched whole and case-sensitively, so only capitals without accents can match.
const QStringList placeholdersNome = {
    "NAO INFORMADO", "NAO CADASTRADO", "INEXISTENTE", "OMITIDO", "OMITIDA", "A DECLARAR", "NAO DECLARADO",
    "NADA CONSTA", "NAO PREENCHIDO",
};

const QStringList placeholdersInformado = {
    "NAO INFORMADO", "NAO INFORMADA", "NAO CADASTRADO", "NAO CADASTRADA", "A DECLARAR", "NAO DECLARADO",
    "NADA CONSTA", "NAO PREENCHIDO", "SEM NOME", "INEXISTENTE", "OMITIDO", "OMITIDA", "DESCONHECIDO",
    "DESCONHECIDA", "IGNORADO", "IGNORADA",
};

// Capitals only: lower-case and accented letters fail ValidarNome, so a name must already be upper
// case without accents.
constexpr QStringView letrasNomePessoa = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ -.";
constexpr QStringView letrasOutrosNomes = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ -.0123456789";

// The lower-case ä ë ï ö ü ñ are deliberately absent from both accent tables.
constexpr QStringView acentuadas = u"ÁÉÍÓÚÀÈÌÒÙÂÊÎÔÛÄËÏÖÜÃÕÑÇáéíóúãõâêîôûàèìòùç";

struct Troca
{
    QStringView de;
    QChar para;
};
// The first entry holding the character gives its replacement; a character in none of them,
// including every plain letter, stays as it is.
const Troca semAcento[] = {
    {u"ÀÁÂÃÄàáâã", u'A'}, {u"Çç", u'C'}, {u"ÈÉÊËèéê", u'E'}, {u"ÌÍÎÏìíî", u'I'},
    {u"Ñ", u'N'}, {u"ÒÓÔÕÖòóôõ", u'O'}, {u"ÙÚÛÜùúû", u'U'},
};

// Includes the space, so RemoverPontuacao also joins words together.
constexpr QStringView pontuacao = u" ',/.-";
constexpr QStringView simbolos = u"|#$%^*`\"ºª&()!~@¨_-+=§[]{}?/\\<>,.¹²³£¢¬:'";
// Identical to simbolos except that it lacks the '/'.
constexpr QStringView simbolosExcetoBarra = u"|#$%^*`\"ºª&()!~@¨_-+=§[]{}?\\<>,.¹²³£¢¬:'";
// Any edit that changes the length of these three tables must change these counts too, or
// compilation stops.
static_assert(acentuadas.size() == 42 && simbolos.size() == 41 && simbolosExcetoBarra.size() == 40);

// Members are matched exactly and case-sensitively; "XX" is accepted like any other code in the
// list.
const QStringList ufs =
    QStringLiteral("AC AL AM AP BA CE DF ES GO MA MG MS MT PA PB PE PI PR RJ RN RS RO RR SC SE SP TO XX").split(u' ');

// One pad text per character of difference between the trimmed text and the width.
QString enchimento(const QString& texto, int largura, const QString& preenchimento)
{
    // For " 12 ", width 5 and pad "0": the trimmed size is 2, the difference is 3, so the result
    // is "000". A pad longer than one character repeats whole, so the output grows by its length
    // each time.
    return preenchimento.repeated(qAbs(texto.trimmed().size() - largura));
}

QDate paraData(const QString& texto)
{
    // The format needs a two-digit day and month, so "1/3/2024" gives an invalid date.
    return QDate::fromString(texto.trimmed(), u"dd/MM/yyyy");
}

} // namespace

// --- Identifiers ---

QString DigitoModulo11(const QString& digitos, int n, const QString& pesos)
{
    // For "123456" with weights "765432": 7+12+15+16+15+12 = 77, and 77 % 11 = 0, so the digit is
    // 0 and the result is "1234560". A remainder of 3 would give 8.
    const int r = somaPonderada(digitos, pesos, n) % 11;
    return digitos + QString::number(r < 2 ? 0 : 11 - r);
}

bool ValidarVrak(const QString& codigo)
{
    // The code needs at least six digits that are not all zeros. Because the comparison below is
    // with the whole text, only a seven-character code can pass.
    if (codigo.size() <= 5 || !SoDigitos(codigo) || codigo.count(u'0') == codigo.size())
        return false;
    return DigitoModulo11(codigo.left(6), 6, QStringLiteral("765432")) == codigo;
}

bool ValidarCnpj(const QString& cnpj)
{
    if (cnpj.size() < 12 || !SoDigitos(QStringView(cnpj).first(12)))
        return false;
    QString esperado = cnpj.left(12);
    // The second weight set has 13 entries, so the first check digit, just appended, enters the
    // second sum.
    for (const QStringView pesos : {QStringView(u"543298765432"), QStringView(u"6543298765432")}) {
        const int r = somaPonderada(esperado, pesos, int(pesos.size())) % 11;
        esperado += QString::number(r > 1 ? 11 - r : 0);
    }
    // The whole text is compared, so any character beyond the fourteen expected ones makes it
    // fail.
    return cnpj == esperado;
}

bool ValidarQev(const QString& qev)
{
    if (!SoDigitos(qev) || qev.startsWith(u'0')) // also rejects the value 0
        return false;
    // Numbers starting with 7, 8 or 9 follow the provisional rule alone.
    if (qev.startsWith(u'7') || qev.startsWith(u'8') || qev.startsWith(u'9'))
        return ValidarQevProvisorio(qev);

    // Weights run from 15 down to 5 over the first eleven digits; p holds only digits because the
    // whole qev was checked.
    const QString p = qev.left(11);
    if (p.size() < 11)
        return false;
    int s = 0;
    for (int i = 0; i < 11; ++i)
        s += digito(p[i]) * (15 - i);
    // A remainder of 0 gives 11, which is taken as 0; a remainder of 1 gives 10, which takes the
    // second branch.
    int dv = 11 - s % 11;
    if (dv == 11)
        dv = 0;
    QString esperado;
    if (dv == 10) {
        // Adding 2 accounts for the "001" infix: its final 1 sits at the fourteenth position,
        // where the weight is 2, and joins the sum before the check digit is recomputed.
        s += 2;
        dv = 11 - s % 11;
        esperado = p + QStringLiteral("001") + QString::number(dv);
    } else {
        esperado = p + QStringLiteral("000") + QString::number(dv);
    }
    // Comparing with a 15-character text also rejects any other length.
    return qev == esperado;
}

bool ValidarQevProvisorio(const QString& qev)
{
    // Exactly 15 digits: a longer number must not pass on its first fifteen.
    if (qev.size() != 15 || !SoDigitos(qev))
        return false;
    // Weights run from 15 down to 1. For example, fifteen 1s sum to 120, and 120 % 11 = 10, so
    // they fail.
    int s = 0;
    for (int i = 0; i < 15; ++i)
        s += digito(qev[i]) * (15 - i);
    return s % 11 == 0;
}

// --- Texts ---

bool ValidarNome(const QString& texto, int modo)
{
    const QStringView permitidas = modo == 1 ? letrasNomePessoa : letrasOutrosNomes;
    // The length is counted before trimming, so "AB " passes this test.
    if (modo == 1 && texto.size() < 3)
        return false;
    if (!texto.isEmpty() && QStringView(u" -.").contains(texto.front()))
        return false;
    // The text is trimmed here, so surrounding blanks do not hide a placeholder.
    if (placeholdersNome.contains(texto.trimmed()))
        return false;
    for (const QChar c : texto)
        if (!permitidas.contains(c))
            return false;
    if (modo == 1) {
        // Three equal characters in a row fail, except runs of 'I' or of spaces: "AAAB" fails,
        // while "JOAO III" passes.
        for (qsizetype i = 0; i + 2 < texto.size(); ++i) {
            const QChar c = texto[i];
            if (c == texto[i + 1] && c == texto[i + 2] && c != u'I' && c != u' ')
                return false;
        }
    }
    return true;
}

bool NomeInformado(const QString& nome)
{
    // Exact comparison, with no trimming and no case folding.
    return !placeholdersInformado.contains(nome);
}

bool SemAcento(const QString& texto)
{
    return !contemAlgum(texto, acentuadas);
}

QString RemoverAcentos(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r) {
        for (const Troca& t : semAcento) {
            if (t.de.contains(c)) {
                c = t.para;
                break;
            }
        }
    }
    return r;
}

QString MaiusculasSemAcento(const QString& texto)
{
    // Upper-casing first turns lower-case letters missing from the tables, such as "ñ", into
    // capitals that the tables do hold.
    return RemoverAcentos(texto.toUpper());
}

QString RemoverPontuacao(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto)
        if (!pontuacao.contains(c))
            r += c;
    return r;
}

QString TrocarSimbolos(const QString& texto)
{
    return trocarPorEspaco(texto, simbolos);
}

QString TrocarSimbolosExcetoBarra(const QString& texto)
{
    return trocarPorEspaco(texto, simbolosExcetoBarra);
}

QString CompletarEsquerda(const QString& texto, int largura, const QString& preenchimento)
{
    return enchimento(texto, largura, preenchimento) + texto.trimmed();
}

QString CompletarDireita(const QString& texto, int largura, const QString& preenchimento)
{
    return texto.trimmed() + enchimento(texto, largura, preenchimento);
}

QString ZerosEsquerda(int largura, const QString& texto)
{
    // Zeros are counted from the trimmed length but prepended to the text as given. A text already
    // at or over the width comes back unchanged.
    const qsizetype k = largura - texto.trimmed().size();
    return k > 0 ? QString(k, u'0') + texto : texto;
}

QString AjustarDocumento(const QString& texto, const QString& /*tipo*/)
{
    qsizetype i = 0;
    // Only leading zeros are removed, so an all-zero text becomes empty. The tipo argument plays
    // no part.
    while (i < texto.size() && texto[i] == u'0')
        ++i;
    return texto.mid(i).trimmed();
}

bool UfValida(const QString& uf)
{
    return ufs.contains(uf);
}

bool NumeroPositivo(const QString& texto)
{
    // "+5" and " 5" are positive; "0", "5 " and "" are not.
    const std::optional<int> n = inteiro(texto);
    return n && *n > 0;
}

// --- Dates and competences ---

bool ValidarData(const QString& texto)
{
    // Rejects a blank text, or one made only of punctuation such as "  /  /    ".
    if (RemoverPontuacao(texto).isEmpty())
        return false;
    // Uses the fixed positions of dd/mm/yyyy; the separators themselves are never checked, only
    // the digit groups.
    const QString mes = texto.mid(3, 2);
    const QString ano = texto.mid(6, 4);
    if (!ValidarMes(mes) || !ValidarAno(ano))
        return false;
    const std::optional<int> dia = inteiro(texto.mid(0, 2));
    const std::optional<int> valorAno = inteiro(ano);
    // inteiro(mes) has a value here because ValidarMes passed. Example "29/02/2024": the month is
    // 2, 2024 is a leap year, so day 29 is allowed.
    return dia && valorAno && ValidarDia(*inteiro(mes), *dia, *valorAno);
}

bool ValidarDia(int mes, int dia, int ano)
{
    switch (mes) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return dia >= 1 && dia <= 31;
    case 4: case 6: case 9: case 11:
        return dia >= 1 && dia <= 30;
    case 2: {
        // Gregorian rule: 1900 is not a leap year, but 2000 is.
        const bool bissexto = ano % 400 == 0 || (ano % 4 == 0 && ano % 100 != 0);
        return dia >= 1 && dia <= (bissexto ? 29 : 28);
    }
    default:
        return false;
    }
}

bool ValidarMes(const QString& mes)
{
    const std::optional<int> m = inteiro(mes);
    return m && *m >= 1 && *m <= 12;
}

bool ValidarAno(const QString& texto)
{
    const QString ano = texto.trimmed();
    const std::optional<int> a = inteiro(ano);
    if (!a)
        return false;
    // Two digits accept any value, three digits at most 15, and four digits 1800 to 2500. The size
    // is taken after trimming, so " 2024" counts as four digits.
    switch (ano.size()) {
    case 2:
        return true;
    case 3:
        return *a <= 15;
    case 4:
        return *a >= 1800 && *a <= 2500;
    default:
        return false;
    }
}

bool DataAnteriorOuIgual(const QString& data1, const QString& data2)
{
    const QDate d1 = paraData(data1);
    const QDate d2 = paraData(data2);
    return !d1.isValid() || !d2.isValid() || d1 <= d2;
}

bool ValidarCompetencia(const QString& competencia, const QString& layout)
{
    QString ano;
    QString mes;
    // Any other layout text, lower case included, is rejected.
    if (layout == u"AM") {
        ano = competencia.mid(0, 4);
        mes = competencia.mid(4, 2);
    } else if (layout == u"MA") {
        ano = competencia.mid(2, 4);
        mes = competencia.mid(0, 2);
    } else {
        return false;
    }
    return ValidarAno(ano) && ValidarMes(mes);
}

bool CompetenciaDeArquivo(QStringView competencia)
{
    // SoDigitos is needed because ValidarCompetencia alone would accept "2024 3": inteiro skips
    // the blank before the month.
    return competencia.size() == 6 && SoDigitos(competencia)
           && ValidarCompetencia(competencia.toString(), QStringLiteral("AM"));
}

namespace {

// The n-th name of NomeArquivoLivre: the first has no counter.
QString nomeNumerado(const QString& base, int n, const QString& extensao)
{
    // With base "rel" and extension ".txt", n = 1 gives "rel.txt" and n = 2 gives "rel_2.txt". The
    // extension must carry its own dot.
    return n == 1 ? base + extensao : QStringLiteral("%1_%2%3").arg(base).arg(n).arg(extensao);
}

} // namespace

QString NomeArquivoLivre(const QString& base, const QString& extensao)
{
    int n = 1;
    // The name is only free at the moment it is checked; MoverParaNomeLivre claims a name in the
    // same step as the check.
    while (QFileInfo::exists(nomeNumerado(base, n, extensao)))
        ++n;
    return nomeNumerado(base, n, extensao);
}

QString MoverParaNomeLivre(const QString& origem, const QString& base, const QString& extensao)
{
    // QFile::rename never replaces an existing file: a name taken meanwhile makes it fail.
    for (int n = 1;; ++n) {
        const QString nome = nomeNumerado(base, n, extensao);
        if (QFile::rename(origem, nome))
            return nome;
        // A failure while the name is still free is not a collision (a missing source, for one),
        // so trying further names would not help.
        if (!QFileInfo::exists(nome))
            return {};
    }
}

QString CompetenciaInformada(const QString& texto)
{
    // RemoverPontuacao drops '/', '-', '.', ',', apostrophes and spaces, so "03/2024" and
    // "03-2024" both become "032024".
    const QString digitos = RemoverPontuacao(texto).trimmed();
    if (digitos.size() != 6)
        return {};
    for (const QChar c : digitos)
        if (!c.isDigit())
            return {};
    // "MM/YYYY" as typed in the windows; six digits alone are YYYYMM unless only MMYYYY makes a month.
    const bool anoPrimeiro = !texto.contains(u'/') && ValidarCompetencia(digitos, QStringLiteral("AM"));
    // "202403" is a valid YYYYMM and is returned as is. "032024" reads as the year "0320", which
    // fails, so the MA branch turns it into "202403". "03/2024" always takes the MA branch.
    if (anoPrimeiro)
        return digitos;
    if (ValidarCompetencia(digitos, QStringLiteral("MA")))
        return digitos.mid(2, 4) + digitos.left(2);
    return {};
}

QString ConverterCompetencia(const QString& competencia, const QString& destino)
{
    if (competencia.trimmed().isEmpty())
        return {};
    // The input is not checked: "032024" converted to AM gives "202403", and "202403" converted to
    // MA gives "032024".
    if (destino == u"AM")
        return competencia.mid(2, 4) + competencia.mid(0, 2);
    if (destino == u"MA")
        return competencia.mid(4, 2) + competencia.mid(0, 4);
    return {};
}

QString CompetenciaDaData(const QDate& data)
{
    // Day 0 of the date arithmetic the stored dates come from.
    static const QDate zero(1899, 12, 30);
    // For 15/03/2024 the result is "202403"; an invalid date, or one on or before the zero date,
    // gives "0".
    return data.isValid() && data > zero ? data.toString(u"yyyyMM") : QStringLiteral("0");
}

// --- Message boxes ---

MessageButton Mensagem(const QString& texto, const QString& titulo, TipoMensagem tipo)
{
    MessageBoxRequest r;
    r.title = titulo;
    r.text = texto;
    // Only the two question kinds set buttons, and only SemIcone leaves the icon unset; the other
    // kinds keep the request's own defaults for whatever they do not set.
    switch (tipo) {
    case TipoMensagem::Pergunta:
        r.icon = MessageIcon::Question;
        r.buttons = {MessageButton::Yes, MessageButton::No};
        break;
    case TipoMensagem::Atencao:
        r.icon = MessageIcon::Warning;
        break;
    case TipoMensagem::Erro:
        r.icon = MessageIcon::Error;
        break;
    case TipoMensagem::Informacao:
        r.icon = MessageIcon::Information;
        break;
    case TipoMensagem::PerguntaComCancelar:
        r.icon = MessageIcon::Question;
        r.buttons = {MessageButton::Yes, MessageButton::No, MessageButton::Cancel};
        break;
    case TipoMensagem::SemIcone:
        break;
    }
    // Presenter::current() decides how the box reaches the user and which answer comes back.
    return Presenter::current().message(r);
}

bool Confirmar(const QString& texto, MessageButton preselecionado)
{
    // The fields are filled in order: title, text, icon, buttons and the preselected button.
    MessageBoxRequest r{QStringLiteral("AVISO"), texto, MessageIcon::Question, {MessageButton::Yes, MessageButton::No}, preselecionado};
    return Presenter::current().message(r) == MessageButton::Yes;
}

void Atencao(const QString& texto)
{
    Mensagem(texto, QStringLiteral("ATENÇÃO"), TipoMensagem::Atencao);
}

void Erro(const QString& texto)
{
    Mensagem(texto, QStringLiteral("ERRO"), TipoMensagem::Erro);
}

void Informacao(const QString& texto)
{
    Mensagem(texto, QStringLiteral("INFORMAÇÃO"), TipoMensagem::Informacao);
}

void Mostrar(const Aviso& aviso)
{
    // An Aviso with empty text shows nothing, so callers need not test it first.
    if (!aviso.vazio())
        Mensagem(aviso.texto, aviso.titulo, aviso.tipo);
}

bool SoDigitos(QStringView t)
{
    // An empty text gives false here, unlike SoZeros.
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), ehDigito);
}

bool SoZeros(QStringView t)
{
    // An empty text gives true, because std::all_of over no characters is true.
    return std::all_of(t.begin(), t.end(), [](QChar c) { return c == u'0'; });
}

} // namespace UFuncoes
