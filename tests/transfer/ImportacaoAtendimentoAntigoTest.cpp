/*
 * Runs the old program's import engine without a window, on files written into a temporary folder.
 * Each test checks the outcome, the error log, the message Aviso builds from it and the rows left
 * in the database. SetUp adds payment sources 01 and 02 and moves the attendance key generator, so
 * records a test stores get keys above 100; novos() and apagarNovos() count and remove them. Every
 * case checks one rule: a file refused by name, by a line check, by a damaged line or by a
 * database error leaves no stored record.
 */
#include "care/Referencias.h"
#include "LinhasLegado.h"
#include "support/ArquivosTeste.h"
#include "support/QtPrinters.h"
#include "transfer/ImportacaoAtendimentoAntigo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using R = ResultadoImportacaoAntigo;
// Separator of the error log, 73 asterisks; block headings are padded to the same width,
// "PACIENTE" with 32 spaces before and 33 after.
const QString Asteriscos(73, u'*');

class ImportacaoAntigoTeste : public ReferenciasTeste
{
protected:
    void SetUp() override
    {
        ReferenciasTeste::SetUp();
        // Stops if the base setup already failed, so no insert runs against an unprepared
        // database.
        if (HasFatalFailure())
            return;
        dm.QIRO01TABS().execute("INSERT INTO TB_FONTE_REMUNERACAO VALUES ('01', 'PLANO DE SAUDE')");
        dm.QIRO01TABS().execute("INSERT INTO TB_FONTE_REMUNERACAO VALUES ('02', 'CONVENIO')");
        dm.QIRO01TABS().transaction().commit();
        // With the generator at 100, the next key handed out is 101; tests read the first stored
        // record as 101 and the second as 102.
        dm.QIRO01().executeDefinition("SET GENERATOR GEN_ATENDIMENTO_SEQ TO 100");
    }

    QString arquivo(const QString& nome, const QByteArray& conteudo)
    {
        const QString caminho = QDir(pasta.path()).filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return caminho;
    }

    // The file gets the name NomeEsperado gives for the type, so the name check passes and the run
    // reaches the line checks; a carries optional progress callbacks.
    R importar(TipoArquivoAntigo tipo, const QByteArray& conteudo, const AcompanhamentoImportacaoAntigo& a = {})
    {
        ImportacaoAtendimentoAntigo importacao(dm);
        return importacao.Executar(tipo, arquivo(ImportacaoAtendimentoAntigo::NomeEsperado(tipo), conteudo), a);
    }

    qint64 contar(const QString& sql)
    {
        const qint64 n = dm.QIRO01().selectValue(sql).toInt();
        dm.QIRO01().transaction().commit();
        return n;
    }

    db::Row linha(const QString& sql)
    {
        // Expects a row but returns an empty Row when none is found, so the test goes on and
        // reports the SQL that found nothing.
        const std::optional<db::Row> r = dm.QIRO01().selectOne(sql);
        dm.QIRO01().transaction().commit();
        EXPECT_TRUE(r.has_value()) << sql.toStdString();
        return r.value_or(db::Row{});
    }

    // The records this run stored (the generator starts above the fixture's keys).
    qint64 novos() { return contar("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO > 100"); }
    // Deletes the records above key 100 so each loop case starts with none of its own stored.
    void apagarNovos()
    {
        dm.QIRO01().execute("DELETE FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO > 100");
        dm.QIRO01().transaction().commit();
    }

    // Keeps only the " MSG: " lines, dropping headings, separators and the line headers, so cases
    // compare reasons alone.
    static QStringList mensagens(const R& r)
    {
        QStringList m;
        for (const QString& l : r.log)
            if (l.startsWith(" MSG: "))
                m << l;
        return m;
    }

    QTemporaryDir pasta;
};

// Trimmed so values compare without surrounding blanks.
QString texto(const db::Row& r, const char* coluna)
{
    return r[QString::fromLatin1(coluna)].toString().trimmed();
}

bool nulo(const db::Row& r, const char* coluna)
{
    return r[QString::fromLatin1(coluna)].isNull();
}

} // namespace

