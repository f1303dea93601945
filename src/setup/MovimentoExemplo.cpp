#include "setup/MovimentoExemplo.h"

#include "care/AtendimentoConsolidado.h"
#include "care/CadastroAtendimento.h"
#include "data/Connection.h"
#include "registers/CadastroPaciente.h"
#include "rules/UFuncoes.h"

#include <QDate>
#include <QSet>
#include <algorithm>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// The draws of the month. The standard fixes mt19937's sequence, and no draw below goes through a
// distribution whose results the library may choose: every run makes the same month.
class Sorteio
{
public:
    int entre(int minimo, int maximo)
    {
        return minimo + int(gerador_() % std::uint32_t(maximo - minimo + 1));
    }
    bool chance(int porCento) { return entre(1, 100) <= porCento; }
    template <typename Lista>
    const auto& um(const Lista& lista)
    {
        return lista[size_t(entre(0, int(std::size(lista)) - 1))];
    }
    QString digitos(int quantos)
    {
        QString t = QString::number(entre(1, 9)); // a number as a person writes it: no leading zero
        while (t.size() < quantos)
            t += QChar(u'0' + entre(0, 9));
        return t;
    }
    template <typename T>
    void embaralhar(std::vector<T>& v)
    {
        for (size_t i = v.size(); i > 1; --i)
            std::swap(v[i - 1], v[size_t(entre(0, int(i) - 1))]);
    }

private:
    std::mt19937 gerador_{20250601};
};

// --- Patients ---

const char* const kNomesMasculinos[] = {
    "JOAO", "JOSE", "ANTONIO", "FRANCISCO", "CARLOS", "PAULO", "PEDRO", "LUCAS", "LUIZ", "MARCOS",
    "GABRIEL", "RAFAEL", "DANIEL", "MARCELO", "BRUNO", "EDUARDO", "FELIPE", "RODRIGO", "SEBASTIAO", "ANDRE",
    "FABIO", "VINICIUS", "MATHEUS", "JOAQUIM", "JOAO PEDRO", "JOSE CARLOS", "LUIZ HENRIQUE", "ANTONIO CARLOS",
};
const char* const kNomesFemininos[] = {
    "MARIA", "ANA", "FRANCISCA", "ANTONIA", "ADRIANA", "JULIANA", "MARCIA", "FERNANDA", "PATRICIA", "ALINE",
    "SANDRA", "CAMILA", "AMANDA", "BRUNA", "JESSICA", "LETICIA", "JULIA", "LUCIA", "ANDREIA", "TEREZINHA",
    "BEATRIZ", "LARISSA", "VITORIA", "MARIA DA CONCEICAO", "MARIA JOSE", "ANA LUCIA", "MARIA DE FATIMA", "ANA PAULA",
};
// Names are kept as the name rule wants them, without accents: "JOAO", "CONCEICAO", "GONCALVES".
const char* const kSobrenomes[] = {
    "SILVA", "SANTOS", "OLIVEIRA", "SOUZA", "RODRIGUES", "FERREIRA", "ALVES", "PEREIRA", "LIMA", "GOMES",
    "COSTA", "RIBEIRO", "MARTINS", "CARVALHO", "ALMEIDA", "LOPES", "SOARES", "FERNANDES", "VIEIRA", "BARBOSA",
    "ROCHA", "DIAS", "NASCIMENTO", "ANDRADE", "MOREIRA", "NUNES", "MARQUES", "MACHADO", "MENDES", "FREITAS",
    "CARDOSO", "RAMOS", "GONCALVES", "SANTANA", "TEIXEIRA", "ARAUJO", "CONCEICAO", "ASSUNCAO", "BRAGA", "FALCAO",
    "ROMAO", "SIMOES", "MAGALHAES", "BRANDAO", "GUIMARAES", "DA SILVA", "DOS SANTOS", "DE OLIVEIRA", "DE SOUZA",
    "DA CONCEICAO", "DO NASCIMENTO",
};
const char* const kLogradouros[] = {
    "RUA DAS ACACIAS", "RUA SAO JOSE", "AVENIDA BRASIL", "RUA QUINZE DE NOVEMBRO", "TRAVESSA DO ARVOREDO",
    "RUA DOM PEDRO II", "AVENIDA DAS PALMEIRAS", "RUA SETE DE SETEMBRO", "ESTRADA DO PINHAL", "RUA DO COMERCIO",
    "RUA PADRE ANCHIETA", "RUA TIRADENTES", "AVENIDA GETULIO VARGAS", "RUA DA MATRIZ", "RUA DOS IPES",
};
const char* const kComplementos[] = {"APTO 12", "CASA 2", "FUNDOS", "BLOCO B APTO 3", "SOBRADO", "APTO 304"};

