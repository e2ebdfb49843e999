#include "configurator/editors/par_gen_select_device.h"

#include "configurator/editors/par_gen_rows.h"

namespace weaver {

ParGenGroup selectDeviceGroup() {
    // The box caption says what the list is, so the list has no label and spans both columns.
    ParGenField list = weaver::list("CB_Select_Device", kBoardTypeNode, UiText{}, 0,
                                    literals({"Device till April 2014 (with Jumper)",
                                              "Device from May 2014 (with Dip-Switch)"}),
                                    0);
    list.labelAt.reset();
    const FieldPlace control = controlPlace(0);
    list.controlAt = {labelPlace(0).left, control.top,
                      control.left + control.width - labelPlace(0).left};
    return {"GB_select_Device", UiText::literal(" Select Device "), 58, {std::move(list)}};
}

}  // namespace weaver
