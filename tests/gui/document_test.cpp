// The settings document in the window, offscreen: a corpus file switches the model and shows
// its values; a broken file changes nothing; a save writes what the core's writer writes, and
// a wrong field or an unwritable file keeps the old one; the save question before Open, New
// and closing; the title after a cancelled New; the recent files and a dropped file; the
// files a save or an open must treat with care (a FIFO, a full disk, a name that is not UTF-8,
// a report text that is not CP949).
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QUndoStack>
#include <QUrl>

#include "app/document_texts.h"
#include "doc/settings_file.h"
#include "files/atomic_file.h"
#include "files/file_name.h"
#include "files/settings_document_file_qt.h"
#include "gui/app/main_frame.h"
#include "gui/app/set_mzr_series_doc.h"
#include "gui/app/set_mzr_series_view.h"
#include "gui/pages/relay_view.h"
#include "gui/pages/report_header_dialog.h"
#include "gui/pages/report_output.h"
#include "gui/pages/report_page.h"
#include "gui/pages/setting_page.h"
#include "gui_fixture.h"
#include "models/model_catalogue.h"
#include "pages/report_file.h"
#include "support/odd_files.h"

namespace mzr::gui {
namespace {

using ui::Answer;
using C = app::CommandId;

QString CorpusPath(const char* name) {
    return QStringLiteral(MZR_TEST_DATA_DIR "/") + QString::fromLatin1(name);
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Bytes(const std::vector<std::uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

// The window with its drop handler reachable: offscreen there is no drag in progress for
// the application to deliver a drop from.
class DroppableFrame : public CMainFrame {
  public:
    using CMainFrame::CMainFrame;
    using CMainFrame::dropEvent;
};

class DocumentTest : public GuiFixture {
  protected:
    void SetUp() override {
        programSession_ = std::make_unique<app::Session>(app::kUntitledTitle);
        frame_ = std::make_unique<DroppableFrame>(*programSession_, settings_, ui_, comm_);
        // The relay selection picks `selectType_`; 0 cancels.
        frame_->SetDialogRunner([this](QDialog& dialog) {
            auto& selection = dynamic_cast<CDlgRelaySel&>(dialog);
            if (selectType_ == 0) {
                selection.reject();
            } else {
                selection.radioButton(selectType_)->click();
                selection.accept();
            }
            return selection.result();
        });
        frame_->SetSaveFileChooser(
            [this](const QString& filter, const QString& suffix, const QString& suggested) {
                filtersSeen_.append(filter + QStringLiteral(" .") + suffix);
                suggestedSeen_.append(suggested);
                return saveAnswer_;
            });
        doc_ = std::make_unique<CSetMZRSeriesDoc>(*programSession_, *frame_, ui_);
        doc_->SetOpenFileChooser([this](const QString& filter) {
            filtersSeen_.append(filter);
            return openAnswer_;
        });
    }
    void TearDown() override {
        doc_.reset();
        frame_.reset();
        programSession_.reset();
    }

    // A copy of a corpus file in the test's folder, where it may be written.
    QString CopyOf(const char* corpusName, const QString& name) {
        const QString path = folder_.filePath(name);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(CorpusPath(corpusName), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    void Open(const QString& path) {
        openAnswer_ = path;
        frame_->action(C::kOpen)->trigger();
    }
    void SelectModel(int type) {
        selectType_ = type;
        frame_->action(C::kRelaySelect)->trigger();
    }

    CRelayView* View() { return frame_->relayView(); }
    CSettingPage& Setting() { return *View()->settingPage(); }
    QLineEdit* Edit(const char* field) {
        return Setting().findChild<QLineEdit*>(QString::fromLatin1(field));
    }
    void Type(const char* field, const QString& text) {
        QLineEdit* edit = Edit(field);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    const models::ModelDescription& A01() { return models::MzrA01Description(); }

    // Each set-up starts as the program does, with a session of its own.
    std::unique_ptr<app::Session> programSession_;
    std::unique_ptr<DroppableFrame> frame_;
    std::unique_ptr<CSetMZRSeriesDoc> doc_;
    int selectType_ = 1;
    QString openAnswer_;
    QString saveAnswer_;
    QStringList filtersSeen_;
    QStringList suggestedSeen_;
};

TEST_F(DocumentTest, ACorpusFileSwitchesTheModelAndShowsItsValues) {
    SelectModel(5);  // MZR-E01 is shown when the MZR-A01 file is opened
    ASSERT_NE(View(), nullptr);
    ASSERT_EQ(View()->model().type, 5);
    ui_.Clear();

    Open(CorpusPath("mzr-a01.mzr"));
    EXPECT_TRUE(ui_.messages().empty());
    EXPECT_EQ(filtersSeen_, QStringList{"Set MZR Series Files (*.mzr)"});
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(frame_->session().relayType(), 1);
    EXPECT_EQ(View()->model().type, 1);
    EXPECT_EQ(frame_->chrome().paneText(1), "MZR-A01");
    // The file's values, as tests/data/make_corpus.py laid them out.
    EXPECT_EQ(Edit("phaseCtRatio")->text(), "400");
    EXPECT_EQ(Edit("tocrPickup")->text(), "6.5");
    EXPECT_EQ(Edit("tsDelay[3]")->text(), "1.25");
    EXPECT_EQ(Edit("modbusAddress")->text(), "17");
    EXPECT_EQ(Setting().findChild<QComboBox*>(QStringLiteral("tocrCurve"))->currentIndex(), 2);
    EXPECT_EQ(View()->reportPage()->text(), QStringLiteral("MZR-A01 feeder 3\n각도 30˚\n"));

    EXPECT_EQ(frame_->documentTitle(), "mzr-a01.mzr");
    EXPECT_FALSE(doc_->IsModified()) << "filling the pages is not a change";
    EXPECT_EQ(doc_->pathName(), CorpusPath("mzr-a01.mzr"));
    EXPECT_EQ(frame_->views().relaySelectDialog().selectedType(), 1);
    EXPECT_TRUE(frame_->views().relaySelectDialog().radioButton(1)->isChecked());
    EXPECT_TRUE(frame_->action(C::kSave)->isEnabled());
}

// A voltage relay's file opened while MZR-A01 is shown: the MZR-JD01 view with the file's
// values and its enabling rules applied to them (POR "OFF", the UVR curve "OFF" with RST Mode
// "ON" in the file), the document not modified by the loading.
TEST_F(DocumentTest, AVoltageRelayFileOpensWithItsRulesApplied) {
    SelectModel(1);
    ui_.Clear();
    Open(CorpusPath("mzr-jd01.mzr"));
    EXPECT_TRUE(ui_.messages().empty());
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(frame_->session().relayType(), 12);
    EXPECT_EQ(frame_->chrome().paneText(1), "MZR-JD01");
    EXPECT_EQ(frame_->views().relaySelectDialog().selectedType(), 12);
    EXPECT_EQ(Edit("porAngle")->text(), "88");
    EXPECT_EQ(Edit("ptSecondary")->text(), "63.5");
    EXPECT_EQ(Edit("rstTime")->text(), "180");
    EXPECT_FALSE(Edit("porAngle")->isEnabled());
    EXPECT_FALSE(Edit("porDtTime")->isEnabled());
    EXPECT_FALSE(Edit("rprDtTime")->isEnabled());
    EXPECT_FALSE(Setting().findChild<QComboBox*>(QStringLiteral("rstMode"))->isEnabled());
    EXPECT_FALSE(Edit("rstTime")->isEnabled());
    EXPECT_FALSE(Edit("uvrPickup")->isEnabled());
    EXPECT_EQ(View()->reportPage()->text(),
              QStringLiteral("MZR-JD01 역전력 POR 20 °, Vc(a) 99.0 ∠ 240.0 ˚ V\n"));
    EXPECT_FALSE(doc_->IsModified());
    EXPECT_EQ(frame_->documentTitle(), "mzr-jd01.mzr");

    // MZR-CD01 takes its model name as title, but not when its view comes from a file.
    Open(CorpusPath("mzr-cd01.mzr"));
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->model().type, 11);
    EXPECT_EQ(frame_->documentTitle(), "mzr-cd01.mzr");
    EXPECT_EQ(Setting().findChild<QComboBox*>(QStringLiteral("tsContact[1]"))->currentText(),
              "UVR_C");
    EXPECT_FALSE(Edit("ovrPickup")->isEnabled()) << "OVR curve OFF";
    EXPECT_TRUE(Edit("uvrDtTime")->isEnabled()) << "UVR curve DT";
    EXPECT_TRUE(Edit("rstTime")->isEnabled()) << "RST Mode ON";
    EXPECT_FALSE(doc_->IsModified());
}

TEST_F(DocumentTest, ABrokenFileShowsItsReasonAndChangesNothing) {
    SelectModel(1);
    Type("tocrPickup", QStringLiteral("7.3"));
    ASSERT_TRUE(doc_->IsModified());
    CRelayView* before = View();
    const QString title = frame_->documentTitle();

    const struct {
        const char* name;
        const char* reason;  // after "PATH: "
    } cases[] = {
        {"truncated-payload.mzr", "the file ends after 96 of 140 payload bytes of MZR-A01"},
        {"type-42.mzr", "relay type 42 is not known (the types are 1 to 17, 0 for no model)"},
        {"list-index-out-of-range.mzr", "tsContact[3] is 9, outside its list of 4 entries"},
        {"trailing-bytes.mzr", "3 unexpected bytes follow the report text"},
        {"empty.mzr", "the file is empty"},
    };
    for (const auto& c : cases) {
        ui_.Clear();
        ui_.QueueAnswer(Answer::kNo);  // the changes are given up, then the file fails
        Open(CorpusPath(c.name));
        ASSERT_EQ(ui_.messages().size(), 1U) << c.name;
        EXPECT_EQ(ui_.messages()[0].text, "Failed to open document.");
        EXPECT_EQ(ui_.messages()[0].caption, "SetLXRSeries");
        EXPECT_EQ(ui_.messages()[0].detail,
                  (CorpusPath(c.name) + QStringLiteral(": ") + c.reason).toStdString());
        EXPECT_EQ(View(), before) << c.name << ": the view stays";
        EXPECT_EQ(frame_->session().relayType(), 1) << c.name;
        EXPECT_EQ(Edit("tocrPickup")->text(), "7.3") << c.name;
        EXPECT_EQ(Edit("phaseCtRatio")->text(), "5") << c.name << ": nothing half-read";
        EXPECT_EQ(frame_->documentTitle(), title) << c.name;
        EXPECT_TRUE(doc_->IsModified()) << c.name;
    }

    ui_.Clear();
    ui_.QueueAnswer(Answer::kNo);
    const QString missing = folder_.filePath(QStringLiteral("missing.mzr"));
    Open(missing);
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].detail.rfind("cannot open " + missing.toStdString(), 0), 0U)
        << ui_.messages()[0].detail;
    EXPECT_EQ(View(), before);
}

TEST_F(DocumentTest, AFileSavedBeforeAnyModelIsFourZeroBytesAndOpensWithoutAChange) {
    saveAnswer_ = folder_.filePath(QStringLiteral("blank.mzr"));
    frame_->action(C::kSaveAs)->trigger();
    EXPECT_TRUE(ui_.messages().empty());
    EXPECT_EQ(Bytes(saveAnswer_), QByteArray(4, '\0'));
    EXPECT_EQ(filtersSeen_, QStringList{"Set MZR Series Files (*.mzr) .mzr"});
    EXPECT_EQ(frame_->documentTitle(), "blank.mzr");

    Open(CorpusPath("no-model.mzr"));
    EXPECT_TRUE(ui_.messages().empty());
    EXPECT_NE(qobject_cast<CSetMZRSeriesView*>(frame_->centralWidget()), nullptr);
    EXPECT_EQ(frame_->session().relayType(), 0);
    EXPECT_EQ(frame_->documentTitle(), "no-model.mzr");
}

// Every file dialog of a document starts beside its file, with a name of its own to take.
TEST_F(DocumentTest, FileDialogsStartInTheDocumentsFolderWithASuggestedName) {
    SelectModel(1);
    saveAnswer_ = folder_.filePath(QStringLiteral("plant.mzr"));
    frame_->action(C::kSaveAs)->trigger();
    ASSERT_TRUE(ui_.messages().empty());
    EXPECT_EQ(suggestedSeen_, QStringList{"MZR-A01.mzr"}) << "no file yet: the model's name";

    frame_->action(C::kSaveAs)->trigger();
    EXPECT_EQ(suggestedSeen_.last(), saveAnswer_) << "the file itself, in its folder";

    QString compareFolder = QStringLiteral("not asked");
    frame_->SetCompareFileChooser([&](const QString&, const QString& folder) {
        compareFolder = folder;
        return QString();
    });
    frame_->UpdateCommandUi();
    frame_->action(C::kCompareWithFile)->trigger();
    EXPECT_EQ(compareFolder, folder_.path());

    View()->sheet()->setCurrentIndex(2);
    saveAnswer_.clear();
    frame_->action(C::kReportSave)->trigger();
    EXPECT_EQ(suggestedSeen_.last(), folder_.filePath(QStringLiteral("MZR-A01 plant.txt")));
    QString pdf;
    View()->reportPage()->outputBar()->SetPdfFileChooser([&](const QString& suggested) {
        pdf = suggested;
        return QString();
    });
    View()->reportPage()->outputBar()->OnExportPdf();
    EXPECT_EQ(pdf, folder_.filePath(QStringLiteral("MZR-A01 plant.pdf")));
    EXPECT_TRUE(ui_.messages().empty());
}

TEST_F(DocumentTest, SavingWritesTheFileAsTheCoreWriterDoes) {
    // Opened and saved unchanged: the bytes of the corpus file, which a script laid out by
    // hand, come back exactly.
    const QString path = CopyOf("mzr-a01.mzr", QStringLiteral("plant.mzr"));
    Open(path);
    frame_->action(C::kSave)->trigger();
    EXPECT_TRUE(ui_.messages().empty());
    EXPECT_EQ(Bytes(path), Bytes(CorpusPath("mzr-a01.mzr")));

    // A change typed on the Setting page, then the Status page made active: the store takes
    // the Setting page as it was left; the report text travels with it.
    Type("tocrPickup", QStringLiteral("7.3"));
    View()->sheet()->setCurrentIndex(1);
    ASSERT_EQ(View()->activePage(), app::RelayPage::kStatus);
    ASSERT_TRUE(doc_->IsModified());
    saveAnswer_ = folder_.filePath(QStringLiteral("copy.mzr"));
    frame_->action(C::kSaveAs)->trigger();
    EXPECT_TRUE(ui_.messages().empty());
    const pages::SettingsRecord& record = Setting().pageModel().Record();
    EXPECT_EQ(record.Real(*A01().FindField("tocrPickup")), 7.3);
    EXPECT_EQ(Bytes(saveAnswer_),
              Bytes(doc::WriteSettingsFile(A01(), record, "MZR-A01 feeder 3\r\n각도 30˚\r\n")));
    EXPECT_EQ(Bytes(path), Bytes(CorpusPath("mzr-a01.mzr"))) << "Save As leaves the old file";
    EXPECT_FALSE(doc_->IsModified());
    EXPECT_EQ(frame_->documentTitle(), "copy.mzr");
    EXPECT_EQ(doc_->pathName(), saveAnswer_);

    // The Report page active at the store: its text as the user left it in the box.
    View()->sheet()->setCurrentIndex(2);
    View()->reportPage()->editor()->setPlainText(QStringLiteral("line 1\nline 2"));
    frame_->action(C::kSave)->trigger();
    QString error;
    const auto reread = platform::LoadSettingsDocument(saveAnswer_, error);
    ASSERT_TRUE(reread) << error.toStdString();
    EXPECT_EQ(reread->reportTextUtf8, "line 1\r\nline 2");
    EXPECT_EQ(reread->record, record);
}

TEST_F(DocumentTest, AWrongFieldOrAnUnwritableFileKeepsTheOldFile) {
    frame_->show();
    QApplication::setActiveWindow(frame_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
    const QString path = CopyOf("mzr-a01.mzr", QStringLiteral("plant.mzr"));
    Open(path);
    Type("tocrPickup", QStringLiteral("12.6"));

    frame_->action(C::kSave)->trigger();
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].text,
              "Time OCR / Pickup: Please enter a number between 2 and 12.5.");
    EXPECT_EQ(Bytes(path), Bytes(CorpusPath("mzr-a01.mzr"))) << "nothing written";
    EXPECT_TRUE(doc_->IsModified());
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), Edit("tocrPickup"));

