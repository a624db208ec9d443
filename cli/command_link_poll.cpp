// The command's link on POSIX systems, without Qt: a loop on poll() that serves the terminal
// and the core's timers, and the settings store on the window program's INI file.
#include <memory>
#include <utility>

#include "command_link.h"
#include "runtime/poll_loop.h"
#include "runtime/poll_timers.h"
#include "serial/poll_channel.h"
#include "store/ini_settings_store.h"

namespace mzr::cli {
namespace {

class PollCommandLink final : public CommandLink {
  public:
    comm::Link& Channel() override { return channel_; }

    void Configure(const comm::PortConfig& config, const std::string& devicePath) override {
        channel_.SetDevicePath(devicePath);
        channel_.Configure(config);
    }
    bool Open() override { return channel_.Open(); }
    const comm::OpenFailure& LastOpenError() const override { return channel_.LastOpenError(); }

    bool RunUntil(const std::function<bool()>& finished, int limitMs) override {
        return loop_.RunUntil(finished, limitMs);
    }
    void Wake() override { loop_.Wake(); }
    void WatchReadable(int fd, std::function<void()> onReadable) override {
        loop_.WatchReadable(fd, std::move(onReadable));
    }

    std::unique_ptr<Timers> MakeTimers() override {
        return std::make_unique<platform::PollTimers>(loop_);
    }

  private:
    // Declared first: the channel and the timers unregister from the loop as they go.
    platform::PollLoop loop_;
    platform::PollChannel channel_{loop_};
};

}  // namespace

std::unique_ptr<CommandLink> MakeCommandLink() {
    return std::make_unique<PollCommandLink>();
}

bool CommandLinksRunOnThreads() {
    return true;
}

std::unique_ptr<store::SettingsStore> MakeUserSettingsStore() {
    return std::make_unique<platform::IniSettingsStore>(
        platform::IniSettingsStore::UserSettingsPath());
}

}  // namespace mzr::cli
