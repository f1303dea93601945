/*
 * Tests how the consistency errors of a competence are read, exported and printed. LerErros joins
 * the errors stored in the main database with the record's data and the message text from the
 * reference database, ordered by record and error number. GravarCsv writes such a list,
 * ErrosDoAtendimento reads one record's part, and PrepararRelatorio builds a report with one group
 * per record, or a no-data notice. The fixture runs a full verification, stores extra rows by
 * hand, then verifies only new or changed records, so the stored order differs from the expected
 * one.
 */
#include "care/AtendimentoTeste.h"
#include "ui/MaskEdit.h"
#include "ui/WindowTesting.h"
#include "consistency/FrmFiltroConsistencia.h"
#include "consistency/RelatorioConsistencia.h"
#include "consistency/VerificacaoProducao.h"
#include "ui/FrmPadraoRelatorio.h"
#include "support/PdfTexto.h"
#include "print/RenderizadorRelatorio.h"
#include "support/JanelasModais.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QGroupBox>
#include <QPushButton>

using namespace consistencia;

namespace {

// The errors of 03/2024 as a verification leaves them: the fixture's childbirth (record 2, MARIA
// DA SILVA) judged with errors, plus a consolidated record 50 whose two errors were stored by hand
// in the reverse of their numbers, one of them of a code the reference database has no text for.
// Record 2 is judged again after those rows were stored, so that the database's own order would put
// its errors last. An error of a record of 01/2024 belongs to no report of 03/2024.
class RelatorioConsistenciaTeste : public AtendimentoTeste
{
protected:
    void SetUp() override
    {
        AtendimentoTeste::SetUp();
        // A fatal failure in the base fixture leaves nothing to work on, so setup stops there.
        if (HasFatalFailure())
            return;
        // The full run stores record 2's errors.
        ASSERT_EQ(verificar(ModoVerificacao::Todos), ResultadoVerificacao::Concluida);
        db::Connection& c = dm.QIRO01();
        // Record 50 is a consolidated record stored with status '1'; its two errors are then added
        // by hand.
        c.execute("INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO,"
                  " CO_FONTE_REMUNERACAO, QT_ATENDIMENTO, TP_INFORMACAO, TP_ZYV, ST_ATENDIMENTO)"
                  " VALUES (50, '202403', 'C', '0301010072', '02', 3, 'D', 'S', '1')");
        // Error number 2 is stored before number 1, with code 9999 and a complement holding quotes
        // and a semicolon, bound as a parameter.
        c.execute("INSERT INTO TB_CONSISTENCIA VALUES (50, 2, 9999, :C)", {{"C", QString::fromUtf8("CID \"X\"; VER")}});
        c.execute("INSERT INTO TB_CONSISTENCIA VALUES (50, 1, 3, 'PRIMEIRO')");
        // An error of record 1, which belongs to 202401 and must appear only in that competence.
        c.execute("INSERT INTO TB_CONSISTENCIA VALUES (1, 1, 3, 'DE JANEIRO')");
        // Resetting record 2 to status '0' makes the NovoAlterado run judge it again, so its
        // errors are stored after record 50's.
        c.execute("UPDATE TB_ATENDIMENTO SET ST_ATENDIMENTO = '0' WHERE SQ_ATENDIMENTO = 2");
        c.transaction().commit();
        ASSERT_EQ(verificar(ModoVerificacao::NovoAlterado), ResultadoVerificacao::Concluida);
    }

    ResultadoVerificacao::Situacao verificar(ModoVerificacao modo)
    {
        VerificacaoProducao v(dm.QIRO01(), dm.QIRO01TABS(), {QStringLiteral("1234567"), dm.DataConexao});
        return v.Executar(QStringLiteral("202403"), modo).situacao;
    }

