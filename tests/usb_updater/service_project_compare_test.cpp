// "Compare with Project..." on a pseudo-terminal, with the simulated device behind it.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "common/build_settings.h"
#include "common/clock.h"
#include "common/posix_serial_link.h"
#include "configurator/compiler/image_compiler.h"
#include "configurator/compiler/image_diff.h"
#include "configurator/compiler/inspect_commands.h"
#include "configurator/variants/variant_registry.h"
#include "tests/configurator/compiler/generated_project.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "usb_updater/project_compare.h"

namespace weaver::usb {
namespace {

namespace fs = std::filesystem;
using weaver::testing::ChildProcess;
using weaver::testing::firstLineOf;
using weaver::testing::GeneratedProject;
using weaver::testing::programFolder;
using weaver::testing::readFile;
using weaver::testing::TempDir;
using weaver::testing::writeFile;

// The compiled configuration file of `project`, as the configurator hands it to the updater.
fs::path compiledConfiguration(int variant, const fs::path& project) {
    // The file name comes from the same areaSide list that the comparison uses, so the helper
    // follows the variant and no name is fixed here.
    const std::string name = areaSide(variantRecord(variant).image(), {}).compared.front();
    for (const fs::path& file : CompileProject(variantRecord(variant).image(), project)) {
        if (file.filename() == name) return file;
    }
    // ADD_FAILURE marks the test as failed but lets it run on; the fatal ASSERT macros cannot be
    // used in a function that returns a value. The caller then gets an empty path.
    ADD_FAILURE() << "the compile wrote no " << name;
    return {};
}

// The device is filled by the real updater program first, then examined through a service session.
// The project is edited on disk only after the equal case, so the device still holds the earlier
// compile when the second comparison runs.
TEST(CompareWithProject, EqualAfterAnUpdateAndNamesTheFieldOfOneEdit) {
    const int variant = build::kDeviceVariant;
    TempDir folder;
    const fs::path project = folder / "Plant";
    GeneratedProject generated(variant, project, 3);
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", build::kExpectedProtectionCode);
    ChildProcess simulator(
        programFolder() / "weaver-devsim",
        {"usb", "--memory", (folder / "memory.bin").string(), "--protection", code}, {},
        folder / "devsim.out", folder / "devsim.err");
    // The simulator prints the name of its port as its first line. Nothing can be connected before
    // that line is there.
    const auto port = firstLineOf(folder / "devsim.out", 10);
    ASSERT_TRUE(port) << readFile(folder / "devsim.err");

    // The project written into the device by the updater program, as "Update Device USB" runs it.
    ChildProcess updater(programFolder() / "USB_40510_Update",
                         {*port, "NO", "NO", "PW", "PR", (folder / "no-firmware.ova").string(),
                          compiledConfiguration(variant, project).string()},
                         {"WEAVER_UPDATER_EXIT_WHEN_DONE=1", "QT_QPA_PLATFORM=offscreen",
                          "WEAVER_DEVSIM_DIR=" + (folder / "links").string()},
                         folder / "updater.out", folder / "updater.err");
    // The updater must have ended before this process opens the same port, and before the memory
    // file is taken as the reference.
    ASSERT_EQ(updater.waitForExit(120), 0) << readFile(folder / "updater.err");
    ASSERT_NE(readFile(folder / "updater.out").find("PROJECT: OK"), std::string::npos)
        << readFile(folder / "updater.out");
    const std::string memoryBefore = readFile(folder / "memory.bin");
    // The log up to here contains the updater's own writes. Its length marks where the service
    // session's part begins.
    const std::size_t updateLog = readFile(folder / "devsim.out").size();

    PosixSerialLink link;
    SystemClock workerClock;
    SystemClock waitClock;
    ServiceSession session(
        link, workerClock, waitClock, [](const std::string&) { return true; },
        [] { return std::string("1"); }, [] {}, build::kExpectedProtectionCode);
    ASSERT_TRUE(session.open(*port).ok);
    ASSERT_TRUE(session.enterBootLoader().ok);

    const ServiceReport equal =
        compareWithProject(session, variantRecord(variant).image(), project, folder / "area.bin");
    EXPECT_TRUE(equal.ok) << equal.text;
    EXPECT_EQ(equal.text, "Equal: the configuration area matches the project Plant");
    // The path given to compareWithProject is a working file for the area read back, and must be
    // gone afterwards.
    EXPECT_FALSE(fs::exists(folder / "area.bin"));

    // The area as the service mode saves it, compared by weaver-compile --diff.
    ASSERT_TRUE(session.saveArea(ServiceArea::Configuration, folder / "saved.bin").ok);
    std::ostringstream out;
    std::ostringstream err;
    // The second route to the same verdict: the saved area goes through the command-line diff,
    // which returns 0 for equal.
    EXPECT_EQ(diffCommand(variantRecord(variant).image(), folder / "saved.bin", project, out, err),
              0)
        << out.str();

    // Changes the project and not the device, so the difference can come only from compiling the
    // project again.
    ASSERT_TRUE(generated.changeImageOfRow(1));
    const ServiceReport edited =
        compareWithProject(session, variantRecord(variant).image(), project, folder / "area.bin");
    EXPECT_FALSE(edited.ok);
    EXPECT_TRUE(edited.text.starts_with("Different from the project Plant")) << edited.text;
    // Looks for the row number and for the arrow between two values, and leaves the rest of the
    // wording free.
    EXPECT_NE(edited.text.find(" 1: "), std::string::npos) << edited.text;
    EXPECT_NE(edited.text.find(" -> "), std::string::npos) << edited.text;

    EXPECT_TRUE(session.leaveBootLoader().ok);
    // The simulator is stopped before its log and memory file are read, so that neither can still
    // change.
    simulator.stop();
    // Without the cut, the writes of the update would make the two searches below fail.
    const std::string log = readFile(folder / "devsim.out").substr(updateLog);
    EXPECT_EQ(log.find("boot loader: write"), std::string::npos);
    EXPECT_EQ(log.find("erase"), std::string::npos);
    // A plain comparison inside EXPECT_TRUE keeps a failure from printing two whole memory images.
    EXPECT_TRUE(readFile(folder / "memory.bin") == memoryBefore) << "the device's memory changed";
}

}  // namespace
}  // namespace weaver::usb
