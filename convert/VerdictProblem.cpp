// What a proof's verdict means to the user.
#include "VerdictProblem.h"

ConvertProblem ProblemOfVerdict(PictureVerdict verdict)
{
    switch (verdict) {
    case PictureVerdict::Proven:
        return ConvertProblem::None;
    case PictureVerdict::NotAPicture:
        return ConvertProblem::NotAPicture;
    case PictureVerdict::NoPictureData:
        return ConvertProblem::NoPictureData;
    case PictureVerdict::Incomplete:
    case PictureVerdict::Damaged:
        return ConvertProblem::Damaged;
    case PictureVerdict::NotCarriable:
        return ConvertProblem::NotCarriable;
    case PictureVerdict::TooLarge:
        return ConvertProblem::TooLarge;
    case PictureVerdict::OutOfMemory:
        return ConvertProblem::NotEnoughMemory;
    case PictureVerdict::Stopped:
        // Only a run that is ending stops a proof: its verdict reaches no page.
        break;
    }
    return ConvertProblem::Damaged;
}
