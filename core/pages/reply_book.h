#pragma once

#include <algorithm>
#include <vector>

namespace mzr::pages {

// Which reply a transaction still takes. A relay that answers late answers a request and its
// re-sends each once, so replies come in that the step has no more use for; and a modal box
// (a question, a message) lets frames in while it is up. A reply is therefore taken only while
// its request is out and unanswered, and once: the step that took it is answered, and a frame
// of its shape that comes later is a second answer to it, dropped as such.
//
// `Operation` is the page's pendingOperation type.
template <typename Operation>
class ReplyBook {
  public:
    // A transaction begins: nothing of it has been answered yet.
    void Begin() {
        answered_.clear();
        due_ = false;
    }
    // The request of a step is out; its re-sends keep it out.
    void Sent() { due_ = true; }
    // Its reply has been taken for `step`.
    void Taken(Operation step) {
        due_ = false;
        if (!WasAnswered(step)) {
            answered_.push_back(step);
        }
    }
    // Nothing more is taken for the request that is out (the user has been told how it ended).
    void Close() { due_ = false; }

    bool IsDue() const { return due_; }
    bool WasAnswered(Operation step) const {
        return std::find(answered_.begin(), answered_.end(), step) != answered_.end();
    }
    const std::vector<Operation>& Answered() const { return answered_; }

  private:
    bool due_ = false;
    std::vector<Operation> answered_;
};

}  // namespace mzr::pages