    // A folder that does not exist: the platform's reason under the framework's message.
    ui_.Clear();
    Type("tocrPickup", QStringLiteral("7.3"));
    saveAnswer_ = folder_.filePath(QStringLiteral("no-such-folder/plant.mzr"));
    frame_->action(C::kSaveAs)->trigger();
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].text, "Failed to save document.");
    EXPECT_EQ(ui_.messages()[0].detail.rfind("cannot write " + saveAnswer_.toStdString(), 0), 0U)
        << ui_.messages()[0].detail;
    EXPECT_TRUE(doc_->IsModified());
    EXPECT_EQ(doc_->pathName(), path) << "the document keeps its file";
    EXPECT_EQ(frame_->documentTitle(), "plant.mzr");
}

TEST_F(DocumentTest, TheSaveQuestionComesBeforeOpenNewAndClosing) {
    const QString path = CopyOf("mzr-a01.mzr", QStringLiteral("plant.mzr"));
    Open(path);
    Type("tocrPickup", QStringLiteral("7.3"));
    ASSERT_TRUE(doc_->IsModified());

    // Cancel: nothing is opened, the change stays.
    ui_.QueueAnswer(Answer::kCancel);
    Open(CorpusPath("mzr-a01-prefix32.mzr"));
    ASSERT_EQ(ui_.questions().size(), 1U);
    EXPECT_EQ(ui_.questions()[0].text, "Save changes to plant.mzr?");
    EXPECT_EQ(ui_.questions()[0].caption, "SetLXRSeries");
    EXPECT_EQ(Edit("tocrPickup")->text(), "7.3");
    EXPECT_EQ(doc_->pathName(), path);

    // Yes: the change is saved into plant.mzr, then the other file opens.
    ui_.Clear();
    ui_.QueueAnswer(Answer::kYes);
    Open(CorpusPath("mzr-a01-prefix32.mzr"));
    EXPECT_EQ(ui_.questions().size(), 1U);
    EXPECT_EQ(View()->reportPage()->text(), "abc");
    QString error;
    const auto saved = platform::LoadSettingsDocument(path, error);
    ASSERT_TRUE(saved) << error.toStdString();
    EXPECT_EQ(saved->record.Real(*A01().FindField("tocrPickup")), 7.3);

    // No before New: the change is given up, plant.mzr stays as saved.
    ui_.Clear();
    Type("tocrPickup", QStringLiteral("9.9"));
    ui_.QueueAnswer(Answer::kNo);
    SelectModel(5);
    EXPECT_EQ(ui_.questions().size(), 1U);
    EXPECT_EQ(View()->model().type, 5);
    EXPECT_FALSE(doc_->IsModified());
    EXPECT_EQ(Bytes(path),
              Bytes(doc::WriteSettingsFile(A01(), saved->record, saved->reportTextUtf8)));

    // Not modified: no question at all.
    ui_.Clear();
    Open(CorpusPath("mzr-a01.mzr"));
    EXPECT_TRUE(ui_.questions().empty());

    // Closing the window: Cancel keeps it open.
    frame_->show();
    Type("tocrPickup", QStringLiteral("8.0"));
    ui_.QueueAnswer(Answer::kCancel);
    EXPECT_FALSE(frame_->close());
    EXPECT_TRUE(frame_->isVisible());
    ui_.QueueAnswer(Answer::kNo);
    EXPECT_TRUE(frame_->close());
}

