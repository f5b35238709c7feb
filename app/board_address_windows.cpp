// The board's address read with WinHTTP's URL parser, and the login name
// from Windows: the Windows side of app/board_address.h.
#include <windows.h>
// (after windows.h, whose types they use)
#include <lmcons.h>

#include <string>

#include "app/board_address.h"
#include "app/winhttp_url.h"
#include "kit/utf8_path.h"

bool BoardRunsAddress(const std::string& url, std::string& runs, std::string& error) {
    const std::string refused = NotABoardAddress(url);
    if (!ShortEnough(url, error)) {
        return false;
    }
    const std::wstring wide = kit::WideFromUtf8(url);
    URL_COMPONENTS parts;
    if (url.find("://") == std::string::npos || wide.find(L' ') != std::wstring::npos ||
        !CrackUrl(wide, parts) ||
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
