// One libFuzzer target: QIRO_ALVO names the reader of AlvosFuzz.h it feeds.
#include "fuzz/AlvosFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    fuzz::QIRO_ALVO(dados, tamanho);
    return 0;
}
