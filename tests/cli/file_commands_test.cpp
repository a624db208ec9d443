// The file commands in-process: models, new, show, set and report, over files in a temporary
// folder and the corpus in tests/data; and over the files a save or a read must treat with care
// (a full file system, FIFOs, devices, folders, a name that is not UTF-8).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "run.h"
#include "run_in_process.h"
#include "support/odd_files.h"

namespace mzr::cli {
namespace {

using in_process::Contains;
using in_process::Result;
using in_process::RunMzr;

// The two literals are joined at compile time, so MZR_TEST_DATA_DIR must be defined as a string
// literal without a trailing slash. The folder is shared by the tests: a test that expects its
// command to change a file works on a copy, while a corpus path handed straight to a command
// belongs to one that only reads it or is expected to refuse it.
std::string Corpus(const char* name) {
    return std::string(MZR_TEST_DATA_DIR "/") + name;
}

// GoogleTest builds a new fixture object for each test, so every test starts with an empty folder
// of its own and the same short file names can be reused without clashes.
class FileCommandsTest : public ::testing::Test {
  protected:
    // Only joins a name to the folder and creates nothing, so it also serves for paths that must
    // not exist, such as "missing/new.mzr". The name is taken as Latin-1 and comes back as UTF-8,
    // so a byte above 0x7F would turn into two; pass ASCII here and append raw bytes to the
    // result.
    std::string PathOf(const char* name) const {
        return dir_.filePath(QString::fromLatin1(name)).toStdString();
    }
    // Opened without text mode, so CR bytes and zero bytes arrive unchanged. A failed open is an
    // EXPECT because ASSERT cannot be used in a function that returns a value; the caller then
    // gets an empty string and goes on.
    static std::string ReadAll(const std::string& path) {
        QFile file(QString::fromStdString(path));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
        return file.readAll().toStdString();
    }
    // QFile::copy does not overwrite, so the target must not exist yet. A failed ASSERT leaves
    // only this helper, not the test that called it.
    static void Copy(const std::string& from, const std::string& to) {
        ASSERT_TRUE(QFile::copy(QString::fromStdString(from), QString::fromStdString(to)));
        // The copy takes over the permissions of its source. If the corpus is checked out
        // read-only, the copy would be read-only too, and a later change to it could fail for that
        // reason alone.
        QFile(QString::fromStdString(to))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    static bool Exists(const std::string& path) {
        return QFile::exists(QString::fromStdString(path));
    }
    // WriteOnly truncates, so a second call with the same path replaces the whole content. The
    // data reaches the disk when the QFile is closed at the end of the scope, before a command can
    // read it.
    static void WriteFile(const std::string& path, const std::string& text) {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path;
        file.write(text.data(), static_cast<qint64>(text.size()));
    }

    // Its destructor removes the folder with all it holds, so the tests need no clean-up of their
    // own.
    QTemporaryDir dir_;
};

// One command line with its expected outcome. The arguments start at the command's name, without
// the program's.
struct Case {
    std::vector<std::string> args;
    int code;
    std::string errPart;  // a part of stderr; empty: stderr stays empty
};

// Runs the rows in order on the real files, so what one row leaves behind is what the next one
// sees. The checks are EXPECTs, so a failing row does not hide the rows after it. Stdout is not
// looked at.
void ExpectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const Result result = RunMzr(c.args);
        // The arguments joined again, to show in a failure message which row it was.
        std::string line;
        for (const std::string& a : c.args) {
            line += a + " ";
        }
        EXPECT_EQ(result.code, c.code) << line << "\n" << result.err;
        if (c.errPart.empty()) {
            EXPECT_EQ(result.err, "") << line;
        } else {
            EXPECT_TRUE(Contains(result.err, c.errPart)) << line << "\n" << result.err;
        }
    }
}

TEST(FileCommands, ModelsListsAllSeventeenWithTheirRegisterCounts) {
    const Result result = RunMzr({"models"});
    EXPECT_EQ(result.code, kExitOk);
    std::istringstream lines(result.out);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);) {
        all.push_back(line);
    }
    // This has to be an ASSERT: the lines below index up to all[16], which a shorter list would
    // not have.
    ASSERT_EQ(all.size(), 17U);
    EXPECT_EQ(all[0], " 1  MZR-A01    26");
    // The first 14 characters are the number (2), two spaces, the name (8) and two spaces. The cut
    // comes before the register count, so only the first row's count is checked in the plain
    // listing.
    EXPECT_EQ(all[9].substr(0, 14), "10  MZR-AB01  ");
    EXPECT_EQ(all[16].substr(0, 14), "17  MZR-TH00  ");
    EXPECT_EQ(RunMzr({"models", "extra"}).code, kExitUsage);

    // The same list with the device check's C beside N.
    const Result json = RunMzr({"models", "--json"});
    EXPECT_EQ(json.code, kExitOk);
    // rfind with start position 0 can match only at the very beginning, so this is a "starts with"
    // test; otherwise it gives npos.
    EXPECT_EQ(
        json.out.rfind("{\"models\": [{\"type\": 1, \"model\": \"MZR-A01\", \"registers\": 26, "
                       "\"modelChars\": 7}, {\"type\": 2, ",
                       0),
        0U)
        << json.out;
    // modelChars is 11 here although the name has 9 characters, so it cannot be worked out from
    // the length of the printed name, even if the two agree for types 1 and 17.
    EXPECT_TRUE(Contains(json.out,
                         ", {\"type\": 13, \"model\": \"MZR-ACD01\", \"registers\": 44, "
                         "\"modelChars\": 11}, "))
        << json.out;
    EXPECT_TRUE(Contains(json.out,
                         ", {\"type\": 17, \"model\": \"MZR-TH00\", \"registers\": 26, "
                         "\"modelChars\": 8}], \"format\": 1}\n"))
        << json.out;
}

