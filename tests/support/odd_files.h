#pragma once

// Files that a save or a read must treat with care: a full file system, a FIFO that would
// block a careless reader, a character device made in the test's own folder (never the
// machine's /dev/null, which a careless save would replace).
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mzr::test {

// A tmpfs of 64 KiB mounted over a fresh folder, which Fill() makes full, so that the next
// write fails with ENOSPC as on a full disk. Mounting needs root (CI runs as root); elsewhere
// Available() is false and the test skips.
class FullFileSystem {
  public:
    FullFileSystem() {
        char folder[] = "/tmp/mzr-full-XXXXXX";
        if (::mkdtemp(folder) == nullptr) {
            return;
        }
        folder_ = folder;
        mounted_ = ::geteuid() == 0 &&
                   ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k,mode=0755") == 0;
    }
    ~FullFileSystem() {
        if (mounted_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
        if (!folder_.empty()) {
            ::rmdir(folder_.c_str());
        }
    }
    FullFileSystem(const FullFileSystem&) = delete;
    FullFileSystem& operator=(const FullFileSystem&) = delete;

    bool Available() const { return mounted_; }
    std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }

    // One filler file takes every block that is left.
    void Fill() const {
        const int fd = ::open(PathOf(".filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const std::vector<char> block(4096, 'f');
        while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
        }
        // A last partial block, in case the size left was not a whole block.
        while (fd >= 0 && ::write(fd, block.data(), 1) > 0) {
        }
        if (fd >= 0) {
            ::close(fd);
        }
    }

  private:
    std::string folder_;
    bool mounted_ = false;
};

// Runs `read` (which is given a FIFO) while a watchdog waits: should `read` still block after
// a generous while, as a reader that opens a FIFO without O_NONBLOCK does, the watchdog opens
// the FIFO for writing and closes it again, which lets that reader's open finish with an
// empty file, so the test ends either way. True when `read` ended without the watchdog.
template <typename Read>
bool EndsWithoutAWriter(const std::string& fifo, Read read) {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    bool released = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        while (!ended.wait_for(lock, std::chrono::seconds(10), [&] { return done; })) {
            released = true;
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
            }
        }
    });
    read();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    ended.notify_one();
    watchdog.join();
    return !released;
}

// A character device like /dev/null (1, 3), made in `path`; false when the process may not
// (mknod needs root), and the caller skips that case.
inline bool MakeNullDevice(const std::string& path) {
    return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
}

}  // namespace mzr::test
