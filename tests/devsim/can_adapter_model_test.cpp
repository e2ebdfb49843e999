/*
 * Drives the CAN adapter model in-process: command lines go into receive(), and the adapter's
 * output comes back as the return value. Behind the adapter sits a device model that is either in
 * its application or in its boot loader; both share the fixture's memories, fault injector and
 * log. The helpers cut command texts into frame lines, and reports() turns the output back into
 * identifiers and payloads. Frames reach the device only after the adapter's set-up lines, and
 * only at the bit rate the device uses at that moment, so most tests begin with startInBoot().
 */
#include "devsim/can_adapter_model.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "devsim/boot_command.h"
#include "devsim/hex_digits.h"

namespace weaver::devsim {
namespace {

// With an eight-digit identifier and a sixteen-digit field the line is 12 + 8 + 16 + 2 characters
// plus CR LF, 40 in all. Neither argument is checked, so wrong frames can be built with it too.
std::string frameLine(const std::string& identifier, const std::string& field) {
    return "SEND_PACKET=" + identifier + field + "08\r\n";
}

// The three frame lines of the is-in-boot query 00000000500000, as an updater sends them.
const std::string kQueryFrames[] = {
    frameLine("22055000", "3030303030303030"),
    frameLine("22055008", "3030303530303030"),
    frameLine("220559FE", "3034313030303030"),
};
// A data field holds its characters in reversed groups of four: "50000000" is split into "5000"
// and "0000" and travels as 30303035 30303030. The end frame's 3034313030303030 therefore reads
// "01400000", a count of 14 characters.
const std::string kIsInBootQuery = kQueryFrames[0] + kQueryFrames[1] + kQueryFrames[2];
const std::string kEnterBootRequest = frameLine("220559FF", "1340026F66C87F84");
const std::string kPreamble = frameLine("2FFFFFFF", "0000000000000000");

std::string bitRateLine(std::uint32_t bitRate) {
    return "BAUDRATE_CAN=" + upperHex(bitRate, 8) + "\r\n";
}

// Both MAPPA lines need exactly 512 digits after the equals sign, 8 + 504 in the first; a line
// with 510 is among the refused ones further down.
std::string setUpLines(std::uint32_t bitRate) {
    return "DISABLE BIN MODE\r\nDISABLE INFO MESSAGE\r\n" + bitRateLine(bitRate) +
           "ENABLE CAN RXTX\r\n" + "MAPPA29=01000000" + std::string(504, 'F') + "\r\n" +
           "MAPPA11=" + std::string(512, '0') + "\r\n";
}

// A command text cut into data frames and the end frame, "0"-filled, as the updater does.
std::string commandFrames(const std::string& text) {
    std::string lines;
    // Only a text that does not fill its last frame is padded: 144 characters make 18 full frames,
    // while 14 make two, the second with six characters and "00".
    for (std::size_t k = 0; k * 8 < text.size(); ++k) {
        std::string chunk = text.substr(k * 8, 8);
        chunk.resize(8, '0');
        // Identifiers rise by 8 from frame to frame: 22055000, 22055008, 22055010.
        lines += frameLine(upperHex(0x22055000 + 8 * static_cast<std::uint32_t>(k), 8),
                           dataField(textPayload(chunk)));
    }
    // The count is that of the text before filling, written as hundreds, tens and ones: 144 gives
    // "14400000". The hundreds are a single hexadecimal digit, so 1050 characters would give
    // "A5000000".
    const std::string end = upperHex(static_cast<std::uint32_t>(text.size()) / 100, 1) +
                            std::to_string(text.size() % 100 / 10) +
                            std::to_string(text.size() % 10) + "00000";
    return lines + frameLine("220559FE", dataField(textPayload(end)));
}

struct Report {
    std::string identifier;
    std::string payload;  // as characters
};

// Cuts an adapter's output into report lines, checking each is exactly "PR=" id " " field CR LF.
std::vector<Report> reports(const std::string& output) {
    std::vector<Report> found;
    std::size_t at = 0;
    while (at < output.size()) {
        // A report line is 30 characters: 3 for "PR=", 8 for the identifier, a space, 16 field
        // digits and CR LF. Because the cut is by width and not by searching, one stray character
        // shifts everything after it and fails the checks.
        const std::string line = output.substr(at, 30);
        EXPECT_EQ(line.substr(0, 3), "PR=");
        EXPECT_EQ(line.substr(11, 1), " ");
        EXPECT_EQ(line.substr(28), "\r\n");
        const auto payload = parseDataField(line.substr(12, 16));
        EXPECT_TRUE(payload) << line;
        // A failed EXPECT does not leave the function, so the loop has to stop here before the
        // empty payload is dereferenced.
        if (!payload) break;
        found.push_back({line.substr(3, 8), payloadText(*payload)});
        at += 30;
    }
    return found;
}

// The declaration order matters: the boot loader is built on the two memories, the device on the
// boot loader and the injector, and the adapter on the device. Destruction runs the other way, so
// nothing outlives what it was built on.
class CanBus : public ::testing::Test {
protected:
    CanBus() { storeProtectionCode(program, 0x00040510); }