TEST(FileCommands, EveryFileCommandHasHelp) {
    // export and import are run in these tests for their help only.
    for (const char* command : {"models", "new", "show", "set", "export", "import", "report"}) {
        const Result result = RunMzr({command, "--help"});
        EXPECT_EQ(result.code, kExitOk) << command;
        EXPECT_TRUE(Contains(result.out, std::string("usage: mzr ") + command)) << result.out;
    }
}

TEST_F(FileCommandsTest, NewRefusesBadArgumentsAndValuesWritingNothing) {
    const std::string file = PathOf("new.mzr");
    // Two exit codes are kept apart: kExitUsage when the command line itself is wrong, which
    // includes an unknown model (18 is one past the last type), and kExitBadInput when a
    // NAME=VALUE is refused or the file cannot be written.
    ExpectCases({
        {{"new"}, kExitUsage, "needs MODEL and -o FILE"},
        {{"new", "MZR-A01"}, kExitUsage, "needs MODEL and -o FILE"},
        {{"new", "MZR-ZZ9", "-o", file}, kExitUsage, "'MZR-ZZ9' is not a model"},
        {{"new", "18", "-o", file}, kExitUsage, "'18' is not a model"},
        {{"new", "1", "-o", file, "tocrPickup=99"},
         kExitBadInput,
         "tocrPickup: Please enter a number between 2 and 12.5."},
        {{"new", "1", "-o", file, "iocrPickup=5.5"},
         kExitBadInput,
         "iocrPickup: Please enter an integer"},
        {{"new", "1", "-o", file, "tocrCurve=11"},
         kExitBadInput,
         "tocrCurve: '11' is not in its list (0 OFF, 1 NI"},
        {{"new", "1", "-o", file, "nosuch=1"},
         kExitBadInput,
         "nosuch: MZR-A01 has no such setting"},
        {{"new", "1", "-o", file, "tocrPickup"}, kExitBadInput, "'tocrPickup' is not NAME=VALUE"},
        {{"new", "1", "-o", PathOf("missing/new.mzr")},
         kExitBadInput,
         "Failed to save document. cannot write"},
    });
    // One check after all the rows is enough, since a file made by any of them would still be
    // there. The last row names another path, in a folder that does not exist.
    EXPECT_FALSE(Exists(file));
}

TEST_F(FileCommandsTest, NewWritesTheInitialValues) {
    const std::string file = PathOf("new.mzr");
    // The model is given in lower case here and by its number in other tests; both must be
    // accepted.
    ASSERT_EQ(RunMzr({"new", "mzr-a01", "-o", file}).code, kExitOk);
    // 4 + 140 + 1 = 145. It is an ASSERT so that the substr below has bytes to cut from.
    const std::string bytes = ReadAll(file);
    // The type, 140 payload bytes, the empty report's length byte.
    ASSERT_EQ(bytes.size(), 145U);
    // The explicit length 8 is needed because a string built from the bare literal would end at
    // its first zero byte. Bytes 0 to 3 are type 1 with the low byte first; byte 4 begins the
    // payload.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x01\0\0\0\x01\0\0\0", 8));
}

