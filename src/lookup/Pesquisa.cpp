#include "lookup/Pesquisa.h"

#include "rules/Convencoes.h"
#include "rules/UFuncoes.h"

#include <QStringEncoder>
#include <algorithm>

namespace care {

namespace {

// A character the tables' code page lacks cannot be in any stored value (and the database would
// refuse to convert it). A text merely longer than the column finds nothing by itself.
bool cabeNasTabelas(const QString& texto)
{
    QStringEncoder cp1252("windows-1252");
    const QByteArray bytes = cp1252.encode(texto); // the conversion runs only when its result is taken
    return !cp1252.hasError();
}

} // namespace

Consulta& UltimaConsulta()
{
    static Consulta ultima;
    return ultima;
}

QString TextoPesquisado(const QString& digitado)
{
    return UFuncoes::RemoverAcentos(digitado).trimmed();
}

QString CondicaoContem(const QString& coluna, const QString& digitado, db::Params& params, const QString& nome)
{
    const QString texto = TextoPesquisado(digitado);
    if (!cabeNasTabelas(texto))
        return QStringLiteral("1 = 0");
    params.emplace_back(nome, texto);
    return db::ContemSemAcento(coluna, nome);
}

QString CondicaoCepIndexada(const QString& coluna, const QString& digitado, db::Params& params)
{
    const QString texto = TextoPesquisado(digitado);
    const bool digitos = std::all_of(texto.begin(), texto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digitos || texto.size() < 4)
        return {};
    if (texto.size() > 8)
        return QStringLiteral("1 = 0"); // no CEP holds more digits than it has
    params.emplace_back(QStringLiteral("TEXTO"), texto);
    // Four or more digits of eight can only start at one of the first five positions. The text is
    // compared with pieces of the code of several lengths, so it goes in at the code's own length.
    QStringList partes{QStringLiteral("%1 STARTING WITH CAST(:TEXTO AS VARCHAR(8))").arg(coluna)};
    for (int inicio = 2; inicio <= 5; ++inicio)
        partes << QStringLiteral("SUBSTRING(%1 FROM %2) STARTING WITH CAST(:TEXTO AS VARCHAR(8))").arg(coluna).arg(inicio);
    return QLatin1Char('(') + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QString DigitosDoCodigo(const QString& digitado)
{
    QString digitos;
    for (const QChar c : digitado) {
        if (c >= u'0' && c <= u'9')
            digitos += c;
        else if (c != u'-' && c != u'.' && c != u'/' && !c.isSpace())
            return digitado;
    }
    return digitos;
}

Pesquisa::Pesquisa(QList<Criterio> criterios, QString ordemAbertura, bool baseComWhere, bool criterioOrdena)
    : criterios_(std::move(criterios)),
      ordemAbertura_(std::move(ordemAbertura)),
      baseComWhere_(baseComWhere),
      criterioOrdena_(criterioOrdena)
{
}

void Pesquisa::abrir(const BaseConsulta& base)
{
    base_ = base;
    criterioOrdem_ = -1;
    criterioFiltro_ = -1;
    digitado_.clear();
}

void Pesquisa::definirTexto(const QString& digitado, int criterio)
{
    digitado_ = digitado;
    if (digitado.trimmed().isEmpty() || criterios_.isEmpty())
        criterioFiltro_ = -1;
    else
        criterioFiltro_ = std::clamp(criterio, 0, int(criterios_.size()) - 1);
}

void Pesquisa::alterarCriterio(int criterio)
{
    if (criterioOrdena_ && criterio >= 0 && criterio < criterios_.size())
        criterioOrdem_ = criterio;
}

QString Pesquisa::colunaFiltro() const
{
    return criterioFiltro_ < 0 ? QString() : criterios_[criterioFiltro_].coluna;
}

QString Pesquisa::ordem() const
{
    return criterioOrdem_ < 0 ? ordemAbertura_ : criterios_[criterioOrdem_].ordem;
}

Consulta Pesquisa::comporDoFim() const
{
    if (ordem().trimmed().isEmpty())
        return {};
    Consulta c = montar(false);
    QStringList itens;
    for (QString item : ordem().split(u',')) {
        item = item.trimmed();
        if (item.endsWith(QStringLiteral(" DESC"), Qt::CaseInsensitive))
            item.chop(5);
        else if (item.endsWith(QStringLiteral(" ASC"), Qt::CaseInsensitive))
            item = item.chopped(4) + QStringLiteral(" DESC");
        else
            item += QStringLiteral(" DESC");
        itens << item;
    }
    c.sql += QStringLiteral(" ORDER BY ") + itens.join(QStringLiteral(", "));
    return c;
}

Consulta Pesquisa::compor() const
{
    Consulta c = montar(true);
    if (!ordem().isEmpty())
        c.sql += QStringLiteral(" ORDER BY ") + ordem();
    return c;
}

// The statement without its order; with the base's plan where it applies (a plan that walks an
// index in order cannot walk it backwards).
Consulta Pesquisa::montar(bool comPlano) const
{
    Consulta c;
    c.params = base_.params;
    QString filtro;
    bool planoDaBase = true;
    if (temFiltro()) {
        const Criterio& criterio = criterios_[criterioFiltro_];
        const QString texto = criterio.comoGuardado ? criterio.comoGuardado(digitado_) : digitado_;
        QString condicao = criterio.condicaoIndexada ? criterio.condicaoIndexada(texto, c.params) : QString();
        planoDaBase = condicao.isEmpty();
        if (condicao.isEmpty())
            condicao = CondicaoContem(criterio.coluna, texto, c.params);
        filtro = (baseComWhere_ ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + condicao;
    }
    if (!base_.restricao.isEmpty())
        c.params.insert(c.params.end(), base_.paramsRestricao.begin(), base_.paramsRestricao.end());

    QStringList partes;
    for (const QString& parte : base_.partes)
        partes << parte + base_.restricao + filtro;
    c.sql = partes.join(QStringLiteral(" UNION "));
    if (comPlano && planoDaBase && !base_.plano.isEmpty())
        c.sql += QLatin1Char(' ') + base_.plano;
    return c;
}

} // namespace care
