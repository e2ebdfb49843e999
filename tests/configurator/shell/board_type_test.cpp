/*
 * Checks how Select_Type_580 reads the board type from a project's ParGen.xml. Each settings text
 * overwrites the one before in the same folder and is read for variants 7 and 9.
 */
#include "configurator/shell/board_type.h"

#include <gtest/gtest.h>

#include "configurator/variants/variant_registry.h"
#include "tests/support/temp_dir.h"

namespace weaver::testing {
namespace {

TEST(SelectType580, ReadsTheBoardTypeOfTheVariantsThatHaveTwo) {
    TempDir project;
    EXPECT_EQ(Select_Type_580(variantRecord(7), project.path()), 0) << "no ParGen.xml";
    // Decimal and 0x forms both count as numbers. A value that is no number, a missing Device_Type
    // or an unclosed root element gives 0.
    const struct {
        const char* settings;
        int type;
    } cases[] = {
        {"<Par_Gen><Device_Type>1</Device_Type></Par_Gen>", 1},
        {"<Par_Gen><IP1>1</IP1><Device_Type>0x1</Device_Type></Par_Gen>", 1},
        {"<Par_Gen><Device_Type>0</Device_Type></Par_Gen>", 0},
        {"<Par_Gen><Device_Type>x</Device_Type></Par_Gen>", 0},
        {"<Par_Gen><Type>1</Type></Par_Gen>", 0},
        {"<Par_Gen><Device_Type>1</Device_Type>", 0},
    };
    for (const auto& test : cases) {
        writeFile(project / "ParGen.xml", test.settings);
        EXPECT_EQ(Select_Type_580(variantRecord(7), project.path()), test.type) << test.settings;
        EXPECT_EQ(Select_Type_580(variantRecord(9), project.path()), test.type) << test.settings;
    }
    // The last case left a file that reads as 0 anyway; a file with type 1 is needed to show that
    // these variants ignore it.
    writeFile(project / "ParGen.xml", "<Par_Gen><Device_Type>1</Device_Type></Par_Gen>");
    for (int variant : {0, 1, 3, 10}) {
        EXPECT_EQ(Select_Type_580(variantRecord(variant), project.path()), 0);
    }
}

}  // namespace
}  // namespace weaver::testing