// Who a patient is to the month: it decides the care the patient gets. The last two were
// registered with a slip that every record of theirs carries.
enum class Perfil {
    Gestante,
    Renal,
    Crianca,
    Adulto,
    NascimentoTrocado,    // the birth year typed as the current one: born after the care
    ComplementoAcentuado, // the address complement typed with accents
};

struct Paciente
{
    QString prontuario; // as typed; the register pads it
    Perfil perfil;
    bool feminino;
    QDate nascimento;
};

// --- Care records ---

const char* const kConsulta = "0301097020";
const char* const kBiopsia = "0201097010";
const char* const kHemodialise = "0305097091";
const char* const kCadeiraDeRodas = "0701097078";
const char* const kUlcera = "0401097080";
const char* const kCornea = "0505097052";
const char* const kClinico = "0303098155";
const char* const kApendicectomia = "0407097040";
const char* const kAtividadeEducativa = "0101097069";
const char* const kPartosNormais[] = {"0310010039", "0310010047", "0310010055"};
const char* const kCesarianas[] = {"0411010026", "0411010034", "0411010042"};

struct Generico
{
    const char* codigo;
    const char* descricao;
};
const Generico kGenericos[] = {
    {"0000000001", "ACOLHIMENTO EM PRONTO-SOCORRO"},
    {"0000000002", "CONSULTA EM MEDICINA DO SONO"},
    {"0000000003", "CURATIVO DE FERIDA CRONICA EM DOMICILIO"},
    {"0000000004", "FISIOTERAPIA RESPIRATORIA"},
    {"0000000005", "ULTRASSONOGRAFIA DE PARTES MOLES"},
};

const char* const kCidsAdulto[] = {"I10", "R51", "Z000", "A09", "A920", "E041"};
const char* const kCidsCrianca[] = {"A09", "R51", "Z000", "A920"};
const char* const kAltas[] = {"11", "12", "12", "12", "14", "15", "31"}; // reasons of a living discharge

enum class Modalidade { Ambulatorial, Hospitalar };

// Who pays, as typed on the care page.
struct Pagamento
{
    QString fonte;
    QString operadora;    // source 01: the ANS register; the page fills the operator's CNPJ
    QString cnpj;         // sources 06 and 09: the CNPJ of whoever pays
    QString tiss;         // source 01
    QString beneficiario; // source 01
};

// One individual care record as the user types it, field by field.
struct Digitacao
{
    QString prontuario;
    QDate admissao;
    QString procedimento;
    QString descricaoGenerico;
    Modalidade modalidade = Modalidade::Ambulatorial;
    int quantidade = 1;
    QString cidPrincipal;
    QString cidSecundario;
    Pagamento pagamento;
    QDate saida;          // hospital care only
    int diasUti = 0;
    QString motivoSaida;
    QString documentoObito;
    QStringList dnvs;
};

// A record noted for the month, typed when its day comes.
struct Anotacao
{
    Digitacao digitacao;
    bool comFalha = false;
};

// A row of the consolidated bulletin.
struct LinhaBoletim
{
    const char* procedimento;
    int quantidade;
    QString fonte;
    QString operadora;
    bool comFalha = false;
};

// The day a record is typed: an ambulatory one on the day of its care, a stay on its discharge.
QDate diaDaDigitacao(const Digitacao& d)
{
    return d.modalidade == Modalidade::Hospitalar ? d.saida : d.admissao;
}

// The twelve digits of a CNPJ completed with the check digits the CNPJ rule accepts.
QString cnpjValido(const QString& base)
{
    for (int dv = 0; dv < 100; ++dv) {
        const QString cnpj = base + QStringLiteral("%1").arg(dv, 2, 10, QLatin1Char('0'));
        if (UFuncoes::ValidarCnpj(cnpj))
            return cnpj;
    }
    throw std::logic_error("no CNPJ check digits");
}

// The eleven digits of a health card completed as the card rule accepts them.
QString qevValido(const QString& base)
{
    for (const char* meio : {"000", "001"}) {
        for (int dv = 0; dv < 10; ++dv) {
            const QString qev = base + QLatin1String(meio) + QString::number(dv);
            if (UFuncoes::ValidarQev(qev))
                return qev;
        }
    }
    throw std::logic_error("no health-card check digit");
}

