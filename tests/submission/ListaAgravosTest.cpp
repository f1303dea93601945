/*
 * Checks which records ListaAgravos writes lines for. The list is searched in order for the first
 * notifiable code that the record's principal CID begins, and a match gives four lines: patient,
 * admission, agravo and a row of asterisks.
 */
#include "submission/ListaAgravos.h"
#include "submission/AtendimentosArquivo.h"

#include <gtest/gtest.h>

TEST(ListaAgravos, QuatroLinhasParaOPrimeiroCidNotificavelComQueORegistroComeca)
{
    const ListaAgravos lista({{"B99 ", "OUTRAS"}, {"A920", "FEBRE DE CHIKUNGUNYA "}, {"A90", "DENGUE"}});
    const auto linhas = [&](const QString& cid, bool consolidado = false) {
        AtendimentoArquivo a = IndividualCompleto();
        a.cidPrincipal = cid;
        if (consolidado)
            a.tipo = "C";
        return lista.Linhas(a);
    };

    // Lower-case a9 still matches: B99 fails, and A920 is the first code beginning with A9, chosen
    // ahead of A90 and written without its trailing blank.
    EXPECT_EQ(linhas("a9"), QStringList({"PACIENTE: MARIA DA CONCEIÇÃO", "ADMISSÃO: 01/03/2024",
                                         "AGRAVO..: A920-FEBRE DE CHIKUNGUNYA", QString(112, '*')}));
    EXPECT_EQ(linhas("A90")[2], "AGRAVO..: A90-DENGUE");
    EXPECT_TRUE(linhas("A901").isEmpty()); // the record's CID must begin the notifiable one
    EXPECT_TRUE(linhas("J18").isEmpty());
    EXPECT_TRUE(linhas("   ").isEmpty()); // a blank CID would begin every code
    EXPECT_TRUE(linhas("A90", true).isEmpty());

    AtendimentoArquivo semPaciente = IndividualCompleto();
    semPaciente.paciente.reset();
    EXPECT_EQ(lista.Linhas(semPaciente)[0], "PACIENTE: ");

    EXPECT_EQ(ListaAgravos::SemAgravo(), QString::fromUtf8("NÃO POSSUI AGRAVO."));
}
