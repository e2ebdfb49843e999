/*
 * Tags fields with the board type that shows them, and makes fields that have no control.
 */
#include "configurator/editors/par_gen_board_rows.h"

namespace weaver {

ParGenField onBoard(int boardType, ParGenField field) {
    field.boardType = boardType;
    return field;
}

std::vector<ParGenField> onBoard(int boardType, std::vector<ParGenField> fields) {
    for (ParGenField& field : fields) field.boardType = boardType;
    return fields;
}

// The value sits in defaultValue, which readValue returns for a Constant whatever the file holds.
ParGenField constantNode(std::string node, std::string value) {
    return {{}, std::move(node), FieldKind::Constant, {}, std::nullopt, {}, {}, std::move(value)};
}

}  // namespace weaver