// A document is modified when the bytes it would write differ from its file's, not when a
// page merely says that something changed: the Setting page rewrites its snapped texts when it
// is entered again, and a value typed and typed back leaves the file as it was.
TEST_F(DocumentTest, ADocumentThatHoldsItsFileIsNotModified) {
    const struct {
        const char* file;
        bool modified;
    } cases[] = {
        {"mzr-a01.mzr", false},
        {"mzr-b01.mzr", false},
        {"mzr-c01.mzr", false},
        {"mzr-d01.mzr", false},
        {"mzr-e01.mzr", false},
        {"mzr-f01.mzr", false},
        {"mzr-hg01.mzr", false},
        {"mzr-ab02.mzr", false},
        {"mzr-f02.mzr", false},
        {"mzr-ab01.mzr", false},
        {"mzr-cd01.mzr", false},
        {"mzr-jd01.mzr", false},
        {"mzr-acd01.mzr", false},
        {"mzr-cde01.mzr", false},
        {"mzr-p01.mzr", false},
        {"mzr-th.mzr", false},
        // The report's length in a longer prefix than needed, and a file of the layout before
        // MZR-HG01 kept its mode: the document writes other bytes for the same content.
        {"mzr-a01-prefix32.mzr", false},
        {"mzr-hg01-without-mode.mzr", false},
        // The file's Inst. OVGR pickup 155.5 V is off its 1 V step: entered again, the page
        // shows it snapped to 155, which a save or a download takes. That is a change.
        {"mzr-aef01.mzr", true},
    };
    for (const auto& c : cases) {
        ui_.QueueAnswer(Answer::kNo);
        Open(CorpusPath(c.file));
        ASSERT_NE(View(), nullptr) << c.file;
        EXPECT_FALSE(doc_->IsModified()) << c.file;
        View()->sheet()->setCurrentIndex(1);
        View()->sheet()->setCurrentIndex(0);
        EXPECT_EQ(doc_->IsModified(), c.modified) << c.file;
    }

    // Back on MZR-A01's file: New asks nothing after the Status page was visited.
    Open(CorpusPath("mzr-a01.mzr"));
    View()->sheet()->setCurrentIndex(1);
    View()->sheet()->setCurrentIndex(0);
    ui_.Clear();
    SelectModel(5);
    EXPECT_TRUE(ui_.questions().empty());
    EXPECT_EQ(View()->model().type, 5);

    // A value typed is a change; typed back, it is none, and neither is a field that reads
    // again as the file holds it.
    Open(CorpusPath("mzr-a01.mzr"));
    Type("tocrPickup", QStringLiteral("7.3"));
    EXPECT_TRUE(doc_->IsModified());
    Type("tocrPickup", QStringLiteral("6.5"));
    EXPECT_FALSE(doc_->IsModified());
    Type("tocrPickup", QStringLiteral("6.50"));
    EXPECT_FALSE(doc_->IsModified()) << "6.50 reads as the 6.5 the file holds";
    // A field that does not read cannot be the file's.
    Type("tocrPickup", QStringLiteral("x"));
    EXPECT_TRUE(doc_->IsModified());
    Type("tocrPickup", QStringLiteral("6.5"));
    EXPECT_FALSE(doc_->IsModified());

    // The report text counts as well.
    View()->sheet()->setCurrentIndex(2);
    View()->reportPage()->editor()->setPlainText(QStringLiteral("another text"));
    EXPECT_TRUE(doc_->IsModified());

    // After a save the saved bytes are the measure.
    saveAnswer_ = folder_.filePath(QStringLiteral("saved.mzr"));
    frame_->action(C::kSaveAs)->trigger();
    EXPECT_FALSE(doc_->IsModified());
    View()->sheet()->setCurrentIndex(0);
    Type("tocrPickup", QStringLiteral("7.3"));
    EXPECT_TRUE(doc_->IsModified());
    Type("tocrPickup", QStringLiteral("6.5"));
    EXPECT_FALSE(doc_->IsModified());

    // A new document has no file to equal: every change counts, as before.
    SelectModel(1);
    Type("tocrPickup", QStringLiteral("5.0"));
    EXPECT_TRUE(doc_->IsModified());
}

