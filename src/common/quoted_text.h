#pragma once

#include <string>
#include <string_view>

namespace weaver {

// `text` in double quotes for a message, cut to about 40 characters ("...") so that a huge
// value from a file cannot flood a message box or a log. Never cuts a UTF-8 sequence in two.
std::string quotedShort(std::string_view text);

}  // namespace weaver
