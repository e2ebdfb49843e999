#include "configurator/compiler/variant_images.h"

#include "configurator/compiler/can_header_images.h"
#include "configurator/compiler/canopen_image.h"
#include "configurator/compiler/compact_image.h"
#include "configurator/compiler/ethernet_image.h"
#include "configurator/compiler/image_description.h"
#include "configurator/compiler/modbus_master_image.h"
#include "configurator/compiler/modbus_slave_image.h"
#include "configurator/compiler/modbus_tcp_master_image.h"
#include "configurator/compiler/variant0_image.h"
#include "configurator/compiler/variant10_image.h"
#include "configurator/compiler/variant7_packed_images.h"
#include "configurator/compiler/variant8_image.h"

namespace weaver {

namespace {

constexpr std::size_t kGrowing = ImageBuffer::ImageCapacity;

// The variant-0 image lies from 0x068000 up to the protection code at 0x078000, and the block
// loops write while the address does not pass start + size: an image of 65536 bytes or more
// would reach the protection code.
// Variant 4's image lies in the same area.
constexpr std::size_t kVariant0DeviceLimit = 0x078000 - 0x068000 - 1;

// Variant 6's image lies from 0x064000 up to the same protection code.
constexpr std::size_t kVariant6DeviceLimit = 0x078000 - kVariant6FirstAddress - 1;

// The builders of the variants whose only file is "bank.bin".
template <void (*Build)(const std::filesystem::path&, ImageBuffer&)>
void buildBank(const std::filesystem::path& projectDir, ImageFiles& files) {
    Build(projectDir, files.front().image);
}

// Variant 9: the packed "bank.bin" reads its documents strictly, so it is built first and a
// project it refuses stops before the lenient image.
void buildVariant9(const std::filesystem::path& projectDir, ImageFiles& files) {
    BuildVariant9CompactImage(projectDir, files[1].image);
    BuildVariant9EthernetImage(projectDir, files[0].image);
}

// Variant 7: the packed images read their documents strictly and are built first, so a project
// they refuse stops before "bank.bin".
void buildVariant7(const std::filesystem::path& projectDir, ImageFiles& files) {
    BuildVariant7PackedImages(projectDir, files[0].image, files[1].image);
    BuildVariant7SlaveImage(projectDir, files[2].image);
}

// Variants 2 and 5: "bank1.bin" and "bank2.bin" from one build.
template <void (*Build)(const std::filesystem::path&, ImageBuffer&, ImageBuffer&)>
void buildBanks(const std::filesystem::path& projectDir, ImageFiles& files) {
    Build(projectDir, files[0].image, files[1].image);
}

std::vector<VariantImageLayout> declareLayouts() {
    const ImageFileLayout slaveBank{
        "bank.bin", kSlaveImageLength, true, DescribeModbusSlaveImage, 0, kSlaveImageFirstAddress};
    return {
        {0,
         {{"bank.bin", kGrowing, false, DescribeVariant0Image, kVariant0DeviceLimit}},
         buildBank<BuildVariant0Image>},
        {1, {slaveBank}, buildBank<BuildVariant1Image>},
        {2,
         {{"bank1.bin", kTcpMasterBank1Length, true, DescribeVariant2Bank1},
          {"bank2.bin", kTcpMasterBank2Length, true, DescribeVariant2Bank2, 0,
           kTcpMasterBank2Address}},
         buildBanks<BuildVariant2Images>},
        {3, {{"bank.bin", kGrowing, false, DescribeEthernetImage}}, buildBank<BuildVariant3Image>},
        {4,
         {{"bank.bin", kGrowing, false, DescribeVariant4Image, kVariant0DeviceLimit}},
         buildBank<BuildVariant4Image>},
        {5,
         {{"bank1.bin", kSerialMasterBank1Length, true, DescribeVariant5Bank1},
          {"bank2.bin", kSerialMasterBank2Capacity, false, nullptr, 0, kSerialMasterBank2Address,
           "bank1.bin", DescribeVariant5Bank2}},
         buildBanks<BuildVariant5Images>},
        {6,
         {{"bank.bin", kGrowing, false, DescribeVariant6Image, kVariant6DeviceLimit,
           kVariant6FirstAddress}},
         buildBank<BuildVariant6Image>},
        {7,
         {{"bank_pg.bin", kProgramImageLength, true, DescribeVariant7ProgramImage},
          {"bank_data.bin", kDataImageLength, true, DescribeVariant7DataImage},
          slaveBank},
         buildVariant7},
        {8,
         {{"bank.bin", kVariant8ImageLength, true, DescribeVariant8Image}},
         buildBank<BuildVariant8Image>},
        {9,
         {{"bank_k.bin", kGrowing, false, DescribeEthernetImage},
          {"bank.bin", kGrowing, false, DescribeCompactImage}},
         buildVariant9},
        {10,
         {{"bank.bin", kVariant10ImageLength, true, DescribeVariant10Image, 0,
           kVariant10FirstAddress}},
         buildBank<BuildVariant10Image>},
        {1006,
         {{"bank.bin", kCanHeaderBlockSize, true, DescribeVariant1006Image}},
         buildBank<BuildVariant1006Image>},
    };
}

}  // namespace

std::span<const VariantImageLayout> variantImageLayouts() {
    static const std::vector<VariantImageLayout> layouts = declareLayouts();
    return layouts;
}

const VariantImageLayout* variantImageLayout(int variant) {
    for (const VariantImageLayout& layout : variantImageLayouts()) {
        if (layout.variant == variant) return &layout;
    }
    return nullptr;
}

}  // namespace weaver
