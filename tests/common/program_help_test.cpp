/*
 * Checks the shared help, version and refusal texts against one small sample program, kHelp. Each
 * test lets the functions print into a memory stream and compares the text and the returned
 * status. An empty status means that the command line was not answered and the program should go
 * on; a number is the exit status to end with.
 */
#include "common/program_help.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "common/build_settings.h"

namespace weaver {
namespace {

// The synopsis holds two forms, one per line, and each becomes its own line in the usage, the
// second indented to line up under the first.
const ProgramHelp kHelp{
    .name = "tool",
    .synopsis = "PORT FILE\n--list",
    .purpose = "Does one thing.",
    .arguments = "  PORT  where\n  FILE  what\n",
    .environment = "  TOOL_HOME  a folder\n",
    .exitStatus = "  0  done\n  2  refused\n",
};

// What a program prints for `arguments`: the status when it answered, and the text.
std::pair<std::optional<int>, std::string> answer(const std::vector<std::string>& arguments) {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    const std::optional<int> status = answerHelpOrVersion(kHelp, arguments, out);
    // open_memstream sets the pointer and the size reliably only after a flush or close, so the
    // stream is closed before they are read. The buffer then belongs to the caller, who frees it.
    std::fclose(out);
    std::string printed(text, size);
    std::free(text);
    return {status, printed};
}

TEST(ProgramHelp, HelpNamesEveryFormSectionAndTheVersion) {
    // --help counts in any position, here after a positional argument.
    const auto [status, text] = answer({"COM1", "--help"});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(text,
              "Usage: tool PORT FILE\n"
              "       tool --list\n"
              "       tool --help | --version\n"
              "\nDoes one thing.\n"
              "\nArguments:\n  PORT  where\n  FILE  what\n"
              "\nEnvironment:\n  TOOL_HOME  a folder\n"
              "\nExit status:\n  0  done\n  2  refused\n"
              "\ntool (Weaver) " +
                  std::string(build::kProductVersion) + "\n");
}

TEST(ProgramHelp, VersionAloneAndHelpWinsOverIt) {
    EXPECT_EQ(answer({"--version"}),
              std::make_pair(std::optional<int>(0),
                             "tool (Weaver) " + std::string(build::kProductVersion) + "\n"));
    EXPECT_TRUE(answer({"--version", "--help"}).second.starts_with("Usage: tool PORT FILE\n"));
    // Only the exact spellings count: "-version" and "help" give no status and print nothing,
    // which leaves them to the program.
    EXPECT_EQ(answer({"COM1", "-version", "help"}),
              std::make_pair(std::optional<int>(), std::string()));
}

TEST(ProgramHelp, RefusalNamesTheReasonThenTheUsage) {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* err = open_memstream(&text, &size);
    EXPECT_EQ(refuseCommandLine(kHelp, "unknown option --x", err), kExitUsage);
    // Closed before the text is read, as in answer().
    std::fclose(err);
    EXPECT_EQ(std::string(text, size),
              "tool: unknown option --x\nUsage: tool PORT FILE\n       tool --list\n"
              "       tool --help | --version\n");
    std::free(text);
}

TEST(ProgramHelp, PositionalProgramsGoOnOnlyWithAnAllowedCountAndNoOption) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<int> status;
        const char* printed;  // the start of what goes to standard output or error
    };
    // The allowed counts are the list {0, 2}, not a range: one argument is refused although none
    // and two are accepted. The last two rows show that --version and --help are answered even
    // beside another argument or an unknown option.
    const Case cases[] = {
        {{}, std::nullopt, ""},
        {{"COM1", "a.bin"}, std::nullopt, ""},
        {{"COM1"}, kExitUsage, "tool: wrong number of arguments (1)\nUsage: tool"},
        {{"COM1", "a.bin", "b.bin"}, kExitUsage, "tool: wrong number of arguments (3)\n"},
        {{"COM1", "--fast"}, kExitUsage, "tool: unknown option --fast\nUsage: tool"},
        {{"COM1", "--version"}, 0, "tool (Weaver) "},
        {{"--help", "-x"}, 0, "Usage: tool"},
    };
    for (const Case& c : cases) {
        char* text = nullptr;
        std::size_t size = 0;
        std::FILE* stream = open_memstream(&text, &size);
        // Both outputs go to the same stream, so one comparison covers an answer and a refusal
        // alike.
        EXPECT_EQ(screenPositionalArguments(kHelp, c.arguments, {0, 2}, stream, stream), c.status)
            << c.arguments.size();
        std::fclose(stream);
        EXPECT_TRUE(std::string(text, size).starts_with(c.printed)) << std::string(text, size);
        std::free(text);
    }
}

TEST(ProgramHelp, OptionsAreArgumentsThatStartWithADash) {
    // A lone "-" is passed over as an ordinary argument, and of the two options the first in order
    // is returned.
    EXPECT_EQ(firstOption({"COM1", "-", "--x", "-y"}), "--x");
    EXPECT_EQ(firstOption({"/dev/ttyUSB0", "FW", "-"}), std::nullopt);
}

}  // namespace
}  // namespace weaver
