#pragma once

#include <filesystem>
#include <vector>

namespace weaver {

// Removes the read-back copies that an interrupted update left behind. Each entry of `unstamped`
// is a read-back path built with an empty time stamp ("MASTER/USB.b79"); a leftover is a file in
// the same folder named the same way with a stamp of decimal digits before ".b79"
// ("MASTER/USB2026121535959.b79"). A file that an updater is reading back into right now holds
// its WriterLock (common/writer_lock.h) and is kept; any other was left by a run that ended
// without deleting it (killed, or the system went down).
void removeLeftoverReadBacks(const std::vector<std::filesystem::path>& unstamped);

}  // namespace weaver
