/*
 * Tests how a form behaves when some of its fields belong to one board type. Every test starts
 * from boardForm(), which returns a new form with a board list in its first group and the
 * board-dependent fields in its second. One test lays the box out for boards 0 and 1, one runs the
 * form's checks on edited defaults, and one takes values from XML and back to text. The layout
 * test passes the board type directly, whereas the checks take it from the "Board" value.
 */
#include <gtest/gtest.h>

#include <span>

#include "common/xml_document.h"
#include "configurator/editors/par_gen_board_rows.h"
#include "configurator/editors/par_gen_document.h"
#include "configurator/editors/par_gen_rows.h"
#include "configurator/editors/par_gen_rules.h"

namespace weaver {
namespace {

// A box whose second row belongs to board type 1 and whose third row (a check box with its edit
// beside it) to board type 0, with a constant node among its fields.
ParGenForm boardForm() {
    ParGenGroup select{
        "GB_select_Device",
        UiText::literal("Select Device"),
        58,
        {list("CB_Select_Device", "Board", UiText{}, 0, literals({"old", "new"}), 0)}};
    // The tests address these fields by index, so their order matters: 0 is E_A, 1 the constant K,
    // 2 E_B, then 3 CB_C and 4 E_D from the append below, and 5 E_E.
    ParGenGroup box{"GB_Box",
                    UiText::literal("Box"),
                    0,
                    {edit("E_A", "A", UiText{}, 0, "0"), constantNode("K", "1"),
                     onBoard(1, edit("E_B", "B", UiText{}, 1, "0"))}};
    append(box.fields, onBoard(0, checkWithEdit("CB_C", "C", UiText{}, "E_D", "D", 2, "0")));
    box.fields.push_back(edit("E_E", "E", UiText{}, 3, "0"));
    // The check for A comes last although A is the first field of the box. A case that breaks both
    // E and A can therefore tell check order from field order.
    return {{select, box},
            checksInOrder({inRange("B", 0, 10, UiText::lang(1)),
                           whenTicked("C", inRange("D", 0, 5, UiText::lang(2))),
                           onBoardType("Board", 1, inRange("E", 0, 5, UiText::lang(3))),
                           inRange("A", 0, 5, UiText::lang(4))}),
            "Board",
            "comment"};
}

TEST(ParGenBoardType, AHiddenRowClosesUpAndTheBoxHeightFollowsItsLastShownField) {
    const ParGenGroup box = boardForm().groups[1];
    const GroupLayout board0 = layOutGroup(box, 0);
    const GroupLayout board1 = layOutGroup(box, 1);
    struct Row {
        std::size_t field;
        bool shown;
        int top;
    };
    // E is designed for row 3 but sits in row 2 on either board, because one row above it is
    // hidden. Field 1 is left out here since it has no control to place.
    const Row board0Rows[] = {{0, true, rowTop(0)},
                              {2, false, rowTop(1)},
                              {3, true, rowTop(1)},
                              {4, true, rowTop(1)},
                              {5, true, rowTop(2)}};
    const Row board1Rows[] = {{0, true, rowTop(0)},
                              {2, true, rowTop(1)},
                              {3, false, rowTop(1)},
                              {4, false, rowTop(1)},
                              {5, true, rowTop(2)}};
    for (const auto& [layout, rows] : {std::pair{&board0, std::span<const Row>(board0Rows)},
                                       std::pair{&board1, std::span<const Row>(board1Rows)}}) {
        for (const Row& row : rows) {
            const PlacedField& placed = layout->fields.at(row.field);
            EXPECT_EQ(placed.shown, row.shown) << box.fields[row.field].control;
            // A hidden field's top is not compared, so the tops given for hidden rows in the
            // tables have no effect.
            if (row.shown) {
                EXPECT_EQ(placed.controlAt.top, row.top) << box.fields[row.field].control;
            }
        }
    }
    EXPECT_EQ(board0.fields[3].controlAt.left, box.fields[3].controlAt.left);
    EXPECT_EQ(board0.fields[4].controlAt.left, box.fields[4].controlAt.left) << "beside, not below";
    EXPECT_EQ(board0.fields[0].labelAt->top, box.fields[0].labelAt->top);
    // Comparing the distance between label and control, not the label's own top, holds even though
    // E has moved up a row.
    EXPECT_EQ(board1.fields[5].labelAt->top - board1.fields[5].controlAt.top,
              box.fields[5].labelAt->top - box.fields[5].controlAt.top)
        << "a label moves with its control";
    EXPECT_FALSE(board0.fields[1].shown) << "a constant node has no control";
    // The last shown field is E in row 2 on both boards, so both heights come out the same: that
    // row's top, the field height and a margin of 15.
    EXPECT_EQ(board0.expandedHeight, rowTop(2) + kFieldHeight + 15);
    EXPECT_EQ(board1.expandedHeight, rowTop(2) + kFieldHeight + 15);

    // A height set on the group replaces the computed one, and an entry for the board type goes
    // before it. Board 0 has an entry and gets 325; board 1 has none and falls back to 224.
    ParGenGroup fixed = box;
    fixed.expandedHeight = 224;
    fixed.expandedHeightOnBoard = {{0, 325}};
    EXPECT_EQ(layOutGroup(fixed, 0).expandedHeight, 325);
    EXPECT_EQ(layOutGroup(fixed, 1).expandedHeight, 224);
}

TEST(ParGenBoardType, ChecksSeeOnlyTheFieldsShownForTheBoardType) {
    const ParGenForm form = boardForm();
    struct Case {
        const char* what;
        ParGenValues entries;  // beside the defaults
        std::optional<int> message;
    };
    // B accepts 0 to 10, and D, E and A accept 0 to 5, so 99, x and 9 fail wherever their check
    // runs. With E and A both at 9 on board 1, message 3 wins over 4 because E is checked first.
    const Case cases[] = {
        {"board 0 hides B", {{"B", "99"}}, std::nullopt},
        {"board 1 shows B", {{"Board", "1"}, {"B", "99"}}, 1},
        {"an unselected list counts as board 0", {{"Board", "-1"}, {"B", "99"}}, std::nullopt},
        {"D unchecked while C is unticked", {{"D", "x"}}, std::nullopt},
        {"D checked once C is ticked", {{"C", "1"}, {"D", "x"}}, 2},
        {"C and D hidden on board 1", {{"Board", "1"}, {"C", "1"}, {"D", "x"}}, std::nullopt},
        {"E only on board 1", {{"E", "9"}}, std::nullopt},
        {"E on board 1", {{"Board", "1"}, {"E", "9"}}, 3},
        {"in order", {{"Board", "1"}, {"E", "9"}, {"A", "9"}}, 3},
        {"A on every board", {{"A", "9"}}, 4},
    };
    for (const Case& c : cases) {
        // Each case starts from fresh defaults, where Board is 0, so a case that names no board
        // runs as board 0.
        ParGenValues values = parGenDefaults(form);
        for (const auto& [node, value] : c.entries) values[node] = value;
        const std::optional<UiText> failure = checkParGen(form, values);
        if (c.message) {
            // An empty optional never equals a UiText, so a check that wrongly passes fails here
            // too.
            EXPECT_EQ(failure, UiText::lang(*c.message)) << c.what;
        } else {
            EXPECT_EQ(failure, std::nullopt) << c.what;
        }
    }
}

TEST(ParGenBoardType, AConstantNodeIsWrittenInItsPlaceAndNeverReadBack) {
    const ParGenForm form = boardForm();
    pugi::xml_document stored;
    ASSERT_TRUE(stored.load_string("<Par_Gen><K>7</K><B>3</B></Par_Gen>"));
    const ParGenValues values = readParGen(form, stored);
    EXPECT_EQ(values.at("K"), "1");
    EXPECT_EQ(values.at("B"), "3") << "a field hidden on the board type is still read";
    // The stored 7 for K gives way to the form's constant 1, while B keeps its 3 although board 0
    // hides it. Nodes absent from the input are written with their defaults, in form order with
    // Board first.
    EXPECT_EQ(serializeXml(buildParGen(form, values)),
              "<Par_Gen><Board>0</Board><A>0</A><K>1</K><B>3</B><C>0</C><D>0</D><E>0</E>"
              "</Par_Gen><!--comment-->");
}

}  // namespace
}  // namespace weaver
