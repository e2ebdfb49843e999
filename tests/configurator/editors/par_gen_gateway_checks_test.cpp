/*
 * Checks which entries five gateway variants refuse, with which message, and which fault is
 * reported when several are present at once. Each table row pairs a variant with a few changed
 * entries and the expected result. For every row the test looks up the variant's form, fills a
 * value map from that form's own defaults, lays the row's entries over it and compares what the
 * form's check returns. Form and values are made anew for each row, so rows cannot influence one
 * another and may be added in any position. The check takes a plain value map, so no window is
 * opened.
 */
#include <gtest/gtest.h>

#include "configurator/editors/par_gen_form.h"
#include "configurator/variants/variant_registry.h"
#include "configurator/variants/variant_settings_form.h"

namespace weaver {
namespace {

// One row of the table. Variant and description serve the failure output too, because all rows run
// inside a single test and would otherwise be hard to tell apart.
struct Case {
    int variant;
    const char* what;
    // Keys are the form's node names and values are text as a user would type it, which is how
    // empty, negative and non-numeric input can be expressed. The map's own order has no bearing
    // on which check fires first.
    std::map<std::string, std::string> entries;  // beside the defaults
    std::optional<UiText> message;               // nothing when it saves
};

// Wraps a text known by its row number. The optional return type lets a table row hold either this
// or std::nullopt in the same place.
std::optional<UiText> lang(int row) {
    return UiText::lang(row);
}
// Same for messages that are spelled out in the code instead of being looked up by row, as variant
// 1006 does for its custom entries.
std::optional<UiText> fixed(const char* text) {
    return UiText::literal(text);
}

// Order is proved by rows with two faults: in variant 4 a J1939_TIMEOUT of 100001 together with a
// CANopen_ID of 0 must give 58, not 371. Other rows prove that a check depends on a tick: a
// CANopen_Delay of 256 passes by default and is refused with 372 once CANopen_Net_Operational is
// 1.
TEST(ParGenGatewayChecks, EachVariantRunsItsChecksInOrderAndStopsAtTheFirst) {
    // Limits are mostly tested from both sides, for example CANopen_ID 127 saves while 0 and 128
    // give 371, and Profi_ID 125 saves while 126 gives 716. Keep such pairs together when a limit
    // changes.
    const Case cases[] = {
        {4, "defaults", {}, std::nullopt},
        {4, "data time-out first", {{"J1939_TIMEOUT", "100001"}, {"CANopen_ID", "0"}}, lang(58)},
        {4, "device ID 240", {{"J1939_Device_ID", "240"}}, lang(370)},
        {4,
         "device ID before CANopen ID",
         {{"J1939_Device_ID", "-1"}, {"CANopen_ID", "0"}},
         lang(370)},
        {4, "CANopen ID 0", {{"CANopen_ID", "0"}}, lang(371)},
        {4, "CANopen ID 128", {{"CANopen_ID", "128"}}, lang(371)},
        {4, "CANopen ID 127", {{"CANopen_ID", "127"}}, std::nullopt},
        {4, "delay unchecked while network start is off", {{"CANopen_Delay", "256"}}, std::nullopt},
        {4, "delay 256", {{"CANopen_Net_Operational", "1"}, {"CANopen_Delay", "256"}}, lang(372)},
        {4, "empty SDO time-out, client off", {{"CANopen_SDO_Client_TimeOut", ""}}, std::nullopt},
        {4,
         "empty SDO time-out, client on",
         {{"CANopen_En_SDO_Client", "1"}, {"CANopen_SDO_Client_TimeOut", ""}},
         lang(373)},
        {4,
         "SDO time-out 1000000",
         {{"CANopen_En_SDO_Client", "1"}, {"CANopen_SDO_Client_TimeOut", "1000000"}},
         std::nullopt},
        {4,
         "send time needs node guarding and sending both",
         {{"CANopen_NG_Send_Frames", "1"}, {"CANopen_NG_Time_Send_Frames", "x"}},
         std::nullopt},
        {4,
         "send time with both",
         {{"CANopen_En_NodeGuard", "1"},
          {"CANopen_NG_Send_Frames", "1"},
          {"CANopen_NG_Time_Send_Frames", "1000001"}},
         lang(374)},

        {5, "defaults", {}, std::nullopt},
        {5, "device ID not checked", {{"J1939_Device_ID", "999"}}, std::nullopt},
        {5, "two stop bits with NONE", {{"MODBUS_MASTER_STOPBITS", "1"}}, std::nullopt},
        {5,
         "two stop bits with ODD, before the time-outs",
         {{"MODBUS_MASTER_STOPBITS", "1"},
          {"MODBUS_MASTER_PARITY", "1"},
          {"MODBUS_MASTER_TimeOut", "-1"},
          {"MODBUS_MASTER_CyclicDelay", "-1"}},
         lang(706)},
        {5,
         "data time-out before stop bits",
         {{"J1939_TIMEOUT", ""}, {"MODBUS_MASTER_STOPBITS", "1"}, {"MODBUS_MASTER_PARITY", "2"}},
         lang(58)},
        {5, "one stop bit with EVEN", {{"MODBUS_MASTER_PARITY", "2"}}, std::nullopt},
        {5, "time-out 100001", {{"MODBUS_MASTER_TimeOut", "100001"}}, lang(375)},
        {5, "cyclic delay 10001", {{"MODBUS_MASTER_CyclicDelay", "10001"}}, lang(376)},

        {6, "defaults", {}, std::nullopt},
        {6, "data time-out", {{"J1939_TIMEOUT", "abc"}, {"J1939_Device_ID", "240"}}, lang(58)},
        {6, "device ID 239", {{"J1939_Device_ID", "239"}}, std::nullopt},
        {6, "device ID 240", {{"J1939_Device_ID", "240"}}, lang(370)},

        {8, "defaults", {}, std::nullopt},
        {8, "data time-out", {{"Can_TimeOut", "100001"}}, lang(58)},
        {8, "Filter FECA 200000 unticked", {{"TimeOut_FECA", "200000"}}, std::nullopt},
        {8,
         "Filter FECA 200000 ticked",
         {{"Filter_FECA", "1"}, {"TimeOut_FECA", "200000"}},
         lang(715)},
        {8,
         "Filter FECA before device ID",
         {{"Filter_FECA", "1"}, {"TimeOut_FECA", "-1"}, {"J1939_Device_ID", "240"}},
         lang(715)},
        {8, "device ID 240", {{"J1939_Device_ID", "240"}}, lang(370)},
        {8, "PROFIBUS ID 0", {{"Profi_ID", "0"}}, lang(716)},
        {8, "PROFIBUS ID 126", {{"Profi_ID", "126"}}, lang(716)},
        {8, "PROFIBUS ID 125", {{"Profi_ID", "125"}}, std::nullopt},

        {1006, "defaults", {}, std::nullopt},
        {1006, "CAN RX 0x7FF", {{"CUSTOM_CAN_RX", "0x7FF"}}, std::nullopt},
        {1006,
         "CAN RX 0x800",
         {{"CUSTOM_CAN_RX", "0x800"}},
         fixed("Error Custom!! CAN RX CobID must be between 0 and 2047")},
        {1006,
         "CAN RX abc",
         {{"CUSTOM_CAN_RX", "abc"}},
         fixed("Error Custom!! CAN RX must be a valid CobID")},
        {1006,
         "CAN RX with bit 31 is negative",
         {{"CUSTOM_CAN_RX", "-2147483648"}},
         fixed("Error Custom!! CAN RX must be a valid CobID")},
        {1006,
         "CAN RX before CAN TX",
         {{"CUSTOM_CAN_RX", "-1"}, {"CUSTOM_CAN_TX", "-1"}},
         fixed("Error Custom!! CAN RX must be a valid CobID")},
        {1006,
         "CAN TX 2048",
         {{"CUSTOM_CAN_TX", "2048"}},
         fixed("Error Custom!! CAN TX CobID must be between 0 and 2047")},
        {1006,
         "CAN TX empty",
         {{"CUSTOM_CAN_TX", ""}},
         fixed("Error Custom!! CAN TX must be a valid CobID")},
        {1006, "J1939 RX 0x1FFFFFFF", {{"CUSTOM_J1939_RX", "0x1FFFFFFF"}}, std::nullopt},
        {1006,
         "J1939 RX 0x20000000",
         {{"CUSTOM_J1939_RX", "0x20000000"}},
         fixed("Error Custom!! J1939 RX CobID must be between 0x00000000 and 0x1FFFFFFF")},
        {1006,
         "J1939 TX 1 invalid",
         {{"CUSTOM_J1939_TX1", "1e3"}},
         fixed("Error Custom!! J1939 TX 1 CobID must be between 0x00000000 and 0x1FFFFFFF")},
        {1006,
         "J1939 TX 2 negative",
         {{"CUSTOM_J1939_TX2", "-1"}},
         fixed("Error Custom!! J1939 TX 2 CobID must be between 0x00000000 and 0x1FFFFFFF")},
        {1006,
         "CAN time-out 1000001",
         {{"CUSTOM_CAN_TIMEOUT", "1000001"}},
         fixed("Error Custom!! CAN TimeOut must be between 0 and 1000000 ms")},
        {1006,
         "J1939 time-out 1000001",
         {{"CUSTOM_J1939_TIMEOUT", "1000001"}},
         fixed("Error Custom!! J1939 TimeOut must be between 0 and 1000000 ms")},
    };
    for (const Case& c : cases) {
        // The lookup result is dereferenced unchecked, so a row may only name a variant that has a
        // settings form.
        const ParGenForm form = *parGenForm(variantRecord(c.variant));
        ParGenValues values;
        // Starting from the defaults means that a refusal can only come from the row's own
        // entries; the rows named defaults confirm that the untouched values pass.
        for (const ParGenField* field : form.fields()) values[field->node] = field->defaultValue;
        for (const auto& [node, value] : c.entries) {
            // Must come before the assignment, which would insert a misspelled node by itself. A
            // row that expects no message could then pass without testing anything.
            EXPECT_TRUE(values.contains(node)) << c.variant << " has no " << node;
            values[node] = value;
        }
        EXPECT_EQ(form.check(values), c.message) << c.variant << ": " << c.what;
    }
}

}  // namespace
}  // namespace weaver
