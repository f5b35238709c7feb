// A running round allocates nothing: every heap allocation of this test
// binary goes through the counting operator new below.
#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/game/game_fixture.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

class AllocationTest : public GameTest {};

// Full pools, the warning running, keys pressed: a few hundred frames of
// Update and Draw after the first one.
TEST_F(AllocationTest, ABusyRoundAllocatesNothing) {
    rec.SetLogging(false);
    game->frame = 3650;  // the last 30 seconds: rich kids every 6 frames, the warning
    game->Update();
    game->Draw();
    for (int i = 0; i < S_Game::kPasserbyCount; ++i) {
        if (!game->passersby[i].active) {
            Place(i, 100.0f + 30 * i, 300.0f + 10 * i, i % 2);
        }
    }
    for (int i = 0; i < S_Game::kCoinCount; ++i) {
        PlaceCoin(i, 50.0f + 2 * i, 800.0f, i % 12).anim = i;
    }

    int warnFrames = 0;
    counting = true;
    for (int f = 0; f < 400; ++f) {
        keyHold[key::Right] = (f / 40) % 2 == 0 ? f + 1 : 0;
        keyHold[key::Left] = (f / 40) % 2 == 1 ? f + 1 : 0;
        keyHold[key::Down] = (f / 25) % 2 == 0 ? f + 1 : 0;
        keyHold[key::Z] = f % 50 < 40 ? f % 50 + 1 : 0;
        game->Update();
        game->Draw();
        warnFrames += game->warnOn ? 1 : 0;
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_GT(warnFrames, 0);
    EXPECT_EQ(ActivePassersby(), 30);
}

}  // namespace
