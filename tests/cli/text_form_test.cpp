// Settings as text: `mzr export` and `mzr import` over the corpus in tests/data give back each
// file byte for byte; an import with an error names its line, exits 5 and writes nothing; and
// in a real git repository, with `mzr show` as the text converter, `git diff` of a changed
// .mzr file names the setting with both its values.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <limits>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "run.h"
#include "run_in_process.h"

namespace mzr::cli {
namespace {

using in_process::Contains;
using in_process::Result;
using in_process::RunMzr;

// A file that cannot be opened reads as an empty string, the same as an empty file, so the tests
// also check the exit code of the command that should have written it.
std::string ReadAll(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll().toStdString();
}

// ASSERT_TRUE returns from this function only, so the calling test goes on after a failed open.
// The QFile closes, and so flushes, on return, before a command reads the file.
void WriteAll(const std::string& path, const std::string& bytes) {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path;
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Each test gets its own fixture object and so its own empty folder, which QTemporaryDir removes
// with its contents at the end.
class TextFormTest : public ::testing::Test {
  protected:
    std::string PathOf(const char* name) const {
        return dir_.filePath(QString::fromLatin1(name)).toStdString();
    }
    QTemporaryDir dir_;
};

TEST_F(TextFormTest, EveryCorpusFileComesBackByteForByte) {
    // Both paths are reused for each corpus file, so from the second one on the commands write
    // over an existing file.
    const std::string toml = PathOf("file.toml");
    const std::string back = PathOf("back.mzr");
    std::vector<std::string> roundTripped;
    for (const auto& entry : std::filesystem::directory_iterator(MZR_TEST_DATA_DIR)) {
        if (entry.path().extension() != ".mzr") {
            continue;
        }
        const std::string file = entry.path().string();
        const Result exported = RunMzr({"export", file, "-o", toml});
        if (exported.code != kExitOk) {
            // A file the program does not open has no text either, for the same reason.
            const Result shown = RunMzr({"show", file});
            EXPECT_EQ(exported.code, kExitBadInput) << file;
            EXPECT_NE(shown.code, kExitOk) << file;
            // The texts are compared from the first colon on, so only what stands before it, such
            // as the command's name in "mzr export: ", may differ. A message without a colon makes
            // substr throw, which fails the test too.
            EXPECT_EQ(exported.err.substr(exported.err.find(':')),
                      shown.err.substr(shown.err.find(':')))
                << file;
            continue;
        }
        // Without -o the text goes to standard output and must be the same bytes as in the file.
        EXPECT_EQ(RunMzr({"export", file}).out, ReadAll(toml)) << file;
        const Result imported = RunMzr({"import", toml, "-o", back});
        EXPECT_EQ(imported.code, kExitOk) << file << "\n" << imported.err;
        EXPECT_EQ(ReadAll(back), ReadAll(file)) << file;
        // EXPECT does not stop the test, so this lists each file that could be exported, whether
        // or not the checks above held.
        roundTripped.push_back(entry.path().filename().string());
    }
    // The loop would also pass over an empty folder, or if export and show refused every file
    // alike. These names must have taken the full way; they are searched for because
    // directory_iterator gives no fixed order.
    for (const char* name :
         {"mzr-a01.mzr", "mzr-f02.mzr", "mzr-a01-prefix64.mzr", "mzr-a01-report-not-cp949.mzr",
          "mzr-hg01-without-mode.mzr", "no-model.mzr"}) {
        EXPECT_NE(std::find(roundTripped.begin(), roundTripped.end(), name), roundTripped.end())
            << name;
    }
}

TEST_F(TextFormTest, AnImportWithAnErrorNamesItsLineAndWritesNothing) {
    const std::string good = PathOf("good.toml");
    // The cases below edit this text, so nothing after a failed export would mean anything.
    ASSERT_EQ(RunMzr({"export", MZR_TEST_DATA_DIR "/mzr-a01.mzr", "-o", good}).code, kExitOk);
    const std::string text = ReadAll(good);
    const std::string out = PathOf("out.mzr");
    const std::string kept = "the old file";

    struct Case {
        std::string from;
        std::string to;
        // An empty message leaves only the path and line to be checked, as for the doubled equals
        // sign.
        std::string message;  // after "mzr import: PATH:LINE: "
    };
    const std::vector<Case> cases = {
        {"tocrPickup = 6.5", "tocrPickup = 13.0",
         "tocrPickup: Please enter a number between 2 and 12.5."},
        {"model = \"MZR-A01\"", "model = \"MZR-A99\"", "'MZR-A99' is not a model"},
        {"tocrCurve = \"VI\"", "tocrCurve = \"V1\"", "tocrCurve: 'V1' is not in its list"},
        {"tocrPickup = 6.5", "tocrPickup = = 6.5", ""},
        // A file's escapes spell control characters: quoted back escaped, not to the terminal.
        {"model = \"MZR-A01\"", "model = \"\\u001b]0;x\\u0007\"",
         "'\\x1b]0;x\\x07' is not a model"},
        {"tocrCurve = \"VI\"", "tocrCurve = \"\\u001b[2J\"",
         "tocrCurve: '\\x1b[2J' is not in its list"},
    };
    for (const Case& c : cases) {
        std::string edited = text;
        const auto at = edited.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        edited.replace(at, c.from.size(), c.to);
        const std::string line = std::to_string(
            std::count(edited.begin(), edited.begin() + static_cast<long>(at), '\n') + 1);
        const std::string bad = PathOf("bad.toml");
        WriteAll(bad, edited);
        // Written anew for each case, so that a file damaged by one import cannot be taken for the
        // result of the next.
        WriteAll(out, kept);
        const Result result = RunMzr({"import", bad, "-o", out});
        EXPECT_EQ(result.code, kExitBadInput) << c.to;
        EXPECT_TRUE(Contains(result.err, "mzr import: " + bad + ":" + line + ": " + c.message))
            << c.to << "\n"
            << result.err;
        EXPECT_EQ(result.err.find('\x1b'), std::string::npos) << c.to;
        EXPECT_EQ(ReadAll(out), kept) << c.to;
    }

    const std::string none = PathOf("none.mzr");
    EXPECT_EQ(RunMzr({"import", PathOf("missing.toml"), "-o", none}).code, kExitBadInput);
    // Import needs -o, while export may go without it.
    EXPECT_EQ(RunMzr({"import", good}).code, kExitUsage);
    EXPECT_EQ(RunMzr({"export"}).code, kExitUsage);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(none)));
}

// Standard output on a disk that fills: it takes `room` bytes and no more, and with
// `flushFails` it takes everything into its buffer and fails when that is written out.
class FillingDisk : public std::streambuf {
  public:
    // No put area is set up, so single characters go to overflow and strings to xsputn, and each
    // byte is counted against the room left.
    FillingDisk(std::size_t room, bool flushFails) : room_(room), flushFails_(flushFails) {}