QStringList coluna(db::Connection& banco, const QString& sql)
{
    QStringList valores;
    for (const db::Row& r : banco.select(sql))
        valores << r.at(0).toString().trimmed();
    banco.transaction().commit();
    return valores;
}

class MovimentoExemplo
{
public:
    MovimentoExemplo(db::Connection& principal, db::Connection& tabs, const QString& vrak, const QString& competencia)
        : principal_(principal), tabs_(tabs),
          inicio_(QDate::fromString(competencia + QStringLiteral("01"), QStringLiteral("yyyyMMdd"))),
          cadastro_(principal, tabs),
          // What the rules call today only makes them warn; nothing stored depends on it.
          individual_(cadastro_.Consultas(), {vrak, QDate::currentDate()}),
          consolidado_(cadastro_.Consultas(), {vrak, QDate::currentDate()})
    {
        if (!inicio_.isValid())
            throw std::invalid_argument("competence YYYYMM expected");
    }

    ResumoMovimento Registrar()
    {
        cadastrarPacientes();
        anotarPartos();
        anotarHemodialises();
        anotarConsultas();
        anotarOutrosAmbulatoriais();
        anotarInternacoes();
        anotarBoletim();
        anotarDeslizes();
        digitarNaOrdemDoMes();
        return resumo_;
    }

private:
    // --- Patients ---

    void cadastrarPacientes()
    {
        const struct
        {
            Perfil perfil;
            int quantos;
            int idadeMinima;
            int idadeMaxima;
            int porCentoFeminino;
        } grupos[] = {
            {Perfil::Gestante, 40, 16, 42, 100}, {Perfil::Renal, 8, 45, 80, 40},
            {Perfil::Crianca, 14, 0, 12, 50},    {Perfil::Adulto, 84, 18, 92, 50},
            {Perfil::NascimentoTrocado, 2, 25, 70, 50}, {Perfil::ComplementoAcentuado, 2, 25, 70, 50},
        };
        for (const auto& g : grupos) {
            for (int i = 0; i < g.quantos; ++i) {
                const bool feminino = sorteio_.chance(g.porCentoFeminino);
                const QDate nascimento = g.perfil == Perfil::NascimentoTrocado
                                             ? dia(sorteio_.entre(20, inicio_.daysInMonth()))
                                             : inicio_.addYears(-sorteio_.entre(g.idadeMinima, g.idadeMaxima))
                                                   .addDays(-sorteio_.entre(1, 364));
                pacientes_.push_back({QString(), g.perfil, feminino, nascimento});
            }
        }
        // Numbers as a hospital hands them out, the profiles mixed among them.
        sorteio_.embaralhar(pacientes_);
        for (size_t i = 0; i < pacientes_.size(); ++i)
            pacientes_[i].prontuario = QString::number(10000 + 17 * int(i) + sorteio_.entre(0, 16));

        const QStringList ceps = coluna(tabs_, QStringLiteral("SELECT CO_CEP FROM TB_CEP ORDER BY CO_CEP"));
        CadastroPaciente cadastro(principal_, tabs_);
        QSet<QString> nomes;
        for (const Paciente& p : pacientes_) {
            QString nome;
            do
                nome = nomeNovo(p.feminino);
            while (nomes.contains(nome));
            nomes.insert(nome);
            cadastrar(cadastro, p, nome, sorteio_.um(ceps));
        }
        resumo_.pacientes = int(pacientes_.size());
    }

    QString nomeNovo(bool feminino)
    {
        const QString primeiro = QLatin1String(feminino ? sorteio_.um(kNomesFemininos) : sorteio_.um(kNomesMasculinos));
        // No surname twice, as in "MARIA DA CONCEICAO CONCEICAO" or "SILVA DA SILVA".
        const auto repete = [](const QString& a, const QString& b) { return a.contains(b) || b.contains(a); };
        QString meio;
        do
            meio = QLatin1String(sorteio_.um(kSobrenomes));
        while (primeiro.contains(meio));
        QString ultimo;
        do
            ultimo = QLatin1String(sorteio_.um(kSobrenomes));
        while (repete(ultimo, meio) || primeiro.contains(ultimo));
        return primeiro + u' ' + meio + u' ' + ultimo;
    }

