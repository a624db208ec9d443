/*
 * Plays the relay, the user and the clock against a settings transaction and checks each frame
 * sent, box shown and resource released. A transaction opens with a device check; a matching reply
 * leads to the upload request, or for a download to a question and then the write of the encoded
 * block. A guard timer watches each request, re-sends it up to a limit and then gives up. The
 * caller holds the input lock before starting, and the transaction releases it at its end. Time
 * moves only through the manual clock, so tests can look one millisecond before and exactly at a
 * deadline.
 */
#include "pages/setting_transaction.h"
#include "app/stored_address_source.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "runtime/manual_timers.h"
#include "store/memory_store.h"
#include "store/registry_keys.h"
#include "transaction_fakes.h"
#include "ui/scripted_user_interface.h"

namespace mzr::pages {
namespace {

using comm::Frame;
using test::DeviceCheckReply;
using test::EchoOf;
using test::ExceptionReply;
using test::RegisterReply;
using OutcomeRecorder = test::OutcomeRecorder;
using ui::MessageIcon;

using Tx = SettingTransaction;

// MZR-A01: 26 registers, the model string over 7 device-check registers.
constexpr std::uint16_t kRegisters = 26;

// Stands in for the page at both ends of a transfer: it supplies a fixed block for a download and
// records what an upload delivers. The public fields are what tests read back or set beforehand to
// steer the result.
class FakeSettingPage : public SettingPageHooks {
  public:
    const DeviceIdentitySpec& Identity() const override { return identity_; }
    std::uint16_t RegisterCount() const override { return kRegisters; }
    void OnDeviceIdentified(const std::string& model, const std::string& version) override {
        identified.push_back(model + " " + version);
    }
    std::vector<std::uint16_t> EncodeSettings() override {
        // Counted so that a test can tell a block encoded twice from one that was merely sent
        // twice by a re-send.
        ++encodes;
        // Word k = 0x0100 + k: every word distinct, so a shifted or dropped word shows.
        std::vector<std::uint16_t> words;
        for (std::uint16_t k = 0; k < kRegisters; ++k) {
            words.push_back(static_cast<std::uint16_t>(0x0100 + k));
        }
        return words;
    }
    UploadApplied ApplyUpload(const comm::ReplyView& reply) override {
        std::vector<std::uint16_t> registers;
        for (std::size_t k = 0; k < reply.RegisterCount(); ++k) {
            registers.push_back(reply.Register(k));
        }
        // Recorded before the result is chosen, so a refused or kept upload also appears in
        // uploads; an empty list means the page was never offered the reply.
        uploads.push_back(registers);
        // A refusal text wins over keep when both are set.
        if (refusal) {
            return {UploadResult::kRefused, *refusal};
        }
        return {keep ? UploadResult::kKept : UploadResult::kTaken, {}};
    }

    std::vector<std::string> identified;
    int encodes = 0;
    std::vector<std::vector<std::uint16_t>> uploads;
    std::optional<std::string> refusal;
    // The registers lie outside the form's ranges and the user keeps the page's values.
    bool keep = false;

  private:
    DeviceIdentitySpec identity_{{"MZR-A01"}, 7};
};

// Request frames worked out by hand (CRC-16/Modbus, low byte first) for slave 1.
const Frame kDeviceCheck1 = {0x01, 0x03, 0x00, 0x00, 0x00, 0x14, 0x45, 0xC5};
// The same request as for slave 1 with another address byte; the CRC covers that byte, so the
// ending changes from 45 C5 to 45 A3.
const Frame kDeviceCheck7 = {0x07, 0x03, 0x00, 0x00, 0x00, 0x14, 0x45, 0xA3};
// Function 4, start 04B0 = 1200, count 001A = 26 registers, then the CRC.
const Frame kUpload1 = {0x01, 0x04, 0x04, 0xB0, 0x00, 0x1A, 0x71, 0x16};
// 01 10 | 0FA0 = 4000 | 001A = 26 registers | 34 = 52 bytes | 0100 0101 ... 0119 | CRC
const Frame kDownload1 = {
    0x01, 0x10, 0x0F, 0xA0, 0x00, 0x1A, 0x34, 0x01, 0x00, 0x01, 0x01, 0x01, 0x02, 0x01, 0x03, 0x01,
    0x04, 0x01, 0x05, 0x01, 0x06, 0x01, 0x07, 0x01, 0x08, 0x01, 0x09, 0x01, 0x0A, 0x01, 0x0B, 0x01,
    0x0C, 0x01, 0x0D, 0x01, 0x0E, 0x01, 0x0F, 0x01, 0x10, 0x01, 0x11, 0x01, 0x12, 0x01, 0x13, 0x01,
    0x14, 0x01, 0x15, 0x01, 0x16, 0x01, 0x17, 0x01, 0x18, 0x01, 0x19, 0x55, 0x64};

// Holds one complete transaction with its fakes. Tests that loop over cases needing a clock at
// zero build a CaseLine and a transaction of their own instead of using tx.
class SettingTransactionTest : public ::testing::Test {
  protected:
    // As the main window does: take the lock, then start.
    void Start(SettingOperation operation) {
        // The transaction releases the lock but the tests take it, so a test that calls
        // StartTransaction directly and checks the lock has to acquire it first.
        lock.Acquire();
        ASSERT_TRUE(tx.StartTransaction(operation));
    }
    void Reply(const Frame& frame) { tx.OnFrame(frame); }
    // Started, identified and (for a download) confirmed: the download or upload is out.
    void StartThroughDeviceCheck(SettingOperation operation) {
        // Queued before the start because the question is asked inside the handling of the
        // device-check reply. An upload asks nothing and leaves the answer unused.
        ui.QueueAnswer(true);
        Start(operation);
        Reply(DeviceCheckReply("MZR-A01"));
    }
    void ExpectOnlyMessage(std::string_view text, std::string_view caption, MessageIcon icon) {
        // The assertion guards the indexing below. It also counts messages from earlier in the
        // test, so a test that calls this again must clear the user interface in between.
        ASSERT_EQ(ui.messages().size(), 1U);
        EXPECT_EQ(ui.messages()[0].text, text);
        EXPECT_EQ(ui.messages()[0].caption, caption);
        EXPECT_EQ(ui.messages()[0].icon, icon);
    }

