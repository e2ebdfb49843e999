#pragma once

#include "configurator/documents/document_id.h"

namespace weaver {

// How an attribute of one document names rows of another.
enum class RowReference {
    Index,          // the row's 0-based position in its document, as decimal text
    Number,         // the row's position + 1; 0 or less names no row
    FrameListText,  // the number n of the row's "n;PGN;SA;" list item (position + 1); absent: none
    // A byte of the data area, counted from 0, where the rows of the other document lie one after
    // the other in document order: moving a row moves the bytes of every row after it.
    DataPosition,
    // The "[a,b]" groups of a point map: data-area bytes counted from 1 (0: none), laid out as
    // for DataPosition.
    PointMap,
};

// One attribute of `from` whose value points at rows of `to`: what has to follow when those rows
// move or are deleted.
struct DocumentRelation {
    DocumentId from;
    const char* attribute;
    DocumentId to;
    RowReference by;
};

}  // namespace weaver
