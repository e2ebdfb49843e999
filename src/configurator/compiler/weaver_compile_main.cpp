// weaver-compile: the configurator's compile step without its window, for people who build many
// projects, and a reader that decodes images for a person.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/atomic_file.h"
#include "common/bounded_file.h"
#include "common/build_settings.h"
#include "common/integer_text.h"
#include "common/program_help.h"
#include "common/quoted_text.h"
#include "configurator/compiler/compile_error.h"
#include "configurator/compiler/description_faults.h"
#include "configurator/compiler/image_compiler.h"
#include "configurator/compiler/inspect_commands.h"
#include "configurator/compiler/profibus_gsd.h"
#include "configurator/compiler/project_check.h"
#include "configurator/compiler/variant_images.h"
#include "configurator/descriptions/eds_file.h"
#include "configurator/shell/english_texts.h"
#include "configurator/shell/maker_web.h"
#include "configurator/shell/workspace.h"
#include "configurator/update/update_refusal.h"
#include "configurator/variants/variant_registry.h"

namespace {

// The exit statuses promised here are the contract of the functions below: compile, the describe
// functions and the GSD and EDS writers return 1 for a refused project or image, while main
// returns 2 for a refused command line or an unknown variant. A change to one of those returns has
// to be matched in this text.
const weaver::ProgramHelp kHelp{
    .name = "weaver-compile",
    .synopsis =
        "[--variant N] PROJECT_DIR\n[--variant N] --describe IMAGE|PROJECT_DIR\n"
        "[--variant N] --gsd FILE PROJECT_DIR\n[--variant N] --eds FILE PROJECT_DIR\n"
        "[--variant N] --check [--json] PROJECT_DIR\n[--variant N] --diff A B",
    .purpose =
        "Compiles a project folder without windows, exactly as \"Update Device\" does, and\n"
        "prints each image file's path and size; or decodes images for a person: the\n"
        "header fields, each table's records and whether the header checksum is right;\n"
        "or writes the project's GSD file as \"GSD File\" does, or its EDS file as\n"
        "\"EDS File\" does, replacing FILE; or lists every problem of a project at once;\n"
        "or compares two images field by field. A FILE that is a symbolic link is\n"
        "written through to the file it leads to, and the link stays; a FILE that is a\n"
        "folder, a FIFO, a device or a socket is refused. Compiles of one project take\n"
        "turns: a second one says so on standard error and waits for the first to end.",
    .arguments =
        "  PROJECT_DIR  a project folder; the image files go to PROJECT_DIR/bin\n"
        "  IMAGE        an image file the compiler wrote\n"
        "  --describe   decode IMAGE, or every image file in PROJECT_DIR/bin\n"
        "  --gsd FILE   write the GSD file of PROJECT_DIR to FILE (variants with a GSD file)\n"
        "  --eds FILE   write the EDS file of PROJECT_DIR to FILE (variant 4)\n"
        "  --check      list every problem the editors and the compile find in PROJECT_DIR,\n"
        "               then each image file's use of its device area; writes nothing\n"
        "  --json       with --check: the same as one JSON object a line\n"
        "  --diff A B   the differences of A and B, each an image file, a project folder\n"
        "               (compiled in memory) or a configuration area saved by the USB\n"
        "               service mode\n"
        "  --variant N  the product variant (default: this build's)\n",
    .environment =
        "  WEAVER_MAKER_EMAIL  the maker's address in the EDS file (else the one in\n"
        "                      WeaverWeb.xml of the workspace, else the build's)\n",
    .exitStatus =
        "  0  compiled, or decoded with every header checksum right; --check: no\n"
        "     problem; --diff: equal\n"
        "  1  the project or image was refused: the reason is on standard error, and no\n"
        "     file was replaced unless the reason names the ones that were; or an image\n"
        "     is too short to decode or a header checksum is wrong (the description\n"
        "     printed says which); --check: problems; --diff: different\n"
        "  2  the command line was refused, or there is no product variant N; --check:\n"
        "     no project folder; --diff: a side could not be read, compiled or decoded\n",
};

// One parsed command line. Once parseCall returns it, at most one of describe, check, diff,
// gsdFile and edsFile is set, and none of them means a plain compile. `json` is set only along
// with `check`, and `second` is filled only for --diff.
struct Call {
    int variant = weaver::build::kDeviceVariant;
    bool describe = false;
    bool check = false;
    bool json = false;
    bool diff = false;
    std::optional<std::filesystem::path> gsdFile;
    std::optional<std::filesystem::path> edsFile;
    std::filesystem::path target;
    std::filesystem::path second;  // --diff's B
};

// Nothing, with the reason in `refusal`, for a command line that is not one of the usage's.
std::optional<Call> parseCall(int argc, char** argv, std::string& refusal) {
    Call call;
    std::vector<std::string_view> positional;
    // Preset for the last return of nothing, where the number of positional arguments is wrong.
    // The other refusals overwrite it before they return.
    refusal = "give one project folder or image";
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // The test for an option already seen makes a repeated flag miss its own branch. It then
        // falls through to the branch for a leading dash, so "--describe --describe" is refused as
        // an unknown option.
        if (argument == "--describe" && !call.describe) {
            call.describe = true;
        } else if (argument == "--check" && !call.check) {
            call.check = true;
        } else if (argument == "--json" && !call.json) {
            call.json = true;
        } else if (argument == "--diff" && !call.diff) {
            call.diff = true;
        } else if (argument == "--gsd" && !call.gsdFile && i + 1 < argc) {
            // The next argument is taken as the file name whatever it looks like, even with a
            // leading dash. With nothing after --gsd the condition above fails and the option is
            // refused as unknown; --eds works the same way.
            call.gsdFile = argv[++i];
        } else if (argument == "--eds" && !call.edsFile && i + 1 < argc) {
            call.edsFile = argv[++i];
        } else if (argument == "--variant" && i + 1 < argc) {
            // --variant has no test for a repeat, so the last one given wins. Only text that is no
            // integer is refused here; a number without a product variant passes and is caught by
            // main's lookup.
            const std::optional<std::int32_t> variant = weaver::IntegerText(argv[++i]);
            if (!variant) {
                refusal = "there is no product variant " + weaver::quotedShort(argv[i]);
                return std::nullopt;
            }
            call.variant = *variant;
        } else if (argument.size() > 1 && argument.starts_with('-')) {
            // Reached by unknown options, by repeated flags and by options that lack their value.
            // A lone "-" is too short for this branch and counts as a positional argument.
            refusal = "unknown option " + std::string(argument);
            return std::nullopt;
        } else {
            positional.push_back(argument);
        }
    }
    // Each mode adds 1 when it is present, so a sum of 0 is a compile, 1 is a single mode and 2 or
    // more is a conflict: --gsd F with --check gives 2 and is refused. main relies on this when it
    // tests the modes one after another.
    if (int(call.describe) + int(call.gsdFile.has_value()) + int(call.edsFile.has_value()) +
            int(call.check) + int(call.diff) >
        1) {
        refusal = "--describe, --gsd, --eds, --check and --diff exclude each other";
        return std::nullopt;
    }
    if (call.json && !call.check) {
        refusal = "--json goes with --check";
        return std::nullopt;
    }
    // --diff needs its two sides A and B, every other mode exactly one path. The count is checked
    // only after the whole line is read, so options may stand before, between or after the paths.
    if (positional.size() != (call.diff ? 2U : 1U)) return std::nullopt;
    call.target = positional.front();
    if (call.diff) call.second = positional.back();
    return call;
}

