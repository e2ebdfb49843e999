#include "configurator/compiler/project_check.h"

#include <algorithm>
#include <utility>

#include "configurator/compiler/compile_error.h"
#include "configurator/compiler/image_compiler.h"
#include "configurator/compiler/project_document.h"
#include "configurator/documents/communication_registers.h"
#include "configurator/editors/par_gen_document.h"
#include "configurator/editors/step_tables.h"
#include "configurator/editors/table_document.h"
#include "configurator/shell/board_type.h"
#include "configurator/update/update_refusal.h"
#include "configurator/variants/variant_registry.h"

namespace weaver {

std::vector<EditedTable> editedTables(int variant, const std::filesystem::path& projectDir) {
    std::vector<EditedTable> tables;
    const int boardType = Select_Type_580(variant, projectDir);
    for (const StepRecord& step : variantRecord(variant).steps) {
        const std::string& window = stepWindow(step, boardType);
        const TableDescription* table = stepTable(window, variant);
        if (table == nullptr) continue;
        const bool seen = std::ranges::any_of(tables, [table](const EditedTable& edited) {
            return edited.table.document == table->document;
        });
        if (seen) continue;
        tables.push_back({window, table->forProject ? table->forProject(projectDir) : *table});
    }
    return tables;
}

namespace {

constexpr const char* kSettingsWindow = "TFParGen";

void checkSettings(int variant, const std::filesystem::path& projectDir, const LangStrings& lang,
                   std::vector<ProjectProblem>& problems) {
    const std::optional<ParGenForm> form = parGenForm(variant);
    if (!form) return;
    const std::string document = documentSchema(DocumentId::ParGen).fileName;
    const LoadedParGen loaded = loadParGen(*form, documentPath(projectDir, DocumentId::ParGen));
    if (!loaded.parseError.empty()) {
        problems.push_back({document, 0, {}, loaded.parseError, kSettingsWindow});
        return;
    }
    if (const std::optional<UiText> failure = checkParGen(*form, loaded.values)) {
        const std::string message =
            failure->row >= 0 ? lang.get(static_cast<std::size_t>(failure->row)) : failure->fixed;
        problems.push_back({document, 0, {}, message, kSettingsWindow});
    }
}

// "Update Device" refuses such a project before compiling; the settings decide whether it is
// refused, so the settings are where the technician looks.
void checkBeforeUpdate(int variant, const std::filesystem::path& projectDir,
                       const LangStrings& lang, std::vector<ProjectProblem>& problems) {
    const std::optional<UpdateRefusal> refusal = refusalBeforeCompile(variant, projectDir);
    if (!refusal) return;
    const std::string message = refusal->langRow != 0
                                    ? lang.get(static_cast<std::size_t>(refusal->langRow))
                                    : refusal->message;
    problems.push_back(
        {documentSchema(DocumentId::ParGen).fileName, 0, {}, message, kSettingsWindow});
}

void checkTable(const EditedTable& edited, const std::filesystem::path& projectDir,
                const LangStrings& lang, std::vector<ProjectProblem>& problems) {
    const TableDescription& table = edited.table;
    const std::string document = documentSchema(table.document).fileName;
    const TableLoad load = loadTable(table, documentPath(projectDir, table.document));
    if (!load.error.empty()) problems.push_back({document, 0, {}, load.error, edited.window});
    for (const TableFault& fault : tableFaults(table, load.content, lang)) {
        problems.push_back({document, static_cast<int>(fault.row) + 1,
                            table.columns.at(fault.column).attribute, fault.message, edited.window,
                            fault.column});
    }
}

// Where the editors show the compile's fault: the window of its document and the column of its
// attribute, when a table editor shows them.
ProjectProblem compileProblem(const CompileError& failure, const std::vector<EditedTable>& tables) {
    ProjectProblem problem{failure.document(), failure.row(), failure.attribute(), failure.what()};
    for (const EditedTable& edited : tables) {
        if (documentSchema(edited.table.document).fileName != failure.document()) continue;
        problem.window = edited.window;
        const auto& columns = edited.table.columns;
        const auto column =
            std::ranges::find(columns, failure.attribute(), &TableColumn::attribute);
        if (column != columns.end()) {
            problem.column = static_cast<std::size_t>(column - columns.begin());
        }
    }
    return problem;
}

bool listedAlready(const std::vector<ProjectProblem>& problems, const ProjectProblem& problem) {
    return std::ranges::any_of(problems, [&problem](const ProjectProblem& listed) {
        return listed.document == problem.document &&
               (listed.row == problem.row || listed.row == 0);
    });
}

std::vector<ImageUse> imageUse(int variant, const ImageFiles& files) {
    std::vector<ImageUse> uses;
    const auto& layout = variantRecord(variant).image().files;
    for (std::size_t n = 0; n < files.size() && n < layout.size(); ++n) {
        const ImageFileLayout& file = layout[n];
        uses.push_back({files[n].name, files[n].image.length(),
                        file.deviceLimit != 0 ? file.deviceLimit : file.capacity});
    }
    return uses;
}

}  // namespace

std::vector<ProjectProblem> registersTakenBySettings(const std::filesystem::path& projectDir) {
    std::vector<ProjectProblem> problems;
    const ProjectDocument settings(projectDir, DocumentId::ParGen);
    const auto registers = communicationRegisters(
        [&settings](const char* element) { return settings.settingText(element); });
    if (registers.empty()) return problems;
    for (const DocumentId id : {DocumentId::DefineJ1939Rec, DocumentId::DefineJ1939Tra}) {
        const ProjectDocument mapping(projectDir, id);
        for (const TableRow& row : mapping.rows()) {
            const std::int32_t index = row.index(register_map::RegisterIndex);
            if (const auto setting = registerUsing(registers, index)) {
                problems.push_back({mapping.name(), row.rowNumber(), register_map::RegisterIndex,
                                    "register " + std::to_string(index) +
                                        " is also the register of " + setting->element + " in " +
                                        settings.name() + "."});
            }
        }
    }
    return problems;
}

ProjectCheck checkProject(int variant, const std::filesystem::path& projectDir,
                          const LangStrings& lang) {
    ProjectCheck check;
    checkSettings(variant, projectDir, lang, check.problems);
    const std::vector<EditedTable> tables = editedTables(variant, projectDir);
    for (const EditedTable& edited : tables) checkTable(edited, projectDir, lang, check.problems);
    try {
        for (ProjectProblem& problem : registersTakenBySettings(projectDir)) {
            check.problems.push_back(std::move(problem));
        }
        checkBeforeUpdate(variant, projectDir, lang, check.problems);
        ImageFiles files;
        BuildImage(variant, projectDir, files);
        check.images = imageUse(variant, files);
    } catch (const CompileError& failure) {
        ProjectProblem problem = compileProblem(failure, tables);
        if (!listedAlready(check.problems, problem)) check.problems.push_back(std::move(problem));
    }
    return check;
}

}  // namespace weaver
