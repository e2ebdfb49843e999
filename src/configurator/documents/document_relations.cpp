/*
 * Expands the eight byte attributes of each CAN frame table into one relation apiece, sixteen in
 * all, receive table first; each is a DataPosition, so moving a J1939 row shifts the bytes it
 * names.
 */
#include "configurator/documents/document_relations.h"

namespace weaver::relations {

std::vector<DocumentRelation> canFrameBytes() {
    std::vector<DocumentRelation> relations;
    for (const char* byte : can_frame::Bytes) {
        relations.push_back({DocumentId::CanDefineReceive, byte, DocumentId::J1939Transmit,
                             RowReference::DataPosition});
    }
    for (const char* byte : can_frame::Bytes) {
        relations.push_back({DocumentId::CanDefineTransmit, byte, DocumentId::J1939Receive,
                             RowReference::DataPosition});
    }
    return relations;
}

}  // namespace weaver::relations
