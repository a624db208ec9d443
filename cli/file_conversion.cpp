/*
 * Runs one FILE [-o OUT] command from its arguments to the written result, leaving the actual
 * conversion to the callback. The callback finishes before any output is touched, so an input that
 * does not convert leaves an existing output file as it was.
 */
#include "file_conversion.h"

#include "arguments.h"
#include "files/whole_file.h"

namespace mzr::cli {

int RunFileConversion(CommandContext& context, const FileConversion& conversion) {
    std::string error;
    const auto arguments = Arguments::Parse(context.words, conversion.options, error);
    if (!arguments || arguments->Positional().size() != 1 ||
        (!conversion.toStandardOutput && !arguments->Has("--output"))) {
        // Parse puts its own reason in error; if it succeeded, the operand count or a missing
        // --output is at fault and the usage text is shown.
        return UsageError(context, conversion.prefix, arguments ? conversion.usage : error);
    }
    const auto bytes = conversion.convert(arguments->Positional().front(), context.err);
    if (!bytes) {
        return kExitBadInput;
    }
    const auto output = arguments->Value("--output");
    if (!output) {
        // A failed write leaves the stream in a failed state, so the one test after flush covers
        // both steps.
        context.out.write(reinterpret_cast<const char*>(bytes->data()),
                          static_cast<std::streamsize>(bytes->size()));
        // Flushed here: a full disk under `> file.toml` must not end as a success with the
        // text cut short.
        if (!context.out.flush()) {
            context.err << conversion.prefix << "cannot write to standard output\n";
            return kExitBadInput;
        }
        return kExitOk;
    }
    if (!platform::SaveFileAtomically(*output, *bytes, error)) {
        context.err << conversion.prefix << conversion.saveFailed
                    << (conversion.saveFailed.empty() ? "" : " ") << error << "\n";
        return kExitBadInput;
    }
    return kExitOk;
}

}  // namespace mzr::cli
