/*
 * Gives each file test a fresh folder and the means to fill and inspect it. Names travel as byte
 * strings and become paths only at the standard library's calls. Raw writes bypass the code under
 * test, while reading back goes through it.
 */
#include "whole_file_fixture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>

#include "files/whole_file.h"

namespace mzr::platform {

std::string BytesOf(const std::filesystem::path& path) {
#ifdef _WIN32
    // On Windows path.string() would convert to the code page and could lose Hangul, so the UTF-8
    // bytes are copied one by one.
    const std::u8string utf8 = path.u8string();
    return {utf8.begin(), utf8.end()};
#else
    return path.string();
#endif
}

std::filesystem::path PathOf(const std::string& bytes) {
#ifdef _WIN32
    return std::filesystem::path(std::u8string(bytes.begin(), bytes.end()));
#else
    return std::filesystem::path(bytes);
#endif
}

WholeFileTest::WholeFileTest() {
    // The counter separates fixtures within one process, the clock value those of separate runs.
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    folder_ = std::filesystem::temp_directory_path() /
              ("mzr-files-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    std::filesystem::create_directory(folder_);
}

WholeFileTest::~WholeFileTest() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string WholeFileTest::NativePathOf(std::string_view name) const {
    return BytesOf(folder_) + "/" + std::string(name);
}

void WholeFileTest::WriteRaw(std::string_view name, const Bytes& bytes) const {
    WriteRawAt(NativePathOf(name), bytes);
}

void WriteRawAt(const std::string& path, const Bytes& bytes) {
    std::ofstream file(PathOf(path), std::ios::binary | std::ios::trunc);
    // A fatal assertion leaves only this function; the calling test carries on.
    ASSERT_TRUE(file.is_open()) << path;
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> WholeFileTest::Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        names.push_back(BytesOf(entry.path().filename()));
    }
    // Directory iteration has no set order, and tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

Bytes ReadBack(const std::string& path) {
    Bytes bytes;
    std::string error;
    EXPECT_TRUE(ReadFileLimited(path, bytes, error)) << error;
    return bytes;
}

}  // namespace mzr::platform
