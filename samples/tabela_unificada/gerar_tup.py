#!/usr/bin/env python3
"""Writes the sample procedure-table archives of this folder: every code and name is invented.

  python3 gerar_tup.py                 the small archives of this folder (see README.md)
  python3 gerar_tup.py --grande DIR    one archive of realistic size in DIR (competence 202506)
  python3 gerar_tup.py --grande DIR --escala 2   the same with twice as many lines of every kind

Each archive holds the seven fixed-width members of the monthly table (Windows-1252, CR LF); the
archives come out byte for byte the same on every run (fixed data, fixed timestamps, no random
numbers).
"""
import argparse
import os
import sys
import zipfile

AQUI = os.path.dirname(os.path.abspath(__file__))
DATA_ZIP = (2025, 6, 10, 12, 0, 0)  # fixed, so the archives come out the same every time

MEMBROS = [
    "tb_procedimento.txt",
    "tb_cid.txt",
    "tb_registro.txt",
    "rl_procedimento_cid.txt",
    "rl_procedimento_modalidade.txt",
    "rl_procedimento_registro.txt",
    "rl_procedimento_detalhe.txt",
]


def fixo(texto, largura):
    assert len(texto) <= largura, texto
    return texto.ljust(largura)


def numero(valor, largura):
    texto = str(valor).rjust(largura, "0")
    assert len(texto) == largura, (valor, largura)
    return texto


def codigo_procedimento(nove):
    """A procedure code: nine digits and their modulo-11 check digit (weights 0,9,8,...,2)."""
    assert len(nove) == 9 and nove.isdigit(), nove
    r = sum(int(d) * int(p) for d, p in zip(nove, "098765432")) % 11
    return nove + str(0 if r < 2 else 11 - r)


class Procedimento:
    def __init__(self, nove, nome, complexidade="2", sexo="I", maxima=1, dias=0, pontos=0,
                 idade_minima=0, idade_maxima=1560, sh=0, sa=0, sp=0, financiamento="06",
                 rubrica="000000", permanencia=0, cids=(), modalidades=(), registros=(), detalhes=()):
        self.codigo = codigo_procedimento(nove)
        self.nome = nome
        self.complexidade = complexidade
        self.sexo = sexo
        self.quantidades = [maxima, dias, pontos, idade_minima, idade_maxima]
        self.valores = [sh, sa, sp]  # cents, in the order of the line: hospital, ambulatory, professional
        self.financiamento = financiamento
        self.rubrica = rubrica
        self.permanencia = permanencia
        self.cids = list(cids)              # (CID, principal "S"/"N")
        self.modalidades = list(modalidades)
        self.registros = list(registros)
        self.detalhes = list(detalhes)
        self.qt_maxima_texto = None         # a damaged archive writes a non-number here

    def linha(self, cmpt_linha, largura_valor):
        qt = [numero(q, 4) for q in self.quantidades]
        if self.qt_maxima_texto is not None:
            qt[0] = self.qt_maxima_texto
        return (self.codigo + fixo(self.nome, 250) + self.complexidade + self.sexo + "".join(qt)
                + "".join(numero(v, largura_valor) for v in self.valores)
                + self.financiamento + fixo(self.rubrica, 6) + numero(self.permanencia, 4) + cmpt_linha)


def largura_valor(competencia):
    # The published layout widened the three amounts from 10 to 12 digits in 202506.
    return 12 if competencia >= "202506" else 10


def membros(procedimentos, cids, registros, competencia):
    """The seven members' lines, procedures in code order as the published files have them."""
    largura = largura_valor(competencia)
    ordem = sorted(procedimentos, key=lambda p: p.codigo)
    return {
        "tb_procedimento.txt": [p.linha(competencia, largura) for p in ordem],
        "tb_cid.txt": [fixo(c, 4) + fixo(d, 100) + agravo + sexo + indicacao
                       for c, d, agravo, sexo, indicacao in cids],
        "tb_registro.txt": [c + fixo(d, 50) for c, d in registros],
        "rl_procedimento_cid.txt": [p.codigo + fixo(c, 4) + principal + competencia
                                    for p in ordem for c, principal in p.cids],
        "rl_procedimento_modalidade.txt": [p.codigo + m + competencia for p in ordem for m in p.modalidades],
        "rl_procedimento_registro.txt": [p.codigo + r + competencia for p in ordem for r in p.registros],
        "rl_procedimento_detalhe.txt": [p.codigo + d + competencia for p in ordem for d in p.detalhes],
    }


