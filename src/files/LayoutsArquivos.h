#pragma once

#include "files/LayoutArquivo.h"

#include <array>

// The line layouts of the files the program reads and writes. Each table is the one place its
// positions are written down; the readers, the writers and the layout window take them from here.
namespace Layouts {

using enum Preenchimento;

// The block of live-birth declarations that every care-record line carries.
inline constexpr int LarguraDnv = 32;
// NU_DNV in each care-record layout is LarguraDnv × MaximoDnvs = 32 × 5 = 160 positions wide; the
// last static_assert ties the Remessa table to this product.
inline constexpr int MaximoDnvs = 5;

namespace textos {
// Shared descriptions, cited by several fields so the same rule reads the same in every table the
// layout window shows.
inline constexpr std::string_view Tipo = "\"I\" individualizado, \"C\" consolidado";
inline constexpr std::string_view Competencia = "Mês de referência, AAAAMM";
inline constexpr std::string_view Procedimento = "Código do procedimento (tabela unificada ou genérico)";
inline constexpr std::string_view Operadora = "Registro ANS da operadora; \"000000\": sem operadora";
inline constexpr std::string_view Modalidade = "\"01\" ambulatorial, \"02\" hospitalar";
inline constexpr std::string_view Obito = "Somente com motivo de saída de óbito (41, 42, 43, 65, 66, 67)";
inline constexpr std::string_view Dnv = "Até 5 números de 32 posições, brancos à direita; o restante com \"0\"";
// Two no-date texts: Remessa's three dates cite SemData1899, while the import's exit date, the
// QIRO01 export and the exchange layouts cite SemDataZeros.
inline constexpr std::string_view SemDataZeros = "Sem data: \"00000000\"";
inline constexpr std::string_view SemData1899 = "Sem data: \"30121899\"";
inline constexpr std::string_view Vrak = "Código VRAK do estabelecimento, como cadastrado";
} // namespace textos

// --- The submission text file (.TXT inside the .ZIP) and the establishment file (.VYX) ---

inline constexpr auto kRemessaCabecalho = std::to_array<CampoLayout>({
    {"HEADER", "Cabeçalho", 1, 7, ComoEsta, "\"HEADER1\" com atendimentos; \"HEADER0\" competência sem movimento"},
    {"DT_CMPT", "Competência", 8, 6, ComoEsta, textos::Competencia},
    {"CO_VRAK", "Estabelecimento (VRAK)", 14, 7, ComoEsta, textos::Vrak},
    {"VERSAO", "Versão do programa", 21, 4, ComoEsta, "A versão do programa sem o ponto"},
});
// Four fields at 1, 8, 14 and 21 with widths 7, 6, 7 and 4, so the header line is 24 positions
// wide, a shape of its own apart from the care-record lines.
inline constexpr LayoutArquivo RemessaCabecalho{"Remessa - cabeçalho (1ª linha do .TXT)", "VRAK + AAAAMM + .TXT, dentro do .ZIP",
                                                kRemessaCabecalho};

// Each start must equal the previous start plus its width: TP_ATENDIMENTO at 1 width 1, DT_CMPT at
// 2 width 6, CO_PROCEDIMENTO at 8. Contiguo checks this chain at compile time, so inserting or
// widening a field means moving every start after it.
inline constexpr auto kRemessa = std::to_array<CampoLayout>({
    {"TP_ATENDIMENTO", "Tipo de atendimento", 1, 1, ComoEsta, textos::Tipo},
    {"DT_CMPT", "Competência", 2, 6, ZeroEsquerda, textos::Competencia},
    {"CO_PROCEDIMENTO", "Procedimento", 8, 10, ZeroEsquerda, textos::Procedimento},
    {"QT_ATENDIMENTO", "Quantidade", 18, 6, ZeroEsquerda, "Quantidade realizada"},
    {"CO_FONTE_REMUNERACAO", "Fonte de remuneração", 24, 2, ZeroEsquerda, "Código da fonte de remuneração"},
    {"CO_OPERADORA", "Operadora", 26, 6, ZeroEsquerda, textos::Operadora},
    {"DT_ADMISSAO", "Data de admissão", 32, 8, DataDiaMesAno, textos::SemData1899},
    {"DT_SAIDA", "Data de saída", 40, 8, DataDiaMesAno, textos::SemData1899},
    {"CO_MODALIDADE", "Modalidade", 48, 2, ZeroEsquerda, textos::Modalidade},
    {"CO_MOTIVO_SAIDA", "Motivo de saída", 50, 2, ZeroDireita, "Motivo de encerramento"},
    {"QT_DIAS", "Dias de UTI", 52, 3, ZeroEsquerda, "\"000\" quando não cabe em 3 posições"},
    {"CO_CID_PRINCIPAL", "CID principal", 55, 4, EspacoDireita, "Diagnóstico principal"},
    {"CO_CID_SECUNDARIO", "CID secundário", 59, 4, EspacoDireita, "Diagnóstico secundário"},
    {"NU_CNPJ", "CNPJ da operadora", 63, 14, ZeroEsquerda, "Sem pontuação"},
    {"NU_CNPJ_FONTE_REMUNERACAO", "CNPJ da fonte de remuneração", 77, 14, ZeroEsquerda, "Sem pontuação"},
    {"CO_BENEFICIARIO", "Código do beneficiário", 91, 30, EspacoDireita, "Sem espaço, apóstrofo, vírgula, barra, ponto e hífen"},
    {"NU_DOCUMENTO_OBITO", "Documento de óbito", 121, 32, EspacoDireita, textos::Obito},
    {"NU_TISS", "Guia TISS", 153, 20, EspacoDireita, "Sem espaço, apóstrofo, vírgula, barra, ponto e hífen"},
    {"NU_PRONTUARIO", "Prontuário", 173, 12, ZeroEsquerda, "Número do prontuário do paciente"},
    {"NU_QEV", "Cartão ZYV", 185, 15, ZeroEsquerda, "Do cadastro do paciente"},
    {"NO_PACIENTE", "Nome do paciente", 200, 70, EspacoDireita, "Do cadastro do paciente"},
    {"DT_NASCIMENTO", "Data de nascimento", 270, 8, DataDiaMesAno, textos::SemData1899},
    {"TP_SEXO", "Sexo", 278, 1, ZeroEsquerda, "\"M\" ou \"F\""},
    {"DS_LOGRADOURO", "Logradouro", 279, 25, EspacoDireita, "Endereço do paciente"},
    {"NU_LOGRADOURO", "Número", 304, 5, EspacoDireita, "Número do endereço"},
    {"DS_COMPLEMENTO", "Complemento", 309, 15, EspacoDireita, "Complemento do endereço"},
    {"CO_CEP", "CEP", 324, 8, ZeroEsquerda, "CEP do endereço"},
    {"CO_MUNICIPIO", "Município", 332, 6, ZeroEsquerda, "Código IBGE do município"},
    {"SG_UF", "UF", 338, 2, ZeroEsquerda, "Sigla do estado"},
    {"QT_REGISTRO_CIVIL", "Quantidade de nascidos vivos", 340, 1, ZeroDireita, "Número de declarações de nascido vivo"},
    {"NU_DNV", "Declarações de nascido vivo", 341, 160, BlocoDnv, textos::Dnv},
    {"DS_PROCEDIMENTO_GENERICO", "Descrição do procedimento genérico", 501, 100, EspacoDireita, "Somente para procedimento genérico"},
});
// The fourth argument names CO_OPERADORA as the last field of a consolidated line, so
// larguraConsolidado returns its end, 26 + 6 − 1 = 31: such a line is the first 31 positions of
// this layout. The whole line ends at 501 + 100 − 1 = 600.
inline constexpr LayoutArquivo Remessa{"Remessa - atendimento (.TXT e .VYX)", "VRAK + AAAAMM + .TXT (após o cabeçalho) e VRAK + AAAAMM + .VYX",
                                       kRemessa, "CO_OPERADORA"};

// --- Production prepared outside the program, read by "Importar Remessa" ---

inline constexpr auto kImportacaoRemessa = std::to_array<CampoLayout>({
    {"DT_CMPT", "Competência", 1, 6, ZeroEsquerda, textos::Competencia},
    {"CO_VRAK", "Estabelecimento (VRAK)", 7, 7, ZeroEsquerda, textos::Vrak},
    {"TP_ATENDIMENTO", "Tipo de atendimento", 14, 1, ComoEsta, textos::Tipo},
    {"CO_PROCEDIMENTO", "Procedimento", 15, 10, ZeroEsquerda, textos::Procedimento},
    {"QT_ATENDIMENTO", "Quantidade", 25, 6, ZeroEsquerda, "Quantidade realizada"},
    {"CO_FONTE_REMUNERACAO", "Fonte de remuneração", 31, 2, ZeroEsquerda, "Código da fonte de remuneração"},
    {"CO_OPERADORA", "Operadora", 33, 6, ZeroEsquerda, textos::Operadora},
    {"DT_ADMISSAO", "Data de admissão", 39, 8, DataDiaMesAno, "Desta posição em diante, somente no tipo \"I\""},
    {"DT_SAIDA", "Data de saída", 47, 8, DataDiaMesAno, textos::SemDataZeros},
    {"CO_MODALIDADE", "Modalidade", 55, 2, ZeroEsquerda, textos::Modalidade},
    {"CO_MOTIVO_SAIDA", "Motivo de saída", 57, 2, ZeroDireita, "Motivo de encerramento"},
    {"NAO_LIDO", "(não lido)", 59, 2, NaoLido, "Posições ignoradas na leitura"},
    {"CO_CID_PRINCIPAL", "CID principal", 61, 4, EspacoDireita, "Diagnóstico principal"},
    {"CO_CID_SECUNDARIO", "CID secundário", 65, 4, EspacoDireita, "Diagnóstico secundário"},
    {"NU_CNPJ", "CNPJ da operadora", 69, 14, ZeroEsquerda, "Sem pontuação"},
    {"NU_CNPJ_FONTE_REMUNERACAO", "CNPJ da fonte de remuneração", 83, 14, ZeroEsquerda, "Sem pontuação"},
    {"CO_BENEFICIARIO", "Código do beneficiário", 97, 30, EspacoDireita, "A pontuação é retirada na leitura"},
    {"NU_DOCUMENTO_OBITO", "Documento de óbito", 127, 32, EspacoDireita, textos::Obito},
    {"NU_TISS", "Guia TISS", 159, 20, EspacoDireita, "Número da guia TISS"},
    {"NU_PRONTUARIO", "Prontuário", 179, 12, ZeroEsquerda, "Número do prontuário do paciente"},
    {"NU_QEV", "Cartão ZYV", 191, 15, ZeroEsquerda, "Do paciente"},
    {"NO_PACIENTE", "Nome do paciente", 206, 70, EspacoDireita, "Lido em maiúsculas sem acentos"},
    {"DT_NASCIMENTO", "Data de nascimento", 276, 8, DataDiaMesAno, "Do paciente"},
    {"TP_SEXO", "Sexo", 284, 1, ComoEsta, "\"M\" ou \"F\""},
    {"DS_LOGRADOURO", "Logradouro", 285, 25, EspacoDireita, "Lido em maiúsculas sem acentos"},
    {"NU_LOGRADOURO", "Número", 310, 5, EspacoDireita, "Número do endereço"},
    {"DS_COMPLEMENTO", "Complemento", 315, 15, EspacoDireita, "Lido em maiúsculas sem acentos"},
    {"CO_CEP", "CEP", 330, 8, ZeroEsquerda, "CEP do endereço"},
    {"CO_MUNICIPIO", "Município", 338, 6, ZeroEsquerda, "Código IBGE do município"},
    {"SG_UF", "UF", 344, 2, ComoEsta, "Sigla do estado"},
    {"QT_REGISTRO_CIVIL", "Quantidade de nascidos vivos", 346, 1, ComoEsta, "Somente para procedimento de parto"},
    {"NU_DNV", "Declarações de nascido vivo", 347, 160, BlocoDnv, "Somente para procedimento de parto; 5 de 32 posições"},
    {"QT_DIAS", "Dias de UTI", 507, 3, ZeroEsquerda, "Dias de internação em UTI"},
    {"DS_PROCEDIMENTO_GENERICO", "Descrição do procedimento genérico", 510, 100, EspacoDireita, "Somente para procedimento genérico"},
});
// Cut after CO_OPERADORA too, which here ends at 33 + 6 − 1 = 38; no static_assert pins that
// value. The line is 609 wide: Remessa's 600 plus CO_VRAK (7) and the unread positions 59–60 (2),
// which Remessa lacks; the other fields only change order, QT_DIAS moving after NU_DNV.
inline constexpr LayoutArquivo ImportacaoRemessa{"Importar Remessa - produção preparada fora do programa",
                                                 "Arquivo texto, uma linha por atendimento, sem cabeçalho", kImportacaoRemessa,
                                                 "CO_OPERADORA"};

// --- "Exportar para o QIRO01" ---

inline constexpr auto kExportacaoQiro01 = std::to_array<CampoLayout>({
    {"DT_CMPT", "Competência", 1, 6, ZeroDireita, textos::Competencia},
    {"CO_VRAK", "Estabelecimento (VRAK)", 7, 7, ComoEsta, textos::Vrak},
    {"TP_ATENDIMENTO", "Tipo de atendimento", 14, 1, ZeroDireita, textos::Tipo},
    {"CO_PROCEDIMENTO", "Procedimento", 15, 10, ZeroDireita, textos::Procedimento},
    {"QT_ATENDIMENTO", "Quantidade", 25, 3, ZeroEsquerda, "Quantidade realizada"},
    {"CO_FONTE_REMUNERACAO", "Fonte de remuneração", 28, 2, ZeroDireita, "Código da fonte de remuneração"},
    {"CO_OPERADORA", "Operadora", 30, 6, ZeroDireita, textos::Operadora},
    {"DT_ADMISSAO", "Data de admissão", 36, 8, DataDiaMesAno, textos::SemDataZeros},
    {"DT_SAIDA", "Data de saída", 44, 8, DataDiaMesAno, textos::SemDataZeros},
    {"CO_MODALIDADE", "Modalidade", 52, 2, ZeroEsquerda, textos::Modalidade},
    {"CO_MOTIVO_SAIDA", "Motivo de saída", 54, 2, ZeroDireita, "Motivo de encerramento"},
    {"QT_DIAS", "Dias de UTI", 56, 3, ZeroEsquerda, "Dias de internação em UTI"},
    {"CO_CID_PRINCIPAL", "CID principal", 59, 4, EspacoDireita, "Diagnóstico principal"},
    {"CO_CID_SECUNDARIO", "CID secundário", 63, 4, EspacoDireita, "Diagnóstico secundário"},
    {"NU_CNPJ", "CNPJ da operadora", 67, 14, ZeroDireita, "Sem pontuação"},
    {"NU_CNPJ_FONTE_REMUNERACAO", "CNPJ da fonte de remuneração", 81, 14, ZeroDireita, "Sem pontuação"},
    {"CO_BENEFICIARIO", "Código do beneficiário", 95, 30, EspacoDireita, "Código do beneficiário no plano"},
    {"NU_DOCUMENTO_OBITO", "Documento de óbito", 125, 32, EspacoDireita, "Sempre escrito, qualquer que seja o motivo"},
    {"NU_TISS", "Guia TISS", 157, 20, EspacoDireita, "Número da guia TISS"},
    {"NU_PRONTUARIO", "Prontuário", 177, 12, ZeroEsquerda, "Número do prontuário do paciente"},
    {"NU_QEV", "Cartão ZYV", 189, 15, ZeroEsquerda, "Do cadastro do paciente"},
    {"NO_PACIENTE", "Nome do paciente", 204, 70, EspacoDireita, "Do cadastro do paciente"},
    {"DT_NASCIMENTO", "Data de nascimento", 274, 8, DataDiaMesAno, textos::SemDataZeros},
    {"TP_SEXO", "Sexo", 282, 1, ZeroEsquerda, "\"M\" ou \"F\""},
    {"DS_LOGRADOURO", "Logradouro", 283, 25, EspacoDireita, "Endereço do paciente"},
    {"NU_LOGRADOURO", "Número", 308, 5, EspacoDireita, "Número do endereço"},
    {"DS_COMPLEMENTO", "Complemento", 313, 15, EspacoDireita, "Complemento do endereço"},
    {"CO_CEP", "CEP", 328, 8, ZeroEsquerda, "CEP do endereço"},
    {"CO_MUNICIPIO", "Município", 336, 6, ZeroEsquerda, "Código IBGE do município"},
    {"SG_UF", "UF", 342, 2, ZeroEsquerda, "Sigla do estado"},
    {"QT_REGISTRO_CIVIL", "Quantidade de nascidos vivos", 344, 1, ZeroDireita, "Número de declarações de nascido vivo"},
    {"NU_DNV", "Declarações de nascido vivo", 345, 160, BlocoDnv, textos::Dnv},
    {"DS_PROCEDIMENTO_GENERICO", "Descrição do procedimento genérico", 505, 100, EspacoDireita, "Somente para procedimento genérico"},
});
// Cut after CO_OPERADORA at 30 + 6 − 1 = 35, as a static_assert below checks. Against Remessa it
// adds CO_VRAK (7), narrows QT_ATENDIMENTO from 6 to 3 and has no unread gap: 600 + 7 − 3 = 604.
inline constexpr LayoutArquivo ExportacaoQiro01{"Exportar para o QIRO01", "QIR01_ + AAAAMM + _ + VRAK + .txt", kExportacaoQiro01,
                                                "CO_OPERADORA"};

// --- The exchange files between installations of the establishment ---

inline constexpr auto kTrocaPacienteCabecalho = std::to_array<CampoLayout>({
    {"VERSAO", "Versão do programa", 1, 4, ComoEsta, "A versão do programa sem o ponto"},
    {"MARCADOR", "Marcador do arquivo", 5, 9, ComoEsta, "\"PACIENTE$\""},
});
// Two fields, 4 + 9 = 13 positions, MARCADOR being a fixed text; no fourth argument, so
// larguraConsolidado gives 0.
inline constexpr LayoutArquivo TrocaPacienteCabecalho{"Paciente - cabeçalho (1ª linha)", "QIRO01_Paciente.txt", kTrocaPacienteCabecalho};

// Birth date here is DataAnoMesDia, unlike the DataDiaMesAno of the Remessa family, and
// CO_MUNICIPIO and SG_UF come before CO_CEP; the order of this table is the order of the fields in
// the line.
inline constexpr auto kTrocaPaciente = std::to_array<CampoLayout>({
    {"NU_PRONTUARIO", "Prontuário", 1, 12, ZeroEsquerda, "Número do prontuário do paciente"},
    {"NU_QEV", "Cartão ZYV", 13, 15, ZeroEsquerda, "Zeros: não informado"},
    {"NO_PACIENTE", "Nome do paciente", 28, 70, EspacoDireita, "Nome completo"},
    {"DT_NASCIMENTO", "Data de nascimento", 98, 8, DataAnoMesDia, textos::SemDataZeros},
    {"TP_SEXO", "Sexo", 106, 1, ZeroEsquerda, "\"M\" ou \"F\"; \"0\": não informado"},
    {"DS_LOGRADOURO", "Logradouro", 107, 25, EspacoDireita, "Endereço do paciente"},
    {"NU_LOGRADOURO", "Número", 132, 5, EspacoDireita, "Número do endereço"},
    {"DS_COMPLEMENTO", "Complemento", 137, 15, EspacoDireita, "Complemento do endereço"},
    {"CO_MUNICIPIO", "Município", 152, 6, ZeroEsquerda, "Código IBGE do município"},
    {"SG_UF", "UF", 158, 2, ZeroEsquerda, "Sigla do estado; \"00\": não informada"},
    {"CO_CEP", "CEP", 160, 8, ZeroEsquerda, "CEP do endereço"},
});
// Ends at 160 + 8 − 1 = 167, pinned by a static_assert; no consolidated cut.
inline constexpr LayoutArquivo TrocaPaciente{"Paciente (exportação e importação)", "QIRO01_Paciente.txt (após o cabeçalho)", kTrocaPaciente};

// The first 14 positions hold TP_ATENDIMENTO, CO_VRAK and DT_CMPT in this order, where the QIRO01
// export puts DT_CMPT, CO_VRAK and TP_ATENDIMENTO; from position 15 on each field sits where the
// export has it, but the three dates are year-first and NU_DOCUMENTO_OBITO is filled with blanks
// in front.
inline constexpr auto kTrocaIndividualizado = std::to_array<CampoLayout>({
    {"TP_ATENDIMENTO", "Tipo de atendimento", 1, 1, ComoEsta, "\"I\""},
    {"CO_VRAK", "Estabelecimento (VRAK)", 2, 7, ComoEsta, textos::Vrak},
    {"DT_CMPT", "Competência", 9, 6, ZeroDireita, textos::Competencia},
    {"CO_PROCEDIMENTO", "Procedimento", 15, 10, ZeroDireita, textos::Procedimento},
    {"QT_ATENDIMENTO", "Quantidade", 25, 3, ZeroEsquerda, "Quantidade realizada"},
    {"CO_FONTE_REMUNERACAO", "Fonte de remuneração", 28, 2, ZeroDireita, "Código da fonte de remuneração"},
    {"CO_OPERADORA", "Operadora", 30, 6, ZeroDireita, textos::Operadora},
    {"DT_ADMISSAO", "Data de admissão", 36, 8, DataAnoMesDia, textos::SemDataZeros},
    {"DT_SAIDA", "Data de saída", 44, 8, DataAnoMesDia, textos::SemDataZeros},
    {"CO_MODALIDADE", "Modalidade", 52, 2, ZeroEsquerda, textos::Modalidade},
    {"CO_MOTIVO_SAIDA", "Motivo de saída", 54, 2, ZeroDireita, "Motivo de encerramento"},
    {"QT_DIAS", "Dias de UTI", 56, 3, ZeroEsquerda, "Dias de internação em UTI"},
    {"CO_CID_PRINCIPAL", "CID principal", 59, 4, EspacoDireita, "Diagnóstico principal"},
    {"CO_CID_SECUNDARIO", "CID secundário", 63, 4, EspacoDireita, "Diagnóstico secundário"},
    {"NU_CNPJ", "CNPJ da operadora", 67, 14, ZeroDireita, "Sem pontuação"},
    {"NU_CNPJ_FONTE_REMUNERACAO", "CNPJ da fonte de remuneração", 81, 14, ZeroDireita, "Sem pontuação"},
    {"CO_BENEFICIARIO", "Código do beneficiário", 95, 30, EspacoDireita, "Código do beneficiário no plano"},
    {"NU_DOCUMENTO_OBITO", "Documento de óbito", 125, 32, EspacoEsquerda, "Número do documento de óbito"},
    {"NU_TISS", "Guia TISS", 157, 20, EspacoDireita, "Número da guia TISS"},
    {"NU_PRONTUARIO", "Prontuário", 177, 12, ZeroEsquerda, "Número do prontuário do paciente"},
    {"NU_QEV", "Cartão ZYV", 189, 15, ZeroEsquerda, "Do cadastro do paciente"},
    {"NO_PACIENTE", "Nome do paciente", 204, 70, EspacoDireita, "Do cadastro do paciente"},
    {"DT_NASCIMENTO", "Data de nascimento", 274, 8, DataAnoMesDia, textos::SemDataZeros},
    {"TP_SEXO", "Sexo", 282, 1, ZeroEsquerda, "\"M\" ou \"F\"; \"0\": não informado"},
    {"DS_LOGRADOURO", "Logradouro", 283, 25, EspacoDireita, "Endereço do paciente"},
    {"NU_LOGRADOURO", "Número", 308, 5, EspacoDireita, "Número do endereço"},
    {"DS_COMPLEMENTO", "Complemento", 313, 15, EspacoDireita, "Complemento do endereço"},
    {"CO_CEP", "CEP", 328, 8, ZeroEsquerda, "CEP do endereço"},
    {"CO_MUNICIPIO", "Município", 336, 6, ZeroEsquerda, "Código IBGE do município"},
    {"SG_UF", "UF", 342, 2, ZeroEsquerda, "Sigla do estado"},
    {"QT_REGISTRO_CIVIL", "Quantidade de nascidos vivos", 344, 1, ZeroEsquerda, "Número de declarações de nascido vivo"},
    {"NU_DNV", "Declarações de nascido vivo", 345, 160, BlocoDnv, textos::Dnv},
    {"DS_PROCEDIMENTO_GENERICO", "Descrição do procedimento genérico", 505, 100, EspacoDireita, "Somente para procedimento genérico"},
});
// No fourth argument, so larguraConsolidado is 0 here; consolidated records have the separate
// layout that follows.
inline constexpr LayoutArquivo TrocaIndividualizado{"Atendimento Individualizado (exportação e importação)", "QIRO01_Individualizado.txt",
                                                    kTrocaIndividualizado};

// The same first seven fields, widths and starts as the individual layout, so CO_OPERADORA ends at
// 35 in both; only CO_FONTE_REMUNERACAO differs, zeros in front here against zeros after there.
inline constexpr auto kTrocaConsolidado = std::to_array<CampoLayout>({
    {"TP_ATENDIMENTO", "Tipo de atendimento", 1, 1, ComoEsta, "\"C\""},
    {"CO_VRAK", "Estabelecimento (VRAK)", 2, 7, ComoEsta, textos::Vrak},
    {"DT_CMPT", "Competência", 9, 6, ZeroDireita, textos::Competencia},
    {"CO_PROCEDIMENTO", "Procedimento", 15, 10, ZeroDireita, textos::Procedimento},
    {"QT_ATENDIMENTO", "Quantidade", 25, 3, ZeroEsquerda, "Quantidade realizada"},
    {"CO_FONTE_REMUNERACAO", "Fonte de remuneração", 28, 2, ZeroEsquerda, "Código da fonte de remuneração"},
    {"CO_OPERADORA", "Operadora", 30, 6, ZeroDireita, textos::Operadora},
});
inline constexpr LayoutArquivo TrocaConsolidado{"Atendimento Consolidado (exportação e importação)", "QIRO01_Consolidado.txt",
                                                kTrocaConsolidado};

// Every layout, in the order the layout window lists them.
inline constexpr std::array<const LayoutArquivo*, 8> Todos{
    &RemessaCabecalho, &Remessa, &ImportacaoRemessa, &ExportacaoQiro01,
    &TrocaPacienteCabecalho, &TrocaPaciente, &TrocaIndividualizado, &TrocaConsolidado,
};

consteval bool TodosContiguos()
{
    for (const LayoutArquivo* l : Todos)
        if (!Contiguo(*l))
            return false;
    return true;
}
static_assert(TodosContiguos(), "every layout runs from position 1 without gap, overlap or repeated column");
// Pins totals the readers and writers rely on: a field moved in a way that keeps the chain
// contiguous still changes these numbers and stops the build.
static_assert(Remessa.largura() == 600 && Remessa.larguraConsolidado() == 31);
// Only the total is pinned for the import; its consolidated cut at 38 is not asserted.
static_assert(ImportacaoRemessa.largura() == 609);
// 604 and 35, the same numbers TrocaIndividualizado and TrocaConsolidado are held to on the next
// line.
static_assert(ExportacaoQiro01.largura() == 604 && ExportacaoQiro01.larguraConsolidado() == 35);
// TrocaConsolidado's width equals the export's consolidated cut, 35, and TrocaIndividualizado's
// width equals the export's 604.
static_assert(TrocaPaciente.largura() == 167 && TrocaIndividualizado.largura() == 604 && TrocaConsolidado.largura() == 35);
// campo is consteval: a column the table lacks throws during constant evaluation and the build
// fails; here it binds NU_DNV's 160 to 32 × 5.
static_assert(Remessa.campo("NU_DNV").tamanho == LarguraDnv * MaximoDnvs);

} // namespace Layouts
