/*
 * Makes a uniquely named folder on construction and deletes it on destruction; an empty path marks
 * a failed creation, and then nothing is removed.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace mzr::test {

// A folder of the test's own, removed with everything in it at the end.
class TemporaryFolder {
  public:
    TemporaryFolder() {
        std::string pattern = ::testing::TempDir() + "mzr-test-XXXXXX";
        // mkdtemp replaces the six X's in place, so the pattern must be a writable string.
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~TemporaryFolder() {
        if (!path_.empty()) {
            // With an error code, a failed removal does not throw out of the destructor.
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    bool IsValid() const { return !path_.empty(); }
    std::string Path(const std::string& name = {}) const {
        return name.empty() ? path_ : path_ + "/" + name;
    }

  private:
    std::string path_;
};

}  // namespace mzr::test
