#pragma once

namespace weaver {

// Every document a project folder may hold, for every variant of the product family.
enum class DocumentId {
    ParGen,
    J1939Receive,
    DefineJ1939Rec,
    J1939Transmit,
    DefineJ1939Tra,
    // Variants 7 and 9 keep the four J1939 documents under these names, in the same order.
    RCobDef,
    RInfoCob,
    TCobDef,
    TInfoCob,
    ModbusWriteReq,
    ModbusReadReq,
    ModbusReadReqDm1,
    DefineAlarmsDm1,
    CanopenTpdo,
    CanopenRpdo,
    CanopenServerSdoRead,
    CanopenServerSdoWrite,
    CanopenClientSdo,
    CanopenNodeGuard,
    CanopenNodeGuardFrames,
    CanDefineReceive,
    CanDefineTransmit,
};

}  // namespace weaver
