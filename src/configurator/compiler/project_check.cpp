/*
 * Gathers the problems of a project into one list by running the editors' checks over the stored
 * documents and then compiling the project in memory. checkProject drives the steps, and the
 * helpers append to the list it passes along. The register comparison, the update check and the
 * compile share one try block, so a CompileError ends them and is turned into a problem itself.
 * The order matters: listedAlready drops register and compile problems whose row or whole document
 * an earlier step has reported.
 */
#include "configurator/compiler/project_check.h"

#include <algorithm>
#include <utility>

#include "configurator/compiler/compile_error.h"
#include "configurator/compiler/image_compiler.h"
#include "configurator/compiler/project_document.h"
#include "configurator/documents/communication_registers.h"
#include "configurator/editors/j1939_frame_panel.h"
#include "configurator/editors/mapping_refusal.h"
#include "configurator/editors/par_gen_document.h"
#include "configurator/editors/register_mapping.h"
#include "configurator/editors/server_sdo_mapping.h"
#include "configurator/editors/step_tables.h"
#include "configurator/editors/table_document.h"
#include "configurator/shell/board_type.h"
#include "configurator/shell/project.h"
#include "configurator/update/update_refusal.h"
#include "configurator/variants/variant_registry.h"
#include "configurator/variants/variant_settings_form.h"

