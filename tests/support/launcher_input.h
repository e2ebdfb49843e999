#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <sstream>
#include <string>

namespace weaver::testing {

// Types `address` into the TCP launcher's four address fields as a technician does: each field
// selected whole first, since the launcher offers the last address used.
inline void typeDeviceAddress(QWidget& launcher, const std::string& address) {
    std::istringstream octets(address);
    std::string octet;
    for (int field = 1; std::getline(octets, octet, '.'); ++field) {
        const std::string name = "E_IP" + std::to_string(field);
        auto* edit = launcher.findChild<QLineEdit*>(name.c_str());
        ASSERT_NE(edit, nullptr) << name;
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, octet.c_str());
    }
}

// Steps a launcher's port list down with the keyboard to its item `index`.
inline void choosePort(QWidget& launcher, int index) {
    auto* ports = launcher.findChild<QComboBox*>("CB_Com");
    ASSERT_NE(ports, nullptr);
    QTest::keyClick(ports, Qt::Key_Home);
    for (int step = 0; step < index; ++step) QTest::keyClick(ports, Qt::Key_Down);
    ASSERT_EQ(ports->currentIndex(), index);
}

}  // namespace weaver::testing
