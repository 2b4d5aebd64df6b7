// The engine's log: printf-style lines to stderr and, when set, to a log file.
// Never pass a key or a secret to it.
#pragma once

#include <string>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Also writes every line to `path` (appending); an empty path stops that. False when it can't be opened.
bool setLogFile(const std::string& path);
// Tests capture log lines: while set, every line is handed to the sink too.
using LogSink = void (*)(const std::string& line, void* context);
void setLogSink(LogSink sink, void* context);

}  // namespace engine