    // As the register window saves a new patient: the number looked up first, the fields as their
    // rules leave them, the municipality and state taken from the CEP.
    void cadastrar(CadastroPaciente& cadastro, const Paciente& p, const QString& nome, const QString& cep)
    {
        DadosPaciente d;
        d.prontuario = NormalizarProntuario(p.prontuario);
        if (sorteio_.chance(80))
            d.qev = AvaliarQev(qevValido(QString::number(sorteio_.entre(1, 2)) + sorteio_.digitos(11).mid(1))).valor;
        d.nome = nome;
        d.nascimento = p.nascimento.toString(kFormatoData);
        d.sexo = p.feminino ? QStringLiteral("FEMININO") : QStringLiteral("MASCULINO");
        d.logradouro = QLatin1String(sorteio_.um(kLogradouros));
        d.numero = QString::number(sorteio_.entre(1, 1999));
        if (p.perfil == Perfil::ComplementoAcentuado)
            d.complemento = p.feminino ? QStringLiteral("PRÉDIO B") : QStringLiteral("ANEXO À IGREJA");
        else if (sorteio_.chance(30))
            d.complemento = QLatin1String(sorteio_.um(kComplementos));
        d.cep = cep;
        AvaliarCepPaciente(cadastro.Consultas(), d.cep, d.municipio, d.uf);

        cadastro.Novo();
        cadastro.LocalizarProntuario(d.prontuario);
        const CadastroPaciente::Resultado r = cadastro.Gravar(d);
        if (r.situacao != CadastroPaciente::Resultado::Concluido)
            throw std::runtime_error(QStringLiteral("paciente %1 recusado: %2")
                                         .arg(d.prontuario, r.falhas.textos().join(u' ') + r.mensagem)
                                         .toStdString());
    }

    std::vector<const Paciente*> pacientes(std::initializer_list<Perfil> perfis)
    {
        std::vector<const Paciente*> r;
        for (const Paciente& p : pacientes_)
            if (std::find(perfis.begin(), perfis.end(), p.perfil) != perfis.end())
                r.push_back(&p);
        return r;
    }

    std::vector<const Paciente*> adultos() { return pacientes({Perfil::Adulto, Perfil::Renal}); }
    std::vector<const Paciente*> semDeslize()
    {
        return pacientes({Perfil::Gestante, Perfil::Renal, Perfil::Crianca, Perfil::Adulto});
    }

    // --- Dates ---

    QDate dia(int d) const { return inicio_.addDays(d - 1); }

    // A weekday of the month on which the patient had no such care yet: the same care of the same
    // patient twice on one day is a repetition the verification reports.
    QDate diaUtilLivre(const Paciente& p, const QString& procedimento)
    {
        for (;;) {
            const QDate d = dia(sorteio_.entre(1, inicio_.daysInMonth()));
            const QString chave = p.prontuario + u'|' + procedimento + u'|' + d.toString(Qt::ISODate);
            if (d.dayOfWeek() <= 5 && !diasOcupados_.contains(chave)) {
                diasOcupados_.insert(chave);
                return d;
            }
        }
    }

    // A hospital stay that ends in the month (it may have begun in the one before): the discharge
    // gives the record its competence.
    void internacao(Digitacao& d, int diasMinimos, int diasMaximos)
    {
        const int dias = sorteio_.entre(diasMinimos, diasMaximos);
        estadia(d, dia(sorteio_.entre(1, inicio_.daysInMonth())).addDays(-dias), dias);
        d.motivoSaida = QLatin1String(sorteio_.um(kAltas));
        if (sorteio_.chance(15))
            d.diasUti = sorteio_.entre(1, dias);
    }

    static void estadia(Digitacao& d, const QDate& admissao, int dias)
    {
        d.modalidade = Modalidade::Hospitalar;
        d.admissao = admissao;
        d.saida = admissao.addDays(dias);
    }

    // --- Payment ---

    Pagamento pagamento()
    {
        const struct
        {
            const char* fonte;
            int peso;
        } fontes[] = {{"02", 30}, {"03", 20}, {"04", 10}, {"05", 8}, {"01", 14},
                      {"06", 5},  {"08", 5},  {"09", 3},  {"10", 3}, {"11", 2}};
        int sorteado = sorteio_.entre(1, 100);
        const char* fonte = fontes[0].fonte;
        for (const auto& f : fontes) {
            if (sorteado <= f.peso) {
                fonte = f.fonte;
                break;
            }
            sorteado -= f.peso;
        }
        Pagamento p{QLatin1String(fonte), {}, {}, {}, {}};
        if (p.fonte == u"01") {
            p.operadora = sorteio_.um(operadoras());
            p.tiss = QString::number(inicio_.year()) + sorteio_.digitos(8);
            p.beneficiario = sorteio_.digitos(17);
        } else if (p.fonte == u"06" || p.fonte == u"09") {
            p.cnpj = cnpjValido(p.fonte == u"06" ? QStringLiteral("273645190001") : QStringLiteral("618209370001"));
        }
        return p;
    }

