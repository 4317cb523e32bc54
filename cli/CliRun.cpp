// One run of quillbay-cli: the arguments read, the inputs expanded, the output checked, the engine
// run with Ctrl+C as its stop, and the exit code from how it ended.
#include "CliRun.h"

#include "CliArguments.h"
#include "CliInputs.h"
#include "CliTexts.h"
#include "ConsoleStream.h"
#include "ConvertEngine.h"
#include "ConvertTexts.h"
#include "CtrlCStop.h"
#include "DocumentTitle.h"
#include "ExitCodes.h"
#include "ProgressReport.h"
#include "SystemPath.h"

namespace {

ExitCode ExitCodeOfProblem(ConvertProblem problem)
{
    switch (problem) {
    case ConvertProblem::OutputIsInput:
    case ConvertProblem::OutputInUse:
    case ConvertProblem::OutputNotWritten:
    case ConvertProblem::PdfFull:
        return kExitOutputProblem;
    case ConvertProblem::NotEnoughMemory:
        return kExitFailed;
    default:
        return kExitInputRefused;
    }
}

ExitCode ExitCodeOfEnd(ConvertState end, const ConvertEvent& last)
{
    switch (end) {
    case ConvertState::Done:
        return last.leftOut > 0 ? kExitWrittenLeavingOut : kExitDone;
    case ConvertState::Stopped:
        return kExitStopped;
    default:
        return ExitCodeOfProblem(last.problem);
    }
}

// The last state, kept for the exit code.
class LastStateKeeper : public IConvertObserver {
public:
    explicit LastStateKeeper(IConvertObserver& next) : m_next(next) {}
    void OnConvertEvent(const ConvertEvent& event) override
    {
        m_last = event;
        m_next.OnConvertEvent(event);
    }
    const ConvertEvent& Last() const { return m_last; }

private:
    IConvertObserver& m_next;
    ConvertEvent m_last;
};

// An output that would be lost or cannot be written is refused before any picture is read.
bool CheckOutput(const std::string& outputPath, bool force, std::string& problem)
{
    DWORD attributes = PathAttributes(outputPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return true;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        problem = "\"" + outputPath + "\" is a folder: give the name of the PDF to write in it";
    else if (!force)
        problem = "\"" + outputPath + "\" already exists: add --force to replace it, or choose another name";
    return problem.empty();
}

int Convert(const CliRequest& request, const ConsoleStream& errors)
{
    ExpandedInputs inputs = ExpandInputs(request.inputs, request.sort);
    for (const std::string& warning : inputs.warnings)
        errors.WriteLine(MessageLine(warning));
    if (!inputs.ok) {
        errors.WriteLine(MessageLine(inputs.error));
        return kExitInputRefused;
    }
    // Made full once, here: the checks, the messages and the temporary file beside it all mean the
    // same file, whatever the current folder of its drive.
    const std::string outputPath = FullPathName(request.outputPath);
    std::string outputProblem;
    if (!CheckOutput(outputPath, request.force, outputProblem)) {
        errors.WriteLine(MessageLine(outputProblem));
        return kExitOutputProblem;
    }

    ConvertJob job;
    job.paths = std::move(inputs.paths);
    job.outputPath = outputPath;
    job.options = request.pageOptions;
    job.leaveOutRefused = request.skipBad;
    job.properties = request.properties;
    if (!request.titleGiven)
        job.properties.title = TitleFromOutput(request.outputPath);
    job.bookmarks = request.bookmarks;
    ConvertProblem jobProblem = CheckJob(job);
    if (jobProblem != ConvertProblem::None) {
        errors.WriteLine(MessageLine(ProblemText(jobProblem, job.outputPath, PictureSource::CommandLine)));
        return ExitCodeOfProblem(jobProblem);
    }

    if (!CtrlCStop::Install())
        errors.WriteLine(MessageLine("Ctrl+C cannot be caught here: it will end the program without a PDF"));
    ProgressReport report(errors, request.quiet);
    LastStateKeeper keeper(report);
    CConvertEngine engine;
    ConvertState end = engine.Run(job, CtrlCStop::Requested(), keeper);
    CtrlCStop::RunEnded();
    return ExitCodeOfEnd(end, keeper.Last());
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& arguments)
{
    ConsoleStream output(STD_OUTPUT_HANDLE);
    ConsoleStream errors(STD_ERROR_HANDLE);
    ParsedArguments parsed = ParseArguments(arguments);
    if (!parsed.ok) {
        errors.WriteLine(MessageLine(parsed.error));
        errors.WriteLine(HelpHint());
        return kExitBadArguments;
    }
    switch (parsed.request.action) {
    case CliRequest::Action::ShowHelp:
        output.Write(HelpText());
        return kExitDone;
    case CliRequest::Action::ShowUsage:
        // Nothing was converted: a script that called it so learns from the code.
        output.Write(HelpText());
        return kExitBadArguments;
    case CliRequest::Action::ShowVersion:
        output.Write(VersionText());
        return kExitDone;
    case CliRequest::Action::Convert:
        break;
    }
    return Convert(parsed.request, errors);
}
