#include "sim/line_reader.h"

#include <algorithm>
#include <utility>

#include "comm/check_frame.h"

namespace mzr::sim {
namespace {

// Address, function and CRC: no request is shorter.
constexpr std::size_t kShortestRequest = 4;

// A line that never falls silent would make one run without end; past this many bytes (no
// frame is longer than 256, a read hands over at most 512) the run is closed as it is.
constexpr std::size_t kLongestRun = 4096;

}  // namespace

std::vector<std::vector<std::uint8_t>> CutAtFrames(std::span<const std::uint8_t> run) {
    std::vector<std::vector<std::uint8_t>> pieces;
    while (!run.empty()) {
        std::size_t cut = run.size();
        if (!comm::CheckFrame(run)) {
            const std::size_t longest = std::min(run.size() - 1, comm::kMaxFrameBytes);
            for (std::size_t length = kShortestRequest; length <= longest; ++length) {
                if (comm::CheckFrame(run.first(length))) {
                    cut = length;
                    break;
                }
            }
        }
        pieces.emplace_back(run.begin(), run.begin() + static_cast<std::ptrdiff_t>(cut));
        run = run.subspan(cut);
    }
    return pieces;
}

void LineReader::OnReceived(std::span<const std::uint8_t> bytes, Time at) {
    if (bytes.empty()) {
        return;
    }
    if (!run_.empty() &&
        (at >= runEnd_ + line_.InterFrameSilence() || run_.size() + bytes.size() > kLongestRun)) {
        // Closed by the caller's TakeEnded as a rule; a late caller still gets two frames.
        std::vector<Heard> closed = CloseRun();
        pending_.insert(pending_.end(), closed.begin(), closed.end());
    }
    if (run_.empty()) {
        runFirst_ = at;
        runEnd_ = at;
    }
    run_.insert(run_.end(), bytes.begin(), bytes.end());
    // At line speed the bytes follow one another on the line from the moment they came, or
    // from the end of those before them if the line is still busy with those.
    runEnd_ = paced_ ? std::max(runEnd_, at) + line_.CharactersTime(bytes.size()) : at;
}

void LineReader::OnSent(Time at) {
    lastSent_ = lastSent_ ? std::max(*lastSent_, at) : at;
}

std::optional<LineReader::Time> LineReader::Deadline() const {
    if (!pending_.empty()) {
        return pending_.front().endedAt;
    }
    if (run_.empty()) {
        return std::nullopt;
    }
    return runEnd_ + line_.InterFrameSilence();
}

std::vector<LineReader::Heard> LineReader::TakeEnded(Time now) {
    std::vector<Heard> ended = std::exchange(pending_, {});
    if (!run_.empty() && now >= runEnd_ + line_.InterFrameSilence()) {
        std::vector<Heard> closed = CloseRun();
        ended.insert(ended.end(), closed.begin(), closed.end());
    }
    return ended;
}

std::vector<LineReader::Heard> LineReader::CloseRun() {
    const Time endedAt = runEnd_ + line_.InterFrameSilence();
    // Only a run that began after the relay's own last byte is the master's doing: one that
    // began before it collided with the relay's own reply.
    const bool tooSoon =
        lastSent_ && runFirst_ >= *lastSent_ && runFirst_ < *lastSent_ + line_.InterFrameSilence();
    std::vector<Heard> heard;
    bool first = true;
    for (auto& piece : CutAtFrames(run_)) {
        heard.push_back({std::move(piece), runFirst_, endedAt, first && tooSoon});
        first = false;
    }
    run_.clear();
    return heard;
}

}  // namespace mzr::sim