    const QStringList& operadoras()
    {
        if (operadoras_.isEmpty())
            operadoras_ = coluna(tabs_, QStringLiteral("SELECT CO_OPERADORA FROM TB_OPERADORA ORDER BY CO_OPERADORA"));
        return operadoras_;
    }

    // --- Typing ---

    Digitacao novo(const Paciente& p, const QString& procedimento)
    {
        Digitacao d;
        d.prontuario = p.prontuario;
        d.procedimento = procedimento;
        d.pagamento = pagamento();
        return d;
    }

    Digitacao ambulatorial(const Paciente& p, const QString& procedimento, const QString& cid)
    {
        Digitacao d = novo(p, procedimento);
        d.admissao = diaUtilLivre(p, procedimento);
        d.cidPrincipal = cid;
        return d;
    }

    QString cidDe(const Paciente& p)
    {
        if (p.perfil == Perfil::Gestante)
            return QStringLiteral("Z000"); // the routine of prenatal care
        if (p.perfil == Perfil::Crianca)
            return QLatin1String(sorteio_.um(kCidsCrianca));
        if (!p.feminino && sorteio_.chance(10))
            return QStringLiteral("N409");
        return QLatin1String(sorteio_.um(kCidsAdulto));
    }

    QString outroCid(const QString& cid)
    {
        QString outro;
        do
            outro = QLatin1String(sorteio_.um(kCidsAdulto));
        while (outro == cid);
        return outro;
    }

    // The care page filled in the order of its fields, each field's rule run as the user leaves
    // it (its warnings are what a user clicks past), then saved as "Gravar" saves it.
    void digitar(const Digitacao& d)
    {
        RegrasAtendimento& r = individual_;
        r.Novo();
        DadosAtendimento a;
        a.paciente.prontuario = d.prontuario;
        r.SairProntuario(a);
        a.admissao = d.admissao.toString(kFormatoData);
        r.SairAdmissao(a);
        a.procedimento = d.procedimento;
        r.SairProcedimento(a);
        a.descricaoGenerico = d.descricaoGenerico;
        r.SairDescricaoGenerico(a);
        a.modalidade = d.modalidade == Modalidade::Hospitalar ? QStringLiteral("2") : QStringLiteral("1");
        r.SairModalidade(a);
        if (!r.Estado().quantidadeFixa) {
            a.quantidade = QString::number(d.quantidade);
            r.SairQuantidade(a);
        }
        a.cidPrincipal = d.cidPrincipal;
        r.SairCidPrincipal(a);
        a.cidSecundario = d.cidSecundario;
        r.SairCidSecundario(a);
        a.fonte = d.pagamento.fonte;
        r.SairFonte(a);
        a.tiss = d.pagamento.tiss;
        r.SairTiss(a);
        a.operadora = d.pagamento.operadora;
        r.SairOperadora(a);
        if (!d.pagamento.cnpj.isEmpty())
            a.cnpjOperadora = d.pagamento.cnpj;
        r.SairCnpjOperadora(a);
        a.beneficiario = d.pagamento.beneficiario;
        r.SairBeneficiario(a);
        if (r.Estado().alta) {
            a.saida = d.saida.toString(kFormatoData);
            r.SairSaida(a);
            if (d.diasUti > 0)
                a.diasUti = QString::number(d.diasUti);
            r.SairDiasUti(a);
            a.motivoSaida = d.motivoSaida;
            r.MotivoAlterado(a);
            r.SairMotivoSaida(a);
            a.documentoObito = d.documentoObito;
            r.SairDocumentoObito(a);
        }
        for (int i = 0; i < d.dnvs.size() && i < int(a.dnv.size()); ++i)
            a.dnv[size_t(i)] = d.dnvs[i];

        exigirGravado(cadastro_.GravarIndividual(r, a, 0),
                      QStringLiteral("atendimento do prontuário %1 (%2)").arg(d.prontuario, d.procedimento));
        ++resumo_.individuais;
    }

    // The month is typed as a clerk would: a save the window refuses is a fault of the month itself.
    template <typename Campo>
    static void exigirGravado(const ResultadoGravacao<Campo>& g, const QString& registro)
    {
        if (g.situacao != ResultadoGravacao<Campo>::Concluido)
            throw std::runtime_error(
                QStringLiteral("%1 recusado: %2").arg(registro, g.erros.linhas.join(u' ') + g.aviso.texto).toStdString());
    }

