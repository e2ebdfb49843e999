/*
 * Composes the GSD file, the device description of a J1939 / PROFIBUS slave converter, as a list
 * of lines that gsdText joins. gsdLinesOfProject reads the project and refuses it if the module
 * check fails or the settings are missing, then hands it to gsdLines. There the module list is
 * worked out and checked in full before the first line is written, so a refusal never comes with
 * half a file. The text is fixed except for the maker lines, the data limits, the modules and the
 * slots.
 */
#include "configurator/compiler/profibus_gsd.h"

#include <cstdint>
#include <cstdio>

#include "common/build_settings.h"
#include "configurator/compiler/profibus_module_check.h"

namespace weaver {

namespace {

// Full width of a box line, with the leading ";" and the closing "*" counted.
constexpr std::size_t kBoxWidth = 85;
// Largest module made when the data of one direction are joined and split again; modules made per
// frame keep the frame's size.
constexpr std::int64_t kModuleBytes = 64;
// The module number and the length byte are written as two hex digits.
constexpr std::int64_t kMaxModules = 255;

// One module of the module list.
struct Module {
    bool input;
    std::int64_t size;
};

// Collects lines without line ends, which gsdText adds later.
class Lines {
public:
    void add(std::string line) { lines_.push_back(std::move(line)); }
    void empty(int count = 1) {
        for (int i = 0; i < count; ++i) lines_.emplace_back();
    }
    // ";*", the text, blanks up to column 84, "*".
    void box(const std::string& text = "") {
        std::string line = ";*" + text;
        // Only pads, never cuts: a text of more than 82 characters, such as a long maker line,
        // pushes the closing star to the right.
        if (line.size() < kBoxWidth - 1) line.resize(kBoxWidth - 1, ' ');
        add(line + "*");
    }
    // Separator, title line and separator, `width` characters each, then an empty line.
    void section(const std::string& title, std::size_t width) {
        const std::string separator = ";" + std::string(width - 1, '=');
        std::string line = ";==== " + title + " ";
        if (line.size() < width) line.resize(width, '=');
        add(separator);
        add(line);
        add(separator);
        empty();
    }
    // Moves the lines out, so it has to be the last call on the object.
    std::vector<std::string> take() { return std::move(lines_); }

private:
    std::vector<std::string> lines_;
};

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Two digits are the minimum, not a limit: 63 gives 0x3F, but 256 would give 0x100. That is why
// the number of modules stops at 255.
std::string hexByte(std::int64_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(value));
    return text;
}

void addHeaderBox(Lines& out, const GsdMakerLines& maker) {
    const std::string rule = ";* " + std::string(80, '=') + " *";
    out.add(";");
    std::string title = ";" + std::string(23, '*') + " J1939 / PROFIBUS Slave - Converter ";
    title.resize(kBoxWidth, '*');
    out.add(title);
    out.add(rule);
    out.box();
    out.box("Vendor:   Velnor s.r.l.");
    out.box("          " + maker[0]);
    out.box("          " + maker[1]);
    out.box("Phone:    " + maker[2]);
    out.box("Fax:      " + maker[3]);
    out.box("E-mail:   " + maker[4]);
    out.box();
    out.add(rule);
    out.box();
    out.box("Function:       J1939 / PROFIBUS Slave - Converter");
    out.box();
    out.box();
    out.box("Order Number : ZU40590-A1");
    out.box();
    out.box();
    out.add(";" + std::string(84, '*'));
    out.empty(2);
}

void addFixedSections(Lines& out) {
    out.add("#Profibus_DP");
    out.empty(2);

    out.section("Prm-Text-Def-List", 85);
    out.add("PrmText=1");
    out.add("Text(0)=" + quoted("disable"));
    out.add("Text(1)=" + quoted("enable"));
    out.add("EndPrmText");
    out.empty();
    out.add("PrmText  = 2");
    out.add("Text(0)  = " + quoted("clock up"));
    out.add("Text(1)  = " + quoted("clock down"));
    out.add("EndPrmText");
    out.empty();
    out.add("PrmText  = 3");
    // The entries start at 1 because "Counter timebase (ms)" below uses this list with the range
    // 1-5; its default of 1 shows as "10".
    for (int n = 1; n <= 5; ++n)
        out.add("Text(" + std::to_string(n) + ")  = " + quoted(std::to_string(10 * n)));
    out.add("EndPrmText");
    out.empty(2);

    out.section("Ext-User-Prm-Data-Def-List", 86);
    // A parameter's number is its place in this table, so a new one in the middle renumbers those
    // behind it. The third value names one of the PrmText lists written above and must match its
    // number; nullptr leaves the reference line out.
    const struct {
        const char* name;
        const char* type;
        const char* textRef;
    } parameters[] = {
        {"[SlotNumber]", "Unsigned8 0 0-32", nullptr},
        {"Diagnostic Alarm", "Bit(0) 0 0-1", "1"},
        {"Process Alarm", "Bit(1) 0 0-1", "1"},
        {"Counter mode", "Unsigned8 0 0-1", "2"},
        {"Counter timebase (ms)", "Unsigned8 1 1-5", "3"},
        {"Counter high-limit", "Unsigned16 65535 0-65535", nullptr},
        {"Counter low-limit", "Unsigned16 0 0-65535", nullptr},
    };
    int n = 0;
    for (const auto& parameter : parameters) {
        out.add("ExtUserPrmData=" + std::to_string(++n) + " " + quoted(parameter.name));
        out.add(parameter.type);
        if (parameter.textRef) out.add(std::string("Prm_Text_Ref=") + parameter.textRef);
        out.add("EndExtUserPrmData");
        out.empty();
    }
    out.empty();

    out.section("General DP Keywords", 86);
    for (const char* line :
         {"GSD_Revision = 5", "Vendor_Name = \"Velnor\"", "Model_Name = \"ZU40590\"",
          "Revision = \"1.00\"", "Ident_Number = 0x4B2E", "Protocol_Ident = 0", "Station_Type = 0",
          "FMS_supp = 0", "Hardware_Release = \"V1.00\"", "Software_Release = \"V1.00\"",
          "Redundancy = 0", "Repeater_Ctrl_Sig = 2", "24V_Pins = 0"})
        out.add(line);
    out.empty(2);

    out.section("Supported baudrates", 79);
    const char* const rates[] = {"9.6", "19.2", "45.45", "93.75", "187.5",
                                 "500", "1.5M", "3M",    "6M",    "12M"};
    // Entry i belongs to rates[i], so both tables need the same length and order: "1.5M", for
    // example, gets 20.
    const char* const tsdr[] = {"15", "15", "15", "15", "15", "15", "20", "35", "50", "95"};
    for (const char* rate : rates) out.add(std::string(rate) + "_supp = 1");
    out.empty();
    for (std::size_t i = 0; i < std::size(rates); ++i)
        out.add(std::string("MaxTsdr_") + rates[i] + "=" + tsdr[i]);
    out.empty(2);
}

// The data sizes the master reserves for the slave.
struct DataLimits {
    std::int64_t modules, input, output;
};

void addSlaveValues(Lines& out, const DataLimits& limits) {
    out.section("Slave specific values", 79);
    out.add("OrderNumber=" + quoted("ZU40590"));
    out.add("Slave_Family = 9@Velnor@ZU40590");
    out.add("Implementation_Type = " + quoted("VPC3+"));
    out.add("Info_Text=" + quoted("Velnor: J1939 / PROFIBUS Slave - Converter"));
    out.add("Bitmap_Device = " + quoted("DPV0_1N"));
    out.add("Bitmap_SF=" + quoted("DPV0_1S"));
    out.empty();
    for (const char* line : {"Freeze_Mode_supp=1", "Sync_Mode_supp=1", "Fail_Safe=1",
                             "Auto_Baud_supp=1", "Set_Slave_Add_supp=0"})
        out.add(line);
    out.empty();
    out.add("Min_Slave_Intervall=6");
    out.empty();
    out.add("Modular_Station=1");
    out.add("Max_Module=" + std::to_string(limits.modules));
    out.add("Modul_Offset=1");
    out.add("Max_Input_Len=" + std::to_string(limits.input));
    out.add("Max_Output_Len=" + std::to_string(limits.output));
    out.add("Max_Data_Len=" + std::to_string(limits.input + limits.output));
    out.add("Max_Diag_Data_Len=18");
    out.empty();
    out.add("WD_Base_1ms_supp = 1");
    out.add("Publisher_supp = 1");
    out.empty();

    out.section("User-Prm-Data", 79);
    out.add("Max_User_Prm_Data_Len = 12");
    out.add("Ext_User_Prm_Data_Const(0)= 0x00,0x00,0x00");
    out.empty();

    out.section("Modulstatus", 79);
    // Slot 1 gets the area 24 - 25 and slot 2 the area 26 - 27. Two positions per slot are enough
    // for the values 1 to 3.
    for (int slot = 1; slot <= 2; ++slot) {
        const std::string first = std::to_string(22 + 2 * slot);
        const std::string last = std::to_string(23 + 2 * slot);
        const std::string name = "Slot " + std::to_string(slot) + ": ";
        std::string area = "Unit_Diag_Area = " + first;
        area += " - " + last;
        out.add(area);
        out.add("Value(1)= " + quoted(name + "Module error"));
        out.add("Value(2)= " + quoted(name + "Wrong module"));
        out.add("Value(3)= " + quoted(name + "No module"));
        out.add("Unit_Diag_Area_End");
    }
    out.empty(2);
}

// Numbers the modules from 1 in list order; the number appears in the port name, in the last
// configuration byte and on the line below. `slots` can be smaller than the list, as status
// modules are not counted in it.
void addModules(Lines& out, const std::vector<Module>& modules, std::int64_t slots) {
    out.section("Module-Definition-List", 79);
    int number = 0;
    for (const Module& module : modules) {
        const std::string decimal = std::to_string(++number);
        // The length byte holds the size less one, so 64 bytes give 0x3F. A size of 0 would turn
        // into a huge unsigned number here, which is why gsdLines refuses it beforehand.
        out.add("Module=\"" + std::string(module.input ? "DI" : "DO") + "  (PORT" + decimal +
                ")    \" " + (module.input ? "0x42," : "0x82,") + hexByte(module.size - 1) +
                ",0x00," + hexByte(number));
        out.add(decimal);
        out.add("EndModule");
    }
    out.empty(3);
    out.add("SlotDefinition");
    for (std::int64_t a = 1; a <= slots; ++a) {
        const std::string n = std::to_string(a);
        std::string line = "Slot(" + n;
        line += ") = " + quoted("Slot " + n);
        line += " " + n;
        line += " " + n;
        out.add(line);
    }
    out.add("EndSlotDefinition");
    out.empty(4);
}

}  // namespace

