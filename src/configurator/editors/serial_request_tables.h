#pragma once

#include <string>

#include "configurator/editors/table_description.h"

namespace weaver {

// The request tables of the Modbus master on a serial line (variant 5): each row polls or writes
// NPoint points of one slave, and its point map ties every point to bytes of the J1939 frames.
// Rows are kept where the Slave ID is not blank; blank rows between them are skipped.
const TableDescription& serialReadRequestTable();
const TableDescription& serialWriteRequestTable();

// True for the request types whose points are registers (two data bytes each), false for the
// bit types.
bool isRegisterType(const std::string& type);

// Data columns of the read table; the write table has OnChange after PollTime, so its columns
// from MaxError on lie one further right.
namespace serial_request_column {
enum : std::size_t { SlaveId, Type, Address, NPoint, PollTime, MaxError, StatusMap, Mnemonic };
}
// The map column of a read (false) or write (true) table.
std::size_t statusMapColumn(bool write);

}  // namespace weaver