def gravar_zip(caminho, linhas_por_membro, omitir=()):
    with zipfile.ZipFile(caminho, "w", zipfile.ZIP_DEFLATED) as z:
        for membro in MEMBROS:
            if membro in omitir:
                continue
            dados = "".join(linha + "\r\n" for linha in linhas_por_membro[membro]).encode("cp1252")
            z.writestr(zipfile.ZipInfo(membro, DATA_ZIP), dados, zipfile.ZIP_DEFLATED)


def nome_arquivo(competencia):
    return "TabelaUnificada_%s_v%s101200.zip" % (competencia, competencia[2:])


# --- The small archives -------------------------------------------------------------------------

REGISTROS = [  # code, description; 01, 02, 03 and 06 are loaded, the others skipped
    ("01", "BOLETIM CONSOLIDADO"),
    ("02", "BOLETIM INDIVIDUALIZADO"),
    ("03", "INTERNAÇÃO - PROCEDIMENTO PRINCIPAL"),
    ("04", "INTERNAÇÃO - PROCEDIMENTO ESPECIAL"),
    ("05", "INTERNAÇÃO - PROCEDIMENTO SECUNDÁRIO"),
    ("06", "AUTORIZAÇÃO DE ALTA COMPLEXIDADE - PRINCIPAL"),
    ("07", "AUTORIZAÇÃO DE ALTA COMPLEXIDADE - SECUNDÁRIO"),
]

CIDS = [  # code, description, agravo, sex, indicação
    ("A09", "INFECÇÃO INTESTINAL PRESUMÍVEL, SEM AGENTE IDENTIFICADO", "0", "I", "0"),
    ("A920", "FEBRE TRANSMITIDA POR MOSQUITO, FORMA CLÁSSICA", "2", "I", "0"),
    ("E041", "NÓDULO ÚNICO DA GLÂNDULA TIREÓIDE", "0", "I", "1"),
    ("H184", "DEGENERAÇÃO DA CÓRNEA", "0", "I", "1"),
    ("I10", "PRESSÃO ARTERIAL ELEVADA SEM CAUSA CONHECIDA", "0", "I", "0"),
    ("K359", "INFLAMAÇÃO AGUDA DO APÊNDICE, SEM COMPLICAÇÃO", "0", "I", "0"),
    ("L97", "ÚLCERA CRÔNICA DE MEMBRO INFERIOR", "1", "I", "0"),
    ("N181", "INSUFICIÊNCIA RENAL CRÔNICA EM ESTÁGIO INICIAL", "0", "I", "1"),
    ("N409", "AUMENTO BENIGNO DA PRÓSTATA", "0", "M", "0"),
    ("O800", "PARTO ÚNICO ESPONTÂNEO, SEM INTERCORRÊNCIA", "0", "F", "0"),
    ("O829", "PARTO ÚNICO POR CESARIANA, SEM ESPECIFICAÇÃO", "0", "F", "0"),
    ("R51", "CEFALÉIA – SEM CAUSA ESCLARECIDA", "0", "I", "0"),
    ("T932", "SEQÜELA DE FRATURA DE MEMBRO INFERIOR", "0", "I", "0"),
    ("Z000", "EXAME GERAL DE ROTINA, SEM QUEIXA", "0", "I", "0"),
]


PARTOS = ("0310010039", "0310010047", "0310010055", "0411010026", "0411010034", "0411010042")


