#include "configurator/compiler/variant_images.h"

#include "configurator/compiler/image_description.h"
#include "configurator/compiler/variant0_image.h"

namespace weaver {

namespace {

// The fixed lengths of the Modbus TCP slave images.
constexpr std::size_t kSlaveImageLength = 83968;
constexpr std::size_t kProgramImageLength = 3000;
constexpr std::size_t kDataImageLength = 65535;

constexpr std::size_t kGrowing = ImageBuffer::ImageCapacity;

// The variant-0 image lies from 0x068000 up to the protection code at 0x078000, and the block
// loops write while the address does not pass start + size: an image of 65536 bytes or more
// would reach the protection code.
constexpr std::size_t kVariant0DeviceLimit = 0x078000 - 0x068000 - 1;

void buildVariant0(const std::filesystem::path& projectDir, ImageFiles& files) {
    BuildVariant0Image(projectDir, files.front().image);
}

std::vector<VariantImageLayout> declareLayouts() {
    const ImageFileLayout bank{"bank.bin", kGrowing, false};
    const ImageFileLayout bank1{"bank1.bin", kGrowing, false};
    const ImageFileLayout bank2{"bank2.bin", kGrowing, false};
    const ImageFileLayout slaveBank{"bank.bin", kSlaveImageLength, true};
    return {
        {0,
         {{"bank.bin", kGrowing, false, DescribeVariant0Image, kVariant0DeviceLimit}},
         buildVariant0},
        {1, {slaveBank}},
        {2, {bank1, bank2}},
        {3, {bank}},
        {4, {bank}},
        {5, {bank1, bank2}},
        {6, {bank}},
        {7,
         {{"bank_pg.bin", kProgramImageLength, true},
          {"bank_data.bin", kDataImageLength, true},
          slaveBank}},
        {8, {bank}},
        {9, {{"bank_k.bin", kGrowing, false}, bank}},
        {10, {bank}},
        {1006, {bank}},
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
