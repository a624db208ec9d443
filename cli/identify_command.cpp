/*
 * Asks one relay for its identity with a register read and prints the model string and firmware
 * version as plain text or JSON. RunIdentify checks its own options before SetUpLink resolves the
 * port and address and provides the session that sends the request. The reply is then tested in
 * order: that one came, that it is not an exception, and that it parses as an identity. The exit
 * code tells silence from an unusable answer.
 */
#include <array>
#include <ostream>

#include "arguments.h"
#include "comm/device_identity.h"
#include "comm/reply_view.h"
#include "command.h"
#include "json_text.h"
#include "link_options.h"
#include "link_setup.h"
#include "run.h"
#include "text/control_escapes.h"

namespace mzr::cli {
namespace {

constexpr const char* kName = "mzr identify: ";

// The device check's guard: 1000 ms a try, three re-sends.
constexpr int kDeviceCheckPeriodMs = 1000;
constexpr int kDeviceCheckResends = 3;

constexpr std::array<OptionHelp, 4> kOptions = {{
    kPortOption,
    kAddressOption,
    {"--model-chars", "C",
     "read the model string from C registers, 1..11 (default 11, the longest of the family)"},
    {"--json", "", "{\"model\": \"MZR-A01\", \"version\": \"1.00\", \"format\": 1}"},
}};
constexpr std::array<std::string_view, 2> kExamples = {
    "mzr identify --port /dev/ttyUSB0 --address 3",
    "mzr --trace identify --json",
};

}  // namespace

extern const CommandHelp kIdentifyHelp = {
    .synopsis = "identify [--port DEV] [--address N] [--model-chars C] [--json]",
    .summary = "read the attached relay's model string and firmware version",
    .options = kOptions,
    .examples = kExamples,
};

int RunIdentify(CommandContext& context) {
    std::string error;
    const auto arguments = Arguments::Parse(context.words, kOptions, error);
    if (!arguments || !arguments->Positional().empty()) {
        return UsageError(context, kName, arguments ? "unexpected argument" : error);
    }
    // The default goes through the same range test as a typed value. The literal 11 here, in the
    // message below and in the option's help has to follow kMaxModelChars.
    const auto chars = ParseInt(arguments->Value("--model-chars").value_or("11"), 1,
                                static_cast<int>(comm::kMaxModelChars));
    if (!chars) {
        return UsageError(context, kName, "--model-chars takes 1..11");
    }
    // The port and the address every other link command uses: the options, else the store.
    int code = kExitOk;
    const auto setup = SetUpLink(context, *arguments, kName, code);
    // SetUpLink has already printed the reason and set code, so nothing is added here.
    if (!setup) {
        return code;
    }
    LinkSession& session = *setup->session;
    const auto slave = static_cast<std::uint8_t>(setup->Address());
    // The first send plus three re-sends make four tries of 1000 ms, so a silent relay is given up
    // after about four seconds.
    const auto reply = session.Request(
        [&](comm::Link& link) {
            link.ReadHoldingRegisters(slave, comm::kDeviceCheckStart, comm::kDeviceCheckCount);
        },
        kDeviceCheckPeriodMs, kDeviceCheckResends);
    if (!reply) {
        context.err << kName << "Communication failure!\n";
        return kExitNoReply;
    }
    const comm::ReplyView view(*reply);
    // An exception is also a reply, so it is told apart before the identity is parsed. The int{}
    // makes the code print as a number, not as a character.
    if (view.IsException()) {
        context.err << kName << "the relay answered with exception " << int{view.ExceptionCode()}
                    << "\n";
        return kExitErrorReply;
    }
    // The request reads the same registers whatever --model-chars says; the count only changes how
    // the reply is split.
    const auto identity = comm::ReadDeviceIdentity(view, static_cast<std::size_t>(*chars));
    if (!identity) {
        context.err << kName << "the reply is not a device-check reply\n";
        return kExitErrorReply;
    }
    if (arguments->Has("--json")) {
        // JsonUtf8String adds the quotes itself, so the literals around it carry none.
        context.out << "{\"model\": " << JsonUtf8String(identity->modelString)
                    << ", \"version\": " << JsonUtf8String(identity->firmwareVersion) << ", "
                    << kJsonFormatField << "}\n";
    } else {
        // The relay's own bytes: escape sequences in them are shown, not obeyed.
        context.out << text::EscapeControls(identity->modelString) << " firmware "
                    << text::EscapeControls(identity->firmwareVersion) << "\n";
    }
    return kExitOk;
}

}  // namespace mzr::cli
