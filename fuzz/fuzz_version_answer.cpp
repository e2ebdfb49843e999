// The version service's answer: whatever a server (or something posing as one) sends.
#include <cstdint>
#include <string_view>

#include "configurator/shell/http_message.h"
#include "configurator/shell/software_version.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view response(reinterpret_cast<const char*>(data), size);
    if (const auto body = weaver::successfulBody(response)) {
        weaver::isNewerVersion(*body, "1.101");
    }
    weaver::Conv_Version(response);
    return 0;
}
