/*
 * Runs the two inspection commands and turns their results into printed lines and an exit status.
 * A check compiles its list of problems and image uses through checkProject and prints them as
 * text or as one JSON object a line. A diff first makes an ImageSide of each path, then prints
 * what imageDifferences finds. Results go to `out`; a missing project folder and the failures a
 * diff catches go to `err` with status 2.
 */
#include "configurator/compiler/inspect_commands.h"

#include <cstdio>
#include <string>
#include <vector>

#include "configurator/compiler/compile_error.h"
#include "configurator/compiler/image_diff.h"
#include "configurator/compiler/project_check.h"
#include "configurator/shell/settings.h"
#include "configurator/shell/workspace.h"

namespace weaver {

namespace {

// The texts in the language the configurator is set to, as a technician reads them there.
LangStrings configuredLanguage() {
    const Workspace workspace = Workspace::ofThisProgram();
    std::string language = readSettings(workspace.settingsFile()).language;
    LangStrings lang;
    loadLanguage(workspace.languageDir, language, lang);
    return lang;
}

// "65535" -> "65 535".
std::string grouped(std::size_t number) {
    const std::string digits = std::to_string(number);
    std::string text;
    for (std::size_t at = 0; at < digits.size(); ++at) {
        // A space goes in wherever the digits still to come are a multiple of three: 1234567 gets
        // one before the 2 and one before the 5. The test on `at` keeps 123 from starting with a
        // space.
        if (at != 0 && (digits.size() - at) % 3 == 0) text += ' ';
        text += digits[at];
    }
    return text;
}

std::string jsonText(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

void printProblem(const ProjectProblem& problem, bool json, std::ostream& out) {
    if (json) {
        out << "{\"document\":" << jsonText(problem.document) << ",\"row\":" << problem.row
            << ",\"attribute\":" << jsonText(problem.attribute)
            << ",\"message\":" << jsonText(problem.message) << "}\n";
        return;
    }
    out << problem.document;
    // Row 0 and an empty attribute mean that the problem has none, so the text leaves them out;
    // the JSON object keeps every key.
    if (problem.row != 0) out << " row " << problem.row;
    if (!problem.attribute.empty()) out << " " << problem.attribute;
    out << ": " << problem.message << "\n";
}

void printUse(const ImageUse& use, bool json, std::ostream& out) {
    const std::size_t percent = use.percent();
    if (json) {
        out << "{\"file\":" << jsonText(use.file) << ",\"bytes\":" << use.bytes
            << ",\"area\":" << use.area << ",\"percent\":" << percent << "}\n";
        return;
    }
    out << use.file << ": " << grouped(use.bytes) << " of " << grouped(use.area) << " bytes ("
        << percent << " %)\n";
}

ImageSide diffSide(const VariantImageLayout& layout, const std::filesystem::path& path) {
    std::error_code error;
    // With the error code, a path that is missing or can't be examined gives false instead of
    // throwing, so fileSide gets it and its DiffRefusal becomes status 2.
    if (std::filesystem::is_directory(path, error)) return projectSide(layout, path);
    return fileSide(layout, path);
}

}  // namespace

int checkCommand(const VariantRecord& record, const std::filesystem::path& projectDir, bool json,
                 std::ostream& out, std::ostream& err) {
    std::error_code error;
    if (!std::filesystem::is_directory(projectDir, error)) {
        err << "No project folder " << projectDir.string() << "\n";
        return 2;
    }
    const ProjectCheck check = checkProject(record, projectDir, configuredLanguage());
    for (const ProjectProblem& problem : check.problems) printProblem(problem, json, out);
    for (const ImageUse& use : check.images) printUse(use, json, out);
    // Only problems decide the status; how full an image is doesn't.
    return check.problems.empty() ? 0 : 1;
}

int diffCommand(const VariantImageLayout& layout, const std::filesystem::path& a,
                const std::filesystem::path& b, std::ostream& out, std::ostream& err) {
    try {
        // The order in which the two sides are made is unspecified, so when both fail, either
        // one's reason may be the one shown.
        const std::vector<std::string> differences =
            imageDifferences(layout, diffSide(layout, a), diffSide(layout, b));
        for (const std::string& line : differences) out << line << "\n";
        if (differences.empty()) out << "equal\n";
        return differences.empty() ? 0 : 1;
    } catch (const CompileError& failure) {
        err << failure.what() << "\n";
    } catch (const DiffRefusal& refusal) {
        err << refusal.reason << "\n";
    }
    return 2;
}

}  // namespace weaver
