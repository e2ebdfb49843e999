/*
 * Searches a finished description for the fault texts: the checksum mark counts anywhere, the
 * other two only at the start of a line.
 */
#include "configurator/compiler/description_faults.h"

namespace weaver {

bool descriptionFindsFault(std::string_view description) {
    if (description.find(kWrongChecksumMark) != std::string_view::npos) return true;
    for (std::size_t line = 0; line < description.size();) {
        const std::string_view rest = description.substr(line);
        if (rest.starts_with(kTooShortMark) || rest.starts_with(kCannotDecodeMark)) return true;
        const std::size_t end = description.find('\n', line);
        // The last line may lack a newline; it has been tested by now.
        if (end == std::string_view::npos) break;
        line = end + 1;
    }
    return false;
}

}  // namespace weaver