// The changes are taken as the form takes them and snapped down to their steps as the page
// shows them: 6.57 A to 6.5, a CT of 403 to 400, 1.239 s to 1.23; a list by its entry text.
TEST_F(FileCommandsTest, NewThenShowJsonGivesEverySettingSnapped) {
    const std::string file = PathOf("snap.mzr");
    // A list setting can be given by its text, in any case, or by its index: "kni" becomes index 7
    // and tsContact[5]=0 picks "OFF". The numbers in brackets count from 1.
    ASSERT_EQ(RunMzr({"new", "1", "-o", file, "tocrPickup=6.57", "phaseCtRatio=403",
                      "tsDelay[2]=1.239", "tocrCurve=kni", "tsContact[5]=0"})
                  .code,
              kExitOk);
    const Result shown = RunMzr({"show", file, "--json"});
    EXPECT_EQ(shown.code, kExitOk) << shown.err;
    // The whole output is compared, so the order of the settings, the spacing and the initial
    // values of the settings not named above are all fixed here. "texts" holds list settings only;
    // modbusAddress, a plain number, has no entry. An index is not the value it stands for:
    // baudRate 6 is 19200.
    EXPECT_EQ(shown.out,
              "{\"type\": 1, \"model\": \"MZR-A01\", \"settings\": {"
              "\"tocrCurve\": 7, \"tocrPickup\": 6.5, \"tocrTimeDial\": 10, \"tocrDtTime\": 0.04, "
              "\"iocrMode\": 2, \"iocrPickup\": 50, \"iocrDtTime\": 0.04, \"frequency\": 1, "
              "\"phaseCtRatio\": 400, "
              "\"tsContact[1]\": 1, \"tsReset[1]\": 0, \"tsDelay[1]\": 0, "
              "\"tsContact[2]\": 2, \"tsReset[2]\": 0, \"tsDelay[2]\": 1.23, "
              "\"tsContact[3]\": 3, \"tsReset[3]\": 0, \"tsDelay[3]\": 0, "
              "\"tsContact[4]\": 1, \"tsReset[4]\": 0, \"tsDelay[4]\": 0, "
              "\"tsContact[5]\": 0, \"tsReset[5]\": 0, \"tsDelay[5]\": 0, "
              "\"modbusAddress\": 1, \"baudRate\": 6}, "
              // Beside each list's index, the entry the page shows.
              "\"texts\": {\"tocrCurve\": \"KNI\", \"iocrMode\": \"DT\", \"frequency\": \"60\", "
              "\"tsContact[1]\": \"PROT_OR\", \"tsReset[1]\": \"Self\", "
              "\"tsContact[2]\": \"IOCR\", \"tsReset[2]\": \"Self\", "
              "\"tsContact[3]\": \"TOCR\", \"tsReset[3]\": \"Self\", "
              "\"tsContact[4]\": \"PROT_OR\", \"tsReset[4]\": \"Self\", "
              "\"tsContact[5]\": \"OFF\", \"tsReset[5]\": \"Self\", \"baudRate\": \"19200\"}, "
              "\"report\": \"\", \"format\": 1}\n");
}