  protected:
    // Returning eof is how a stream buffer reports failure; the ostream then sets its badbit.
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()) || room_ == 0) {
            return traits_type::eof();
        }
        --room_;
        return c;
    }
    // A count lower than asked for also sets badbit. With room for 100, a first write of 60 leaves
    // 40, and a second of 60 returns 40. A negative count is raised to 0 before the cast, which
    // would otherwise make it huge.
    std::streamsize xsputn(const char*, std::streamsize count) override {
        const auto taken = static_cast<std::streamsize>(
            std::min(room_, static_cast<std::size_t>(std::max<std::streamsize>(count, 0))));
        room_ -= static_cast<std::size_t>(taken);
        return taken;
    }
    // The -1 reaches the ostream only when it is flushed, so a command that never flushes would
    // miss this failure.
    int sync() override { return flushFails_ ? -1 : 0; }

  private:
    std::size_t room_;
    bool flushFails_;
};

TEST_F(TextFormTest, AnExportThatStandardOutputCannotTakeIsAFailure) {
    const struct {
        std::size_t room;
        // The first disk fails during the writing; the second takes it all and fails only at the
        // flush, so checking the stream after the last write is not enough.
        bool flushFails;
    } disks[] = {{100, false}, {std::numeric_limits<std::size_t>::max(), true}};
    for (const auto& disk : disks) {
        FillingDisk full(disk.room, disk.flushFails);
        std::ostream out(&full);
        std::istringstream in;
        std::ostringstream err;
        // Run is called directly because RunMzr supplies its own string stream, which would not
        // fail like this.
        EXPECT_EQ(cli::Run({"export", MZR_TEST_DATA_DIR "/mzr-a01.mzr"}, in, out, err, {}),
                  kExitBadInput)
            << disk.room;
        EXPECT_TRUE(Contains(err.str(), "mzr export: cannot write to standard output"))
            << err.str();
    }
}