// The Setting page's changes undo and redo one step at a time, and "Revert to saved file"
// puts the file's settings and report back as one step; whether the document is modified is
// still its bytes against the file's, so undoing back to the file leaves it unmodified.
TEST_F(DocumentTest, UndoRedoAndRevertToTheSavedFile) {
    const auto enabled = [this](C id) {
        frame_->UpdateCommandUi();
        return frame_->action(id)->isEnabled();
    };
    Open(CopyOf("mzr-a01.mzr", QStringLiteral("plant.mzr")));
    QUndoStack& stack = *Setting().undoStack();
    EXPECT_EQ(stack.count(), 0) << "the file's settings are no step";
    EXPECT_FALSE(enabled(C::kUndo));
    EXPECT_TRUE(enabled(C::kRevertToSaved));
    EXPECT_FALSE(enabled(C::kRevertToRelay)) << "no relay read yet";

    Type("tocrPickup", QStringLiteral("7.37"));
    QTest::keyClick(Edit("tocrPickup"), Qt::Key_Return);
    auto* curve = Setting().findChild<QComboBox*>(QStringLiteral("tocrCurve"));
    curve->setCurrentIndex(0);
    emit curve->activated(0);
    EXPECT_EQ(stack.count(), 2);
    EXPECT_TRUE(doc_->IsModified());
    EXPECT_FALSE(Edit("tocrPickup")->isEnabled()) << "curve OFF";

    frame_->action(C::kUndo)->trigger();
    EXPECT_EQ(curve->currentIndex(), 2);
    EXPECT_TRUE(Edit("tocrPickup")->isEnabled());
    EXPECT_EQ(Edit("tocrPickup")->text(), "7.3");
    frame_->action(C::kUndo)->trigger();
    EXPECT_EQ(Edit("tocrPickup")->text(), "6.5");
    EXPECT_FALSE(doc_->IsModified()) << "back at the file's bytes";
    EXPECT_TRUE(stack.isClean());
    EXPECT_FALSE(enabled(C::kUndo));
    EXPECT_TRUE(enabled(C::kRedo));
    frame_->action(C::kRedo)->trigger();
    EXPECT_EQ(Edit("tocrPickup")->text(), "7.3");
    EXPECT_TRUE(doc_->IsModified());

    // A value typed back by hand is no change either, whatever the stack says.
    Type("tocrPickup", QStringLiteral("6.5"));
    QTest::keyClick(Edit("tocrPickup"), Qt::Key_Return);
    EXPECT_FALSE(stack.isClean());
    EXPECT_FALSE(doc_->IsModified());

    // The report text changed and a value typed without leaving the edit: one revert takes
    // both back, and its undo brings both again.
    Type("tocrPickup", QStringLiteral("8.1"));
    View()->reportPage()->editor()->setPlainText(QStringLiteral("another text"));
    const int steps = stack.count();
    frame_->action(C::kRevertToSaved)->trigger();
    EXPECT_EQ(Edit("tocrPickup")->text(), "6.5");
    EXPECT_EQ(View()->reportPage()->text(), QStringLiteral("MZR-A01 feeder 3\n각도 30˚\n"));
    EXPECT_FALSE(doc_->IsModified());
    EXPECT_EQ(stack.count(), steps + 2) << "the typing, then the revert";
    frame_->action(C::kUndo)->trigger();
    EXPECT_EQ(Edit("tocrPickup")->text(), "8.1");
    EXPECT_EQ(View()->reportPage()->text(), QStringLiteral("another text"));
    EXPECT_TRUE(doc_->IsModified());

    // Saved, the new file is what a revert goes back to, and the stack is clean there.
    saveAnswer_ = folder_.filePath(QStringLiteral("saved.mzr"));
    frame_->action(C::kSaveAs)->trigger();
    EXPECT_TRUE(stack.isClean());
    Type("tocrPickup", QStringLiteral("9.9"));
    QTest::keyClick(Edit("tocrPickup"), Qt::Key_Return);
    frame_->action(C::kRevertToSaved)->trigger();
    EXPECT_EQ(Edit("tocrPickup")->text(), "8.1");
    EXPECT_FALSE(doc_->IsModified());

    // Only on the Setting page, and a new document has no file to go back to.
    View()->sheet()->setCurrentIndex(1);
    EXPECT_FALSE(enabled(C::kUndo));
    EXPECT_FALSE(enabled(C::kRevertToSaved));
    View()->sheet()->setCurrentIndex(0);
    ui_.QueueAnswer(Answer::kNo);
    SelectModel(1);
    EXPECT_FALSE(enabled(C::kRevertToSaved));
    EXPECT_FALSE(enabled(C::kUndo)) << "a new page, a new stack";
}

