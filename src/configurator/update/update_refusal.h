#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace weaver {

struct VariantRecord;

// What "Update Device" says when a variant's image would carry a network address but the project
// has no communication settings.
inline constexpr const char* kSetCommunicationFirstText =
    "This project has no communication settings yet. Use \"Set Communication\" first: the image "
    "carries the device's network address, and without it the device could not be reached "
    "after the update.";

// Why a project is not compiled for an update: a LangStrings row, or (row 0) a message of its own.
struct UpdateRefusal {
    int langRow = 0;
    std::string message;
};

// The checks "Update Device" runs before it compiles, which weaver-compile runs too: a variant
// whose image carries the device's network address needs saved communication settings (an image
// with the address 0.0.0.0 could leave an updated device unreachable), and the PROFIBUS slave's
// modules must fit its interface. Nothing when the project may be compiled. Throws CompileError
// when a document the checks read is not well-formed.
std::optional<UpdateRefusal> refusalBeforeCompile(const VariantRecord& record,
                                                  const std::filesystem::path& projectDir);

}  // namespace weaver
