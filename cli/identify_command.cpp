#include <ostream>

#include "arguments.h"
#include "comm/device_identity.h"
#include "comm/reply_view.h"
#include "command.h"
#include "json_text.h"
#include "link_session.h"
#include "run.h"

namespace mzr::cli {
namespace {

// The device check's guard: 1000 ms a try, three re-sends.
constexpr int kDeviceCheckPeriodMs = 1000;
constexpr int kDeviceCheckResends = 3;

}  // namespace

int RunIdentify(CommandContext& context) {
    std::string error;
    const auto arguments = Arguments::Parse(context.words, {"--port", "--address", "--model-chars"},
                                            {"--json"}, error);
    if (!arguments || !arguments->Positional().empty()) {
        context.err << "mzr identify: " << (arguments ? "unexpected argument" : error) << "\n";
        return kExitUsage;
    }
    const auto address = ParseInt(arguments->Value("--address").value_or("1"), 1, 254);
    const auto chars = ParseInt(arguments->Value("--model-chars").value_or("11"), 1,
                                static_cast<int>(comm::kMaxModelChars));
    if (!address || !chars) {
        context.err << "mzr identify: --address takes 1..254, --model-chars 1..11\n";
        return kExitUsage;
    }

    const std::string port = arguments->Value("--port").value_or("COM1");
    if (port.empty()) {
        context.err << "mzr identify: --port takes a device path or COMn, not an empty name\n";
        return kExitUsage;
    }

    LinkSession session(context.err, context.trace);
    if (!session.Open(port)) {
        return kExitNoReply;
    }
    const auto slave = static_cast<std::uint8_t>(*address);
    const auto reply = session.Request(
        [&](comm::Link& link) {
            link.ReadHoldingRegisters(slave, comm::kDeviceCheckStart, comm::kDeviceCheckCount);
        },
        kDeviceCheckPeriodMs, kDeviceCheckResends);
    if (!reply) {
        context.err << "mzr identify: Communication failure!\n";
        return kExitNoReply;
    }
    const comm::ReplyView view(*reply);
    if (view.IsException()) {
        context.err << "mzr identify: the relay answered with exception "
                    << int{view.ExceptionCode()} << "\n";
        return kExitErrorReply;
    }
    const auto identity = comm::ReadDeviceIdentity(view, static_cast<std::size_t>(*chars));
    if (!identity) {
        context.err << "mzr identify: the reply is not a device-check reply\n";
        return kExitErrorReply;
    }
    if (arguments->Has("--json")) {
        context.out << "{\"model\": " << JsonUtf8String(identity->modelString)
                    << ", \"version\": " << JsonUtf8String(identity->firmwareVersion) << "}\n";
    } else {
        context.out << identity->modelString << " firmware " << identity->firmwareVersion << "\n";
    }
    return kExitOk;
}

}  // namespace mzr::cli