TEST_F(DocumentTest, ACancelledNewRestoresTheSavedTitle) {
    // Opened at start-up: the file's title is the one to return to.
    ASSERT_TRUE(doc_->OnOpenDocument(CorpusPath("mzr-a01.mzr"), true));
    EXPECT_EQ(frame_->documentTitle(), "mzr-a01.mzr");
    selectType_ = 0;
    frame_->action(C::kRelaySelect)->trigger();
    EXPECT_EQ(frame_->documentTitle(), "mzr-a01.mzr");
    EXPECT_EQ(View()->model().type, 1) << "the view and its settings stay";
    EXPECT_EQ(Edit("phaseCtRatio")->text(), "400");

    // Opened through the menu: a model that keeps the title takes the file's as the one to
    // restore; a model that restores the saved title leaves the one of the last selection,
    // here none yet.
    const QString p01 = folder_.filePath(QStringLiteral("p01.mzr"));
    const models::ModelDescription& p01Model = models::MzrP01Description();
    QString error;
    ASSERT_TRUE(platform::SaveFileAtomically(
        p01, doc::WriteSettingsFile(p01Model, pages::SettingsRecord::Initial(p01Model), ""),
        error));
    const struct {
        QString path;
        const char* restored;
    } cases[] = {{CorpusPath("mzr-a01.mzr"), "mzr-a01.mzr"}, {p01, "Untitled"}};
    for (const auto& c : cases) {
        DocumentTest::TearDown();
        DocumentTest::SetUp();
        Open(c.path);
        EXPECT_EQ(frame_->documentTitle(), QFileInfo(c.path).fileName());
        selectType_ = 0;
        frame_->action(C::kRelaySelect)->trigger();
        EXPECT_EQ(frame_->documentTitle(), c.restored) << c.path.toStdString();
    }

    // A chosen model titles the window by its name.
    SelectModel(5);
    EXPECT_EQ(frame_->documentTitle(), "MZR-E01");
}

