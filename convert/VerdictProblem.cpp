// What an inspection's verdict means to the user.
#include "VerdictProblem.h"

ConvertProblem ProblemOfVerdict(JpegVerdict verdict)
{
    switch (verdict) {
    case JpegVerdict::Decoded:
        return ConvertProblem::None;
    case JpegVerdict::CannotOpen:
        return ConvertProblem::CannotRead;
    case JpegVerdict::NotJpeg:
        return ConvertProblem::NotJpeg;
    case JpegVerdict::NoPictureData:
        return ConvertProblem::NoPictureData;
    case JpegVerdict::Incomplete:
    case JpegVerdict::Damaged:
        return ConvertProblem::Damaged;
    case JpegVerdict::NotCarriable:
        return ConvertProblem::NotCarriable;
    case JpegVerdict::TooLarge:
        return ConvertProblem::TooLarge;
    case JpegVerdict::OutOfMemory:
        return ConvertProblem::NotEnoughMemory;
    case JpegVerdict::Stopped:
        // Only a run that is ending stops an inspection: its verdict reaches no page.
        break;
    }
    return ConvertProblem::Damaged;
}
