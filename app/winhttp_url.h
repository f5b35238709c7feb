// An address as WinHTTP reads it, for the board's address and its sender
// on Windows.
#pragma once

#include <windows.h>
// (after windows.h, whose types it uses)
#include <winhttp.h>

#include <string>

// Splits `wide` into `parts`, each pointed at in `wide` (not copied): the
// scheme, the host, the port, the path and what follows it.
inline bool CrackUrl(const std::wstring& wide, URL_COMPONENTS& parts) {
    parts = {};
    parts.dwStructSize = sizeof parts;
    parts.dwSchemeLength = static_cast<DWORD>(-1);
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    return WinHttpCrackUrl(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &parts);
}