    // Builds injector, device and adapter in that order, since each takes the ones before it. A
    // second call replaces all three, while the memories, the boot loader and the log carry over
    // from the first.
    CanAdapterModel& start(FaultOptions options = {}, bool inBoot = false,
                           std::uint32_t applicationRate = 250000) {
        const EventLog keep = [this](const std::string& line) { log.push_back(line); };
        faults.emplace(options, keep);
        device.emplace(bootLoader, *faults, keep, applicationRate, inBoot);
        adapter.emplace(*device, *faults, keep);
        return *adapter;
    }
    // An adapter set up at 1,000,000 bit/s with the device in its boot loader.
    CanAdapterModel& startInBoot(FaultOptions options = {}) {
        CanAdapterModel& can = start(options, true);
        EXPECT_EQ(can.receive(setUpLines(1000000)), "");
        return can;
    }

    DeviceMemory program{kProgramMemorySize};
    DeviceMemory external{kExternalMemorySize};
    BootLoader bootLoader{BootLink::Can, program, external};
    std::optional<FaultInjector> faults;
    std::optional<CanDeviceModel> device;
    std::optional<CanAdapterModel> adapter;
    std::vector<std::string> log;
};

TEST_F(CanBus, IsInBootQueryGetsTwoReportLinesFromTheBootService) {
    CanAdapterModel& can = startInBoot();
    std::string output;
    for (const std::string& line : kQueryFrames) output += can.receive(line);
    const std::vector<Report> answer = reports(output);
    ASSERT_EQ(answer.size(), 2u);
    EXPECT_EQ(answer[0].identifier, "220559FF");
    EXPECT_EQ(answer[1].identifier, "220559FF");
}

TEST_F(CanBus, ApplicationEntersBootOnlyOnTheRequestAtItsOwnBitRate) {
    CanAdapterModel& can = start();
    EXPECT_EQ(can.receive(kEnterBootRequest), "");  // the adapter is not set up: nothing on the bus
    EXPECT_FALSE(device->inBootLoader());
    // The application listens at 250,000 bit/s here, so a correct request sent at 500,000 changes
    // nothing.
    EXPECT_EQ(
        can.receive(setUpLines(500000) + kPreamble + kPreamble + kPreamble + kEnterBootRequest),
        "");
    EXPECT_FALSE(device->inBootLoader());
    // The rate is right this time, but the last digit of the field is 9 where the request has 8.
    EXPECT_EQ(can.receive(bitRateLine(250000) + frameLine("220559FF", "13C94B1C2798F16F")), "");
    EXPECT_FALSE(device->inBootLoader());
    EXPECT_EQ(can.receive(bitRateLine(1000000) + kIsInBootQuery),
              "");  // the application never answers

    // Only the rate line is repeated; the rest of the set-up still holds from the earlier lines.
    // One preamble is enough.
    EXPECT_EQ(can.receive(bitRateLine(250000) + kPreamble + kEnterBootRequest), "");
    EXPECT_TRUE(device->inBootLoader());
    EXPECT_EQ(can.receive(kIsInBootQuery), "");  // the boot loader talks at 1,000,000 bit/s only
    EXPECT_EQ(reports(can.receive(bitRateLine(1000000) + kIsInBootQuery)).size(), 2u);
}

TEST_F(CanBus, ReadAnswersWithNOverFourFramesOfFourBytesEach) {
    CanAdapterModel& can = startInBoot();
    std::vector<std::uint8_t> bytes(64);
    for (int i = 0; i < 64; ++i) bytes[i] = static_cast<std::uint8_t>(0xC0 + i);
    program.write(0x068000, bytes);
    // The header is 00, address 068000, command 03 and length 0040. Those 64 bytes become 128 hex
    // digits, and at eight characters a frame that makes 16 frames.
    const std::vector<Report> answer = reports(can.receive(commandFrames("00068000030040")));
    ASSERT_EQ(answer.size(), 16u);
    std::string digits;
    for (const Report& frame : answer) {
        EXPECT_EQ(frame.identifier, "220559FF");
        digits += frame.payload;
    }
    std::string expected;
    for (std::uint8_t byte : bytes) expected += upperHex(byte, 2);
    // The comparison covers every frame, so it also shows that no checksum digits follow the data.
    EXPECT_EQ(digits, expected);

    // Length 0010 is 16 bytes, or 32 digits in four frames. The first four bytes are the code that
    // the fixture's constructor stored.
    const std::vector<Report> protection = reports(can.receive(commandFrames("00078000030010")));
    ASSERT_EQ(protection.size(), 4u);
    EXPECT_EQ(protection[0].payload, "00040510");
}

TEST_F(CanBus, WritesAreAcknowledgedWithOneOkFrameAndLandInMemory) {
    CanAdapterModel& can = startInBoot();
    BootCommand block{0, 0x008000, kWriteMemory, 64, {}};
    for (int i = 0; i < 64; ++i) block.data.push_back(static_cast<std::uint8_t>(i * 3));
    const std::string text = commandText(block);
    // 14 header characters, 128 data digits and 2 XOR digits; they travel as 18 data frames and
    // the end frame "14400000".
    ASSERT_EQ(text.size(), 144u);
    const std::vector<Report> answer = reports(can.receive(commandFrames(text)));
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].identifier, "220559FF");
    // The frame carries eight characters, and only the first four are compared here.
    EXPECT_EQ(answer[0].payload.substr(0, 4), "O.K.");
    EXPECT_EQ(program.read(0x008000, 64), block.data);