TEST_F(DocumentTest, RecentFilesKeepTheLastFourAndADroppedFileOpens) {
    QStringList paths;
    for (int i = 1; i <= 5; ++i) {
        paths.append(CopyOf("mzr-a01.mzr", QStringLiteral("plant%1.mzr").arg(i)));
        Open(paths.back());
    }
    const QStringList newestFirst = {paths[4], paths[3], paths[2], paths[1]};
    EXPECT_EQ(doc_->recentFiles().paths(), newestFirst);
    ASSERT_EQ(frame_->chrome().recentFileActions().size(), 4);
    EXPECT_EQ(frame_->chrome().recentFileActions()[1]->text(),
              QStringLiteral("&2 ") + QDir::toNativeSeparators(paths[3]));
    EXPECT_TRUE(frame_->action(C::kRecentFile)->isVisible() == false);
    // Kept in the framework profile: a later window shows them again.
    EXPECT_EQ(RecentFileList().paths(), newestFirst);

    // Choosing one opens it; one that has gone shows its failure and leaves the list.
    frame_->chrome().recentFileActions()[3]->trigger();
    EXPECT_EQ(doc_->pathName(), paths[1]);
    EXPECT_EQ(doc_->recentFiles().paths().front(), paths[1]);
    ASSERT_TRUE(QFile::remove(paths[2]));
    frame_->chrome()
        .recentFileActions()[3]
        ->trigger();  // plant3.mzr, last after the reordering above
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_FALSE(doc_->recentFiles().paths().contains(paths[2]));

    // A file dropped on the window opens as Open opens it.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(CorpusPath("mzr-a01-prefix64.mzr"))});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    frame_->dropEvent(&drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(doc_->pathName(), CorpusPath("mzr-a01-prefix64.mzr"));
    EXPECT_EQ(View()->reportPage()->text(), "abc");
}

