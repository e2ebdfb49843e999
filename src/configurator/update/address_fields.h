#pragma once

#include <array>
#include <string>

class QLineEdit;
class QWidget;

namespace weaver {

// The four fields E_IP1 to E_IP4 of a dotted IPv4 address, "." labels between them, each field
// "0" at first. What a "." typed into a field does is up to the window.
struct AddressFields {
    std::array<QLineEdit*, 4> E_IP{};

    // The four field texts joined by ".".
    std::string joined() const;
    // Puts the four parts of `address` into the fields when it is not empty and Valid_IP accepts
    // it; otherwise the fields keep their text.
    void fillFrom(const std::string& address) const;
};

// Creates them in `parent`, the first field's top left at `left`/`top`.
AddressFields addAddressFields(QWidget* parent, int left, int top);

}  // namespace weaver
