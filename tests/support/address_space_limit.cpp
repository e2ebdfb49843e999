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

std::size_t currentAddressSpace() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

int exitStatusWithinAddressSpace(std::size_t headroom, const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
#ifndef WEAVER_UNDER_SANITIZER
        const rlim_t most = currentAddressSpace() + headroom;
        const rlimit limit{most, most};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(125);
#else
        (void)headroom;
#endif
        _exit(body());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace weaver::testing
