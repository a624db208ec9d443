// The command's link on Qt: the channel of the window program with its reader in this thread's
// event loop, a QEventLoop to wait in, the core's timers on QTimer and the settings store both
// programs keep (the registry on Windows, the INI file elsewhere). Windows builds `mzr` on this.
#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <memory>
#include <utility>
#include <vector>

#include "command_link.h"
#include "runtime/qt_timers.h"
#include "serial/modbus_thread.h"
#include "store/user_settings_store.h"

namespace mzr::cli {
namespace {

// The Qt event loop that the serial channel delivers through; made once per process.
void EnsureApplication() {
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "mzr";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
}

class QtCommandLink final : public CommandLink {
  public:
    QtCommandLink() {
        EnsureApplication();
        // A command waits for nothing but the line: the reader runs in its event loop.
        channel_.SetReaderPlacement(platform::ReaderPlacement::kOwningThread);
    }

    comm::Link& Channel() override { return channel_; }

    void Configure(const comm::PortConfig& config, const std::string& devicePath) override {
        channel_.SetDevicePath(devicePath);
        channel_.Configure(config);
    }
    bool Open() override { return channel_.Open(); }
    const comm::OpenFailure& LastOpenError() const override { return channel_.LastOpenError(); }

    bool RunUntil(const std::function<bool()>& finished, int limitMs) override {
        if (finished()) {
            return true;
        }
        QEventLoop loop;
        bool timedOut = false;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            loop.quit();
        });
        limit.start(limitMs);
        // A RunUntil inside a handler of this one asks its own question; the outer one's
        // comes back when it returns.
        QEventLoop* const outerLoop = std::exchange(loop_, &loop);
        const std::function<bool()>* const outerFinished = std::exchange(finished_, &finished);
        loop.exec();
        loop_ = outerLoop;
        finished_ = outerFinished;
        return !timedOut;
    }

    void Wake() override {
        if (loop_ != nullptr && (*finished_)()) {
            loop_->quit();
        }
    }

    void WatchReadable(int fd, std::function<void()> onReadable) override {
        auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated,
                         [callback = std::move(onReadable)] { callback(); });
        notifiers_.push_back(std::move(notifier));
    }

    std::unique_ptr<Timers> MakeTimers() override { return std::make_unique<platform::QtTimers>(); }

  private:
    platform::CModbusThread channel_;
    // The innermost running RunUntil's loop and question.
    QEventLoop* loop_ = nullptr;
    const std::function<bool()>* finished_ = nullptr;
    std::vector<std::unique_ptr<QSocketNotifier>> notifiers_;
};

}  // namespace

std::unique_ptr<CommandLink> MakeCommandLink() {
    return std::make_unique<QtCommandLink>();
}

bool CommandLinksRunOnThreads() {
    return false;
}

std::unique_ptr<store::SettingsStore> MakeUserSettingsStore() {
    return platform::OpenUserSettingsStore();
}

}  // namespace mzr::cli
