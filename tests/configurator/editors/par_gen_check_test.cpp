/*
 * Runs the checks of variant 0's form against a table of entries and compares the first failure
 * with the expected message. Each case lays its entries over the form's default values. Cases
 * about the remote registers start from a shared valid set and change one or two of them, so a
 * failure can be traced to that change.
 */
#include <gtest/gtest.h>

#include "configurator/editors/par_gen_form.h"
#include "configurator/variants/variant_registry.h"
#include "configurator/variants/variant_settings_form.h"

namespace weaver {
namespace {

struct Case {
    const char* what;
    std::map<std::string, std::string> entries;  // beside the defaults
    std::optional<int> message;                  // LangStrings row, nothing when it passes
};

// Remote request on with four distinct registers that differ from the time-out register.
const std::map<std::string, std::string> kRemote = {
    {"J1939_Remote_Request", "1"}, {"J1939_ModReg_TO", "100"}, {"J1939_RTR_Pri_Dest", "1"},
    {"J1939_RTR_PGN1", "2"},       {"J1939_RTR_PGN2", "3"},    {"J1939_RTR_SA", "4"}};

// Works on a copy, so the shared set stays valid for the other cases. Assigning by key replaces a
// register that is already there, where insert would keep the old value.
std::map<std::string, std::string> remoteWith(const std::map<std::string, std::string>& changes) {
    std::map<std::string, std::string> entries = kRemote;
    for (const auto& [node, value] : changes) entries[node] = value;
    return entries;
}

TEST(ParGenCheck, Variant0RunsItsChecksInOrderAndStopsAtTheFirst) {
    // The result is dereferenced without a test, so variant 0 must have a form for this to run at
    // all.
    const ParGenForm form = *parGenForm(variantRecord(0));
    // Cases with two faults fix the order of the checks. Source address 70000 alone gives 63 and
    // PGN 1 equal to the time-out register alone gives 64; together they give 63, so ranges come
    // before collisions. Registers are compared as numbers, not as text: 0x64 collides with 100,
    // and $1 with 1. The collision rules apply only while the remote request is ticked, which is
    // why the defaults pass with all registers at 0.
    const Case cases[] = {
        {"defaults", {}, std::nullopt},
        {"remote request off, all registers 0", {{"J1939_RTR_PGN1", "0"}}, std::nullopt},
        {"remote request off, registers not checked", {{"J1939_RTR_SA", "junk"}}, std::nullopt},
        {"time-out 100000", {{"J1939_TIMEOUT", "100000"}}, std::nullopt},
        {"time-out 100001", {{"J1939_TIMEOUT", "100001"}}, 58},
        {"time-out -1", {{"J1939_TIMEOUT", "-1"}}, 58},
        {"time-out 1e3 is not integer text", {{"J1939_TIMEOUT", "1e3"}}, 58},
        {"time-out empty", {{"J1939_TIMEOUT", ""}}, 58},
        {"time-out before register", {{"J1939_TIMEOUT", "x"}, {"J1939_ModReg_TO", "x"}}, 58},
        {"time-out register 65536", {{"J1939_ModReg_TO", "65536"}}, 59},
        {"time-out register $FFFF", {{"J1939_ModReg_TO", "$FFFF"}}, std::nullopt},
        {"distinct remote registers", kRemote, std::nullopt},
        {"priority/destination out of range", remoteWith({{"J1939_RTR_Pri_Dest", "65536"}}), 60},
        {"PGN 1 out of range", remoteWith({{"J1939_RTR_PGN1", "-2"}}), 61},
        {"PGN 2 out of range", remoteWith({{"J1939_RTR_PGN2", ""}}), 62},
        {"source address out of range", remoteWith({{"J1939_RTR_SA", "70000"}}), 63},
        {"range before collision",
         remoteWith({{"J1939_RTR_SA", "70000"}, {"J1939_RTR_PGN1", "100"}}), 63},
        {"PGN 1 typed 0x64 equals time-out register 100", remoteWith({{"J1939_RTR_PGN1", "0x64"}}),
         64},
        {"source address equals time-out register", remoteWith({{"J1939_RTR_SA", "100"}}), 64},
        {"priority/destination equals PGN 1", remoteWith({{"J1939_RTR_PGN1", "1"}}), 65},
        {"priority/destination equals PGN 2", remoteWith({{"J1939_RTR_PGN2", "$1"}}), 66},
        {"priority/destination equals source address", remoteWith({{"J1939_RTR_SA", "1"}}), 67},
        {"PGN 1 equals PGN 2", remoteWith({{"J1939_RTR_PGN2", "2"}}), 68},
        {"source address equals PGN 1", remoteWith({{"J1939_RTR_SA", "0x2"}}), 69},
        {"source address equals PGN 2", remoteWith({{"J1939_RTR_SA", "3"}}), 70},
        {"collisions only with remote request ticked",
         {{"J1939_RTR_PGN1", "0x10"}, {"J1939_RTR_PGN2", "16"}},
         std::nullopt},
        {"ID 0", {{"MODBUS_SLAVE_IDDEVICE", "0"}}, 71},
        {"ID 248", {{"MODBUS_SLAVE_IDDEVICE", "248"}}, 71},
        {"ID 247", {{"MODBUS_SLAVE_IDDEVICE", "247"}}, std::nullopt},
        {"ID 1", {{"MODBUS_SLAVE_IDDEVICE", "1"}}, std::nullopt},
        {"ID checked last", {{"MODBUS_SLAVE_IDDEVICE", "0"}, {"J1939_TIMEOUT", "-5"}}, 58},
    };
    for (const Case& c : cases) {
        // The map is rebuilt for every case, so no entry carries over to the next. The defaults go
        // in first because the entries must overwrite them.
        ParGenValues values;
        for (const ParGenField* field : form.fields()) values[field->node] = field->defaultValue;
        for (const auto& [node, value] : c.entries) values[node] = value;
        const std::optional<UiText> failure = form.check(values);
        if (c.message) {
            // The whole message is compared, so failing with another row of the table counts as an
            // error just as passing does.
            EXPECT_EQ(failure, UiText::lang(*c.message)) << c.what;
        } else {
            EXPECT_EQ(failure, std::nullopt) << c.what;
        }
    }
}

}  // namespace
}  // namespace weaver