// Opened and saved unchanged, a report text that is not valid CP949 keeps its bytes; a FIFO
// neither opens (at once, with what it is) nor is replaced by a save.
TEST_F(DocumentTest, OddFilesAreRefusedAndAnOddReportKeepsItsBytes) {
    const QString path = CopyOf("mzr-a01-report-not-cp949.mzr", QStringLiteral("odd.mzr"));
    Open(path);
    frame_->action(C::kSave)->trigger();
    EXPECT_TRUE(ui_.messages().empty());
    EXPECT_EQ(Bytes(path), Bytes(CorpusPath("mzr-a01-report-not-cp949.mzr")));

    const std::string fifo = platform::FileNameToBytes(folder_.filePath(QStringLiteral("fifo")));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_TRUE(test::EndsWithoutAWriter(fifo, [&] { Open(QString::fromStdString(fifo)); }));
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].text, "Failed to open document.");
    EXPECT_EQ(ui_.messages()[0].detail,
              "cannot read " + fifo + ": it is a FIFO, not a regular file");
    EXPECT_EQ(doc_->pathName(), path);

    ui_.Clear();
    Type("tocrPickup", QStringLiteral("7.3"));
    saveAnswer_ = QString::fromStdString(fifo);
    frame_->action(C::kSaveAs)->trigger();
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].text, "Failed to save document.");
    EXPECT_EQ(ui_.messages()[0].detail,
              "cannot write " + fifo + ": it is a FIFO, not a regular file");
    EXPECT_TRUE(doc_->IsModified());
    EXPECT_EQ(doc_->pathName(), path);
}

// The report save on a full disk says why and keeps the old report.
TEST_F(DocumentTest, AReportSaveOnAFullDiskKeepsTheOldReport) {
    const test::FullFileSystem full;
    if (!full.Available()) {
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    }
    const QString report = QString::fromStdString(full.PathOf("report.txt"));
    {
        QFile file(report);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("an old report\r\n");
    }
    full.Fill();
    SelectModel(1);
    View()->sheet()->setCurrentIndex(2);
    frame_->SetSaveFileChooser(
        [&](const QString&, const QString&, const QString&) { return report; });
    frame_->action(C::kReportSave)->trigger();
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].text, "Report file could not be saved!   ");
    EXPECT_EQ(ui_.messages()[0].detail,
              "cannot write " + report.toStdString() + ": No space left on device");
    EXPECT_EQ(Bytes(report), QByteArray("an old report\r\n"));
}

