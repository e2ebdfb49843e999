/*
 * Declares the project documents in one table, built on first use, and answers lookups by id from
 * it. Small helpers assemble the attribute lists whose content depends on the direction, and
 * declareDocuments places them among the entries. documentSchema indexes the table by the numeric
 * value of the id, so the order of the entries matters as much as their content. documentPath
 * joins the declared file name to a project folder and looks for another letter case only when
 * that name is not there.
 */
#include "configurator/documents/document_schema.h"

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "configurator/documents/canopen_documents.h"
#include "configurator/documents/document_lookup.h"
#include "configurator/documents/modbus_master_documents.h"

namespace weaver {

namespace {

// Cob-ID, Type, Dimension, Byte1 to Byte8, the `timing` attributes of the direction, Mnemonic.
std::vector<const char*> canFrameNames(std::initializer_list<const char*> timing) {
    std::vector<const char*> names{can_frame::CobId, can_frame::Type, can_frame::Dimension};
    names.insert(names.end(), std::begin(can_frame::Bytes), std::end(can_frame::Bytes));
    // The timing names go between the bytes and Mnemonic to keep the editor's order: receive
    // passes one and gets 13 names, transmit passes three and gets 15.
    names.insert(names.end(), timing);
    names.push_back(can_frame::Mnemonic);
    return names;
}

std::vector<const char*> serverSdoNames(bool write) {
    std::vector<const char*> names{server_sdo_map::FrameNumber, server_sdo_map::Index,
                                   server_sdo_map::SubIndex, server_sdo_map::Dimension};
    names.insert(names.end(), std::begin(server_sdo_map::Bytes), std::end(server_sdo_map::Bytes));
    // The flag comes last, so the read list is the first eight names of the nine in the write
    // list.
    if (write) names.push_back(server_sdo_map::SendOnWrite);
    return names;
}

// A PDO row; the check boxes and the timer belong to the transmit PDOs only.
std::vector<const char*> pdoNames(bool transmit) {
    namespace pdo = canopen_pdo;
    if (!transmit) return {pdo::CobId, pdo::Dimension, pdo::StartByte, pdo::Frame, pdo::Mnemonic};
    return {pdo::CobId, pdo::Dimension, pdo::StartByte, pdo::Frame,   pdo::DataChange,
            pdo::OnCan, pdo::OnTimer,   pdo::SendTimer, pdo::Mnemonic};
}

// The two Modbus master converters write requests to the same documents with rows of their own:
// the names of both, in the order each editor writes its own.
std::vector<const char*> requestNames(bool write) {
    namespace request = modbus_request;
    std::vector<const char*> names{request::IpAddress, request::Port,    request::SlaveId,
                                   request::Type,      request::Address, request::NPoint,
                                   request::PollTime};
    // Has to be appended here, between PollTime and MaxError, because the list follows the order
    // of writing; a write request gets 14 names, a read request 13.
    if (write) names.push_back(request::OnChange);
    names.insert(names.end(), {request::MaxError, request::Position, request::StartBit,
                               request::Swap, request::StatusMap, request::Mnemonic});
    return names;
}

// An entry's position must equal the numeric value of its id, since documentSchema uses that value
// as the index. A new DocumentId needs its entry at the matching place; put elsewhere, it would
// make every id after it return a neighbour's schema.
std::vector<DocumentSchema> declareDocuments() {
    using enum DocumentId;
    // Leaves the names empty unless they are given. RCobDef needs none although RInfoCob points at
    // its rows, because a DocumentRelation names an attribute of the referring document only.
    const auto table = [](DocumentId id, const char* fileName,
                          std::vector<const char*> names = {}) {
        return DocumentSchema{id, fileName, DocumentShape::Table, "", std::move(names)};
    };
    // The names are pointers to string literals, so the copies made from this initializer list
    // stay valid. The ParGen list covers variant 0 only; elements that other converters add are
    // not in it.
    std::vector<DocumentSchema> documents = {
        {ParGen,
         "ParGen.xml",
         DocumentShape::Settings,
         "Par_Gen",
         {par_gen::J1939BitRate, par_gen::J1939Timeout, par_gen::J1939TimeoutRegister,
          par_gen::J1939PeerToPeer, par_gen::J1939RemoteRequest,
          par_gen::J1939RtrPriorityDestination, par_gen::J1939RtrPgn1, par_gen::J1939RtrPgn2,
          par_gen::J1939RtrSourceAddress, par_gen::ModbusSlaveBaudRate, par_gen::ModbusSlaveParity,
          par_gen::ModbusSlaveDeviceId}},
        {J1939Receive,
         "J1939_Receive.xml",
         DocumentShape::Table,
         "ReceiveJ1939",
         {receive_frame::DataPage, receive_frame::Pgn, receive_frame::SourceAddress,
          receive_frame::TransportProtocol, receive_frame::StartByte, receive_frame::NumBytes,
          receive_frame::CancelData, receive_frame::Mnemonic}},
        {DefineJ1939Rec,
         "Define_J1939_Rec.xml",
         DocumentShape::Table,
         "DefineRecJ1939",
         {register_map::FrameNumber, register_map::RegisterIndex, register_map::HighByte,
          register_map::LowByte}},
        {J1939Transmit,
         "J1939_Transmit.xml",
         DocumentShape::Table,
         "TransmitJ1939",
         {transmit_frame::Priority, transmit_frame::DataPage, transmit_frame::Pgn,
          transmit_frame::SourceAddress, transmit_frame::TransmitionType, transmit_frame::SendTimer,
          transmit_frame::Mnemonic}},
        {DefineJ1939Tra,
         "Define_J1939_Tra.xml",
         DocumentShape::Table,
         "DefineTransJ1939",
         {register_map::FrameNumber, register_map::RegisterIndex, register_map::HighByte,
          register_map::LowByte, register_map::SendOnWrite}},
        table(RCobDef, "RCobDef.xml"),
        {RInfoCob,
         "RInfoCob.xml",
         DocumentShape::Table,
         "RInfoCob",
         {board_register_map::RegisterIndex, board_register_map::FrameNumber,
          board_register_map::Position}},
        table(TCobDef, "TCobDef.xml"),
        {TInfoCob,
         "TInfoCob.xml",
         DocumentShape::Table,
         "TInfoCob",
         {board_register_map::RegisterIndex, board_register_map::FrameNumber,
          board_register_map::Position, board_register_map::WriteJ1939}},
        table(ModbusWriteReq, "Modbus_Write_Req.xml", requestNames(true)),
        table(ModbusReadReq, "Modbus_Read_Req.xml", requestNames(false)),
        table(ModbusReadReqDm1, "Modbus_Read_Req_DM1.xml"),
        table(DefineAlarmsDm1, "Define_Alarms_DM1.xml"),
        table(CanopenTpdo, "CANopen_TPDO.xml", pdoNames(true)),
        table(CanopenRpdo, "CANopen_RPDO.xml", pdoNames(false)),
        {CanopenServerSdoRead, "CANopen_Define_Server_SDO_Read.xml", DocumentShape::Table,
         "DefineSDOServerRecJ1939", serverSdoNames(false)},
        {CanopenServerSdoWrite, "CANopen_Define_Server_SDO_Write.xml", DocumentShape::Table,
         "DefineSDOServerTraJ1939", serverSdoNames(true)},
        table(CanopenClientSdo, "CANopen_Define_Client_SDO.xml"),
        table(CanopenNodeGuard, "CANopen_Define_NodeGuard.xml"),
        table(CanopenNodeGuardFrames, "CANopen_Define_NG_J1939_Frames.xml"),
        {CanDefineReceive, "CAN_Define_Receive.xml", DocumentShape::Table, "Receive_CAN",
         canFrameNames({can_frame::TimeOut})},
        {CanDefineTransmit, "CAN_Define_Transmit.xml", DocumentShape::Table, "Transmit_CAN",
         canFrameNames({can_frame::DataChange, can_frame::Time, can_frame::TimeMs})},
    };
    return documents;
}

// The local static is built by the first call, once even with several threads, and then stays
// unchanged until the program ends. The references and spans handed out below rely on that.
const std::vector<DocumentSchema>& declaredDocuments() {
    static const std::vector<DocumentSchema> documents = declareDocuments();
    return documents;
}

}  // namespace

// Throws std::out_of_range when the value of the id lies beyond the table, instead of reading past
// its end.
const DocumentSchema& documentSchema(DocumentId id) {
    return declaredDocuments().at(static_cast<std::size_t>(id));
}

// The span views the static table without copying it, so callers may keep it.
std::span<const DocumentSchema> documentSchemas() {
    return declaredDocuments();
}

std::filesystem::path documentPath(const std::filesystem::path& projectDir, DocumentId id) {
    std::filesystem::path declared = projectDir / documentSchema(id).fileName;
    std::error_code error;
    // symlink_status does not follow links, so a link with the declared name counts as present
    // even if its target is gone. With the error argument a failed query does not throw.
    if (std::filesystem::exists(std::filesystem::symlink_status(declared, error))) return declared;
    // Spelled in another letter case, by a project from a case-insensitive file system.
    const auto matches = filesNamedButForCase(projectDir, documentSchema(id).fileName);
    // With "pargen.xml" as the only match for ParGen, that path is returned. With no match, or
    // with both "pargen.xml" and "PARGEN.XML", the result is the declared "ParGen.xml", so a
    // returned path does not prove that the file exists.
    return matches.size() == 1 ? matches.front() : declared;
}

}  // namespace weaver
