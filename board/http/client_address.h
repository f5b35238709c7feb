#pragma once

#include <httplib.h>

#include <string>

// The address a request came from, for the rate limit. Behind a proxy every
// request comes from the proxy: with `behindProxy` the address is the last
// one in X-Forwarded-For, the one the proxy itself added (what came before
// it is the client's to write, and is not believed). Without the header, or
// not behind a proxy, it is the connection's own peer.
std::string ClientAddress(const httplib::Request& req, bool behindProxy);
