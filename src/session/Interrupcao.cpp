/*
 * Turns SIGINT, SIGTERM and SIGHUP into a stop request through a pipe. The handler only records
 * the first signal in an atomic and writes one byte. A detached watcher thread blocked on the pipe
 * then cancels the engine's operations, runs the registered action, waits the grace period and
 * exits. Assumir creates the pipe and the thread before it installs the handlers.
 */
#include "session/Interrupcao.h"

#include "data/Engine.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <unistd.h>

namespace Interrupcao {

namespace {

constexpr auto PrazoParaTerminar = std::chrono::seconds(10);

std::atomic<int> sinalRecebido{0};
int aviso[2] = {-1, -1}; // the handler writes, the watcher reads
std::function<void()> acaoAoReceber;

void tratar(int sinal)
{
    int nenhum = 0;
    // The second signal exits with the first signal's number, because the exchange failed and left
    // the first one stored.
    if (!sinalRecebido.compare_exchange_strong(nenhum, sinal))
        _exit(128 + sinalRecebido.load()); // the second one: no more waiting
    const char byte = 1;
    [[maybe_unused]] const ssize_t escrito = write(aviso[1], &byte, 1);
}

// Outside the handler, where it may lock and call the engine.
void vigiar()
{
    char byte = 0;
    // A read that fails, for example when a signal interrupts it, is retried until the byte
    // arrives.
    while (read(aviso[0], &byte, 1) < 0) {
    }
    db::cancelRunningOperations();
    if (acaoAoReceber)
        acaoAoReceber();
    std::this_thread::sleep_for(PrazoParaTerminar);
    _exit(CodigoSaida());
}

} // namespace

void Assumir()
{
    // Without a pipe no handler is installed, and the signals keep their default behaviour.
    if (pipe(aviso) != 0)
        return;
    std::thread(vigiar).detach();
    struct sigaction acao {};
    acao.sa_handler = tratar;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    for (const int sinal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(sinal, &acao, nullptr);
}

int Sinal()
{
    return sinalRecebido.load();
}

int CodigoSaida()
{
    return 128 + Sinal();
}

void AoReceber(std::function<void()> acao)
{
    acaoAoReceber = std::move(acao);
}

} // namespace Interrupcao
