/*
 * Picks the address that the rate limit counts by: the peer's own, or, behind a proxy, the last
 * entry of the last X-Forwarded-For header, trimmed. It falls back to the peer when that entry is
 * blank or longer than 64 bytes.
 */
#include "board/http/client_address.h"

namespace {

// An address as long as IPv6's longest text, with room to spare.
constexpr std::size_t kMaxAddressBytes = 64;

}  // namespace

std::string ClientAddress(const httplib::Request& req, bool behindProxy) {
    const char* header = "X-Forwarded-For";
    const std::size_t count = req.get_header_value_count(header);
    if (!behindProxy || count == 0) {
        return req.remote_addr;
    }
    const std::string forwarded = req.get_header_value(header, count - 1);
    const std::size_t comma = forwarded.rfind(',');
    std::string last = comma == std::string::npos ? forwarded : forwarded.substr(comma + 1);
    const std::size_t first = last.find_first_not_of(" \t");
    const std::size_t end = last.find_last_not_of(" \t");
    if (first == std::string::npos || end - first + 1 > kMaxAddressBytes) {
        return req.remote_addr;
    }
    return last.substr(first, end - first + 1);
}
