#pragma once

#include <filesystem>
#include <string>

#include "configurator/shell/lang_strings.h"
#include "configurator/shell/project.h"
#include "configurator/shell/settings.h"
#include "configurator/shell/workspace.h"
#include "configurator/variants/variant_record.h"

namespace weaver {

// The values every window of the configurator shares for the whole run: the product, the
// workspace, the settings, the active project and the UI texts. Owned by the composition root;
// windows hold a reference. Used from the user-interface thread only.
class ConfiguratorState {
public:
    ConfiguratorState(const VariantRecord& record, Workspace workspace);
    // Programs and work in the one folder `appDir`.
    ConfiguratorState(const VariantRecord& record, const std::filesystem::path& appDir);

    // Program start: creates the missing folders, reads the settings, loads the language and
    // restores the remembered project when its folder still exists.
    void startUp();

    const VariantRecord& record;
    const ProductIdentity& identity;
    const Workspace workspace;
    Settings settings;
    LangStrings lang;

    bool hasProject() const { return !projectDir_.empty(); }
    const std::filesystem::path& projectDir() const { return projectDir_; }
    const ProjectFiles& files() const { return files_; }

    // Makes `name` the active project (an existing folder under PROJECTS); an empty name leaves
    // no project active. The name is remembered for the settings file either way.
    void setProject(const std::string& name);
    // Start-up restore: the remembered name stays even when its folder has gone.
    void restoreProject();

    // Rebuilds the texts for `language` (falls back to English when it has no file).
    void loadLanguage(const std::string& language);

    // Save_Setting. Empty text on success, otherwise the reason.
    std::string saveSettings() const;

    const std::string& text(std::size_t row) const { return lang.get(row); }

private:
    std::filesystem::path projectDir_;
    ProjectFiles files_;
};

}  // namespace weaver
