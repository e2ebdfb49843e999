// weaver-compile --describe: any file may be named as the image.
#include <cstdint>
#include <span>

#include "configurator/compiler/image_description.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    weaver::DescribeVariant0Image(std::span<const std::uint8_t>(data, size));
    return 0;
}