TEST_F(FileCommandsTest, ShowPrintsTheSettingsAndTheStoredReport) {
    // The plain form prints a list setting as its index with the text in brackets, and the stored
    // report with its CRLF line ends kept.
    const Result text = RunMzr({"show", Corpus("mzr-a01.mzr")});
    EXPECT_EQ(text.code, kExitOk) << text.err;
    EXPECT_TRUE(Contains(text.out, "MZR-A01 (type 1)\n")) << text.out;
    EXPECT_TRUE(Contains(text.out, "  tocrCurve = 2 (VI)\n")) << text.out;
    EXPECT_TRUE(Contains(text.out, "  tsDelay[3] = 1.25\n")) << text.out;
    EXPECT_TRUE(Contains(text.out, "report:\nMZR-A01 feeder 3\r\n각도 30˚\r\n")) << text.out;

    // In JSON the line ends become the escapes \r\n, while the Korean text stays as UTF-8 and is
    // not escaped. The option is given before the file here and after it elsewhere; both orders
    // must work.
    const Result json = RunMzr({"show", "--json", Corpus("mzr-a01.mzr")});
    EXPECT_TRUE(Contains(json.out, "\"report\": \"MZR-A01 feeder 3\\r\\n각도 30˚\\r\\n\", "))
        << json.out;

    // Type 0 is a valid file for show, which reports it without settings. The set and report
    // commands refuse the same file, as their own tests check.
    EXPECT_EQ(RunMzr({"show", Corpus("no-model.mzr")}).out, "no model chosen (type 0)\n");
    EXPECT_EQ(RunMzr({"show", Corpus("no-model.mzr"), "--json"}).out,
              "{\"type\": 0, \"model\": null, \"settings\": {}, \"texts\": {}, \"report\": \"\", "
              "\"format\": 1}\n");

    // The damaged files are refused on reading, before any setting is printed from them. The last
    // row shows the bound for a list: tsContact has 4 entries, OFF, PROT_OR, IOCR and TOCR, so the
    // valid indexes are 0 to 3 and 9 is refused.
    ExpectCases({
        {{"show"}, kExitUsage, "needs one FILE"},
        {{"show", "a.mzr", "b.mzr"}, kExitUsage, "needs one FILE"},
        {{"show", "a.mzr", "--xml"}, kExitUsage, "unknown option --xml"},
        {{"show", PathOf("none.mzr")}, kExitBadInput, "cannot open "},
        {{"show", Corpus("truncated-payload.mzr")},
         kExitBadInput,
         "truncated-payload.mzr: the file ends after 96 of 140 payload bytes of MZR-A01"},
        {{"show", Corpus("type-42.mzr")}, kExitBadInput, "relay type 42 is not known"},
        {{"show", Corpus("list-index-out-of-range.mzr")},
         kExitBadInput,
         "tsContact[3] is 9, outside its list of 4 entries"},
    });
}

TEST_F(FileCommandsTest, SetChangesSnappedValuesAndKeepsTheReportText) {
    const std::string file = PathOf("a01.mzr");
    Copy(Corpus("mzr-a01.mzr"), file);
    const Result result =
        RunMzr({"set", file, "tocrPickup=7.77", "iocrMode=Inst.", "tsReset[1]=1"});
    ASSERT_EQ(result.code, kExitOk) << result.err;
    const std::string json = RunMzr({"show", file, "--json"}).out;
    // 7.77 becomes 7.7 and not 7.8: the value is cut down to its step of 0.1, not rounded to the
    // nearest.
    EXPECT_TRUE(Contains(json, "\"tocrPickup\": 7.7,")) << json;
    EXPECT_TRUE(Contains(json, "\"iocrMode\": 1,")) << json;
    EXPECT_TRUE(Contains(json, "\"tsReset[1]\": 1,")) << json;
    // Not named in the command, so it must come through the rewrite of the file unchanged.
    EXPECT_TRUE(Contains(json, "\"phaseCtRatio\": 400,")) << json;
    EXPECT_TRUE(Contains(json, "\"report\": \"MZR-A01 feeder 3\\r\\n")) << json;
}

TEST_F(FileCommandsTest, AFailedSetLeavesTheFileByteForByte) {
    const std::string file = PathOf("a01.mzr");
    Copy(Corpus("mzr-a01.mzr"), file);
    // Taken before the first row runs, since every row is measured against this state.
    const std::string before = ReadAll(file);
    const std::string noModel = PathOf("none.mzr");
    Copy(Corpus("no-model.mzr"), noModel);
    // The refusals come from different stages: the command line, the values, opening the file, and
    // the file's content. The corpus file with trailing bytes is used without a copy because it
    // must be refused on reading. baudRate=7 is one past 6, the index of 19200.
    ExpectCases({
        {{"set", file}, kExitUsage, "needs FILE and NAME=VALUE"},
        // The good change before the bad one is not written either.
        {{"set", file, "tocrPickup=3", "tocrTimeDial=0"},
         kExitBadInput,
         "tocrTimeDial: Please enter a number between 0.1 and 10."},
        {{"set", file, "modbusAddress=255"},
         kExitBadInput,
         "modbusAddress: Please enter an integer between 1 and 254."},
        {{"set", file, "baudRate=7"}, kExitBadInput, "baudRate: '7' is not in its list"},
        {{"set", PathOf("missing.mzr"), "tocrPickup=3"}, kExitBadInput, "cannot open "},
        {{"set", Corpus("trailing-bytes.mzr"), "tocrPickup=3"},
         kExitBadInput,
         "3 unexpected bytes follow the report text"},
        {{"set", noModel, "tocrPickup=3"}, kExitBadInput, "holds no model's settings"},
    });
    // Compared once, after the rows: none of them would undo a wrong write, so a change made by
    // any row still shows here.
    EXPECT_EQ(ReadAll(file), before);
}

