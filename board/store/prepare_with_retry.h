#pragma once

#include <atomic>

#include "board/store/store.h"

// Prepares `store`, trying again while its database is out of reach, with a
// pause that grows from half a second to 15 seconds; each failure is said on
// standard error, at most one line a second. True once prepared; false when
// `stopping` became true first. A StoreError that trying again cannot mend
// (a newer schema) is thrown.
bool PrepareWithRetry(Store& store, const std::atomic<bool>& stopping);
