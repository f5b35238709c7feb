/*
 * Checks a request head line by line and either refuses it with a status and message, or returns
 * its body length, whether it expects 100 Continue, and a rebuilt head to pass on. The request
 * line and most fields are copied as they are. An identity Content-Encoding, an accepted Expect
 * and a Range with several parts are left out. Transfer-Encoding, a bad or conflicting
 * Content-Length, a body over the limit, a folded line and a line without a colon are refused.
 */
#include "board/http/request_head.h"

#include <algorithm>
#include <cctype>

namespace {

// Compares header names and values without regard to ASCII case.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

HeadVerdict Refusal(int status, std::string message) {
    HeadVerdict verdict;
    verdict.status = status;
    verdict.message = std::move(message);
    return verdict;
}

}  // namespace

HeadVerdict CheckHead(std::string_view head, std::size_t maxBodyBytes) {
    HeadVerdict verdict;
    bool lengthSeen = false;
    std::size_t at = head.find("\r\n");
    if (at == std::string_view::npos) {
        return Refusal(400, "malformed request");
    }
    verdict.head.assign(head.substr(0, at + 2));
    at += 2;
    for (;;) {
        const std::size_t end = head.find("\r\n", at);
        if (end == std::string_view::npos) {
            return Refusal(400, "malformed request");
        }
        const std::string_view line = head.substr(at, end - at);
        at = end + 2;
        if (line.empty()) {
            break;
        }
        const std::size_t colon = line.find(':');
        // A line that begins with a space or tab would continue the previous field, and is
        // refused.
        if (colon == std::string_view::npos || colon == 0 || line[0] == ' ' || line[0] == '\t') {
            return Refusal(400, "malformed header field");
        }
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = Trimmed(line.substr(colon + 1));
        if (SameName(name, "Content-Length")) {
            // Twelve digits at most keeps stoull from overflowing; "0012" is read as 12.
            if (value.empty() || value.size() > 12 ||
                !std::all_of(value.begin(), value.end(),
                             [](char c) { return c >= '0' && c <= '9'; })) {
                return Refusal(400, "malformed Content-Length");
            }
            const std::size_t length = std::stoull(std::string(value));
            // Repeating the same length is accepted; only differing lengths are refused.
            if (lengthSeen && length != verdict.bodyBytes) {
                return Refusal(400, "more than one Content-Length");
            }
            lengthSeen = true;
            verdict.bodyBytes = length;
            if (length > maxBodyBytes) {
                return Refusal(413, "the request is larger than " +
                                        std::to_string(maxBodyBytes >> 10) + " KiB");
            }
        } else if (SameName(name, "Transfer-Encoding")) {
            return Refusal(411, "a body must come with its Content-Length");
        } else if (SameName(name, "Content-Encoding")) {
            if (!SameName(value, "identity")) {
                return Refusal(415, "compressed bodies are not taken");
            }
            continue;
        } else if (SameName(name, "Expect")) {
            if (!SameName(value, "100-continue")) {
                return Refusal(417, "only 100-continue is expected");
            }
            verdict.expectsContinue = true;
            continue;
        } else if (SameName(name, "Range") && value.find(',') != std::string_view::npos) {
            continue;  // many ranges of one file: the whole file is sent instead
        }
        verdict.head.append(line);
        verdict.head.append("\r\n");
    }
    verdict.head.append("\r\n");
    return verdict;
}