TEST_F(TextFormTest, AnyCommandWhoseOutputCannotBeWrittenFails) {
    // The same for every command that prints its result; one that failed keeps its own code.
    const struct {
        std::vector<std::string> args;
        int code;
        const char* said;
    } cases[] = {
        {{"show", MZR_TEST_DATA_DIR "/mzr-a01.mzr"},
         kExitBadInput,
         "mzr: cannot write to standard output"},
        {{"models"}, kExitBadInput, "mzr: cannot write to standard output"},
        {{"--version"}, kExitBadInput, "mzr: cannot write to standard output"},
        {{"show", MZR_TEST_DATA_DIR "/no-such-file.mzr"}, kExitBadInput, "no-such-file.mzr"},
        {{"show"}, kExitUsage, "needs one FILE"},
    };
    for (const auto& c : cases) {
        FillingDisk full(10, false);
        std::ostream out(&full);
        std::istringstream in;
        std::ostringstream err;
        EXPECT_EQ(cli::Run(c.args, in, out, err, {}), c.code) << c.args.front();
        EXPECT_TRUE(Contains(err.str(), c.said)) << err.str();
        // The write error must appear exactly where it is expected, so a command that failed for
        // another reason must not add it. The string_view makes == compare the characters, not the
        // pointers.
        EXPECT_EQ(Contains(err.str(), "cannot write to standard output"),
                  std::string_view(c.said) == "mzr: cannot write to standard output")
            << err.str();
    }
}

// A command run in `folder` with the user's and the system's git settings kept out; its
// standard output, or a failure with its error output.
std::string RunIn(const QString& folder, const QString& program, const QStringList& args) {
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", folder);
    environment.insert("XDG_CONFIG_HOME", folder);
    environment.insert("GIT_CONFIG_NOSYSTEM", "1");
    environment.insert("GIT_PAGER", "cat");
    environment.insert("LC_ALL", "C.UTF-8");
    process.setProcessEnvironment(environment);
    process.start(program, args);
    // This is false on a timeout and also when the program could not be started.
    const bool finished = process.waitForFinished(30'000);
    if (!finished) {
        process.kill();
        process.waitForFinished(5'000);
    }
    // The exit code means something only after a normal exit, so that is tested first. A failure
    // is recorded but the output is still returned, and the test goes on.
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << program.toStdString() << " " << args.join(' ').toStdString() << "\n"
        << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().toStdString();
}

TEST_F(TextFormTest, GitDiffOfAChangedFileNamesTheSettingAndBothValues) {
    const QString folder = dir_.path();
    const QString mzr = QStringLiteral(MZR_CLI_PATH);
    const QString git = QStringLiteral("git");
    RunIn(folder, git, {"init", "-q"});
    // The two lines docs/cli.md gives.
    WriteAll(PathOf(".gitattributes"), "*.mzr diff=mzr\n");
    // Git appends the name of a file holding the contents to this command, so it runs `mzr show
    // FILE` for each side and compares the two outputs.
    RunIn(folder, git, {"config", "diff.mzr.textconv", mzr + " show"});
    RunIn(folder, mzr, {"new", "MZR-A01", "-o", "feeder3.mzr", "tocrPickup=6.5"});
    RunIn(folder, git, {"add", ".gitattributes", "feeder3.mzr"});
    // The identity is given here because HOME points at the test folder, where no git settings
    // name a user.
    RunIn(folder, git,
          {"-c", "user.name=Test", "-c", "user.email=test@localhost", "commit", "-q", "-m",
           "as found"});
    // The change is left unstaged, since a plain `git diff` compares the working file with the
    // index.
    RunIn(folder, mzr, {"set", "feeder3.mzr", "tocrPickup=7.5"});

    const std::string diff = RunIn(folder, git, {"diff"});
    EXPECT_TRUE(Contains(diff, "\n-  tocrPickup = 6.5\n")) << diff;
    EXPECT_TRUE(Contains(diff, "\n+  tocrPickup = 7.5\n")) << diff;
    EXPECT_FALSE(Contains(diff, "Binary files")) << diff;
    // Only the changed setting differs.
    std::size_t changed = 0;
    // Removed settings start with a minus and two spaces; the "--- a/" header does not match. The
    // search resumes one past each hit, so each line counts once.
    for (std::size_t at = diff.find("\n-  "); at != std::string::npos;
         at = diff.find("\n-  ", at + 1)) {
        ++changed;
    }
    EXPECT_EQ(changed, 1U) << diff;
}

}  // namespace
}  // namespace mzr::cli