def partos():
    """The six childbirth procedures, whose care records carry the live-birth declarations: hospital
    care (modality 02, instrument 03) of women, with the delivery CIDs as main diagnosis."""
    def parto(nove, nome, cid, dias, sh, sp):
        return Procedimento(nove, nome, complexidade="2", sexo="F", maxima=1, dias=dias, pontos=60,
                            idade_minima=120, idade_maxima=780, sh=sh, sa=0, sp=sp, financiamento="06",
                            cids=[(cid, "S")], modalidades=["02"], registros=["03"])
    r = [
        parto("031001003", "PARTO NORMAL", "O800", 2, 44321, 17598),
        parto("031001004", "PARTO NORMAL EM GESTAÇÃO DE ALTO RISCO", "O800", 3, 61240, 21050),
        parto("031001005", "PARTO NORMAL ASSISTIDO POR ENFERMEIRA OBSTÉTRICA", "O800", 2, 39870, 12030),
        parto("041101002", "PARTO CESARIANO EM GESTAÇÃO DE ALTO RISCO", "O829", 4, 98760, 40125),
        parto("041101003", "PARTO CESARIANO", "O829", 3, 71530, 33990),
        parto("041101004", "PARTO CESARIANO COM LAQUEADURA TUBÁRIA", "O829", 3, 80415, 37240),
    ]
    assert tuple(p.codigo for p in r) == PARTOS
    return r


def procedimentos_amostra(competencia):
    """The procedures of the small archives; README.md says what each one is there for."""
    novo = competencia >= "202506"
    return [
        # Loaded, one of each kept group and subgroup.
        Procedimento("020109701", "BIÓPSIA DE GLÂNDULA TIREÓIDE POR AGULHA FINA", complexidade="2",
                     maxima=2, pontos=15, idade_minima=12, idade_maxima=1560,
                     sh=0, sa=12345, sp=550, financiamento="06", rubrica="000000",
                     cids=[("E041", "S"), ("Z000", "N")], modalidades=["01"], registros=["01", "02"],
                     detalhes=["048", "012"]),
        Procedimento("030109702", "CONSULTA MÉDICA EM ATENÇÃO ESPECIALIZADA", complexidade="2",
                     maxima=9999, sh=0, sa=1000, sp=0, financiamento="06",
                     modalidades=["01"], registros=["01", "02"]),
        Procedimento("031009703", "PARTO NORMAL EM CENTRO DE PARTO", complexidade="2", sexo="F",
                     maxima=1, dias=2, pontos=60, idade_minima=120, idade_maxima=780,
                     sh=44321, sa=0, sp=17598, financiamento="06",
                     cids=[("O800", "S"), ("O829", "N")], modalidades=["02"], registros=["03", "04", "05"],
                     detalhes=["048", "009"]),
        Procedimento("040709704", "APENDICECTOMIA POR VÍDEO", complexidade="2", maxima=1, dias=3, pontos=106,
                     sh=1234567890, sa=0, sp=33300, financiamento="06", rubrica="000000",
                     cids=[("K359", "S")], modalidades=["02", "03"], registros=["03", "04"]),
        Procedimento("050509705", "TRANSPLANTE DE CÓRNEA (INCLUI AVALIAÇÃO PÓS-OPERATÓRIA)", complexidade="3",
                     maxima=1, dias=1, pontos=200, sh=87654, sa=45600,
                     sp=98765432100 if novo else 9876543210, financiamento="04", rubrica="060101",
                     cids=[("H184", "S")], modalidades=["01", "02"], registros=["03", "06"]),
        Procedimento("010109706", "ATIVIDADE EDUCATIVA / ORIENTAÇÃO EM GRUPO NA ATENÇÃO BÁSICA",
                     complexidade="1", maxima=9999, sh=0, sa=0, sp=0, financiamento="01",
                     modalidades=["01"], registros=["01"]),
        Procedimento("070109707", "CADEIRA DE RODAS PARA ADULTO (ÓRTESE)", complexidade="2", maxima=1,
                     idade_minima=216, sa=57100, financiamento="06",
                     cids=[("T932", "S")], modalidades=["01"], registros=["02", "06"]),
        Procedimento("040109708", "Tratamento de úlcera em pé d'água (com desbridamento)", complexidade="2",
                     maxima=4, dias=2, pontos=30, sh=21050, sa=8040, sp=6000, financiamento="06",
                     cids=[("L97", "S"), ("I10", "N")], modalidades=["01", "02"], registros=["02", "03"]),
        Procedimento("030509709", "SESSÃO DE HEMODIÁLISE – MÁXIMO DE 3 SESSÕES POR SEMANA", complexidade="3",
                     maxima=14, sa=24000, financiamento="04", rubrica="060102",
                     cids=[("N181", "S")], modalidades=["01"], registros=["06"]),
        *partos(),

        # Loaded, then removed by the closing cleanups.
        Procedimento("030109811", "AVALIAÇÃO SEM INSTRUMENTO DE REGISTRO", maxima=1, sa=700,
                     cids=[("R51", "S")], modalidades=["01"], registros=[]),
        Procedimento("021109812", "EXAME REGISTRADO SÓ COMO SECUNDÁRIO", maxima=1, sa=1800,
                     modalidades=["01"], registros=["05"]),
        Procedimento("020209813", "DOSAGEM SEM MODALIDADE DE ATENDIMENTO", maxima=1, sa=350,
                     modalidades=[], registros=["02"]),
        Procedimento("020209814", "DOSAGEM SÓ EM MODALIDADE NÃO CARREGADA", maxima=1, sa=420,
                     modalidades=["03"], registros=["02"]),
        Procedimento("030309815", "TRATAMENTO CLÍNICO AMBULATORIAL OU EM INTERNAÇÃO", maxima=1, dias=2,
                     sh=15000, sa=3000, modalidades=["01", "02"], registros=["02"]),
        Procedimento("030309816", "OBSERVAÇÃO HOSPITALAR SEM AUTORIZAÇÃO DE INTERNAÇÃO", maxima=1,
                     sh=9000, modalidades=["02"], registros=["02"]),

        # Skipped, with every relation line.
        Procedimento("010209921", "INSPEÇÃO SANITÁRIA DE ESTABELECIMENTO", complexidade="0", sa=0,
                     cids=[("Z000", "S")], modalidades=["01"], registros=["01"], detalhes=["048"]),
        Procedimento("010309922", "AÇÃO COLETIVA DE PROMOÇÃO À SAÚDE", complexidade="1",
                     modalidades=["01"], registros=["01"]),
        Procedimento("060409923", "MEDICAMENTO DE USO CONTÍNUO (POR UNIDADE)", complexidade="3", sa=129,
                     cids=[("N181", "S")], modalidades=["01"], registros=["06"], detalhes=["048"]),
        Procedimento("070209924", "ÓRTESE IMPLANTADA EM ATO CIRÚRGICO", complexidade="3", sh=150000,
                     modalidades=["02"], registros=["04"]),
        Procedimento("080309925", "DIÁRIA DE ACOMPANHANTE", complexidade="2", sh=800,
                     modalidades=["02"], registros=["05"]),
    ]


