/*
 * Checks the query for a newer software version, from the parsing of version texts to the request
 * sent over HTTP. Check_Version gets a host, a variant's versionService record, an owner object
 * and a callback, and answers later from the event loop. The helper checkVersion waits for that
 * answer against a LoopbackHttpServer that plays back a prepared response. Failures count as "no
 * newer version", so the tests expect false for them and not a missing answer.
 */
#include "configurator/shell/version_check.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include "common/build_settings.h"
#include "configurator/shell/software_version.h"
#include "configurator/variants/variant_registry.h"
#include "tests/configurator/shell/loopback_http_server.h"

namespace weaver {
namespace {

using testing::LoopbackHttpServer;

// One digit before the dot and three after it make the number: "VER.  1.102 " skips both blanks
// and gives 1*1000 + 102 = 1102. Without a blank the text is read from its start. "1.10" has too
// few digits and "A B 1.102" has "B" after its first blank, so both give -1; what follows the
// third digit is ignored.
TEST(ConvVersion, ReadsTheDigitsAroundTheDotAfterTheFirstBlank) {
    const std::pair<const char*, int> cases[] = {
        {"1.101", 1101},    {"VER. 1.102", 1102}, {"VER.  1.102 ", 1102},
        {"VER. 0.000", 0},  {"VER. 1.1", -1},     {"1.10", -1},
        {"VER. x.101", -1}, {"A B 1.102", -1},    {"VER. 1.102abc", 1102},
        {"", -1},
    };
    for (const auto& [text, number] : cases) EXPECT_EQ(Conv_Version(text), number) << text;
}

TEST(VersionIdentity, Variant1006AsksAsVariant0ButTheAboutBoxNamesItsOwnCode) {
    const VariantRecord& variant1006 = variantRecord(1006);
    EXPECT_EQ(variant1006.versionService.code, "DA40510");
    EXPECT_EQ(variant1006.versionService.ownVersion, "1.101");
    EXPECT_EQ(variant1006.about.softwareCode, "SWQRT001");
    EXPECT_EQ(versionQueryTarget(variantRecord(7).versionService),
              "/home/download/GetversionSW.asp?nomesw=SW40580");
    // The options anchor comes from versionService alone, the main window's from the whole record,
    // so variant 1006 has two different anchors.
    EXPECT_EQ(optionsDownloadAnchor(variant1006.versionService), "HD40510");
    EXPECT_EQ(mainWindowDownloadAnchor(variant1006), "QRT001");
    EXPECT_EQ(mainWindowDownloadAnchor(variantRecord(0)), "HD40510");
}

TEST(VersionIdentity, TheBuildsProductVersionIsTheVersionOfItsVariant) {
    EXPECT_EQ(build::kProductVersion, variantRecord(build::kDeviceVariant).about.version)
        << "project(VERSION) in CMakeLists.txt follows DeviceVariant: --version and the package "
           "show it";
}

// Runs the check to its answer, serving events meanwhile; nothing when it never answers.
std::optional<bool> checkVersion(const std::string& hostAndPort, int variant,
                                 std::chrono::milliseconds timeout = kVersionQueryTimeout) {
    // If the wait below runs out, owner dies on return and the query is abandoned with it, so the
    // callback cannot write to a local that is gone.
    QObject owner;
    std::optional<bool> newer;
    Check_Version(
        hostAndPort, variantRecord(variant).versionService, owner,
        [&newer](bool answer) { newer = answer; }, timeout);
    EXPECT_FALSE(newer.has_value()) << "answered before the caller went back to its events";
    // An empty optional equals neither true nor false, so a check that never answers fails the
    // comparisons in the tests.
    if (!QTest::qWaitFor([&newer] { return newer.has_value(); }, 15000)) return std::nullopt;
    return newer;
}

// There is no Content-Length, so the body ends where the connection closes.
std::string ok(const std::string& body) {
    return "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + body;
}

TEST(CheckVersion, ComparesTheServiceAnswerWithTheOwnVersion) {
    // Against variant 0, 1.101 (1101) is not newer and 1.102 (1102) is. The error responses carry
    // 1.102 as well: their false comes from the status, not from the text.
    const std::pair<std::string, bool> cases[] = {
        {ok("VER. 1.101"), false},
        {ok("VER. 1.102"), true},
        {ok("VER. 0.000"), false},
        {ok("1.102"), true},
        {ok("  ver. 1.102\r\n"), true},
        {ok("VER. 1.100"), false},
        {ok(""), false},
        {ok("Service unavailable"), false},
        {"HTTP/1.0 404 Not Found\r\n\r\nVER. 1.102", false},
        {"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 10\r\n\r\nVER. 1.102", false},
        {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nVER. 1.102", true},
        {"HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\nVER. 1.102", false},  // cut short
        {"VER. 1.102", false},  // no HTTP response at all
    };
    for (const auto& [response, newer] : cases) {
        LoopbackHttpServer server(response);
        EXPECT_EQ(checkVersion(server.hostAndPort(), 0), newer) << response;
        // One request per check, also after a failure: nothing is retried.
        EXPECT_EQ(server.requests().size(), 1u);
    }
}

TEST(CheckVersion, SendsAnHttp10GetWithThePathQueryAndHeadersOnly) {
    LoopbackHttpServer server(ok("VER. 1.101"));
    checkVersion(server.hostAndPort(), 0);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0],
              "GET /home/download/GetversionSW.asp?nomesw=DA40510 HTTP/1.0\r\n"
              "Host: " +
                  server.hostAndPort() +
                  "\r\n"
                  "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"
                  "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"
                  "\r\n");
}

TEST(CheckVersion, NoServerOrASilentOneCountsAsNoNewerVersionWithinTheTimeOut) {
    EXPECT_EQ(checkVersion(LoopbackHttpServer::closedHostAndPort(), 0), false);
    EXPECT_EQ(checkVersion("", 0), false);

    // With no response given, the server takes the request and stays silent, so the timeout has to
    // end the check.
    LoopbackHttpServer silent(std::nullopt);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(checkVersion(silent.hostAndPort(), 0, std::chrono::milliseconds(300)), false);
    // The lower bound leaves 50 ms below the 300 ms asked for, as timers may fire a little early.
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(silent.requests().size(), 1u);
}

TEST(CheckVersion, AnAnswerLargerThanTheBufferIsRefused) {
    // The body starts with a newer version followed by 71680 blanks. Cutting it to the buffer
    // would give true, so false shows that it is refused as a whole.
    LoopbackHttpServer server(ok("VER. 1.102" + std::string(70 * 1024, ' ')));
    EXPECT_EQ(checkVersion(server.hostAndPort(), 0), false);
}

TEST(CheckVersion, DestroyingTheOwnerAbandonsTheQuery) {
    LoopbackHttpServer server(ok("VER. 1.102"), std::chrono::milliseconds(300));
    bool answered = false;
    {
        // The owner is gone after about 50 ms, while the server holds its answer back for 300 ms.
        // The 600 ms wait after the block lasts beyond that moment, so a late callback would be
        // seen.
        QObject owner;
        Check_Version(server.hostAndPort(), variantRecord(0).versionService, owner,
                      [&answered](bool) { answered = true; });
        QTest::qWait(50);
    }
    QTest::qWait(600);
    EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace weaver
