#pragma once

// Windows only: a file handle closed however the function that opened it ends.

#include <windows.h>

namespace mzr::platform {

class WindowsHandle {
  public:
    explicit WindowsHandle(HANDLE handle) : handle_(handle) {}
    ~WindowsHandle() { Close(); }
    WindowsHandle(const WindowsHandle&) = delete;
    WindowsHandle& operator=(const WindowsHandle&) = delete;

    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    // False, with GetLastError set, when the system reports an error; the handle is closed
    // either way and never closed again.
    bool Close() {
        if (!IsOpen()) {
            return true;
        }
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return ::CloseHandle(handle) != 0;
    }

  private:
    HANDLE handle_;
};

}  // namespace mzr::platform