def escrever_amostras():
    linhas = {}
    for competencia in ("202505", "202506"):
        linhas[competencia] = membros(procedimentos_amostra(competencia), CIDS, REGISTROS, competencia)
        gravar_zip(os.path.join(AQUI, nome_arquivo(competencia)), linhas[competencia])

    # A loaded procedure line whose maximum quantity is not a number (the fourth line of
    # tb_procedimento.txt, after three lines of which two are skipped).
    procedimentos = procedimentos_amostra("202507")
    [biopsia] = [p for p in procedimentos if p.codigo.startswith("020109701")]
    biopsia.qt_maxima_texto = "12A4"
    gravar_zip(os.path.join(AQUI, nome_arquivo("202507")), membros(procedimentos, CIDS, REGISTROS, "202507"))

    # An archive without the procedure-detail member.
    gravar_zip(os.path.join(AQUI, nome_arquivo("202508")),
               membros(procedimentos_amostra("202508"), CIDS, REGISTROS, "202508"),
               omitir=("rl_procedimento_detalhe.txt",))


# --- The archive of realistic size --------------------------------------------------------------

ACOES = ["BIÓPSIA", "DOSAGEM", "CONSULTA", "TRATAMENTO", "RESSECÇÃO", "DRENAGEM", "RECONSTRUÇÃO",
         "AVALIAÇÃO", "IMPLANTE", "EXCISÃO", "SESSÃO", "REPARAÇÃO", "ATENDIMENTO", "IMOBILIZAÇÃO",
         "ANÁLISE", "TERAPIA"]
