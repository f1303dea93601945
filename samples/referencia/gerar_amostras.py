#!/usr/bin/env python3
"""Writes the sample reference files of this folder: every code and name is invented.

Each table gets its text file in texto/ (Windows-1252, CR LF, fixed width) and the same file inside
a ZIP archive in zip/. Run again after changing the data below: python3 gerar_amostras.py
"""
import os
import zipfile

AQUI = os.path.dirname(os.path.abspath(__file__))
DATA_ZIP = (2024, 1, 15, 9, 0, 0)  # fixed, so the archives come out the same every time


def fixo(texto, largura):
    assert len(texto) <= largura, texto
    return texto.ljust(largura)


def vrak(base):
    """A 7-digit establishment code: six digits and their modulo-11 check digit."""
    r = sum(int(d) * int(p) for d, p in zip(base, "765432")) % 11
    return base + str(0 if r < 2 else 11 - r)


def cnpj(base):
    """A 14-digit company number with its two check digits."""
    for pesos in ("543298765432", "6543298765432"):
        r = sum(int(d) * int(p) for d, p in zip(base, pesos)) % 11
        base += str(0 if r < 2 else 11 - r)
    return base


MUNICIPIOS = [  # code, name, UF
    ("350915", "VALE DAS ACÁCIAS", "SP"),
    ("351742", "PEDRA D'ÁGUA DO NORTE", "SP"),
    ("312467", "SÃO JOÃO DO ARVOREDO", "MG"),
    ("330296", "PORTO DAS GARÇAS", "RJ"),
    ("292884", "LAGOA D'OESTE", "BA"),
    ("431137", "CERRO DOS IPÊS", "RS"),
    ("411578", "SANTA LUZIA DO PINHAL", "PR"),
    ("520841", "BURITIZAL DE GOIÁS", "GO"),
]

CEPS = [  # CEP, UF, municipality
    ("13905000", "SP", "350915"), ("13905120", "SP", "350915"), ("13906310", "SP", "350915"),
    ("17742000", "SP", "351742"), ("17742450", "SP", "351742"),
    ("36455000", "MG", "312467"), ("36455210", "MG", "312467"),
    ("28296000", "RJ", "330296"),
    ("47884000", "BA", "292884"), ("47884100", "BA", "292884"),
    ("98137000", "RS", "431137"),
    ("84578000", "PR", "411578"),
    ("75841000", "GO", "520841"), ("75841330", "GO", "520841"),
]

FONTES = [
    ("01", "SUS"),
    ("02", "SUS COMPLEMENTAR ESTADUAL"),
    ("03", "SUS COMPLEMENTAR MUNICIPAL"),
    ("04", "PLANO DE SAÚDE PRIVADO"),
    ("05", "PLANO DE SAÚDE PÚBLICO"),
    ("06", "PARTICULAR"),
    ("07", "GRATUITO"),
    ("08", "CONVÊNIO COM ENTIDADE PÚBLICA"),
    ("09", "DPVAT"),
    ("10", "PROGRAMA DE ADESÃO - FONTE 10"),
    ("11", "PROGRAMA DE ADESÃO - FONTE 11"),
]

OPERADORAS = [  # ANS register, registration date, CNPJ base, status, name, trade name
    ("300117", "20010315", "473829160001", "ATIVA", "ASSOCIAÇÃO BENEFICENTE VALE DAS ACÁCIAS", "VIDA ACÁCIAS"),
    ("312408", "20030702", "581937240001", "ATIVA", "COOPERATIVA MÉDICA D'OESTE LTDA", "COOPERMED D'OESTE"),
    ("325569", "20070111", "692048350001", "ATIVA", "PLANO SAÚDE ARVOREDO S.A.", "ARVOREDO SAÚDE"),
    ("337710", "20100524", "703159460001", "ATIVA", "CAIXA DE ASSISTÊNCIA DOS SERVIDORES DO PINHAL", ""),
    ("341951", "20150930", "814260570001", "ATIVA", "ODONTO GARÇAS SERVIÇOS ODONTOLÓGICOS LTDA", "SORRISO GARÇAS"),
]

ADESOES = [  # VRAK base (6 digits), rule, first and last competence
    ("209461", "0914", "201801", "999999"),
    ("209461", "0915", "201901", "202212"),
    ("318572", "0914", "202001", "999999"),
    ("427683", "0915", "202107", "999999"),
]

GENERICOS = [
    ("0000000001", "Atendimento em pronto-socorro sem procedimento específico"),
    ("0000000002", "Consulta médica em especialidade não listada"),
    ("0000000003", "Curativo de ferida crônica em domicílio"),
    ("0000000004", "Sessão de fisioterapia respiratória"),
    ("0000000005", "Exame de imagem não previsto na tabela"),
]

MOTIVOS = [
    ("11", "Alta curado"),
    ("12", "Alta melhorado"),
    ("14", "Alta a pedido"),
    ("15", "Alta com previsão de retorno para acompanhamento do paciente"),
    ("18", "Alta por outros motivos"),
    ("21", "Permanência por características próprias da doença"),
    ("31", "Transferência para outro estabelecimento"),
    ("41", "Óbito com declaração de óbito fornecida pelo médico assistente"),
    ("42", "Óbito com declaração de óbito fornecida pelo IML"),
    ("43", "Óbito com declaração de óbito fornecida pelo SVO"),
    ("65", "Óbito da gestante e do concepto"),
    ("66", "Óbito da gestante e permanência do recém-nascido"),
    ("67", "Óbito da gestante e alta do recém-nascido"),
]

TABELAS = [  # text file, archive, lines
    ("CEP.TXT", "CEP_Brasil.zip", [f"{c} {uf} {m}" for c, uf, m in CEPS]),
    ("MUNICIPIO.TXT", "MUNICIPIO_BRASIL.ZIP",
     [fixo("CO_MUNNO_MUNICIPIO", 46) + "UF"] + [c + fixo(n, 40) + uf for c, n, uf in MUNICIPIOS]),
    ("FONTEREMUNERACAO.TXT", "FONTEREMUNERACAO.zip", [c + fixo(d, 45) for c, d in FONTES]),
    ("OPERADORAS.TXT", "OPERADORAS.zip",
     [(a + d + cnpj(b) + s + fixo(n, 47) + f).rstrip() for a, d, b, s, n, f in OPERADORAS]),
    ("TERMOSADESAOVRAK.TXT", "TERMOSADESAOVRAK.zip",
     ["VRAK   REGRCMPINICMPFIM"] + [vrak(v) + r + i + f for v, r, i, f in ADESOES]),
    ("tb_procedimento_nzyv.txt", "tb_procedimento_nzyv.zip", [c + fixo(n, 250).rstrip() for c, n in GENERICOS]),
    ("MOTIVOENCERRAMENTO.TXT", "MOTIVOENCERRAMENTO.zip", [c + d for c, d in MOTIVOS]),
]


def main():
    os.makedirs(os.path.join(AQUI, "texto"), exist_ok=True)
    os.makedirs(os.path.join(AQUI, "zip"), exist_ok=True)
    for texto, arquivo, linhas in TABELAS:
        dados = "".join(linha + "\r\n" for linha in linhas).encode("cp1252")
        with open(os.path.join(AQUI, "texto", texto), "wb") as f:
            f.write(dados)
        with zipfile.ZipFile(os.path.join(AQUI, "zip", arquivo), "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr(zipfile.ZipInfo(texto, DATA_ZIP), dados, zipfile.ZIP_DEFLATED)


if __name__ == "__main__":
    main()
