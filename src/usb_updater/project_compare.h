#pragma once

#include <filesystem>

#include "configurator/compiler/variant_images.h"
#include "usb_updater/service_session.h"

namespace weaver::usb {

// "Compare with Project...": reads the device's configuration area into `scratch` (a file of the
// caller's that is removed again) and compares it field by field with the project in
// `projectDir`, compiled in memory by `layout`. Reads the device only.
ServiceReport compareWithProject(ServiceSession& session, const VariantImageLayout& layout,
                                 const std::filesystem::path& projectDir,
                                 const std::filesystem::path& scratch);

}  // namespace weaver::usb