TEST_F(FileCommandsTest, ReportPrintsUtf8OrWritesCp949WithCrlf) {
    const std::string file = PathOf("a01.mzr");
    Copy(Corpus("mzr-a01.mzr"), file);
    const Result printed = RunMzr({"report", file});
    ASSERT_EQ(printed.code, kExitOk) << printed.err;
    // On stdout the lines end in LF alone; the CRLF form is for the report file.
    EXPECT_FALSE(Contains(printed.out, "\r"));
    EXPECT_TRUE(Contains(printed.out, "     TYPE         : MZR-A01 (ver")) << printed.out;
    EXPECT_TRUE(Contains(printed.out, "VI")) << printed.out;

    const std::string out = PathOf("report.txt");
    ASSERT_EQ(RunMzr({"report", file, "-o", out}).code, kExitOk);
    const std::string saved = ReadAll(out);
    // 66 asterisks and the two bytes of CRLF make 68, so this fixes both the width of the first
    // line and its line end.
    EXPECT_EQ(saved.substr(0, 68), std::string(66, '*') + "\r\n");
    // The same text, line ends aside (the date line may differ by a second).
    std::string lf;
    for (const char c : saved) {
        if (c != '\r') {
            lf += c;
        }
    }
    // Only the sizes are compared, because the date line may differ. That works only while this
    // report is pure ASCII: a Korean syllable takes 2 bytes in CP949 but 3 in UTF-8, so a header
    // with Korean text would make the sizes differ.
    EXPECT_EQ(lf.size(), printed.out.size());

    ExpectCases({
        {{"report"}, kExitUsage, "needs one FILE"},
        {{"report", Corpus("no-model.mzr")}, kExitBadInput, "holds no model's settings"},
        {{"report", Corpus("wide-string.mzr")}, kExitBadInput, "wide-character string"},
        {{"report", file, "-o", PathOf("missing/r.txt")}, kExitBadInput, "cannot write "},
        // Several files go into one PDF only; "--pdf -o OUT" would name the PDF "-o".
        {{"report", file, file}, kExitUsage, "several FILEs go into one PDF"},
        {{"report", file, file, "--pdf", PathOf("r.pdf"), "-o", out},
         kExitUsage,
         "several FILEs go into one PDF"},
        {{"report", file, "--pdf", "-o", PathOf("r.pdf")}, kExitUsage, "--pdf takes the PDF's"},
        {{"report", file, "--pdf", file}, kExitUsage, "the PDF would be written over its FILE"},
    });
}

// The header kept beside a file heads its report on stdout and in the report file; one that
// cannot be read stops the report rather than leaving the header out.
TEST_F(FileCommandsTest, ReportCarriesTheHeaderKeptBesideTheFile) {
    const std::string file = PathOf("a01.mzr");
    Copy(Corpus("mzr-a01.mzr"), file);
    // The header is found by adding ".header" to the full file name, extension included. The
    // substation holds Korean text to show that it reaches the UTF-8 output intact.
    WriteFile(file + ".header", "substation = 북부 154 kV\nname = F1\nsignature = Tested by\n");
    const Result printed = RunMzr({"report", file});
    ASSERT_EQ(printed.code, kExitOk) << printed.err;
    // Matched together with the blank lines around it, so the place of the block right after the
    // title line is checked as well as its text.
    EXPECT_TRUE(Contains(printed.out,
                         "(ver none)\n\n     Substation   : 북부 154 kV\n"
                         "     Relay Name   : F1\n\n"))
        << printed.out;
    EXPECT_TRUE(Contains(printed.out, "     Tested by    : ___")) << printed.out;

    const std::string out = PathOf("report.txt");
    ASSERT_EQ(RunMzr({"report", file, "-o", out}).code, kExitOk);
    // The line looked for is ASCII, whose bytes are the same in CP949, so it can be searched for
    // without decoding the file.
    EXPECT_TRUE(Contains(ReadAll(out), "     Relay Name   : F1\r\n")) << "CP949 with CRLF";

    // Replaces the first header. A name may be given once only, and the message points at the
    // second one, hence ":2:".
    WriteFile(file + ".header", "name = F1\nname = F2\n");
    ExpectCases({{{"report", file}, kExitBadInput, "a01.mzr.header:2: \"name\" is given twice"}});
}

