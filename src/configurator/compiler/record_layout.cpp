#include "configurator/compiler/record_layout.h"

#include "configurator/compiler/image_table.h"

namespace weaver {

void showDecimal(std::ostream& out, const char* name, std::uint32_t value) {
    out << name << " " << value;
}

std::uint32_t byteSum(std::span<const std::uint8_t> bytes) {
    std::uint32_t sum = 0;
    for (std::uint8_t byte : bytes) sum += byte;
    return sum;
}

}  // namespace weaver
