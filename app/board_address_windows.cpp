// The board's address read with WinHTTP's URL parser, and the login name
// from Windows: the Windows side of app/board_address.h.
#include <windows.h>
// (after windows.h, whose types they use)
#include <lmcons.h>

#include <algorithm>
#include <string>

#include "app/board_address.h"
#include "app/winhttp_url.h"
#include "kit/utf8_path.h"

namespace {

// Whether the port, if the address names one, is written in digits alone,
// as curl reads it on Linux (WinHTTP takes "8a" for 8).
bool PortInDigits(const std::string& url) {
    const std::size_t start = url.find("://") + 3;
    std::string authority = url.substr(start, url.find_first_of("/?#", start) - start);
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos) {
        authority.erase(0, at + 1);
    }
    const bool bracketed = authority.starts_with('[');  // an IPv6 address
    const std::size_t colon = bracketed ? authority.find("]:") : authority.rfind(':');
    if (colon == std::string::npos) {
        return true;
    }
    const std::string port = authority.substr(colon + (bracketed ? 2 : 1));
    return std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool BoardRunsAddress(const std::string& url, std::string& runs, std::string& error) {
    const std::string refused = NotABoardAddress(url);
    if (!ShortEnough(url, error)) {
        return false;
    }
    const std::wstring wide = kit::WideFromUtf8(url);
    URL_COMPONENTS parts;
    if (url.find("://") == std::string::npos || wide.find(L' ') != std::wstring::npos ||
        !PortInDigits(url) || !CrackUrl(wide, parts) ||
        (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) ||
        parts.dwHostNameLength == 0) {
        error = refused;
        return false;
    }
    std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    if (host.find(L':') != std::wstring::npos) {
        host = L"[" + host + L"]";  // an IPv6 address
    }
    std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
    while (!path.empty() && path.back() == L'/') {
        path.pop_back();
    }
    path += L"/api/runs";
    const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    runs = std::string(secure ? "https://" : "http://") + kit::Utf8FromWide(host) + ":" +
           std::to_string(parts.nPort) + kit::Utf8FromWide(path);
    return true;
}

std::string DefaultBoardName() {
    wchar_t name[UNLEN + 1];
    DWORD length = UNLEN + 1;
    std::string login;
    if (GetUserNameW(name, &length) && length > 0) {
        login = kit::Utf8FromWide(std::wstring(name, length - 1));
    }
    return BoardNameFromLogin(login);
}
