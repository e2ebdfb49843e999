/*
 * Holds the table of document schemas to its rules: entries stand in the order of their ids, file
 * names are unique and end in .xml, and the documents used by variant 0 have a root element and
 * distinct names. Paths are formed by joining the project folder and the file name, with no file
 * needed on disk.
 */
#include "configurator/documents/document_schema.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace weaver {
namespace {

TEST(DocumentSchema, EveryIdIsDeclaredOnceAtItsOwnPlace) {
    std::set<std::string> fileNames;
    std::size_t position = 0;
    for (const DocumentSchema& document : documentSchemas()) {
        EXPECT_EQ(static_cast<std::size_t>(document.id), position++);
        EXPECT_EQ(&documentSchema(document.id), &document);
        EXPECT_TRUE(std::string(document.fileName).ends_with(".xml")) << document.fileName;
        EXPECT_TRUE(fileNames.insert(document.fileName).second)
            << document.fileName << " is declared twice";
    }
    // CanDefineTransmit has to be the last id. An id added after it, with its schema, makes this
    // count fail until the new last id is named here.
    EXPECT_EQ(position, static_cast<std::size_t>(DocumentId::CanDefineTransmit) + 1);
}

TEST(DocumentSchema, TheVariant0DocumentsAreDeclaredWhole) {
    for (DocumentId id : {DocumentId::ParGen, DocumentId::J1939Receive, DocumentId::DefineJ1939Rec,
                          DocumentId::J1939Transmit, DocumentId::DefineJ1939Tra}) {
        const DocumentSchema& document = documentSchema(id);
        EXPECT_STRNE(document.rootElement, "") << document.fileName;
        std::set<std::string> names(document.names.begin(), document.names.end());
        EXPECT_FALSE(names.empty()) << document.fileName;
        // The set drops repeats, so a smaller size than the list means a name occurs twice.
        EXPECT_EQ(names.size(), document.names.size()) << document.fileName << " repeats a name";
    }
    EXPECT_EQ(documentSchema(DocumentId::ParGen).shape, DocumentShape::Settings);
}

TEST(DocumentSchema, PathsLieInTheProjectFolder) {
    EXPECT_EQ(documentPath("/p/Plant", DocumentId::TInfoCob), "/p/Plant/TInfoCob.xml");
    EXPECT_EQ(documentPath("/p/Plant", DocumentId::CanopenNodeGuardFrames),
              "/p/Plant/CANopen_Define_NG_J1939_Frames.xml");
}

}  // namespace
}  // namespace weaver