    // Record 2's errors as stored: number, code and complement, by number.
    std::vector<db::Row> errosDoParto()
    {
        // Ordered by error number, the order the report must give record 2's errors.
        std::vector<db::Row> linhas = dm.QIRO01().select(
            "SELECT SQ_CONSISTENCIA, CO_MENSAGEM, DS_COMPLEMENTO FROM TB_CONSISTENCIA WHERE SQ_ATENDIMENTO = 2"
            " ORDER BY SQ_CONSISTENCIA");
        dm.QIRO01().transaction().commit();
        return linhas;
    }

    QString textoDaMensagem(qint64 codigo)
    {
        // Trimmed, as the stored complement is before the comparisons below.
        const QString t = dm.QIRO01TABS().selectValue("SELECT DS_MENSAGEM FROM TB_MENSAGEM WHERE CO_MENSAGEM = :C", {{"C", codigo}}).toString();
        dm.QIRO01TABS().transaction().commit();
        return t.trimmed();
    }

    std::vector<ErroRelatorioConsistencia> ler(const QString& competencia = "202403")
    {
        return LerErros(dm.QIRO01(), dm.QIRO01TABS(), competencia);
    }

    static rel::CabecalhoPagina cabecalho()
    {
        // A fixed establishment name and date, so the PDF's header lines can be matched exactly.
        rel::CabecalhoPagina c;
        c.estabelecimento = QStringLiteral("HOSPITAL DE TESTE");
        c.data = QDate(2024, 4, 10);
        return c;
    }
};

// Builds an error with only these five fields; the others keep their defaults, which the CSV
// writes as empty fields.
ErroRelatorioConsistencia erro(qint64 atendimento, qint64 numero, qint64 codigo, const QString& mensagem,
                               const QString& complemento)
{
    ErroRelatorioConsistencia e;
    e.atendimento = atendimento;
    e.numero = numero;
    e.codigo = codigo;
    e.mensagem = mensagem;
    e.complemento = complemento;
    return e;
}

} // namespace

TEST(RelatorioConsistenciaCampos, ComoOGrupoMostraOAtendimento)
{
    // ExibirProntuario drops leading zeros only ("000000012300" gives "12300");
    // ExibirTipoAtendimento names "I" and gives CONSOLIDADO for anything else, even empty;
    // ExibirModalidade names 01 and 02 and passes other codes through unchanged.
    const std::vector<std::pair<QString, QString>> casos = {
        {ExibirProntuario("000000000002"), "2"},
        {ExibirProntuario("000000012300"), "12300"},
        {ExibirProntuario(""), ""},
        {ExibirTipoAtendimento("I"), "INDIVIDUALIZADO"},
        {ExibirTipoAtendimento("C"), "CONSOLIDADO"},
        {ExibirTipoAtendimento(""), "CONSOLIDADO"},
        {ExibirModalidade("01"), "AMBULATORIAL"},
        {ExibirModalidade("02"), "HOSPITALAR"},
        {ExibirModalidade("05"), "05"},
        {ExibirModalidade(""), ""},
    };
    for (const auto& [obtido, esperado] : casos)
        EXPECT_EQ(obtido, esperado);
}

