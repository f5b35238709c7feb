#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What the board's front makes of a request's head (its request line and
// header fields, up to the blank line) before any of its body is read.
struct HeadVerdict {
    int status = 0;                // 0: go on; else the refusal's status
    std::string message;           // why, for the refusal's JSON
    std::size_t bodyBytes = 0;     // the Content-Length declared
    bool expectsContinue = false;  // the client waits for "100 Continue"
    std::string head;              // the head to pass on: Expect dropped, and Range
                                   // dropped when it asks for more than one range
};

// Checks `head` (ending in "\r\n\r\n"): a body only by Content-Length (one
// value, at most `maxBodyBytes`), none by Transfer-Encoding (411), none
// compressed (415: a compressed body is never inflated by the board).
HeadVerdict CheckHead(std::string_view head, std::size_t maxBodyBytes);