OBJETOS = ["DE GLÂNDULA", "DO FÍGADO", "DE CÓRNEA", "DE PELE", "DO ESÔFAGO", "DE ÚTERO", "DO CRÂNIO",
           "DE MÚSCULO", "DO CORAÇÃO", "DE PULMÃO", "DO PÂNCREAS", "DE ÓRTESE", "DA VISÃO", "DE VIA AÉREA",
           "DO CÓLON", "DE ARTÉRIA", "DE NERVO", "DO SANGUE"]
QUALIFICADORES = ["", " POR VÍDEO", " EM URGÊNCIA", " COM ANESTESIA", " (INCLUI MATERIAL)",
                  " EM CRIANÇA", " – BILATERAL", " POR PUNÇÃO", " EM ATENÇÃO ESPECIALIZADA",
                  " PÓS-OPERATÓRIA", " DE ALTA COMPLEXIDADE", " GUIADA POR IMAGEM"]
PALAVRAS_CID = ["INFECÇÃO", "LESÃO", "DOENÇA", "INFLAMAÇÃO", "TUMOR BENIGNO", "SEQÜELA", "MALFORMAÇÃO",
                "TRANSTORNO", "ÚLCERA", "FRATURA", "OBSTRUÇÃO", "HEMORRAGIA"]
LOCAIS_CID = ["DO APÊNDICE", "DA CÓRNEA", "DO FÍGADO", "DE MEMBRO INFERIOR", "DA PRÓSTATA", "DO ÚTERO",
              "DO ESTÔMAGO", "DA PELE", "DO RIM", "DO PULMÃO", "DO CORAÇÃO", "DA GLÂNDULA TIREÓIDE"]
ALFABETO_SUB = "0123456789ABCDEFGHJK"

# Kept groups and subgroups with their share (per thousand) of the kept procedures, then the
# skipped ones with their share of the skipped procedures.
GRUPOS_MANTIDOS = [("0101", 12), ("02", 440), ("03", 220), ("04", 270), ("05", 30), ("0701", 28)]
GRUPOS_IGNORADOS = [("0102", 150), ("0103", 100), ("06", 450), ("0702", 200), ("08", 100)]


def mistura(i, modulo, salto=7919):
    """A spread of 0..modulo-1 from an index, the same on every run."""
    return (i * salto + (i * i) % 97) % modulo