// The bytes of the file: byte order mark, header, ";" between fields, CR LF, quotes only where a
// field needs them, and the texts the printed report shows.
TEST(RelatorioConsistenciaCsv, UmaLinhaPorErroComAsAspasDoPadrao)
{
    ErroRelatorioConsistencia parto = erro(2, 1, 14, QString::fromUtf8("DNV NÃO INFORMADA"), "1");
    parto.prontuario = "000000000002";
    parto.paciente = "MARIA DA SILVA";
    parto.admissao = QDate(2024, 3, 1);
    parto.saida = QDate(2024, 3, 4);
    parto.tipo = "I";
    parto.modalidade = "02";
    // A copy of parto whose name has an apostrophe, which needs no quotes, and whose complement
    // has quotes and a semicolon, so it is wrapped in quotes with the inner quotes doubled.
    ErroRelatorioConsistencia aspas = parto;
    aspas.numero = 2;
    aspas.paciente = "ANA D'AVILA";
    aspas.complemento = "CID \"X\"; VER";
    // A consolidated error with no message and a line break in its complement: the field is quoted
    // and the break kept raw, while each row still ends in CR LF.
    ErroRelatorioConsistencia quebra = erro(50, 1, 9999, "", "LINHA 1\nLINHA 2");
    quebra.tipo = "C";

    QBuffer saida;
    saida.open(QIODevice::WriteOnly);
    ASSERT_TRUE(GravarCsv({parto, aspas, quebra}, saida));
    // Record 2's prontuário is written as 2, dates as day/month/year, type and modality by name;
    // record 50's patient and date fields stay empty.
    const QByteArray esperado =
        "\xEF\xBB\xBF"
        "N\xC2\xBA Atendimento;Prontu\xC3\xA1rio;Paciente;Data da Admiss\xC3\xA3o;Data da Sa\xC3\xAD" "da;Tipo Atendimento;"
        "Modalidade;N\xC2\xBA Erro;C\xC3\xB3" "digo;Mensagem;Complemento\r\n"
        "2;2;MARIA DA SILVA;01/03/2024;04/03/2024;INDIVIDUALIZADO;HOSPITALAR;1;14;DNV N\xC3\x83O INFORMADA;1\r\n"
        "2;2;ANA D'AVILA;01/03/2024;04/03/2024;INDIVIDUALIZADO;HOSPITALAR;2;14;DNV N\xC3\x83O INFORMADA;\"CID \"\"X\"\"; VER\"\r\n"
        "50;;;;;CONSOLIDADO;;1;9999;;\"LINHA 1\nLINHA 2\"\r\n";
    EXPECT_EQ(saida.data().toStdString(), esperado.toStdString());

    // No error: the header alone. A device that takes nothing: false.
    QBuffer vazio;
    vazio.open(QIODevice::WriteOnly);
    ASSERT_TRUE(GravarCsv({}, vazio));
    EXPECT_EQ(vazio.data().count("\r\n"), 1);
    // Never opened, so writing to it fails.
    QBuffer fechado;
    EXPECT_FALSE(GravarCsv({parto}, fechado));
}

TEST_F(RelatorioConsistenciaTeste, LeOsErrosDaCompetenciaPorAtendimentoENumero)
{
    const std::vector<db::Row> parto = errosDoParto();
    ASSERT_FALSE(parto.empty());
    // Besides record 2's errors, only record 50's two come back; record 1's error belongs to
    // another competence.
    const std::vector<ErroRelatorioConsistencia> erros = ler();
    ASSERT_EQ(erros.size(), parto.size() + 2);
    // Record 2 comes first although its errors were stored last; each error carries its record's
    // data and its code's message text.
    for (size_t i = 0; i < parto.size(); ++i) {
        SCOPED_TRACE(i);
        const ErroRelatorioConsistencia& e = erros[i];
        EXPECT_EQ(e.atendimento, 2);
        EXPECT_EQ(e.numero, parto[i].at(0).toInt());
        EXPECT_EQ(e.codigo, parto[i].at(1).toInt());
        EXPECT_EQ(e.complemento, parto[i].at(2).toString().trimmed());
        EXPECT_EQ(e.mensagem, textoDaMensagem(e.codigo));
        EXPECT_FALSE(e.mensagem.isEmpty());
        EXPECT_EQ(e.prontuario, "000000000002");
        EXPECT_EQ(e.paciente, "MARIA DA SILVA");
        EXPECT_EQ(e.admissao, QDate(2024, 3, 1));
        // The fixture's record 2 has no exit date here, so the field is an invalid date.
        EXPECT_FALSE(e.saida.isValid());
        EXPECT_EQ(e.tipo, "I");
    }
    // The consolidated record: no patient, no dates; its errors by number whatever the order stored.
    const ErroRelatorioConsistencia& primeiro = erros[parto.size()];
    const ErroRelatorioConsistencia& segundo = erros[parto.size() + 1];
    EXPECT_EQ(primeiro.atendimento, 50);
    EXPECT_EQ(primeiro.numero, 1);
    EXPECT_EQ(primeiro.complemento, "PRIMEIRO");
    EXPECT_EQ(primeiro.mensagem, textoDaMensagem(3));
    EXPECT_EQ(primeiro.prontuario, "");
    EXPECT_EQ(primeiro.paciente, "");
    EXPECT_FALSE(primeiro.admissao.isValid());
    EXPECT_EQ(primeiro.tipo, "C");
    EXPECT_EQ(segundo.atendimento, 50);
    EXPECT_EQ(segundo.numero, 2);
    EXPECT_EQ(segundo.codigo, 9999);
    // Code 9999 has no text in the reference database: the message is empty but the error is kept.
    EXPECT_EQ(segundo.mensagem, "");
    EXPECT_EQ(segundo.complemento, QString::fromUtf8("CID \"X\"; VER"));

    // Other competences, and one typed with quotes, find nothing of 03/2024.
    ASSERT_EQ(ler("202401").size(), 1u);
    EXPECT_EQ(ler("202401").front().complemento, "DE JANEIRO");
    EXPECT_TRUE(ler("202404").empty());
    // A competence holding quote characters matches nothing instead of widening the search.
    EXPECT_TRUE(ler("202403' OR '1'='1").empty());
}