// A file whose name is not UTF-8, dropped on the window (its address carries the bytes
// percent-encoded), opens and saves under that very name.
TEST_F(DocumentTest, ADroppedFileWhoseNameIsNotUtf8OpensAndSaves) {
    const std::string name = platform::FileNameToBytes(folder_.path()) + "/plant\xFF.mzr";
    ASSERT_TRUE(QFile::copy(CorpusPath("mzr-a01.mzr"), folder_.filePath(QStringLiteral("a.mzr"))));
    ASSERT_EQ(::rename(platform::FileNameToBytes(folder_.filePath(QStringLiteral("a.mzr"))).c_str(),
                       name.c_str()),
              0);
    ASSERT_EQ(::chmod(name.c_str(), 0600), 0);
    QMimeData mime;
    mime.setUrls(
        {QUrl(QStringLiteral("file://") + folder_.path() + QStringLiteral("/plant%FF.mzr"))});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    frame_->dropEvent(&drop);
    ASSERT_TRUE(ui_.messages().empty()) << ui_.messages()[0].detail;
    EXPECT_EQ(frame_->session().relayType(), 1);
    Type("tocrPickup", QStringLiteral("7.3"));
    frame_->action(C::kSave)->trigger();
    EXPECT_TRUE(ui_.messages().empty());
    std::string error;
    const auto saved = platform::LoadSettingsDocument(name, error);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(saved->record.Real(*A01().FindField("tocrPickup")), 7.3);
}

// The report header beside the file: read at open into the Report page's report, written
// beside the file at once when edited, beside the new file at Save As, gone with a new
// document; one that does not read is said on the page, not in a box.
TEST_F(DocumentTest, TheReportHeaderIsKeptBesideTheFile) {
    const QString path = CopyOf("mzr-a01.mzr", QStringLiteral("feeder 1.mzr"));
    const auto write = [](const QString& file, const QByteArray& text) {
        QFile header(file);
        ASSERT_TRUE(header.open(QIODevice::WriteOnly));
        header.write(text);
    };
    write(path + QStringLiteral(".header"), "substation = North 154 kV\nengineer = 김철수\n");
    Open(path);
    ASSERT_NE(View(), nullptr);
    View()->sheet()->setCurrentIndex(2);
    CReportPage& report = *View()->reportPage();
    EXPECT_TRUE(report.text().contains(QStringLiteral("     Substation   : North 154 kV\n")))
        << report.text().toStdString();
    EXPECT_TRUE(report.text().contains(QStringLiteral("     Engineer     : 김철수\n")));

    report.outputBar()->SetHeaderDialogRunner([](ReportHeaderDialog& dialog) {
        EXPECT_EQ(dialog.substationEdit()->text(), QStringLiteral("North 154 kV"));
        dialog.bayEdit()->setText(QStringLiteral("  Feeder 1 "));
        dialog.signaturesEdit()->setPlainText(QStringLiteral("Tested by\n\n  Witnessed by\n"));
        return true;
    });
    report.outputBar()->OnEditHeader();
    EXPECT_TRUE(ui_.messages().empty());
    EXPECT_TRUE(report.text().contains(QStringLiteral("     Bay          : Feeder 1\n")))
        << report.text().toStdString();
    EXPECT_TRUE(report.text().contains(QStringLiteral(" 5. Signatures  \n")));
    EXPECT_TRUE(report.text().contains(QStringLiteral("     Witnessed by : ___")));
    const QByteArray written = Bytes(path + QStringLiteral(".header"));
    EXPECT_TRUE(written.contains("bay = Feeder 1\n")) << written.toStdString();
    EXPECT_TRUE(written.contains("signature = Tested by\nsignature = Witnessed by\n"));
    EXPECT_TRUE(written.contains("engineer = 김철수\n"));

    // Save As puts the header beside the new file; the first file keeps its own.
    saveAnswer_ = folder_.filePath(QStringLiteral("feeder 1 copy.mzr"));
    frame_->action(C::kSaveAs)->trigger();
    const QByteArray copied = Bytes(saveAnswer_ + QStringLiteral(".header"));
    EXPECT_TRUE(copied.startsWith("# Report header of feeder 1 copy.mzr\n"))
        << copied.toStdString();
    EXPECT_EQ(copied.mid(copied.indexOf('\n')), written.mid(written.indexOf('\n')));

    // A new document starts without one.
    SelectModel(1);
    View()->sheet()->setCurrentIndex(2);
    EXPECT_FALSE(View()->reportPage()->text().contains(QStringLiteral("Substation")));

    // A header that does not read: the file opens, without a box, and the page says why.
    const QString broken = CopyOf("mzr-a01.mzr", QStringLiteral("feeder 2.mzr"));
    write(broken + QStringLiteral(".header"), "bays = 2\n");
    Open(broken);
    View()->sheet()->setCurrentIndex(2);
    EXPECT_TRUE(ui_.messages().empty());
    const QLabel* problem = View()->reportPage()->outputBar()->headerProblemLabel();
    EXPECT_FALSE(problem->isHidden());
    EXPECT_TRUE(problem->text().contains(QStringLiteral("feeder 2.mzr.header:1: unknown key")))
        << problem->text().toStdString();
    EXPECT_FALSE(View()->reportPage()->text().contains(QStringLiteral("Substation")));
    // Saving the file leaves that header as it was written, for its writer to mend.
    View()->reportPage()->editor()->appendPlainText(QStringLiteral("checked"));
    frame_->action(C::kSave)->trigger();
    EXPECT_TRUE(ui_.messages().empty());
    EXPECT_TRUE(Bytes(broken).contains("checked")) << "the file was saved";
    EXPECT_EQ(Bytes(broken + QStringLiteral(".header")), QByteArray("bays = 2\n"));
}

}  // namespace
}  // namespace mzr::gui
