/*
 * Describes variant 7 as one constant record and supplies the function that builds its three
 * images. The record is created on the first call and its image layout on the first call of the
 * image function. The project's board type selects between the two windows of a frame step and
 * between the serial and TCP launchers. The layout's file list and buildImages share one order, so
 * they must change together.
 */
#include "configurator/compiler/modbus_slave_image.h"
#include "configurator/compiler/variant7_packed_images.h"
#include "configurator/compiler/variant_images.h"
#include "configurator/documents/document_relations.h"
#include "configurator/editors/network_forms.h"
#include "configurator/variants/shared_parts.h"
#include "configurator/variants/variants.h"

namespace weaver {

namespace {

// The packed images read their documents strictly and are built first, so a project they refuse
// stops before "bank.bin".
void buildImages(const std::filesystem::path& projectDir, ImageFiles& files) {
    // The indexes follow the file list in the layout below: 0 is "bank_pg.bin", 1 is
    // "bank_data.bin" and 2 is the slave bank. Reordering that list without these calls would put
    // an image into the wrong file.
    BuildVariant7PackedImages(projectDir, files[0].image, files[1].image);
    BuildVariant7SlaveImage(projectDir, files[2].image);
}

}  // namespace

// J1939 / Modbus TCP Slave with two board types: the project's board type picks the frame
// windows and the launcher (serial, or Ethernet for board type 1). Three image files.
const VariantRecord& variant7() {
    using B = StepButton;
    using enum DocumentId;
    // Steps without a fifth value, the two Define steps, open the same window for either board
    // type. With lastStepLabel 5 the last label sits at 128 + 44 * 4 = 304, and updateTop 288
    // gives a client height of 288 + 152 = 440.
    static const VariantRecord record{
        .variant = 7,
        .identity = {"SW40580", "J1939 / Modbus TCP Slave - Converter",
                     "Velnor - Configurator SW40580 - J1939 / Modbus TCP Slave "},
        .about = {"SW40580", "3.106", "MN40580"},
        .versionService = {"SW40580", "3.106"},
        .lastStepLabel = 5,
        .steps =
            {{B::Receive_J1939,
              {80, 200},
              WindowId::TFReceiveJ1939,
              {RCobDef},
              WindowId::TFReceive_J1939_Frame_550},
             {B::Define_Receive_J1939, {258, 200}, WindowId::TFDefineRecJ1939, {RCobDef, RInfoCob}},
             {B::Transmit_J1939,
              {80, 244},
              WindowId::TFTransmit_J1939_Frame_Atmel_580,
              {TCobDef},
              WindowId::TFTransmit_J1939_Frame_550},
             {B::Define_Transmit_J1939,
              {258, 244},
              WindowId::TFDefineTransJ1939,
              {TCobDef, TInfoCob}}},
        .updateTop = 288,
        .settingsForm = &modbusTcpSlaveTwoBoardForm,
        .editors = {.transmitByteCountShown = true,
                    .startByteTextFromOne = true,
                    .tickedInUpperCase = true},
        .documents = {ParGen, RCobDef, RInfoCob, TCobDef, TInfoCob},
        .compileDocuments = {ParGen, RCobDef, RInfoCob, TCobDef, TInfoCob},
        .relations = {relations::BoardReceiveMap, relations::BoardTransmitMap},
        .image = []() -> const VariantImageLayout& {
            // The slave bank has to stay third, because buildImages fills it as files[2].
            static const VariantImageLayout layout{
                {{"bank_pg.bin", kProgramImageLength, true, DescribeVariant7ProgramImage},
                 {"bank_data.bin", kDataImageLength, true, DescribeVariant7DataImage},
                 slaveBank()},
                buildImages};
            return layout;
        },
        .update = {.updateDevice = Launcher::Serial,
                   .updateDeviceUsb = Launcher::Serial,
                   .boardType1 = Launcher::Tcp,
                   .serial = UpdaterTarget{"sim40580.sim", true, "Ser_40580_Update"},
                   .tcp = UpdaterTarget{"sim40580K.sim", false, "TCP_40580_Update"},
                   .serialWords = {"PG", "LP"},
                   .tcpDeviceName = "HD40520"},
    };
    return record;
}

}  // namespace weaver