// A search page asks one reader for record after record as its current row moves: each answer is
// that record's part of the report, field for field, and errors stored after the reader was made
// are read as they are now.
TEST_F(RelatorioConsistenciaTeste, UmAtendimentoLeSuaParteDoRelatorio)
{
    // Compares error lists through their CSV text, which covers every exported field.
    const auto csv = [](const std::vector<ErroRelatorioConsistencia>& erros) {
        QBuffer saida;
        saida.open(QIODevice::WriteOnly);
        GravarCsv(erros, saida);
        return QString::fromUtf8(saida.data());
    };
    const std::vector<ErroRelatorioConsistencia> relatorio = ler();
    ErrosDoAtendimento leitor(dm.QIRO01(), dm.QIRO01TABS());
    // Record 2 is asked for again after 50, so a reader that kept an earlier answer would be
    // caught.
    for (const qint64 atendimento : {2, 50, 2}) {
        SCOPED_TRACE(atendimento);
        std::vector<ErroRelatorioConsistencia> parte;
        std::copy_if(relatorio.begin(), relatorio.end(), std::back_inserter(parte),
                     [&](const ErroRelatorioConsistencia& e) { return e.atendimento == atendimento; });
        ASSERT_FALSE(parte.empty());
        EXPECT_EQ(csv(leitor.Ler(atendimento)), csv(parte));
    }
    // Record 3 has no errors yet and 999 does not exist; both give an empty list.
    EXPECT_TRUE(leitor.Ler(3).empty());   // never verified
    EXPECT_TRUE(leitor.Ler(999).empty()); // no such record

    // Changes committed after the reader was built: record 50 loses error 1, and record 3 gets an
    // error of code 14.
    dm.QIRO01().execute("DELETE FROM TB_CONSISTENCIA WHERE SQ_ATENDIMENTO = 50 AND SQ_CONSISTENCIA = 1");
    dm.QIRO01().execute("INSERT INTO TB_CONSISTENCIA VALUES (3, 1, 14, 'NOVO')");
    dm.QIRO01().transaction().commit();
    const std::vector<ErroRelatorioConsistencia> cinquenta = leitor.Ler(50);
    ASSERT_EQ(cinquenta.size(), 1u);
    EXPECT_EQ(cinquenta.front().numero, 2);
    const std::vector<ErroRelatorioConsistencia> tres = leitor.Ler(3);
    ASSERT_EQ(tres.size(), 1u);
    // The new error's message is looked up in the reference database like the others.
    EXPECT_EQ(tres.front().mensagem, textoDaMensagem(14));
    EXPECT_EQ(tres.front().complemento, "NOVO");
}