def codigos_do_grupo(prefixo, quantos):
    """Codes of a group: subgroup, form of organisation and a sparse sequence."""
    r = []
    subgrupos = 99 if len(prefixo) == 2 else 1
    formas = 9 if len(prefixo) == 2 else 99
    por_forma = max(20, -(-quantos // (subgrupos * formas)))
    passo = 3 if por_forma * 3 <= 999 else 1
    for i in range(quantos):
        forma = (i // por_forma) % formas + 1
        subgrupo = i // (por_forma * formas) + 1
        sequencia = (i % por_forma) * passo + 1
        nove = prefixo + ("%02d" % subgrupo if len(prefixo) == 2 else "") + "%02d%03d" % (forma, sequencia)
        r.append(nove)
    return r


def distribuir(total, grupos):
    r, restantes = [], total
    for n, (prefixo, por_mil) in enumerate(grupos):
        quantos = restantes if n + 1 == len(grupos) else total * por_mil // 1000
        restantes -= quantos
        r.append((prefixo, quantos))
    return r


def cids_grandes(quantos):
    por_letra = -(-quantos // 26)
    base = 10 if por_letra <= 1000 else 20
    assert por_letra <= 100 * base, "CIDs demais"
    r = []
    for j in range(quantos):
        letra, k = divmod(j, por_letra)
        codigo = chr(ord("A") + letra) + "%02d" % (k // base) + ALFABETO_SUB[k % base]
        descricao = "%s %s %d" % (PALAVRAS_CID[j % len(PALAVRAS_CID)], LOCAIS_CID[(j // 12) % len(LOCAIS_CID)], j)
        sexo = "F" if j % 23 == 0 else ("M" if j % 29 == 0 else "I")
        r.append((codigo, descricao, str(j % 3), sexo, str(j % 2)))
    return r


def quantidade_cids(ordem, media, total):
    """CIDs listed by the procedure: four in ten none, a few a great many, `media` on average."""
    faixa = (ordem * 37) % 100
    if faixa < 40:
        n = 0
    elif faixa < 70:
        n = max(1, media // 3)
    elif faixa < 90:
        n = media
    elif faixa < 99:
        n = media * 10 // 3
    else:
        n = media * 40
    return min(n, total)


def procedimentos_grandes(escala, cids):
    mantidos = int(5000 * escala)
    ignorados = int(1000 * escala)
    media_cids = 50
    r = []
    ordem = 0
    for grupos, total, mantido in ((GRUPOS_MANTIDOS, mantidos, True), (GRUPOS_IGNORADOS, ignorados, False)):
        for prefixo, quantos in distribuir(total, grupos):
            for nove in codigos_do_grupo(prefixo, quantos):
                i = ordem
                ordem += 1
                nome = ACOES[i % len(ACOES)] + " " + OBJETOS[(i // 16) % len(OBJETOS)] + \
                    QUALIFICADORES[(i // 7) % len(QUALIFICADORES)] + " %05d" % i
                hospitalar = prefixo in ("04", "05") or (prefixo == "03" and i % 5 == 0)
                ambulatorial = not hospitalar or i % 2 == 0
                modalidades = (["01"] if ambulatorial else []) + (["02"] if hospitalar or i % 5 == 0 else [])
                if i % 3 == 0:
                    modalidades.append("03")  # skipped line
                registros = []
                if hospitalar:
                    registros += ["03"] + (["04"] if i % 8 == 0 else []) + (["05"] if i % 12 == 0 else [])
                if ambulatorial:
                    registros += ["02"] + (["01"] if i % 6 == 0 else []) + (["06"] if i % 10 == 0 else [])
                # What the closing cleanups remove, as the published tables have a few of each.
                caso = i % 97
                if caso == 1:
                    registros = []
                elif caso == 2:
                    modalidades = []
                elif caso == 3:
                    modalidades, registros = ["01", "02"], ["02"]
                detalhes = []
                if (prefixo == "02" and i % 2 == 0) or i % 9 == 0:
                    detalhes.append("048")
                if i % 10 == 0:
                    detalhes.append("%03d" % (1 + i % 40))  # another detail: skipped
                n_cids = quantidade_cids(i, media_cids, len(cids))
                primeiro = mistura(i, len(cids))
                lista = [(cids[(primeiro + k) % len(cids)][0], "N" if k % 4 == 3 else "S") for k in range(n_cids)]
                r.append(Procedimento(
                    nove, nome, complexidade=str(1 + i % 3), sexo="IIIIMFN"[i % 7],
                    maxima=9999 if i % 13 == 0 else 1 + i % 30, dias=i % 15, pontos=i % 500,
                    idade_minima=0 if i % 4 else 216, idade_maxima=9999 if i % 5 == 0 else 1560,
                    sh=mistura(i, 10000000) if hospitalar else 0, sa=mistura(i, 250000, 104729),
                    sp=mistura(i, 90000, 1299709) if hospitalar else 0,
                    financiamento=["06", "04", "01", "07"][i % 4],
                    rubrica="0601%02d" % (1 + i % 40) if i % 4 == 1 else "000000",
                    permanencia=i % 10, cids=lista, modalidades=modalidades, registros=registros,
                    detalhes=detalhes))
    return r


def escrever_grande(pasta, escala):
    os.makedirs(pasta, exist_ok=True)
    cids = cids_grandes(int(14000 * escala))
    procedimentos = procedimentos_grandes(escala, cids)
    linhas = membros(procedimentos, cids, REGISTROS, "202506")
    caminho = os.path.join(pasta, nome_arquivo("202506"))
    gravar_zip(caminho, linhas)
    for membro in MEMBROS:
        print("%-32s %9d linhas" % (membro, len(linhas[membro])))
    print(caminho)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--grande", metavar="PASTA", help="escreve um arquivo de tamanho real nesta pasta")
    parser.add_argument("--escala", type=float, default=1.0, help="multiplica as linhas do arquivo grande")
    args = parser.parse_args()
    if args.grande:
        if args.escala <= 0:
            parser.error("--escala precisa ser positiva")
        escrever_grande(args.grande, args.escala)
    else:
        escrever_amostras()
    return 0


if __name__ == "__main__":
    sys.exit(main())
