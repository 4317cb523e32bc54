// Where the temporary PDF is made: beside the output, for every form of name the output may have.
#include "TemporaryOutput.h"

#include "DriveFolder.h"
#include "SystemPath.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(TemporaryOutput, IsMadeBesideTheOutputWhateverItsNamesForm)
{
    TempDir dir;
    DriveFolder drive(dir.Path());
    // A move across drives at the end would fail after all the work: the temporary file goes into
    // the output's folder, not into the current one.
    for (const std::string& output : {dir.Path("out.pdf"), drive.Relative("out.pdf")}) {
        SCOPED_TRACE(output);
        CTemporaryOutput temporary(output);
        ASSERT_TRUE(temporary.Create());
        EXPECT_EQ(FullPathName(temporary.Path()).rfind(dir.Path() + "\\", 0), 0u) << temporary.Path();
    }
}

}  // namespace
