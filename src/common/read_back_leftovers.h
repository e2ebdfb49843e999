#pragma once

#include <filesystem>
#include <vector>

namespace weaver {

// Removes the read-back copies that an interrupted update left behind. Each entry of `unstamped`
// is a read-back path built with an empty time stamp ("MASTER/USB.b79"); a leftover is a file in
// the same folder named the same way with a stamp of decimal digits before ".b79"
// ("MASTER/USB2026121535959.b79"). Files written within the last hour are kept, since another
// updater may be reading back into that folder right now.
void removeLeftoverReadBacks(const std::vector<std::filesystem::path>& unstamped);

}  // namespace weaver
