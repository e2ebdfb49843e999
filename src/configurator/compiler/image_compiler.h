#pragma once

#include <filesystem>
#include <vector>

#include "configurator/compiler/image_buffer.h"

namespace weaver {

// The two image buffers a compilation may fill. Owned by whoever compiles (the configurator
// keeps one set for the whole run); each build starts from its own defaults, so one compilation
// never depends on an earlier one.
struct ImageBuffers {
    ImageBuffer first;
    ImageBuffer second;  // only for the variants that write two image files
};

// BuildImage: compiles the documents of `projectDir` into `buffers` by the image layout of
// `variant`. Throws CompileError when a document is not well-formed, a table value cannot be
// converted, the tables pass what the device holds, or the variant's builder is not available
// in this build. A value that names no product does nothing.
void BuildImage(int variant, const std::filesystem::path& projectDir, ImageBuffers& buffers);

// WriteImage: writes the image files of `variant` from `buffers` into `projectDir`/bin,
// creating that folder when it is missing. Each file is replaced atomically: a failed write
// leaves the previous file as it was and throws CompileError naming the file. Returns the paths
// written, in the order written.
std::vector<std::filesystem::path> WriteImage(int variant, const ImageBuffers& buffers,
                                              const std::filesystem::path& projectDir);

// BuildImage, then WriteImage: what "Update Device" does before it shows a launcher.
std::vector<std::filesystem::path> CompileProject(int variant,
                                                  const std::filesystem::path& projectDir,
                                                  ImageBuffers& buffers);

}  // namespace weaver
