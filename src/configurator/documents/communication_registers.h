#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace weaver {

// A Modbus register that the communication settings give a meaning of their own.
struct CommunicationRegister {
    const char* element;  // the element of "ParGen.xml" that holds it
    std::int32_t value;
};

// The registers the communication settings occupy while their function is on: the time-out
// register while a data time-out is set, the four remote-request registers while remote request
// is on. `settingText` gives the text of an element of "ParGen.xml", nothing when it is missing;
// a text that is not integer text occupies no register.
std::vector<CommunicationRegister> communicationRegisters(
    const std::function<std::optional<std::string>(const char* element)>& settingText);

// The first of `registers` whose value is `value`.
std::optional<CommunicationRegister> registerUsing(
    const std::vector<CommunicationRegister>& registers, std::int32_t value);

}  // namespace weaver
