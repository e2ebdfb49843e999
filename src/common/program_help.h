#pragma once

#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace weaver {

// The exit status of a refused command line (an unknown option, a wrong number of arguments).
inline constexpr int kExitUsage = 2;

// What a program says about itself. Each section is ready-made text, one item a line, indented
// by two blanks; an empty section is left out.
struct ProgramHelp {
    std::string name;      // the executable's name
    std::string synopsis;  // what follows the name, one form of the command line a line
    std::string purpose;   // what the program does, a sentence or two
    std::string arguments;
    std::string environment;  // the environment variables it reads
    std::string exitStatus;
};

// "Usage: NAME FORM" for each form of the synopsis.
std::string usageText(const ProgramHelp& help);
// The answer to --help: usage, purpose, arguments, environment, exit status and version.
std::string helpText(const ProgramHelp& help);
// The answer to --version: the program's name, the product and its version.
std::string versionText(const ProgramHelp& help);

// --help or --version among `arguments` (without the program's name) answers on `out` at once:
// then the exit status (0), else nothing. --help wins when both are given.
std::optional<int> answerHelpOrVersion(const ProgramHelp& help,
                                       const std::vector<std::string>& arguments,
                                       std::FILE* out = stdout);

// Prints "NAME: reason" and the usage on `err`; returns kExitUsage.
int refuseCommandLine(const ProgramHelp& help, const std::string& reason, std::FILE* err = stderr);

// The whole check of a program that takes no options and its arguments by position: answers
// --help and --version (0), refuses an option or a number of arguments not in `counts`
// (kExitUsage); nothing when the program may go on with `arguments`.
std::optional<int> screenPositionalArguments(const ProgramHelp& help,
                                             const std::vector<std::string>& arguments,
                                             std::initializer_list<std::size_t> counts,
                                             std::FILE* out = stdout, std::FILE* err = stderr);

// The first argument that looks like an option ("-x", "--xy"), which a program that takes
// none refuses; nothing when there is none. A lone "-" is no option.
std::optional<std::string> firstOption(const std::vector<std::string>& arguments);

}  // namespace weaver