// The order counts, because addHeaderBox takes the entries by index: two address lines, phone,
// fax, e-mail.
GsdMakerLines gsdMakerLinesOfBuild() {
    return {build::kMakerStreet, build::kMakerTown, build::kMakerPhone, build::kMakerFax,
            build::kMakerEmail};
}

// Works in one of two ways. With modulePerFrame each frame becomes a module of its own, as do the
// status bytes of each direction; otherwise the data of each direction, status bytes included, are
// joined and split into modules of up to 64 bytes.
std::variant<std::vector<std::string>, GsdRefusal> gsdLines(const ProfibusProject& project,
                                                            const GsdMakerLines& maker) {
    std::int64_t inLen = project.receivedBytes();
    std::int64_t outLen = 8 * project.transmitCount;
    // Stays 0 unless sendJ1939 is set. Joined data take it in at once; with a module per frame it
    // is kept apart here and added to the limits further down.
    const std::int64_t extra = project.sendJ1939 ? project.statusBytes() : 0;
    if (!project.modulePerFrame) {
        inLen += extra;
        outLen += extra;
    }
    if (inLen < 0)
        return GsdRefusal{0,
                          "The GSD file cannot be written: the input data add up to "
                          "fewer than 0 bytes."};
    std::int64_t nIn = static_cast<std::int64_t>(project.received.size());
    std::int64_t nOut = project.transmitCount;
    if (!project.modulePerFrame) {
        // Rounds up: 130 bytes give (130 + 63) / 64 = 3 modules, 64 bytes give 1, and 0 bytes give
        // none.
        nIn = (inLen + kModuleBytes - 1) / kModuleBytes;
        nOut = (outLen + kModuleBytes - 1) / kModuleBytes;
    }
    // The 2 stands for the two status modules, one in each direction.
    const std::int64_t moduleCount =
        nIn + nOut + (project.modulePerFrame && project.sendJ1939 ? 2 : 0);
    if (moduleCount > kMaxModules)
        return GsdRefusal{0,
                          "The GSD file cannot be written: it would list more than 255 modules."};

    std::vector<Module> modules;
    // The order of the list sets the module numbers: received frames, input status, transmit
    // frames, output status.
    if (project.modulePerFrame) {
        for (const ProfibusProject::ReceivedFrame& frame : project.received)
            modules.push_back({true, frame.size()});
        if (project.sendJ1939) modules.push_back({true, extra});
        for (std::int64_t n = 0; n < nOut; ++n) modules.push_back({false, 8});
        if (project.sendJ1939) modules.push_back({false, extra});
    } else {
        // Makes count - 1 full modules and a last one with the rest: 130 bytes in 3 modules become
        // 64, 64 and 2. The rest lies between 1 and 64 only if `count` is the quotient rounded up
        // as above.
        const auto split = [&modules](bool input, std::int64_t count, std::int64_t bytes) {
            for (std::int64_t n = 1; n < count; ++n) modules.push_back({input, kModuleBytes});
            if (count > 0) modules.push_back({input, bytes - kModuleBytes * (count - 1)});
        };
        split(true, nIn, inLen);
        split(false, nOut, outLen);
    }
    // With a module per frame, a received frame or a status block without any bytes ends here,
    // since the length byte cannot express it.
    for (const Module& module : modules) {
        if (module.size < 1)
            return GsdRefusal{0,
                              "The GSD file cannot be written: a module would hold fewer than 1 "
                              "byte."};
    }

    // The status modules count in the limits but take no slot.
    const DataLimits limits = project.modulePerFrame && project.sendJ1939
                                  ? DataLimits{moduleCount, inLen + extra, outLen + extra}
                                  : DataLimits{moduleCount, inLen, outLen};
    Lines out;
    addHeaderBox(out, maker);
    addFixedSections(out);
    addSlaveValues(out, limits);
    addModules(out, modules, nIn + nOut);
    return out.take();
}

// The module check comes first, so a project that fails it and also lacks settings reports the
// check's number. Refusals made here carry a number and an empty text, those of gsdLines the
// number 0 and a message, so a caller has to look at both.
std::variant<std::vector<std::string>, GsdRefusal> gsdLinesOfProject(
    const std::filesystem::path& projectDir, const GsdMakerLines& maker) {
    const ProfibusProject project = readProfibusProject(projectDir);
    if (const std::optional<int> failure = checkModulesCreation(project))
        return GsdRefusal{*failure, {}};
    if (!project.hasSettings) return GsdRefusal{kGsdNeedsSettings, {}};
    return gsdLines(project, maker);
}

// Ends each line with CR LF, the last one included; an empty list gives an empty text.
std::string gsdText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

}  // namespace weaver
