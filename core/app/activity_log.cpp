/*
 * Turns the ends of transactions into activity records, keeps the recent ones in memory and
 * formats them as tab-separated lines. ActivityRecorder is told of each end, asks its sources for
 * place, relay and time, and lets ActivityOf make zero, one or two records of it. ActivityLog
 * hands each record to the sink, then stores it and tells its observer. The recorder then passes
 * the outcome on to the next observer, even while recording is paused.
 */
#include "app/activity_log.h"

#include "comm/exception_names.h"
#include "runtime/local_time.h"
#include "text/control_escapes.h"

namespace mzr::app {
namespace {

using pages::OutcomeKind;
using pages::TransactionOutcome;
using pages::TransactionStep;

// The text of the Result column. A refused device check and an ordinary exception reply both carry
// an exception code, and the "refused: " prefix tells them apart.
std::string ResultOf(const TransactionOutcome& outcome) {
    switch (outcome.kind) {
        case OutcomeKind::kSuccess:
            return "ok";
        case OutcomeKind::kNoReply:
            return "no reply";
        case OutcomeKind::kOtherModel:
            return "relay of another model";
        case OutcomeKind::kExceptionReply:
            return "exception " + comm::DescribeException(outcome.exceptionCode);
        case OutcomeKind::kDeviceCheckRefused:
            return "refused: exception " + comm::DescribeException(outcome.exceptionCode);
        case OutcomeKind::kUploadRefused:
            return "refused: " + outcome.reason;
        case OutcomeKind::kDeclined:
            return "declined";
        case OutcomeKind::kAddressRefused:
            return "nothing sent: " + outcome.reason;
    }
    return {};
}

// Copies the place, so that two records made from one outcome can each hold it.
ActivityRecord Record(ActivityKind kind, const ActivityPlace& place, std::int64_t unixMs,
                      bool success, std::string result) {
    return ActivityRecord{unixMs, kind, place, success, std::move(result)};
}

}  // namespace

// The names are string literals, so the returned view stays valid however long it is kept.
std::string_view ActivityKindName(ActivityKind kind) {
    switch (kind) {
        case ActivityKind::kDeviceCheck:
            return "device check";
        case ActivityKind::kDownload:
            return "download";
        case ActivityKind::kVerify:
            return "verify";
        case ActivityKind::kUpload:
            return "upload";
        case ActivityKind::kFaultRead:
            return "fault read";
        case ActivityKind::kRemoteReset:
            return "remote reset";
        case ActivityKind::kFaultClear:
            return "fault clear";
        case ActivityKind::kPolling:
            return "polling";
    }
    return {};
}

// The order must match kActivityLogHeader and kActivityColumnHeadings. Time, event name and
// address are made here from numbers and fixed names; the other texts come from outside and are
// escaped.
std::vector<std::string> ActivityFields(const ActivityRecord& record) {
    const auto escaped = [](std::string_view text) { return text::EscapeControls(text); };
    return {
        LocalTimestamp(record.unixMs),
        std::string(ActivityKindName(record.kind)),
        escaped(record.place.port),
        record.place.address > 0 ? std::to_string(record.place.address) : std::string(),
        escaped(record.place.model),
        escaped(record.place.file),
        escaped(record.result),
    };
}

std::string ActivityLogLine(const ActivityRecord& record) {
    std::string line;
    for (const std::string& field : ActivityFields(record)) {
        // A tab precedes every field but the first, which works because the time in front is not
        // empty. An empty address still gets its tab, so the model stays in the fifth column.
        line += (line.empty() ? "" : "\t") + field;
    }
    return line + "\n";
}

// When there are two records the device check comes first, and both carry the same time. A
// download that got no reply after its check gives "ok: MZR-A01 firmware 1.00" for the check, then
// "no reply" for the download.
std::vector<ActivityRecord> ActivityOf(const TransactionOutcome& outcome,
                                       const ActivityPlace& place, std::int64_t unixMs,
                                       std::string_view relay) {
    const bool success = outcome.kind == OutcomeKind::kSuccess;
    // Used only where the outcome shows that the check was passed, so it is a success whatever
    // became of the step after it.
    const auto checked = [&] {
        return Record(ActivityKind::kDeviceCheck, place, unixMs, true,
                      relay.empty() ? "ok" : "ok: " + std::string(relay));
    };
    switch (outcome.step) {
        case TransactionStep::kDeviceCheck:
            // A download the user declined had its device check answered.
            if (outcome.kind == OutcomeKind::kDeclined) {
                return {checked(),
                        Record(ActivityKind::kDownload, place, unixMs, false, ResultOf(outcome))};
            }
            return {Record(ActivityKind::kDeviceCheck, place, unixMs, success, ResultOf(outcome))};
        // An outcome with one of these steps ended after the device check, so the check is
        // recorded as passed even when the step itself failed.
        case TransactionStep::kDownload:
        case TransactionStep::kUpload: {
            const ActivityKind kind = outcome.step == TransactionStep::kDownload
                                          ? ActivityKind::kDownload
                                          : ActivityKind::kUpload;
            return {checked(), Record(kind, place, unixMs, success, ResultOf(outcome))};
        }
        case TransactionStep::kStatusCheck:
            return {Record(ActivityKind::kDeviceCheck, place, unixMs, success, ResultOf(outcome))};
        case TransactionStep::kPoll:
            // An answered poll leaves no record, or repeated polling would push the other
            // activities out of the shown records.
            if (success) {
                return {};
            }
            return {Record(ActivityKind::kPolling, place, unixMs, false, ResultOf(outcome))};
        case TransactionStep::kFaultRead:
            return {Record(ActivityKind::kFaultRead, place, unixMs, success, ResultOf(outcome))};
        case TransactionStep::kRemoteReset:
            return {Record(ActivityKind::kRemoteReset, place, unixMs, success, ResultOf(outcome))};
        case TransactionStep::kFaultClear:
            return {Record(ActivityKind::kFaultClear, place, unixMs, success, ResultOf(outcome))};
    }
    return {};
}

void ActivityLog::Add(ActivityRecord record) {
    // The sink gets the record before it is moved into the deque. A failed write sets the problem
    // text but the record is still shown; the next successful write clears the text.
    if (sink_ != nullptr) {
        sinkProblem_ = sink_->Append(record) ? std::string() : sink_->Problem();
    }
    records_.push_back(std::move(record));
    // The 1001st record drops the oldest from memory; what the sink was given is not touched.
    while (records_.size() > kShownRecords) {
        records_.pop_front();
    }
    // Told last, so an observer that looks at Records() or SinkProblem() finds them up to date.
    if (observer_) {
        observer_(records_.back());
    }
}

void ActivityRecorder::OnTransactionEnd(const pages::TransactionOutcome& outcome) {
    if (!Paused()) {
        // Each source may be left unset: the place is then blank, the relay's identity empty and
        // the time the system's own.
        const ActivityPlace place = sources_.place ? sources_.place() : ActivityPlace{};
        const std::string relay = sources_.relay ? sources_.relay() : std::string();
        const std::int64_t now = sources_.unixMs ? sources_.unixMs() : UnixMsNow();
        for (ActivityRecord& record : ActivityOf(outcome, place, now, relay)) {
            log_.Add(std::move(record));
        }
    }
    // Outside the pause test, since the page's observer needs the outcome whether or not it is
    // logged.
    if (next_ != nullptr) {
        next_->OnTransactionEnd(outcome);
    }
}

// The read-back's compare is no transaction step, so its result is reported by this call and is
// not passed to the next observer.
void ActivityRecorder::RecordVerify(bool success, std::string result) {
    if (Paused()) {
        return;
    }
    log_.Add(Record(ActivityKind::kVerify, sources_.place ? sources_.place() : ActivityPlace{},
                    sources_.unixMs ? sources_.unixMs() : UnixMsNow(), success, std::move(result)));
}

}  // namespace mzr::app
