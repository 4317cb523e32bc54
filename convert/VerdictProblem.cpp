// What an inspection's verdict means to the user.
#include "VerdictProblem.h"

ConvertProblem ProblemOfVerdict(JpegVerdict verdict)
{
    switch (verdict) {
    case JpegVerdict::Decoded:
        return ConvertProblem::None;
    case JpegVerdict::CannotOpen:
        return ConvertProblem::CannotRead;
    case JpegVerdict::NotCarriable:
        return ConvertProblem::NotCarriable;
    case JpegVerdict::TooMuchMemory:
    case JpegVerdict::TooMuchWork:
        return ConvertProblem::TooLarge;
    case JpegVerdict::DecodeError:
        return ConvertProblem::Damaged;
    }
    return ConvertProblem::Damaged;
}
