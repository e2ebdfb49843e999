#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "configurator/compiler/image_file.h"
#include "configurator/compiler/variant_images.h"

namespace weaver {

// BuildImage: compiles the documents of `projectDir` into `files` by a variant's image `layout`,
// one file per file of the layout. Throws CompileError when a document is not well-formed, a
// table value cannot be converted, the tables pass what the device holds, or the variant's
// builder is not available in this build.
void BuildImage(const VariantImageLayout& layout, const std::filesystem::path& projectDir,
                ImageFiles& files);

// WriteImage: writes the image files of `layout` from `files` into `projectDir`/bin,
// creating that folder when it is missing, as one AtomicFileSet: every file is written before the
// first is replaced, so a failed write leaves the previous files as they were and throws
// CompileError naming the file. Returns the paths written, in the order written.
std::vector<std::filesystem::path> WriteImage(const VariantImageLayout& layout,
                                              const ImageFiles& files,
                                              const std::filesystem::path& projectDir);

// BuildImage, then WriteImage: what "Update Device" does before it shows a launcher. Holds a
// FolderLock on `projectDir` meanwhile, so that compiles of one project take turns; `waiting`
// is called when another one holds it, before this one waits for it.
std::vector<std::filesystem::path> CompileProject(const VariantImageLayout& layout,
                                                  const std::filesystem::path& projectDir,
                                                  ImageFiles& files,
                                                  const std::function<void()>& waiting = {});
// The same with files of its own, for a single compilation.
std::vector<std::filesystem::path> CompileProject(const VariantImageLayout& layout,
                                                  const std::filesystem::path& projectDir,
                                                  const std::function<void()>& waiting = {});

}  // namespace weaver
