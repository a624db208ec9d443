// The report on A4 pages in a PDF, read back by poppler's tools: every line of a known report
// in order, the header and page numbers, Korean text, a line wider than the page, and a file
// that cannot be written. Both the library and `mzr report --pdf` are driven.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <array>
#include <sstream>

#include "print/report_printer.h"
#include "run.h"
#include "support/pdf_text.h"

namespace mzr::print {
namespace {

using test::FirstLineMissing;
using test::PdfText;
using test::PopplerOutput;

// The report of the corpus's MZR-P01 file as `mzr report` prints it: seven T/S outputs and
// three element blocks, more than one A4 page.
QString KnownReport() {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    const int code = cli::Run({"report", MZR_TEST_DATA_DIR "/mzr-p01.mzr"}, in, out, err);
    EXPECT_EQ(code, cli::kExitOk) << err.str();
    return QString::fromStdString(out.str());
}

class ReportPdfTest : public testing::Test {
  protected:
    QString PathOf(const char* name) const { return folder_.filePath(QString::fromUtf8(name)); }
    QTemporaryDir folder_;
};

TEST_F(ReportPdfTest, HoldsEveryLineOfTheReportInOrderOnNumberedA4Pages) {
    const QString report = KnownReport();
    const QString pdf = PathOf("p01.pdf");
    QString error;
    ASSERT_TRUE(ExportReportPdf(
        {report, QStringLiteral("feeder 3.mzr"), QStringLiteral("2024-03-05 09:07")}, pdf, error))
        << error.toStdString();

    const QString text = PdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "pdftotext could not read the file";
    EXPECT_EQ(FirstLineMissing(text, report), QString()) << text.toStdString();

    const QString info = PopplerOutput(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
    const int pages = info.section(QStringLiteral("Pages:"), 1).section('\n', 0, 0).toInt();
    ASSERT_GE(pages, 2) << "a report of seven outputs fills more than one page";
    // Every page carries the header and its own number.
    EXPECT_EQ(text.count(QStringLiteral("feeder 3.mzr")), pages);
    EXPECT_EQ(text.count(QStringLiteral("2024-03-05 09:07")), pages);
    for (int page = 1; page <= pages; ++page) {
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages)));
    }
}

TEST_F(ReportPdfTest, KeepsKoreanTextAndShrinksALineWiderThanThePage) {
    // The user's own lines, as typed into the Report page.
    const QString wide = QStringLiteral("     Note : ") + QString(140, QLatin1Char('x')) +
                         QStringLiteral(" END-OF-WIDE-LINE");
    const QString report = QStringLiteral("     시험 완료 : 계전기 설정 확인\n") + wide + '\n';
    const QString pdf = PathOf("korean.pdf");
    QString error;
    ASSERT_TRUE(
        ExportReportPdf({report, QStringLiteral("시험.mzr"), QStringLiteral("today")}, pdf, error))
        << error.toStdString();
    const QString text = PdfText(pdf);
    EXPECT_EQ(FirstLineMissing(text, report), QString()) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("시험.mzr")));
    // The Korean glyphs come from an embedded face, not from whatever the reader has.
    const QString fonts = PopplerOutput(QStringLiteral("pdffonts"), {pdf});
    EXPECT_TRUE(fonts.contains(QStringLiteral("NanumGothicCoding"))) << fonts.toStdString();
}

