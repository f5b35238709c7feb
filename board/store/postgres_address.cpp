/*
 * Works with libpq's connection-string parser. IsPostgresAddress tells a connection string from a
 * file path. BoundedConnectionString parses the string with Parse and writes it back out as
 * key=value pairs, with the board's timeouts and server options added. ShownAddress keeps only a
 * few identifying keywords for messages. Parse turns a string libpq rejects into a one-line
 * StoreError.
 */
#include "board/store/postgres_address.h"

#include <libpq-fe.h>

#include <cctype>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "board/store/store.h"

namespace {

// Seconds a connection attempt may take, and milliseconds a statement.
constexpr const char* kConnectSeconds = "3";
// 5000 ms is 5 s, the server-side statement_timeout sent in the options below.
constexpr const char* kStatementMilliseconds = "5000";

using Options = std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)>;

Options Parse(const std::string& address) {
    char* message = nullptr;
    Options options(PQconninfoParse(address.c_str(), &message), PQconninfoFree);
    if (!options) {
        std::string reason = message != nullptr ? message : "out of memory";
        PQfreemem(message);
        // libpq's error text may end in a newline; trailing whitespace is stripped so the
        // StoreError stays on one line.
        while (!reason.empty() && std::isspace(static_cast<unsigned char>(reason.back()))) {
            reason.pop_back();
        }
        throw StoreError("--database: not a PostgreSQL connection string: " + reason);
    }
    return options;
}

// A value as a key=value connection string quotes it.
std::string Quoted(const std::string& value) {
    std::string quoted = "'";
    for (const char c : value) {
        if (c == '\'' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "'";
}

}  // namespace

bool IsPostgresAddress(const std::string& database) {
    // rfind from position 0 matches only at the start, so this is a prefix test.
    if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0) {
        return true;
    }
    const std::size_t equals = database.find('=');
    if (equals == std::string::npos) {
        return false;
    }
    // Only the text before the first '=' is taken, with trailing spaces dropped: "host = x" gives
    // host, a libpq keyword, while "./host=x" gives ./host, which matches none.
    std::string word = database.substr(0, equals);
    while (!word.empty() && word.back() == ' ') {
        word.pop_back();
    }
    Options defaults(PQconndefaults(), PQconninfoFree);
    for (const PQconninfoOption* option = defaults.get(); option && option->keyword; ++option) {
        if (word == option->keyword) {
            return true;
        }
    }
    return false;
}

std::string BoundedConnectionString(const std::string& address) {
    const Options options = Parse(address);
    std::vector<std::pair<std::string, std::string>> set;
    std::set<std::string> named;
    // The parsed array holds every keyword libpq knows and ends with a null keyword; only entries
    // with a value came from the address.
    for (const PQconninfoOption* option = options.get(); option->keyword; ++option) {
        if (option->val != nullptr) {
            set.emplace_back(option->keyword, option->val);
            named.insert(option->keyword);
        }
    }
    const std::pair<const char*, const char*> bounds[] = {
        {"connect_timeout", kConnectSeconds},
        {"keepalives", "1"},
        {"keepalives_idle", "5"},
        {"keepalives_interval", "2"},
        {"keepalives_count", "3"},
        {"tcp_user_timeout", "10000"},
    };
    for (const auto& [keyword, value] : bounds) {
        // A bound is added only where the address left that keyword unset, so an explicit
        // connect_timeout=30 is kept as written.
        if (named.count(keyword) == 0) {
            set.emplace_back(keyword, value);
        }
    }
    // Server settings: a statement never runs past its bound, and notices
    // (such as a schema step's) stay out of the board's log.
    std::string serverOptions = std::string("-c statement_timeout=") + kStatementMilliseconds +
                                " -c client_min_messages=warning";
    bool merged = false;
    for (auto& [keyword, value] : set) {
        if (keyword == "options") {
            value = serverOptions + " " + value;  // the address's own come last and win
            merged = true;
        }
    }
    if (!merged) {
        set.emplace_back("options", serverOptions);
    }
    std::string bounded;
    for (const auto& [keyword, value] : set) {
        // Pairs come out in this order: the address's own settings, then the added bounds, then
        // options if it was not already set.
        bounded += (bounded.empty() ? "" : " ") + keyword + "=" + Quoted(value);
    }
    return bounded;
}

std::string ShownAddress(const std::string& address) {
    Options options(nullptr, PQconninfoFree);
    try {
        options = Parse(address);
    } catch (const StoreError&) {
        // An unparsable address is shown generically rather than echoed, so a password inside it
        // never reaches a message.
        return "(a PostgreSQL database)";
    }
    std::string shown;
    for (const PQconninfoOption* option = options.get(); option->keyword; ++option) {
        const std::string keyword = option->keyword;
        if (option->val == nullptr || keyword == "password") {
            continue;
        }
        // Only these identifying keywords are shown; every other keyword, password included, is
        // left out.
        if (keyword == "host" || keyword == "hostaddr" || keyword == "port" ||
            keyword == "dbname" || keyword == "user" || keyword == "service") {
            shown += (shown.empty() ? "" : " ") + keyword + "=" + option->val;
        }
    }
    return "postgresql " + shown;
}
