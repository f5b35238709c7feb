#pragma once

#include <httplib.h>

#include "board/http/rate_limit.h"
#include "board/store/store.h"
#include "board/verify/pool.h"

// The largest request body the board reads.
constexpr std::size_t kMaxBodyBytes = 256u << 10;
// The most entries one GET /api/scores lists.
constexpr int kMaxScoresListed = 100;

// Adds the board's JSON API to `server`:
//   POST /api/runs            a recording and a name in; replayed, kept, ranked
//   GET  /api/scores          the best runs (limit, seed, day)
//   GET  /api/runs/ID         one run
//   GET  /api/runs/ID/keys    its recording, as text
//   GET  /api/daily           today's seed
// with every refusal a JSON {"error": ...} and its status. `behindProxy`:
// the rate limit counts by the address a proxy forwards (client_address.h).
// A wrong method is answered 405 on the API's paths, and on every other path
// when `servesFiles` (the page's files, GET and HEAD).
void InstallApi(httplib::Server& server, Store& store, VerifierPool& verifiers,
                RateLimit& rateLimit, bool behindProxy, bool servesFiles);