// The configurator's message: its English LangStrings row `langRow`, or `message` for row 0.
std::string messageOf(int langRow, const std::string& message) {
    return langRow != 0 ? std::string(weaver::kEnglishTexts.at(static_cast<std::size_t>(langRow)))
                        : message;
}

// The editors refuse a mapping register that the communication settings use; a document made by
// hand may still hold one, and the device would then fill one register two ways.
void warnOfRegistersInSettings(const std::filesystem::path& projectDir) {
    // The warnings go to standard error and leave the exit status alone: a project that compiled
    // still ends with 0.
    for (const weaver::ProjectProblem& problem : weaver::registersTakenBySettings(projectDir)) {
        std::cerr << "Warning: " << problem.document << " row " << problem.row << ": "
                  << problem.message << "\n";
    }
}

// Compiles in a fixed order: the folder check, the refusals that need no compile, the compile
// itself, then the warnings. Image paths and sizes go to standard output and everything else to
// standard error, so a script can read the list of files by itself.
int compile(const weaver::VariantRecord& record, const std::filesystem::path& projectDir) {
    std::error_code error;
    // The overload with an error code does not throw. A path that cannot be examined gives false
    // and gets the same message as a missing folder.
    if (!std::filesystem::is_directory(projectDir, error)) {
        std::cerr << "No project folder " << projectDir.string() << "\n";
        return 1;
    }
    try {
        // Asked before CompileProject, so a project refused here ends before the compile is
        // started.
        if (const auto refusal = weaver::refusalBeforeCompile(record, projectDir)) {
            std::cerr << messageOf(refusal->langRow, refusal->message) << "\n";
            return 1;
        }
        // Handed to CompileProject to report that another compile holds the project. It captures
        // the folder by reference, which is enough because the call ends before projectDir goes
        // away.
        const auto waiting = [&projectDir] {
            std::cerr << "Another compile of " << projectDir.string()
                      << " is running; waiting until it ends.\n";
        };
        // CompileProject is called once, before the first pass of the loop, so no file is listed
        // when it throws a CompileError.
        for (const auto& file : weaver::CompileProject(record.image(), projectDir, waiting)) {
            std::cout << file.string() << " " << std::filesystem::file_size(file) << " bytes\n";
        }
        // Runs only after a successful compile, yet stays inside the try block, so a CompileError
        // thrown while the documents are read for the warnings also ends in a message and status
        // 1.
        warnOfRegistersInSettings(projectDir);
    } catch (const weaver::CompileError& failure) {
        std::cerr << failure.what() << "\n";
        return 1;
    }
    return 0;
}

