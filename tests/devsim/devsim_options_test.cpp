/*
 * Checks how command-line words become a DevsimOptions value. parseDevsimOptions() returns either
 * the options or an error text, with a separate flag for help, so the tests look at the options
 * member before they read through it. The first test covers accepted values and defaults, the
 * second covers input that must be refused.
 */
#include "devsim/devsim_options.h"

#include <gtest/gtest.h>

namespace weaver::devsim {
namespace {

TEST(DevsimOptions, ReadsEveryOptionOfTheAgreedCommandLine) {
    const ParsedOptions parsed =
        parseDevsimOptions({"can", "--memory", "m.bin", "--protection", "0x00040510", "--link",
                            "/tmp/l", "--bitrate", "62500", "--in-boot", "--drop-every", "3",
                            "--corrupt-every", "4", "--noise", "--silent", "--vanish-after", "9"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const DevsimOptions& options = *parsed.options;
    EXPECT_EQ(options.port, SimulatedPort::Can);
    EXPECT_EQ(options.memoryFile, std::filesystem::path("m.bin"));
    EXPECT_EQ(options.protectionCode, 0x00040510u);
    EXPECT_EQ(options.link, std::filesystem::path("/tmp/l"));
    EXPECT_EQ(options.applicationBitRate, 62500u);
    EXPECT_TRUE(options.startInBootLoader);
    EXPECT_EQ(options.faults.dropEvery, 3u);
    EXPECT_EQ(options.faults.corruptEvery, 4u);
    EXPECT_TRUE(options.faults.noise);
    EXPECT_TRUE(options.faults.silent);
    EXPECT_EQ(options.faults.vanishAfter, 9u);
    // The stuck byte is an address in hexadecimal, tried here on the usb port.
    EXPECT_EQ(parseDevsimOptions({"usb", "--stuck-byte", "0x8010"}).options->faults.stuckByte,
              0x8010u);

    const ParsedOptions plain = parseDevsimOptions({"usb"});
    ASSERT_TRUE(plain.options);
    EXPECT_EQ(plain.options->port, SimulatedPort::Usb);
    EXPECT_FALSE(plain.options->protectionCode);
    EXPECT_FALSE(plain.options->memoryFile);
    EXPECT_FALSE(plain.options->link);
    EXPECT_EQ(plain.options->applicationBitRate, 250000u);
    // The code is read with or without "0x", up to the full 32 bits.
    EXPECT_EQ(parseDevsimOptions({"usb", "--protection", "FFFFFFFF"}).options->protectionCode,
              0xFFFFFFFFu);
}

TEST(DevsimOptions, RefusesWhatItCannotMeanExactly) {
    // Among these are a value of 33 bits, a prefix without digits, a number with trailing letters,
    // and a bit rate on the usb port, which is refused even though 250000 is the default on can.
    const std::vector<std::vector<std::string>> refused = {
        {},
        {"serial"},
        {"usb", "--memory"},
        {"usb", "--protection", "0x100000000"},
        {"usb", "--protection", "0x"},
        {"usb", "--bitrate", "250000"},
        {"can", "--bitrate", "250001"},
        {"can", "--drop-every", "-1"},
        {"can", "--vanish-after", "0"},
        {"can", "--corrupt-every", "2x"},
        {"can", "--quiet"},
        {"can", "--stuck-byte", "8g"},
    };
    for (const auto& arguments : refused) {
        const ParsedOptions parsed = parseDevsimOptions(arguments);
        // The first entry is an empty list, and back() must not be called on it.
        EXPECT_FALSE(parsed.options) << (arguments.empty() ? "" : arguments.back());
        EXPECT_FALSE(parsed.error.empty());
    }
    EXPECT_TRUE(parseDevsimOptions({"usb", "--help"}).helpWanted);
}

}  // namespace
}  // namespace weaver::devsim