TEST_F(RelatorioConsistenciaTeste, OImpressoTemUmGrupoPorAtendimentoEUmaLinhaPorErro)
{
    const rel::ListagemPreparada preparada = PrepararRelatorio(dm.QIRO01(), dm.QIRO01TABS(), "202403", cabecalho());
    ASSERT_TRUE(preparada.relatorio.has_value());
    const rel::Relatorio& r = *preparada.relatorio;
    // Portrait, with one group for record 2 and one for record 50; record 1's error is not in
    // 202403.
    EXPECT_EQ(r.orientacao, rel::Orientacao::Retrato);
    ASSERT_EQ(r.grupos.size(), 2);
    EXPECT_EQ(r.grupos[0].detalhes.size(), qsizetype(errosDoParto().size()));
    EXPECT_EQ(r.grupos[1].detalhes.size(), 2);

    TempFolder pasta;
    const QString arquivo = pasta.file("erros.pdf");
    ASSERT_TRUE(rel::gravarPdf(r, arquivo));
    // The lines as laid out, each run of blanks between columns made one.
    QStringList linhas = pdf::paginas(arquivo).join('\n').split('\n');
    for (QString& l : linhas)
        l = l.simplified();
    const auto temLinha = [&](const QString& linha) { return linhas.contains(linha); };
    // Header lines, each group's heading lines and record 50's two error lines, whose columns are
    // number, message and complement.
    for (const char* linha : {"Relatório de Consistência - Erros", "HOSPITAL DE TESTE", "VERSÃO: 20.33 DATA: 10/04/2024",
                              "CMPT: 03/2024", "Nº Atendimento: 2 Paciente: 2 - MARIA DA SILVA",
                              "Data da Admissão: 01/03/2024 Data da Saída:",
                              "Tipo Atendimento: INDIVIDUALIZADO Modalidade:", "Nº Atendimento: 50 Paciente:",
                              "Data da Admissão: Data da Saída:", "Tipo Atendimento: CONSOLIDADO Modalidade:",
                              // the errors of record 50: the text of code 3, none for the unknown code
                              "1 CAMPO OBRIGATÓRIO NÃO PREENCHIDO PRIMEIRO", "2 CID \"X\"; VER"}) {
        SCOPED_TRACE(linha);
        EXPECT_TRUE(temLinha(QString::fromUtf8(linha))) << linhas.join('\n').toStdString();
    }
    // Confirms that the reference text of code 3 is the literal expected above.
    ASSERT_EQ(textoDaMensagem(3), QString::fromUtf8("CAMPO OBRIGATÓRIO NÃO PREENCHIDO"));
    // The column captions under each group, and record 2's errors: number, message text, complement.
    EXPECT_EQ(linhas.count(QString::fromUtf8("Nº Erro Mensagem Complemento")), 2);
    for (const db::Row& e : errosDoParto()) {
        // Each stored error of record 2 gives its expected line: number, message text, trimmed
        // complement.
        const QString linha = QStringList{e.at(0).toString(), textoDaMensagem(e.at(1).toInt()), e.at(2).toString().trimmed()}.join(' ');
        SCOPED_TRACE(linha.toStdString());
        EXPECT_TRUE(temLinha(linha));
    }
}

TEST_F(RelatorioConsistenciaTeste, UmaCompetenciaSemErrosAvisaQueNaoHaDados)
{
    // No stored errors for 202404: no report, only the notice to show.
    const rel::ListagemPreparada preparada = PrepararRelatorio(dm.QIRO01(), dm.QIRO01TABS(), "202404", cabecalho());
    EXPECT_FALSE(preparada.relatorio.has_value());
    EXPECT_EQ(preparada.semDados.texto, QString::fromUtf8("NÃO EXISTEM DADOS PARA ESTE RELATÓRIO!"));
    EXPECT_EQ(preparada.semDados.titulo, "AVISO");
    EXPECT_EQ(preparada.semDados.tipo, TipoMensagem::Informacao);
}

