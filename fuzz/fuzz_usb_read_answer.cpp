// What the device's serial boot loader sends back for a read or a write.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "usb_updater/serial_framing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view answer(reinterpret_cast<const char*>(data), size);
    const weaver::usb::ReadAnswer read = weaver::usb::parseReadAnswer(answer);
    if (read.count > weaver::usb::kBlockSize) std::abort();
    weaver::usb::isAcknowledgement(answer);
    return 0;
}
