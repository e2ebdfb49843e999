#include "configurator/editors/par_gen_rows.h"

namespace weaver {

namespace par_gen_rows {

namespace {
// Rows start below the caption line; labels sit a little lower than their control so that the
// texts line up.
constexpr int kFirstRowTop = 24;
constexpr int kRowPitch = 34;
constexpr int kLabelDrop = 3;
}  // namespace

int rowTop(int row) {
    return kFirstRowTop + kRowPitch * row;
}

FieldPlace labelPlace(int row) {
    return {kLabelLeft, rowTop(row) + kLabelDrop, kControlLeft - kLabelLeft - 4};
}

FieldPlace controlPlace(int row) {
    return {kControlLeft, rowTop(row), kControlWidth};
}

}  // namespace par_gen_rows

using namespace par_gen_rows;

ParGenField listRow(std::string control, std::string node, UiText label, int row,
                    std::vector<UiText> items, int defaultIndex) {
    return {std::move(control), std::move(node),   FieldKind::List,  std::move(label),
            labelPlace(row),    controlPlace(row), std::move(items), std::to_string(defaultIndex)};
}

ParGenField editRow(std::string control, std::string node, UiText label, int row,
                    std::string defaultText) {
    return {std::move(control),
            std::move(node),
            FieldKind::Edit,
            std::move(label),
            labelPlace(row),
            controlPlace(row),
            {},
            std::move(defaultText)};
}

ParGenField checkRow(std::string control, std::string node, UiText caption, int row) {
    return {std::move(control),
            std::move(node),
            FieldKind::Check,
            std::move(caption),
            std::nullopt,
            {kLabelLeft, rowTop(row), kCheckWidth},
            {},
            "0"};
}

ParGenField editBeside(std::string control, std::string node, int row, std::string defaultText) {
    return {std::move(control),
            std::move(node),
            FieldKind::Edit,
            {},
            std::nullopt,
            controlPlace(row),
            {},
            std::move(defaultText)};
}

ParGenField constantNode(std::string node, std::string value) {
    return {{}, std::move(node), FieldKind::Constant, {}, std::nullopt, {}, {}, std::move(value)};
}

ParGenField onBoard(int boardType, ParGenField field) {
    field.boardType = boardType;
    return field;
}

std::vector<ParGenField> onBoard(int boardType, std::vector<ParGenField> fields) {
    for (ParGenField& field : fields) field.boardType = boardType;
    return fields;
}

std::vector<UiText> literals(std::initializer_list<const char*> texts) {
    std::vector<UiText> items;
    for (const char* text : texts) items.push_back(UiText::literal(text));
    return items;
}

std::vector<UiText> j1939BitRates() {
    return literals({"10K", "20K", "50K", "100K", "125K", "250K", "500K", "800K", "1000K"});
}

}  // namespace weaver