TEST_F(RelatorioConsistenciaTeste, AJanelaConfereACompetenciaEMostraORelatorio)
{
    TFrmFiltroConsistencia janela(dm);
    ASSERT_TRUE(showActive(janela));
    EXPECT_EQ(janela.windowTitle(), QString::fromUtf8("Relatório da Verificação de Erro"));
    EXPECT_EQ(janela.GrCompetencia->title(), QString::fromUtf8("[ Competência do Movimento ]"));
    EXPECT_EQ(janela.MskCMPT->editMask(), "99/9999;0");
    EXPECT_EQ(janela.MskCMPT->maxLength(), 7);
    EXPECT_TRUE(janela.MskCMPT->hasFocus());
    EXPECT_EQ(janela.BtnExibir->text(), "Exibir");
    EXPECT_TRUE(janela.BtnExibir->isVisible());
    EXPECT_FALSE(janela.BtnImportar->isVisible());
    EXPECT_FALSE(janela.BtnSalvar->isVisible());
    EXPECT_FALSE(janela.EdtArquivo->isVisible());

    // Clicks "Exibir"; answers the previewed report's "CMPT:" line, or nothing when none opened.
    const auto exibir = [&] {
        QString cmpt;
        ComJanelasModais<TFrmPadraoRelatorio>([&] { QTest::mouseClick(janela.BtnExibir, Qt::LeftButton); },
                                              [&](TFrmPadraoRelatorio& previa) {
                                                  EXPECT_EQ(previa.relatorio().cabecalho.titulo,
                                                            QString::fromUtf8("Relatório de Consistência - Erros"));
                                                  EXPECT_EQ(previa.relatorio().cabecalho.estabelecimento, "HOSPITAL DE TESTE");
                                                  cmpt = previa.relatorio().cabecalhoExtra.value(0).celulas.value(1).texto;
                                                  previa.close();
                                              });
        return cmpt;
    };
    // Empty, month 13 and a too-short entry are refused with a warning; a valid competence without
    // errors gets an informational notice. All are titled AVISO and return focus to the field.
    const struct
    {
        const char* digitado;
        const char* mensagem;
        MessageIcon icone;
    } recusas[] = {
        {"", "COMPETÊNCIA NÃO PRENCHIDA!", MessageIcon::Warning},
        {"132020", "COMPETÊNCIA INVÁLIDA!", MessageIcon::Warning},
        {"0320", "COMPETÊNCIA INVÁLIDA!", MessageIcon::Warning},
        {"042024", "NÃO EXISTEM DADOS PARA ESTE RELATÓRIO!", MessageIcon::Information},
    };
    for (const auto& c : recusas) {
        SCOPED_TRACE(c.digitado);
        presenter.boxes.clear();
        janela.MskCMPT->setText(QString::fromLatin1(c.digitado));
        EXPECT_EQ(exibir(), "");
        ASSERT_EQ(presenter.boxes.size(), 1u);
        EXPECT_EQ(presenter.boxes[0].text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(presenter.boxes[0].title, "AVISO");
        EXPECT_EQ(presenter.boxes[0].icon, c.icone);
        EXPECT_TRUE(janela.MskCMPT->hasFocus());
    }

    presenter.boxes.clear();
    // Typed as digits only; the report's header shows it as 03/2024.
    janela.MskCMPT->setText("032024");
    EXPECT_EQ(exibir(), "03/2024");
    EXPECT_TRUE(presenter.boxes.empty());
    // The filter window stays open after the preview closes, with focus back on the competence.
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(janela.focusWidget(), janela.MskCMPT);
}
