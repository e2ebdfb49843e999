/*
 * Feeds command texts to the simulated boot loader and checks the kind of each reply, the data it
 * returns and the memory it leaves behind. The helpers build their texts through commandText, so a
 * refusal in the link tables comes from the rules for link, area and block size and not from a
 * malformed text. Each boot loader works on a program and an external memory that the test owns
 * and can read directly. The last test turns to the memory itself when it is kept in a file.
 */
#include "devsim/boot_loader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "devsim/boot_command.h"
#include "tests/support/temp_dir.h"

namespace weaver::devsim {
namespace {

using Kind = BootReply::Kind;

// Builds a command that carries no data; for a read, `count` is the number of bytes wanted.
// header(0, 0x008000, 0x03, 128) gives "00008000030080": two digits of memory type, six of
// address, two of code and four of count.
std::string header(int memoryType, std::uint32_t address, int code, int count) {
    return commandText({static_cast<std::uint8_t>(memoryType),
                        address,
                        static_cast<std::uint8_t>(code),
                        static_cast<std::uint16_t>(count),
                        {}});
}

// The count is taken from the data. Braced initialisers run from left to right, so size() is read
// before the vector is moved away.
std::string write(int memoryType, std::uint32_t address, int code, std::vector<std::uint8_t> data) {
    return commandText({static_cast<std::uint8_t>(memoryType), address,
                        static_cast<std::uint8_t>(code), static_cast<std::uint16_t>(data.size()),
                        std::move(data)});
}

TEST(CommandText, RefusesEverythingButExactUpperCaseFieldsWithTheirXor) {
    // clang-format off
    const std::string good = "00008000020004" "0102F0A0" "53";  // XOR of 01 02 F0 A0 is 53
    // Each entry spoils a valid text in one respect. Neighbouring literals on a line join into one
    // text, so the commas alone separate the entries.
    const std::string refused[] = {
        "0000800003008",                        // shorter than the header
        "000080000300800",                      // one character too many for a read
        "00008000030080\r",                     // a line end is not part of the text
        "0000a000030080",                       // lower-case address
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): fields of one text, joined on purpose
        "00008000020004" "0102f0a0" "53",       // lower-case data
        "00008000020004" "0102F0A0" "52",       // wrong XOR
        "00008000020004" "0102F0A0" "5",        // XOR cut short
        "00008000020004" "0102F0A0",            // no XOR
        "00008000020004" "0102F0A0" "5G",       // XOR not hexadecimal
        "00008000020004" "0102F0A0" "53" "00",  // more data than counted
        "00 08000030080",                       // a blank in the header
    };
    // clang-format on
    ASSERT_TRUE(parseCommandText(good).command);
    for (const std::string& text : refused) {
        const ParsedCommand parsed = parseCommandText(text);
        EXPECT_FALSE(parsed.command) << text;
        // A refusal must also carry a reason.
        EXPECT_FALSE(parsed.refusal.empty()) << text;
    }
    const BootCommand command = *parseCommandText(good).command;
    EXPECT_EQ(command.address, 0x008000u);
    EXPECT_EQ(command.code, kWriteMemory);
    EXPECT_EQ(command.data, (std::vector<std::uint8_t>{0x01, 0x02, 0xF0, 0xA0}));
    // Writing the parsed command out again must give the same text, its XOR included.
    EXPECT_EQ(commandText(command), good);
}

struct LinkCase {
    std::string text;
    Kind expected;
};

// All cases run in order on one boot loader with fresh memories, so writes from earlier rows stay
// in place. Only the reply kinds are compared, and the note explains a mismatch.
void expectReplies(BootLink link, const std::vector<LinkCase>& cases) {
    DeviceMemory program(kProgramMemorySize);
    DeviceMemory external(kExternalMemorySize);
    BootLoader bootLoader(link, program, external);
    for (const LinkCase& c : cases) {
        const BootReply reply = bootLoader.execute(c.text);
        EXPECT_EQ(reply.kind, c.expected) << c.text << ": " << reply.note;
    }
}

// The limits follow from the 128-byte block. Program writes start at 0x008000 and must end before
// 0x078000: 0x077F80 + 0x80 just fits, one address higher does not. External memory ends at
// 0x01FFFF, so 0x01FF80 is its last block. Reads may go up to 0x07FFFF, internal data included.
// Code 0x0B takes its 12 bytes at 0x078100 but neither at 0x068000 nor in external memory.
TEST(BootLoader, UsbTakesOnlyItsCommandsBlockSizesAndAreas) {
    const std::vector<std::uint8_t> block(128, 0x5A);
    // clang-format off
    expectReplies(BootLink::Usb, {
        {write(0, 0x008000, 0x02, block), Kind::Acknowledged},
        {write(0, 0x077F80, 0x02, block), Kind::Acknowledged},  // last block before the internal data
        {write(0, 0x077F81, 0x02, block), Kind::Refused},       // would reach into the internal data
        {write(0, 0x007F80, 0x02, block), Kind::Refused},       // the boot loader's own area
        {write(0, 0x008000, 0x02, std::vector<std::uint8_t>(64, 1)), Kind::Refused},
        {write(0, 0x078000, 0x02, block), Kind::Refused},
        {write(1, 0x01FF80, 0x02, block), Kind::Acknowledged},
        {write(1, 0x01FF81, 0x02, block), Kind::Refused},
        {write(0, 0x078100, 0x0B, std::vector<std::uint8_t>(12, 1)), Kind::Acknowledged},
        {write(0, 0x068000, 0x0B, std::vector<std::uint8_t>(12, 1)), Kind::Refused},
        {write(1, 0x000000, 0x0B, std::vector<std::uint8_t>(12, 1)), Kind::Refused},
        {header(0, 0x07FF80, 0x03, 128), Kind::Data},
        {header(0, 0x07FF81, 0x03, 128), Kind::Refused},
        {header(0, 0x008000, 0x03, 64), Kind::Refused},
        {header(1, 0x010000, 0x03, 128), Kind::Data},
        {header(1, 0x000000, 0x04, 0), Kind::Acknowledged},
        {header(0, 0x000000, 0x04, 0), Kind::Refused},
        {header(0, 0x000000, 0x50, 0), Kind::Refused},  // the CAN link's query
        {header(0, 0x000000, 0x07, 0), Kind::Refused},
        {header(2, 0x008000, 0x03, 128), Kind::Refused},
        {header(0, 0x000100, 0x41, 0), Kind::Refused},
        {header(0, 0x000000, 0x41, 0), Kind::Leaving},
    });
    // clang-format on
}

// A read needs a count above zero, at most 64 and in whole frames of 8 bytes, so 16 and 64 pass
// while 0, 6 and 68 do not. Writes may be shorter but not longer than 64 bytes. External memory is
// refused on this link for writing and erasing, whereas the 0x50 query that USB refuses is
// answered here.
TEST(BootLoader, CanTakesProgramMemoryInBlocksOfUpTo64BytesAndReadsInWholeFrames) {
    // clang-format off
    expectReplies(BootLink::Can, {
        {header(0, 0x000000, 0x50, 0), Kind::InBoot},
        {header(0, 0x068000, 0x03, 64), Kind::Data},
        {header(0, 0x078000, 0x03, 16), Kind::Data},
        {header(0, 0x068000, 0x03, 6), Kind::Refused},
        {header(0, 0x068000, 0x03, 68), Kind::Refused},
        {header(0, 0x068000, 0x03, 0), Kind::Refused},
        {write(0, 0x068000, 0x02, std::vector<std::uint8_t>(64, 7)), Kind::Acknowledged},
        {write(0, 0x068000, 0x02, std::vector<std::uint8_t>(16, 7)), Kind::Acknowledged},
        {write(0, 0x068000, 0x02, std::vector<std::uint8_t>(65, 7)), Kind::Refused},
        {write(0, 0x078000, 0x0B, {0x00, 0x04, 0x05, 0x10}), Kind::Acknowledged},
        {write(1, 0x000000, 0x02, std::vector<std::uint8_t>(64, 7)), Kind::Refused},
        {header(1, 0x000000, 0x04, 0), Kind::Refused},
        {header(0, 0x000000, 0x41, 0), Kind::Leaving},
    });
    // clang-format on
}

TEST(BootLoader, WritesLandAtTheirAddressesAndReadsReturnThem) {
    DeviceMemory program(kProgramMemorySize);
    DeviceMemory external(kExternalMemorySize);
    BootLoader bootLoader(BootLink::Can, program, external);
    const std::vector<std::uint8_t> record = {0x00, 0x80, 0x00, 0x00, 0x2C, 0x81,
                                              0x00, 0x00, 0x11, 0x22, 0x33, 0x44};
    ASSERT_EQ(bootLoader.execute(write(0, 0x078100, 0x0B, record)).kind, Kind::Acknowledged);
    EXPECT_EQ(program.read(0x078100, 12), record);
    // The bytes just before and just after the twelve written ones, at 0x0780FF and 0x078100 + 12,
    // must still be erased.
    EXPECT_EQ(program.read(0x0780FF, 1), std::vector<std::uint8_t>{0xFF});
    EXPECT_EQ(program.read(0x07810C, 1), std::vector<std::uint8_t>{0xFF});
    // Twelve bytes are not a whole number of frames, so the read asks for 16 and the last four
    // come back as 0xFF.
    EXPECT_EQ(bootLoader.execute(header(0, 0x078100, 0x03, 16)).data,
              (std::vector<std::uint8_t>{0x00, 0x80, 0x00, 0x00, 0x2C, 0x81, 0x00, 0x00, 0x11, 0x22,
                                         0x33, 0x44, 0xFF, 0xFF, 0xFF, 0xFF}));
    // A refused write leaves the memory as it was.
    std::string wrongXor = write(0, 0x068000, 0x02, {1, 2, 3, 4});
    // Swaps the last digit for one that surely differs. The XOR of 1, 2, 3 and 4 is 04, so the
    // text now ends in 00.
    wrongXor.back() = wrongXor.back() == '0' ? '1' : '0';
    EXPECT_EQ(bootLoader.execute(wrongXor).kind, Kind::Refused);
    // Nothing was written at this address before, so 0xFF shows that the refused data did not
    // land.
    EXPECT_EQ(program.read(0x068000, 4), std::vector<std::uint8_t>(4, 0xFF));
}

TEST(BootLoader, AStuckByteKeepsItsValueWhileTheRestOfTheWriteLands) {
    DeviceMemory program(kProgramMemorySize);
    DeviceMemory external(kExternalMemorySize);
    // The last argument is the address of the byte that cannot change.
    BootLoader bootLoader(BootLink::Can, program, external, 0x008002);
    // The write covers 0x008000 to 0x008003, so its third byte meets the stuck one. The reply is
    // still an acknowledgement; only reading back shows the difference.
    ASSERT_EQ(bootLoader.execute(write(0, 0x008000, 0x02, {1, 2, 3, 4})).kind, Kind::Acknowledged);
    EXPECT_EQ(program.read(0x008000, 4), (std::vector<std::uint8_t>{1, 2, 0xFF, 4}));
    // This block starts behind the stuck address and must land completely.
    ASSERT_EQ(bootLoader.execute(write(0, 0x008004, 0x02, {5, 6, 7, 8})).kind, Kind::Acknowledged);
    EXPECT_EQ(program.read(0x008004, 4), (std::vector<std::uint8_t>{5, 6, 7, 8}));
}

TEST(BootLoader, ErasingExternalMemoryLeavesProgramMemoryAlone) {
    DeviceMemory program(kProgramMemorySize);
    DeviceMemory external(kExternalMemorySize);
    BootLoader bootLoader(BootLink::Usb, program, external);
    // Both memories are filled with zeros, so that an erased byte, 0xFF, can be told from a
    // written one.
    ASSERT_EQ(bootLoader.execute(write(1, 0x010000, 0x02, std::vector<std::uint8_t>(128, 0))).kind,
              Kind::Acknowledged);
    ASSERT_EQ(bootLoader.execute(write(0, 0x008000, 0x02, std::vector<std::uint8_t>(128, 0))).kind,
              Kind::Acknowledged);
    // The erase names memory type 1 with address and count zero, and clears what was written at
    // 0x010000 too.
    ASSERT_EQ(bootLoader.execute(header(1, 0, 0x04, 0)).kind, Kind::Acknowledged);
    EXPECT_EQ(external.read(0x010000, 128), std::vector<std::uint8_t>(128, 0xFF));
    EXPECT_EQ(program.read(0x008000, 128), std::vector<std::uint8_t>(128, 0x00));
}

TEST(DeviceMemory, FileIsCreatedErasedKeepsEveryWriteAtOnceAndMustHaveTheRightSize) {
    testing::TempDir folder;
    const auto file = folder / "memory.bin";
    {
        // The inner scope closes this memory before the same file is opened again below.
        DeviceMemory memory(kProgramMemorySize, file);
        EXPECT_EQ(testing::readFile(file), std::string(kProgramMemorySize, '\xFF'));
        ASSERT_TRUE(storeProtectionCode(memory, 0x00040510));
        const std::string content = testing::readFile(file);  // while the memory is still open
        // The code is stored with its high byte first at 0x078000, and the byte behind it stays
        // erased. The length 5 is needed because the literal starts with a zero byte, which would
        // otherwise end the text.
        EXPECT_EQ(content.substr(0x078000, 5), std::string("\x00\x04\x05\x10\xFF", 5));
    }
    DeviceMemory reopened(kProgramMemorySize, file);
    // Opening an existing file must keep its content instead of erasing it again.
    EXPECT_EQ(reopened.read(0x078000, 4), (std::vector<std::uint8_t>{0x00, 0x04, 0x05, 0x10}));

    // A file of 1000 bytes is refused, neither filled up nor replaced.
    testing::writeFile(folder / "short.bin", std::string(1000, '\0'));
    EXPECT_THROW(DeviceMemory(kProgramMemorySize, folder / "short.bin"), std::runtime_error);
    // The parent folder does not exist and is not created, so the file cannot be made.
    EXPECT_THROW(DeviceMemory(kProgramMemorySize, folder / "missing" / "memory.bin"),
                 std::runtime_error);
}

}  // namespace
}  // namespace weaver::devsim
