/*
 * Defines where the words of Variant2Header lie in the header block, in two tables: one for the
 * slave images and one for the master image. Each accessor takes the shared words, adds its own,
 * sorts them by offset and keeps the result in a static for later calls. Both tables use one
 * record type, so a member named in just one of them has no place in the other image.
 */
#include "configurator/compiler/variant2_header.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "configurator/compiler/network_address_block.h"

namespace weaver {

namespace {

using H = Variant2Header;

// The words both layouts hold; the fixed ones are not shown.
std::vector<Field<H>> sharedFields() {
    // The last element of an entry says how the value is printed: showHex for the option bits,
    // nullptr for the fixed words.
    return joinFields<H>({networkAddressFields<H>(),
                          {
                              {"J1939BitRate", 0, 4, &H::j1939BitRate},
                              {"Fixed9600", 12, 4, &H::fixed9600, nullptr},
                              {"Fixed8", 16, 2, &H::fixed8, nullptr},
                              {"J1939DeviceId", 28, 4, &H::j1939DeviceId},
                              {"Fixed8Copy", 64, 2, &H::fixed8Copy, nullptr},
                              {"ReceiveFrameCount", 144, 4, &H::receiveFrameCount},
                              {"TransmitFrameCount", 148, 4, &H::transmitFrameCount},
                              {"Options", 152, 4, &H::options, showHex},
                          }});
}

// The shared words and `own`, in the order of their offsets.
RecordLayout<H> layoutWith(std::initializer_list<Field<H>> own) {
    std::vector<Field<H>> fields = sharedFields();
    fields.insert(fields.end(), own);
    // The own words can fall between shared ones: the master's RequestTimeout at 32 belongs after
    // J1939DeviceId at 28 and before Fixed8Copy at 64. Merely appended, it would stand after
    // Options at 152.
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

}  // namespace weaver
