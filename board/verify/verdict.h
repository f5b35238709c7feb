#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

// What one replay of one recording found: plain data, the same on both
// sides of a worker's pipe.
struct Verdict {
    bool ok = false;
    int yen = 0;             // the money the first round ended with
    std::string ending;      // "good" or "bad"
    long passes = 0;         // the pass in which the ending scene began
    std::uint32_t seed = 0;  // the seed the run was played with
    std::string version;     // the game's version that replayed it
    std::string digest;      // SHA-256 (hex) of the seed and the state trace of every pass played
    std::string message;     // why it was refused, when not ok
};

inline void to_json(nlohmann::json& j, const Verdict& v) {
    j = nlohmann::json{{"ok", v.ok},         {"yen", v.yen},        {"ending", v.ending},
                       {"passes", v.passes}, {"seed", v.seed},      {"version", v.version},
                       {"digest", v.digest}, {"message", v.message}};
}

inline void from_json(const nlohmann::json& j, Verdict& v) {
    j.at("ok").get_to(v.ok);
    j.at("yen").get_to(v.yen);
    j.at("ending").get_to(v.ending);
    j.at("passes").get_to(v.passes);
    j.at("seed").get_to(v.seed);
    j.at("version").get_to(v.version);
    j.at("digest").get_to(v.digest);
    j.at("message").get_to(v.message);
}
