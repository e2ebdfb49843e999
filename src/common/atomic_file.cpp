#include "common/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>

namespace weaver {

namespace {

std::filesystem::path temporaryBeside(const std::filesystem::path& target) {
    std::random_device seed;
    std::mt19937 generator(seed());
    return target.parent_path() /
           ("." + target.filename().string() + ".tmp" + std::to_string(generator() % 1000000));
}

}  // namespace

std::string writeFileAtomically(const std::filesystem::path& target, std::string_view content) {
    const std::filesystem::path temporary = temporaryBeside(target);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return std::strerror(errno);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.flush();
        if (!out) {
            const std::string reason = std::strerror(errno);
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return reason;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return error.message();
    }
    return {};
}

}  // namespace weaver
