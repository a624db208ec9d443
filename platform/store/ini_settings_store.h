#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "store/ini_document.h"
#include "store/ini_value.h"
#include "store/settings_store.h"

namespace mzr::platform {

// The program's settings store on the INI file under the user's configuration folder, read and
// written without Qt, so that the command-line tool starts without loading it. Both programs
// may use the file at the same moment, and a Qt program (an earlier version of the window
// program) may still keep it through QSettings, so this store keeps the file as QSettings
// does, call for call, as CRegistrySettings on that file:
// - key paths are given as the registry names them ("Software\Quenwal Co.\SetMZRSeries\COMM");
//   below the program's own key they become groups of the file;
// - every call reads the file afresh, since another program may have written it meanwhile;
//   reading takes no lock, as the file is only ever replaced whole;
// - a write takes "<file>.lock" (SettingsLockFile), reads the file again under it, changes the
//   one value and replaces the file atomically, so that no writer loses another's write; every
//   other line (other groups, comments, lines QSettings would not understand) keeps its bytes;
// - values are spelled as QSettings spells them, so either reads what the other wrote.
//
// Where QSettings waits for a held lock for ever, a write here waits at most `lockWait` (10 s
// unless told otherwise) and then fails, saying who holds it: a writer holds it only for the
// moment it writes, so a longer wait means a holder that is stuck.
//
// On POSIX systems this is the one store of both programs, the window program's and `mzr`'s;
// the file stays one that QSettings reads and writes (an earlier version of the window
// program, or another Qt program, may still be at it), and what an earlier version wrote reads
// as QSettings read it. What stands at the path is looked at before it is opened:
// - a link to /dev/null (the usual way to keep a program from saving its settings) keeps
//   nothing: reads give the defaults and writes are refused, saying so, and never replace it;
// - a FIFO, a device, a folder, a file that cannot be read or one larger than any settings
//   file (16 MiB) is never opened for reading: values read as those of a key that cannot be
//   opened (0), ReadProblem() says why, and writes are refused, the file left as it was;
// - with no settings folder (neither HOME nor XDG_CONFIG_HOME set) there is no file: reads give
//   the defaults, writes are refused at once and nothing is made anywhere;
// - a write reads the value back, before and after the file is replaced, and fails when it
//   does not read as written.
class IniSettingsStore final : public store::SettingsStore {
  public:
    static constexpr std::chrono::milliseconds kDefaultLockWait{10000};

    explicit IniSettingsStore(std::string path);
    IniSettingsStore(std::string path, std::chrono::milliseconds lockWait);

    // The user's settings file, where QSettings keeps it for the window program:
    // "$XDG_CONFIG_HOME/Quenwal Co./SetMZRSeries.conf", or under "$HOME/.config" when
    // XDG_CONFIG_HOME is unset or empty. A relative folder is taken from the working folder, as
    // Qt takes it. Empty when neither variable names a folder.
    static std::string UserSettingsPath();

    std::optional<bool> OpenKey(const std::string& keyPath) override;
    int ReadValue(const std::string& keyPath, const std::string& name, int fallback) override;
    bool WriteValue(const std::string& keyPath, const std::string& name, int value) override;
    std::optional<std::string> ReadText(const std::string& keyPath,
                                        const std::string& name) override;
    bool WriteText(const std::string& keyPath, const std::string& name,
                   const std::string& value) override;

    std::string ReadProblem() const override { return readProblem_; }
    std::string WriteProblem() const override { return lastError_; }
    bool KeepsNothing() const override { return keepsNothing_; }

    const std::string& Path() const { return path_; }
    // Why the last write failed: "cannot write /home/u/.config/...: Permission denied".
    const std::string& LastError() const { return lastError_; }

  private:
    // The file as it is now; records what stood in the way of reading it.
    ini::IniDocument Load();
    // Whether a missing key could be made (the file may be written, or keeps nothing).
    bool CanCreateKeys() const;
    std::optional<ini::StoredValue> Read(const std::string& keyPath, const std::string& name,
                                         bool& openable);
    bool Write(const std::string& keyPath, const std::string& name, const std::string& spelled);

    std::string path_;
    std::chrono::milliseconds lockWait_;
    std::string lastError_;
    std::string readProblem_;
    bool keepsNothing_ = false;
};

}  // namespace mzr::platform
