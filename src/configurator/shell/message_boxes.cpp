/*
 * Supplies the texts of the configurator's message boxes: the product title without outer blanks,
 * and the captions of their buttons.
 */
#include "configurator/shell/message_boxes.h"

#include "configurator/shell/lang_text.h"

namespace weaver {

QString messageBoxTitle(const ProductIdentity& identity) {
    return qt(identity.configuratorTitle).trimmed();
}

ButtonTexts messageBoxButtons(const ConfiguratorState& state) {
    return {.ok = langText(state, 27), .cancel = langText(state, 28), .yes = {}, .no = {}};
}

}  // namespace weaver
