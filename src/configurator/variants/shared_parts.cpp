/*
 * Builds the lists and the image layout that several variant records have in common; each call
 * returns a fresh value, which the record then owns.
 */
#include "configurator/variants/shared_parts.h"

#include "configurator/compiler/modbus_slave_image.h"

namespace weaver {

std::vector<DocumentId> j1939Documents(std::initializer_list<DocumentId> more) {
    using enum DocumentId;
    // The five usual documents lead and `more` follows in the order given; duplicates are not
    // removed.
    std::vector<DocumentId> documents{ParGen, J1939Receive, DefineJ1939Rec, J1939Transmit,
                                      DefineJ1939Tra};
    documents.insert(documents.end(), more);
    return documents;
}

std::vector<DocumentId> j1939AndCanFrameDocuments() {
    using enum DocumentId;
    return {ParGen, J1939Receive, J1939Transmit, CanDefineReceive, CanDefineTransmit};
}

std::vector<StepRecord> j1939AndCanFrameSteps() {
    using B = StepButton;
    using enum DocumentId;
    // Rows are 44 apart, so the next free one is 332 + 44 = 376, which variant 10 uses as its
    // updateTop.
    return {{B::Receive_J1939, {80, 200}, WindowId::TFReceive_J1939_Frame_550, {J1939Receive}},
            {B::Transmit_J1939, {80, 244}, WindowId::TFTransmit_J1939_Frame_550, {J1939Transmit}},
            {B::Receive_CAN, {80, 288}, WindowId::TFReceive_CAN_Frames, {CanDefineReceive}},
            {B::Transmit_CAN, {80, 332}, WindowId::TFTransmit_CAN_Frames, {CanDefineTransmit}}};
}

ImageFileLayout slaveBank() {
    // The 0 fills the fifth field, so that the address lands in the sixth.
    return {"bank.bin", kSlaveImageLength,      true, DescribeModbusSlaveImage,
            0,          kSlaveImageFirstAddress};
}

}  // namespace weaver
