// The text the USB-to-CAN adapter prints for the frames it receives. The first byte picks the
// byte count of a read answer; the rest is the collected text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "can_updater/adapter_codec.h"
#include "can_updater/boot_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t count = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    for (const weaver::can::Report& report : weaver::can::scanReports(text)) {
        weaver::can::payloadBytes(report.payload);
    }
    const auto read = weaver::can::readAnswer(text, count);
    if (read && read->size() != count) std::abort();
    weaver::can::writeAcknowledged(text);
    weaver::can::isInBootAnswer(text);
    return 0;
}
