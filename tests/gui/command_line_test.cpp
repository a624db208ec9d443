// The built program's command line, as a shell gives it: help and version, --lang, and an
// unknown option refused with a usage error before any window, whichever Qt options stand in
// front of them. Each run ends by itself; a run that opens its window is not started here.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace mzr::gui {
namespace {

TEST(CommandLine, HelpLanguageAndUnknownOptionsOfTheBuiltProgram) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* out;  // what stdout holds
        const char* err;  // what stderr holds
    };
    const std::vector<Case> cases = {
        {{"--help"}, 0, "  --lang ko|en  ", ""},
        {{"--lang", "ko", "--help"}, 0, "usage: setmzr [--lang ko|en] [FILE.mzr]", ""},
        {{"-platform", "offscreen", "--version"}, 0, "setmzr ", ""},
        {{"--bogus"},
         1,
         "",
         "setmzr: unknown option '--bogus' (a file of that name opens as ./--bogus) (see "
         "'setmzr --help')\n"},
        {{"--lang", "xx", "plant.mzr"}, 1, "", "setmzr: --lang xx: no such language (ko, en)"},
    };
    for (const Case& c : cases) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(home.path());
        program.start(QStringLiteral(MZR_SETMZR_PATH), c.arguments);
        const std::string shown = c.arguments.join(' ').toStdString();
        ASSERT_TRUE(program.waitForStarted(5000)) << shown;
        if (!program.waitForFinished(20000)) {
            program.kill();
            program.waitForFinished(2000);
            FAIL() << shown << ": setmzr did not end";
        }
        const std::string out = program.readAllStandardOutput().toStdString();
        const std::string err = program.readAllStandardError().toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << shown;
        EXPECT_EQ(program.exitCode(), c.exitCode) << shown << ": " << err;
        EXPECT_NE(out.find(c.out), std::string::npos) << shown << ": " << out;
        EXPECT_NE(err.find(c.err), std::string::npos) << shown << ": " << err;
        if (c.exitCode != 0) {
            EXPECT_EQ(out, "") << shown;
        }
    }
}

}  // namespace
}  // namespace mzr::gui
