#include "configurator/update/address_fields.h"

#include <QLabel>
#include <QLineEdit>

#include "configurator/shell/lang_text.h"
#include "configurator/update/launcher_pages.h"
#include "configurator/update/valid_ip.h"

namespace weaver {

namespace {

constexpr int kAddressFieldStep = 56;
constexpr int kAddressFieldWidth = 40;
constexpr int kAddressFieldHeight = 22;

}  // namespace

AddressFields addAddressFields(QWidget* parent, int left, int top) {
    AddressFields fields;
    for (int field = 0; field < 4; ++field) {
        const std::string name = "E_IP" + std::to_string(field + 1);
        QLineEdit* edit = namedChild<QLineEdit>(parent, name.c_str());
        edit->setGeometry(left + kAddressFieldStep * field, top, kAddressFieldWidth,
                          kAddressFieldHeight);
        edit->setText("0");
        fields.E_IP[field] = edit;
        if (field < 3) {
            auto* dot = new QLabel(".", parent);
            dot->move(left + kAddressFieldStep * field + kAddressFieldWidth + 5, top + 4);
        }
    }
    return fields;
}

std::string AddressFields::joined() const {
    std::string address;
    for (int field = 0; field < 4; ++field) {
        if (field > 0) address += ".";
        address += fromQt(E_IP[field]->text());
    }
    return address;
}

void AddressFields::fillFrom(const std::string& address) const {
    std::array<std::string, 4> parts;
    if (address.empty() || !Valid_IP(address, parts[0], parts[1], parts[2], parts[3])) return;
    for (int field = 0; field < 4; ++field) E_IP[field]->setText(qt(parts[field]));
}

}  // namespace weaver
