// What a proof's verdict means to the user.
#pragma once
#include "ConvertEvents.h"
#include "Picture.h"

// None for a picture that may become a page.
ConvertProblem ProblemOfVerdict(PictureVerdict verdict);
