/*
 * Builds two group boxes that hold a single list each, as plain ParGenGroup data for a form to
 * place among its groups. Both give a fixed height, so it is not derived from the last shown field
 * as it is with 0.
 */
#include "configurator/editors/par_gen_groups.h"

#include "configurator/documents/document_schema.h"
#include "configurator/editors/par_gen_rows.h"

namespace weaver {

namespace {
constexpr int kOneRowGroupHeight = 58;
}  // namespace

ParGenGroup selectDeviceGroup() {
    // The box caption says what the list is, so the list needs no label of its own.
    ParGenField list = listRow("CB_Select_Device", kBoardTypeNode, {}, 0,
                               literals({"Device till April 2014 (with Jumper)",
                                         "Device from May 2014 (with Dip-Switch)"}),
                               0);
    // With no label to leave room for, the list starts at the label column and takes the check box
    // width.
    list.labelAt.reset();
    list.controlAt = {par_gen_rows::kLabelLeft, par_gen_rows::rowTop(0), par_gen_rows::kCheckWidth};
    return {"GB_select_Device",
            UiText::literal(" Select Device "),
            kOneRowGroupHeight,
            {std::move(list)}};
}

ParGenGroup canGroup() {
    return {"GB_CAN",
            UiText::lang(593),
            kOneRowGroupHeight,
            {listRow("CAN_Baud", can_par_gen::CanBitRate, UiText::lang(594), 0,
                     literals({"10K", "20K", "50K", "62.5K", "100K", "125K", "250K", "500K", "800K",
                               "1000K"}),
                     9)}};
}

}  // namespace weaver
