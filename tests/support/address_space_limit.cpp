/*
 * Runs a function in a forked child, capped before it starts, and reduces the way the child ended
 * to one number for the parent.
 */
#include "tests/support/address_space_limit.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define WEAVER_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define WEAVER_UNDER_SANITIZER 1
#endif
#endif

namespace weaver::testing {

namespace {

void limitAddressSpace(std::size_t headroom) {
#ifndef WEAVER_UNDER_SANITIZER
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    // The first number in statm is the current size in pages: 5000 pages of 4096 bytes and a
    // headroom of 1000000 allow 21480000 bytes.
    const rlim_t most = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + headroom;
    const rlimit limit{most, most};
    // If the cap cannot be set, the body does not run at all.
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(125);
#else
    (void)headroom;
#endif
}

}  // namespace

int exitStatusWithinAddressSpace(std::size_t headroom, const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        limitAddressSpace(headroom);
        // _exit skips the exit handlers and stream buffers the child copied from the test process.
        _exit(body());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace weaver::testing
