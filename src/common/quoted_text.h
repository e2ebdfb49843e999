#pragma once

#include <string>
#include <string_view>

namespace weaver {

// `text` with every character that could steer a terminal or break a message box line written
// as an escape: "\n", "\r", "\t", other C0 controls and DEL as "\x1B", C1 controls as "\u009B",
// and bytes that are not UTF-8 as "\xFF". Everything else is kept, so a message shows a value as
// its author would recognise it.
std::string printableText(std::string_view text);

// `text` in double quotes for a message, cut to about 40 characters ("...") so that a huge
// value from a file cannot flood a message box or a log, and printable (see printableText).
// Never cuts a UTF-8 sequence in two.
std::string quotedShort(std::string_view text);

}  // namespace weaver
