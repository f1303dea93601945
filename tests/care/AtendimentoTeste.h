#pragma once

#include "Referencias.h"
#include "ui/WindowTesting.h"
#include "support/QtPrinters.h"
#include "care/AtendimentoConsolidado.h"
#include "care/CadastroAtendimento.h"

#include <memory>

// The small reference set of the lookups plus what the care-record rules look at: payment sources
// 01 to 13, death reasons, the discharge reason "18", a procedure of group "02" whose detail "048"
// asks for a main CID, a generic procedure. The establishment (VRAK 1234567) has the MIRDOS/PCD
// adhesion ("0915") and not the VASTEL one ("0914"); "today" is 10/04/2024.
class AtendimentoTeste : public ReferenciasTeste
{
protected:
    void SetUp() override;

    // An individual record that passes every check: a new patient, an ambulatory consultation in
    // March 2024 paid by the public system.
    static DadosAtendimento valido();
    // A childbirth admitted 28/02/2024 and discharged 02/03/2024, with its DNVs.
    static DadosAtendimento parto(const QStringList& dnvs);
    static DadosConsolidado consolidadoValido();

    qint64 contar(const QString& sql, const db::Params& params = {});

    ContextoAtendimento contexto() const { return {QStringLiteral("1234567"), dm.DataConexao}; }

    // The establishment as the care windows show it in their banner.
    void estabelecimentoDasJanelas()
    {
        dm.VrakEstabelecimento = QStringLiteral("1234567");
        dm.NomeEstabelecimento = QStringLiteral("HOSPITAL DE TESTE");
    }

    // A care window shown and active, as the clerk gets it from the menu.
    template <class Janela>
    std::unique_ptr<Janela> abrir()
    {
        auto j = std::make_unique<Janela>(dm);
        EXPECT_TRUE(showActive(*j));
        return j;
    }
};
