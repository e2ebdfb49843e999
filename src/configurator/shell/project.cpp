#include "configurator/shell/project.h"

#include "configurator/shell/workspace.h"

namespace weaver {

ProjectFiles Set_Files(const std::filesystem::path& dir) {
    ProjectFiles f;
    f.binDir = dir / "bin";
    f.bankBin = dir / "bin" / "bank.bin";
    f.parGen = dir / "ParGen.xml";
    f.j1939Receive = dir / "J1939_Receive.xml";
    f.defineJ1939Rec = dir / "Define_J1939_Rec.xml";
    f.j1939Transmit = dir / "J1939_Transmit.xml";
    f.defineJ1939Tra = dir / "Define_J1939_Tra.xml";
    f.rCobDef = dir / "RCobDef.xml";
    f.rInfoCob = dir / "RInfoCob.xml";
    f.tCobDef = dir / "TCobDef.xml";
    f.tInfoCob = dir / "TInfoCob.xml";
    f.modbusWriteReq = dir / "Modbus_Write_Req.xml";
    f.modbusReadReq = dir / "Modbus_Read_Req.xml";
    f.modbusReadReqDm1 = dir / "Modbus_Read_Req_DM1.xml";
    f.defineAlarmsDm1 = dir / "Define_Alarms_DM1.xml";
    f.canopenTpdo = dir / "CANopen_TPDO.xml";
    f.canopenRpdo = dir / "CANopen_RPDO.xml";
    f.canopenServerSdoRead = dir / "CANopen_Define_Server_SDO_Read.xml";
    f.canopenServerSdoWrite = dir / "CANopen_Define_Server_SDO_Write.xml";
    f.canopenClientSdo = dir / "CANopen_Define_Client_SDO.xml";
    f.canopenNodeGuard = dir / "CANopen_Define_NodeGuard.xml";
    f.canopenNodeGuardFrames = dir / "CANopen_Define_NG_J1939_Frames.xml";
    f.canDefineReceive = dir / "CAN_Define_Receive.xml";
    f.canDefineTransmit = dir / "CAN_Define_Transmit.xml";
    return f;
}

bool isPortableProjectName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.back() == ' ' || name.back() == '.') return false;
    for (unsigned char c : name) {
        if (c < 32) return false;
        if (std::string_view("<>:\"/\\|?*").find(static_cast<char>(c)) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

bool isWindowsDeviceName(const std::string& name) {
    std::string base = foldAsciiUpper(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
    return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
           base[3] >= '1' && base[3] <= '9';
}

NewProjectVerdict createProjectFolder(const std::filesystem::path& projectsDir,
                                      const std::string& name) {
    if (name.empty()) return NewProjectVerdict::Empty;
    if (!isPortableProjectName(name)) return NewProjectVerdict::Invalid;
    if (isWindowsDeviceName(name)) return NewProjectVerdict::Exists;
    const std::string folded = foldAsciiUpper(name);
    for (const std::string& existing : listProjectFolders(projectsDir)) {
        if (foldAsciiUpper(existing) == folded) return NewProjectVerdict::Exists;
    }
    std::error_code error;
    if (std::filesystem::exists(projectsDir / name, error)) return NewProjectVerdict::Exists;
    if (!std::filesystem::create_directory(projectsDir / name, error) || error) {
        return NewProjectVerdict::Invalid;
    }
    std::filesystem::create_directories(projectsDir / name / "bin", error);
    return NewProjectVerdict::Created;
}

}  // namespace weaver
