// agente-server: the reference game server (see server/README.md). Serves the game's endpoints,
// or runs an admin command on the database with `agente-server admin ...`.
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "server/app/AdminCommand.h"
#include "server/app/ServerApp.h"
#include "server/core/ServerLog.h"

using namespace agente::server;

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "admin")
        return AdminCommand::Run(std::vector<std::string>(args.begin() + 1, args.end()));
    // The invariant check and the online copy, also under their own names:
    // agente-server check --db FICHEIRO, agente-server backup COPIA --db FICHEIRO.
    if (!args.empty() && (args[0] == "check" || args[0] == "backup"))
        return AdminCommand::Run(args);

    auto options = ServerOptions::Parse(args);
    if (!options) {
        std::fprintf(stderr, "agente-server: %s\n%s", options.message.c_str(),
                     ServerOptions::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(ServerOptions::Help().c_str(), stdout);
        return 0;
    }
    // SIGINT and SIGTERM are taken by one thread that stops the server cleanly.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    ServerApp app(*options);
    std::atomic<bool> serving{false}, finished{false};
    // Started before the database and the seed, so a stop request is never left pending.
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        if (finished) return;
        if (!serving) std::_Exit(128 + sig);
        ServerLog::Info("[main] a terminar");
        // The serving loop may not have begun at the moment of the signal: asking again until
        // it has ended closes that gap.
        while (!finished) {
            app.Stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    auto endStopper = [&] {
        finished = true;
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
    };
    if (Status started = app.Start(); !started) {
        std::fprintf(stderr, "agente-server: %s\n", started.message.c_str());
        endStopper();
        return 1;
    }
    serving = true;
    std::printf("agente-server: listening on %s\n", app.BaseUrl().c_str());
    std::fflush(stdout);
    app.Serve();
    endStopper();
    return 0;
}
