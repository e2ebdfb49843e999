/*
 * Checks which folder holds the user's work and that the configurator keeps its files there.
 * workspaceHome chooses the home from two environment-style values and the program folder;
 * Workspace::at then derives the paths from program folder and home, and a ConfiguratorState uses
 * them for its folders and settings.
 */
#include "configurator/shell/workspace.h"

#include <gtest/gtest.h>

#include "configurator/shell/configurator_state.h"
#include "configurator/variants/variant_registry.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

TEST(WorkspaceHome, WeaverHomeThenTheUsersWeaverFolderThenTheProgramFolder) {
    TempDir temp;
    const std::filesystem::path appDir = temp / "app";
    // Kept as named strings because the case table below stores their c_str() pointers, which must
    // stay valid through the loop.
    const std::string user = (temp / "user").string();
    std::filesystem::create_directories(user);
    writeFile(temp / "not a folder", "");
    const std::string fileAsHome = (temp / "not a folder").string();

    struct Case {
        const char* weaverHome;
        const char* userHome;
        std::filesystem::path expected;
    };
    // The first usable entry wins. An empty value counts like an unset one, and a set weaverHome
    // is taken as it stands, while userHome gets "Weaver" appended.
    const Case cases[] = {
        {"/srv/weaver", user.c_str(), "/srv/weaver"},
        {"", user.c_str(), temp / "user" / "Weaver"},
        {nullptr, user.c_str(), temp / "user" / "Weaver"},
        {nullptr, nullptr, appDir},
        {nullptr, "", appDir},
        {nullptr, fileAsHome.c_str(), appDir},  // HOME/Weaver cannot be created
    };
    for (const Case& c : cases) {
        EXPECT_EQ(workspaceHome(c.weaverHome, c.userHome, appDir), c.expected)
            << (c.weaverHome ? c.weaverHome : "(unset)") << " / "
            << (c.userHome ? c.userHome : "(unset)");
    }
    // The test made the "user" folder but not "Weaver" in it; workspaceHome creates that itself.
    EXPECT_TRUE(std::filesystem::is_directory(temp / "user" / "Weaver"));
}

// An installed configurator: the programs in one folder, the work in another.
TEST(WorkspaceHome, FoldersAndSettingsLiveInTheHomeAndNothingIsWrittenBesideThePrograms) {
    TempDir temp;
    std::filesystem::create_directories(temp / "usr" / "bin");
    const Workspace workspace = Workspace::at(temp / "usr" / "bin", temp / "Weaver");
    EXPECT_EQ(workspace.appDir, temp / "usr" / "bin");
    EXPECT_EQ(workspace.projectsDir, temp / "Weaver" / "PROJECTS");

    std::filesystem::create_directories(temp / "Weaver");
    ConfiguratorState state(variantRecord(0), workspace);
    state.startUp();
    EXPECT_EQ(state.saveSettings(), "");
    for (const char* folder : {"MASTER", "PROJECTS", "LANGUAGE"}) {
        EXPECT_TRUE(std::filesystem::is_directory(temp / "Weaver" / folder)) << folder;
    }
    EXPECT_NE(readFile(temp / "Weaver" / "Weaver.xml").find("<Conf_Settings>"), std::string::npos);
    // The program folder was made empty above, so any file or folder left there by the start or
    // the saving would show.
    EXPECT_TRUE(std::filesystem::is_empty(temp / "usr" / "bin"));
}

}  // namespace
}  // namespace weaver
