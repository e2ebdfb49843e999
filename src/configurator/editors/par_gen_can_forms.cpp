/*
 * Builds the two J1939 / CAN forms and the checks that go with them. The plain form checks the
 * data time-out and the device ID; the customer form drops those rows and checks the customer's
 * frame identifiers and time-outs instead. Each check returns at its first failure, so one message
 * comes back at a time and the order of the tests decides which.
 */
#include <string>
#include <utility>

#include "configurator/documents/document_schema.h"
#include "configurator/editors/par_gen_gateway_forms.h"
#include "configurator/editors/par_gen_rows.h"

namespace weaver {

namespace {

// The largest 11-bit and 29-bit CAN identifiers.
constexpr std::int32_t kLastStandardCanId = 2047;
constexpr std::int32_t kLastExtendedCanId = 0x1FFFFFFF;

std::optional<UiText> checkJ1939Can(const ParGenValues& values) {
    if (auto failure = checkDataTimeout(values, par_gen::J1939Timeout)) return failure;
    return checkDeviceId(values);
}

// The customer's frames and time-outs; its messages are fixed English texts.
ParGenGroup customGroup() {
    using namespace can_par_gen;
    using T = UiText;
    return {
        "GB_Custom",
        T::literal(" Customer QRT001 "),
        278,
        {edit("E_Custom_CAN_RX", CustomCanRx, T::literal("Frame CAN RX"), 0, "0x5A2"),
         edit("E_Custom_CAN_TX", CustomCanTx, T::literal("Frame CAN TX"), 1, "0x4A0"),
         edit("E_Custom_J1939_RX", CustomJ1939Rx, T::literal("Frame J1939 RX"), 2, "0xCFFC400"),
         edit("E_Custom_J1939_TX1", CustomJ1939Tx1, T::literal("Frame J1939 1 TX"), 3, "0xCFFB9C6"),
         edit("E_Custom_J1939_TX2", CustomJ1939Tx2, T::literal("Frame J1939 2 TX"), 4,
              "0x18FFC7C6"),
         edit("E_CAN_Timeout", CustomCanTimeout, T::literal("TimeOut CAN (ms)"), 5, "1000"),
         edit("E_J1939_Timeout", CustomJ1939Timeout, T::literal("TimeOut J1939 (ms)"), 6, "1000")}};
}

// A CAN identifier with bit 31 set would be an extended one, but such a value is negative and
// refused before, so only standard identifiers pass.
std::optional<UiText> checkCanId(const ParGenValues& values, const std::string& node,
                                 const std::string& name) {
    const std::int32_t id = number(values, node);
    if (id < 0) return UiText::literal("Error Custom!! " + name + " must be a valid CobID");
    // An id of 1442 (0x5A2) passes; 2048 gets this message, being one past the 11-bit range.
    if ((id & kLastExtendedCanId) > kLastStandardCanId)
        return UiText::literal("Error Custom!! " + name + " CobID must be between 0 and 2047");
    return std::nullopt;
}

std::optional<UiText> checkCustomCan(const ParGenValues& values) {
    using namespace can_par_gen;
    if (auto failure = checkCanId(values, CustomCanRx, "CAN RX")) return failure;
    if (auto failure = checkCanId(values, CustomCanTx, "CAN TX")) return failure;
    // J1939 frames use extended identifiers, so the whole 29-bit range is allowed; the default
    // 0x18FFC7C6 lies inside it.
    for (const auto& [node, name] :
         {std::pair{CustomJ1939Rx, "J1939 RX"}, std::pair{CustomJ1939Tx1, "J1939 TX 1"},
          std::pair{CustomJ1939Tx2, "J1939 TX 2"}}) {
        if (outside(number(values, node), 0, kLastExtendedCanId)) {
            // Here name is a plain character pointer, so the literal has to become a std::string
            // before + can join them.
            return UiText::literal(std::string("Error Custom!! ") + name +
                                   " CobID must be between 0x00000000 and 0x1FFFFFFF");
        }
    }
    if (outside(number(values, CustomCanTimeout), 0, 1000000))
        return UiText::literal("Error Custom!! CAN TimeOut must be between 0 and 1000000 ms");
    if (outside(number(values, CustomJ1939Timeout), 0, 1000000))
        return UiText::literal("Error Custom!! J1939 TimeOut must be between 0 and 1000000 ms");
    return std::nullopt;
}

}  // namespace

ParGenForm j1939CanForm() {
    return {{j1939DeviceGroup(), canGroup()}, checkJ1939Can};
}

ParGenForm j1939CustomCanForm() {
    ParGenGroup j1939 = j1939DeviceGroup();
    // Relies on the bit rate being the first field of j1939DeviceGroup; with the others gone,
    // checkCustomCan has no data time-out or device ID to test.
    j1939.fields.resize(1);  // the bit rate only
    return {{std::move(j1939), canGroup(), customGroup()}, checkCustomCan};
}

}  // namespace weaver