    void consolidar(const LinhaBoletim& l)
    {
        RegrasConsolidado& r = consolidado_;
        DadosConsolidado c;
        c.competencia = inicio_.toString(QStringLiteral("MMyyyy"));
        r.SairCompetencia(c);
        c.procedimento = QLatin1String(l.procedimento);
        r.SairProcedimento(c);
        c.quantidade = QString::number(l.quantidade);
        r.SairQuantidade(c);
        c.fonte = l.fonte;
        r.SairFonte(c);
        c.operadora = l.operadora;
        r.SairOperadora(c);
        exigirGravado(cadastro_.GravarConsolidado(r, c, 0),
                      QStringLiteral("atendimento consolidado %1 (fonte %2)").arg(c.procedimento, l.fonte));
        ++resumo_.consolidados;
    }

    void anotar(const Digitacao& d, bool comFalha = false) { fila_.push_back({d, comFalha}); }

    // The month typed as it went, the slips among the rest: the records of a day in no particular
    // order, then the bulletin, its rows in no particular order either.
    void digitarNaOrdemDoMes()
    {
        sorteio_.embaralhar(fila_);
        std::stable_sort(fila_.begin(), fila_.end(), [](const Anotacao& a, const Anotacao& b) {
            return diaDaDigitacao(a.digitacao) < diaDaDigitacao(b.digitacao);
        });
        for (const Anotacao& a : fila_) {
            digitar(a.digitacao);
            resumo_.comFalha += a.comFalha;
        }
        sorteio_.embaralhar(boletim_);
        for (const LinhaBoletim& l : boletim_) {
            consolidar(l);
            resumo_.comFalha += l.comFalha;
        }
    }

    // --- The valid month ---

    // The expectant mothers of the register gave birth this month, the last eight excepted; the
    // childbirth page gets one live-birth declaration, two for twins.
    void anotarPartos()
    {
        const std::vector<const Paciente*> gestantes = pacientes({Perfil::Gestante});
        for (size_t i = 0; i + 8 < gestantes.size(); ++i) {
            const bool cesariana = sorteio_.chance(40);
            const char* procedimento = cesariana ? sorteio_.um(kCesarianas) : sorteio_.um(kPartosNormais);
            Digitacao d = novo(*gestantes[i], QLatin1String(procedimento));
            internacao(d, cesariana ? 2 : 1, cesariana ? 4 : 2);
            d.cidPrincipal = cesariana ? QStringLiteral("O829") : QStringLiteral("O800");
            d.dnvs << sorteio_.digitos(11);
            if (sorteio_.chance(4))
                d.dnvs << sorteio_.digitos(11);
            anotar(d);
        }
    }

    // Three sessions a week, every week of the month: Mondays, Wednesdays and Fridays for half the
    // patients, Tuesdays, Thursdays and Saturdays for the others.
    void anotarHemodialises()
    {
        const std::vector<const Paciente*> renais = pacientes({Perfil::Renal});
        for (size_t i = 0; i < renais.size(); ++i) {
            const Pagamento fixo = pagamento();
            const QList<int> diasDaSemana = i % 2 == 0 ? QList<int>{1, 3, 5} : QList<int>{2, 4, 6};
            for (int d = 1; d <= inicio_.daysInMonth(); ++d) {
                if (!diasDaSemana.contains(dia(d).dayOfWeek()))
                    continue;
                Digitacao s = novo(*renais[i], QLatin1String(kHemodialise));
                s.admissao = dia(d);
                s.cidPrincipal = QStringLiteral("N181");
                s.pagamento = fixo;
                anotar(s);
            }
        }
    }

    void anotarConsultas()
    {
        const std::vector<const Paciente*> todos = semDeslize();
        for (int i = 0; i < 200; ++i) {
            const Paciente& p = *sorteio_.um(todos);
            Digitacao d = ambulatorial(p, QLatin1String(kConsulta), cidDe(p));
            if (sorteio_.chance(15))
                d.cidSecundario = outroCid(d.cidPrincipal);
            anotar(d);
        }
    }

