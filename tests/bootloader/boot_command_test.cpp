/*
 * Fixes the text of a boot command: two digits for the memory, six for the address, two for the
 * command code and four for the byte count, all in upper-case hex. A write adds its data and one
 * check byte. Reading a digit back follows the same upper-case rule.
 */
#include "bootloader/boot_command.h"

#include <gtest/gtest.h>

#include <vector>

namespace weaver::boot {
namespace {

// Both links carry exactly these texts; only their framing differs.
TEST(BootCommand, HeaderAndWriteTexts) {
    EXPECT_EQ(headerText(kProgramMemory, 0, BootCommandCode::IsInBoot, 0), "00000000500000");
    EXPECT_EQ(headerText(kProgramMemory, 0, BootCommandCode::GoToApplication, 0), "00000000410000");
    EXPECT_EQ(headerText(kExternalMemory, 0x01FF80, BootCommandCode::ReadMemory, 128),
              "0101FF80030080");
    EXPECT_EQ(headerText(kProgramMemory, 0x1078000, BootCommandCode::ReadMemory, 16),
              "00078000030010")
        << "the address has six digits";
    // The last two digits are the exclusive or of the data bytes: 0A^0B^0C^0D = 00 here, and FF^01
    // = FE below, where a plain sum would end in 00.
    const std::vector<std::uint8_t> data = {0x0A, 0x0B, 0x0C, 0x0D};
    EXPECT_EQ(writeText(kProgramMemory, 0x078000, BootCommandCode::WriteInternalData, data),
              "000780000B00040A0B0C0D00");
    EXPECT_EQ(writeText(kProgramMemory, 0x068000, BootCommandCode::WriteMemory,
                        std::vector<std::uint8_t>{0xFF, 0x01}),
              "00068000020002FF01FE");
}

TEST(BootCommand, OnlyUpperCaseDigitsAreDigits) {
    EXPECT_EQ(hexDigitValue('0'), 0);
    EXPECT_EQ(hexDigitValue('9'), 9);
    EXPECT_EQ(hexDigitValue('F'), 15);
    EXPECT_FALSE(hexDigitValue('f'));
    EXPECT_FALSE(hexDigitValue('G'));
    EXPECT_FALSE(hexDigitValue('\r'));
}

}  // namespace
}  // namespace weaver::boot
