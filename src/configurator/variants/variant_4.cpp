/*
 * Describes variant 4, whose nine steps fill up to three columns. The first two rows put an SDO
 * table and a PDO table beside a J1939 frame window; the rows below hold the SDO client, node
 * guarding and the EDS writer. The SDO table steps name the J1939 document along with their own,
 * and the EDS step names ParGen and four documents that other steps name too, so a change to one
 * of these ids touches several places.
 */
#include "configurator/compiler/canopen_image.h"
#include "configurator/compiler/variant0_image.h"
#include "configurator/compiler/variant_images.h"
#include "configurator/documents/document_relations.h"
#include "configurator/editors/par_gen_gateway_forms.h"
#include "configurator/variants/shared_parts.h"
#include "configurator/variants/variants.h"

namespace weaver {

// J1939 / CANopen: PDO and SDO tables, node guarding and an EDS file writer.
const VariantRecord& variant4() {
    using B = StepButton;
    using enum DocumentId;
    // Five rows of steps, from 200 to 376, give updateTop 200 + 5 * 44 = 420 and lastStepLabel 3 +
    // 5 = 8; updateUsb repeats the 420 and has to move with it. Of the twelve ids in documents ten
    // are compiled: DefineJ1939Rec and DefineJ1939Tra come in through j1939Documents, and no step
    // here names them.
    static const VariantRecord record{
        .variant = 4,
        .identity = {"SW40550", "J1939 / CANopen - Converter",
                     "Velnor - Configurator SW40550 - J1939 / CANopen "},
        .about = {"SW40550", "1.100", "MN40550"},
        .versionService = {"SW40550", "1.100"},
        .lastStepLabel = 8,
        .steps =
            {{B::Receive_J1939, {80, 200}, WindowId::TFReceive_J1939_Frame_550, {J1939Receive}},
             {B::Define_Receive_SDO,
              {258, 200},
              WindowId::TFDefine_Server_SDO_Read,
              {J1939Receive, CanopenServerSdoRead}},
             {B::Define_Receive_TPDO, {436, 200}, WindowId::TFDefine_TPDO, {CanopenTpdo}},
             {B::Transmit_J1939, {80, 244}, WindowId::TFTransmit_J1939_Frame_550, {J1939Transmit}},
             {B::Define_Transmit_SDO,
              {258, 244},
              WindowId::TFDefine_Server_SDO_Write,
              {J1939Transmit, CanopenServerSdoWrite}},
             {B::Define_Transmit_RPDO, {436, 244}, WindowId::TFDefine_RPDO, {CanopenRpdo}},
             {B::Set_SDO_Client, {80, 288}, WindowId::TFDefine_Client_SDO, {CanopenClientSdo}},
             {B::Set_NodeGuard,
              {80, 332},
              WindowId::TFDefine_NodeGuard,
              {CanopenNodeGuard, CanopenNodeGuardFrames}},
             {B::CANopen_EDSFile,
              {80, 376},
              WindowId::Create_EDS,
              {ParGen, CanopenTpdo, CanopenRpdo, CanopenServerSdoRead, CanopenServerSdoWrite}}},
        .updateTop = 420,
        .updateUsb = Placement{258, 420},
        .settingsForm = &j1939CanopenForm,
        .documents =
            j1939Documents({CanopenTpdo, CanopenRpdo, CanopenServerSdoRead, CanopenServerSdoWrite,
                            CanopenClientSdo, CanopenNodeGuard, CanopenNodeGuardFrames}),
        .compileDocuments = {ParGen, J1939Receive, J1939Transmit, CanopenServerSdoRead,
                             CanopenServerSdoWrite, CanopenTpdo, CanopenRpdo, CanopenNodeGuard,
                             CanopenClientSdo, CanopenNodeGuardFrames},
        .relations = {relations::ServerSdoReadMap, relations::ServerSdoWriteMap,
                      relations::TransmitPdoFrame, relations::ReceivePdoFrame},
        .image = []() -> const VariantImageLayout& {
            // The limit is the constant of variant 0, so changing it for that variant changes this
            // layout too.
            static const VariantImageLayout layout{
                {{"bank.bin", kGrowingImage, false, DescribeVariant4Image, kVariant0DeviceLimit}},
                buildBank<BuildVariant4Image>};
            return layout;
        },
        .update = {.updateDevice = Launcher::Can,
                   .updateDeviceUsb = Launcher::Usb,
                   .can = UpdaterTarget{"sim40550.sim", false, "CAN_40550_Update"},
                   .usb = UpdaterTarget{"sim40550.sim", false, "USB_40550_Update"}},
    };
    return record;
}

}  // namespace weaver