    void anotarOutrosAmbulatoriais()
    {
        const auto varios = [this](const std::vector<const Paciente*>& quem, int quantos, const char* procedimento,
                                   const char* cid, int quantidadeMaxima, const char* cidSecundario = "") {
            for (int i = 0; i < quantos; ++i) {
                Digitacao d = ambulatorial(*sorteio_.um(quem), QLatin1String(procedimento), QLatin1String(cid));
                d.quantidade = sorteio_.entre(1, quantidadeMaxima);
                if (sorteio_.chance(30))
                    d.cidSecundario = QLatin1String(cidSecundario);
                anotar(d);
            }
        };
        varios(adultos(), 15, kBiopsia, "E041", 2);
        varios(adultos(), 5, kCadeiraDeRodas, "T932", 1);
        varios(adultos(), 15, kUlcera, "L97", 4, "I10");
        varios(adultos(), 3, kCornea, "H184", 1);
        varios(pacientes({Perfil::Adulto, Perfil::Crianca}), 10, kClinico, "A920", 1);

        const std::vector<const Paciente*> todos = semDeslize();
        for (int i = 0; i < 20; ++i) {
            const Generico& g = sorteio_.um(kGenericos);
            const Paciente& p = *sorteio_.um(todos);
            Digitacao d = ambulatorial(p, QLatin1String(g.codigo), cidDe(p));
            d.descricaoGenerico = QLatin1String(g.descricao);
            anotar(d);
        }
    }

    // Each stay goes to an adult who had none this month. Three ended in a death: two with the
    // certificate their reason asks for, one whose reason asks for none.
    void anotarInternacoes()
    {
        internaveis_ = pacientes({Perfil::Adulto});
        sorteio_.embaralhar(internaveis_);
        const auto internar = [this](int quantos, const char* procedimento, const char* cid, int diasMinimos,
                                     int diasMaximos, int obitos) {
            for (int i = 0; i < quantos; ++i) {
                Digitacao d = internacaoNova(procedimento, cid, diasMinimos, diasMaximos);
                if (i < obitos) {
                    d.motivoSaida = i < 2 ? QStringLiteral("41") : QStringLiteral("43");
                    if (i < 2)
                        d.documentoObito = sorteio_.digitos(9);
                }
                anotar(d);
            }
        };
        internar(14, kApendicectomia, "K359", 1, 4, 0);
        internar(6, kUlcera, "L97", 2, 6, 3);
        internar(4, kCornea, "H184", 1, 2, 0);
    }

    // The bulletin of the month: one row per procedure, payment source and operator (two rows
    // alike would stop the verification at its duplicate check).
    void anotarBoletim()
    {
        const struct
        {
            const char* procedimento;
            int minimo;
            int maximo;
            int porCentoDasFontes; // of the sources other than the health plans
        } boletim[] = {{kConsulta, 20, 400, 100}, {kAtividadeEducativa, 5, 60, 100}, {kBiopsia, 1, 12, 50}};
        for (const auto& b : boletim) {
            for (const QString& operadora : operadoras())
                boletim_.push_back(
                    {b.procedimento, sorteio_.entre(b.minimo, b.maximo), QStringLiteral("01"), operadora});
            for (const char* fonte : {"02", "03", "04", "05", "06", "08", "09", "10", "11"})
                if (sorteio_.chance(b.porCentoDasFontes))
                    boletim_.push_back({b.procedimento, sorteio_.entre(b.minimo, b.maximo), QLatin1String(fonte), {}});
        }
    }

    Digitacao internacaoNova(const char* procedimento, const char* cid, int diasMinimos, int diasMaximos)
    {
        Digitacao d = novo(*internaveis_.at(internados_++), QLatin1String(procedimento));
        internacao(d, diasMinimos, diasMaximos);
        d.cidPrincipal = QLatin1String(cid);
        return d;
    }

    // --- The slips ---

    Digitacao consultaNova()
    {
        const Paciente& p = *sorteio_.um(adultos());
        return ambulatorial(p, QLatin1String(kConsulta), cidDe(p));
    }