TEST_F(ReportPdfTest, AFileThatCannotBeWrittenIsReportedAndNotLeftBehind) {
    const QString pdf = PathOf("no-such-folder/report.pdf");
    QString error;
    EXPECT_FALSE(ExportReportPdf({QStringLiteral("line\n"), {}, {}}, pdf, error));
    EXPECT_TRUE(error.contains(QStringLiteral("no-such-folder"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

// The command-line tool loads its PDF writer as a module beside it, so the built program is
// run rather than its library.
struct CommandResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

CommandResult RunMzr(const QStringList& arguments,
                     const QString& program = QStringLiteral(MZR_CLI_PATH),
                     const QStringList& settings = {}) {
    QProcess process;
    // As a build server or a scheduled job runs it: outside a desktop session.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    for (const QString& setting : settings) {
        environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
    }
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    CommandResult result;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// A substation project's report: every relay's report in one PDF, each after a line naming
// where the relay sits; nothing is sent to any relay for it.
TEST_F(ReportPdfTest, AProjectsReportHoldsEveryRelaysReportInOnePdf) {
    const QString project = PathOf("north.toml");
    QFile file(project);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (const char* relay : {"a01", "b01"}) {
        file.write(QStringLiteral("[[relay]]\nname = \"R-%1\"\nbay = \"Bay %1\"\nmodel = "
                                  "\"MZR-%2\"\nsettings = \"%3/mzr-%1.mzr\"\nlink = "
                                  "\"/dev/null-link\"\naddress = %4\n")
                       .arg(QString::fromLatin1(relay), QString::fromLatin1(relay).toUpper(),
                            QStringLiteral(MZR_TEST_DATA_DIR),
                            QString::number(relay[0] == 'a' ? 1 : 2))
                       .toUtf8());
    }
    file.close();
    const QString pdf = PathOf("north.pdf");
    const CommandResult written = RunMzr({QStringLiteral("project"), QStringLiteral("report"),
                                          project, QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(written.exitCode, cli::kExitOk) << written.err.toStdString();
    const QString text = PdfText(pdf);
    const qsizetype first = text.indexOf(QStringLiteral("==== Bay a01 / R-a01 (MZR-A01"));
    const qsizetype second = text.indexOf(QStringLiteral("==== Bay b01 / R-b01 (MZR-B01"));
    EXPECT_GE(first, 0) << text.toStdString();
    EXPECT_GT(second, first) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Relay Information")), 2) << text.toStdString();
    EXPECT_TRUE(written.out.contains("R-b01")) << written.out.toStdString();
}

TEST_F(ReportPdfTest, TheCommandWritesThePdfOfTheFilesReport) {
    const QString pdf = PathOf("cli.pdf");
    const QString file = QStringLiteral(MZR_TEST_DATA_DIR "/mzr-p01.mzr");
    const CommandResult written =
        RunMzr({QStringLiteral("report"), file, QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(written.exitCode, cli::kExitOk) << written.err.toStdString();
    EXPECT_TRUE(written.out.isEmpty()) << "the PDF replaces the text on stdout";
    EXPECT_TRUE(written.err.isEmpty())
        << "nothing for a script to take for a problem: " << written.err.toStdString();
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("mzr-p01.mzr"))) << "the file's name heads it";
    // The date line differs by the second; the rest is the report of the same file.
    QString report;
    for (const QString& line : KnownReport().split('\n')) {
        if (!line.startsWith(QStringLiteral("     Date "))) {
            report += line + '\n';
        }
    }
    EXPECT_EQ(FirstLineMissing(text, report), QString()) << text.toStdString();

    const CommandResult refused = RunMzr(
        {QStringLiteral("report"), file, QStringLiteral("--pdf"), PathOf("no-such-folder/x.pdf")});
    EXPECT_EQ(refused.exitCode, cli::kExitBadInput);
    EXPECT_TRUE(refused.err.contains("mzr report: ")) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains("no-such-folder")) << refused.err.toStdString();
}

// The text of page `page` (from 1) of a PDF.
QString PageText(const QString& pdf, int page) {
    const QString number = QString::number(page);
    return PopplerOutput(QStringLiteral("pdftotext"),
                         {QStringLiteral("-layout"), QStringLiteral("-f"), number,
                          QStringLiteral("-l"), number, pdf, QStringLiteral("-")});
}

bool WriteText(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// Several files into one PDF: each report starts on a page of its own, headed by its file and
// numbered within it, and each carries the header kept beside its file.
TEST_F(ReportPdfTest, SeveralFilesGoIntoOnePdfEachFromANewPage) {
    const QString p01 = PathOf("feeder 1.mzr");
    const QString a01 = PathOf("feeder 2.mzr");
    ASSERT_TRUE(QFile::copy(QStringLiteral(MZR_TEST_DATA_DIR "/mzr-p01.mzr"), p01));
    ASSERT_TRUE(QFile::copy(QStringLiteral(MZR_TEST_DATA_DIR "/mzr-a01.mzr"), a01));
    ASSERT_TRUE(WriteText(a01 + QStringLiteral(".header"),
                          "substation = North 154 kV\nbay = Feeder 2\nengineer = 김철수\n"
                          "signature = Tested by\n"));
    const QString pdf = PathOf("bay.pdf");
    const CommandResult written =
        RunMzr({QStringLiteral("report"), p01, a01, QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(written.exitCode, cli::kExitOk) << written.err.toStdString();
    EXPECT_TRUE(written.out.isEmpty());

    const QString info = PopplerOutput(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\n"))))
        << info.toStdString() << "two pages of MZR-P01, one of MZR-A01";
    const QString first = PageText(pdf, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("feeder 1.mzr"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Page 1 of 2")));
    EXPECT_FALSE(first.contains(QStringLiteral("Substation"))) << "no header beside feeder 1";
    const QString third = PageText(pdf, 3);
    EXPECT_TRUE(third.contains(QStringLiteral("feeder 2.mzr"))) << third.toStdString();
    EXPECT_TRUE(third.contains(QStringLiteral("Page 1 of 1")));
    EXPECT_TRUE(third.contains(QStringLiteral("R E P O R T"))) << "the report starts afresh";
    for (const char* line : {"Substation : North 154 kV", "Bay : Feeder 2", "Engineer : 김철수",
                             "5. Signatures", "Tested by : ______________________________"}) {
        EXPECT_TRUE(test::Simplified(third).contains(QString::fromUtf8(line)))
            << line << "\n"
            << third.toStdString();
    }

    // One file that cannot be read, or a header that is not sound, and no PDF is written.
    ASSERT_TRUE(WriteText(p01 + QStringLiteral(".header"), "bays = 1\n"));
    QFile::remove(pdf);
    const CommandResult refused =
        RunMzr({QStringLiteral("report"), a01, p01, QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(refused.exitCode, cli::kExitBadInput);
    EXPECT_TRUE(refused.err.contains("feeder 1.mzr.header:1: unknown key \"bays\""))
        << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

// The module draws offscreen whatever Qt platform the environment names: a desktop's "xcb"
// in a job that has no display ended the process (abort) before it wrote a byte.
TEST_F(ReportPdfTest, TheCommandDrawsOffscreenWhateverPlatformTheEnvironmentNames) {
    const QString pdf = PathOf("xcb.pdf");
    const CommandResult written =
        RunMzr({QStringLiteral("report"), QStringLiteral(MZR_TEST_DATA_DIR "/mzr-a01.mzr"),
                QStringLiteral("--pdf"), pdf},
               QStringLiteral(MZR_CLI_PATH),
               {QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY="),
                QStringLiteral("WAYLAND_DISPLAY=")});
    EXPECT_EQ(written.exitCode, cli::kExitOk) << written.err.toStdString();
    EXPECT_TRUE(written.err.isEmpty()) << written.err.toStdString();
    EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("R E P O R T")));
}

// The fonts fontconfig offers the command: only those of `fontFolder`.
QString FontConfigOf(const QTemporaryDir& folder, const QString& fontFolder) {
    const QString path = folder.filePath(QStringLiteral("fonts.conf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return {};
    }
    file.write(
        QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                       "<fontconfig><dir>%1</dir><cachedir>%2</cachedir></fontconfig>\n")
            .arg(fontFolder, folder.filePath(QStringLiteral("font-cache")))
            .toUtf8());
    return path;
}

// An installed fixed-pitch face without Korean glyphs, as fontconfig lists them; empty when
// there is none.
QString FaceWithoutKorean() {
    const QString korean = PopplerOutput(QStringLiteral("fc-list"),
                                         {QStringLiteral(":lang=ko"), QStringLiteral("file")});
    const QString faces =
        PopplerOutput(QStringLiteral("fc-list"),
                      {QStringLiteral(":lang=en:spacing=mono"), QStringLiteral("file")});
    for (const QString& line : faces.split('\n', Qt::SkipEmptyParts)) {
        const QString file = line.section(':', 0, 0).trimmed();
        if (!korean.contains(file)) {
            return file;
        }
    }
    return {};
}

// Without a font for the report's characters Qt paints empty boxes, and the PDF used to come
// out of that with exit 0: the command names the first character no font shows and writes
// nothing, with no font at all and with a face that has no Korean for a Korean file name.
TEST_F(ReportPdfTest, WithoutAFontForItsCharactersTheCommandSaysWhichAndWritesNothing) {
    QTemporaryDir fonts;
    ASSERT_TRUE(QDir(fonts.path()).mkpath(QStringLiteral("none")));
    ASSERT_TRUE(QDir(fonts.path()).mkpath(QStringLiteral("latin")));
    const QString latinFace = FaceWithoutKorean();
    if (latinFace.isEmpty()) {
        GTEST_SKIP() << "no installed face without Korean glyphs";
    }
    ASSERT_TRUE(QFile::copy(
        latinFace, fonts.filePath(QStringLiteral("latin/")) + QFileInfo(latinFace).fileName()));
    const QString korean = PathOf("시험 3.mzr");
    ASSERT_TRUE(QFile::copy(QStringLiteral(MZR_TEST_DATA_DIR "/mzr-a01.mzr"), korean));

    QTemporaryDir noneConfig;
    QTemporaryDir latinConfig;
    const QString none = FontConfigOf(noneConfig, fonts.filePath(QStringLiteral("none")));
    const QString latin = FontConfigOf(latinConfig, fonts.filePath(QStringLiteral("latin")));
    struct Case {
        QString fontConfig;
        QString file;
        const char* missing;  // empty: the PDF is written
    };
    // A header beside the file is checked as the report is: its engineer's Korean name.
    const QString headed = PathOf("headed.mzr");
    ASSERT_TRUE(QFile::copy(QStringLiteral(MZR_TEST_DATA_DIR "/mzr-a01.mzr"), headed));
    ASSERT_TRUE(WriteText(headed + QStringLiteral(".header"), "engineer = 김철수\n"));
    const std::array<Case, 4> cases = {{
        {none, QStringLiteral(MZR_TEST_DATA_DIR "/mzr-a01.mzr"), "\"*\" (U+002A) of line 1"},
        {latin, korean, "\"시\" (U+C2DC) of the file name"},
        {latin, headed, "\"김\" (U+AE40) of line 14 of the report"},
        {latin, QStringLiteral(MZR_TEST_DATA_DIR "/mzr-a01.mzr"), ""},
    }};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.fontConfig.toStdString() + " " + test.file.toStdString());
        const QString pdf = PathOf("fonts.pdf");
        QFile::remove(pdf);
        const CommandResult result = RunMzr(
            {QStringLiteral("report"), test.file, QStringLiteral("--pdf"), pdf},
            QStringLiteral(MZR_CLI_PATH), {QStringLiteral("FONTCONFIG_FILE=") + test.fontConfig});
        if (*test.missing == '\0') {
            EXPECT_EQ(result.exitCode, cli::kExitOk) << result.err.toStdString();
            EXPECT_TRUE(QFile::exists(pdf));
            continue;
        }
        EXPECT_EQ(result.exitCode, cli::kExitBadInput);
        const std::string err = result.err.toStdString();
        EXPECT_NE(err.find("mzr report: no installed font can show "), std::string::npos) << err;
        EXPECT_NE(err.find(test.missing), std::string::npos) << err;
        EXPECT_NE(err.find("NanumGothicCoding"), std::string::npos) << err;
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

// A program copied away from its PDF module (a broken install) says so and writes nothing;
// every other command of it still works.
TEST_F(ReportPdfTest, WithoutItsModuleTheCommandSaysSoAndWritesNothing) {
    const QString program = PathOf("mzr");
    ASSERT_TRUE(QFile::copy(QStringLiteral(MZR_CLI_PATH), program));
    const QString file = QStringLiteral(MZR_TEST_DATA_DIR "/mzr-p01.mzr");
    const QString pdf = PathOf("orphan.pdf");
    const CommandResult refused =
        RunMzr({QStringLiteral("report"), file, QStringLiteral("--pdf"), pdf}, program);
    EXPECT_EQ(refused.exitCode, cli::kExitBadInput);
    EXPECT_TRUE(refused.err.contains("mzr report: ")) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains("not installed beside mzr")) << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(RunMzr({QStringLiteral("report"), file}, program).exitCode, cli::kExitOk);
}

}  // namespace
}  // namespace mzr::print
