/*
 * Runs checkModulesCreation() on projects written to disk and read back by readProfibusProject(),
 * and compares the result with the language row of the expected refusal, or nothing when the
 * layout fits. The cases sit on both sides of each limit: 64 bytes per module, 61 modules with the
 * status modules, and 244 bytes with the status byte. Each case rebuilds the project folder, so
 * none depends on the one before.
 */
#include "configurator/compiler/profibus_module_check.h"

#include <gtest/gtest.h>

#include "tests/configurator/compiler/project_fixture.h"

namespace weaver::testing {
namespace {

const std::string kFrame = R"(DataPage="0" PGN="65265" SourceAddress="0" TransportProtocol="N")";
const std::string kTransmitFrame = R"(Priority="6" DataPage="0" PGN="65280" SourceAddress="1")";

std::string transportFrame(const std::string& flag, int numBytes) {
    // The flag is passed in as text so that cases can add spaces or change its letter case.
    return R"(DataPage="0" PGN="60000" SourceAddress="0" TransportProtocol=")" + flag +
           R"(" StartByte="0" NumBytes=")" + std::to_string(numBytes) + "\"";
}

const std::string kModulePerFrame = "<Profi_Module>1</Profi_Module>";
const std::string kSendJ1939 = "<Profi_Send_J1939>1</Profi_Send_J1939>";
const std::string kBoth = kModulePerFrame + kSendJ1939;

class ProfibusModuleCheck : public ProjectFixture {};

TEST_F(ProfibusModuleCheck, FirstFailingRuleGivesItsMessageRow) {
    // Pairs one step apart fix the limits: 30 + 29 + 2 modules = 61 pass and 62 do not; 235 + 8 +
    // 1 bytes = 244 pass and 245 do not. Spaces around the flag matter differently: " y " still
    // makes a 65-byte module, but " Y" counts as an ordinary 8-byte frame in the byte total, so
    // its 300 bytes pass. Without transmitted frames the byte total is not refused.
    const struct {
        const char* name;
        std::string settings;
        std::vector<std::string> received;
        std::size_t transmitted;
        std::optional<int> failure;
    } cases[] = {
        {"30 frames, one module each, no transmitted frames", kBoth, {30, kFrame}, 0, std::nullopt},
        {"a 100-byte transport frame, one module each",
         kModulePerFrame,
         {transportFrame("Y", 100)},
         0,
         717},
        {"the module check trims the flag", kModulePerFrame, {transportFrame(" y ", 65)}, 0, 717},
        {"64 bytes fit one module", kModulePerFrame, {transportFrame("Y", 64)}, 0, std::nullopt},
        {"64-byte modules take any frame",
         "<Profi_Module>0</Profi_Module>",
         {transportFrame("Y", 100)},
         0,
         std::nullopt},
        {"only exactly 1 switches the option on",
         "<Profi_Module>1 </Profi_Module>",
         {transportFrame("Y", 100)},
         0,
         std::nullopt},
        {"30 and 30 frames with the status modules", kBoth, {30, kFrame}, 30, 718},
        {"30 and 29 frames with the status modules", kBoth, {30, kFrame}, 29, std::nullopt},
        {"245 bytes with the status byte", kSendJ1939, {transportFrame("Y", 236), kFrame}, 1, 719},
        {"244 bytes with the status byte",
         kSendJ1939,
         {transportFrame("Y", 235), kFrame},
         1,
         std::nullopt},
        {"no transmitted frames, no status bytes",
         kSendJ1939,
         {transportFrame("Y", 300)},
         0,
         std::nullopt},
        {"the byte count does not trim the flag",
         kSendJ1939,
         {transportFrame(" Y", 300)},
         1,
         std::nullopt},
    };
    for (const auto& c : cases) {
        // A table left from the case before would change the module count.
        std::filesystem::remove_all(projectDir());
        writeSettings(c.settings);
        writeTable("J1939_Receive.xml", c.received);
        writeTable("J1939_Transmit.xml", std::vector<std::string>(c.transmitted, kTransmitFrame));
        EXPECT_EQ(checkModulesCreation(readProfibusProject(projectDir())), c.failure) << c.name;
    }
}

}  // namespace
}  // namespace weaver::testing
