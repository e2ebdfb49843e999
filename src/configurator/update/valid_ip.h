#pragma once

#include <string>
#include <string_view>

namespace weaver {

// Valid_IP: splits a dotted IPv4 address typed by a person into its four parts, each trimmed,
// and answers whether all four are integers from 0 to 255. Blanks around the parts and the
// whole text are allowed ("10 . 0 . 0 . 1"). On a false answer the parts reached before it keep
// what was found; the others are left as they were.
bool Valid_IP(std::string_view IP, std::string& ip1, std::string& ip2, std::string& ip3,
              std::string& ip4);

}  // namespace weaver
