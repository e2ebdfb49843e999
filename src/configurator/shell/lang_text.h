#pragma once

#include <QString>
#include <filesystem>
#include <string>

#include "configurator/shell/configurator_state.h"

namespace weaver {

inline QString qt(const std::string& text) {
    return QString::fromStdString(text);
}
inline std::string fromQt(const QString& text) {
    return text.toStdString();
}
inline QString qtPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}
// The text of LangStrings row `row`.
inline QString langText(const ConfiguratorState& state, std::size_t row) {
    return qt(state.text(row));
}

// A window whose texts come from LangStrings; Set_Lang copies them onto its controls.
class LanguageAware {
public:
    virtual ~LanguageAware() = default;
    virtual void Set_Lang() = 0;
};

}  // namespace weaver
