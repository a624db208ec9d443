// The activity log's records: which a transaction's end makes, their line in the log file
// (seven tab-separated fields, a relay's or a file's control characters escaped), the log of
// the run bounded for the window, and the recorder that passes each end on to the page's own
// observer.
#include "app/activity_log.h"

#include <gtest/gtest.h>

#include "time_zone.h"

namespace mzr::app {
namespace {

using pages::OutcomeKind;
using pages::TransactionOutcome;
using pages::TransactionStep;

// The place handed to ActivityOf, and the one the log and recorder tests put in their records;
// LinesOf compares the port of what comes back with it.
const ActivityPlace kPlace{"/dev/ttyUSB0", 3, "MZR-A01", "feeder 3.mzr"};

// What the table compares of a record. The defaulted equality lets whole vectors of lines be
// compared at once, so a missing, extra or misordered record fails a case too.
struct Line {
    std::string kind;
    bool success;
    std::string result;
    bool operator==(const Line&) const = default;
};

// Turns an outcome into records at time 0 and keeps the kind's name, the success flag and the
// result of each. The port is checked here, so every case that makes a record also proves that the
// place is carried into it.
std::vector<Line> LinesOf(const TransactionOutcome& outcome) {
    std::vector<Line> lines;
    for (const ActivityRecord& record : ActivityOf(outcome, kPlace, 0, "MZR-A01 firmware 1.00")) {
        EXPECT_EQ(record.place.port, kPlace.port);
        lines.push_back(
            {std::string(ActivityKindName(record.kind)), record.success, record.result});
    }
    return lines;
}

// A download or upload outcome makes two records, the passed device check first and then the
// command, even when the command failed. An outcome that ends at the check makes one, and an
// answered poll makes none.
TEST(ActivityOf, RecordsEachCheckAndCommandWithItsResult) {
    // The result is "ok: " and the text LinesOf gives to ActivityOf, so the two literals must
    // change together.
    const Line checked{"device check", true, "ok: MZR-A01 firmware 1.00"};
    const struct {
        const char* name;
        TransactionOutcome outcome;
        std::vector<Line> lines;
    } cases[] = {
        {"download",
         TransactionOutcome::Success(TransactionStep::kDownload),
         {checked, {"download", true, "ok"}}},
        {"download busy",
         TransactionOutcome::ExceptionReply(TransactionStep::kDownload, 6),
         {checked, {"download", false, "exception 06 : Slave device busy"}}},
        {"download declined",
         TransactionOutcome::Declined(),
         {checked, {"download", false, "declined"}}},
        {"upload silent",
         TransactionOutcome::NoReply(TransactionStep::kUpload),
         {checked, {"upload", false, "no reply"}}},
        {"upload refused",
         TransactionOutcome::UploadRefused("list index 9 of tocrCurve"),
         {checked, {"upload", false, "refused: list index 9 of tocrCurve"}}},
        {"check silent",
         TransactionOutcome::NoReply(TransactionStep::kDeviceCheck),
         {{"device check", false, "no reply"}}},
        {"check other",
         TransactionOutcome::OtherModel(TransactionStep::kDeviceCheck),
         {{"device check", false, "relay of another model"}}},
        {"status check refused",
         TransactionOutcome::DeviceCheckRefused(TransactionStep::kStatusCheck, 2),
         {{"device check", false, "refused: exception 02 : Illegal data address"}}},
        {"polls unanswered",
         TransactionOutcome::NoReply(TransactionStep::kPoll),
         {{"polling", false, "no reply"}}},
        {"poll answered", TransactionOutcome::Success(TransactionStep::kPoll), {}},
        {"fault read",
         TransactionOutcome::Success(TransactionStep::kFaultRead),
         {{"fault read", true, "ok"}}},
        {"reset",
         TransactionOutcome::Success(TransactionStep::kRemoteReset),
         {{"remote reset", true, "ok"}}},
        {"clear silent",
         TransactionOutcome::NoReply(TransactionStep::kFaultClear),
         {{"fault clear", false, "no reply"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LinesOf(c.outcome), c.lines) << c.name;
    }
}

TEST(ActivityLogLine, IsOneLineOfSevenFieldsWithControlsEscaped) {
    // The stamp is in local time, so the zone is fixed. POSIX counts the offset west of Greenwich:
    // "KST-9" is nine hours ahead of UTC, and 22:13:20 UTC on 14 November becomes 07:13:20 on the
    // 15th.
    const test::TimeZone seoul("KST-9");
    // The tab in the file name would add an eighth field and the newline in the result a second
    // line, were they written raw.
    ActivityRecord record{1'700'000'000'123,
                          ActivityKind::kVerify,
                          {"/dev/ttyUSB0", 3, "MZR-A01", "feeder\t3.mzr"},
                          true,
                          "ok: MZR-A01\x1b]0;owned\x07 firmware 1.00\nnext"};
    EXPECT_EQ(ActivityLogLine(record),
              "2023-11-15T07:13:20.123+09:00\tverify\t/dev/ttyUSB0\t3\tMZR-A01\tfeeder\\t3.mzr\t"
              "ok: MZR-A01\\x1b]0;owned\\x07 firmware 1.00\\nnext\n");
    // Address 0 is written as an empty field, not as "0". The empty fields still count, so the
    // columns stay under their header names.
    record.place.address = 0;
    record.place.file.clear();
    EXPECT_EQ(ActivityFields(record)[3], "");
    EXPECT_EQ(ActivityFields(record).size(), 7U);
    EXPECT_EQ(kActivityLogHeader, "# time\tevent\tport\taddress\tmodel\tfile\tresult\n");
}

class RecordingSink final : public ActivitySink {
  public:
    // The line is kept even when the append reports failure, so a full sink still shows what it
    // was offered.
    bool Append(const ActivityRecord& record) override {
        lines.push_back(ActivityLogLine(record));
        return !full;
    }
    std::string Problem() const override { return full ? "No space left on device" : ""; }

    std::vector<std::string> lines;
    bool full = false;
};

class RecordingObserver final : public pages::TransactionObserver {
  public:
    void OnTransactionEnd(const TransactionOutcome& outcome) override { ends.push_back(outcome); }
    std::vector<TransactionOutcome> ends;
};

// The times run from 0 to kShownRecords + 4. The window's list drops the oldest five, 0 to 4,
// which leaves 5 in front, while the sink and the observer get every record.
TEST(ActivityLog, KeepsTheNewestForTheWindowAndWritesEveryRecord) {
    RecordingSink sink;
    ActivityLog log(&sink);
    int told = 0;
    log.SetObserver([&told](const ActivityRecord&) { ++told; });
    for (std::size_t i = 0; i < ActivityLog::kShownRecords + 5; ++i) {
        log.Add({static_cast<std::int64_t>(i), ActivityKind::kFaultRead, kPlace, true, "ok"});
    }
    EXPECT_EQ(log.Records().size(), ActivityLog::kShownRecords);
    EXPECT_EQ(log.Records().front().unixMs, 5);
    EXPECT_EQ(sink.lines.size(), ActivityLog::kShownRecords + 5);
    EXPECT_EQ(told, static_cast<int>(ActivityLog::kShownRecords + 5));
    EXPECT_EQ(log.SinkProblem(), "");

    // One failed append sets the problem and the next good one clears it; nothing else resets it.
    sink.full = true;
    log.Add({0, ActivityKind::kFaultRead, kPlace, true, "ok"});
    EXPECT_EQ(log.SinkProblem(), "No space left on device");
    sink.full = false;
    log.Add({0, ActivityKind::kFaultRead, kPlace, true, "ok"});
    EXPECT_EQ(log.SinkProblem(), "");
}

TEST(ActivityRecorder, RecordsThenPassesTheEndOnAndRecordsNothingWhilePaused) {
    ActivityLog log;
    RecordingObserver page;
    bool paused = false;
    // The recorder asks these callables for place, relay text, time and pause. The flag is
    // captured by reference, so setting it later takes effect without a new recorder.
    ActivityRecorder recorder(log, {[] { return kPlace; }, [] { return std::string("MZR-A01"); },
                                    [] { return std::int64_t{42}; }, [&paused] { return paused; }});
    recorder.SetNext(&page);
    recorder.OnTransactionEnd(TransactionOutcome::Success(TransactionStep::kUpload));
    recorder.RecordVerify(false, "2 settings differ");
    // Two records from the upload, its device check and the command itself, and a third from the
    // verify.
    ASSERT_EQ(log.Records().size(), 3U);
    EXPECT_EQ(log.Records()[0].result, "ok: MZR-A01");
    EXPECT_EQ(log.Records()[2].kind, ActivityKind::kVerify);
    EXPECT_EQ(log.Records()[2].unixMs, 42);
    // A verify is recorded but is no transaction end, so the page has heard only of the upload.
    EXPECT_EQ(page.ends.size(), 1U);

    // Pausing stops both ways into the log, which stays at three records, but not the passing on:
    // the page's count goes from one to two.
    paused = true;
    recorder.OnTransactionEnd(TransactionOutcome::Success(TransactionStep::kDownload));
    recorder.RecordVerify(true, "ok");
    EXPECT_EQ(log.Records().size(), 3U);
    EXPECT_EQ(page.ends.size(), 2U) << "the page hears of every end";
}

}  // namespace
}  // namespace mzr::app
