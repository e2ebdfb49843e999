#pragma once

#include <cstddef>
#include <functional>

namespace weaver::testing {

// Runs `body` in a forked child whose address space may grow by at most `headroom` bytes beyond
// what it has at the fork, so that a test shows an input is refused in bounded memory: reading
// it whole would fail there. Returns the child's exit status (body's result), or -1 when a
// signal ended it (an uncaught std::bad_alloc aborts). `body` may exec another program, which
// then gets `headroom` beyond the test's own size. Under a sanitizer, whose shadow memory needs
// far more address space, the child runs without the limit.
int exitStatusWithinAddressSpace(std::size_t headroom, const std::function<int()>& body);

}  // namespace weaver::testing