    const std::vector<std::uint8_t> record = {0x00, 0x80, 0x00, 0x00, 0x64, 0x80,
                                              0x00, 0x00, 0x10, 0x27, 0x00, 0x00};
    const std::string recordText = commandText({0, 0x078100, kWriteInternalData, 12, record});
    EXPECT_EQ(reports(can.receive(commandFrames(recordText)))[0].payload.substr(0, 4), "O.K.");
    EXPECT_EQ(program.read(0x078100, 12), record);
    const std::string protectionText =
        commandText({0, 0x078000, kWriteInternalData, 4, {0x00, 0x00, 0x00, 0x00}});
    EXPECT_EQ(reports(can.receive(commandFrames(protectionText)))[0].payload.substr(0, 4), "O.K.");
    EXPECT_EQ(program.read(0x078000, 4), std::vector<std::uint8_t>(4, 0x00));
}

TEST_F(CanBus, GoToApplicationIsNotAnsweredAndLeavesTheBootLoader) {
    CanAdapterModel& can = startInBoot();
    // Command 41 gets no acknowledgement, unlike a write, so a sender cannot wait for one. The
    // query after it goes unanswered because the application is running again.
    EXPECT_EQ(can.receive(commandFrames("00000000410000")), "");
    EXPECT_FALSE(device->inBootLoader());
    EXPECT_EQ(can.receive(kIsInBootQuery), "");
}

TEST_F(CanBus, BootLoaderRefusesCommandTextsThatAreNotSentExactly) {
    CanAdapterModel& can = startInBoot();
    // The header cut short is refused by its count alone: filling turns "03004" into "03004000",
    // the same data frame that the good 64-byte read sends, but the end frame says 13 characters
    // instead of 14. The 65-byte read fails because 130 digits do not divide into frames of eight.
    const std::string first = kQueryFrames[0], second = kQueryFrames[1], end = kQueryFrames[2];
    // clang-format off
    const std::string refused[] = {
        first + end,                                                  // a data frame missing
        first + second + second + end,                                // a data frame twice
        second + first + end,                                         // out of order, then one frame only
        first + frameLine("22055010", "3030303530303030") + end,      // frame 2 in place of frame 1
        first + second + frameLine("220559FE", "3034313031303030"),   // end frame "01400001"
        first + second + frameLine("220559FE", "3034413030303030"),   // end frame "0A400000"
        first + second + frameLine("220559FE", "3036313030303030"),   // 16 characters: too long for a query
        first + frameLine("22055008", "3130303530303030") + end,      // filled with "01", not "00"
        commandFrames("00068000030041"),                              // 65 bytes: not whole frames
        commandFrames("0006800003004"),                               // header cut short
        frameLine("220559FE", "3034313030303030"),                    // end frame alone
    };
    // clang-format on
    for (const std::string& lines : refused) {
        // All entries go through the same boot loader, so each refusal must also clear the frames
        // collected so far, or the next entry would start from leftovers.
        const std::vector<Report> answer = reports(can.receive(lines));
        ASSERT_EQ(answer.size(), 1u) << lines;
        EXPECT_EQ(answer[0].identifier, "220559FF");
        EXPECT_EQ(answer[0].payload.substr(0, 5), "ERROR");
    }
    EXPECT_EQ(reports(can.receive(kIsInBootQuery)).size(), 2u);  // and it still takes a good one
}

