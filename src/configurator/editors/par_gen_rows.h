#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "configurator/editors/par_gen_form.h"

namespace weaver {

// The pieces every variant's communication settings form is built from, so the forms are data and
// share their rows instead of copying them.

// Rows inside a group box start below the caption line and follow at a fixed pitch.
int rowTop(int row);
// Where the label and the control of row `row` sit.
FieldPlace labelPlace(int row);
FieldPlace controlPlace(int row);

// Labels are LangStrings rows, or fixed texts where a UiText is given.
ParGenField list(std::string control, std::string node, UiText label, int row,
                 std::vector<UiText> items, int defaultIndex);
ParGenField list(std::string control, std::string node, int labelRow, int row,
                 std::vector<UiText> items, int defaultIndex);
ParGenField edit(std::string control, std::string node, UiText label, int row,
                 std::string defaultText);
ParGenField edit(std::string control, std::string node, int labelRow, int row,
                 std::string defaultText);
// A check box that spans the row, its label as its caption.
ParGenField check(std::string control, std::string node, UiText label, int row);
ParGenField check(std::string control, std::string node, int labelRow, int row);
// A check box in the label column with its edit beside it in the control column, e.g. "Filter
// FECA (ms)" and its time.
std::vector<ParGenField> checkWithEdit(std::string checkControl, std::string checkNode,
                                       UiText label, std::string editControl, std::string editNode,
                                       int row, std::string defaultText);

std::vector<UiText> literals(std::initializer_list<const char*> texts);
// "10K" to "1000K", the J1939 bus's bit rates and the CANopen ones.
std::vector<UiText> j1939BitRates();
// "1200" to "115200", the Modbus serial line's baud rates.
std::vector<UiText> modbusBaudRates();

// The converters' usual J1939 box: bit rate, data time-out, peer to peer and the device ID, at
// their usual elements. "Modbus Reg. TimeOut" is not there, so peer to peer takes its row.
ParGenGroup j1939DeviceGroup();
// The CAN box: the plain CAN bus's bit rate.
ParGenGroup canGroup();

// A field's value read as integer text; a text that is not integer text, or a missing field,
// counts as -1, which every range of the checks refuses.
std::int32_t number(const ParGenValues& values, const std::string& node);
bool outside(std::int32_t value, std::int32_t low, std::int32_t high);
// A check box's value: ticked only by "1".
bool ticked(const ParGenValues& values, const std::string& node);

// The checks that several variants run on their J1939 box.
std::optional<UiText> checkDataTimeout(const ParGenValues& values, const std::string& node);
std::optional<UiText> checkDeviceId(const ParGenValues& values);

}  // namespace weaver
