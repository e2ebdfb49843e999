/*
 * Holds the run's shared values and keeps the project folder and its file list in step. startUp
 * runs in a fixed order: the folders exist before the settings are read, and the settings name the
 * language and project loaded next. The variant record is held by reference and must outlive this
 * object.
 */
#include "configurator/shell/configurator_state.h"

#include <iostream>
#include <utility>

namespace weaver {

ConfiguratorState::ConfiguratorState(const VariantRecord& record, Workspace workspace)
    : record(record), identity(record.identity), workspace(std::move(workspace)) {}

ConfiguratorState::ConfiguratorState(const VariantRecord& record,
                                     const std::filesystem::path& appDir)
    : ConfiguratorState(record, Workspace::at(appDir)) {}

void ConfiguratorState::startUp() {
    workspace.createMissingFolders();
    settings = readSettings(workspace.settingsFile());
    loadLanguage(settings.language);
    restoreProject();
}

void ConfiguratorState::setProject(const std::string& name) {
    settings.projectName = name;
    // The empty case is separate because projectsDir / "" is not an empty path, and hasProject
    // would then report a project.
    projectDir_ = name.empty() ? std::filesystem::path() : workspace.projectsDir / name;
    files_ = Set_Files(projectDir_);
}

void ConfiguratorState::restoreProject() {
    const std::string& name = settings.projectName;
    std::error_code error;
    // The name is checked before it becomes part of a path. With the error code, a failed lookup
    // counts as a missing folder and does not throw.
    const bool exists = !name.empty() && isPortableProjectName(name) &&
                        std::filesystem::is_directory(workspace.projectsDir / name, error);
    projectDir_ = exists ? workspace.projectsDir / name : std::filesystem::path();
    files_ = Set_Files(projectDir_);
}

void ConfiguratorState::loadLanguage(const std::string& language) {
    settings.language = language;
    // The built-in texts stay in use; the window is not up yet to say so, so the log does.
    const std::string problem =
        weaver::loadLanguage(workspace.languageDir, settings.language, lang);
    if (!problem.empty()) std::cerr << "Language file not read: " << problem << "\n";
}

std::string ConfiguratorState::saveSettings() const {
    return weaver::saveSettings(settings, workspace.settingsFile());
}

}  // namespace weaver
