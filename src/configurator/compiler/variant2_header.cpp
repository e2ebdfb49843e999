#include "configurator/compiler/variant2_header.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace weaver {

namespace {

using H = Variant2Header;

// The words both layouts hold; the fixed ones are not shown.
std::vector<Field<H>> sharedFields() {
    return {
        {"J1939BitRate", 0, 4, &H::j1939BitRate},
        {"Fixed9600", 12, 4, &H::fixed9600, nullptr},
        {"Fixed8", 16, 2, &H::fixed8, nullptr},
        {"J1939DeviceId", 28, 4, &H::j1939DeviceId},
        {"Ip1", 40, 1, &H::ip1},
        {"Ip2", 41, 1, &H::ip2},
        {"Ip3", 42, 1, &H::ip3},
        {"Ip4", 43, 1, &H::ip4},
        {"SubnetMask1", 44, 1, &H::subnetMask1},
        {"SubnetMask2", 45, 1, &H::subnetMask2},
        {"SubnetMask3", 46, 1, &H::subnetMask3},
        {"SubnetMask4", 47, 1, &H::subnetMask4},
        {"Gateway1", 48, 1, &H::gateway1},
        {"Gateway2", 49, 1, &H::gateway2},
        {"Gateway3", 50, 1, &H::gateway3},
        {"Gateway4", 51, 1, &H::gateway4},
        {"Fixed10000", 52, 2, &H::fixed10000, nullptr},
        {"Port", 54, 2, &H::port},
        {"PortCopy", 56, 2, &H::portCopy, nullptr},
        {"Fixed9600Copy", 60, 4, &H::fixed9600Copy, nullptr},
        {"Fixed8Copy", 64, 2, &H::fixed8Copy, nullptr},
        {"ReceiveFrameCount", 144, 4, &H::receiveFrameCount},
        {"TransmitFrameCount", 148, 4, &H::transmitFrameCount},
        {"Options", 152, 4, &H::options, showHex},
    };
}

// The shared words and `own`, in the order of their offsets.
RecordLayout<H> layoutWith(std::initializer_list<Field<H>> own) {
    std::vector<Field<H>> fields = sharedFields();
    fields.insert(fields.end(), own);
    std::ranges::stable_sort(fields, {}, &Field<H>::offset);
    return {kVariant2HeaderBlockSize, std::move(fields)};
}

}  // namespace

const RecordLayout<Variant2Header>& variant2HeaderLayout() {
    static const RecordLayout<H> layout = layoutWith({
        {"ReceiveFramesAddress", 204, 4, &H::receiveFramesAddress, showHex},
        {"TransmitFramesAddress", 208, 4, &H::transmitFramesAddress, showHex},
        {"RegisterTimeout", 252, 4, &H::registerTimeout},
        {"FecaTimeout", 256, 4, &H::fecaTimeout},
        {"ReceiveMappingCount", 260, 4, &H::receiveMappingCount},
        {"TransmitMappingCount", 264, 4, &H::transmitMappingCount},
        {"ReceiveMappingsAddress", 268, 4, &H::receiveMappingsAddress, showHex},
        {"TransmitMappingsAddress", 272, 4, &H::transmitMappingsAddress, showHex},
        {"J1939DataTimeout", 276, 4, &H::j1939DataTimeout},
    });
    return layout;
}

const RecordLayout<Variant2Header>& variant2MasterHeaderLayout() {
    static const RecordLayout<H> layout = layoutWith({
        {"RequestTimeout", 32, 4, &H::requestTimeout},
        {"CyclicDelay", 36, 4, &H::cyclicDelay},
        {"RequestCount", 72, 4, &H::requestCount},
        {"FixedRequestBytes", 96, 4, &H::fixedRequestBytes, nullptr},
        {"Fixed2000", 116, 4, &H::fixed2000, nullptr},
        {"Fixed2000Copy", 120, 4, &H::fixed2000Copy, nullptr},
        {"Dm1AlarmCount", 280, 4, &H::dm1AlarmCount},
        {"Dm1AlarmsAddress", 284, 4, &H::dm1AlarmsAddress, showHex},
    });
    return layout;
}

void readAddress(const SettingsReader& settings, const char* const (&elements)[4],
                 const std::array<std::int32_t, 4>& defaults, const AddressBytes& bytes,
                 Variant2Header& header) {
    for (std::size_t i = 0; i < 4; ++i) {
        header.*bytes[i] = low8(settings.integer(elements[i], defaults[i]));
    }
}

}  // namespace weaver