TEST_F(CanBus, AdapterRefusesLinesNotWrittenExactlyAndPutsNothingOnTheBus) {
    CanAdapterModel& can = startInBoot();
    // clang-format off
    const std::string badEndFrames[] = {
        "SEND_PACKET=220559fe303431303030303008\r\n",   // lower-case identifier
        "SEND_PACKET=220559FE303431303030303007\r\n",   // length other than 08
        "SEND_PACKET=220559FE303431303030303008\n",     // LF without CR
        "SEND_PACKET=220559FE30343130303030308\r\n",    // a digit missing
        "SEND_PACKET=020559FE303431303030303008\r\n",   // no extended-frame bit
        "SEND_PACKET=620559FE303431303030303008\r\n",   // more than 29 bits
        "SEND_PACKET 220559FE303431303030303008\r\n",
    };
    // clang-format on
    for (const std::string& end : badEndFrames) {
        // The two data frames are good and do reach the device. Since the end frame is refused,
        // the command is never completed, and the next pass simply starts over with frame
        // 22055000.
        EXPECT_EQ(can.receive(kQueryFrames[0] + kQueryFrames[1] + end), "") << end;
    }
    const std::string badSetUp[] = {
        "BAUDRATE_CAN=3D090\r\n",
        "BAUDRATE_CAN=0003d090\r\n",
        "BAUDRATE_CAN=00001234\r\n",
        "BAUDRATE_CAN=0003D090\n",
        "MAPPA29=01000000" + std::string(502, 'F') + "\r\n",
        "ENABLE CAN RX\r\n",
        std::string(700, 'A') + "\r\n",
    };
    for (const std::string& line : badSetUp) {
        EXPECT_EQ(can.receive(line), "");
        // A refused line must leave the earlier setting alone. 0003D090 would be 250,000 bit/s if
        // it were written in full, in upper case and with CR LF; 00001234 is well formed but is
        // 4660, not a rate the adapter takes.
        EXPECT_EQ(can.bitRate(), 1000000u) << line;
    }
    const auto refusals = std::count_if(log.begin(), log.end(), [](const std::string& line) {
        return line.starts_with("adapter: refused");
    });
    // One log line for each bad line, 7 + 7 = 14, which also shows that none of the good lines
    // sent in between was refused.
    EXPECT_EQ(static_cast<std::size_t>(refusals), std::size(badEndFrames) + std::size(badSetUp));
    EXPECT_EQ(reports(can.receive(kIsInBootQuery)).size(), 2u);
}

TEST_F(CanBus, FaultsHitWholeAnswersAndACorruptedOneIsNoLongerFromTheBootService) {
    // Faults count whole answers, not frames: the query gets answer 1 intact, the 16-frame read is
    // answer 2 and is corrupted, and the write is answer 3 and is dropped.
    CanAdapterModel& can = startInBoot({.dropEvery = 3, .corruptEvery = 2});
    EXPECT_EQ(reports(can.receive(kIsInBootQuery)).size(), 2u);
    const std::vector<Report> corrupted = reports(can.receive(commandFrames("00068000030040")));
    ASSERT_EQ(corrupted.size(), 16u);
    // The corruption sits in the last frame's identifier, so a reader that accepts only 220559FF
    // comes up one frame short.
    EXPECT_EQ(corrupted.back().identifier, "220559FE");
    EXPECT_EQ(can.receive(commandFrames(commandText({0, 0x068000, kWriteMemory, 4, {1, 2, 3, 4}}))),
              "");
    EXPECT_EQ(program.read(0x068000, 4),
              (std::vector<std::uint8_t>{1, 2, 3, 4}));  // done, answer lost

    // This replaces the injector, so the drop and corrupt settings from above no longer apply.
    CanAdapterModel& noisy = startInBoot({.noise = true});
    const std::string output = noisy.receive(kIsInBootQuery);
    ASSERT_TRUE(output.starts_with(FaultInjector::kNoise));
    EXPECT_EQ(reports(output.substr(FaultInjector::kNoise.size())).size(), 2u);
    // A reader that searches for "PR=" can skip the noise and still find the first true report.
    EXPECT_EQ(FaultInjector::kNoise.find("PR="), std::string::npos);
}

TEST_F(CanBus, VanishedDeviceLeavesTheAdapterWithAnEmptyBus) {
    CanAdapterModel& can = start({.vanishAfter = 2});
    // The enter-boot request is the first of the two commands and the query below the second, so
    // the query after that finds no device.
    can.receive(setUpLines(250000) + kEnterBootRequest + bitRateLine(1000000));
    EXPECT_EQ(reports(can.receive(kIsInBootQuery)).size(), 2u);
    EXPECT_EQ(can.receive(kIsInBootQuery), "");
    // The port belongs to the adapter, not to the device, so it stays open when the device
    // vanishes.
    EXPECT_FALSE(can.portGone());
    EXPECT_EQ(std::count(log.begin(), log.end(), "fault: the device vanished after 2 commands"), 1);
}

}  // namespace
}  // namespace weaver::devsim
