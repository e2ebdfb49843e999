/*
 * Works out which registers the communication settings occupy and finds the one that uses a given
 * value. The settings come through a callback, so nothing here reads the document itself.
 */
#include "configurator/documents/communication_registers.h"

#include "common/integer_text.h"
#include "configurator/documents/document_schema.h"
#include "configurator/documents/keyword_rule.h"

namespace weaver {

std::vector<CommunicationRegister> communicationRegisters(
    const std::function<std::optional<std::string>(const char* element)>& settingText) {
    std::vector<CommunicationRegister> registers;
    // Text that does not parse is skipped silently, so the result can hold fewer registers than
    // are switched on.
    const auto add = [&](const char* element) {
        if (const auto value = IntegerText(settingText(element).value_or(""))) {
            registers.push_back({element, *value});
        }
    };
    // A missing or non-numeric time-out counts as 0, which means off.
    if (IntegerTextOr(settingText(par_gen::J1939Timeout).value_or(""), 0) != 0) {
        add(par_gen::J1939TimeoutRegister);
    }
    if (readsAs(KeywordRule::Exact, settingText(par_gen::J1939RemoteRequest).value_or(""),
                kFlagOn)) {
        for (const char* element : {par_gen::J1939RtrPriorityDestination, par_gen::J1939RtrPgn1,
                                    par_gen::J1939RtrPgn2, par_gen::J1939RtrSourceAddress}) {
            add(element);
        }
    }
    return registers;
}

std::optional<CommunicationRegister> registerUsing(
    const std::vector<CommunicationRegister>& registers, std::int32_t value) {
    // If two registers share a value the earlier one is returned, so the time-out register wins
    // over the remote-request ones.
    for (const CommunicationRegister& reg : registers) {
        if (reg.value == value) return reg;
    }
    return std::nullopt;
}

}  // namespace weaver
