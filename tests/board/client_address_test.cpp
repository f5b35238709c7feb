// The address the rate limit counts by, with and without a proxy in front.
#include "board/http/client_address.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct AddressCase {
    std::vector<std::string> forwarded;  // X-Forwarded-For headers, in order
    bool behindProxy;
    const char* address;
};

TEST(ClientAddress, TheProxysLastWordOrThePeer) {
    const AddressCase cases[] = {
        {{}, false, "127.0.0.1"},
        {{"203.0.113.7"}, false, "127.0.0.1"},  // not behind a proxy: not believed
        {{}, true, "127.0.0.1"},
        {{"203.0.113.7"}, true, "203.0.113.7"},
        {{"10.0.0.1, 203.0.113.7"}, true, "203.0.113.7"},  // the client wrote the first
        {{"10.0.0.1,2001:db8::1 "}, true, "2001:db8::1"},
        {{"10.0.0.1", "198.51.100.2"}, true, "198.51.100.2"},
        {{"10.0.0.1, "}, true, "127.0.0.1"},
        {{std::string(100, '1')}, true, "127.0.0.1"},
    };
    for (const AddressCase& each : cases) {
        httplib::Request req;
        req.remote_addr = "127.0.0.1";
        for (const std::string& value : each.forwarded) {
            req.headers.emplace("X-Forwarded-For", value);
        }
        EXPECT_EQ(ClientAddress(req, each.behindProxy), each.address)
            << (each.forwarded.empty() ? "" : each.forwarded.back());
    }
}

}  // namespace
