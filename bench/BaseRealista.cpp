/*
 * Builds a repeatable, realistically proportioned pair of databases for benchmarks. The reference
 * database holds CIDs, code tables, operators, municipalities, CEPs and a procedure table repeated
 * over every competence. The main database holds an establishment, patients, care records,
 * consistency rows and submissions. planejar turns OpcoesBase into a plan of CIDs and procedure
 * codes with their flags and details, from a fixed seed. gerarReferencia loads the reference side
 * and fills the municipality, CEP and operator lists that gerarPrincipal draws from, so the two
 * must run in that order. BaseRealista either copies a cached pair keyed by a hash of the options
 * and schemas, or generates the pair and stores a copy under a lock file.
 */
#include "BaseRealista.h"

#include "data/BatchInsert.h"
#include "data/NamedParameters.h"
#include "data/PreparedStatements.h"
#include "schema/Schema.h"
#include "rules/UFuncoes.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <tuple>

namespace {

// Changes whenever the generated data changes, so that older cached databases are not used.
constexpr int kVersaoDados = 2;

// The six childbirth procedure codes. planejar adds any that the groups did not generate, marks
// them as parto, and names each by its position here in kNomesParto, so both lists must keep the
// same length and order.
const QStringList kPartos = {"0310010039", "0310010047", "0310010055", "0411010026", "0411010034", "0411010042"};
// Twenty-five letters give the CID chapters. planejar gives each letter an equal block of the CID
// table in this order, so a letter's position decides which codes exist. V, W, X and Y have no
// case in capituloCid and take its default.
const QString kLetrasCid = QStringLiteral("ABCDEFGHIJKLMNOPQRSTVWXYZ"); // no chapter uses U

// Wrapper over a Mersenne Twister built from a fixed seed, so a given sequence of calls always
// yields the same values. Each helper consumes one draw (none when ate gets 1 or less), so adding,
// removing or reordering a draw shifts every value drawn after it.
class Sorteio
{
public:
    explicit Sorteio(unsigned semente) : gerador_(semente) {}
    // Reduces the raw output modulo n. For n of 1 or less it returns 0 without advancing the
    // generator; ate(6) yields 0..5.
    int ate(int n) { return n <= 1 ? 0 : int(gerador_() % unsigned(n)); } // 0 .. n-1
    // Inclusive at both ends: entre(18, 64) is 18 + ate(47), so 18..64.
    int entre(int minimo, int maximo) { return minimo + ate(maximo - minimo + 1); }
    // True for p of the 100 equally likely values: porCento(60) holds when ate(100) is 0..59,
    // porCento(0) never holds and porCento(100) always does.
    bool porCento(int p) { return ate(100) < p; }
    // Picks an element by a uniform index and returns a reference into the list, so the list must
    // outlive any use of the result.
    template <typename Lista>
    const auto& um(const Lista& lista) { return lista[ate(int(lista.size()))]; }

private:
    // The generator position, advanced by every draw, is the only state.
    std::mt19937 gerador_;
};

// Left-pads with zeros to largura, e.g. digitos(7, 3) is "007". A number longer than largura keeps
// all its digits, because rightJustified is not asked to truncate.
QString digitos(qint64 n, int largura)
{
    return QString::number(n).rightJustified(largura, u'0');
}

// Procedure codes carry a modulo-11 check digit over their first nine digits.
QString codigoProcedimento(const QString& nove)
{
    return UFuncoes::DigitoModulo11(nove, 9, QStringLiteral("098765432"));
}

// CNPJ from a numeric root. The root is reduced to its last twelve digits, then DigitoModulo11
// runs twice: first over those twelve with the shorter weight string, then over thirteen
// characters with the longer one, so the second check covers the first. Example: root 998877660001
// already has twelve digits and passes unchanged into the two checks.
QString cnpj(qint64 raiz)
{
    const QString doze = digitos(raiz % 1000000000000LL, 12);
    return UFuncoes::DigitoModulo11(UFuncoes::DigitoModulo11(doze, 12, QStringLiteral("543298765432")), 13,
                                    QStringLiteral("6543298765432"));
}

// Six-digit identifier with a modulo-11 check over those six digits; vrak(234567) is the generated
// establishment.
QString vrak(int seis)
{
    return UFuncoes::DigitoModulo11(digitos(seis, 6), 6, QStringLiteral("765432"));
}

// A health-card number the program accepts: eleven digits, then the ending that makes it valid.
QString qev(Sorteio& s)
{
    // Draws eleven digits (first 1 or 2, then two blocks of five) and tries the twenty endings
    // 0000..0009 and 0010..0019 in order, returning the first that ValidarQev accepts. If none
    // passes, a new eleven is drawn. Each attempt takes three draws, so the number of attempts
    // moves every later value of the caller's Sorteio.
    for (;;) {
        const QString onze = QString::number(s.entre(1, 2)) + digitos(s.ate(100000), 5) + digitos(s.ate(100000), 5);
        for (const char* meio : {"000", "001"})
            for (int d = 0; d < 10; ++d) {
                const QString candidato = onze + QLatin1String(meio) + QString::number(d);
                if (UFuncoes::ValidarQev(candidato))
                    return candidato;
            }
    }
}

// Consecutive yyyyMM competences from primeira, crossing years through QDate::addMonths:
// ("202311", 3) gives 202311, 202312, 202401. A first competence that does not parse, or a count
// below one, throws std::invalid_argument.
QStringList competenciasDesde(const QString& primeira, int quantas)
{
    const QDate inicio = QDate::fromString(primeira + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
    if (!inicio.isValid() || quantas < 1)
        throw std::invalid_argument("competência inicial ou número de competências inválido");
    QStringList r;
    for (int i = 0; i < quantas; ++i)
        r << inicio.addMonths(i).toString(QStringLiteral("yyyyMM"));
    return r;
}

// First day of a yyyyMM competence. Unlike competenciasDesde, an unparsable string yields an
// invalid QDate instead of throwing.
QDate primeiroDia(const QString& competencia)
{
    return QDate::fromString(competencia + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
}

// --- names ---

const QStringList kAcoes0101 = {"ACAO COLETIVA DE", "ATIVIDADE EDUCATIVA EM", "VISITA DOMICILIAR PARA", "ORIENTACAO EM GRUPO SOBRE"};
// Action prefixes per group. planejar joins one with an organ from kOrgaos and, for groups 02, 03
// and 04, a complement.
const QStringList kAcoes02 = {"DOSAGEM DE", "PESQUISA DE", "ULTRASSONOGRAFIA DE", "RADIOGRAFIA DE", "TOMOGRAFIA DE",
                              "RESSONANCIA MAGNETICA DE", "BIOPSIA DE", "EXAME ANATOMOPATOLOGICO DE", "ENDOSCOPIA DE",
                              "CINTILOGRAFIA DE", "CULTURA DE", "DENSITOMETRIA DE"};
const QStringList kAcoes03 = {"CONSULTA EM", "TRATAMENTO DE AFECCAO DE", "ATENDIMENTO DE URGENCIA EM", "SESSAO DE TERAPIA EM",
                              "ADMINISTRACAO DE MEDICAMENTO EM", "ACOMPANHAMENTO DE", "REABILITACAO DE", "CURATIVO EM"};
const QStringList kAcoes04 = {"RESSECCAO DE", "EXERESE DE LESAO DE", "CORRECAO CIRURGICA DE", "RECONSTRUCAO DE", "DRENAGEM DE",
                              "IMPLANTE EM", "ARTROPLASTIA DE", "REVISAO CIRURGICA DE", "SUTURA DE", "ENXERTO EM"};
const QStringList kAcoes05 = {"TRANSPLANTE DE", "CAPTACAO PARA TRANSPLANTE DE", "ACOMPANHAMENTO POS-TRANSPLANTE DE"};
const QStringList kAcoes0701 = {"ORTESE PARA", "PROTESE DE", "APARELHO DE APOIO PARA"};
const QStringList kOrgaos = {"FIGADO", "RIM", "CORACAO", "PULMAO", "ESTOMAGO", "INTESTINO DELGADO", "COLON", "PELE",
                             "OLHO", "OUVIDO", "JOELHO", "QUADRIL", "COLUNA LOMBAR", "COLUNA CERVICAL", "MAMA",
                             "PROSTATA", "TIREOIDE", "PANCREAS", "BACO", "CRANIO", "MAO", "PE", "UTERO", "OVARIO",
                             "BEXIGA", "VESICULA BILIAR", "ESOFAGO", "LARINGE", "OMBRO", "COTOVELO", "PUNHO", "TORNOZELO",
                             "FEMUR", "TIBIA", "VEIA SAFENA", "AORTA", "CARTILAGEM", "MUSCULO", "NERVO PERIFERICO", "DENTE"};
// Three empty entries make "no complement" three times as likely as any single one: 3 draws in 10.
const QStringList kComplementos = {"", "", "", " UNILATERAL", " BILATERAL", " EM ADULTO", " EM CRIANCA", " POR VIDEO",
                                   " DE ALTA COMPLEXIDADE", " (POR SESSAO)"};
// Parallel to kPartos: the name at position i belongs to kPartos[i].
const QStringList kNomesParto = {"PARTO NORMAL", "PARTO NORMAL DE ALTO RISCO", "PARTO NORMAL EM CASA DE PARTO",
                                 "PARTO CESARIANO DE ALTO RISCO", "PARTO CESARIANO", "PARTO CESARIANO COM LAQUEADURA"};

// Chapter text for a CID letter, written into DS_CID. D splits at category 50 and H at 60, so
// ('D', 50) takes the second D text because the test is categoria < 50. Letters without a case
// share the default.
QString capituloCid(QChar letra, int categoria)
{
    switch (letra.unicode()) {
    case 'A': case 'B': return QStringLiteral("DOENCA INFECCIOSA");
    case 'C': return QStringLiteral("NEOPLASIA MALIGNA");
    case 'D': return categoria < 50 ? QStringLiteral("NEOPLASIA BENIGNA") : QStringLiteral("DOENCA DO SANGUE");
    case 'E': return QStringLiteral("DOENCA ENDOCRINA OU METABOLICA");
    case 'F': return QStringLiteral("TRANSTORNO MENTAL");
    case 'G': return QStringLiteral("DOENCA DO SISTEMA NERVOSO");
    case 'H': return categoria < 60 ? QStringLiteral("DOENCA DO OLHO") : QStringLiteral("DOENCA DO OUVIDO");
    case 'I': return QStringLiteral("DOENCA DO APARELHO CIRCULATORIO");
    case 'J': return QStringLiteral("DOENCA DO APARELHO RESPIRATORIO");
    case 'K': return QStringLiteral("DOENCA DO APARELHO DIGESTIVO");
    case 'L': return QStringLiteral("DOENCA DA PELE");
    case 'M': return QStringLiteral("DOENCA OSTEOMUSCULAR");
    case 'N': return QStringLiteral("DOENCA GENITURINARIA");
    case 'O': return QStringLiteral("GRAVIDEZ, PARTO OU PUERPERIO");
    case 'P': return QStringLiteral("AFECCAO PERINATAL");
    case 'Q': return QStringLiteral("MALFORMACAO CONGENITA");
    case 'R': return QStringLiteral("SINTOMA OU ACHADO ANORMAL");
    case 'S': case 'T': return QStringLiteral("LESAO POR TRAUMATISMO");
    case 'Z': return QStringLiteral("CONTATO COM SERVICO DE SAUDE");
    default: return QStringLiteral("CAUSA EXTERNA");
    }
}

QString sexoCid(const QString& cid)
{
    const QChar letra = cid.at(0);
    const int categoria = cid.mid(1, 2).toInt();
    if (letra == u'O' || (letra == u'N' && categoria >= 70) || (letra == u'C' && categoria >= 51 && categoria <= 58))
        return QStringLiteral("F");
    if ((letra == u'N' && categoria >= 40 && categoria <= 51) || (letra == u'C' && categoria >= 60 && categoria <= 63))
        return QStringLiteral("M");
    return QStringLiteral("I");
}

const QStringList kNomesFemininos = {"MARIA", "ANA", "FRANCISCA", "ANTONIA", "ADRIANA", "JULIANA", "MARCIA", "FERNANDA",
                                     "PATRICIA", "ALINE", "SANDRA", "CAMILA", "AMANDA", "BRUNA", "JESSICA", "LETICIA",
                                     "JULIA", "LUCIANA", "VANESSA", "MARIANA", "GABRIELA", "RAFAELA", "BEATRIZ", "LARISSA"};
const QStringList kNomesMasculinos = {"JOSE", "JOAO", "ANTONIO", "FRANCISCO", "CARLOS", "PAULO", "PEDRO", "LUCAS",
                                      "LUIZ", "MARCOS", "LUIS", "GABRIEL", "RAFAEL", "DANIEL", "MARCELO", "BRUNO",
                                      "EDUARDO", "FELIPE", "RAIMUNDO", "RODRIGO", "MATEUS", "GUSTAVO", "VITOR", "SEBASTIAO"};
// Drawn for both sexes, so a patient's second name does not depend on sex.
const QStringList kSegundosNomes = {"APARECIDA", "CRISTINA", "HELENA", "BEATRIZ", "CAROLINA", "EDUARDA", "VITORIA", "LUIZA",
                                    "CARLOS", "HENRIQUE", "AUGUSTO", "ROBERTO", "MIGUEL", "RICARDO", "FERNANDO", "ALBERTO"};
const QStringList kSobrenomes = {"SILVA", "SANTOS", "OLIVEIRA", "SOUZA", "RODRIGUES", "FERREIRA", "ALVES", "PEREIRA",
                                 "LIMA", "GOMES", "COSTA", "RIBEIRO", "MARTINS", "CARVALHO", "ALMEIDA", "LOPES",
                                 "SOARES", "FERNANDES", "VIEIRA", "BARBOSA", "ROCHA", "DIAS", "NASCIMENTO", "ANDRADE",
                                 "MOREIRA", "NUNES", "MARQUES", "MACHADO", "MENDES", "FREITAS", "CARDOSO", "RAMOS",
                                 "GONCALVES", "SANTANA", "TEIXEIRA", "ARAUJO", "PINTO", "CAMPOS", "MONTEIRO", "MOURA"};
const QStringList kRuas = {"DAS FLORES", "SAO JOAO", "QUINZE DE NOVEMBRO", "SETE DE SETEMBRO", "DOM PEDRO II",
                           "SANTOS DUMONT", "DAS PALMEIRAS", "DO COMERCIO", "DA PAZ", "TIRADENTES", "BELA VISTA",
                           "RIO BRANCO", "DAS ACACIAS", "BOA ESPERANCA", "PRINCIPAL", "SANTA LUZIA", "DOS IPES"};
// RUA appears three times in six, so half of the street types drawn are RUA.
const QStringList kTiposRua = {"RUA", "RUA", "RUA", "AVENIDA", "TRAVESSA", "ALAMEDA"};
const QStringList kPrefixosMunicipio = {"SAO", "SANTA", "SANTO", "NOVA", "BOM", "PORTO", "CAMPO", "VILA", "RIO", "SERRA",
                                        "BARRA", "MORRO"};
const QStringList kNucleosMunicipio = {"JOSE", "RITA", "ANTONIO", "ESPERANCA", "JESUS", "ALEGRE", "GRANDE", "VERDE",
                                       "BONITO", "AZUL", "DOURADO", "FORMOSO", "BRANCO", "LUZIA", "CRUZ", "FELIZ"};
// Three empty suffixes in twelve: a quarter of the drawn municipality names have none.
const QStringList kSufixosMunicipio = {"", "", "", " DO NORTE", " DO SUL", " DO OESTE", " DA SERRA", " DOS CAMPOS",
                                       " DO PIAUI", " DE MINAS", " DO RIO", " DAS PEDRAS"};

struct Uf
{
    const char* sigla;
    int codigo;
    int municipios; // in a country of 5,570
};
// Twenty-seven states whose municipios add up to 5,570, the divisor in gerarReferencia. Their
// order here also sets each state's CEP range, so reordering them moves every CEP.
const Uf kUfs[] = {
    {"RO", 11, 52},  {"AC", 12, 22},  {"AM", 13, 62},  {"RR", 14, 15},  {"PA", 15, 144}, {"AP", 16, 16},
    {"TO", 17, 139}, {"MA", 21, 217}, {"PI", 22, 224}, {"CE", 23, 184}, {"RN", 24, 167}, {"PB", 25, 223},
    {"PE", 26, 185}, {"AL", 27, 102}, {"SE", 28, 75},  {"BA", 29, 417}, {"MG", 31, 853}, {"ES", 32, 78},
    {"RJ", 33, 92},  {"SP", 35, 645}, {"PR", 41, 399}, {"SC", 42, 295}, {"RS", 43, 497}, {"MS", 50, 79},
    {"MT", 51, 141}, {"GO", 52, 246}, {"DF", 53, 1},
};

// A generated municipality: the state code followed by four digits, and the state abbreviation.
// Its index in the vector is what Cep::municipio refers to.
struct Municipio
{
    QString codigo;
    QString uf;
};

// A generated eight-digit CEP and the municipality it belongs to.
struct Cep
{
    QString codigo;
    int municipio; // index into the municipalities
};

// Registration code and CNPJ of an operator, kept so gerarPrincipal can fill records whose source
// is 01, 06 or 09.
struct Operadora
{
    QString registro;
    QString cnpj;
};

// --- the procedure table ---

struct GrupoProcedimentos
{
    const char* prefixo; // two digits (group) or four (group and subgroup)
    // Share of o.procedimentos per thousand. The six shares add up to 1000, and the last group
    // takes whatever the truncated shares of the others leave.
    int porMil;
};
// Example with 1234 procedures: 14, 542, 271, 333 and 37 for the first five groups (each
// truncated), which leaves 37 for 0701, so the total stays exact.
const GrupoProcedimentos kGrupos[] = {{"0101", 12}, {"02", 440}, {"03", 220}, {"04", 270}, {"05", 30}, {"0701", 28}};

// Codes of a group: subgroup, form of organisation and a sparse sequence, as the official table has them.
QStringList codigosDoGrupo(const QString& prefixo, int quantos)
{
    QStringList r;
    // A two-digit prefix spreads codes over 99 subgroups of 9 forms each. A four-digit prefix
    // already names the subgroup and spreads codes over 99 forms.
    const int formasPorSubgrupo = 9;
    int porForma = 20;
    const int subgrupos = prefixo.size() == 2 ? 99 : 1;
    // The default capacity is 20 sequences per form. Past it, porForma grows to ceil(quantos /
    // (subgrupos * 9)), capped at 999 because the sequence has three digits. Example: 20000 codes
    // under a two-digit prefix need porForma = ceil(20000 / 891) = 23.
    if (quantos > subgrupos * formasPorSubgrupo * porForma)
        porForma = std::min(999, (quantos + subgrupos * formasPorSubgrupo - 1) / (subgrupos * formasPorSubgrupo));
    // Sequences are spaced by three to look sparse. When that would carry the last sequence past
    // 999, they become consecutive.
    const int passo = porForma * 3 <= 999 ? 3 : 1;
    const int formas = prefixo.size() == 2 ? formasPorSubgrupo : 99;
    // Index i fills the sequences of one form, then moves to the next form, then to the next
    // subgroup. Example under "02" with porForma 20: i = 25 gives form 2, subgroup 1 and sequence
    // 16, so the nine digits are 020102016. i = 180 starts subgroup 2 at form 1.
    for (int i = 0; i < quantos; ++i) {
        const int forma = (i / porForma) % formas + 1;
        const int subgrupo = i / (porForma * formas) + 1;
        const int sequencia = (i % porForma) * passo + 1;
        QString nove = prefixo;
        // Only a two-digit prefix needs subgroup digits. A four-digit prefix carries them, so both
        // reach nine digits.
        if (prefixo.size() == 2)
            nove += digitos(subgrupo, 2);
        nove += digitos(forma, 2) + digitos(sequencia, 3);
        r << codigoProcedimento(nove);
    }
    return r;
}

// How many CIDs the procedure lists: four in ten none, a few a great many, `media` on average.
int quantidadeCids(int ordem, int media, int totalCids)
{
    // 37 and 100 share no factor, so any 100 consecutive ordens cover each faixa 0..99 once. Of
    // those, 40 get none, 30 get a third of media (at least one), 20 get media, 9 get media*10/3
    // and 1 gets media*40. That sums to (10+20+30+40)/100 of media, hence the average. Example for
    // media 6: 0, 2, 6, 20 or 240.
    const int faixa = int((qint64(ordem) * 37) % 100);
    int n = 0;
    if (faixa < 40)
        n = 0;
    else if (faixa < 70)
        n = std::max(1, media / 3);
    else if (faixa < 90)
        n = media;
    else if (faixa < 99)
        n = media * 10 / 3;
    else
        n = media * 40;
    // Capped at the table size, so the wrapped positions that cidListado yields for one procedure
    // never repeat a CID.
    return std::min(n, totalCids);
}

// Columns of TB_PROCEDIMENTO that only the reference load needs, kept beside the plan. Ages are in
// months (1560 is 130 years). pacienteCompativel ignores an age limit of 9999.
struct DetalheProcedimento
{
    QString nome;
    QString complexidade;
    // Upper bound of the quantity: ambulatory records draw their quantity from 1..maxima, with
    // maxima held to 1..10.
    int maxima = 1;
    int dias = 0;
    int pontos = 0;
    int idadeMinima = 0;
    int idadeMaxima = 1560;
    qint64 sa = 0, sh = 0, sp = 0; // cents
    // 04 for complexity 3, otherwise 06; rubrica is filled only for 04.
    QString financiamento;
    QString rubrica;
};

// The public plan plus the details, which exist only inside this file.
struct PlanoCompleto
{
    PlanoBase plano;
    std::vector<DetalheProcedimento> detalhes; // parallel to plano.procedimentos
};

PlanoCompleto planejar(const OpcoesBase& o)
{
    // Rejects sizes the code builders cannot encode: fewer than 10 procedures, or CIDs outside
    // 100..25000. The upper bound keeps a letter's block within 1000 codes, which two category
    // digits and one subcategory digit can hold.
    if (o.procedimentos < 10 || o.cids < 100 || o.cids > 25000 || o.cidsPorProcedimento < 0)
        throw std::invalid_argument("tamanhos da tabela de procedimentos fora do que o gerador sabe fazer");
    PlanoCompleto r;
    PlanoBase& p = r.plano;
    p.competencias = competenciasDesde(o.primeiraCompetencia, o.competencias);
    // The establishment identifier is fixed, so every plan and every database share it.
    p.estabelecimento = vrak(234567);

    // CIDs: 25 chapters, each with categories 00.. and subcategories 0..5 (0..9 for large tables).
    const int porLetra = int((o.cids + kLetrasCid.size() - 1) / kLetrasCid.size());
    // Each letter gets ceil(cids/25) consecutive codes, so the last letters may get fewer or none.
    // Six subcategories are used while a block has at most 600 codes and ten above that, so the
    // category always fits two digits. Example with 2500 CIDs: porLetra is 100, j = 7 is A011 and
    // j = 100 is B000.
    const int subcategorias = porLetra <= 600 ? 6 : 10;
    for (int j = 0; j < o.cids; ++j) {
        const int resto = j % porLetra;
        p.cids << kLetrasCid.at(j / porLetra) + digitos(resto / subcategorias, 2) + QString::number(resto % subcategorias);
    }

    // Procedures by group, the six childbirth codes among them.
    struct Codigo
    {
        QString codigo;
        QString grupo;
        int posicao; // within its group
    };
    std::vector<Codigo> codigos;
    // Tracks what the truncated shares leave, so that the last group absorbs it.
    int restantes = o.procedimentos;
    for (size_t g = 0; g < std::size(kGrupos); ++g) {
        const int n = g + 1 == std::size(kGrupos) ? restantes : o.procedimentos * kGrupos[g].porMil / 1000;
        restantes -= n;
        const QString prefixo = QLatin1String(kGrupos[g].prefixo);
        int i = 0;
        for (const QString& c : codigosDoGrupo(prefixo, n))
            codigos.push_back({c, prefixo, i++});
    }
    // A childbirth code that no group produced is appended with its group taken from its first two
    // digits. Its position plays no part, because the position-based rules below skip childbirth
    // codes.
    for (const QString& parto : kPartos)
        if (std::none_of(codigos.begin(), codigos.end(), [&](const Codigo& c) { return c.codigo == parto; }))
            codigos.push_back({parto, parto.left(2), int(codigos.size())});
    // Sorted by code, so ordem, and with it the CID assignment, follows code order rather than the
    // group loop.
    std::sort(codigos.begin(), codigos.end(), [](const Codigo& a, const Codigo& b) { return a.codigo < b.codigo; });

    // Fixed seed: for equal options, PlanoBaseRealista returns the same plan that
    // GerarBaseRealista loads.
    Sorteio s(20240101);
    // O800 exists only when the O block reaches category 80. That needs more than 480 codes per
    // letter with six subcategories (e.g. 12025 CIDs give 481), or more than 800 with ten.
    // Otherwise indexOf gives -1 and childbirth codes follow the ordinary CID rule.
    const int indiceO800 = int(p.cids.indexOf(QStringLiteral("O800")));
    int ordem = 0;
    for (const Codigo& c : codigos) {
        ProcedimentoGerado g;
        DetalheProcedimento d;
        g.codigo = c.codigo;
        g.sexo = QStringLiteral("I");
        const int k = c.posicao;
        auto registro = [&](const char* r) { g.registros << QLatin1String(r); };
        const QString& grupo = c.grupo;
        // The organ and the complement are drawn for every code, even when the name ignores them,
        // so the draw sequence does not depend on the group.
        const QString orgao = s.um(kOrgaos);
        const QString complemento = s.um(kComplementos);
        // Childbirth is tested before the group, so a code in kPartos takes these fixed values
        // whichever prefix it has. Its ages are 120..720 months, that is 10 to 60 years.
        if (kPartos.contains(c.codigo)) {
            g.parto = true;
            g.sexo = QStringLiteral("F");
            g.hospitalar = true;
            registro("03");
            d.nome = kNomesParto.at(int(kPartos.indexOf(c.codigo)));
            d.complexidade = QStringLiteral("2");
            d.dias = 2;
            d.idadeMinima = 120;
            d.idadeMaxima = 720;
        } else if (grupo == u"0101") {
            registro("01");
            g.ambulatorial = true;
            d.nome = s.um(kAcoes0101) + u' ' + orgao;
            d.complexidade = QStringLiteral("1");
            d.maxima = 9999;
        } else if (grupo == u"02") {
            // Each rule keys on k, the position within the group, so the mix repeats every few
            // codes. Here one in four (k % 4 == 1) is on the consolidated bulletin only, the rest
            // go on the individual and hospital instruments, and one in ten also gets 06.
            if (k % 4 == 1) {
                registro("01");
            } else {
                registro("02");
                registro("03");
            }
            if (k % 10 == 7)
                registro("06");
            g.ambulatorial = true;
            // Hospital use follows the 03 registry, so the k % 4 == 1 codes are ambulatory only.
            g.hospitalar = g.registros.contains(QStringLiteral("03"));
            // Every code except those with k % 10 == 0 gets detail 048.
            g.detalhe048 = k % 10 != 0;
            d.nome = s.um(kAcoes02) + u' ' + orgao + complemento;
            d.complexidade = k % 5 == 0 ? QStringLiteral("3") : QStringLiteral("2");
            d.maxima = s.entre(1, 20);
            // One code in thirty is female-only (k % 30 == 5) and one in thirty male-only (k % 30
            // == 11).
            if (k % 30 == 5)
                g.sexo = QStringLiteral("F");
            else if (k % 30 == 11)
                g.sexo = QStringLiteral("M");
        } else if (grupo == u"03") {
            registro("03");
            // Registry 03 always; k % 3 == 1 adds 01, k % 3 == 0 adds 02, and k % 3 == 2 keeps 03
            // alone.
            if (k % 3 == 1)
                registro("01");
            if (k % 3 == 0)
                registro("02");
            g.ambulatorial = g.hospitalar = true;
            d.nome = s.um(kAcoes03) + u' ' + orgao + complemento;
            d.complexidade = k % 4 == 0 ? QStringLiteral("2") : QStringLiteral("1");
            d.maxima = s.entre(1, 60);
            d.dias = s.entre(1, 7);
        } else if (grupo == u"04") {
            registro("03");
            if (k % 10 == 0)
                registro("02");
            if (k % 5 == 2)
                registro("06");
            g.hospitalar = true;
            // Every tenth code (k % 10 == 9) is hospital-only.
            g.ambulatorial = k % 10 != 9;
            d.nome = s.um(kAcoes04) + u' ' + orgao + complemento;
            d.complexidade = k % 3 == 0 ? QStringLiteral("3") : QStringLiteral("2");
            d.maxima = s.entre(1, 4);
            d.dias = s.entre(1, 10);
            if (k % 25 == 3)
                g.sexo = QStringLiteral("F");
            else if (k % 25 == 7)
                g.sexo = QStringLiteral("M");
        } else if (grupo == u"05") {
            registro("03");
            // Odd positions add 06 and are also ambulatory; even positions are hospital-only.
            if (k % 2 == 1)
                registro("06");
            g.hospitalar = true;
            g.ambulatorial = k % 2 == 1;
            d.nome = s.um(kAcoes05) + u' ' + orgao;
            d.complexidade = QStringLiteral("3");
            d.dias = s.entre(5, 30);
        } else { // 0701
            // 0701 codes are ambulatory on 02, even positions are also hospital on 03, and every
            // fifth code (k % 5 == 0) gets sex N, which pacienteCompativel accepts for any
            // patient.
            registro("02");
            if (k % 2 == 0)
                registro("03");
            g.ambulatorial = true;
            g.hospitalar = k % 2 == 0;
            d.nome = s.um(kAcoes0701) + u' ' + orgao;
            d.complexidade = QStringLiteral("2");
            d.maxima = s.entre(1, 2);
            if (k % 5 == 0)
                g.sexo = QStringLiteral("N");
        }
        // Age limits for codes other than childbirth. k % 10 == 0 requires 216 months (18 years);
        // k % 10 == 1 sets both limits to 9999, which turns the age check off; the rest keep
        // 0..1560.
        if (!g.parto) {
            if (k % 10 == 0) {
                d.idadeMinima = 216;
            } else if (k % 10 == 1) {
                d.idadeMinima = 9999;
                d.idadeMaxima = 9999;
            }
        }
        // Values are drawn only for the modalities the code has: points, SH and SP for hospital
        // use and SA for ambulatory use. A missing modality takes no draw, because the conditional
        // skips the call. In cents, entre(100, 50000) is 1.00 to 500.00.
        d.pontos = g.hospitalar ? s.entre(0, 800) : 0;
        d.sa = g.ambulatorial ? s.entre(100, 50000) : 0;
        d.sh = g.hospitalar ? s.entre(5000, 2000000) : 0;
        d.sp = g.hospitalar ? s.entre(1000, 300000) : 0;
        // Complexity 3 is financed by 04 with a rubrica of 0601 followed by 01..40; every other
        // code by 06, without a rubrica.
        d.financiamento = d.complexidade == u"3" ? QStringLiteral("04") : QStringLiteral("06");
        if (d.financiamento == u"04")
            d.rubrica = QStringLiteral("0601") + digitos(s.entre(1, 40), 2);

        // When O800 exists, childbirth codes list up to 30 CIDs from O800 on. The list is cut
        // short at the end of the table instead of wrapping.
        if (g.parto && indiceO800 >= 0) {
            g.primeiroCid = indiceO800;
            g.quantidadeCids = std::min(30, int(p.cids.size()) - indiceO800);
        } else {
            g.quantidadeCids = quantidadeCids(ordem, o.cidsPorProcedimento, int(p.cids.size()));
            // The other codes start at ordem * 7919 modulo the table size, which spreads their
            // starting points. Example with 2500 CIDs: ordem 1 starts at 7919 % 2500 = 419.
            g.primeiroCid = int((qint64(ordem) * 7919) % p.cids.size());
        }
        p.procedimentos.push_back(g);
        r.detalhes.push_back(d);
        ++ordem;
    }

    // Generic codes are 080301 followed by the odd sequences 001, 003, 005 and so on, each with
    // its check digit. They stay out of procedimentos.
    for (int i = 0; i < o.genericos; ++i)
        p.genericos << codigoProcedimento(QStringLiteral("080301") + digitos(i * 2 + 1, 3));
    return r;
}

// --- loading ---

// The indexes of a table that back no constraint: they can be switched off during a bulk load and
// rebuilt in one pass afterwards.
QStringList indicesSemRestricao(db::Connection& c, const QString& tabela)
{
    QStringList r;
    // Reads the catalogue for active indexes of the table that have no row in
    // RDB$RELATION_CONSTRAINTS. TRIM drops the padding of the fixed-width name column, so the name
    // can go into DDL.
    for (const db::Row& linha :
         c.select(QStringLiteral("SELECT TRIM(I.RDB$INDEX_NAME) FROM RDB$INDICES I WHERE I.RDB$RELATION_NAME = :TABELA"
                                 " AND COALESCE(I.RDB$INDEX_INACTIVE, 0) = 0 AND NOT EXISTS (SELECT 1 FROM"
                                 " RDB$RELATION_CONSTRAINTS R WHERE R.RDB$INDEX_NAME = I.RDB$INDEX_NAME)"),
                  {{QStringLiteral("TABELA"), tabela}}))
        r << linha.at(0).toString();
    // Ends the transaction the catalogue read ran in, before the caller issues ALTER INDEX.
    c.transaction().commit();
    return r;
}

// Index names go into the DDL text, not into parameters, so each must pass isPlainIdentifier or
// db::Error is thrown. Names earlier in the list are already altered when a later one fails.
// Setting ACTIVE again is what rebuilds an index in one pass.
void alterarIndices(db::Connection& c, const QStringList& indices, bool ativos)
{
    for (const QString& indice : indices) {
        if (!db::isPlainIdentifier(indice))
            throw db::Error(QStringLiteral("nome de índice inesperado: %1").arg(indice));
        c.executeDefinition(QStringLiteral("ALTER INDEX %1 %2").arg(indice, ativos ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE")));
    }
}

// Sends every row through one BatchInsert on the connection's current transaction, keyed 0, 1, 2
// and so on; flush sends what is left. It does not commit: callers do.
void inserir(db::Connection& c, const QString& sql, const std::vector<db::Params>& linhas)
{
    db::BatchInsert lote(c, c.transaction(), sql);
    qint64 n = 0;
    for (const db::Params& linha : linhas)
        lote.add(n++, linha);
    lote.flush();
}

// Copies the rows of the first competence of a relation to every other competence in one statement
// inside the database; `colunas` lists the columns with CMPT_INICIAL and CMPT_FINAL written as
// C.CMPT.
void copiarCompetencias(db::Connection& c, const QString& tabela, const QStringList& destino, const QStringList& origem,
                        const QStringList& competencias, const QString& filtro = {})
{
    // With a single competence there is nothing to copy.
    if (competencias.size() < 2)
        return;
    QStringList uniao;
    db::Params params{{QStringLiteral("BASE"), competencias.first()}};
    // Competences after the first become a one-column CTE, built as a UNION ALL of selects over
    // the one-row RDB$DATABASE, each value bound as :C1, :C2 and so on. Example: 202301, 202302,
    // 202303 give two CTE rows, so each base row is inserted twice, once per later competence.
    for (int i = 1; i < competencias.size(); ++i) {
        uniao << QStringLiteral("SELECT CAST(:C%1 AS CHAR(6)) FROM RDB$DATABASE").arg(i);
        params.emplace_back(QStringLiteral("C%1").arg(i), competencias.at(i));
    }
    // tabela, the column lists and filtro are spliced into the text; only the competences are
    // parameters. filtro is appended after the base condition, so it must begin with " AND".
    c.execute(QStringLiteral("INSERT INTO %1 (%2) WITH C (CMPT) AS (%3) SELECT %4 FROM %1 R CROSS JOIN C"
                             " WHERE R.CMPT_INICIAL = :BASE%5")
                  .arg(tabela, destino.join(QStringLiteral(", ")), uniao.join(QStringLiteral(" UNION ALL ")),
                       origem.join(QStringLiteral(", ")), filtro),
              params);
}

// Loads the reference database and fills municipios, ceps and operadoras for gerarPrincipal. It
// loads code tables and geography, then commits. Then it loads the procedures of the first
// competence and commits. Then it switches off plain indexes, copies the procedures to later
// competences, commits and switches the indexes back on. Last it refreshes statistics. Its Sorteio
// has its own seed, so its draws do not shift those of the plan or of the main database.
void gerarReferencia(db::Connection& tabs, const PlanoCompleto& pc, const OpcoesBase& o, std::vector<Municipio>& municipios,
                     std::vector<Cep>& ceps, std::vector<Operadora>& operadoras)
{
    const PlanoBase& p = pc.plano;
    Sorteio s(19700101);
    const QString base = p.competencias.first();

    // CIDs.
    {
        std::vector<db::Params> linhas;
        for (int j = 0; j < p.cids.size(); ++j) {
            const QString& cid = p.cids.at(j);
            // DS_CID is the chapter text followed by category and subcategory: A011 becomes
            // "DOENCA INFECCIOSA 01.1". CO_AGRAVO is 2 on every 101st CID counting from the first,
            // 1 on every 37th otherwise, and 0 elsewhere. CO_INDICACAO marks every 13th.
            linhas.push_back({{"C", cid},
                              {"D", QStringLiteral("%1 %2.%3").arg(capituloCid(cid.at(0), cid.mid(1, 2).toInt()), cid.mid(1, 2), cid.mid(3))},
                              {"S", sexoCid(cid)},
                              {"A", j % 101 == 0 ? "2" : j % 37 == 0 ? "1" : "0"},
                              {"I", j % 13 == 0 ? "1" : "0"}});
        }
        inserir(tabs, "INSERT INTO TB_CID (CO_CID, DS_CID, TP_SEXO, CO_AGRAVO, CO_INDICACAO) VALUES (:C, :D, :S, :A, :I)", linhas);
    }

    // Small tables.
    inserir(tabs, "INSERT INTO TB_REGISTRO (CO_REGISTRO, DS_REGISTRO) VALUES (:C, :D)",
            {{{"C", "01"}, {"D", "BOLETIM CONSOLIDADO (WEM-C)"}},
             {{"C", "02"}, {"D", "BOLETIM INDIVIDUALIZADO"}},
             {{"C", "03"}, {"D", "AUTORIZACAO DE INTERNACAO (PRINCIPAL)"}},
             {{"C", "06"}, {"D", "AUTORIZACAO DE ALTA COMPLEXIDADE (PRINCIPAL)"}}});
    // Discharge reasons. gerarPrincipal writes only codes listed here: 18 for ambulatory care, 61,
    // 62 and 65 for childbirth, and altas and obitos for other stays.
    const std::pair<const char*, const char*> motivos[] = {
        {"11", "ALTA CURADO"}, {"12", "ALTA MELHORADO"}, {"14", "ALTA A PEDIDO"}, {"15", "ALTA COM PREVISAO DE RETORNO"},
        {"16", "ALTA POR EVASAO"}, {"18", "ALTA POR OUTROS MOTIVOS"}, {"21", "PERMANENCIA POR CARACTERISTICAS DA DOENCA"},
        {"31", "TRANSFERIDO PARA OUTRO ESTABELECIMENTO"}, {"41", "OBITO COM DECLARACAO FORNECIDA PELO MEDICO ASSISTENTE"},
        {"42", "OBITO COM DECLARACAO FORNECIDA PELO IML"}, {"43", "OBITO COM DECLARACAO FORNECIDA PELO SVO"},
        {"51", "ENCERRAMENTO ADMINISTRATIVO"}, {"61", "ALTA DA MAE E DO RECEM-NASCIDO"},
        {"62", "ALTA DA MAE, RECEM-NASCIDO PERMANECE"}, {"63", "ALTA DA MAE, RECEM-NASCIDO TRANSFERIDO"},
        {"64", "ALTA DA MAE, OBITO DO RECEM-NASCIDO"}, {"65", "OBITO DA GESTANTE E DO CONCEPTO"},
        {"66", "OBITO DA GESTANTE, ALTA DO RECEM-NASCIDO"}, {"67", "OBITO DA GESTANTE, RECEM-NASCIDO PERMANECE"},
    };
    std::vector<db::Params> linhas;
    for (const auto& [codigo, descricao] : motivos)
        linhas.push_back({{"C", codigo}, {"D", descricao}});
    inserir(tabs, "INSERT INTO TB_MOTIVO_SAIDA (CO_MOTIVO_SAIDA, DS_MOTIVO_SAIDA) VALUES (:C, :D)", linhas);
    const char* fontes[] = {"PLANO PRIVADO DE SAUDE", "PARTICULAR", "GRATUITO", "RECURSO PROPRIO DO ESTABELECIMENTO",
                            "CONVENIO COM ORGAO PUBLICO", "SEGURO SAUDE DE AUTOGESTAO", "PROGRAMA ESTADUAL",
                            "PROGRAMA MUNICIPAL", "CONVENIO COM EMPRESA", "PROGRAMA VASTEL", "PROGRAMA MIRDOS/PCD",
                            "FILANTROPIA", "CONSORCIO PUBLICO"};
    linhas.clear();
    // Codes 01..13 follow the position in fontes. fonteIndividual returns the same range;
    // consolidated records use 01, 02, 03, 05 and 07.
    for (int i = 0; i < 13; ++i)
        linhas.push_back({{"C", digitos(i + 1, 2)}, {"D", fontes[i]}});
    inserir(tabs, "INSERT INTO TB_FONTE_REMUNERACAO (CO_FONTE_REMUNERACAO, DS_FONTE_REMUNERACAO) VALUES (:C, :D)", linhas);
    // MATCHING updates the row when the code is already present, instead of failing on a
    // duplicate.
    tabs.execute("UPDATE OR INSERT INTO TB_MODALIDADE (CO_MODALIDADE, DS_MODALIDADE) VALUES ('01', 'AMBULATORIAL') MATCHING (CO_MODALIDADE)");
    tabs.execute("UPDATE OR INSERT INTO TB_MODALIDADE (CO_MODALIDADE, DS_MODALIDADE) VALUES ('02', 'HOSPITALAR') MATCHING (CO_MODALIDADE)");

    // Operators.
    linhas.clear();
    for (int i = 0; i < o.operadoras; ++i) {
        // Every tenth operator (i % 10 == 0) gets a low registration, 005000, 005070 and so on;
        // the others get 300173, 300346 and so on. Each CNPJ root is 112223330001 plus 97 per
        // index.
        const Operadora op{i % 10 == 0 ? digitos(5000 + i * 7, 6) : digitos(300000 + i * 173, 6), cnpj(qint64(11222333) * 10000 + i * 97 + 1)};
        operadoras.push_back(op);
        const QString nome = s.um(kSobrenomes) + u' ' + s.um(kNucleosMunicipio);
        linhas.push_back({{"C", op.registro}, {"J", op.cnpj}, {"N", QStringLiteral("OPERADORA DE PLANOS %1 LTDA").arg(nome)},
                          {"F", QStringLiteral("SAUDE %1").arg(nome)}});
    }
    inserir(tabs, "INSERT INTO TB_OPERADORA (CO_OPERADORA, NU_CNPJ, NO_OPERADORA, NO_FANTASIA) VALUES (:C, :J, :N, :F)", linhas);

    // Municipalities, in proportion to the real count of each state, and their CEPs: one for every
    // municipality, the rest in the capitals and the larger towns.
    linhas.clear();
    // Sum of kUfs municipios, 5,570.
    int totalPais = 0;
    for (const Uf& uf : kUfs)
        totalPais += uf.municipios;
    for (size_t u = 0; u < std::size(kUfs); ++u) {
        const Uf& uf = kUfs[u];
        // Each state gets its proportional share rounded down, but at least one. Example with 557
        // municipalities: SP gets 645 * 557 / 5570 = 64, and DF's share of 0 becomes 1.
        const int n = std::max(1, int(qint64(uf.municipios) * o.municipios / totalPais));
        for (int m = 0; m < n; ++m) {
            // 9973 and 10,000 share no factor: distinct codes within the state.
            const QString codigo = QString::number(uf.codigo) + digitos(qint64(m) * 9973 % 10000, 4);
            // Examples for state code 35: m = 0 is 350000, m = 1 is 359973 and m = 2 is 359946.
            municipios.push_back({codigo, QLatin1String(uf.sigla)});
            // The first municipality of each state is named as its capital, except in a state with
            // a single real municipality. Only the other branch draws a name.
            const QString nome = m == 0 && uf.municipios > 1 ? QStringLiteral("CAPITAL DE %1").arg(QLatin1String(uf.sigla))
                                                             : (s.um(kPrefixosMunicipio) + u' ' + s.um(kNucleosMunicipio) + s.um(kSufixosMunicipio));
            linhas.push_back({{"C", codigo}, {"N", nome}, {"U", QString::fromLatin1(uf.sigla)}});
        }
    }
    inserir(tabs, "INSERT INTO TB_MUNICIPIO (CO_MUNICIPIO, NO_MUNICIPIO, SG_UF) VALUES (:C, :N, :U)", linhas);
    {
        // Each state its own range of CEPs, each municipality 4,000 codes within it.
        std::map<QString, int> posicaoNaUf;
        // A state's position in kUfs, which sets where its CEP range starts.
        std::map<QString, int> ordemUf;
        for (size_t u = 0; u < std::size(kUfs); ++u)
            ordemUf[QLatin1String(kUfs[u].sigla)] = int(u);
        std::vector<int> usados(municipios.size(), 0);
        std::vector<qint64> inicio(municipios.size());
        std::vector<size_t> capitais;
        for (size_t m = 0; m < municipios.size(); ++m) {
            // posicaoNaUf counts the municipalities of each state as they come. Position 0 is the
            // first of its state, the one named capital, and goes into capitais.
            int& posicao = posicaoNaUf[municipios[m].uf];
            if (posicao == 0)
                capitais.push_back(m);
            // Ranges are 1,000,000 plus 3,500,000 per state and 4,000 per municipality. Example:
            // the first municipality of the state at index 19 starts at 67,500,000 and the next at
            // 67,504,000. A state's block holds 875 municipalities of 4,000 CEPs each.
            inicio[m] = 1000000 + qint64(ordemUf[municipios[m].uf]) * 3500000 + qint64(posicao++) * 4000;
        }
        // Hands out the next unused CEP of municipality m, or refuses once its 4,000 are spent.
        auto novo = [&](size_t m) {
            if (usados[m] >= 4000)
                return false;
            ceps.push_back({digitos(inicio[m] + usados[m]++, 8), int(m)});
            return true;
        };
        // The first pass gives one CEP per municipality in order until o.ceps is reached. With
        // fewer CEPs than municipalities, the later municipalities get none, but ceps.front()
        // always belongs to the first municipality.
        for (size_t m = 0; m < municipios.size() && int(ceps.size()) < o.ceps; ++m)
            novo(m);
        // The rest mostly in the capitals, the others spread over the towns.
        int recusados = 0;
        // Then 60% of draws go to a capital and the rest to any municipality. After 1,000 refusals
        // in a row the loop stops, so ceps can fall short of o.ceps when the municipalities drawn
        // are full.
        while (int(ceps.size()) < o.ceps && recusados < 1000) {
            const size_t m = s.porCento(60) ? s.um(capitais) : size_t(s.ate(int(municipios.size())));
            recusados = novo(m) ? 0 : recusados + 1;
        }
        linhas.clear();
        for (const Cep& c : ceps)
            linhas.push_back({{"C", c.codigo}, {"M", municipios[size_t(c.municipio)].codigo}, {"U", municipios[size_t(c.municipio)].uf}});
        inserir(tabs, "INSERT INTO TB_CEP (CO_CEP, CO_MUNICIPIO, SG_UF) VALUES (:C, :M, :U)", linhas);
    }
    // Code tables and geography are committed before the larger procedure load.
    tabs.transaction().commit();

    // The procedure table of the first competence, with its relations; then the same table for every
    // other competence, copied inside the database.
    linhas.clear();
    std::vector<db::Params> cid, modalidade, registro, detalhe;
    // One row per procedure, for the first competence only, with CMPT_INICIAL and CMPT_FINAL both
    // equal to base. The relations are gathered in the same pass: the listed CIDs through
    // cidListado, one modality row per flag, one row per registry, and detail 048 where flagged.
    for (size_t i = 0; i < p.procedimentos.size(); ++i) {
        const ProcedimentoGerado& g = p.procedimentos[i];
        const DetalheProcedimento& d = pc.detalhes[i];
        linhas.push_back({{"C", g.codigo}, {"N", d.nome}, {"X", d.complexidade}, {"S", g.sexo}, {"QM", d.maxima},
                          {"QD", d.dias}, {"QP", d.pontos}, {"IMIN", d.idadeMinima}, {"IMAX", d.idadeMaxima},
                          {"SA", db::Decimal{d.sa, 2}}, {"SH", db::Decimal{d.sh, 2}}, {"SP", db::Decimal{d.sp, 2}},
                          {"CMPT", base}, {"FIM", base}, {"F", db::Value::textOrNull(d.financiamento)},
                          {"R", db::Value::textOrNull(d.rubrica)}, {"Z", "S"}});
        for (int t = 0; t < g.quantidadeCids; ++t)
            cid.push_back({{"P", g.codigo}, {"C", p.cidListado(g, t)}, {"CMPT", base}, {"FIM", base},
                           {"S", ProcedimentoGerado::cidPrincipal(t) ? "S" : "N"}});
        if (g.ambulatorial)
            modalidade.push_back({{"P", g.codigo}, {"M", "01"}, {"CMPT", base}, {"FIM", base}});
        if (g.hospitalar)
            modalidade.push_back({{"P", g.codigo}, {"M", "02"}, {"CMPT", base}, {"FIM", base}});
        for (const QString& r : g.registros)
            registro.push_back({{"P", g.codigo}, {"R", r}, {"CMPT", base}, {"FIM", base}});
        if (g.detalhe048)
            detalhe.push_back({{"P", g.codigo}, {"D", "048"}, {"CMPT", base}, {"FIM", base}});
    }
    // Generic procedures are inserted once, spanning 200801 to 999999, with TP_ZYV "N" and no
    // complexity or financing.
    for (int i = 0; i < p.genericos.size(); ++i)
        linhas.push_back({{"C", p.genericos.at(i)}, {"N", QStringLiteral("PROCEDIMENTO GENERICO %1").arg(s.um(kOrgaos))},
                          {"X", db::Value()}, {"S", "N"}, {"QM", 9999}, {"QD", 9999}, {"QP", 0}, {"IMIN", 9999},
                          {"IMAX", 9999}, {"SA", db::Decimal{0, 2}}, {"SH", db::Decimal{0, 2}}, {"SP", db::Decimal{0, 2}},
                          {"CMPT", "200801"}, {"FIM", "999999"}, {"F", db::Value()}, {"R", db::Value()}, {"Z", "N"}});
    inserir(tabs, "INSERT INTO TB_PROCEDIMENTO (CO_PROCEDIMENTO, NO_PROCEDIMENTO, TP_COMPLEXIDADE, TP_SEXO, QT_MAXIMA, QT_DIAS,"
                  " QT_PONTOS, IDADE_MINIMA, IDADE_MAXIMA, VL_SA, VL_SH, VL_SP, CMPT_INICIAL, CMPT_FINAL, CO_FINANCIAMENTO,"
                  " CO_RUBRICA, TP_ZYV)"
                  " VALUES (:C, :N, :X, :S, :QM, :QD, :QP, :IMIN, :IMAX, :SA, :SH, :SP, :CMPT, :FIM, :F, :R, :Z)", linhas);
    inserir(tabs, "INSERT INTO RL_PROCEDIMENTO_CID (CO_PROCEDIMENTO, CO_CID, CMPT_INICIAL, CMPT_FINAL, ST_PRINCIPAL)"
                  " VALUES (:P, :C, :CMPT, :FIM, :S)", cid);
    inserir(tabs, "INSERT INTO RL_PROCEDIMENTO_MODALIDADE (CO_PROCEDIMENTO, CO_MODALIDADE, CMPT_INICIAL, CMPT_FINAL)"
                  " VALUES (:P, :M, :CMPT, :FIM)", modalidade);
    inserir(tabs, "INSERT INTO RL_PROCEDIMENTO_REGISTRO (CO_PROCEDIMENTO, CO_REGISTRO, CMPT_INICIAL, CMPT_FINAL)"
                  " VALUES (:P, :R, :CMPT, :FIM)", registro);
    inserir(tabs, "INSERT INTO RL_PROCEDIMENTO_DETALHE (CO_PROCEDIMENTO, CO_DETALHE, CMPT_INICIAL, CMPT_FINAL)"
                  " VALUES (:P, :D, :CMPT, :FIM)", detalhe);
    // The first-competence rows are committed before any index is switched off.
    tabs.transaction().commit();

    // This list decides which tables have their plain indexes switched; the copies below run in
    // the order written.
    const QStringList relacoes = {"RL_PROCEDIMENTO_CID", "RL_PROCEDIMENTO_MODALIDADE", "RL_PROCEDIMENTO_REGISTRO",
                                  "RL_PROCEDIMENTO_DETALHE", "TB_PROCEDIMENTO"};
    // Keeps exactly the indexes switched off for each table, so only those are switched back on.
    std::map<QString, QStringList> desligados;
    for (const QString& t : relacoes) {
        desligados[t] = indicesSemRestricao(tabs, t);
        alterarIndices(tabs, desligados[t], false);
    }
    // Both period columns of a copy take the target competence, so each copied row covers only
    // that month.
    const QStringList periodo = {"C.CMPT", "C.CMPT"};
    // Only TB_PROCEDIMENTO needs the TP_ZYV filter. The generic rows start at 200801, which equals
    // base when the first competence is 200801, and the filter keeps them out of the copy even
    // then.
    copiarCompetencias(tabs, "TB_PROCEDIMENTO",
                       {"CO_PROCEDIMENTO", "NO_PROCEDIMENTO", "TP_COMPLEXIDADE", "TP_SEXO", "QT_MAXIMA", "QT_DIAS",
                        "QT_PONTOS", "IDADE_MINIMA", "IDADE_MAXIMA", "VL_SA", "VL_SH", "VL_SP", "CMPT_INICIAL",
                        "CMPT_FINAL", "CO_FINANCIAMENTO", "CO_RUBRICA", "TP_ZYV"},
                       QStringList{"R.CO_PROCEDIMENTO", "R.NO_PROCEDIMENTO", "R.TP_COMPLEXIDADE", "R.TP_SEXO", "R.QT_MAXIMA",
                                   "R.QT_DIAS", "R.QT_PONTOS", "R.IDADE_MINIMA", "R.IDADE_MAXIMA", "R.VL_SA", "R.VL_SH",
                                   "R.VL_SP"} + periodo + QStringList{"R.CO_FINANCIAMENTO", "R.CO_RUBRICA", "R.TP_ZYV"},
                       p.competencias, QStringLiteral(" AND R.TP_ZYV = 'S'"));
    copiarCompetencias(tabs, "RL_PROCEDIMENTO_CID", {"CO_PROCEDIMENTO", "CO_CID", "CMPT_INICIAL", "CMPT_FINAL", "ST_PRINCIPAL"},
                       QStringList{"R.CO_PROCEDIMENTO", "R.CO_CID"} + periodo + QStringList{"R.ST_PRINCIPAL"}, p.competencias);
    copiarCompetencias(tabs, "RL_PROCEDIMENTO_MODALIDADE", {"CO_PROCEDIMENTO", "CO_MODALIDADE", "CMPT_INICIAL", "CMPT_FINAL"},
                       QStringList{"R.CO_PROCEDIMENTO", "R.CO_MODALIDADE"} + periodo, p.competencias);
    copiarCompetencias(tabs, "RL_PROCEDIMENTO_REGISTRO", {"CO_PROCEDIMENTO", "CO_REGISTRO", "CMPT_INICIAL", "CMPT_FINAL"},
                       QStringList{"R.CO_PROCEDIMENTO", "R.CO_REGISTRO"} + periodo, p.competencias);
    copiarCompetencias(tabs, "RL_PROCEDIMENTO_DETALHE", {"CO_PROCEDIMENTO", "CO_DETALHE", "CMPT_INICIAL", "CMPT_FINAL"},
                       QStringList{"R.CO_PROCEDIMENTO", "R.CO_DETALHE"} + periodo, p.competencias);
    // The copies are committed before the indexes are switched back on.
    tabs.transaction().commit();
    for (const QString& t : relacoes)
        alterarIndices(tabs, desligados[t], true);

    // Statistics are refreshed for every table loaded, after all rows and indexes are in place.
    for (const char* t : {"TB_CID", "TB_REGISTRO", "TB_MOTIVO_SAIDA", "TB_FONTE_REMUNERACAO", "TB_MODALIDADE", "TB_OPERADORA",
                          "TB_MUNICIPIO", "TB_CEP", "TB_PROCEDIMENTO", "RL_PROCEDIMENTO_CID", "RL_PROCEDIMENTO_MODALIDADE",
                          "RL_PROCEDIMENTO_REGISTRO", "RL_PROCEDIMENTO_DETALHE"})
        tabs.refreshStatistics(QLatin1String(t));
    tabs.transaction().commit();
}

// What gerarPrincipal keeps of each inserted patient in order to match records: record number, sex
// and birth date.
struct Paciente
{
    QString prontuario;
    QString sexo;
    QDate nascimento;
};

// Status of a record by how far its competence lies from the latest one: older competences were
// checked and sent, the one before the latest was checked, the latest is still being typed.
QString situacao(Sorteio& s, int distanciaDoFim)
{
    // One draw per call. Two or more competences back: 97% status 3, otherwise 2. The one before
    // the latest: 80% status 2, 15% status 1, 5% status 0. The latest: 70% status 0, 15% status 1,
    // 15% status 2. gerarPrincipal gives consistency rows to status 1.
    const int d = s.ate(100);
    if (distanciaDoFim >= 2)
        return d < 97 ? QStringLiteral("3") : QStringLiteral("2");
    if (distanciaDoFim == 1)
        return d < 80 ? QStringLiteral("2") : d < 95 ? QStringLiteral("1") : QStringLiteral("0");
    return d < 70 ? QStringLiteral("0") : d < 85 ? QStringLiteral("1") : QStringLiteral("2");
}

// Loads the main database from the plan and from the lists that gerarReferencia filled. First the
// establishment and its rules, then the patients, committed. Then every care record through one
// batch, then the rows that reference records, then the submissions of sent competences, and
// finally the record sequence and statistics. All random values come from one Sorteio, so the
// order of these steps fixes the data.
void gerarPrincipal(db::Connection& principal, const PlanoCompleto& pc, const OpcoesBase& o,
                    const std::vector<Municipio>& municipios, const std::vector<Cep>& ceps,
                    const std::vector<Operadora>& operadoras)
{
    const PlanoBase& p = pc.plano;
    Sorteio s(20120701);
    const QString estabelecimento = p.estabelecimento;
    // Patient ages are measured back from the first day of the latest competence.
    const QDate referencia = primeiroDia(p.ultimaCompetencia());

    // Establishment, programme adhesions, control row.
    const Cep& cepSede = ceps.front();
    // The establishment takes the first CEP, which belongs to the first municipality.
    principal.execute("INSERT INTO TB_ESTABELECIMENTO (CO_VRAK, NU_CNPJ, NO_ESTABELECIMENTO, DS_LOGRADOURO, NU_LOGRADOURO,"
                      " DS_BAIRRO, CO_CEP, CO_MUNICIPIO) VALUES (:V, :J, :N, :L, :NU, :B, :CEP, :M)",
                      {{"V", estabelecimento}, {"J", cnpj(998877660001LL)}, {"N", "HOSPITAL GERAL SANTA CLARA"},
                       {"L", "AVENIDA BRASIL"}, {"NU", "1500"}, {"B", "CENTRO"}, {"CEP", cepSede.codigo},
                       {"M", municipios[size_t(cepSede.municipio)].codigo}});
    std::vector<db::Params> linhas;
    // Rule rows: the establishment has both 0914 and 0915, and two other identifiers have one
    // each, all from the first competence to 999999.
    for (const auto& [v, regra] : std::initializer_list<std::pair<QString, const char*>>{
             {estabelecimento, "0914"}, {estabelecimento, "0915"}, {vrak(345678), "0914"}, {vrak(456789), "0915"}})
        linhas.push_back({{"V", v}, {"R", regra}, {"I", p.competencias.first()}, {"F", "999999"}});
    inserir(principal, "INSERT INTO TB_VRAK_REGRA (NU_VRAK, CO_REGRA, DT_CMPT_INICIAL, DT_CMPT_FINAL) VALUES (:V, :R, :I, :F)", linhas);
    // Updates whatever rows TB_CONTROLE holds; with none it changes nothing.
    principal.execute("UPDATE TB_CONTROLE SET DT_CMPT_TUP = :CMPT", {{"CMPT", p.ultimaCompetencia()}});

    // Patients: a fifth children, three fifths adults, a fifth elderly; six in ten with a health card.
    std::vector<Paciente> pacientes;
    linhas.clear();
    for (int i = 0; i < o.pacientes; ++i) {
        // 52% female. Record numbers come from ProntuarioGerado, so callers can derive them from
        // the index.
        Paciente pa{ProntuarioGerado(i), s.porCento(52) ? QStringLiteral("F") : QStringLiteral("M"), {}};
        const int faixa = s.ate(100);
        // Age bands: 20% are 0..17, 60% are 18..64 and 20% are 65..95 years. nascimento then steps
        // back 0..364 more days, which keeps each age within its band at the reference date.
        const int idade = faixa < 20 ? s.ate(18) : faixa < 80 ? s.entre(18, 64) : s.entre(65, 95);
        pa.nascimento = referencia.addYears(-idade).addDays(-s.ate(365));
        const QStringList& nomes = pa.sexo == u"F" ? kNomesFemininos : kNomesMasculinos;
        // The first name follows sex; 60% get a second name; two surnames follow; the whole is cut
        // to 70 characters.
        QString nome = s.um(nomes);
        if (s.porCento(60))
            nome += u' ' + s.um(kSegundosNomes);
        nome += u' ' + s.um(kSobrenomes) + u' ' + s.um(kSobrenomes);
        const Cep& cep = s.um(ceps);
        const Municipio& m = municipios[size_t(cep.municipio)];
        const int complemento = s.ate(10);
        // The entries of a braced list are evaluated left to right, so the draws inside it (health
        // card, street, number, complement) keep a fixed order, and moving an entry changes later
        // data. complemento 0 gives APTO 11..304, 1 gives CASA 1..9, and the other eight tenths
        // get none. The street text is cut to 25 characters.
        linhas.push_back({{"P", pa.prontuario},
                          {"Q", s.porCento(60) ? db::Value(qev(s)) : db::Value()},
                          {"N", nome.left(70)},
                          {"D", pa.nascimento},
                          {"S", pa.sexo},
                          {"C", cep.codigo},
                          {"L", (s.um(kTiposRua) + u' ' + s.um(kRuas)).left(25)},
                          {"NU", QString::number(s.entre(1, 4999))},
                          {"CO", complemento == 0 ? db::Value(QStringLiteral("APTO %1").arg(s.entre(11, 304)))
                                 : complemento == 1 ? db::Value(QStringLiteral("CASA %1").arg(s.entre(1, 9)))
                                                    : db::Value()},
                          {"M", m.codigo},
                          {"U", m.uf}});
        pacientes.push_back(pa);
    }
    inserir(principal, "INSERT INTO TB_PACIENTE (NU_PRONTUARIO, NU_QEV, NO_PACIENTE, DT_NASCIMENTO, TP_SEXO, CO_CEP,"
                       " DS_LOGRADOURO, NU_LOGRADOURO, DS_COMPLEMENTO, CO_MUNICIPIO, SG_UF)"
                       " VALUES (:P, :Q, :N, :D, :S, :C, :L, :NU, :CO, :M, :U)", linhas);
    // Patients are committed on their own, before the record batch starts.
    principal.transaction().commit();

    // Care records.
    std::vector<const ProcedimentoGerado*> ambulatoriais, hospitalares, partos, consolidados;
    // Childbirth codes go only into their own pool, and other hospital codes into hospitalares.
    // Any code can also join consolidados through consolidado().
    for (const ProcedimentoGerado& g : p.procedimentos) {
        if (g.parto)
            partos.push_back(&g);
        else if (g.hospitalar)
            hospitalares.push_back(&g);
        // Individual ambulatory records need an individual instrument; "01" alone is the consolidated bulletin.
        if (g.ambulatorial && !g.parto && (g.registros.contains(QStringLiteral("02")) || g.registros.contains(QStringLiteral("06"))))
            ambulatoriais.push_back(&g);
        if (g.consolidado())
            consolidados.push_back(&g);
    }
    // Pointers into pc.detalhes, which is const for the whole call, so they stay valid.
    std::map<QString, const DetalheProcedimento*> detalhe;
    for (size_t i = 0; i < p.procedimentos.size(); ++i)
        detalhe[p.procedimentos[i].codigo] = &pc.detalhes[i];
    // CIDs any patient may have: the respiratory, digestive, circulatory and symptom chapters.
    std::vector<int> cidsComuns;
    // Indexes of the CIDs whose letter is I, J, K, M, R or Z. They serve generic procedures,
    // procedures with no listed CID, and secondary CIDs.
    for (int j = 0; j < p.cids.size(); ++j)
        if (QStringLiteral("IJKMRZ").contains(p.cids.at(j).at(0)))
            cidsComuns.push_back(j);

    // A patient of the procedure's sex and age (and of the CID's sex, when the CID has one), born
    // by the admission.
    std::function<const Paciente&(const ProcedimentoGerado&, const QDate&, const QString&)> pacienteCompativel =
        [&](const ProcedimentoGerado& g, const QDate& admissao, const QString& sexoCid) -> const Paciente& {
        const DetalheProcedimento& d = *detalhe[g.codigo];
        const Paciente* escolhido = nullptr;
        for (int tentativa = 0; tentativa < 200; ++tentativa) {
            escolhido = &s.um(pacientes);
            // Example: born 400 days before admission gives 13 months, which meets a minimum of 12
            // but not one of 216.
            const int meses = int(escolhido->nascimento.daysTo(admissao) / 30);
            const bool sexo = (g.sexo == u"I" || g.sexo == u"N" || g.sexo == escolhido->sexo)
                              && (sexoCid == u"I" || sexoCid == escolhido->sexo);
            const bool idade = escolhido->nascimento <= admissao && (d.idadeMinima == 9999 || meses >= d.idadeMinima)
                               && (d.idadeMaxima == 9999 || meses <= d.idadeMaxima);
            if (sexo && idade)
                return *escolhido;
        }
        // No patient of that sex and age turned up: the CID's sex gives way, the procedure's stays.
        return sexoCid == u"I" ? *escolhido : pacienteCompativel(g, admissao, QStringLiteral("I"));
    };
    // Cumulative thresholds over 0..999. Source 01 gets 15%, 02 gets 40%, 03 and 04 get 10% each,
    // and 05 gets 5%. 06 gets 3%, 07 and 08 5% each, 09 2%, 10 and 11 1% each, 12 2% and 13 1%.
    auto fonteIndividual = [&]() {
        const int d = s.ate(1000);
        const int limites[] = {150, 550, 650, 750, 800, 830, 880, 930, 950, 960, 970, 990, 1000};
        for (int i = 0; i < 13; ++i)
            if (d < limites[i])
                return digitos(i + 1, 2);
        return QStringLiteral("02");
    };
    // CNPJs of the consortia, used for source 13.
    const std::vector<QString> consorcios = {cnpj(101010100001LL), cnpj(202020200001LL), cnpj(303030300001LL)};
    // Repeats weight the draw: 11 and 12 together make half of ordinary discharges, and 41 makes
    // half of deaths.
    const QStringList altas = {"11", "11", "12", "12", "12", "14", "15", "15", "16", "31"};
    const QStringList obitos = {"41", "41", "42", "43"};

    // One batch for every record of every competence, keyed by sq, on the main transaction. It is
    // flushed after both loops.
    db::BatchInsert atendimentos(principal, principal.transaction(),
                                 "INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO,"
                                 " CO_FONTE_REMUNERACAO, CO_OPERADORA, NU_CNPJ, NU_CNPJ_FONTE_REMUNERACAO, CO_BENEFICIARIO,"
                                 " NU_PRONTUARIO, DT_ADMISSAO, DT_SAIDA, CO_CID_PRINCIPAL, CO_CID_SECUNDARIO, CO_MOTIVO_SAIDA,"
                                 " CO_MODALIDADE, NU_DOCUMENTO_OBITO, QT_REGISTRO_CIVIL, NU_TISS, DS_PROCEDIMENTO_GENERICO,"
                                 " TP_INFORMACAO, TP_ZYV, QT_ATENDIMENTO, QT_DIAS, ST_ATENDIMENTO)"
                                 " VALUES (:SQ, :CMPT, :TP, :PROC, :FONTE, :OPER, :CNPJ, :CNPJFR, :BENEF, :PRONT, :ADM,"
                                 " :SAIDA, :CID1, :CID2, :MOTIVO, :MOD, :OBITO, :QTRC, :TISS, :GENERICO, :INFO, :ZYV, :QT,"
                                 " :DIAS, :ST)");
    // The live-birth documents and consistency rows reference their record: they are loaded once
    // every record has been sent, not block by block beside them.
    std::vector<db::Params> dnvs, erros;
    // Field names quoted in the generated consistency messages.
    const QStringList complementos = {"CO_CID_PRINCIPAL", "CO_PROCEDIMENTO", "DT_SAIDA", "CO_MODALIDADE", "QT_ATENDIMENTO",
                                      "CO_FONTE_REMUNERACAO", "NU_DOCUMENTO_OBITO"};
    // Counts per competence, summed while records are generated, that become the submission rows.
    struct Totais
    {
        int ambulatoriais = 0, procedimentosAmbulatoriais = 0, hospitalares = 0, consolidados = 0, quantidadeConsolidada = 0;
    };
    std::vector<Totais> totais(size_t(p.competencias.size()));

    // sq numbers records from 1 across all competences, individual and consolidated alike. Its
    // final value is what the record sequence is set to at the end.
    int sq = 0;
    // Records are split evenly, and the remainder goes to the first competences: 1000 over 3 gives
    // 334, 333 and 333.
    const int porCompetencia = o.atendimentos / int(p.competencias.size());
    for (int ci = 0; ci < p.competencias.size(); ++ci) {
        const QString& cmpt = p.competencias.at(ci);
        const QDate inicio = primeiroDia(cmpt);
        // 0 for the latest competence and 1 for the one before. It drives open stays and situacao.
        const int distancia = int(p.competencias.size()) - 1 - ci;
        const int n = porCompetencia + (ci < o.atendimentos % int(p.competencias.size()) ? 1 : 0);
        // The consolidated share is capped at three per consolidated code. With no such code it is
        // zero, and s.um is never called on the empty pool. Example: n = 334 at 20% gives 66,
        // unless there are fewer than 22 consolidated codes.
        const int nConsolidados = std::min(n * o.consolidadosPorCento / 100, int(consolidados.size()) * 3);
        Totais& t = totais[size_t(ci)];


        // Individual records.
        for (int r = 0; r < n - nConsolidados; ++r) {
            // 30% of records are hospital stays; 10% of those are childbirth, 3% of all. 1% of
            // ambulatory records are generic. Short-circuiting takes the childbirth draw only for
            // hospital records and the generic draw only for the others.
            const bool hospitalar = s.porCento(30);
            const bool parto = hospitalar && s.porCento(10) && !partos.empty();
            const bool generico = !hospitalar && s.porCento(1) && !p.genericos.isEmpty();
            // A generic record still takes an ambulatory procedure here, whose sex and age rules
            // pick the patient. Only PROC is replaced by a generic code.
            const ProcedimentoGerado* g = parto ? s.um(partos) : hospitalar ? s.um(hospitalares) : s.um(ambulatoriais);
            const DetalheProcedimento& d = *detalhe[g->codigo];
            // Admission and discharge: an ambulatory record within the month, a hospital stay ending
            // in it (a few stays of the latest month still open).
            QDate admissao, saida;
            bool aberta = false;
            QString competencia = cmpt;
            if (hospitalar) {
                // Discharge falls on a random day of the month, and admission 0..2×dias days
                // earlier: at least 1 day for childbirth, and at most 1 when dias is 0. Example
                // with dias 3: admission 0..6 days earlier, so a stay can begin in the previous
                // month.
                saida = inicio.addDays(s.ate(inicio.daysInMonth()));
                admissao = saida.addDays(-s.entre(parto ? 1 : 0, std::max(1, d.dias * 2)));
                // Only in the latest competence, 3% of stays are left open: admission within the
                // month, and no discharge, reason or births.
                if (distancia == 0 && s.porCento(3)) {
                    aberta = true;
                    admissao = inicio.addDays(s.ate(inicio.daysInMonth()));
                    saida = {};
                }
            } else {
                // Ambulatory care begins and ends on the same day.
                admissao = saida = inicio.addDays(s.ate(inicio.daysInMonth()));
            }
            QString cid1;
            const bool procedimentoDeUmSexo = g->sexo == u"F" || g->sexo == u"M";
            if (generico) {
                cid1 = p.cids.at(s.um(cidsComuns));
            } else if (g->quantidadeCids > 0) {
                // A principal CID listed for the procedure, of the procedure's sex when one can be found.
                for (int tentativa = 0; tentativa < 16; ++tentativa) {
                    // Up to 16 tries for a principal CID; a position that cidPrincipal rejects
                    // moves back by one. The loop stops at a CID of sex I, at any CID when the
                    // procedure is not single-sex, or at one of the procedure's sex. Otherwise the
                    // 16th pick stays.
                    int i = s.ate(g->quantidadeCids);
                    if (!ProcedimentoGerado::cidPrincipal(i))
                        i = i - 1;
                    cid1 = p.cidListado(*g, i);
                    const QString sexo = sexoCid(cid1);
                    if (sexo == u"I" || !procedimentoDeUmSexo || sexo == g->sexo)
                        break;
                }
            } else {
                cid1 = p.cids.at(s.um(cidsComuns));
            }
            // Then the patient: of the procedure's sex and age, and of the CID's sex.
            const QString sexoDoCid = sexoCid(cid1);
            // A procedure restricted to one sex outranks a CID of the other, whose sex is then
            // passed as I. Example: a procedure for F with a CID marked M asks only for a female
            // patient.
            const Paciente& pa = pacienteCompativel(*g, admissao, procedimentoDeUmSexo && sexoDoCid != g->sexo ? QStringLiteral("I") : sexoDoCid);
            // 25% get a secondary CID from the common set. One equal to cid1 is passed as an empty
            // text.
            const QString cid2 = s.porCento(25) ? p.cids.at(s.um(cidsComuns)) : QString();

            const QString fonte = fonteIndividual();
            QString operadora, cnpjOperadora, beneficiario, tiss, cnpjConsorcio;
            // Source 01 carries the operator's registration and CNPJ, a 12-digit TISS number and a
            // 16-digit beneficiary. 06 and 09 carry only an operator CNPJ, and half of the 06
            // records an 8-digit beneficiary. 13 carries a consortium CNPJ. Other sources leave
            // these empty.
            if (fonte == u"01") {
                const Operadora& op = s.um(operadoras);
                operadora = op.registro;
                cnpjOperadora = op.cnpj;
                tiss = digitos(s.ate(1000000), 6) + digitos(s.ate(1000000), 6);
                beneficiario = digitos(s.ate(100000000), 8) + digitos(s.ate(100000000), 8);
            } else if (fonte == u"06" || fonte == u"09") {
                cnpjOperadora = s.um(operadoras).cnpj;
                if (fonte == u"06" && s.porCento(50))
                    beneficiario = digitos(s.ate(100000000), 8);
            } else if (fonte == u"13") {
                cnpjConsorcio = s.um(consorcios);
            }

            QString motivo, obito;
            int uti = 0;
            // Ambulatory records take reason 18. For closed stays, 4% are deaths (65 for
            // childbirth, otherwise from obitos) with an 11-digit document. Otherwise childbirth
            // takes 61 (90%) or 62, and the rest take a reason from altas. 10% get 1..10 days in
            // DIAS, never more than the stay lasts.
            if (!hospitalar) {
                motivo = QStringLiteral("18");
            } else if (!aberta) {
                const int d100 = s.ate(100);
                if (d100 < 4) {
                    motivo = parto ? QStringLiteral("65") : s.um(obitos);
                    obito = digitos(s.ate(100000), 5) + digitos(s.ate(1000000), 6);
                } else {
                    motivo = parto ? (s.porCento(90) ? QStringLiteral("61") : QStringLiteral("62")) : s.um(altas);
                }
                if (s.porCento(10))
                    uti = std::min(int(admissao.daysTo(saida)), s.entre(1, 10));
            }
            if (aberta)
                competencia = admissao.toString(QStringLiteral("yyyyMM"));

            // Hospital records count 1, ambulatory ones 1..maxima with maxima held to 1..10.
            // Closed childbirths record 2 newborns in 2% of cases and 1 otherwise.
            const int quantidade = hospitalar ? 1 : s.entre(1, std::clamp(d.maxima, 1, 10));
            int nascidos = 0;
            if (parto && !aberta)
                nascidos = s.porCento(2) ? 2 : 1;
            const QString status = situacao(s, distancia);
            ++sq;
            atendimentos.add(sq, {{"SQ", sq},
                                  {"CMPT", competencia},
                                  {"TP", "I"},
                                  {"PROC", generico ? s.um(p.genericos) : g->codigo},
                                  {"FONTE", fonte},
                                  {"OPER", db::Value::textOrNull(operadora)},
                                  {"CNPJ", db::Value::textOrNull(cnpjOperadora)},
                                  {"CNPJFR", db::Value::textOrNull(cnpjConsorcio)},
                                  {"BENEF", db::Value::textOrNull(beneficiario)},
                                  {"PRONT", pa.prontuario},
                                  {"ADM", admissao},
                                  {"SAIDA", saida.isValid() ? db::Value(saida) : db::Value()},
                                  {"CID1", cid1},
                                  {"CID2", db::Value::textOrNull(cid2 == cid1 ? QString() : cid2)},
                                  {"MOTIVO", db::Value::textOrNull(motivo)},
                                  {"MOD", hospitalar ? "02" : "01"},
                                  {"OBITO", db::Value::textOrNull(obito)},
                                  {"QTRC", parto ? db::Value(nascidos) : db::Value()},
                                  {"TISS", db::Value::textOrNull(tiss)},
                                  {"GENERICO", generico ? db::Value(QStringLiteral("CURATIVO ESPECIAL EM %1").arg(s.um(kOrgaos))) : db::Value()},
                                  {"INFO", s.porCento(10) ? "I" : "D"},
                                  {"ZYV", generico ? "N" : "S"},
                                  {"QT", quantidade},
                                  {"DIAS", uti},
                                  {"ST", status}});
            // One live-birth document per newborn, numbered from 1 and kept until after the flush.
            for (int k = 1; k <= nascidos; ++k)
                dnvs.push_back({{"SQ", sq}, {"R", QString::number(k)}, {"DNV", digitos(s.ate(100000), 5) + digitos(s.ate(1000000), 6)}});
            // Status-1 records get 1..3 consistency rows, with messages 1..23 naming a field from
            // complementos.
            if (status == u"1") {
                const int quantos = s.entre(1, 3);
                for (int e = 1; e <= quantos; ++e)
                    erros.push_back({{"SQ", sq}, {"N", e}, {"M", s.entre(1, 23)}, {"C", QStringLiteral("CAMPO: %1").arg(s.um(complementos))}});
            }
            // Generic records count as ambulatory, together with their quantity.
            if (hospitalar) {
                ++t.hospitalares;
            } else {
                ++t.ambulatoriais;
                t.procedimentosAmbulatoriais += quantidade;
            }
        }

        // Consolidated records: one row per procedure, source and operator.
        std::set<std::tuple<QString, QString, QString>> vistos;
        // r advances only on a new triple of procedure, source and operator; a repeat is drawn
        // again. The operator is empty except for source 01, so besides 01 each code has four
        // triples, which keeps the three-per-code cap within reach.
        for (int r = 0; r < nConsolidados;) {
            const ProcedimentoGerado* g = s.um(consolidados);
            const int d = s.ate(100);
            // Sources: 02 gets 60%, and 01, 03, 05 and 07 get 10% each.
            const QString fonte = d < 60 ? QStringLiteral("02") : d < 70 ? QStringLiteral("01") : d < 80 ? QStringLiteral("03")
                                : d < 90 ? QStringLiteral("05") : QStringLiteral("07");
            const QString operadora = fonte == u"01" ? s.um(operadoras).registro : QString();
            if (!vistos.insert({g->codigo, fonte, operadora}).second)
                continue;
            ++r;
            const int quantidade = s.entre(1, 500);
            const QString status = situacao(s, distancia);
            ++sq;
            // Consolidated rows carry only competence, procedure, source, optional operator, a
            // quantity of 1..500 and a status. Every other column gets db::Value().
            atendimentos.add(sq, {{"SQ", sq}, {"CMPT", cmpt}, {"TP", "C"}, {"PROC", g->codigo}, {"FONTE", fonte},
                                  {"OPER", db::Value::textOrNull(operadora)}, {"CNPJ", db::Value()}, {"CNPJFR", db::Value()},
                                  {"BENEF", db::Value()}, {"PRONT", db::Value()}, {"ADM", db::Value()}, {"SAIDA", db::Value()},
                                  {"CID1", db::Value()}, {"CID2", db::Value()}, {"MOTIVO", db::Value()}, {"MOD", db::Value()},
                                  {"OBITO", db::Value()}, {"QTRC", db::Value()}, {"TISS", db::Value()}, {"GENERICO", db::Value()},
                                  {"INFO", "D"}, {"ZYV", "S"}, {"QT", quantidade}, {"DIAS", db::Value()}, {"ST", status}});
            // A status-1 consolidated record gets a single consistency row: message 13 on
            // CO_PROCEDIMENTO.
            if (status == u"1")
                erros.push_back({{"SQ", sq}, {"N", 1}, {"M", 13}, {"C", QStringLiteral("CAMPO: CO_PROCEDIMENTO")}});
            ++t.consolidados;
            t.quantidadeConsolidada += quantidade;
        }
    }
    atendimentos.flush();
    inserir(principal, "INSERT INTO TB_REGISTRO_CIVIL (SQ_ATENDIMENTO, SQ_REGISTRO, NU_DNV) VALUES (:SQ, :R, :DNV)", dnvs);
    inserir(principal, "INSERT INTO TB_CONSISTENCIA (SQ_ATENDIMENTO, SQ_CONSISTENCIA, CO_MENSAGEM, DS_COMPLEMENTO)"
                       " VALUES (:SQ, :N, :M, :C)", erros);

    // The submissions of the competences already sent.
    linhas.clear();
    std::vector<db::Params> exportadas;
    // Submissions exist for every competence except the last two, the ones situacao treats as
    // checked or still being typed. Example: 12 competences give 10 submissions.
    for (int ci = 0; ci + 2 < p.competencias.size(); ++ci) {
        const QString& cmpt = p.competencias.at(ci);
        const Totais& t = totais[size_t(ci)];
        // Sent 2..9 days after the first day of the following month, between 08:00 and 17:59.
        const QDate envio = primeiroDia(cmpt).addMonths(1).addDays(s.entre(2, 9));
        const int total = t.ambulatoriais + t.hospitalares + t.consolidados;
        // NU_REMESSA is the establishment identifier followed by the competence, shared by both
        // tables. The total adds the ambulatory, hospital and consolidated record counts.
        linhas.push_back({{"NR", estabelecimento + cmpt}, {"CMPT", cmpt}, {"TP", "E"}, {"D", envio},
                          {"H", QTime(s.entre(8, 17), s.ate(60), s.ate(60))}, {"QAA", t.ambulatoriais},
                          {"QPA", t.procedimentosAmbulatoriais}, {"QAH", t.hospitalares}, {"QRC", t.consolidados},
                          {"QAC", t.quantidadeConsolidada}, {"QT", total}, {"QL", 0}, {"QI", 0}, {"ST", "1"}});
        exportadas.push_back({{"CMPT", cmpt}, {"NR", estabelecimento + cmpt}, {"D", envio}, {"QAA", t.ambulatoriais},
                              {"QPA", t.procedimentosAmbulatoriais}, {"QAI", t.hospitalares}, {"QRC", t.consolidados},
                              {"QAC", t.quantidadeConsolidada}, {"QT", total}});
    }
    inserir(principal, "INSERT INTO TB_REMESSA (NU_REMESSA, DT_CMPT, TP_REMESSA, DT_REMESSA, HR_REMESSA,"
                       " QT_ATENDIMENTO_AMBULATORIAL, QT_PROCEDIMENTO_AMBULATORIAL, QT_ATENDIMENTO_HOSPITAL,"
                       " QT_REGISTRO_CONSOLIDADO, QT_ATENDIMENTO_CONSOLIDADO, QT_TOTAL_ATENDIMENTO, QT_REGISTRO_LIDO,"
                       " QT_REGISTRO_INSERIDO, ST_REMESSA)"
                       " VALUES (:NR, :CMPT, :TP, :D, :H, :QAA, :QPA, :QAH, :QRC, :QAC, :QT, :QL, :QI, :ST)", linhas);
    inserir(principal, "INSERT INTO TB_EXPORTA (DT_CMPT, NU_REMESSA, DT_EXPORTACAO, QT_ATENDIMENTO_AMBULATORIAL,"
                       " QT_PROCEDIMENTO_AMBULATORIAL, QT_ATENDIMENTO_INTERNACAO, QT_REGISTRO_CONSOLIDADO,"
                       " QT_ATENDIMENTO_CONSOLIDADO, QT_ATENDIMENTO_TOTAL)"
                       " VALUES (:CMPT, :NR, :D, :QAA, :QPA, :QAI, :QRC, :QAC, :QT)", exportadas);
    principal.transaction().commit();

    // New records continue after the generated ones.
    db::Generator(principal, QStringLiteral("GEN_ATENDIMENTO_SEQ")).set(sq);
    // Statistics are refreshed for every table of the main load once the sequence is set.
    for (const char* t : {"TB_ESTABELECIMENTO", "TB_VRAK_REGRA", "TB_PACIENTE", "TB_ATENDIMENTO", "TB_REGISTRO_CIVIL",
                          "TB_CONSISTENCIA", "TB_REMESSA", "TB_EXPORTA"})
        principal.refreshStatistics(QLatin1String(t));
    principal.transaction().commit();
}

// Key of the cached pair: SHA-1 over the option description, kVersaoDados and both schema texts,
// kept to 16 hex characters. Any option in descricao, a data version change or a schema change
// gives a different file name.
QString chaveCache(const OpcoesBase& o)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(o.descricao().toUtf8());
    h.addData(QByteArray::number(kVersaoDados));
    h.addData(db::mainSchema().join(u'\n').toUtf8());
    h.addData(db::referenceSchema().join(u'\n').toUtf8());
    return QString::fromLatin1(h.result().toHex().left(16));
}

// QFile::copy does not overwrite, so an earlier destination is removed first, and a failed copy
// throws. Owner read and write are then set on the copy, whatever the source allowed.
void copiar(const QString& de, const QString& para)
{
    QFile::remove(para);
    if (!QFile::copy(de, para))
        throw std::runtime_error(QStringLiteral("não foi possível copiar %1 para %2").arg(de, para).toStdString());
    QFile(para).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

// An unset, non-numeric, zero or negative value falls back to padrao: both "-5" and "abc" give
// padrao.
int inteiroDoAmbiente(const char* nome, int padrao)
{
    bool ok = false;
    const int n = qEnvironmentVariable(nome).toInt(&ok);
    return ok && n > 0 ? n : padrao;
}

} // namespace

// Names every option, which is what makes chaveCache change with any of them. Each chained
// QString::arg fills the lowest remaining placeholder, so %1 to %12 are filled in call order.
QString OpcoesBase::descricao() const
{
    return QStringLiteral("%1 competências desde %2; %3 procedimentos, %4 CIDs por procedimento em média, %5 CIDs, %6 genéricos;"
                          " %7 municípios, %8 CEPs, %9 operadoras; %10 pacientes, %11 atendimentos (%12% consolidados)")
        .arg(competencias).arg(primeiraCompetencia).arg(procedimentos).arg(cidsPorProcedimento).arg(cids).arg(genericos)
        .arg(municipios).arg(ceps).arg(operadoras).arg(pacientes).arg(atendimentos).arg(consolidadosPorCento);
}

// Only five options read QIRO_BENCH_ variables; the others keep their defaults.
OpcoesBase OpcoesBase::doAmbiente()
{
    OpcoesBase o;
    o.procedimentos = inteiroDoAmbiente("QIRO_BENCH_PROCEDIMENTOS", o.procedimentos);
    o.competencias = inteiroDoAmbiente("QIRO_BENCH_COMPETENCIAS", o.competencias);
    o.pacientes = inteiroDoAmbiente("QIRO_BENCH_PACIENTES", o.pacientes);
    o.atendimentos = inteiroDoAmbiente("QIRO_BENCH_ATENDIMENTOS", o.atendimentos);
    o.cidsPorProcedimento = inteiroDoAmbiente("QIRO_BENCH_CIDS_POR_PROCEDIMENTO", o.cidsPorProcedimento);
    return o;
}

// Position i of the procedure's list, wrapping past the end of the table: with 2500 CIDs,
// primeiroCid 2490 and i = 15 give index 5.
QString PlanoBase::cidListado(const ProcedimentoGerado& p, int i) const
{
    return cids.at((p.primeiroCid + i) % int(cids.size()));
}

// Runs the same planning as GerarBaseRealista without touching a database, so for equal options
// its codes and CID lists match what gets loaded.
PlanoBase PlanoBaseRealista(const OpcoesBase& opcoes)
{
    return planejar(opcoes).plano;
}

// Record number of the i-th patient: 104729 plus 3 per index, in twelve digits. i = 0 gives
// 000000104729 and i = 1 gives 000000104732.
QString ProntuarioGerado(int i)
{
    return digitos(104729 + qint64(i) * 3, 12);
}

// Checks the sizes planejar does not check, then plans once and loads the reference database
// before the main one. The main load draws from the municipalities, CEPs and operators that the
// reference load produces. The minimum of 27 municipalities equals the number of states in kUfs.
void GerarBaseRealista(db::Connection& tabs, db::Connection& principal, const OpcoesBase& opcoes)
{
    if (opcoes.pacientes < 1 || opcoes.atendimentos < 0 || opcoes.operadoras < 1 || opcoes.municipios < 27
        || opcoes.ceps < 1 || opcoes.consolidadosPorCento < 0 || opcoes.consolidadosPorCento > 100)
        throw std::invalid_argument("tamanhos da base fora do que o gerador sabe fazer");
    const PlanoCompleto plano = planejar(opcoes);
    std::vector<Municipio> municipios;
    std::vector<Cep> ceps;
    std::vector<Operadora> operadoras;
    gerarReferencia(tabs, plano, opcoes, municipios, ceps, operadoras);
    gerarPrincipal(principal, plano, opcoes, municipios, ceps, operadoras);
}

// Either copies a cached pair into the files of bancos_ or generates into them. QIRO_BENCH_CACHE
// names the cache folder, and an empty value turns caching off. segundos_ records the whole time,
// including any wait for the lock.
BaseRealista::BaseRealista(const OpcoesBase& opcoes) : opcoes_(opcoes), cache_(qEnvironmentVariable("QIRO_BENCH_CACHE"))
{
    QElapsedTimer relogio;
    relogio.start();
    const db::DatabaseFiles destino = bancos_.files();
    QString guardada;
    // The lock lives until the constructor returns, so it covers the existence check, the copy and
    // the generation.
    std::optional<QLockFile> trava;
    if (!cache_.isEmpty()) {
        if (!QDir().mkpath(cache_))
            throw std::runtime_error(QStringLiteral("não foi possível criar a pasta %1").arg(cache_).toStdString());
        guardada = QDir(cache_).filePath(QStringLiteral("base-") + chaveCache(opcoes));
        // Two benchmarks started together generate once: the second waits and copies.
        trava.emplace(guardada + QStringLiteral(".lock"));
        // A stale time of 0 means the lock is never treated as stale, so a waiting run blocks
        // until the holder finishes.
        trava->setStaleLockTime(0);
        trava->lock();
    }
    // On a hit both files are copied and doCache_ is set.
    if (!guardada.isEmpty() && QFileInfo::exists(guardada)) {
        const db::DatabaseFiles origem = db::DatabaseFiles::inFolder(guardada);
        copiar(origem.main, destino.main);
        copiar(origem.reference, destino.reference);
        doCache_ = true;
    } else {
        {
            // The connections are destroyed at the end of this block, before their files are
            // copied into the cache.
            auto tabs = openReference();
            auto principal = openMain();
            GerarBaseRealista(*tabs, *principal, opcoes);
        }
        if (!guardada.isEmpty()) {
            // Put in place whole, so that an interrupted copy is never taken for a cached pair.
            QTemporaryDir montando(guardada + QStringLiteral("-XXXXXX"));
            const db::DatabaseFiles copia = db::DatabaseFiles::inFolder(montando.path());
            copiar(destino.main, copia.main);
            copiar(destino.reference, copia.reference);
            // If the rename fails, montando is removed when it goes out of scope, and nothing is
            // cached.
            if (QDir().rename(montando.path(), guardada))
                montando.setAutoRemove(false);
        }
    }
    // elapsed gives milliseconds, converted here to seconds.
    segundos_ = double(relogio.elapsed()) / 1000.0;
}