// A device description file without the dialogs: nobody is asked before FILE is replaced, and a
// refusal gives the message the configurator would show. `describe` gives the file's text, or
// nothing once it has printed why there is none; it throws CompileError for a malformed document.
int writeDescription(bool offered, const char* kind, const weaver::VariantRecord& record,
                     const std::filesystem::path& file, const std::filesystem::path& projectDir,
                     const std::function<std::optional<std::string>()>& describe) {
    // Checked before the project is touched: `describe` is not called for a variant without this
    // kind of file. The status is 2, as for a command line that cannot be carried out, and not the
    // 1 of a refused project.
    if (!offered) {
        std::cerr << "Product variant " << record.variant << " has no " << kind << " file.\n";
        return 2;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(projectDir, error)) {
        std::cerr << "No project folder " << projectDir.string() << "\n";
        return 1;
    }
    try {
        // The whole text is made before FILE is opened for writing, so a project that is refused
        // or malformed leaves an existing FILE as it was.
        const std::optional<std::string> text = describe();
        if (!text) return 1;
        // An empty reason means the file was written; any other text says why it was not.
        if (const std::string reason = weaver::writeFileAtomically(file, *text); !reason.empty()) {
            std::cerr << "Cannot write " << file.string() << ": " << reason << "\n";
            return 1;
        }
        std::cout << file.string() << " " << text->size() << " bytes\n";
    } catch (const weaver::CompileError& failure) {
        std::cerr << failure.what() << "\n";
        return 1;
    }
    return 0;
}

// Gives writeDescription a callback that turns the project into GSD text. The result of
// gsdLinesOfProject holds either the lines or a refusal; the callback prints a refusal itself and
// returns nothing, which writeDescription turns into status 1 without a second message.
int writeGsd(const weaver::VariantRecord& record, const std::filesystem::path& file,
             const std::filesystem::path& projectDir) {
    return writeDescription(weaver::offersGsdFile(record), "GSD", record, file, projectDir,
                            [&projectDir]() -> std::optional<std::string> {
                                const auto lines = weaver::gsdLinesOfProject(
                                    projectDir, weaver::gsdMakerLinesOfBuild());
                                if (const auto* refusal = std::get_if<weaver::GsdRefusal>(&lines)) {
                                    std::cerr << messageOf(refusal->langRow, refusal->message)
                                              << "\n";
                                    return std::nullopt;
                                }
                                return weaver::gsdText(std::get<std::vector<std::string>>(lines));
                            });
}

// The maker's address comes from the workspace, as in the configurator.
int writeEds(const weaver::VariantRecord& record, const std::filesystem::path& file,
             const std::filesystem::path& projectDir) {
    return writeDescription(weaver::offersEdsFile(record), "EDS", record, file, projectDir,
                            [&projectDir]() -> std::optional<std::string> {
                                // This callback always returns a text or throws; a CompileError
                                // from a malformed document passes through it to the handler in
                                // writeDescription.
                                return weaver::edsText(
                                    weaver::readEdsProject(projectDir),
                                    weaver::makerEmailAddress(weaver::Workspace::ofThisProgram()));
                            });
}

// Every image of the family fits in far less; anything larger is no image.
constexpr std::uintmax_t kMaxImageFileBytes = 1024 * 1024;

