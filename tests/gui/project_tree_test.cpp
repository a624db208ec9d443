// A substation project in the window program, offscreen: the tree of substation, bays and
// relays beside the pages, a relay chosen there opening its file with its link and address
// taken as the port dialog takes them, and a refused project naming its faults' lines.
#include <QFile>
#include <QMenu>
#include <QTreeWidget>

#include "gui/app/main_frame.h"
#include "gui/app/project_tree_dock.h"
#include "gui/app/set_mzr_series_doc.h"
#include "gui_fixture.h"
#include "store/registry_keys.h"

namespace mzr::gui {
namespace {

// Builds a real main frame and document over the session, settings and scripted user interface
// that come from GuiFixture, then drives them through OpenProject and the tree's itemActivated
// signal. Project text goes to disk through Write, so the tests go through the same file reading
// as a user's project. What a chosen row did is read back from outside the tree: the relay type in
// session_, the link and address in settings_, and messages in ui_. SetUp must have put both
// settings files into folder_ before a project that names them is opened.
class ProjectTreeTest : public GuiFixture {
  protected:
    void SetUp() override {
        frame_ = std::make_unique<CMainFrame>(session_, settings_, ui_, comm_);
        doc_ = std::make_unique<CSetMZRSeriesDoc>(session_, *frame_, ui_);
        // The project names its settings files without a path, so they have to lie in the folder
        // where Write puts the project. QFile::copy does not overwrite: a file of that name
        // already there fails the setup.
        for (const char* name : {"mzr-a01.mzr", "mzr-b01.mzr"}) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(MZR_TEST_DATA_DIR "/") + name,
                                    folder_.filePath(QString::fromLatin1(name))));
        }
    }
    // The document was built with a reference to the frame, so it goes first.
    void TearDown() override {
        doc_.reset();
        frame_.reset();
    }

    // Replaces a file of the same name and returns its full path. The text is flushed when the
    // local QFile is destroyed on return, so the caller can open the path at once.
    QString Write(const char* name, const std::string& text) const {
        QFile file(folder_.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qsizetype>(text.size()));
        return file.fileName();
    }

    QTreeWidget& Tree() const { return *frame_->projectTreeDock()->tree(); }

    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<CSetMZRSeriesDoc> doc_;
};

constexpr const char* kProject =
    "substation = \"North 154 kV\"\n"
    "[[relay]]\nname = \"F1\"\nbay = \"Feeder 1\"\nmodel = \"MZR-A01\"\n"
    "settings = \"mzr-a01.mzr\"\nlink = \"/dev/ttyUSB3\"\naddress = 3\n"
    "[[relay]]\nname = \"G2\"\nbay = \"Feeder 2\"\nmodel = \"MZR-B01\"\n"
    "settings = \"mzr-b01.mzr\"\nlink = \"COM4\"\naddress = 7\n";

TEST_F(ProjectTreeTest, ARelayChosenInTheTreeOpensItsFileWithItsLinkAndAddress) {
    EXPECT_FALSE(frame_->action(app::CommandId::kOpenProject)->associatedObjects().isEmpty())
        << "the File menu holds Open Project";
    EXPECT_TRUE(frame_->projectTreeDock()->isHidden()) << "no project yet";

    ASSERT_TRUE(frame_->OpenProject(Write("north.toml", kProject)));
    EXPECT_FALSE(frame_->projectTreeDock()->isHidden());
    ASSERT_EQ(Tree().topLevelItemCount(), 1);
    QTreeWidgetItem* substation = Tree().topLevelItem(0);
    EXPECT_EQ(substation->text(0), "North 154 kV");
    ASSERT_EQ(substation->childCount(), 2);
    QTreeWidgetItem* bay1 = substation->child(0);
    QTreeWidgetItem* bay2 = substation->child(1);
    ASSERT_TRUE(bay1 != nullptr && bay2 != nullptr);
    EXPECT_EQ(bay1->text(0), "Feeder 1");
    EXPECT_EQ(bay2->text(0), "Feeder 2");
    ASSERT_TRUE(bay1->childCount() == 1 && bay2->childCount() == 1);
    QTreeWidgetItem* f1 = bay1->child(0);
    QTreeWidgetItem* g2 = bay2->child(0);
    ASSERT_TRUE(f1 != nullptr && g2 != nullptr);
    EXPECT_EQ(g2->text(0), "G2");
    EXPECT_EQ(g2->text(1), "MZR-B01");
    EXPECT_EQ(g2->text(2), "COM4, address 7");

    // A bay's row chooses nothing.
    emit Tree().itemActivated(bay1, 0);
    EXPECT_EQ(session_.relayType(), 0);

    // G2 goes first, while the relay type is still 0. Its link COM4 is stored as port number 4
    // with an empty device text.
    emit Tree().itemActivated(g2, 0);
    EXPECT_EQ(session_.relayType(), 2) << "the file of MZR-B01 is open";
    EXPECT_EQ(settings_.ReadValue(store::kCommKey, store::kComPortValue, 0), 4);
    // The fallback "?" tells a stored empty text from a value that was never written.
    EXPECT_EQ(settings_.ReadText(store::kCommKey, store::kDeviceValue).value_or("?"), "");
    EXPECT_EQ(settings_.ReadValue(store::kCommKey, store::kSlaveAddressValue, 0), 7);

    // Choosing F1 next shows that a second choice replaces the first: the device path takes the
    // place of the empty text, and address 3 that of 7.
    emit Tree().itemActivated(f1, 0);
    EXPECT_EQ(session_.relayType(), 1);
    EXPECT_EQ(settings_.ReadText(store::kCommKey, store::kDeviceValue).value_or(""),
              "/dev/ttyUSB3");
    EXPECT_EQ(settings_.ReadValue(store::kCommKey, store::kSlaveAddressValue, 0), 3);
    EXPECT_TRUE(ui_.messages().empty());
}

TEST_F(ProjectTreeTest, ARefusedProjectNamesEachFaultsLineAndLeavesTheTreeAsItWas) {
    ASSERT_TRUE(frame_->OpenProject(Write("north.toml", kProject)));
    std::string bad = kProject;
    bad +=
        "[[relay]]\nname = \"G3\"\nmodel = \"MZR-X\"\nsettings = \"../x.mzr\"\n"
        "link = \"COM4\"\naddress = 7\n";
    EXPECT_FALSE(frame_->OpenProject(Write("bad.toml", bad)));
    // All three faults arrive in one message, its detail holding a line for each.
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].text, "The project was not opened.");
    const std::string& detail = ui_.messages()[0].detail;
    EXPECT_NE(detail.find("bad.toml:18: no relay model 'MZR-X'"), std::string::npos) << detail;
    EXPECT_NE(detail.find("bad.toml:19: settings \"../x.mzr\" leaves the project's folder"),
              std::string::npos)
        << detail;
    EXPECT_NE(detail.find("bad.toml:16: address 7 on COM4 is taken by the relay at line 9"),
              std::string::npos)
        << detail;
    EXPECT_EQ(Tree().topLevelItem(0)->text(0), "North 154 kV");
}

}  // namespace
}  // namespace mzr::gui
