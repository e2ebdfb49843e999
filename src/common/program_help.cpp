/*
 * Composes a program's help texts from its ProgramHelp and screens its command line against them.
 * The longer texts are built from the shorter ones: help contains usage and version, and a refusal
 * repeats the usage. The screening functions print at most one answer and return the exit status
 * to end with, or nothing when the program should carry on.
 */
#include "common/program_help.h"

#include <sstream>

#include "common/build_settings.h"

namespace weaver {

namespace {

void section(std::string& text, const char* title, const std::string& body) {
    if (body.empty()) return;
    text += "\n" + std::string(title) + ":\n" + body;
    // Ends the body with a line break only if it lacks one, so the sections stay one blank line
    // apart.
    if (!body.ends_with('\n')) text += '\n';
}

}  // namespace

std::string usageText(const ProgramHelp& help) {
    std::string text;
    std::istringstream forms(help.synopsis);
    std::string form;
    const char* lead = "Usage: ";
    // The first form follows "Usage: " and later ones the same width of blanks, which lines up the
    // names. An empty line in the synopsis gives the name alone.
    while (std::getline(forms, form)) {
        text += lead + help.name + (form.empty() ? "" : " " + form) + "\n";
        lead = "       ";
    }
    // An empty synopsis yields no lines at all, so the bare name is added as the only form.
    if (text.empty()) text = lead + help.name + "\n";
    return text + "       " + help.name + " --help | --version\n";
}

std::string helpText(const ProgramHelp& help) {
    std::string text = usageText(help);
    if (!help.purpose.empty())
        text += "\n" + help.purpose + (help.purpose.ends_with('\n') ? "" : "\n");
    section(text, "Arguments", help.arguments);
    section(text, "Environment", help.environment);
    section(text, "Exit status", help.exitStatus);
    return text + "\n" + versionText(help);
}

std::string versionText(const ProgramHelp& help) {
    return help.name + " (" + build::kProductName + ") " + build::kProductVersion + "\n";
}

std::optional<int> answerHelpOrVersion(const ProgramHelp& help,
                                       const std::vector<std::string>& arguments, std::FILE* out) {
    bool version = false;
    for (const std::string& argument : arguments) {
        if (argument == "--help") {
            std::fputs(helpText(help).c_str(), out);
            return 0;
        }
        // Only noted, not answered yet, because a later --help must still win.
        version = version || argument == "--version";
    }
    if (!version) return std::nullopt;
    std::fputs(versionText(help).c_str(), out);
    return 0;
}

int refuseCommandLine(const ProgramHelp& help, const std::string& reason, std::FILE* err) {
    std::fputs((help.name + ": " + reason + "\n" + usageText(help)).c_str(), err);
    return kExitUsage;
}

std::optional<int> screenPositionalArguments(const ProgramHelp& help,
                                             const std::vector<std::string>& arguments,
                                             std::initializer_list<std::size_t> counts,
                                             std::FILE* out, std::FILE* err) {
    // Must come before the option check, which would refuse --help and --version as unknown
    // options.
    if (const auto status = answerHelpOrVersion(help, arguments, out)) return status;
    if (const auto option = firstOption(arguments)) {
        return refuseCommandLine(help, "unknown option " + *option, err);
    }
    // Any one matching count is enough; {1, 3} accepts one or three arguments but not two.
    for (const std::size_t count : counts) {
        if (arguments.size() == count) return std::nullopt;
    }
    return refuseCommandLine(
        help, "wrong number of arguments (" + std::to_string(arguments.size()) + ")", err);
}

std::optional<std::string> firstOption(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        // A negative number such as -5 counts as an option too.
        if (argument.size() > 1 && argument[0] == '-') return argument;
    }
    return std::nullopt;
}

}  // namespace weaver
