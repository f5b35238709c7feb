// The board's address read with curl's URL parser, and the login name from
// the password database: the Linux side of app/board_address.h.
#include <curl/curl.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "app/board_address.h"

namespace {

using UrlHandle = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

// One part of a parsed address, or "" when it has none.
std::string Part(CURLU* url, CURLUPart which) {
    // curl allocates the text, so it is copied and then released with curl_free; any error, such
    // as a part the address lacks, gives "".
    char* text = nullptr;
    if (curl_url_get(url, which, &text, 0) != CURLUE_OK || text == nullptr) {
        return "";
    }
    std::string part = text;
    curl_free(text);
    return part;
}

}  // namespace

bool BoardRunsAddress(const std::string& url, std::string& runs, std::string& error) {
    // The refusal is worded once and reused by each failure below.
    const std::string refused = NotABoardAddress(url);
    if (!ShortEnough(url, error)) {
        return false;
    }
    // The handle is released by curl_url_cleanup on every return.
    const UrlHandle parsed(curl_url(), &curl_url_cleanup);
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        error = refused;
        return false;
    }
    const std::string scheme = Part(parsed.get(), CURLUPART_SCHEME);
    // All three must hold: an http or https scheme, a host, and "://" in the text itself; any one
    // failing gives the same refusal.
    if ((scheme != "http" && scheme != "https") || Part(parsed.get(), CURLUPART_HOST).empty() ||
        url.find("://") == std::string::npos) {
        error = refused;
        return false;
    }
    std::string path = Part(parsed.get(), CURLUPART_PATH);
    while (!path.empty() && path.back() == '/') {
        path.pop_back();
    }
    path += "/api/runs";
    if (curl_url_set(parsed.get(), CURLUPART_PATH, path.c_str(), 0) != CURLUE_OK ||
        curl_url_set(parsed.get(), CURLUPART_QUERY, nullptr, 0) != CURLUE_OK ||
        curl_url_set(parsed.get(), CURLUPART_FRAGMENT, nullptr, 0) != CURLUE_OK) {
        error = refused;
        return false;
    }
    runs = Part(parsed.get(), CURLUPART_URL);
    return !runs.empty();
}

std::string DefaultBoardName() {
    std::string login;
    // The password entry for the effective user comes first, and LOGNAME only when that is
    // missing; with neither, the login stays "" and the name becomes "player".
    if (const passwd* user = getpwuid(geteuid()); user != nullptr && user->pw_name != nullptr) {
        login = user->pw_name;
    } else if (const char* named = std::getenv("LOGNAME"); named != nullptr) {
        login = named;
    }
    return BoardNameFromLogin(login);
}
