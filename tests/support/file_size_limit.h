#pragma once

#include <sys/resource.h>

#include <csignal>

namespace weaver::testing {

// Lets no file grow while it lives, so that every write fails (root included).
class FileSizeLimitZero {
public:
    FileSizeLimitZero() {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit none = previous_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FileSizeLimitZero() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimitZero(const FileSizeLimitZero&) = delete;
    FileSizeLimitZero& operator=(const FileSizeLimitZero&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int);
};

}  // namespace weaver::testing
