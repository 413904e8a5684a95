/*
 * Turns the command line into checked options or a one-line error, and works out the data folder.
 * Parse first collects the raw text of each option, so that an absent option differs from an empty
 * one, then checks them in turn and returns at the first fault. The options are set in the result
 * only at the very end, so a caller that finds them there knows that every check passed. Help and
 * version are merely recorded for the caller to act on.
 */
#include "server/ServerOptions.hpp"

#include <charconv>
#include <cstdlib>

#include <CLI/CLI.hpp>

#include "cluster/ClusterKeys.hpp"
#include "cluster/RedisUrl.hpp"

namespace server {
namespace {

// Reads a whole number that fills the entire string: "12x" fails because reading stops before the
// end, and a value too big for T fails in from_chars. Signs are refused up front, "007" gives 7. A
// number outside lo to hi has already been written to out, so the caller must drop out on false.
template <class T>
bool Whole(const std::string& s, T& out, T lo, T hi) {
    if (s.empty() || s.front() == '+' || s.front() == '-') return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= lo && out <= hi;
}

// A URL clients are sent to: a scheme they can open, then printable characters that need no quoting.
bool PublicUrl(const std::string& s) {
    bool scheme = false;
    for (const char* p : {"http://", "https://", "ws://", "wss://"}) scheme = scheme || s.rfind(p, 0) == 0;
    if (!scheme || s.size() > 200) return false;
    // Bytes outside ASCII fail whether char is signed or not: they are either below the space or
    // above '~'.
    for (char c : s)
        if (c <= ' ' || c > '~' || c == '"' || c == '\\' || c == '<' || c == '>') return false;
    return true;
}

}  // namespace

// The defaults in this text are typed by hand and must change together with those in
// ServerOptions.
std::string ServerOptions::Usage() {
    return "Usage: ludo-server [--listen HOST:PORT] [--data-dir DIR] [--web DIR] [--origin ORIGIN]...\n"
           "                   [--rooms-per-minute N] [--intents-per-second N] [--connections-per-address N]\n"
           "                   [--tls-cert FILE --tls-key FILE] [--redis URL --node-id ID --public-url URL]\n"
           "                   [--help] [--version]\n"
           "\n"
           "  --listen HOST:PORT   where to listen (default 127.0.0.1:7777; 0.0.0.0 opens it to the network)\n"
           "  --data-dir DIR       the rooms' journal and finished records (default: the game's data folder/server)\n"
           "  --web DIR            also serve the browser build's files from DIR\n"
           "  --origin ORIGIN      only pages from ORIGIN (e.g. https://example.org) may open /play; repeatable\n"
           "  --rooms-per-minute N rooms one address may make a minute (default 30)\n"
           "  --intents-per-second N  messages a connection may send a second (default 20)\n"
           "  --connections-per-address N  connections one address may hold (default 256)\n"
           "  --tls-cert FILE, --tls-key FILE  TLS (PEM) for a server reached without a proxy: https and wss\n"
           "  --redis URL          one node of a cluster: rooms shared through Redis at URL (redis://HOST:PORT)\n"
           "  --node-id ID         this node's name in the cluster (letters, digits, - and _)\n"
           "  --public-url URL     where clients reach this node (e.g. ws://10.0.0.2:7777), for redirects\n"
           "  --help, --version    print this or the version\n";
}

ParsedServerOptions ServerOptions::Parse(int argc, const char* const* argv) {
    ParsedServerOptions out;
    ServerOptions o;
    CLI::App cli;
    // Drops CLI11's built-in help flag, which would end parsing with an exception, so that --help
    // can be an ordinary flag. Allowing extras leaves unknown arguments in remaining(), where they
    // get this program's own message.
    cli.set_help_flag();
    cli.allow_extras();
    std::optional<std::string> listen, dataDir, web, rooms, intents, perAddress, cert, key, redis, nodeId, publicUrl;
    std::vector<std::string> origins;
    cli.add_flag("-h,--help", o.help)->disable_flag_override();
    cli.add_flag("--version", o.version)->disable_flag_override();
    // Each callback keeps a reference to its optional, so those variables must live until
    // cli.parse has run.
    auto text = [&](const char* name, std::optional<std::string>& v) {
        cli.add_option_function<std::string>(name, [&v](const std::string& s) { v = s; });
    };
    text("--listen", listen);
    text("--data-dir", dataDir);
    text("--web", web);
    text("--rooms-per-minute", rooms);
    text("--intents-per-second", intents);
    text("--tls-cert", cert);
    text("--tls-key", key);
    text("--connections-per-address", perAddress);
    text("--redis", redis);
    text("--node-id", nodeId);
    text("--public-url", publicUrl);
    // One value for each --origin, repeated as needed: in "--origin A B" the B is left over and
    // reported as unexpected, instead of being taken as a second origin.
    cli.add_option("--origin", origins)->allow_extra_args(false)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        out.error = e.what();
        return out;
    }
    if (const auto extra = cli.remaining(); !extra.empty()) {
        out.error =
            (extra.front().rfind('-', 0) == 0 ? "unknown option '" : "unexpected argument '") + extra.front() + "'";
        return out;
    }
    if (listen) {
        // Splitting at the last colon lets an IPv6 address through: "[::1]:8080" gives port 8080
        // and host "[::1]", whose brackets are then removed. ":80" is refused for its empty host,
        // and port 0 is accepted.
        const size_t colon = listen->rfind(':');
        uint16_t port = 0;
        if (colon == std::string::npos || colon == 0 ||
            !Whole(listen->substr(colon + 1), port, uint16_t{0}, uint16_t{65535})) {
            out.error = "--listen: '" + *listen + "' is not HOST:PORT, e.g. 127.0.0.1:7777";
            return out;
        }
        o.host = listen->substr(0, colon);
        if (o.host.size() > 2 && o.host.front() == '[' && o.host.back() == ']')
            o.host = o.host.substr(1, o.host.size() - 2);
        o.port = port;
    }
    // Whole writes straight into o; that is harmless on failure because o is then thrown away.
    if (rooms && !Whole(*rooms, o.roomsPerMinute, 1, 1'000'000)) {
        out.error = "--rooms-per-minute: '" + *rooms + "' is not a whole number from 1 to 1000000";
        return out;
    }
    if (intents && !Whole(*intents, o.intentsPerSecond, 1, 1'000'000)) {
        out.error = "--intents-per-second: '" + *intents + "' is not a whole number from 1 to 1000000";
        return out;
    }
    if (perAddress && !Whole(*perAddress, o.connectionsPerAddress, size_t{1}, size_t{1'000'000})) {
        out.error = "--connections-per-address: '" + *perAddress + "' is not a whole number from 1 to 1000000";
        return out;
    }
    for (const auto& [name, value, into] :
         {std::tuple{"--data-dir", &dataDir, &o.dataDir}, std::tuple{"--web", &web, &o.webDir}}) {
        if (!*value) continue;
        // A value starting with "--" is treated as a forgotten folder name; a folder really called
        // that can be given as "./--name".
        if ((*value)->empty() || (*value)->rfind("--", 0) == 0) {
            out.error = std::string(name) + " needs a folder";
            return out;
        }
        *into = **value;
    }
    // True when exactly one of the two was given.
    if (cert.has_value() != key.has_value()) {
        out.error = "TLS needs both --tls-cert FILE and --tls-key FILE";
        return out;
    }
    for (const auto& [name, value, into] :
         {std::tuple{"--tls-cert", &cert, &o.tlsCert}, std::tuple{"--tls-key", &key, &o.tlsKey}}) {
        if (!*value) continue;
        if ((*value)->empty() || !std::filesystem::is_regular_file(**value)) {
            out.error = std::string(name) + ": '" + **value + "' is not a file";
            return out;
        }
        *into = **value;
    }
    // The web folder must already exist; the data folder is not tested here.
    if (!o.webDir.empty() && !std::filesystem::is_directory(o.webDir)) {
        out.error = "--web: '" + o.webDir.string() + "' is not a folder";
        return out;
    }
    // Giving any of the three asks for a cluster node, and then all three are required.
    if (redis || nodeId || publicUrl) {
        std::string why;
        if (!redis || !nodeId || !publicUrl) {
            out.error = "--redis, --node-id and --public-url go together";
            return out;
        }
        // Only tests the URL. The text itself is stored, and ServerApp parses it again.
        if (!cluster::RedisUrl::Parse(*redis, &why)) {
            out.error = "--redis: " + why;
            return out;
        }
        if (!cluster::ValidNodeId(*nodeId)) {
            out.error = "--node-id: '" + *nodeId + "' is not 1 to 32 letters, digits, - or _";
            return out;
        }
        if (!PublicUrl(*publicUrl)) {
            out.error = "--public-url: not an http, https, ws or wss URL without spaces or quotes";
            return out;
        }
        o.redis = *redis;
        o.nodeId = *nodeId;
        o.publicUrl = *publicUrl;
    }
    // Origins are passed on as typed, with no check here.
    o.origins = origins;
    out.options = std::move(o);
    return out;
}

// The first source that applies wins, and an empty variable counts as unset. XDG_DATA_HOME must be
// an absolute path, else HOME is tried. With only HOME=/home/u the result is
// /home/u/.local/share/ludo/server; a folder from --data-dir is returned as it is, without
// "server" added.
std::filesystem::path ServerOptions::DataFolder() const {
    if (!dataDir.empty()) return dataDir;
    std::filesystem::path base;
    if (const char* d = std::getenv("LUDO_DATA_DIR"); d && *d)
        base = d;
    else if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/')
        base = std::filesystem::path(x) / "ludo";
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = std::filesystem::path(h) / ".local/share/ludo";
    else
        base = ".";
    return base / "server";
}

}  // namespace server
