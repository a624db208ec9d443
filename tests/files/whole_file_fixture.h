#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mzr::platform {

using Bytes = std::vector<std::uint8_t>;

// The bytes of a name as the file layer takes them (UTF-8 on Windows), and back.
std::string BytesOf(const std::filesystem::path& path);
std::filesystem::path PathOf(const std::string& bytes);

// Each test in a fresh folder of its own under the system's temporary folder, removed with
// everything in it afterwards.
class WholeFileTest : public ::testing::Test {
  protected:
    WholeFileTest();
    ~WholeFileTest() override;

    // A name in the folder, as the file layer takes it.
    std::string NativePathOf(std::string_view name) const;
    // Writes the file by the standard library, not by the code under test.
    void WriteRaw(std::string_view name, const Bytes& bytes) const;
    // The entries of the folder (folders, hidden files, FIFOs and devices too), sorted, to see
    // that a failed save leaves no temporary file behind.
    std::vector<std::string> Entries() const;

    std::filesystem::path folder_;
    const Bytes old_ = {1, 0, 0, 0, 0xAA, 0xBB};
};

// The file as the file layer reads it; a failure fails the test.
Bytes ReadBack(const std::string& path);
// Writes the file at `path` by the standard library, not by the code under test.
void WriteRawAt(const std::string& path, const Bytes& bytes);

}  // namespace mzr::platform
