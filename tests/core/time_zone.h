#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace mzr::test {

// The machine's time zone set to one of the test's choosing for the test's life, the same way
// on both systems: "KST-9" is nine hours ahead of UTC with no summer time, in the TZ form that
// POSIX and the Windows C runtime both read.
class TimeZone {
  public:
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            previous_ = old;
        }
        Set(zone);
    }
    ~TimeZone() { Set(previous_ ? previous_->c_str() : nullptr); }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

  private:
    static void Set(const char* zone) {
#ifdef _WIN32
        _putenv_s("TZ", zone != nullptr ? zone : "");
        _tzset();
#else
        if (zone != nullptr) {
            setenv("TZ", zone, 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
#endif
    }

    std::optional<std::string> previous_;
};

}  // namespace mzr::test