namespace weaver {

namespace {

// The windows of the variant's steps for the project's board type, in step order.
std::vector<WindowId> stepWindows(const VariantRecord& record,
                                  const std::filesystem::path& projectDir) {
    std::vector<WindowId> windows;
    const int boardType = Select_Type_580(record, projectDir);
    for (const StepRecord& step : record.steps) windows.push_back(stepWindow(step, boardType));
    return windows;
}

}  // namespace

// Steps without a table are skipped. A document edited by two steps keeps the window of the first,
// so its faults are reported once and point there.
std::vector<EditedTable> editedTables(const VariantRecord& record,
                                      const std::filesystem::path& projectDir) {
    std::vector<EditedTable> tables;
    for (const WindowId window : stepWindows(record, projectDir)) {
        const std::optional<TableDescription> table = stepTable(window, record);
        if (!table) continue;
        const bool seen = std::ranges::any_of(tables, [&table](const EditedTable& edited) {
            return edited.table.document == table->document;
        });
        if (seen) continue;
        // The duplicate test above needs only the general description; a table that is kept is
        // then made for the project if it has a forProject function, and copied as it is
        // otherwise.
        tables.push_back({std::string(windowName(window)),
                          table->forProject ? table->forProject(projectDir) : *table});
    }
    return tables;
}

namespace {

constexpr const char* kSettingsWindow = "TFParGen";

// Adds at most one problem. A parse error ends the check, since values from a broken file would
// only lead to misleading follow-up messages, and a variant without a settings form adds nothing.
void checkSettings(const VariantRecord& record, const std::filesystem::path& projectDir,
                   const LangStrings& lang, std::vector<ProjectProblem>& problems) {
    const std::optional<ParGenForm> form = parGenForm(record);
    if (!form) return;
    const std::string document = documentSchema(DocumentId::ParGen).fileName;
    const LoadedParGen loaded = loadParGen(*form, documentPath(projectDir, DocumentId::ParGen));
    if (!loaded.parseError.empty()) {
        problems.push_back({document, 0, {}, loaded.parseError, kSettingsWindow});
        return;
    }
    if (const std::optional<UiText> failure = checkParGen(*form, loaded.values)) {
        // A negative row marks a fixed text; row 0 is looked up in LangStrings like the rows above
        // it.
        const std::string message =
            failure->row >= 0 ? lang.get(static_cast<std::size_t>(failure->row)) : failure->fixed;
        problems.push_back({document, 0, {}, message, kSettingsWindow});
    }
}

// "Update Device" refuses such a project before compiling; the settings decide whether it is
// refused, so the settings are where the technician looks.
void checkBeforeUpdate(const VariantRecord& record, const std::filesystem::path& projectDir,
                       const LangStrings& lang, std::vector<ProjectProblem>& problems) {
    const std::optional<UpdateRefusal> refusal = refusalBeforeCompile(record, projectDir);
    if (!refusal) return;
    // Here 0 is the mark for a fixed message, unlike in checkSettings, where 0 is a row to look
    // up. The two tests must not be swapped.
    const std::string message = refusal->langRow != 0
                                    ? lang.get(static_cast<std::size_t>(refusal->langRow))
                                    : refusal->message;
    problems.push_back(
        {documentSchema(DocumentId::ParGen).fileName, 0, {}, message, kSettingsWindow});
}

// A load error does not end the check: whatever content the load returned is still judged, so one
// table can give both a load error and row faults.
void checkTable(const EditedTable& edited, const std::filesystem::path& projectDir,
                const LangStrings& lang, std::vector<ProjectProblem>& problems) {
    const TableDescription& table = edited.table;
    const std::string document = documentSchema(table.document).fileName;
    const TableLoad load = loadTable(table, documentPath(projectDir, table.document));
    if (!load.error.empty()) problems.push_back({document, 0, {}, load.error, edited.window});
    for (const TableFault& fault : tableFaults(table, load.content, lang)) {
        // The fault's row is 0-based, so row 0 is reported as 1. Without the + 1 a fault in the
        // first row would read as one of the whole document, and listedAlready would then drop
        // later problems in its other rows. The column stays 0-based.
        problems.push_back({document, static_cast<int>(fault.row) + 1,
                            table.columns.at(fault.column).attribute, fault.message, edited.window,
                            fault.column});
    }
}

// The mapping document's attribute that holds what Create or Modify refuses.
std::string refusedAttribute(const MappingDescription& description,
                             const DefinitionVerdict& verdict) {
    // The first key slot is the answer for verdicts other than the two kinds handled below; a
    // description without key slots falls back to slot 0.
    AttributeSource source = AttributeSource::Text;
    std::size_t slot = description.keySlots.empty() ? 0 : description.keySlots.front();
    // verdict.which indexes a different list for each kind, rangeRules here and greenFields below,
    // so it has meaning only together with the kind. at() throws std::out_of_range if the two do
    // not fit.
    if (verdict.kind == DefinitionVerdict::OutOfRange) {
        slot = description.rangeRules.at(verdict.which).textSlot;
    } else if (verdict.kind == DefinitionVerdict::ByteNotInFrame) {
        source = AttributeSource::Number;
        slot = description.greenFields.at(verdict.which).slot;
    }
    for (const DefinitionAttribute& attribute : description.attributes) {
        // A packed attribute holds two numbers, so either slot identifies it: with slot 4 and
        // lowSlot 5, a refused number in slot 5 still finds it. A search for a text slot does not
        // match packed attributes, even when the slot numbers are equal.
        const bool packed = attribute.source == AttributeSource::PackedNumbers &&
                            source == AttributeSource::Number &&
                            (attribute.slot == slot || attribute.lowSlot == slot);
        if (packed || (attribute.source == source && attribute.slot == slot)) return attribute.name;
    }
    return {};
}

// A mapping window's OK saves what it shows and refuses nothing; what a technician has to mend
// is what its showing cannot read and the stored definitions Create or Modify would refuse.
template <typename Mapping>
void checkMapping(const VariantRecord& record, const MappingDescription& description,
                  const std::filesystem::path& projectDir, const LangStrings& lang,
                  std::vector<ProjectProblem>& problems) {
    // Any class fits as Mapping if it can be made from a MappingDescription and offers load,
    // storedFaults and settingUsing. load has to come first, because the faults are judged on the
    // stored definitions it reads.
    Mapping mapping(description);
    const std::string failure = mapping.load(Set_Files(projectDir));
    const std::string document = documentSchema(description.mappingDocument).fileName;
    // A frame document that cannot be read is listed by its own table's check.
    const std::string frames =
        "\"" + std::string(documentSchema(description.frameDocument).fileName) + "\"";
    // The failure is told apart only by how its text begins, with the frame document's name in
    // quotes. If the wording of load changes, this test must follow, or a frame document's failure
    // is also listed here under the mapping document's name.
    if (!failure.empty() && !failure.starts_with(frames)) {
        problems.push_back({document, 0, {}, failure, description.windowName});
    }
    // This runs after a failed load too, so definitions that could be read are still judged.
    for (const StoredDefinitionFault& fault : mapping.storedFaults()) {
        const std::string message = refusalMessage(description, fault.verdict, record,
                                                   mapping.settingUsing(fault.keyText), lang);
        problems.push_back({document, static_cast<int>(fault.row) + 1,
                            refusedAttribute(description, fault.verdict), message,
                            description.windowName});
    }
}

// A mapping is checked only if its window is among the variant's steps; stored definitions for a
// window the variant does not show are passed over.
void checkMappings(const VariantRecord& record, const std::vector<std::string>& windows,
                   const std::filesystem::path& projectDir, const LangStrings& lang,
                   std::vector<ProjectProblem>& problems) {
    const auto shown = [&windows](const MappingDescription& description) {
        return std::ranges::find(windows, description.windowName) != windows.end();
    };
    // The register descriptions are chosen by the variant's record, while the server SDO ones
    // below take no record. The two pairs also need different Mapping classes, hence two loops.
    for (const MappingDescription* registers :
         {&receiveMapping(record), &transmitMapping(record)}) {
        if (shown(*registers)) {
            checkMapping<RegisterMapping>(record, *registers, projectDir, lang, problems);
        }
    }
    for (const MappingDescription* entries : {&serverSdoReadMapping(), &serverSdoWriteMapping()}) {
        if (shown(*entries)) {
            checkMapping<ServerSdoMapping>(record, *entries, projectDir, lang, problems);
        }
    }
}

// Each frame's first broken check, where the OK of the panel's window stops at the first one.
void checkFramePanels(const std::vector<std::string>& windows,
                      const std::filesystem::path& projectDir, const LangStrings& lang,
                      std::vector<ProjectProblem>& problems) {
    for (const FramePanelDocument* panel : {&kClientSdoFrames, &kNodeGuardFrames}) {
        if (std::ranges::find(windows, panel->window) == windows.end()) continue;
        const std::string document = documentSchema(panel->document).fileName;
        const FramePanelLoad load = loadFramePanel(documentPath(projectDir, panel->document));
        if (!load.error.empty()) problems.push_back({document, 0, {}, load.error, panel->window});
        // Each of the kPanelFrames positions is judged, even after a load error. A fault in one
        // frame does not keep the next from being checked, so the list can hold one problem per
        // frame.
        for (std::size_t k = 0; k < kPanelFrames; ++k) {
            if (const auto fault = frameFault(load.frames, k, panel->firstFrameMessage, lang)) {
                problems.push_back({document, static_cast<int>(k) + 1,
                                    frameFieldAttribute(fault->field), fault->message,
                                    panel->window});
            }
        }
    }
}

// Where the editors show the compile's fault: the window of its document and the column of its
// attribute, when a table editor shows them.
ProjectProblem compileProblem(const CompileError& failure, const std::vector<EditedTable>& tables) {
    // Window and column start out unset and stay so when no table edits the failing document, as
    // for a fault in a document that only a mapping window shows.
    ProjectProblem problem{failure.document(), failure.row(), failure.attribute(), failure.what()};
    for (const EditedTable& edited : tables) {
        // The comparison goes by file name because that is how a CompileError identifies its
        // document.
        if (documentSchema(edited.table.document).fileName != failure.document()) continue;
        problem.window = edited.window;
        const auto& columns = edited.table.columns;
        const auto column =
            std::ranges::find(columns, failure.attribute(), &TableColumn::attribute);
        // An attribute that has no column, or an empty one for a fault of the whole document,
        // leaves the column unset while the window is still given.
        if (column != columns.end()) {
            problem.column = static_cast<std::size_t>(column - columns.begin());
        }
    }
    return problem;
}

// The attribute is not compared, so two faults in one row count as the same. A listed row 0 covers
// the whole document: after a parse error, a fault in row 5 is dropped. The reverse does not hold,
// since a listed row 3 does not hide a new problem with row 0.
bool listedAlready(const std::vector<ProjectProblem>& problems, const ProjectProblem& problem) {
    return std::ranges::any_of(problems, [&problem](const ProjectProblem& listed) {
        return listed.document == problem.document &&
               (listed.row == problem.row || listed.row == 0);
    });
}

std::vector<ImageUse> imageUse(const VariantImageLayout& image, const ImageFiles& files) {
    std::vector<ImageUse> uses;
    const auto& layout = image.files;
    // Files and layout entries are paired by position, so both must be in the same order; the loop
    // ends with the shorter list.
    for (std::size_t n = 0; n < files.size() && n < layout.size(); ++n) {
        const ImageFileLayout& file = layout[n];
        // A deviceLimit of 0 means none is set, and the capacity is the area instead: with limit 0
        // and capacity 4096, a file of 1024 bytes fills 25 percent.
        uses.push_back({files[n].name, files[n].image.length(),
                        file.deviceLimit != 0 ? file.deviceLimit : file.capacity});
    }
    return uses;
}

}  // namespace

// Opening a document that is unreadable or malformed throws CompileError, and the rows found so
// far are then lost with the local list. A caller has to be ready to catch it.
std::vector<ProjectProblem> registersTakenBySettings(const std::filesystem::path& projectDir) {
    std::vector<ProjectProblem> problems;
    const ProjectDocument settings(projectDir, DocumentId::ParGen);
    const auto registers = communicationRegisters(
        [&settings](const char* element) { return settings.settingText(element); });
    // With no registers in the settings nothing can clash, so the mapping documents are not even
    // opened and cannot throw from here.
    if (registers.empty()) return problems;
    for (const DocumentId id : {DocumentId::DefineJ1939Rec, DocumentId::DefineJ1939Tra}) {
        const ProjectDocument mapping(projectDir, id);
        for (const TableRow& row : mapping.rows()) {
            const std::int32_t index = row.index(register_map::RegisterIndex);
            if (const auto setting = registerUsing(registers, index)) {
                // Window and column are left at their defaults, so this problem names the
                // document, row and attribute but no editor to open.
                problems.push_back({mapping.name(), row.rowNumber(), register_map::RegisterIndex,
                                    "register " + std::to_string(index) +
                                        " is also the register of " + setting->element + " in " +
                                        settings.name() + "."});
            }
        }
    }
    return problems;
}

ProjectCheck checkProject(const VariantRecord& record, const std::filesystem::path& projectDir,
                          const LangStrings& lang) {
    ProjectCheck check;
    checkSettings(record, projectDir, lang, check.problems);
    // The tables are kept beyond the loop because compileProblem needs them to find the window of
    // a compile fault.
    const std::vector<EditedTable> tables = editedTables(record, projectDir);
    for (const EditedTable& edited : tables) checkTable(edited, projectDir, lang, check.problems);
    std::vector<std::string> windows;
    // The names are taken from the steps and not from the tables, since editedTables leaves out
    // windows without a table description and the two checks below must find theirs.
    for (const WindowId window : stepWindows(record, projectDir)) {
        windows.emplace_back(windowName(window));
    }
    checkMappings(record, windows, projectDir, lang, check.problems);
    checkFramePanels(windows, projectDir, lang, check.problems);
    // A throw from the register comparison also skips the update check and the compile. Problems
    // already in check.problems are kept.
    try {
        for (ProjectProblem& problem : registersTakenBySettings(projectDir)) {
            if (!listedAlready(check.problems, problem))
                check.problems.push_back(std::move(problem));
        }
        // A refusal does not stop the compile below. It is entered with row 0 of the settings
        // document, so a compile fault in that same document is then not listed again.
        checkBeforeUpdate(record, projectDir, lang, check.problems);
        ImageFiles files;
        BuildImage(record.image(), projectDir, files);
        check.images = imageUse(record.image(), files);
    } catch (const CompileError& failure) {
        // The exception ends the compile at its first fault, so at most one problem comes from
        // here; further ones show up only after that one is mended.
        ProjectProblem problem = compileProblem(failure, tables);
        if (!listedAlready(check.problems, problem)) check.problems.push_back(std::move(problem));
    }
    return check;
}

}  // namespace weaver
