/*
 * Escapes the bytes outside 0x20 to 0x7E for the log: a carriage return shows as \x0D.
 */
#include "devsim/event_log.h"

#include "devsim/hex_digits.h"

namespace weaver::devsim {

std::string printable(std::string_view text) {
    std::string shown;
    for (char character : text) {
        // Where char is signed, bytes from 0x80 up would otherwise compare as negative.
        const auto byte = static_cast<unsigned char>(character);
        if (byte < 0x20 || byte >= 0x7F) {
            shown += "\\x" + upperHex(byte, 2);
        } else {
            shown += character;
        }
    }
    return shown;
}

}  // namespace weaver::devsim
