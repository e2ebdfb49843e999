#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace weaver {

// Why a compilation stopped, with the place a technician has to look at: the document (file
// name), the row (1-based, as the table editors number their rows; 0 when the fault is not in
// one row) and the attribute (empty when the fault is not in one attribute). what() is the whole
// message, ready to be shown.
class CompileError : public std::runtime_error {
public:
    explicit CompileError(const std::string& message, std::string document = {}, int row = 0,
                          std::string attribute = {})
        : std::runtime_error(message),
          document_(std::move(document)),
          row_(row),
          attribute_(std::move(attribute)) {}

    const std::string& document() const { return document_; }
    int row() const { return row_; }
    const std::string& attribute() const { return attribute_; }

private:
    std::string document_;
    int row_;
    std::string attribute_;
};

}  // namespace weaver