std::optional<std::vector<std::uint8_t>> readImage(const std::filesystem::path& file) {
    const weaver::BoundedRead read = weaver::readBoundedFile(file, kMaxImageFileBytes);
    // A missing file and a failed read are told apart only for the message, since a missing one
    // gets its own wording here. Either way the reason is already printed when nothing is
    // returned, so callers just return 1.
    if (!read.exists || !read.error.empty()) {
        std::cerr << "Cannot read " << file.string() << ": "
                  << (read.exists ? read.error : "No such file or directory") << "\n";
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(read.content.begin(), read.content.end());
}

// True only if each file of the layout has one of the two kinds of decoder. Callers ask this
// before describeFile, which calls describeWith unchecked when `describe` is null.
bool describable(const weaver::VariantImageLayout& layout) {
    for (const weaver::ImageFileLayout& file : layout.files) {
        if (file.describe == nullptr && file.describeWith == nullptr) return false;
    }
    return true;
}

// `image`, the file `file` of `folder`, decoded; nothing when a file it is read with cannot be
// read.
std::optional<std::string> describeFile(const weaver::ImageFileLayout& file,
                                        const std::vector<std::uint8_t>& image,
                                        const std::filesystem::path& folder) {
    if (file.describe != nullptr) return file.describe(image);
    // The companion is looked up in the folder of the image itself. A bank2.bin that names
    // "bank1.bin" as its companion therefore cannot be decoded once it is copied elsewhere alone.
    const auto beside = readImage(folder / file.describedBeside);
    if (!beside) return std::nullopt;
    return file.describeWith(image, *beside);
}

// Returns the exit status along with printing the reason, so that callers can return its result
// directly.
int notDescribable(const weaver::VariantRecord& record) {
    std::cerr << "Decoding the images of product variant " << record.variant
              << " is not available in this build.\n";
    return 1;
}

// Every file of the variant in PROJECT_DIR/bin, each after its path.
int describeProject(const weaver::VariantRecord& record, const std::filesystem::path& projectDir) {
    const weaver::VariantImageLayout& layout = record.image();
    if (!describable(layout)) return notDescribable(record);
    // A fault in one image does not end the loop: the remaining files are still decoded and
    // printed, and the fault only turns the final status into 1. A file that cannot be read does
    // end it at once, after the texts already printed.
    bool faulty = false;
    for (const weaver::ImageFileLayout& file : layout.files) {
        const std::filesystem::path path = projectDir / "bin" / file.name;
        const auto image = readImage(path);
        if (!image) return 1;
        const auto text = describeFile(file, *image, path.parent_path());
        if (!text) return 1;
        std::cout << path.string() << ":\n" << *text;
        faulty = faulty || weaver::descriptionFindsFault(*text);
    }
    return faulty ? 1 : 0;
}

// One image file: decoded by the variant's file of that name, or by its only file.
int describeImage(const weaver::VariantRecord& record, const std::filesystem::path& path) {
    const weaver::VariantImageLayout& layout = record.image();
    // Read before the layout is examined, so for an unreadable path the read error is what the
    // user sees, even when the variant has no decoder.
    const auto image = readImage(path);
    if (!image) return 1;
    if (!describable(layout)) return notDescribable(record);
    for (const weaver::ImageFileLayout& file : layout.files) {
        // With a single file in the layout the name does not matter, so a renamed copy such as
        // "old.bin" still decodes. With several files the name alone picks the decoder, and it
        // must match exactly.
        if (layout.files.size() == 1 || path.filename() == file.name) {
            const auto text = describeFile(file, *image, path.parent_path());
            if (!text) return 1;
            std::cout << *text;
            return weaver::descriptionFindsFault(*text) ? 1 : 0;
        }
    }
    std::cerr << path.filename().string() << " is not an image file of product variant "
              << record.variant << ".\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Answered before parsing, so a request for help or the version works without a project
    // folder. The program's own name in argv[0] is left out of the range.
    if (const auto status = weaver::answerHelpOrVersion(kHelp, {argv + 1, argv + argc})) {
        return *status;
    }
    std::string refusal;
    const std::optional<Call> call = parseCall(argc, argv, refusal);
    if (!call) return weaver::refuseCommandLine(kHelp, refusal);
    // Looked up once for all modes, so an unknown number ends with status 2 before any path is
    // touched.
    const weaver::VariantRecord* record = weaver::findVariant(call->variant);
    if (!record) {
        std::cerr << "There is no product variant " << call->variant << ".\n";
        return 2;
    }
    if (call->gsdFile) return writeGsd(*record, *call->gsdFile, call->target);
    if (call->edsFile) return writeEds(*record, *call->edsFile, call->target);
    if (call->check) {
        return weaver::checkCommand(*record, call->target, call->json, std::cout, std::cerr);
    }
    if (call->diff) {
        return weaver::diffCommand(record->image(), call->target, call->second, std::cout,
                                   std::cerr);
    }
    // With the other modes handled above, what is left is a compile or --describe.
    if (!call->describe) return compile(*record, call->target);
    std::error_code error;
    // A folder is decoded through its "bin" files; anything else, a path that does not exist
    // included, is taken as an image, and describeImage reports why it cannot be read.
    if (std::filesystem::is_directory(call->target, error)) {
        return describeProject(*record, call->target);
    }
    return describeImage(*record, call->target);
}
