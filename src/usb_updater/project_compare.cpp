/*
 * Saves the device's configuration area to a scratch file through the service session, loads it
 * and compares it with the image of a project. Each outcome becomes one report, which is ok only
 * when no difference was found; differences and errors are told apart by their text.
 */
#include "usb_updater/project_compare.h"

#include <string>
#include <vector>

#include "common/bounded_file.h"
#include "configurator/compiler/compile_error.h"
#include "configurator/compiler/image_diff.h"

namespace weaver::usb {

namespace {

// The configuration area is 64 KiB; anything larger is not what was saved.
constexpr std::uintmax_t kMaxAreaBytes = 1024 * 1024;

}  // namespace

ServiceReport compareWithProject(ServiceSession& session, const VariantImageLayout& layout,
                                 const std::filesystem::path& projectDir,
                                 const std::filesystem::path& scratch) {
    ServiceReport saved = session.saveArea(ServiceArea::Configuration, scratch);
    // The session's own report is passed on, since it says why the save failed.
    if (!saved.ok) return saved;
    const BoundedRead read = readBoundedFile(scratch, kMaxAreaBytes);
    // The content is in memory by now, so the file can go whether or not the read worked. A failed
    // removal does not change the result.
    std::error_code ignored;
    std::filesystem::remove(scratch, ignored);
    if (!read.exists || !read.error.empty()) {
        return {false, "Error: the configuration area read from the device cannot be read back"};
    }
    const std::string project = projectDir.filename().string();
    try {
        // The project goes first and the device second; the "A: project, B: device" heading
        // depends on this order.
        const std::vector<std::string> differences = imageDifferences(
            layout, projectSide(layout, projectDir),
            areaSide(layout, std::vector<std::uint8_t>(read.content.begin(), read.content.end())));
        if (differences.empty()) {
            return {true, "Equal: the configuration area matches the project " + project};
        }
        std::string text = "Different from the project " + project + " (A: project, B: device):";
        for (const std::string& line : differences) text += "\n" + line;
        return {false, text};
    } catch (const CompileError& failure) {
        return {false, std::string("Error: ") + failure.what()};
    } catch (const DiffRefusal& refusal) {
        return {false, "Error: " + refusal.reason};
    }
}

}  // namespace weaver::usb