    // The order of these members matters: C++ constructs them as declared, and the timers and link
    // need the clock, the session needs the link, and tx needs nearly all of them. Moving tx up
    // would hand it objects that are not constructed yet.
    ManualClock clock;
    ManualTimers timers{clock};
    test::FakeLink link{clock};
    comm::CommSession shared{link};
    store::MemoryStore store;
    app::StoredAddressSource storedAddress{store};
    ui::ScriptedUserInterface ui;
    test::FakeInputLock lock;
    FakeSettingPage page;
    bool autoDownload = false;
    std::vector<int> exitCodes;
    // The first callback reads autoDownload at the moment it is called, so a test can switch the
    // mode after tx has been built. The second collects exit codes instead of ending the test
    // program.
    SettingTransaction tx{TransactionContext{shared, storedAddress, ui, lock}, timers, page,
                          AutoDownload{[this] { return autoDownload; },
                                       [this](int code) { exitCodes.push_back(code); }}};
};

// Follows a download from start to echo, with the state checked at each stage: check out, write
// out, finished.
TEST_F(SettingTransactionTest, DownloadChecksTheDeviceAsksAndWritesTheEncodedBlock) {
    Start(Tx::OP_DOWNLOAD);
    EXPECT_EQ(link.Frames(), std::vector<Frame>{kDeviceCheck1}) << "slave address 1 by default";
    // The pending operation names the request now on the line, not the one the user asked for; it
    // becomes OP_DOWNLOAD only once the write is out.
    EXPECT_EQ(tx.pendingOperation(), Tx::OP_DEVICE_CHECK);
    EXPECT_TRUE(tx.IsBusy());
    EXPECT_EQ(timers.PeriodMs(Tx::TIMER_DEVICE_CHECK), 1000);

    // The answer has to be waiting before the reply is delivered, since the question, the encoding
    // and the write all happen within that one OnFrame call.
    ui.QueueAnswer(true);
    Reply(DeviceCheckReply("MZR-A01", 7, "2.10"));
    EXPECT_EQ(page.identified, std::vector<std::string>{"MZR-A01 2.10"});
    ASSERT_EQ(ui.questions().size(), 1U);
    EXPECT_EQ(ui.questions()[0].text, "정정치를 변경하시겠습니까?");
    EXPECT_EQ(ui.questions()[0].caption, "DOWNLOAD");
    EXPECT_EQ(link.Frames(), (std::vector<Frame>{kDeviceCheck1, kDownload1}));
    EXPECT_EQ(tx.downloadRegisters().size(), kRegisters);
    EXPECT_EQ(tx.pendingOperation(), Tx::OP_DOWNLOAD);
    EXPECT_TRUE(tx.IsBusy());
    EXPECT_TRUE(lock.held) << "the lock lasts until the download's reply";
    // Each step has its own timer. If the check's timer stayed armed after its reply, it would go
    // on acting for a request already answered.
    EXPECT_FALSE(timers.IsArmed(Tx::TIMER_DEVICE_CHECK));
    EXPECT_EQ(timers.PeriodMs(Tx::TIMER_DOWNLOAD), 3000);

    Reply(EchoOf(kDownload1));
    ExpectOnlyMessage("Download Success!   ", "Success", MessageIcon::kExclamation);
    EXPECT_FALSE(tx.IsBusy());
    EXPECT_FALSE(lock.held);
    EXPECT_FALSE(timers.IsArmed(Tx::TIMER_DOWNLOAD));
    EXPECT_EQ(tx.pendingOperation(), Tx::OP_DOWNLOAD) << "kept until the page is left";
    // With autoDownload off, even a successful download must not ask the program to quit.
    EXPECT_TRUE(exitCodes.empty());
}

TEST_F(SettingTransactionTest, UploadReadsTheBlockIntoThePageWithoutAMessage) {
    Start(Tx::OP_UPLOAD);
    Reply(DeviceCheckReply("MZR-A01"));
    EXPECT_TRUE(ui.questions().empty()) << "only a download asks";
    EXPECT_EQ(link.Frames(), (std::vector<Frame>{kDeviceCheck1, kUpload1}));
    EXPECT_EQ(timers.PeriodMs(Tx::TIMER_UPLOAD), 1500);

    std::vector<std::uint16_t> registers(kRegisters);
    // The first and last words are marked and the rest are zero, so a block read one register off
    // shows at either end. Swapped bytes would turn 1234 into 3412.
    registers[0] = 0xFFFF;  // unsigned, high byte first
    registers[25] = 0x1234;
    Reply(RegisterReply(4, registers));
    EXPECT_EQ(page.uploads, std::vector<std::vector<std::uint16_t>>{registers});
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_FALSE(tx.IsBusy());
    EXPECT_FALSE(lock.held);
    EXPECT_FALSE(timers.IsArmed(Tx::TIMER_UPLOAD));
    EXPECT_EQ(tx.pendingOperation(), Tx::OP_UPLOAD);
}

// Without replies each request goes out 1 + limit times, unchanged, and the give-up comes
// one period after the last re-send.
TEST_F(SettingTransactionTest, UnansweredRequestsAreResentUpToTheirLimitThenGiveUpOnce) {
    // Each case gives the full send schedule of one request. The request is held by reference,
    // which works because the frames are constants at namespace scope and outlive the cases.
    struct Case {
        const char* name;
        SettingOperation operation;
        bool answerDeviceCheck;
        const Frame& request;
        std::vector<std::int64_t> sendTimesMs;
        std::int64_t giveUpMs;
        std::string_view message;
    };
    // The give-up time is the last send plus one period: 3000 + 1000 = 4000 for the check, 3000 +
    // 3000 = 6000 for the download, 4500 + 1500 = 6000 for the upload.
    const Case cases[] = {
        {"device check",
         Tx::OP_UPLOAD,
         false,
         kDeviceCheck1,
         {0, 1000, 2000, 3000},
         4000,
         "Communication failure!   "},
        {"download", Tx::OP_DOWNLOAD, true, kDownload1, {0, 3000}, 6000, "Download failure!   "},
        {"upload",
         Tx::OP_UPLOAD,
         true,
         kUpload1,
         {0, 1500, 3000, 4500},
         6000,
         "Upload failure!   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh line for each case starts the clock at zero and leaves no timer, message or
        // frame from the case before.
        test::CaseLine<> line;
        SettingTransaction t{TransactionContext{line.session, storedAddress, line.ui, line.lock},
                             line.timers, page, AutoDownload{}};
        line.ui.QueueAnswer(true);
        line.lock.Acquire();
        t.StartTransaction(c.operation);
        if (c.answerDeviceCheck) {
            t.OnFrame(DeviceCheckReply("MZR-A01"));
            // Drops the device check so that only the request under test is compared. The clock
            // has not moved since the start, so its send times still begin at 0.
            line.link.sent.erase(line.link.sent.begin());
        }
        // Stops one millisecond short of the deadline: silence here and a message after one more
        // millisecond pin the give-up to its exact time.
        line.timers.AdvanceMs(c.giveUpMs - 1);
        EXPECT_TRUE(line.ui.messages().empty());
        line.timers.AdvanceMs(1);
        ASSERT_EQ(line.ui.messages().size(), 1U);
        EXPECT_EQ(line.ui.messages()[0].text, c.message);
        EXPECT_EQ(line.ui.messages()[0].caption, "Fail");
        EXPECT_EQ(line.ui.messages()[0].icon, MessageIcon::kExclamation);
        EXPECT_EQ(line.link.SendTimesMs(), c.sendTimesMs);
        for (const Frame& f : line.link.Frames()) {
            EXPECT_EQ(f, c.request);
        }
        EXPECT_EQ(line.session.commBusy, 0);
        // The count goes back to zero at the give-up, so the next transaction has its full number
        // of re-sends.
        EXPECT_EQ(t.retryCount(), 0);
        EXPECT_FALSE(line.lock.held);
        // Far longer than any of the periods, so a timer left armed would show itself as another
        // frame or message.
        line.timers.AdvanceMs(20000);
        EXPECT_EQ(line.ui.messages().size(), 1U) << "the give-up is reported once";
        EXPECT_EQ(line.link.sent.size(), c.sendTimesMs.size()) << "nothing more is sent";
    }
}

// The re-sends used up by the device check must not shorten those of the upload.
TEST_F(SettingTransactionTest, TheDeviceCheckReplyResetsTheCountForTheUploadThatFollows) {
    Start(Tx::OP_UPLOAD);
    timers.AdvanceMs(2000);  // two re-sends of the device check
    EXPECT_EQ(tx.retryCount(), 2);
    link.sent.clear();
    Reply(DeviceCheckReply("MZR-A01"));
    EXPECT_EQ(tx.retryCount(), 0);
    // Four upload periods of 1500 ms: sends at 0, 1500, 3000 and 4500 after the check's reply,
    // then the give-up at 6000. A count carried over at 2 would have ended this with fewer than
    // four frames.
    timers.AdvanceMs(6000);
    EXPECT_EQ(link.Frames(), std::vector<Frame>(4, kUpload1));
    ExpectOnlyMessage("Upload failure!   ", "Fail", MessageIcon::kExclamation);
}

// All three cases run on the same tx, so each also shows that the one before left it ready to
// start again.
TEST_F(SettingTransactionTest, DownloadRepliesAreWordedByFunctionAndExceptionCode) {
    struct Case {
        Frame reply;
        std::string_view text;
        std::string_view caption;
        MessageIcon icon;
    };
    // Only the busy exception has its code and meaning in the text here; code 2 gets the bare
    // error line. An echo counts as success, though its box has the exclamation icon.
    const Case cases[] = {
        {EchoOf(kDownload1), "Download Success!   ", "Success", MessageIcon::kExclamation},
        {ExceptionReply(16, 6), "Communication error!\n\n06 : Slave device busy   ", "Error",
         MessageIcon::kStop},
        {ExceptionReply(16, 2), "Communication error!   ", "Error", MessageIcon::kStop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.reply));
        ui.Clear();
        StartThroughDeviceCheck(Tx::OP_DOWNLOAD);
        Reply(c.reply);
        ExpectOnlyMessage(c.text, c.caption, c.icon);
        EXPECT_FALSE(tx.IsBusy());
        EXPECT_FALSE(lock.held);
        EXPECT_FALSE(timers.IsArmed(Tx::TIMER_DOWNLOAD));
    }
}

// A relay that answers late answers the request and its re-send each once. The first answer
// is the step's reply; the second starts nothing and ends nothing (no second question, write,
// message or upload) and is traced as a second answer. A frame of no step's shape is traced as
// one that nothing waits for.
TEST_F(SettingTransactionTest, TheAnswerToAReSendIsDroppedOnceItsStepHasItsReply) {
    const Frame check = DeviceCheckReply("MZR-A01");
    const Frame echo = EchoOf(kDownload1);
    const Frame upload = RegisterReply(4, std::vector<std::uint16_t>(kRegisters));
    struct Case {
        const char* name;
        SettingOperation operation;
        bool throughDeviceCheck;
        // Equal to the period of the step under test, so exactly one re-send is out when the first
        // answer arrives.
        std::int64_t resendAfterMs;
        Frame answer;
        std::vector<Frame> sent;
        std::size_t messages;
    };
    const Case cases[] = {
        {"device check",
         Tx::OP_DOWNLOAD,
         false,
         1000,
         check,
         {kDeviceCheck1, kDeviceCheck1, kDownload1},
         0},
        {"download", Tx::OP_DOWNLOAD, true, 3000, echo, {kDeviceCheck1, kDownload1, kDownload1}, 1},
        {"upload", Tx::OP_UPLOAD, true, 1500, upload, {kDeviceCheck1, kUpload1, kUpload1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::CaseLine<> line;
        FakeSettingPage casePage;
        SettingTransaction t{TransactionContext{line.session, storedAddress, line.ui, line.lock},
                             line.timers, casePage, AutoDownload{}};
        // Two answers are queued although one question is expected. If the second reply were taken
        // too, its question would be answered yes and the extra write would show in the sent
        // frames.
        line.ui.QueueAnswer(true);
        line.ui.QueueAnswer(true);
        line.lock.Acquire();
        t.StartTransaction(c.operation);
        if (c.throughDeviceCheck) {
            t.OnFrame(check);
        }
        line.timers.AdvanceMs(c.resendAfterMs);  // the first answer is still on its way
        // The same frame is delivered twice, once for the request and once for its re-send,
        // followed by an exception to function 5, which no step here sends.
        t.OnFrame(c.answer);
        t.OnFrame(c.answer);
        t.OnFrame(ExceptionReply(5, 2));
        EXPECT_EQ(line.link.Frames(), c.sent);
        EXPECT_EQ(line.ui.questions().size(), c.operation == Tx::OP_DOWNLOAD ? 1U : 0U);
        EXPECT_EQ(casePage.identified.size(), 1U);
        EXPECT_EQ(casePage.encodes, c.operation == Tx::OP_DOWNLOAD ? 1 : 0);
        EXPECT_EQ(casePage.uploads.size(), c.answer == upload ? 1U : 0U);
        EXPECT_EQ(line.ui.messages().size(), c.messages);
        // The drops are compared in order and with their reasons: the repeated answer was already
        // answered, the function 5 exception was awaited by nothing. The first answer must not
        // appear here.
        EXPECT_EQ(line.trace.dropped, (std::vector<test::DropTrace::Dropped>{
                                          {c.answer, comm::DropReason::kAlreadyAnswered},
                                          {ExceptionReply(5, 2), comm::DropReason::kNotAwaited}}));
        if (c.throughDeviceCheck) {  // else the download that followed is still out
            line.timers.AdvanceMs(20000);
            EXPECT_EQ(line.link.Frames(), c.sent) << "nothing re-sent after the reply";
            EXPECT_EQ(line.ui.messages().size(), c.messages) << "no give-up after the reply";
        }
    }
}

// The answer to the re-sent device check arrives while the download's question is up, and the
// answer to the re-sent download while "Download Success!" is: one question, one write, one
// message, as the window program must show them for one click.
TEST_F(SettingTransactionTest, AReplyThatComesWhileABoxIsUpIsNotTakenAgain) {
    // This user hands frames to the transaction while a box is open, so OnFrame is entered again
    // before the outer call has returned. The step must therefore count as answered before its box
    // is shown.
    test::ModalUser user;
    SettingTransaction t{TransactionContext{shared, storedAddress, user, lock}, timers, page,
                         AutoDownload{}};
    user.receiver = &t;
    user.script.QueueAnswer(true);
    user.script.QueueAnswer(true);
    // One list of frames for each box in turn: a second check reply during the question, then two
    // more echoes during the success message.
    user.whileUp = {{DeviceCheckReply("MZR-A01")}, {EchoOf(kDownload1), EchoOf(kDownload1)}};
    lock.Acquire();
    t.StartTransaction(Tx::OP_DOWNLOAD);
    timers.AdvanceMs(1000);
    t.OnFrame(DeviceCheckReply("MZR-A01"));
    EXPECT_EQ(user.script.questions().size(), 1U);
    EXPECT_EQ(link.Frames(), (std::vector<Frame>{kDeviceCheck1, kDeviceCheck1, kDownload1}));
    timers.AdvanceMs(3000);
    t.OnFrame(EchoOf(kDownload1));
    EXPECT_EQ(user.script.questions().size(), 1U);
    ASSERT_EQ(user.script.messages().size(), 1U);
    EXPECT_EQ(user.script.messages()[0].text, "Download Success!   ");
    EXPECT_EQ(page.encodes, 1);
    EXPECT_FALSE(t.IsBusy());
    timers.AdvanceMs(20000);
    // Two device checks and two downloads: each request went out once and was re-sent once, before
    // its first answer came.
    EXPECT_EQ(link.sent.size(), 4U) << "the one re-send of the download, nothing after";
}

// Saying no ends the transaction just as a reply would: busy state and lock are released, and
// nothing is encoded.
TEST_F(SettingTransactionTest, ADeclinedDownloadSendsNothingAndALaterCheckReplyIsDropped) {
    Start(Tx::OP_DOWNLOAD);
    ui.QueueAnswer(false);
    Reply(DeviceCheckReply("MZR-A01"));
    EXPECT_EQ(link.Frames(), std::vector<Frame>{kDeviceCheck1});
    EXPECT_EQ(page.encodes, 0);
    // Declining leaves the pending operation at the device check, so that value alone does not
    // mean a check is still awaited.
    EXPECT_EQ(tx.pendingOperation(), Tx::OP_DEVICE_CHECK);
    EXPECT_FALSE(tx.IsBusy());
    EXPECT_FALSE(lock.held);
    EXPECT_TRUE(ui.messages().empty());

    // The user said no: a stray or late check reply does not ask again.
    ui.QueueAnswer(true);
    // The queued yes makes a wrong second question visible as a write as well, not only as a
    // question.
    Reply(DeviceCheckReply("MZR-A01"));
    EXPECT_EQ(ui.questions().size(), 1U);
    EXPECT_EQ(link.Frames(), std::vector<Frame>{kDeviceCheck1});
    EXPECT_EQ(page.encodes, 0);
}

// A give-up ends what the relay is waited for. An echo of the download that comes after it
// still says that the relay took the settings, once; a late upload reply would replace the
// settings the user has had back since "Upload failure!", and is dropped.
TEST_F(SettingTransactionTest, AfterAGiveUpOnlyTheDownloadsEchoIsStillTakenAndOnce) {
    test::DropTrace trace;
    link.SetTrace(&trace, &clock);
    StartThroughDeviceCheck(Tx::OP_DOWNLOAD);
    // Two download periods of 3000 ms: the single re-send, then the give-up.
    timers.AdvanceMs(6000);
    ExpectOnlyMessage("Download failure!   ", "Fail", MessageIcon::kExclamation);
    // The first late echo adds a success message after the failure; the second is dropped, which
    // leaves two messages and one traced drop.
    Reply(EchoOf(kDownload1));
    Reply(EchoOf(kDownload1));
    ASSERT_EQ(ui.messages().size(), 2U);
    EXPECT_EQ(ui.messages()[1].text, "Download Success!   ");
    ASSERT_EQ(trace.dropped.size(), 1U);
    EXPECT_EQ(trace.dropped[0].reason, comm::DropReason::kAlreadyAnswered);

    ui.Clear();
    trace.dropped.clear();
    StartThroughDeviceCheck(Tx::OP_UPLOAD);
    // Four upload periods of 1500 ms, which brings the upload to its give-up.
    timers.AdvanceMs(6000);
    ExpectOnlyMessage("Upload failure!   ", "Fail", MessageIcon::kExclamation);
    const Frame upload = RegisterReply(4, std::vector<std::uint16_t>(kRegisters));
    Reply(upload);
    EXPECT_TRUE(page.uploads.empty());
    EXPECT_EQ(ui.messages().size(), 1U);
    // The reason differs from the second echo above: the upload never had a reply, so its late
    // answer is one that nothing waits for.
    EXPECT_EQ(trace.dropped,
              (std::vector<test::DropTrace::Dropped>{{upload, comm::DropReason::kNotAwaited}}));
}

// A relay that answers the device check only after the give-up (5 s late): the user has seen
// "Communication failure!", so the late reply neither asks for the download nor, in the
// production mode, sends it; the next start works as ever.
TEST_F(SettingTransactionTest, ADeviceCheckReplyAfterTheGiveUpStartsNothing) {
    for (const bool production : {false, true}) {
        SCOPED_TRACE(production ? "production mode" : "asking");
        autoDownload = production;
        link.sent.clear();
        ui.Clear();
        Start(Tx::OP_DOWNLOAD);
        // Four check periods of 1000 ms: the first send, three re-sends and the give-up.
        timers.AdvanceMs(4000);
        ExpectOnlyMessage("Communication failure!   ", "Fail", MessageIcon::kExclamation);
        // A give-up of the check clears the pending operation, unlike a declined question or
        // another model, which leave it at the check.
        EXPECT_EQ(tx.pendingOperation(), Tx::OP_NONE);

        timers.AdvanceMs(1000);
        Reply(DeviceCheckReply("MZR-A01"));
        EXPECT_TRUE(ui.questions().empty());
        EXPECT_EQ(link.Frames(), std::vector<Frame>(4, kDeviceCheck1)) << "no write";
        EXPECT_EQ(page.encodes, 0);
        EXPECT_EQ(ui.messages().size(), 1U);
        EXPECT_TRUE(exitCodes.empty());
        EXPECT_FALSE(tx.IsBusy());
    }
    ui.Clear();
    ui.QueueAnswer(true);
    Start(Tx::OP_DOWNLOAD);
    Reply(DeviceCheckReply("MZR-A01"));
    // Only the last frame is looked at, because the checks of the loop's second pass are still in
    // the link's list.
    EXPECT_EQ(link.Frames().back(), kDownload1);
}

// A reply from another model is a valid answer, so the check ends at once without waiting for the
// timer. The page is not told of the device, and the user is not asked.
TEST_F(SettingTransactionTest, AnotherModelIsRefusedWithThePortLeftOpen) {
    Start(Tx::OP_DOWNLOAD);
    Reply(DeviceCheckReply("MZR-B01"));
    ExpectOnlyMessage("Device type of setting tool and  \n\ndevice not matched!   ", "Fail",
                      MessageIcon::kExclamation);
    EXPECT_TRUE(ui.questions().empty());
    EXPECT_TRUE(page.identified.empty());
    EXPECT_EQ(tx.pendingOperation(), Tx::OP_DEVICE_CHECK);
    EXPECT_FALSE(tx.IsBusy());
    EXPECT_FALSE(lock.held);
    EXPECT_FALSE(timers.IsArmed(Tx::TIMER_DEVICE_CHECK));
    EXPECT_TRUE(link.open);
    EXPECT_EQ(link.sent.size(), 1U);
}

TEST_F(SettingTransactionTest, TheAddressIsReadForEachOpeningRequestButNotForItsResends) {
    store.WriteValue(store::kCommKey, store::kSlaveAddressValue, 7);
    Start(Tx::OP_DOWNLOAD);
    // Changed between the first send and the re-send. The re-send repeats the frame as it was
    // built, so both frames carry 7.
    store.WriteValue(store::kCommKey, store::kSlaveAddressValue, 9);
    timers.AdvanceMs(1000);
    EXPECT_EQ(link.Frames(), (std::vector<Frame>{kDeviceCheck7, kDeviceCheck7}));
    EXPECT_EQ(shared.slaveAddress, 7);

    ui.QueueAnswer(true);
    Reply(DeviceCheckReply("MZR-A01"));
    ASSERT_EQ(link.sent.size(), 3U);
    // The first byte of a Modbus frame is the slave address. The write is a new request and reads
    // the store again, so it goes to 9 although 7 answered the check.
    EXPECT_EQ(link.Last()[0], 9) << "the download opens its own exchange";
    EXPECT_EQ(shared.slaveAddress, 9);
}

// A stored address outside 1..254 (written after Connect checked it) would go out as its low
// byte, 256 to every relay at once: the transaction it would open ends with the refusal that
// Connect gives, and nothing goes out.
TEST_F(SettingTransactionTest, AStoredAddressOutsideItsRangeEndsTheTransactionUnsent) {
    const std::string refusal =
        "Nothing was sent: the stored slave address is 256 (COMM/Slave Address); a slave "
        "address is 1..254. Enter the relay's address under 포트설정 (Port settings).";
    store.WriteValue(store::kCommKey, store::kSlaveAddressValue, 256);
    // Start cannot be used here, since it asserts that the transaction starts. The lock is still
    // taken first, to show that a refused start releases it.
    lock.Acquire();
    EXPECT_FALSE(tx.StartTransaction(Tx::OP_UPLOAD));
    EXPECT_TRUE(link.sent.empty());
    ExpectOnlyMessage(refusal, "Error", MessageIcon::kStop);
    EXPECT_FALSE(tx.IsBusy());
    EXPECT_FALSE(lock.held);
    EXPECT_FALSE(timers.IsArmed(Tx::TIMER_DEVICE_CHECK));
    Reply(DeviceCheckReply("MZR-A01"));
    EXPECT_TRUE(link.sent.empty()) << "a frame that comes now opens nothing";

    // Stored in range again, the next transaction goes out; out of range again between the
    // device check and the download, the download is refused and nothing is written.
    ui.Clear();
    store.WriteValue(store::kCommKey, store::kSlaveAddressValue, 7);
    Start(Tx::OP_DOWNLOAD);
    // Changed while the check is out, so the check goes to 7 and the refusal comes only when the
    // download is about to be built.
    store.WriteValue(store::kCommKey, store::kSlaveAddressValue, 0);
    ui.QueueAnswer(true);
    Reply(DeviceCheckReply("MZR-A01"));
    EXPECT_EQ(link.Frames(), std::vector<Frame>{kDeviceCheck7});
    ASSERT_EQ(ui.messages().size(), 1U);
    EXPECT_NE(ui.messages()[0].text.find("the stored slave address is 0"), std::string::npos)
        << ui.messages()[0].text;
    EXPECT_FALSE(tx.IsBusy());
    EXPECT_FALSE(lock.held);
    EXPECT_FALSE(timers.IsArmed(Tx::TIMER_DOWNLOAD));
    // Longer than the 6 s a download takes to give up, so a timer armed for the unsent write would
    // have acted by now.
    timers.AdvanceMs(10000);
    EXPECT_EQ(link.sent.size(), 1U);
}

TEST_F(SettingTransactionTest, AStartWhileBusyIsRefusedSilently) {
    Start(Tx::OP_UPLOAD);
    // Called without taking the lock again, as it is already held for the upload. The refusal must
    // leave the running upload's request and operation untouched.
    EXPECT_FALSE(tx.StartTransaction(Tx::OP_DOWNLOAD));
    EXPECT_EQ(tx.requestedOperation(), Tx::OP_UPLOAD);
    EXPECT_EQ(link.sent.size(), 1U);
    EXPECT_TRUE(ui.messages().empty());
}

// Leaving the page clears what is pending but does not end the transaction; only the guard timer
// does that.
TEST_F(SettingTransactionTest, LeavingThePageMidDownloadIgnoresTheLateReplyButKeepsTheTimer) {
    StartThroughDeviceCheck(Tx::OP_DOWNLOAD);
    tx.OnKillActive();
    EXPECT_EQ(tx.pendingOperation(), Tx::OP_NONE);
    EXPECT_TRUE(timers.IsArmed(Tx::TIMER_DOWNLOAD));
    Reply(EchoOf(kDownload1));
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_TRUE(tx.IsBusy());
    // With the echo ignored, the timer re-sends at 3000 and gives up at 6000. That give-up is what
    // clears the busy state, so stopping the timer on leaving would keep the transaction busy for
    // good.
    timers.AdvanceMs(6000);
    EXPECT_EQ(link.Frames(), (std::vector<Frame>{kDeviceCheck1, kDownload1, kDownload1}));
    ExpectOnlyMessage("Download failure!   ", "Fail", MessageIcon::kExclamation);
    EXPECT_FALSE(tx.IsBusy());
}

// Frames that do not fit what is pending are no reply: nothing is reset, nothing is shown,
// and the guard timer re-sends and gives up as if the line had been silent.
TEST_F(SettingTransactionTest, FramesThatDoNotFitThePendingRequestCountAsNoReply) {
    struct Case {
        const char* name;
        SettingOperation operation;
        bool throughDeviceCheck;
        Frame frame;
        int timerId;
        std::int64_t periodMs;
        std::int64_t giveUpMs;
        // What remains of the limit after the one re-send made before the frame arrives: 3 - 1 = 2
        // for the check and the upload, 1 - 1 = 0 for the download.
        int resendsLeft;
    };
    const auto checkRegisters = comm::DeviceCheckRegisters("MZR-A01", 7, "1.03");
    const std::vector<std::uint16_t> identity(checkRegisters.begin(), checkRegisters.end());
    // One register fewer than the 20 (0014) that the device check asks for; otherwise the content
    // is a valid identity.
    const std::vector<std::uint16_t> nineteen(identity.begin(), identity.end() - 1);
    // The frames are well formed but wrong in one respect each: the function, the register count
    // or the step they belong to. The last echo names 0019 = 25 registers where 26 were written.
    const Case cases[] = {
        {"check: exception", Tx::OP_UPLOAD, false, ExceptionReply(3, 2), Tx::TIMER_DEVICE_CHECK,
         1000, 4000, 2},
        {"check: 19 registers", Tx::OP_UPLOAD, false, RegisterReply(3, nineteen),
         Tx::TIMER_DEVICE_CHECK, 1000, 4000, 2},
        {"check: function 4", Tx::OP_UPLOAD, false, RegisterReply(4, identity),
         Tx::TIMER_DEVICE_CHECK, 1000, 4000, 2},
        {"upload: 25 registers", Tx::OP_UPLOAD, true,
         RegisterReply(4, std::vector<std::uint16_t>(kRegisters - 1)), Tx::TIMER_UPLOAD, 1500, 6000,
         2},
        {"upload: function 3", Tx::OP_UPLOAD, true,
         RegisterReply(3, std::vector<std::uint16_t>(kRegisters)), Tx::TIMER_UPLOAD, 1500, 6000, 2},
        {"upload: late device check", Tx::OP_UPLOAD, true, DeviceCheckReply("MZR-A01"),
         Tx::TIMER_UPLOAD, 1500, 6000, 2},
        {"download: late device check", Tx::OP_DOWNLOAD, true, DeviceCheckReply("MZR-A01"),
         Tx::TIMER_DOWNLOAD, 3000, 6000, 0},
        {"download: echo of another block", Tx::OP_DOWNLOAD, true,
         test::WithCrc({0x01, 0x10, 0x0F, 0xA0, 0x00, 0x19}), Tx::TIMER_DOWNLOAD, 3000, 6000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::CaseLine<> line;
        FakeSettingPage casePage;
        SettingTransaction t{TransactionContext{line.session, storedAddress, line.ui, line.lock},
                             line.timers, casePage, AutoDownload{}};
        line.ui.QueueAnswer(true);
        line.lock.Acquire();
        t.StartTransaction(c.operation);
        if (c.throughDeviceCheck) {
            t.OnFrame(DeviceCheckReply("MZR-A01"));
        }
        line.timers.AdvanceMs(c.periodMs);  // one re-send, so there is a count to keep
        // Taken just before the frame, so the checks below compare the state on either side of it.
        const SettingOperation pending = t.pendingOperation();
        const std::size_t sent = line.link.sent.size();
        t.OnFrame(c.frame);
        EXPECT_EQ(t.retryCount(), 1);
        EXPECT_EQ(t.pendingOperation(), pending);
        EXPECT_EQ(line.session.commBusy, 1);
        EXPECT_TRUE(line.lock.held);
        EXPECT_TRUE(line.timers.IsArmed(c.timerId));
        EXPECT_TRUE(line.ui.messages().empty());
        EXPECT_TRUE(casePage.uploads.empty());
        // The give-up comes when it would have come without the frame.
        line.timers.AdvanceMs(c.giveUpMs - c.periodMs - 1);
        EXPECT_TRUE(line.ui.messages().empty());
        line.timers.AdvanceMs(1);
        EXPECT_EQ(line.ui.messages().size(), 1U);
        // The timer must still make the re-sends it had left, so the frame neither used one up nor
        // granted another.
        EXPECT_EQ(line.link.sent.size(), sent + static_cast<std::size_t>(c.resendsLeft));
    }
}

// Unlike a frame that does not fit, an exception to the awaited function is an answer: the upload
// ends at once, without re-sends, and the page is never offered any registers.
TEST_F(SettingTransactionTest, AnExceptionToTheUploadIsShownAndTheRecordKept) {
    StartThroughDeviceCheck(Tx::OP_UPLOAD);
    Reply(ExceptionReply(4, 2));
    ExpectOnlyMessage("Communication error!   ", "Error", MessageIcon::kStop);
    EXPECT_TRUE(page.uploads.empty());
    EXPECT_FALSE(tx.IsBusy());
    EXPECT_FALSE(lock.held);
    EXPECT_FALSE(timers.IsArmed(Tx::TIMER_UPLOAD));
}

TEST_F(SettingTransactionTest, AnUploadThePageRefusesShowsThePagesText) {
    page.refusal = "Upload refused: OCR Curve index 9 is outside its list of 8";
    StartThroughDeviceCheck(Tx::OP_UPLOAD);
    Reply(RegisterReply(4, std::vector<std::uint16_t>(kRegisters)));
    // The page was offered the block once and turned it down; the transaction shows the page's own
    // text and ends like any other.
    EXPECT_EQ(page.uploads.size(), 1U);
    ExpectOnlyMessage(*page.refusal, "Error", MessageIcon::kStop);
    EXPECT_FALSE(tx.IsBusy());
}

// The same mode is taken through a refusal and then a success, so that the exit code can be tied
// to the echo alone.
TEST_F(SettingTransactionTest, AutoDownloadSendsUnaskedAndQuitsWith18OnlyOnTheRelaysEcho) {
    autoDownload = true;
    Start(Tx::OP_DOWNLOAD);
    Reply(DeviceCheckReply("MZR-A01"));
    EXPECT_TRUE(ui.questions().empty());
    EXPECT_EQ(link.Frames(), (std::vector<Frame>{kDeviceCheck1, kDownload1}));

    // A refusal does not mean the relay took the settings: shown, and the program stays.
    Reply(ExceptionReply(16, 6));
    ExpectOnlyMessage("Communication error!\n\n06 : Slave device busy   ", "Error",
                      MessageIcon::kStop);
    EXPECT_TRUE(exitCodes.empty());

    ui.Clear();
    // The refused download has released the busy state and the lock, so the same tx can start
    // again.
    Start(Tx::OP_DOWNLOAD);
    Reply(DeviceCheckReply("MZR-A01"));
    Reply(EchoOf(kDownload1));
    EXPECT_EQ(exitCodes, std::vector<int>{18});
    // In this mode the exit code takes the place of the success message; no box may wait for a
    // user before the program quits.
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_FALSE(lock.held);
    EXPECT_FALSE(timers.IsArmed(Tx::TIMER_DOWNLOAD));
}

TEST_F(SettingTransactionTest, AutoDownloadTimeOutShowsTheFailureAndStaysOpen) {
    autoDownload = true;
    Start(Tx::OP_DOWNLOAD);
    Reply(DeviceCheckReply("MZR-A01"));
    // Two periods of 3000 ms without an echo. Failures are shown in this mode as in the other, and
    // no exit code is given.
    timers.AdvanceMs(6000);
    ExpectOnlyMessage("Download failure!   ", "Fail", MessageIcon::kExclamation);
    EXPECT_TRUE(exitCodes.empty());
}

// The relay answers the device check with exceptions only: the first is counted like a
// burst with a bad CRC and re-sent at the next tick, the second ends the check with what the
// relay said, long before the 4 s a silent relay takes.
TEST_F(SettingTransactionTest, TheSecondExceptionToTheDeviceCheckEndsItWithTheRelaysAnswer) {
    struct Case {
        std::uint8_t code;
        std::string_view message;
    };
    // Both codes are spelled out here, code 2 included, whereas a download refused with code 2
    // gets only the bare error line.
    const Case cases[] = {
        {6,
         "Communication error!\n\nthe relay answered the device check with exception 06 : Slave "
         "device busy   "},
        {2,
         "Communication error!\n\nthe relay answered the device check with exception 02 : Illegal "
         "data address   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.code});
        test::CaseLine<> line;
        OutcomeRecorder recorder;
        SettingTransaction t{TransactionContext{line.session, storedAddress, line.ui, line.lock},
                             line.timers, page, AutoDownload{}};
        t.SetObserver(&recorder);
        line.lock.Acquire();
        t.StartTransaction(Tx::OP_DOWNLOAD);

        // The first exception changes nothing visible: no message, still busy, lock still held,
        // and the re-send waits for the timer.
        t.OnFrame(ExceptionReply(3, c.code));
        EXPECT_TRUE(line.ui.messages().empty());
        EXPECT_EQ(line.session.commBusy, 1);
        EXPECT_TRUE(line.lock.held);
        line.timers.AdvanceMs(1000);
        EXPECT_EQ(line.link.Frames(), std::vector<Frame>(2, kDeviceCheck1)) << "re-sent once";

        // Arrives 1000 ms after the start and ends the check there, three seconds before the
        // give-up of a silent line.
        t.OnFrame(ExceptionReply(3, c.code));
        ASSERT_EQ(line.ui.messages().size(), 1U);
        EXPECT_EQ(line.ui.messages()[0].text, c.message);
        EXPECT_EQ(line.ui.messages()[0].caption, "Error");
        EXPECT_EQ(line.ui.messages()[0].icon, MessageIcon::kStop);
        EXPECT_EQ(line.session.commBusy, 0);
        EXPECT_EQ(t.retryCount(), 0);
        EXPECT_FALSE(line.lock.held);
        EXPECT_FALSE(line.timers.IsArmed(Tx::TIMER_DEVICE_CHECK));
        EXPECT_TRUE(line.ui.questions().empty()) << "never taken for a device check";
        EXPECT_EQ(recorder.outcomes,
                  std::vector<TransactionOutcome>{TransactionOutcome::DeviceCheckRefused(
                      TransactionStep::kDeviceCheck, c.code)});

        line.timers.AdvanceMs(10000);
        // A third exception after the end finds nothing waiting and must not repeat the message.
        t.OnFrame(ExceptionReply(3, c.code));
        EXPECT_EQ(line.link.sent.size(), 2U) << "nothing more is sent";
        EXPECT_EQ(line.ui.messages().size(), 1U) << "the refusal is reported once";
    }
}

// Each way a transaction ends reaches the observer once, after its message, with what the
// command-line tool needs to tell them apart: the step, the exception code, the reason.
TEST_F(SettingTransactionTest, EveryEndIsReportedOnceWithItsOutcome) {
    using O = TransactionOutcome;
    using S = TransactionStep;
    // A case is a script: replies are delivered in order, then waitMs passes. It is 0 where a
    // frame ends the transaction and the give-up time where silence does.
    struct Case {
        const char* name;
        SettingOperation operation;
        bool confirm;
        std::vector<Frame> replies;
        std::int64_t waitMs;
        std::optional<std::string> refusal;
        TransactionOutcome expected;
        // Defaults to false, so only the case in which the user keeps the page's values has to
        // name it.
        bool keep = false;
    };
    const Frame echo = EchoOf(kDownload1);
    const Frame upload = RegisterReply(4, std::vector<std::uint16_t>(kRegisters));
    const Frame check = DeviceCheckReply("MZR-A01");
    // Two ends count as declined and differ in their step: the plain one is a no to the download's
    // question, the one with the upload step is a block the page kept out.
    const Case cases[] = {
        {"download echoed", Tx::OP_DOWNLOAD, true, {check, echo}, 0, {}, O::Success(S::kDownload)},
        {"download busy",
         Tx::OP_DOWNLOAD,
         true,
         {check, ExceptionReply(16, 6)},
         0,
         {},
         O::ExceptionReply(S::kDownload, 6)},
        {"download silent", Tx::OP_DOWNLOAD, true, {check}, 6000, {}, O::NoReply(S::kDownload)},
        {"declined", Tx::OP_DOWNLOAD, false, {check}, 0, {}, O::Declined()},
        {"check silent", Tx::OP_UPLOAD, true, {}, 4000, {}, O::NoReply(S::kDeviceCheck)},
        {"other model",
         Tx::OP_UPLOAD,
         true,
         {DeviceCheckReply("MZR-A02")},
         0,
         {},
         O::OtherModel(S::kDeviceCheck)},
        {"upload taken", Tx::OP_UPLOAD, true, {check, upload}, 0, {}, O::Success(S::kUpload)},
        {"upload refused by the page",
         Tx::OP_UPLOAD,
         true,
         {check, upload},
         0,
         std::string("index 9 is not in the list"),
         O::UploadRefused("index 9 is not in the list")},
        {"upload refused by the relay",
         Tx::OP_UPLOAD,
         true,
         {check, ExceptionReply(4, 2)},
         0,
         {},
         O::ExceptionReply(S::kUpload, 2)},
        {"upload outside the ranges, kept by the user",
         Tx::OP_UPLOAD,
         true,
         {check, upload},
         0,
         {},
         O::Declined(S::kUpload),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::CaseLine<> line;
        FakeSettingPage casePage;
        casePage.refusal = c.refusal;
        casePage.keep = c.keep;
        OutcomeRecorder recorder;
        SettingTransaction t{TransactionContext{line.session, storedAddress, line.ui, line.lock},
                             line.timers, casePage, AutoDownload{}};
        // Set before the start, so that no outcome can be missed however early the transaction
        // ends.
        t.SetObserver(&recorder);
        line.ui.QueueAnswer(c.confirm);
        line.lock.Acquire();
        t.StartTransaction(c.operation);
        for (const Frame& reply : c.replies) {
            t.OnFrame(reply);
        }
        line.timers.AdvanceMs(c.waitMs);
        EXPECT_EQ(recorder.outcomes, std::vector<TransactionOutcome>{c.expected});
        EXPECT_EQ(line.session.commBusy, 0);
        EXPECT_FALSE(line.lock.held);
        // Any timer still armed would fire within this time and report a second outcome.
        line.timers.AdvanceMs(20000);
        EXPECT_EQ(recorder.outcomes.size(), 1U);
    }
}

}  // namespace
}  // namespace mzr::pages
