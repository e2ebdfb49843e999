#pragma once

#include <vector>

#include "configurator/documents/canopen_documents.h"
#include "configurator/documents/document_relation.h"
#include "configurator/documents/document_schema.h"
#include "configurator/documents/modbus_master_documents.h"

namespace weaver::relations {

// Every way one project document refers to rows of another; a variant record lists those of its
// documents.

// The register mappings of the Modbus slave converters name their frames by position.
inline constexpr DocumentRelation ReceiveRegisterMap{DocumentId::DefineJ1939Rec,
                                                     register_map::FrameNumber,
                                                     DocumentId::J1939Receive, RowReference::Index};
inline constexpr DocumentRelation TransmitRegisterMap{
    DocumentId::DefineJ1939Tra, register_map::FrameNumber, DocumentId::J1939Transmit,
    RowReference::Index};

// The mappings of the products with board types count their frames from 1.
inline constexpr DocumentRelation BoardReceiveMap{DocumentId::RInfoCob,
                                                  board_register_map::FrameNumber,
                                                  DocumentId::RCobDef, RowReference::Number};
inline constexpr DocumentRelation BoardTransmitMap{DocumentId::TInfoCob,
                                                   board_register_map::FrameNumber,
                                                   DocumentId::TCobDef, RowReference::Number};

// The J1939 / CANopen converter: SDO server mappings count frames from 1, the PDO tables keep
// the number of the chosen frame list item.
inline constexpr DocumentRelation ServerSdoReadMap{DocumentId::CanopenServerSdoRead,
                                                   canopen_sdo::Frame, DocumentId::J1939Receive,
                                                   RowReference::Number};
inline constexpr DocumentRelation ServerSdoWriteMap{DocumentId::CanopenServerSdoWrite,
                                                    canopen_sdo::Frame, DocumentId::J1939Transmit,
                                                    RowReference::Number};
inline constexpr DocumentRelation TransmitPdoFrame{DocumentId::CanopenTpdo, canopen_pdo::Frame,
                                                   DocumentId::J1939Receive,
                                                   RowReference::FrameListText};
inline constexpr DocumentRelation ReceivePdoFrame{DocumentId::CanopenRpdo, canopen_pdo::Frame,
                                                  DocumentId::J1939Transmit,
                                                  RowReference::FrameListText};

// The Modbus master converters: read requests fill the bytes the transmit frames send, write
// requests take the bytes the receive frames bring. The TCP master names one byte, the serial
// master a point map.
inline constexpr DocumentRelation TcpReadRequestBytes{
    DocumentId::ModbusReadReq, modbus_request::Position, DocumentId::J1939Transmit,
    RowReference::DataPosition};
inline constexpr DocumentRelation TcpWriteRequestBytes{
    DocumentId::ModbusWriteReq, modbus_request::Position, DocumentId::J1939Receive,
    RowReference::DataPosition};
inline constexpr DocumentRelation SerialReadRequestBytes{
    DocumentId::ModbusReadReq, modbus_request::StatusMap, DocumentId::J1939Transmit,
    RowReference::PointMap};
inline constexpr DocumentRelation SerialWriteRequestBytes{
    DocumentId::ModbusWriteReq, modbus_request::StatusMap, DocumentId::J1939Receive,
    RowReference::PointMap};

// The J1939 / CAN converters: each data byte of a received CAN frame fills a byte that a J1939
// transmit frame sends, each byte of a transmitted CAN frame comes from a J1939 receive frame.
std::vector<DocumentRelation> canFrameBytes();

}  // namespace weaver::relations