    // What a month of typing brings: records saved past a warning of their page, each slip against
    // another rule of the verification.
    void anotarDeslizes()
    {
        // Free care under source 07, which the submission does not take.
        for (int i = 0; i < 5; ++i) {
            Digitacao d = consultaNova();
            d.pagamento = {QStringLiteral("07"), {}, {}, {}, {}};
            anotar(d, true);
        }
        // A main CID mistyped: a letter O for a zero, a digit left out.
        for (const char* cid : {"I1O", "A9", "R5I", "Z00"}) {
            Digitacao d = consultaNova();
            d.cidPrincipal = QLatin1String(cid);
            anotar(d, true);
        }
        {
            Digitacao d = ambulatorial(*sorteio_.um(adultos()), QLatin1String(kBiopsia), QStringLiteral("E04"));
            anotar(d, true);
        }
        // The main CID typed again as the secondary one.
        for (int i = 0; i < 4; ++i) {
            Digitacao d = consultaNova();
            d.cidSecundario = d.cidPrincipal;
            anotar(d, true);
        }
        // A procedure code with a wrong digit, found in no table.
        for (const char* procedimento : {"0301097021", "0301079020", "0201097011", "0305097019"}) {
            Digitacao d = consultaNova();
            d.procedimento = QLatin1String(procedimento);
            anotar(d, true);
        }
        // A private payer's CNPJ with its last digit mistyped.
        const QString cnpj = cnpjValido(QStringLiteral("273645190001"));
        for (int i = 1; i <= 2; ++i) {
            Digitacao d = consultaNova();
            const QString errado = cnpj.left(13) + QString::number((cnpj.right(1).toInt() + i) % 10);
            d.pagamento = {QStringLiteral("06"), {}, errado, {}, {}};
            anotar(d, true);
        }
        // The patients registered with a slip, each seen once.
        for (const Paciente* p : pacientes({Perfil::NascimentoTrocado, Perfil::ComplementoAcentuado})) {
            Digitacao d = novo(*p, QLatin1String(kConsulta));
            d.admissao = dia(sorteio_.entre(2, 13)); // before the birth date typed for one of them
            d.cidPrincipal = QLatin1String(sorteio_.um(kCidsAdulto));
            anotar(d, true);
        }
        // A consultation typed twice.
        {
            const Digitacao d = consultaNova();
            anotar(d, true);
            anotar(d, true);
        }
        // Discharge dates typed a day before the admission.
        for (int i = 0; i < 2; ++i) {
            Digitacao d = internacaoNova(kUlcera, "L97", 2, 5);
            estadia(d, dia(sorteio_.entre(3, inicio_.daysInMonth())), -1);
            d.diasUti = 0;
            anotar(d, true);
        }
        // More intensive-care days than days in hospital.
        for (int i = 0; i < 2; ++i) {
            Digitacao d = internacaoNova(kApendicectomia, "K359", 1, 2);
            d.diasUti = 10 + i;
            anotar(d, true);
        }
        // Deaths whose reason asks for the certificate, saved without it.
        for (int i = 0; i < 2; ++i) {
            Digitacao d = internacaoNova(kUlcera, "L97", 3, 6);
            d.motivoSaida = QStringLiteral("41");
            anotar(d, true);
        }
        // A stay typed again a day later, the two overlapping.
        {
            Digitacao primeira = internacaoNova(kApendicectomia, "K359", 3, 3);
            estadia(primeira, dia(sorteio_.entre(1, inicio_.daysInMonth() - 4)), 3);
            Digitacao segunda = primeira;
            estadia(segunda, primeira.admissao.addDays(1), 3);
            anotar(primeira, true);
            anotar(segunda, true);
        }
        // A delivery typed under the prontuário of a man.
        {
            std::vector<const Paciente*> homens;
            for (const Paciente* p : adultos())
                if (!p->feminino)
                    homens.push_back(p);
            Digitacao d = novo(*sorteio_.um(homens), QLatin1String(kCesarianas[1]));
            internacao(d, 2, 3);
            d.cidPrincipal = QStringLiteral("O829");
            d.dnvs << sorteio_.digitos(11);
            anotar(d, true);
        }
        // The bulletin: free care under source 07, and an ANS register that exists nowhere.
        for (const char* procedimento : {kConsulta, kAtividadeEducativa})
            boletim_.push_back({procedimento, sorteio_.entre(5, 30), QStringLiteral("07"), {}, true});
        boletim_.push_back({kBiopsia, sorteio_.entre(1, 5), QStringLiteral("01"), QStringLiteral("399999"), true});
    }

    db::Connection& principal_;
    db::Connection& tabs_;
    const QDate inicio_; // the competence's first day
    Sorteio sorteio_;
    CadastroAtendimento cadastro_;
    RegrasAtendimento individual_;
    RegrasConsolidado consolidado_;
    std::vector<Paciente> pacientes_;
    QSet<QString> diasOcupados_;
    std::vector<Anotacao> fila_;
    std::vector<LinhaBoletim> boletim_;
    QStringList operadoras_;
    // Adults in the order hospital stays go to them, and how many went: one stay each, so that no
    // valid stay overlaps another of the same patient.
    std::vector<const Paciente*> internaveis_;
    size_t internados_ = 0;
    ResumoMovimento resumo_;
};

} // namespace

ResumoMovimento RegistrarMovimentoExemplo(db::Connection& principal, db::Connection& tabs, const QString& vrak,
                                          const QString& competencia)
{
    return MovimentoExemplo(principal, tabs, vrak, competencia).Registrar();
}
