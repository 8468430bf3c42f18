// nginx as the tests' reverse proxy: a throwaway process with its own prefix and configuration in
// a temporary folder, on a free loopback port, in front of one or more agente-server processes the
// test started. Its configuration is the example of server/README.md, read from the README itself,
// with the upstream's servers replaced by the test's and `listen 443 ssl` by the loopback port.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace agente::server::test {

class NginxFixture {
public:
    NginxFixture() = default;
    NginxFixture(const NginxFixture&) = delete;
    NginxFixture& operator=(const NginxFixture&) = delete;
    ~NginxFixture();

    // The nginx program, or the empty text when it is not installed (Debian's nginx-light).
    static std::string Binary();
    // The README's example as this fixture runs it, for `upstreamPorts` on 127.0.0.1 and nginx
    // on `port`; empty with the reason in `error` when the README no longer has the example.
    static std::string Configuration(const std::vector<int>& upstreamPorts, int port,
                                     std::string& error);

    // Starts nginx in front of agente-server processes on 127.0.0.1:`upstreamPorts` and waits
    // (up to ten seconds) until it accepts connections; false with the reason in `error`.
    // `workerConnections` bounds the connections nginx holds (each proxied request takes two).
    bool Start(const std::vector<int>& upstreamPorts, std::string& error,
               int workerConnections = 1024);
    // Stops it (SIGTERM) and waits for its end; also done by the destructor.
    void Stop();

    int Port() const { return port_; }
    // What nginx wrote to its error log.
    std::string ErrorLog() const;

private:
    testsupport::TempDir dir_{"agente-nginx"};
    pid_t pid_ = 0;
    int port_ = 0;
};

}  // namespace agente::server::test