// The bytes of a file by the system's name, which need not be UTF-8.
std::string ReadNative(const std::string& path) {
    std::string bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
            bytes.append(buffer, n);
        }
        std::fclose(file);
    }
    return bytes;
}

// Creates the file or empties an existing one. It returns void because ASSERT needs that.
void WriteNative(const std::string& path, const std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// On a full disk every command that writes a file fails with the system's reason and exit 5,
// and the old file keeps its bytes (the small new file would fit in the cache, so only a
// save that checks every step notices).
TEST(FileCommandsOnAFullDisk, EveryWriteFailsAndKeepsTheOldFile) {
    const test::FullFileSystem full;
    // Skipped, not failed, where the small file system cannot be set up, so an ordinary user can
    // still run the whole suite.
    if (!full.Available()) {
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    }
    const std::string settings = ReadNative(Corpus("mzr-a01.mzr"));
    const std::string oldReport = "an old report\r\n";
    // Both files must be written before Fill, while there is still room; afterwards they are the
    // old content that a failed save must not touch.
    WriteNative(full.PathOf("plant.mzr"), settings);
    WriteNative(full.PathOf("report.txt"), oldReport);
    full.Fill();
    // "file" is the output the command tries to write, and "before" is what it must still hold
    // afterwards.
    const struct {
        std::vector<std::string> args;
        std::string file;
        std::string before;
    } cases[] = {
        {{"set", full.PathOf("plant.mzr"), "tocrPickup=3"}, "plant.mzr", settings},
        {{"new", "MZR-A01", "-o", full.PathOf("plant.mzr")}, "plant.mzr", settings},
        {{"report", full.PathOf("plant.mzr"), "-o", full.PathOf("report.txt")},
         "report.txt",
         oldReport},
    };
    // The rows share plant.mzr: the report row reads it after set and new have failed on it, so it
    // also depends on those two leaving it readable.
    for (const auto& c : cases) {
        const Result result = RunMzr(c.args);
        EXPECT_EQ(result.code, kExitBadInput) << c.args[0] << ": " << result.err;
        // The message must name the file the user gave, not some temporary name used on the way.
        EXPECT_TRUE(Contains(result.err,
                             "cannot write " + full.PathOf(c.file) + ": No space left on device"))
            << result.err;
        EXPECT_EQ(ReadNative(full.PathOf(c.file)), c.before) << c.args[0];
    }
}

// An output that is not a regular file is refused, nothing written, and stays what it was.
TEST_F(FileCommandsTest, OutputsThatAreNotRegularFilesAreRefused) {
    const std::string fifo = PathOf("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string device = PathOf("null");
    // The device is optional. Where it cannot be made, the test goes on with the FIFO and the
    // folder, and the count at the end is one lower.
    const bool haveDevice = test::MakeNullDevice(device);
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
    const std::string plant = PathOf("plant.mzr");
    Copy(Corpus("mzr-a01.mzr"), plant);
    struct Target {
        std::string path;
        std::string kind;
    };
    // The kind is the exact wording expected in the message, article included.
    std::vector<Target> targets = {{fifo, "a FIFO"}, {PathOf("folder"), "a folder"}};
    if (haveDevice) {
        targets.push_back({device, "a character device"});
    }
    for (const Target& target : targets) {
        const std::string refusal =
            "cannot write " + target.path + ": it is " + target.kind + ", not a regular file";
        // Opening a FIFO for writing normally blocks until a reader appears, so these rows would
        // hang, not just fail, if the kind of the target were not looked at first.
        ExpectCases({
            {{"new", "MZR-A01", "-o", target.path}, kExitBadInput, refusal},
            {{"report", plant, "-o", target.path}, kExitBadInput, refusal},
        });
    }
    // The keyword struct is needed because stat is also the name of a function.
    struct stat status {};
    // lstat looks at the name itself and does not follow a link. A save that renamed a finished
    // file over the target would have left a regular file here.
    ASSERT_EQ(::lstat(fifo.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    if (haveDevice) {
        ASSERT_EQ(::lstat(device.c_str(), &status), 0);
        EXPECT_TRUE(S_ISCHR(status.st_mode));
    }
    // System is needed for the FIFO and the device to be listed, and Hidden so that a leftover
    // whose name starts with a dot is counted. The expected entries are fifo, folder and
    // plant.mzr, plus null when the device was made.
    EXPECT_EQ(QDir(dir_.path())
                  .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
                  .size(),
              haveDevice ? 4 : 3)
        << "no temporary file left";
}

// A FIFO given as the file to read ends at once with what it is, instead of waiting for a
// writer for ever.
TEST_F(FileCommandsTest, AFifoAsInputEndsAtOnce) {
    const std::string fifo = PathOf("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // The type is spelled out because a range-for cannot deduce one from nested braces.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"show", fifo}, {"set", fifo, "tocrPickup=3"}, {"report", fifo}}) {
        // New in each round, so the result of the command before cannot satisfy the checks below.
        Result result{};
        EXPECT_TRUE(test::EndsWithoutAWriter(fifo, [&] { result = RunMzr(args); })) << args[0];
        EXPECT_EQ(result.code, kExitBadInput) << args[0];
        // Compared whole, so nothing else may be printed, and the command's own name must stand in
        // front.
        EXPECT_EQ(result.err, "mzr " + args[0] + ": cannot read " + fifo +
                                  ": it is a FIFO, not a regular file\n");
    }
}

// A name that is not UTF-8 is the name the system is given: the file made is the one named,
// and the same name opens it again.
TEST_F(FileCommandsTest, ANameThatIsNotUtf8IsKeptAsItsBytes) {
    // The odd bytes are appended after PathOf, which would have encoded them as UTF-8. 0xFF can
    // never occur in UTF-8, so a conversion to text and back would change the name.
    const std::string name = PathOf("plant") + "\xFF\xB0\xA2.mzr";
    ASSERT_EQ(RunMzr({"new", "MZR-A01", "-o", name, "tocrPickup=3"}).code, kExitOk);
    EXPECT_EQ(::access(name.c_str(), R_OK), 0) << "the file has exactly the name given";
    const auto entries =
        std::distance(std::filesystem::directory_iterator(dir_.path().toStdString()), {});
    EXPECT_EQ(entries, 1) << "no other name made";
    const Result shown = RunMzr({"show", name});
    EXPECT_EQ(shown.code, kExitOk) << shown.err;
    EXPECT_TRUE(Contains(shown.out, "tocrPickup")) << shown.out;
    EXPECT_EQ(RunMzr({"set", name, "tocrPickup=4"}).code, kExitOk);
    // The bytes must also come back unchanged in the message, not replaced by a substitute
    // character.
    const Result missing = RunMzr({"show", PathOf("none") + "\xFF.mzr"});
    EXPECT_TRUE(Contains(missing.err, PathOf("none") + "\xFF.mzr: No such file")) << missing.err;
}

// A report text that is not valid CP949 reads with U+FFFD in it; a set that leaves the report
// alone writes it back byte for byte (the value set here is the one the file holds, so the
// whole file must come back unchanged).
TEST_F(FileCommandsTest, SetKeepsAReportThatIsNotCp949ByteForByte) {
    const std::string file = PathOf("odd.mzr");
    Copy(Corpus("mzr-a01-report-not-cp949.mzr"), file);
    ASSERT_EQ(RunMzr({"set", file, "tocrPickup=6.5"}).code, kExitOk);
    EXPECT_EQ(ReadAll(file), ReadAll(Corpus("mzr-a01-report-not-cp949.mzr")));
    // Now the value does change, so the payload is really rewritten, and the report after it must
    // still be the old bytes.
    ASSERT_EQ(RunMzr({"set", file, "tocrPickup=3"}).code, kExitOk);
    // 0x15 is 21, the length of the text: 9 for "feeder 3 ", then 2, 2, 2, 3, 2 and 1. The literal
    // is split after \x15 because the "f" of "feeder" is a hex digit and would be read as part of
    // the escape. The last byte, 0xC7, is the first half of a two-byte character without its
    // second.
    const std::string report =
        "\x15"
        "feeder 3 \xFF\xFE\r\n\xBD\xC3 ok\r\n\xC7";
    // Skips the 4 bytes of the type and the 140 of the payload, so the comparison starts at the
    // length byte and runs to the end of the file; extra bytes after the report would fail it too.
    EXPECT_EQ(ReadAll(file).substr(4 + 140), report);
}

}  // namespace
}  // namespace mzr::cli
