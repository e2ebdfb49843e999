#pragma once

#include <filesystem>
#include <string_view>

#include "configurator/editors/table_description.h"

namespace weaver {

// The tables of the Modbus TCP master converter (variant 2): the read and write requests, the
// DM1 read requests and the DM1 alarms. Each keeps its rows where the IP address (the alarm
// table: the position) is not blank, and skips blank rows between them.
// Both request tables follow the project: with DM1 sending on, the last 100 bytes of the data
// area belong to the DM1 alarms and no request may use them. These are the forms without.
const TableDescription& tcpReadRequestTable();
const TableDescription& tcpWriteRequestTable();
const TableDescription& dm1ReadRequestTable();
const TableDescription& dm1AlarmTable();

// Check_IP_Address: four parts between the dots (the fourth everything after the third dot),
// each integer text from 0 to 255.
bool Check_IP_Address(std::string_view address);

// True when the project's "ParGen.xml" holds "J1939_Send_DM1" exactly "1".
bool sendsDm1(const std::filesystem::path& projectDir);

// Data columns of the TCP request tables; the write table has OnChange after PollTime, so its
// columns from MaxError on lie one further right.
namespace tcp_request_column {
enum : std::size_t {
    IpAddress,
    Port,
    SlaveId,
    Type,
    Address,
    NPoint,
    PollTime,
    MaxError,
    Position,
    StartBit,
    Swap,
    Mnemonic
};
}
namespace dm1_alarm_column {
enum : std::size_t { Position, Bit, Spn, Fmi, Cm, VersionCm, Mil };
}

}  // namespace weaver
