// The log: one line per call, flushed at once so a crash keeps what came before it. Lines may
// come from worker threads too (a picture decoded ahead of time); they never interleave.
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {
FILE* logFile = nullptr;
LogSink logSink = nullptr;
void* logSinkContext = nullptr;
std::mutex oneLineAtATime;
}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(line.data(), line.size() + 1, format, args);
    va_end(args);

    std::lock_guard<std::mutex> lock(oneLineAtATime);
    std::fprintf(stderr, "%s\n", line.c_str());
    if (logFile) {
        std::fprintf(logFile, "%s\n", line.c_str());
        std::fflush(logFile);
    }
    if (logSink) logSink(line, logSinkContext);
}

bool setLogFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(oneLineAtATime);
    if (logFile) std::fclose(logFile);
    logFile = nullptr;
    if (path.empty()) return true;
    logFile = std::fopen(path.c_str(), "a");
    return logFile != nullptr;
}

void setLogSink(LogSink sink, void* context) {
    std::lock_guard<std::mutex> lock(oneLineAtATime);
    logSink = sink;
    logSinkContext = context;
}

}  // namespace engine
