// Parsing of the game program's options.
#include "app/AppOptions.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace agente {

const char* AppOptions::Usage() {
    return "usage: agente [--headless] [--frames N] [--server-url URL] [--data-dir DIR]\n"
           "              [--settings FILE] [--offline] [--scene NAME] [--dump-ui FILE]\n"
           "              [--drive FILE] [--screenshot FILE] [--window WxH] [--fast]\n"
           "  --window WxH  the window's size in pixels (e.g. 1280x720)\n"
           "  --fast   with --headless: frames run back to back, each 1/60 s of game time\n";
}

// Each setting takes two lines, the name with its default and then the indented description, in
// the order of the list given.
std::string AppOptions::Help(const std::vector<engine::Settings::Entry>& settings) {
    std::string text = Usage();
    text += "\nsettings (name = value lines in the settings file; the default after '='):\n";
    for (const auto& e : settings) {
        text.append("  ").append(e.name).append(" = ").append(e.defaultValue).append("\n");
        text.append("      ").append(e.description).append("\n");
    }
    return text;
}

// Stops at the first argument it cannot accept. A repeated option overwrites the earlier value,
// and --help does not end the parsing, so a bad option after it is still an error.
engine::Result<AppOptions> AppOptions::Parse(const std::vector<std::string>& args) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, even one starting with "--", and moves
        // `i` past it. `a` still refers to the option itself, so the message about a missing value
        // names the right one.
        auto value = [&](std::string& into) -> bool {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        bool ok = true;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fast") {
            o.fast = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--help" || a == "-h") {
            o.showHelp = true;
        } else if (a == "--frames") {
            std::string n;
            ok = value(n);
            if (ok) {
                // A count beyond an int is refused, not wrapped.
                int v = 0;
                // from_chars skips no spaces and takes no plus sign. The `end` test refuses
                // "12abc", the `ec` test refuses 3000000000, and "-1" parses but falls to the `v <
                // 0` test, so -1 can only come from the default.
                auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), v);
                if (n.empty() || ec != std::errc() || end != n.data() + n.size() || v < 0)
                    return engine::Result<AppOptions>::Fail(
                        "--frames precisa de um número inteiro: " + n);
                o.frames = v;
            }
        } else if (a == "--server-url") {
            ok = value(o.serverUrl);
        } else if (a == "--data-dir") {
            ok = value(o.dataDir);
        } else if (a == "--settings") {
            ok = value(o.settingsFile);
        } else if (a == "--dump-ui") {
            ok = value(o.dumpUiFile);
        } else if (a == "--drive") {
            ok = value(o.driveFile);
        } else if (a == "--scene") {
            ok = value(o.scene);
        } else if (a == "--screenshot") {
            ok = value(o.screenshotFile);
        } else if (a == "--window") {
            std::string size;
            ok = value(size);
            // Read strictly (scanf's %d is undefined for a number beyond an int).
            int w = 0, h = 0;
            // For "1280x720" the 'x' is at 4, which gives "1280" and "720". A second 'x' lands in
            // the height text and is refused there.
            size_t x = size.find('x');
            auto number = [](std::string_view t, int& out) {
                auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
                return !t.empty() && ec == std::errc() && end == t.data() + t.size();
            };
            bool read = x != std::string::npos && number(std::string_view(size).substr(0, x), w) &&
                        number(std::string_view(size).substr(x + 1), h);
            // `ok` is tested first so that a missing size gets the general message after the
            // chain, not this one. Each side may be 64 to 8192, both included.
            if (ok && (!read || w < 64 || h < 64 || w > 8192 || h > 8192))
                return engine::Result<AppOptions>::Fail("--window precisa de LARGURAxALTURA: " +
                                                        size);
            o.windowWidth = w;
            o.windowHeight = h;
        } else {
            return engine::Result<AppOptions>::Fail("opção desconhecida: " + a);
        }
        if (!ok) return engine::Result<AppOptions>::Fail("falta o valor de " + a);
    }
    // Checked after the loop, so the two options may come in either order.
    if (o.fast && !o.headless)
        return engine::Result<AppOptions>::Fail("--fast só funciona com --headless");
    return engine::Result<AppOptions>::Ok(o);
}

}  // namespace agente
