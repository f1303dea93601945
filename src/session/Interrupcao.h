#pragma once

#include <functional>

// SIGINT, SIGTERM and SIGHUP belong to the program. A signal becomes the same stop request as the
// "&Parar" button: the work under way stops at its next record (what the engine is running for this
// process is cancelled at once), rolls back and the program ends; a second signal, or a program
// still running 10 s after the first, ends at once. A signal never asks anything: typed work that
// was not saved is lost, as on a power cut.
namespace Interrupcao {

// Called once by each program's entry point, before anything else starts.
void Assumir();

// The signal received; 0 while none came.
int Sinal();
inline bool Pedida() { return Sinal() != 0; }

// The exit status of a program ended by the signal: 128 plus its number (130, 143, 129).
int CodigoSaida();

// Run once, on a thread of its own, right after a signal came (the window program hands it to its
// window thread). Set before Assumir.
void AoReceber(std::function<void()> acao);

} // namespace Interrupcao
