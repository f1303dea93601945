#pragma once

#include <cstddef>
#include <cstdint>

// The line readers of outside files, each fed arbitrary bytes as a whole file: the libFuzzer
// targets call them (cmake -DQIRO_FUZZ=ON, scripts/fuzz) and the ordinary test run replays the
// corpus of each (tests/fuzz/corpus/<target>). A reader may refuse anything; what it accepts must
// keep the promises checked here, and nothing may crash, hang or read out of bounds. A broken
// promise aborts.
namespace fuzz {

// The shared reader alone: lines, their kinds and numbers, and the count the progress bars use.
void LeitorLinhas(const uint8_t* dados, size_t tamanho);
// The seven single-file reference tables; the first byte chooses the table.
void TabelasReferencia(const uint8_t* dados, size_t tamanho);
// The members of the procedure table; the first byte chooses the member and the amounts' layout.
void TabelaUnificada(const uint8_t* dados, size_t tamanho);
// Production files in the remessa line layout.
void Remessa(const uint8_t* dados, size_t tamanho);
// Establishment files (.VYX).
void Estabelecimento(const uint8_t* dados, size_t tamanho);
// The exchange files; the first byte chooses patients, individual or consolidated records.
void Troca(const uint8_t* dados, size_t tamanho);
// The old program's files; the first byte chooses patients, individual or consolidated records.
void Legado(const uint8_t* dados, size_t tamanho);

} // namespace fuzz
