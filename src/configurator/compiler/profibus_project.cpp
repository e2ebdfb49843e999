/*
 * Collects the figures the PROFIBUS module layout is computed from: two settings flags, an entry
 * per received row and a count of transmitted rows. The three documents are opened in turn, and an
 * absent one leaves the struct's defaults in place.
 */
#include "configurator/compiler/profibus_project.h"

#include "configurator/compiler/field_values.h"
#include "configurator/compiler/project_document.h"

namespace weaver {

std::int64_t ProfibusProject::receivedBytes() const {
    std::int64_t bytes = 0;
    // A frame without transport protocol counts as 8 bytes whatever its row says, so one of those
    // and a ticked one of 20 bytes give 28.
    for (const ReceivedFrame& frame : received) bytes += frame.size();
    return bytes;
}

ProfibusProject readProfibusProject(const std::filesystem::path& projectDir) {
    using namespace gateway_receive_frame;
    ProfibusProject project;
    const ProjectDocument settingsDocument(projectDir, DocumentId::ParGen);
    project.hasSettings = settingsDocument.exists();
    if (project.hasSettings) {
        const SettingsReader settings(settingsDocument);
        project.modulePerFrame = settings.flag(profibus_par_gen::ModulePerFrame);
        project.sendJ1939 = settings.flag(profibus_par_gen::SendJ1939);
    }
    const ProjectDocument receive(projectDir, DocumentId::J1939Receive);
    if (receive.exists()) {
        for (const TableRow& row : receive.rows()) {
            // Both readings of the tick are kept because size() uses the first and
            // checkModulesCreation the second.
            project.received.push_back(
                {row.reads(TransportProtocol, KeywordRule::UpperCase, kTicked),
                 row.reads(TransportProtocol, KeywordRule::TrimmedUpperCase, kTicked),
                 row.integerOr(NumBytes, 0)});
        }
    }
    const ProjectDocument transmit(projectDir, DocumentId::J1939Transmit);
    if (transmit.exists())
        project.transmitCount = static_cast<std::int64_t>(transmit.rows().size());
    return project;
}

}  // namespace weaver
