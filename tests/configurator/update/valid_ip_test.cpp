/*
 * Checks how Valid_IP splits a dotted address into four outputs and judges it, including what the
 * outputs hold after a refusal.
 */
#include "configurator/update/valid_ip.h"

#include <gtest/gtest.h>

namespace weaver {
namespace {

struct IpCase {
    const char* text;
    bool valid;
    std::array<const char*, 4> parts;  // as left in the outputs, which start as "old"
};

class ValidIp : public ::testing::TestWithParam<IpCase> {};

TEST_P(ValidIp, SplitsAndChecks) {
    // The start value tells an output that was never written from one that was set to an empty
    // text.
    std::array<std::string, 4> parts{"old", "old", "old", "old"};
    EXPECT_EQ(Valid_IP(GetParam().text, parts[0], parts[1], parts[2], parts[3]), GetParam().valid);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(parts[i], GetParam().parts[i]) << "part " << i + 1;
}

// Blanks around each part are trimmed. Parts are stored even when the address is refused:
// "192.168.2" fills two outputs and drops its last piece, a fifth part stays attached as "4.5",
// and a text without a dot writes nothing.
INSTANTIATE_TEST_SUITE_P(
    Addresses, ValidIp,
    ::testing::Values(IpCase{" 192.168.2.205 ", true, {"192", "168", "2", "205"}},
                      IpCase{"\t10 . 0 . 0 . 1\r\n", true, {"10", "0", "0", "1"}},
                      IpCase{"0.0.0.0", true, {"0", "0", "0", "0"}},
                      IpCase{"192.168.2", false, {"192", "168", "old", "old"}},
                      IpCase{"1.2.3.4.5", false, {"1", "2", "3", "4.5"}},
                      IpCase{"256.0.0.1", false, {"256", "0", "0", "1"}},
                      IpCase{"1.2.3.-1", false, {"1", "2", "3", "-1"}},
                      IpCase{"1..3.4", false, {"1", "", "3", "4"}},
                      IpCase{"a.b.c.d", false, {"a", "b", "c", "d"}},
                      IpCase{"10", false, {"old", "old", "old", "old"}},
                      IpCase{"", false, {"old", "old", "old", "old"}}));

}  // namespace
}  // namespace weaver
