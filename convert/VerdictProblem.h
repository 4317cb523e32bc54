// What an inspection's verdict means to the user.
#pragma once
#include "ConvertEvents.h"
#include "JpegDecoder.h"

// None for a picture that may become a page.
ConvertProblem ProblemOfVerdict(JpegVerdict verdict);
