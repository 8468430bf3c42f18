// agente-server: the reference game server (see server/README.md). Serves the game's endpoints,
// or runs an admin command on the database with `agente-server admin ...`.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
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

    auto options = ServerOptions::Parse(args);
    if (!options) {
        std::fprintf(stderr, "agente-server: %s\n%s", options.message.c_str(),
                     ServerOptions::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(ServerOptions::Usage(), stdout);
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
    std::string error;
    if (!app.Start(error)) {
        std::fprintf(stderr, "agente-server: %s\n", error.c_str());
        return 1;
    }
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        ServerLog::Info("[main] a terminar");
        app.Stop();
    });
    stopper.detach();
    std::printf("agente-server: listening on %s\n", app.BaseUrl().c_str());
    std::fflush(stdout);
    app.Serve();
    return 0;
}
