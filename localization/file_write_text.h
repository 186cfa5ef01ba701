// The words for a user's file that could not be written, in the language in force.
#pragma once

#include "platform/files/user_file_writer.h"

#include <string>

// "<file>\n<why>: <system's words>" (empty when it went well).
std::string FileWriteProblem(const FileWriteResult& result);
// The same on one line, "<file>: <why>: <system's words>", for callers that report a QString;
// empty when it went well.
QString WrittenOrWhy(const FileWriteResult& result);
