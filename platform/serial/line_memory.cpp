/*
 * Keeps one map for the whole process from device path to the time of the last byte on that line,
 * and holds its mutex for each lookup and store.
 */
#include "serial/line_memory.h"

#include <map>
#include <mutex>

namespace mzr::platform {
namespace {

struct Memory {
    std::mutex mutex;
    std::map<std::string, comm::RequestPacer::Time> lastByte;
};

Memory& TheMemory() {
    // Built once on first use, even when two threads call together.
    static Memory memory;
    return memory;
}

}  // namespace

std::optional<comm::RequestPacer::Time> LastByteOn(const std::string& devicePath) {
    Memory& memory = TheMemory();
    std::lock_guard lock(memory.mutex);
    const auto found = memory.lastByte.find(devicePath);
    if (found == memory.lastByte.end()) {
        return std::nullopt;
    }
    return found->second;
}

void RememberLastByteOn(const std::string& devicePath, comm::RequestPacer::Time end) {
    Memory& memory = TheMemory();
    std::lock_guard lock(memory.mutex);
    memory.lastByte[devicePath] = end;
}

}  // namespace mzr::platform
