/*
 * Turns how a relay transaction ended into the exit code a script sees; the switch has no default,
 * so a compiler can flag an unlisted kind, and a value matching no case counts as an error reply.
 */
#include "outcome_exit_code.h"

#include "run.h"

namespace mzr::cli {

int ExitCodeOf(const pages::TransactionOutcome& outcome) {
    using pages::OutcomeKind;
    switch (outcome.kind) {
        case OutcomeKind::kSuccess:
            return kExitOk;
        case OutcomeKind::kDeclined:
        case OutcomeKind::kAddressRefused:
            return kExitUsage;
        case OutcomeKind::kNoReply:
            return kExitNoReply;
        case OutcomeKind::kOtherModel:
            return kExitWrongModel;
        case OutcomeKind::kExceptionReply:
        case OutcomeKind::kDeviceCheckRefused:
        case OutcomeKind::kUploadRefused:
            return kExitErrorReply;
    }
    return kExitErrorReply;
}

}  // namespace mzr::cli
