#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "configurator/editors/par_gen_form.h"

namespace weaver {

// Builders of the settings forms' rows: a label in the left column and its control in the right
// one, rows at a fixed pitch below the caption line. Every variant's form is made of these, so
// that the boxes of all variants line up alike.
namespace par_gen_rows {

inline constexpr int kLabelLeft = 16;
inline constexpr int kControlLeft = 202;
inline constexpr int kControlWidth = 82;
inline constexpr int kCheckWidth = 260;
// A check box that has an edit beside it in the control column.
inline constexpr int kCheckBesideEditWidth = kControlLeft - kLabelLeft - 4;

int rowTop(int row);
FieldPlace labelPlace(int row);
FieldPlace controlPlace(int row);

}  // namespace par_gen_rows

ParGenField listRow(std::string control, std::string node, UiText label, int row,
                    std::vector<UiText> items, int defaultIndex);
ParGenField editRow(std::string control, std::string node, UiText label, int row,
                    std::string defaultText);
ParGenField checkRow(std::string control, std::string node, UiText caption, int row);
// An edit in the control column of a row whose label column holds another control.
ParGenField editBeside(std::string control, std::string node, int row, std::string defaultText);
// A node that no control holds: always written as `value`, never read back.
ParGenField constantNode(std::string node, std::string value);

// Only on `boardType`.
ParGenField onBoard(int boardType, ParGenField field);
std::vector<ParGenField> onBoard(int boardType, std::vector<ParGenField> fields);

// Moves `more` to the end of `to`: forms are put together from runs of rows and checks.
template <typename T>
void append(std::vector<T>& to, std::vector<T> more) {
    for (T& item : more) to.push_back(std::move(item));
}

std::vector<UiText> literals(std::initializer_list<const char*> texts);
// "10K" to "1000K", the J1939 bit rates by item index.
std::vector<UiText> j1939BitRates();

}  // namespace weaver
