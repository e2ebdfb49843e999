#pragma once

#include <string>
#include <vector>

#include "configurator/editors/par_gen_form.h"

namespace weaver {

// What the forms of the products with two board types add to the shared rows.

// `field`, shown only on `boardType`.
ParGenField onBoard(int boardType, ParGenField field);
std::vector<ParGenField> onBoard(int boardType, std::vector<ParGenField> fields);

// A node that no control holds: always written as `value`, never read back.
ParGenField constantNode(std::string node, std::string value);

// Moves `more` to the end of `to`: forms are put together from runs of rows and of checks.
template <typename T>
void append(std::vector<T>& to, std::vector<T> more) {
    for (T& item : more) to.push_back(std::move(item));
}

}  // namespace weaver
