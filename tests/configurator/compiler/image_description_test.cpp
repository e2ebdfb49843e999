/*
 * Checks the text that describers produce from image bytes, for sound and for damaged images.
 * Images come from compile() and are then damaged in memory, so the expected text can be tied to
 * one changed byte. descriptionFindsFault reads that text and tells whether it marks a fault, so
 * the wording of the describers and that function have to change together.
 */
#include "configurator/compiler/image_description.h"

#include <gtest/gtest.h>

#include "configurator/compiler/description_faults.h"
#include "configurator/compiler/variant_images.h"
#include "configurator/variants/variant_registry.h"
#include "tests/configurator/compiler/project_fixture.h"

namespace weaver::testing {
namespace {

using ImageDescription = ProjectFixture;

TEST_F(ImageDescription, DecodesHeaderChecksumAndEveryRecord) {
    writeSettings("<J1939_PEER_TO_PEER>1</J1939_PEER_TO_PEER>");
    writeTable(
        "J1939_Receive.xml",
        {R"(DataPage="1" PGN="65226" TransportProtocol="Y" StartByte="1" NumBytes="20" CancelData="Y")"});
    writeTable(
        "J1939_Transmit.xml",
        {R"(Priority="6" DataPage="0" PGN="65280" SourceAddress="128" TransmitionType="ON TIMER" SendTimer="100")"});
    writeTable(
        "Define_J1939_Tra.xml",
        {R"(Num_Frame="0" Mod_Index="20" Byte_HiPart="1" Byte_LoPart="2" Send_on_Write="1")"});
    // The identifiers are built from the row: 0x01FECA00 is data page 1, PGN 65226 (0xFECA) and
    // source address 0. In 0x98FF0080, priority 6 shifted left by 26 gives 0x18000000, and the top
    // bit is set as well. The transmit table starts at 2048 + 16 = 2064 (0x810), after the single
    // receive record, which makes its address 0x68810.
    const std::string text = DescribeVariant0Image(compile());
    for (const char* line :
         {"Image: 2092 bytes\n", "  J1939BitRate 250000\n", "  ModbusDeviceId 10\n",
          "  J1939Options 0x00000001 (peer to peer)\n", "  TxMapCount 1\n",
          "  TxFrameTableAddress 0x68810 (image offset 2064)\n", "  HeaderChecksum ",
          " (correct)\n", "Receive frames (1):\n",
          "  0: id 0x01FECA00 (data page 1, PGN 65226, source address 0), start byte 1, length 20, "
          "data offset 0, flags: transport protocol, cancel data\n",
          "Transmit frames (1):\n",
          "  0: id 0x98FF0080 (priority 6, data page 0, PGN 65280, source address 128), length 8, "
          "send timer 100, data offset 0, flags: timer\n",
          "Receive mappings (0):\nTransmit mappings (1):\n",
          "  0: Modbus register 20, high byte 1, low byte 2, data offset 0, send on write 1, "
          "frame 0\n"}) {
        // Lines are searched one by one, so their order is not checked. The checksum's value is
        // left open between its two pieces.
        EXPECT_NE(text.find(line), std::string::npos) << "missing: " << line << "\nin:\n" << text;
    }
}

TEST_F(ImageDescription, SaysWhatIsWrongWithDamagedImages) {
    auto image = compile();
    // This byte is 0 in a default image, so setting it to 1 raises the sum by one, from the stored
    // 1936 to 1937.
    image[100] = 1;
    EXPECT_NE(DescribeVariant0Image(image).find(
                  "HeaderChecksum 1936 (WRONG: the header's bytes add up to 1937)"),
              std::string::npos);

    image[144] = 5;  // five receive frames claimed, none present
    EXPECT_NE(DescribeVariant0Image(image).find(
                  "Receive frames (5):\n  the table lies outside the image\n"),
              std::string::npos);

    // The cut image still claims five frames, but the length has to be checked first: nothing
    // after that line may be decoded.
    image.resize(100);
    EXPECT_EQ(DescribeVariant0Image(image),
              "Image: 100 bytes\nToo short for the 2048-byte header.\n");
}

// weaver-compile's exit status rests on every describer marking an image it cannot decode, and
// on the checksum's mark.
TEST_F(ImageDescription, EveryDescriberMarksAnImageTooShortToDecode) {
    const std::vector<std::uint8_t> cut(10, 0);
    for (const VariantRecord* record : allVariants()) {
        for (const ImageFileLayout& file : record->image().files) {
            SCOPED_TRACE(std::to_string(record->variant) + " " + file.name);
            // The empty image is a span of size 0 over the same buffer, so its pointer is still
            // valid.
            for (const std::size_t size : {std::size_t{0}, cut.size()}) {
                const std::span<const std::uint8_t> image(cut.data(), size);
                // A file without a describe function has describeWith, which takes two images;
                // both are given the same short one.
                const std::string text = file.describe != nullptr ? file.describe(image)
                                                                  : file.describeWith(image, image);
                EXPECT_TRUE(descriptionFindsFault(text)) << text;
            }
        }
    }
    auto image = compile();
    // An intact image must not be marked; otherwise a function that reports a fault for any text
    // would pass the loop above.
    EXPECT_FALSE(descriptionFindsFault(DescribeVariant0Image(image)));
    image[100] = 1;
    EXPECT_TRUE(descriptionFindsFault(DescribeVariant0Image(image)));
}

}  // namespace
}  // namespace weaver::testing
