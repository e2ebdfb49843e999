#pragma once

#include <string>
#include <string_view>

#include "bootloader/device_memory.h"
#include "bootloader/file_check.h"
#include "bootloader/transfer_worker.h"

// The reason lines both updaters give beside a status line that ended in an error: which file or
// which address, what is wrong, and the limit that was broken.
namespace weaver::boot {

// `role` names the file and its area: "firmware" or "project".
std::string fileRefusedText(std::string_view role, const std::string& file, const FileCheck& check,
                            const MemoryArea& area);

// The file passed its check, yet the worker did not start its write (it changed meanwhile).
std::string writeNotStartedText(std::string_view role, const std::string& file);

std::string readBackNotCreatedText(const std::string& file);

// A file write (`readBack` false) or a read into a read-back file that ended as `failure` says.
std::string transferFailedText(std::string_view role, const std::string& file, bool readBack,
                               const TransferWorker::FailureReport& failure);

// The firmware record that ended as `failure` says.
std::string firmwareRecordFailedText(const TransferWorker::FailureReport& failure);

// The device gave no answer to `request` ("the protection code read").
std::string noAnswerText(std::string_view request);

}  // namespace weaver::boot
