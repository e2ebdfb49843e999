#pragma once

#include <initializer_list>
#include <vector>

#include "configurator/compiler/variant_images.h"
#include "configurator/variants/variant_record.h"

namespace weaver {

// Parts that several variant records share.

// The communication settings and the four J1939 documents under their usual names, then `more`.
std::vector<DocumentId> j1939Documents(std::initializer_list<DocumentId> more = {});

// What the J1939 / CAN converters' compile reads: the settings, the J1939 frames and the CAN
// frames.
std::vector<DocumentId> j1939AndCanFrameDocuments();

// The steps of the J1939 / CAN converters: J1939 frames, then plain CAN frames.
std::vector<StepRecord> j1939AndCanFrameSteps();

// "bank.bin" of the Modbus TCP slaves, which variant 7 writes beside its packed images.
ImageFileLayout slaveBank();

}  // namespace weaver