TEST_F(ImportacaoAntigoTeste, PacienteDaLinha7SemProntuarioNadaDoArquivoFica)
{
    QByteArray conteudo;
    for (int i = 1; i <= 8; ++i) {
        PacienteTeste p;
        p.prontuario = i == 7 ? QString() : QString::number(i == 1 ? 2 : 100 + i);
        p.nome = QStringLiteral("PACIENTE %1").arg(i);
        conteudo += LinhaPaciente(p);
    }
    std::vector<qint64> progresso;
    AcompanhamentoImportacaoAntigo a;
    // Totals are stored negated so they can be told apart from progress steps in one list.
    a.definirTotal = [&](qint64 n) { progresso.push_back(-n); };
    a.avancar = [&](qint64 n) { progresso.push_back(n); };
    const R r = importar(TipoArquivoAntigo::Paciente, conteudo, a);

    ASSERT_EQ(r.situacao, R::ComErro);
    EXPECT_EQ(r.erros, 1);
    // The blank prontuario appears as twelve zeros beside the line's QEV.
    EXPECT_EQ(r.log, QStringList({" OBS: Para melhor visualização, utilize o Bloco de Notas.", " ", Asteriscos,
                                  "                                PACIENTE                                 ",
                                  Asteriscos, " ERRO 1 Linha: 7", "  Prontuário: 000000000000  QEV: 898000000000002",
                                  " MSG: PRONTUÁRIO NÃO INFORMADO", Asteriscos}));
    const UFuncoes::Aviso aviso = ImportacaoAtendimentoAntigo::Aviso(r);
    EXPECT_EQ(aviso.texto, "ARQUIVO COM ERRO! DEVERÁ SER CORRIGIDO!");
    EXPECT_EQ(aviso.titulo, "ERRO");
    EXPECT_EQ(aviso.tipo, TipoMensagem::Erro);
    // The patients before line 7 were written during the run and are gone with it; the stored one
    // on line 1 is as it was.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_PACIENTE"), 3);
    EXPECT_EQ(texto(linha("SELECT * FROM TB_PACIENTE WHERE NU_PRONTUARIO = '000000000002'"), "NO_PACIENTE"),
              "MARIA DA SILVA");
    EXPECT_EQ(progresso, (std::vector<qint64>{-8, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(ImportacaoAntigoTeste, PacienteNovoEPacienteExistenteQueGuardaOQueOArquivoNaoTraz)
{
    PacienteTeste existente;
    existente.prontuario = "2";
    existente.qev = "";
    existente.nome = "Maria Souza";
    existente.nascimento = "31/02/1990"; // no date: left out
    existente.sexo = existente.logradouro = existente.complemento = existente.municipio = existente.uf = "";
    existente.cep = "";
    existente.numero = "00000"; // clears the house number
    // The blank middle line counts in linhas (3) but not in gravados (2).
    const R r = importar(TipoArquivoAntigo::Paciente, LinhaPaciente({}) + "  \r\n" + LinhaPaciente(existente));
    ASSERT_EQ(r.situacao, R::Concluida) << r.motivo.toStdString();
    EXPECT_EQ(r.gravados, 2);
    EXPECT_EQ(r.linhas, 3);
    const UFuncoes::Aviso aviso = ImportacaoAtendimentoAntigo::Aviso(r);
    EXPECT_EQ(aviso.texto, "IMPORTADO COM SUCESSO!");
    EXPECT_EQ(aviso.titulo, "SUCESSO");
    EXPECT_EQ(aviso.tipo, TipoMensagem::Informacao);

    const db::Row novo = linha("SELECT * FROM TB_PACIENTE WHERE NU_PRONTUARIO = '000000000007'");
    EXPECT_EQ(texto(novo, "NU_QEV"), "898000000000002");
    EXPECT_EQ(texto(novo, "NO_PACIENTE"), "JOSE DA CONCEICAO");
    EXPECT_EQ(novo["DT_NASCIMENTO"].toDate(), QDate(1990, 5, 10));
    EXPECT_EQ(texto(novo, "TP_SEXO"), "M");
    EXPECT_EQ(texto(novo, "DS_LOGRADOURO"), "RUA SAO JOAO");
    // The house number is stored without the leading zeros the file carries.
    EXPECT_EQ(texto(novo, "NU_LOGRADOURO"), "120");
    EXPECT_EQ(texto(novo, "DS_COMPLEMENTO"), "APTO 3");
    EXPECT_EQ(texto(novo, "CO_CEP"), "01001000");
    EXPECT_EQ(texto(novo, "CO_MUNICIPIO"), "355030");
    EXPECT_EQ(texto(novo, "SG_UF"), "SP");

    // Blank fields of the file keep the stored QEV, sex, address, CEP, municipality and UF; the
    // impossible date 31/02/1990 keeps the stored birth date; the name is replaced, upper-cased;
    // the all-zero house number clears the column to NULL.
    const db::Row maria = linha("SELECT * FROM TB_PACIENTE WHERE NU_PRONTUARIO = '000000000002'");
    EXPECT_EQ(texto(maria, "NO_PACIENTE"), "MARIA SOUZA");
    EXPECT_EQ(texto(maria, "NU_QEV"), "898000000000001");
    EXPECT_EQ(maria["DT_NASCIMENTO"].toDate(), QDate(1990, 5, 10));
    EXPECT_EQ(texto(maria, "TP_SEXO"), "F");
    EXPECT_EQ(texto(maria, "DS_LOGRADOURO"), "RUA DAS FLORES");
    EXPECT_TRUE(nulo(maria, "NU_LOGRADOURO"));
    EXPECT_EQ(texto(maria, "DS_COMPLEMENTO"), "APTO 1");
    EXPECT_EQ(texto(maria, "CO_CEP"), "01001000");
    EXPECT_EQ(texto(maria, "CO_MUNICIPIO"), "355030");
    EXPECT_EQ(texto(maria, "SG_UF"), "SP");
}

TEST_F(ImportacaoAntigoTeste, ArquivoRecusadoAntesDeLer)
{
    struct Caso
    {
        const char* nome;
        QString caminho;
        R::Situacao situacao;
        QString aviso;
    };
    const QString certo = arquivo("QIRO01Pacientes.txt", LinhaPaciente({}));
    // A blank path counts as none; a name with other letter case, the individual file's name or a
    // .zip is refused for the patient type; a path in a folder that does not exist gives
    // NaoEncontrado.
    const std::vector<Caso> casos = {
        {"sem caminho", "  ", R::ArquivoNaoInformado, "ARQUIVO NÃO INFORMADO!"},
        {"outra caixa", arquivo("qiro01pacientes.txt", LinhaPaciente({})), R::NomeInvalido,
         "NOME DO ARQUIVO INVÁLIDO!\r\nMANTENHA O NOME GERADO PELO SISTEMA ANTIGO!"},
        {"outro tipo", arquivo("QIRO01AtendInd.txt", LinhaPaciente({})), R::NomeInvalido,
         "NOME DO ARQUIVO INVÁLIDO!\r\nMANTENHA O NOME GERADO PELO SISTEMA ANTIGO!"},
        {"zip", arquivo("QIRO01Pacientes.zip", "PK"), R::NomeInvalido,
         "NOME DO ARQUIVO INVÁLIDO!\r\nMANTENHA O NOME GERADO PELO SISTEMA ANTIGO!"},
        {"inexistente", QDir(pasta.path()).filePath("falta/QIRO01Pacientes.txt"), R::NaoEncontrado,
         "ARQUIVO NÃO ENCONTRADO!\r\nVERIFIQUE SE O CAMINHO INDICADO ESTÁ CORRETO!"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ImportacaoAtendimentoAntigo importacao(dm);
        // Called without progress callbacks.
        const R r = importacao.Executar(TipoArquivoAntigo::Paciente, caso.caminho);
        EXPECT_EQ(r.situacao, caso.situacao);
        const UFuncoes::Aviso aviso = ImportacaoAtendimentoAntigo::Aviso(r);
        EXPECT_EQ(aviso.texto, caso.aviso);
        // Each refusal before reading is titled "AVISO".
        EXPECT_EQ(aviso.titulo, "AVISO");
    }
    // Still the fixture's three patients after every refusal.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_PACIENTE"), 3);
}

TEST_F(ImportacaoAntigoTeste, LinhasIlegiveisSaoNomeadasENadaFica)
{
    PacienteTeste utf8;
    utf8.prontuario = "8";
    utf8.nome = "JOSE";
    utf8.logradouro = "RUA A";
    utf8.complemento = "CASA";
    QByteArray linhaUtf8 = LinhaPaciente(utf8);
    // Five bytes replace four, and the problem reported for this line is its encoding.
    linhaUtf8.replace(27, 4, "JOS\xC3\x89"); // "JOSÉ" saved as UTF-8
    // 120 characters are kept where the layout asks for 159.
    const QByteArray curta = LinhaPaciente({}).left(120) + "\r\n";
    const R r = importar(TipoArquivoAntigo::Paciente, LinhaPaciente({}) + linhaUtf8 + curta);
    ASSERT_EQ(r.situacao, R::ComErro);
    // mid(5) skips the OBS line, the blank line, a separator, the heading and a separator; each
    // bad line gets its own numbered block with only its reason, since a line that cannot be cut
    // gives no fields to show.
    EXPECT_EQ(r.log.mid(5), QStringList({" ERRO 1 Linha: 2", " MSG: LINHA EM CODIFICAÇÃO DIFERENTE DE WINDOWS-1252 (ANSI)",
                                         Asteriscos, " ERRO 2 Linha: 3",
                                         " MSG: LINHA MENOR QUE O LAYOUT: 120 CARACTERES, ESPERADOS 159", Asteriscos}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_PACIENTE"), 3);
}

TEST_F(ImportacaoAntigoTeste, VerificacoesDoConsolidado)
{
    const QString ja = "INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO,"
                       " CO_FONTE_REMUNERACAO, CO_OPERADORA, TP_INFORMACAO, TP_ZYV, QT_ATENDIMENTO, ST_ATENDIMENTO)"
                       " VALUES (%1, '202403', 'C', '0211020036', '%2', %3, 'D', 'S', 5, '0')";
    // Record 50 (source 10, no operator) and record 51 (source 01, operator 326305) hold procedure
    // 0211020036 in 202403; the duplicate cases match against them.
    dm.QIRO01().execute(ja.arg(50).arg("10", "NULL"));
    dm.QIRO01().execute(ja.arg(51).arg("01", "'326305'"));
    dm.QIRO01().transaction().commit();

    struct Caso
    {
        const char* nome;
        ConsolidadoTeste linha;
        QStringList mensagens; // none: accepted and stored
    };
    // Builds the default line, then applies the given change to it.
    const auto com = [](std::function<void(ConsolidadoTeste&)> ajuste) {
        ConsolidadoTeste c;
        ajuste(c);
        return c;
    };
    // Returns a change that sets 06/2012 and the given source.
    const auto junho2012 = [](QString fonte) {
        return [fonte](ConsolidadoTeste& c) {
            c.mes = "06";
            c.ano = "2012";
            c.fonte = fonte;
        };
    };
    // Before 07/2012 a filled source is refused unless it is 00; 03 also fails the table check
    // while 02 passes because SetUp added it, so 03 gets two messages and 02 one. A duplicate
    // needs the same procedure and competence with the same source, or 00 in the file; with source
    // 01 the operator must match too.
    const std::vector<Caso> casos = {
        {"aceita", {}, {}},
        {"06/2012 com fonte 03", com(junho2012("03")),
         {" MSG: 03-Fonte Remuneração preenchida. Período anteriror à 07/2012", " MSG: FONTE REMUNERACAO INVÁLIDA"}},
        {"06/2012 com fonte 02", com(junho2012("02")),
         {" MSG: 02-Fonte Remuneração preenchida. Período anteriror à 07/2012"}},
        {"06/2012 com fonte 00", com(junho2012("00")), {}},
        {"07/2012 com fonte 02", com([](ConsolidadoTeste& c) { c.mes = "07", c.ano = "2012", c.fonte = "02"; }), {}},
        {"já cadastrado", com([](ConsolidadoTeste& c) { c.procedimento = "0211020036"; }),
         {" MSG: PROCEDIMENTO JÁ CADASTRADO NA CMPT 202403"}},
        {"outra fonte não é o mesmo", com([](ConsolidadoTeste& c) { c.procedimento = "0211020036", c.fonte = "11"; }),
         {}},
        {"fonte 00 acha qualquer fonte", com([](ConsolidadoTeste& c) { c.procedimento = "0211020036", c.fonte = "00"; }),
         {" MSG: PROCEDIMENTO JÁ CADASTRADO NA CMPT 202403"}},
        {"fonte 01 e a mesma operadora",
         com([](ConsolidadoTeste& c) { c.procedimento = "0211020036", c.fonte = "01", c.operadora = "326305"; }),
         {" MSG: PROCEDIMENTO JÁ CADASTRADO NA CMPT 202403"}},
        {"fonte 01 e outra operadora",
         com([](ConsolidadoTeste& c) { c.procedimento = "0211020036", c.fonte = "01", c.operadora = "005711"; }), {}},
        {"outra competência", com([](ConsolidadoTeste& c) { c.procedimento = "0211020036", c.mes = "04"; }), {}},
        {"sem instrumento 01", com([](ConsolidadoTeste& c) { c.procedimento = "0310010039"; }),
         {" MSG: PROCEDIMENTO SEM INSTRUMENTO DE REGISTRO 01"}},
        {"procedimento em branco", com([](ConsolidadoTeste& c) { c.procedimento = ""; }),
         {" MSG: PROCEDIMENTO SEM INSTRUMENTO DE REGISTRO 01"}},
        {"quantidade zero", com([](ConsolidadoTeste& c) { c.quantidade = "0"; }), {" MSG: QUANTIDADE INVÁLIDA"}},
        {"quantidade em branco", com([](ConsolidadoTeste& c) { c.quantidade = ""; }), {" MSG: QUANTIDADE INVÁLIDA"}},
        {"fonte fora da tabela", com([](ConsolidadoTeste& c) { c.fonte = "99"; }),
         {" MSG: FONTE REMUNERACAO INVÁLIDA"}},
        {"operadora desconhecida", com([](ConsolidadoTeste& c) { c.fonte = "01", c.operadora = "999999"; }),
         {" MSG: REGISTRO ANS INVÁLIDO"}},
        {"operadora com outra fonte", com([](ConsolidadoTeste& c) { c.operadora = "326305"; }),
         {" MSG: REGISTRO ANS NÃO PODE SER PREENCHIDO"}},
        {"competência inválida", com([](ConsolidadoTeste& c) { c.mes = "13"; }), {" MSG: COMPETÊNCIA INVÁLIDA"}},
        {"competência em branco", com([](ConsolidadoTeste& c) { c.mes = c.ano = ""; }), {" MSG: COMPETÊNCIA INVÁLIDA"}},
    };
    // Each case is a one-line file: accepted stores one record, refused stores none, and the
    // records are removed before the next case.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const R r = importar(TipoArquivoAntigo::Consolidado, LinhaConsolidado(caso.linha));
        EXPECT_EQ(mensagens(r), caso.mensagens);
        EXPECT_EQ(r.situacao, caso.mensagens.isEmpty() ? R::Concluida : R::ComErro) << r.motivo.toStdString();
        EXPECT_EQ(novos(), caso.mensagens.isEmpty() ? 1 : 0);
        apagarNovos();
    }

    // The block names the line and what it holds.
    ConsolidadoTeste semInstrumento;
    semInstrumento.procedimento = "0310010039";
    const R r = importar(TipoArquivoAntigo::Consolidado, LinhaConsolidado({}) + LinhaConsolidado(semInstrumento));
    EXPECT_EQ(r.log.mid(3), QStringList({"                        ATENDIMENTOS CONSOLIDADOS                        ",
                                         Asteriscos, " ERRO 1 Linha: 2",
                                         "  Procedimento: 0310010039  Competência: 202403  Quantidade: 10",
                                         " MSG: PROCEDIMENTO SEM INSTRUMENTO DE REGISTRO 01", Asteriscos}));
}

TEST_F(ImportacaoAntigoTeste, ConsolidadoGravadoSoQuandoTodasAsLinhasPassam)
{
    ConsolidadoTeste plano;
    plano.procedimento = "0211020036";
    plano.fonte = "01";
    plano.operadora = "326305";
    plano.quantidade = "000007";
    ConsolidadoTeste ruim;
    ruim.quantidade = "0";
    // Default line, blank line, then a source-01 line with operator and quantity "000007".
    const QByteArray boas = LinhaConsolidado({}) + "\r\n" + LinhaConsolidado(plano);

    // Two bad lines after the good ones: both are counted and nothing is stored.
    const R recusado = importar(TipoArquivoAntigo::Consolidado, boas + LinhaConsolidado(ruim) + LinhaConsolidado(ruim));
    ASSERT_EQ(recusado.situacao, R::ComErro);
    EXPECT_EQ(recusado.erros, 2); // every refused line is listed, not only the first
    EXPECT_EQ(novos(), 0);

    const R r = importar(TipoArquivoAntigo::Consolidado, boas);
    ASSERT_EQ(r.situacao, R::Concluida) << r.motivo.toStdString();
    EXPECT_EQ(r.gravados, 2);
    // The default line gets key 101 and the blank line takes no key, so the plan line is 102; the
    // file's records are stored with type C, TP_INFORMACAO "I", source 10 and a NULL operator.
    const db::Row a = linha("SELECT * FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO = 101");
    EXPECT_EQ(texto(a, "DT_CMPT"), "202403");
    EXPECT_EQ(texto(a, "TP_ATENDIMENTO"), "C");
    EXPECT_EQ(texto(a, "CO_PROCEDIMENTO"), "0301010072");
    EXPECT_EQ(a["QT_ATENDIMENTO"].toInt(), 10);
    EXPECT_EQ(texto(a, "CO_FONTE_REMUNERACAO"), "10");
    EXPECT_TRUE(nulo(a, "CO_OPERADORA"));
    EXPECT_EQ(texto(a, "ST_ATENDIMENTO"), "0");
    EXPECT_EQ(texto(a, "TP_INFORMACAO"), "I");
    EXPECT_EQ(texto(a, "TP_ZYV"), "S");
    const db::Row b = linha("SELECT * FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO = 102");
    // "000007" is stored as quantity 7.
    EXPECT_EQ(b["QT_ATENDIMENTO"].toInt(), 7);
    EXPECT_EQ(texto(b, "CO_OPERADORA"), "326305");

    // Loaded again, both are already there.
    EXPECT_EQ(mensagens(importar(TipoArquivoAntigo::Consolidado, boas)).size(), 2);
}

TEST_F(ImportacaoAntigoTeste, VerificacoesDoIndividual)
{
    struct Caso
    {
        const char* nome;
        std::function<void(IndividualTeste&)> ajuste;
        QString mensagem; // empty: accepted
    };
    // One message per line, from the first failing check; the combined cases show the order:
    // competence before prontuario (blanking both reports only competence), prontuario before
    // admission, procedure before quantity.
    const std::vector<Caso> casos = {
        {"aceita", [](IndividualTeste&) {}, ""},
        {"sem prontuário nem admissão: só o prontuário",
         [](IndividualTeste& a) { a.prontuario = a.admissao = ""; }, " MSG: PRONTUÁRIO NÃO INFORMADO"},
        {"sem competência", [](IndividualTeste& a) { a.mes = a.ano = a.prontuario = ""; },
         " MSG: COMPETÊNCIA NÃO INFORMADA"},
        {"competência inválida", [](IndividualTeste& a) { a.mes = "13"; }, " MSG: COMPETÊNCIA INVÁLIDA"},
        {"sem procedimento", [](IndividualTeste& a) { a.procedimento = a.quantidade = ""; },
         " MSG: PROCEDIMENTO NÃO INFORMADO"},
        {"sem quantidade", [](IndividualTeste& a) { a.quantidade = ""; }, " MSG: QUANTIDADE NÃO INFORMADA"},
        {"sem admissão", [](IndividualTeste& a) { a.admissao = ""; }, " MSG: DATA ADMISSAO NÃO INFORMADA"},
        {"admissão que não é data", [](IndividualTeste& a) { a.admissao = "31/02/2024"; },
         " MSG: DATA ADMISSAO INVÁLIDA: 31/02/2024"},
        {"saída que não é data", [](IndividualTeste& a) { a.saida = "2024-03-07"; },
         " MSG: DATA SAIDA INVÁLIDA: 2024-03-07"},
        {"paciente não importado", [](IndividualTeste& a) { a.prontuario = "99"; },
         " MSG: PACIENTE NÃO IMPORTADO DO SISTEMA ANTIGO"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        IndividualTeste a;
        caso.ajuste(a);
        const R r = importar(TipoArquivoAntigo::Individualizado, LinhaIndividual(a));
        // Exactly one message or none, and one stored record only when there is none.
        EXPECT_EQ(mensagens(r), caso.mensagem.isEmpty() ? QStringList() : QStringList{caso.mensagem});
        EXPECT_EQ(novos(), caso.mensagem.isEmpty() ? 1 : 0);
        apagarNovos();
    }

    IndividualTeste semProntuario;
    semProntuario.prontuario = semProntuario.admissao = "";
    const R r = importar(TipoArquivoAntigo::Individualizado, LinhaIndividual(semProntuario));
    // The block shows the blank prontuario as twelve zeros and the competence.
    EXPECT_EQ(r.log.mid(3), QStringList({"                        ATENDIMENTOS INDIVIDUALIZADOS                    ",
                                         Asteriscos, " ERRO 1 Linha: 1",
                                         "  Prontuário: 000000000000  Competência: 202403",
                                         " MSG: PRONTUÁRIO NÃO INFORMADO", Asteriscos}));
}

TEST_F(ImportacaoAntigoTeste, IndividualGravadoComoOArquivoDiz)
{
    IndividualTeste parto;
    parto.procedimento = "0310010039";
    parto.modalidade = "02";
    parto.admissao = "01/03/2024";
    parto.saida = "03/03/2024";
    parto.motivo = "11";
    parto.fonte = "01";
    parto.operadora = "326305";
    parto.cnpj = "29309127000179";
    parto.beneficiario = "B77";
    parto.tiss = "555";
    parto.dias = "2";
    parto.nascimentos = "2";
    parto.dnvs = {"11111111111", "22222222222"};
    parto.cidPrincipal = "O800";
    IndividualTeste outraFonte;
    outraFonte.fonte = "02";
    outraFonte.tiss = "777";
    outraFonte.motivo = "00";
    outraFonte.generico = "curativo";
    const R r = importar(TipoArquivoAntigo::Individualizado, LinhaIndividual(parto) + LinhaIndividual(outraFonte));
    ASSERT_EQ(r.situacao, R::Concluida) << r.motivo.toStdString();

    // The childbirth line is the first stored, key 101.
    const db::Row a = linha("SELECT * FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO = 101");
    EXPECT_EQ(texto(a, "DT_CMPT"), "202403");
    EXPECT_EQ(texto(a, "TP_ATENDIMENTO"), "I");
    EXPECT_EQ(texto(a, "NU_PRONTUARIO"), "000000000002");
    EXPECT_EQ(a["DT_ADMISSAO"].toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(a["DT_SAIDA"].toDate(), QDate(2024, 3, 3));
    EXPECT_EQ(texto(a, "CO_MOTIVO_SAIDA"), "11");
    EXPECT_EQ(texto(a, "CO_MODALIDADE"), "02");
    EXPECT_EQ(texto(a, "CO_FONTE_REMUNERACAO"), "01");
    EXPECT_EQ(texto(a, "CO_OPERADORA"), "326305");
    EXPECT_EQ(texto(a, "NU_CNPJ"), "29309127000179");
    // Under source 01 the guide is kept, padded to twenty digits.
    EXPECT_EQ(texto(a, "NU_TISS"), "00000000000000000555");
    EXPECT_EQ(texto(a, "CO_CID_PRINCIPAL"), "O800");
    // Fields the line leaves empty, such as the secondary CID and the death document, are stored
    // as NULL.
    EXPECT_TRUE(nulo(a, "CO_CID_SECUNDARIO"));
    EXPECT_TRUE(nulo(a, "NU_DOCUMENTO_OBITO"));
    EXPECT_EQ(a["QT_DIAS"].toInt(), 2);
    EXPECT_EQ(a["QT_REGISTRO_CIVIL"].toInt(), 2);
    EXPECT_EQ(texto(a, "ST_ATENDIMENTO"), "0");
    EXPECT_EQ(texto(a, "TP_INFORMACAO"), "I");
    EXPECT_EQ(texto(a, "TP_ZYV"), "S");
    // One civil register row per declaration; the second DNV sits under SQ_REGISTRO '2'.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_REGISTRO_CIVIL WHERE SQ_ATENDIMENTO = 101"), 2);
    EXPECT_EQ(texto(linha("SELECT NU_DNV FROM TB_REGISTRO_CIVIL WHERE SQ_ATENDIMENTO = 101 AND SQ_REGISTRO = '2'"),
                    "NU_DNV"),
              "22222222222");

    // A TISS guide under another payment source is not stored; "00" codes are no codes.
    const db::Row b = linha("SELECT * FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO = 102");
    // Under source 02 the guide is dropped, motive "00" becomes NULL, the empty exit, operator,
    // CNPJ and beneficiary are NULL, and the generic description is kept as typed, in lower case.
    EXPECT_EQ(texto(b, "CO_FONTE_REMUNERACAO"), "02");
    EXPECT_TRUE(nulo(b, "NU_TISS"));
    EXPECT_TRUE(nulo(b, "CO_MOTIVO_SAIDA"));
    EXPECT_TRUE(nulo(b, "DT_SAIDA"));
    EXPECT_TRUE(nulo(b, "CO_OPERADORA"));
    EXPECT_TRUE(nulo(b, "NU_CNPJ"));
    EXPECT_TRUE(nulo(b, "CO_BENEFICIARIO"));
    EXPECT_EQ(texto(b, "DS_PROCEDIMENTO_GENERICO"), "curativo");
    // No declarations are stored for this record.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_REGISTRO_CIVIL WHERE SQ_ATENDIMENTO = 102"), 0);
}

TEST_F(ImportacaoAntigoTeste, ImportarDeNovoSubstituiOsAtendimentosComOuSemSaida)
{
    IndividualTeste semSaida;
    IndividualTeste comSaida;
    comSaida.procedimento = "0310010039";
    comSaida.admissao = "01/03/2024";
    comSaida.saida = "03/03/2024";
    comSaida.nascimentos = "1";
    comSaida.dnvs = {"11111111111"};
    const QByteArray conteudo = LinhaIndividual(semSaida) + LinhaIndividual(comSaida);
    const QString doArquivo = "SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO > 100";
    // The same file loaded twice: the second run replaces the first, leaving keys 103 and 104 and
    // none of 101 and 102.
    ASSERT_EQ(importar(TipoArquivoAntigo::Individualizado, conteudo).situacao, R::Concluida);
    ASSERT_EQ(importar(TipoArquivoAntigo::Individualizado, conteudo).situacao, R::Concluida);
    EXPECT_EQ(contar(doArquivo), 2);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_ATENDIMENTO WHERE SQ_ATENDIMENTO IN (103, 104)"), 2);
    // The declarations went with the record they belonged to.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM TB_REGISTRO_CIVIL"), 1);

    // Another admission date is another record.
    IndividualTeste outroDia;
    // A different admission date makes a third record instead of replacing one.
    outroDia.admissao = "06/03/2024";
    ASSERT_EQ(importar(TipoArquivoAntigo::Individualizado, LinhaIndividual(outroDia)).situacao, R::Concluida);
    EXPECT_EQ(contar(doArquivo), 3);
}

TEST_F(ImportacaoAntigoTeste, FalhaDoBancoDesfazTudoENomeiaALinha)
{
    // A database exception and trigger refuse any insert of procedure 0211020036, so a run fails
    // in the middle.
    dm.QIRO01().executeDefinition("CREATE EXCEPTION E_ATENDIMENTO_RECUSADO 'ATENDIMENTO RECUSADO'");
    dm.QIRO01().executeDefinition("CREATE TRIGGER T_ATENDIMENTO_RECUSADO FOR TB_ATENDIMENTO BEFORE INSERT AS"
                                  " BEGIN IF (NEW.CO_PROCEDIMENTO = '0211020036') THEN EXCEPTION E_ATENDIMENTO_RECUSADO; END");
    IndividualTeste recusado;
    recusado.procedimento = "0211020036";
    const R r = importar(TipoArquivoAntigo::Individualizado,
                         LinhaIndividual({}) + "\r\n" + LinhaIndividual(recusado) + LinhaIndividual({}));
    // Falhou carries the line number and the database's message in motivo; Aviso puts its own
    // first line before it.
    ASSERT_EQ(r.situacao, R::Falhou);
    EXPECT_TRUE(r.motivo.startsWith("LINHA 3: ")) << r.motivo.toStdString();
    EXPECT_TRUE(r.motivo.contains("ATENDIMENTO RECUSADO"));
    const UFuncoes::Aviso aviso = ImportacaoAtendimentoAntigo::Aviso(r);
    EXPECT_TRUE(aviso.texto.startsWith("ERRO AO IMPORTAR O ARQUIVO!\r\nLINHA 3: "));
    EXPECT_EQ(aviso.titulo, "ERRO");
    EXPECT_EQ(aviso.tipo, TipoMensagem::Erro);
    EXPECT_EQ(novos(), 0);

    // The consolidated records are written at the end: the failure there undoes the others too.
    ConsolidadoTeste plano;
    plano.procedimento = "0211020036";
    const R c = importar(TipoArquivoAntigo::Consolidado, LinhaConsolidado({}) + LinhaConsolidado(plano));
    ASSERT_EQ(c.situacao, R::Falhou);
    EXPECT_TRUE(c.motivo.startsWith("LINHA 2: ")) << c.motivo.toStdString();
    EXPECT_EQ(novos(), 0);
}

// The old program's files cut short, saved by another editor or damaged. A file that is still whole
// loads whole, whatever its line ends; a damaged line is listed and nothing of the file stays; a
// file without a line to load, or that is no file at all, is refused before anything is read.
TEST_F(ImportacaoAntigoTeste, UmArquivoDanificadoNaoDeixaNada)
{
    ConsolidadoTeste plano;
    plano.procedimento = "0211020036";
    plano.fonte = "01";
    plano.operadora = "326305";
    const QByteArray valido = LinhaConsolidado({}) + LinhaConsolidado(plano);
    struct Caso
    {
        const char* nome;
        TipoArquivoAntigo tipo;
        QByteArray conteudo;
        R::Situacao situacao;
        // Cases that expect no message and no stored record use these defaults.
        QString mensagem = {}; // of the error list
        qint64 gravados = 0;
    };
    const auto C = TipoArquivoAntigo::Consolidado;
    // CR-only line ends and a leading UTF-8 mark still load both lines; an empty file or one with
    // only blank lines is Vazio for any type; the cut line has 15 of 24 characters; a NUL byte is
    // an encoding fault; a line longer than 158 characters is refused.
    const std::vector<Caso> casos{
        {"só CR", C, Dano::SoCr(valido), R::Concluida, "", 2},
        {"marca UTF-8", C, Dano::ComMarcaUtf8(valido), R::Concluida, "", 2},
        {"vazio", C, "", R::Vazio},
        {"pacientes vazios", TipoArquivoAntigo::Paciente, "", R::Vazio},
        {"individuais em branco", TipoArquivoAntigo::Individualizado, "\r\n   \r\n", R::Vazio},
        {"cortado no meio", C, Dano::CortadoNoMeio(valido), R::ComErro,
         " MSG: LINHA MENOR QUE O LAYOUT: 15 CARACTERES, ESPERADOS 24"},
        {"um NUL", C, Dano::Trocado(valido, 3, '\0'), R::ComErro,
         QString::fromUtf8(" MSG: LINHA EM CODIFICAÇÃO DIFERENTE DE WINDOWS-1252 (ANSI)")},
        {"uma linha muito maior que o leiaute", C, valido + QByteArray(1000, '1') + "\r\n", R::ComErro,
         " MSG: LINHA MAIOR QUE O LAYOUT: MAIS DE 158 CARACTERES"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const R r = importar(c.tipo, c.conteudo);
        EXPECT_EQ(r.situacao, c.situacao) << r.motivo.toStdString();
        // Messages are compared only for files refused by a line check.
        if (c.situacao == R::ComErro) {
            EXPECT_EQ(mensagens(r), QStringList{c.mensagem});
        }
        EXPECT_EQ(novos(), c.gravados);
        apagarNovos();
    }
    // The message for an empty file.
    EXPECT_EQ(ImportacaoAtendimentoAntigo::Aviso(importar(C, "")).texto, "ARQUIVO VAZIO!");

    // The pipe gets a folder of its own so it does not clash with the files importar() wrote in
    // the temporary folder.
    QDir(pasta.path()).mkdir("fifo");
    const QString fifo = Dano::CriarFifo(QDir(pasta.path()).filePath("fifo/QIRO01AtendCons.txt"));
    // The named pipe has the expected name, so it passes the name check, then fails with Falhou
    // because it is not a regular file, and nothing is stored.
    const R r = ImportacaoAtendimentoAntigo(dm).Executar(C, fifo);
    EXPECT_EQ(r.situacao, R::Falhou);
    EXPECT_EQ(r.motivo, QString::fromUtf8("O CAMINHO INFORMADO NÃO É UM ARQUIVO COMUM."));
    EXPECT_EQ(novos(), 0);
}
