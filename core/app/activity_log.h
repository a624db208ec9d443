#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pages/transaction_outcome.h"

namespace mzr::app {

// What the activity log records: each device check, download, verify, upload, fault read,
// remote reset and fault clear, and a relay that stopped answering the Status page's polls.
enum class ActivityKind : std::uint8_t {
    kDeviceCheck,
    kDownload,
    kVerify,
    kUpload,
    kFaultRead,
    kRemoteReset,
    kFaultClear,
    kPolling,
};

// "device check", "download", ...
std::string_view ActivityKindName(ActivityKind kind);

// The window's dock of the log, its View menu entry and its column headings.
inline constexpr std::string_view kActivityLogTitle = "Activity log";
inline constexpr std::string_view kActivityLogMenuText = "Activity log(&A)";
inline constexpr std::string_view kActivityLogFileText = "Kept in ";
inline constexpr std::string_view kActivityLogNoFileText = "Not kept in a file: ";
inline constexpr const char* kActivityColumnHeadings[] = {"Time",  "Event", "Port",  "Address",
                                                          "Model", "File",  "Result"};

// Where and on what an activity was done.
struct ActivityPlace {
    std::string port;   // as the user chose it: "/dev/ttyUSB0", "COM3"
    int address = 0;    // the slave address the requests went to
    std::string model;  // the model the window is set up for: "MZR-A01"
    std::string file;   // the document: its file's name, or its title while it has none
};

struct ActivityRecord {
    std::int64_t unixMs = 0;
    ActivityKind kind = ActivityKind::kDeviceCheck;
    ActivityPlace place;
    bool success = false;
    // "ok", "no reply", "ok: MZR-A01 firmware 1.00", "exception 06 : Slave device busy"
    std::string result;
};

// The log file's lines: tab-separated fields in this order, one line per record, UTF-8, each
// ending in "\n". The file starts with this header when it is made.
inline constexpr std::string_view kActivityLogHeader =
    "# time\tevent\tport\taddress\tmodel\tfile\tresult\n";

// A record's fields as shown and written: the time as local ISO 8601 with its offset, the
// address as a number (empty when none), every text with its control characters escaped (a
// tab or a line break in a relay's model string or a file name becomes "\t", "\n"), so that
// each record stays one line of seven fields.
std::vector<std::string> ActivityFields(const ActivityRecord& record);
std::string ActivityLogLine(const ActivityRecord& record);

// The records a transaction's end makes. A download or upload that got past its device check
// records the check too, with the relay's identity `relay` ("MZR-A01 firmware 1.00"); a poll
// or a Status page's check that the relay left unanswered is recorded, a poll answered is not.
std::vector<ActivityRecord> ActivityOf(const pages::TransactionOutcome& outcome,
                                       const ActivityPlace& place, std::int64_t unixMs,
                                       std::string_view relay);

// Where the records are kept: the log file.
class ActivitySink {
  public:
    virtual ~ActivitySink() = default;
    // False, with the reason in Problem(), when the record could not be kept.
    virtual bool Append(const ActivityRecord& record) = 0;
    virtual std::string Problem() const = 0;
};

// The log of this run: its last kShownRecords records for the window to show, every record
// passed on to the sink.
class ActivityLog {
  public:
    static constexpr std::size_t kShownRecords = 1000;

    explicit ActivityLog(ActivitySink* sink = nullptr) : sink_(sink) {}

    void Add(ActivityRecord record);
    const std::deque<ActivityRecord>& Records() const { return records_; }
    // Why the last record could not be written to the file; empty while they are.
    const std::string& SinkProblem() const { return sinkProblem_; }
    // Told after each record has been added.
    void SetObserver(std::function<void(const ActivityRecord&)> observer) {
        observer_ = std::move(observer);
    }

  private:
    ActivitySink* sink_;
    std::deque<ActivityRecord> records_;
    std::string sinkProblem_;
    std::function<void(const ActivityRecord&)> observer_;
};

// A transaction observer that records each end in the log before it passes it on to the page's
// own observer (`next`), the one a transaction can have.
class ActivityRecorder final : public pages::TransactionObserver {
  public:
    struct Sources {
        std::function<ActivityPlace()> place;
        // The relay's identity as the last device check found it.
        std::function<std::string()> relay;
        std::function<std::int64_t()> unixMs;
        // Nothing is recorded while this says so (the production mode).
        std::function<bool()> paused;
    };

    ActivityRecorder(ActivityLog& log, Sources sources) : log_(log), sources_(std::move(sources)) {}

    void SetNext(pages::TransactionObserver* next) { next_ = next; }
    void OnTransactionEnd(const pages::TransactionOutcome& outcome) override;
    // A verified download's read-back and compare ended with `result`.
    void RecordVerify(bool success, std::string result);

  private:
    bool Paused() const { return sources_.paused && sources_.paused(); }

    ActivityLog& log_;
    Sources sources_;
    pages::TransactionObserver* next_ = nullptr;
};

}  // namespace mzr::app
