// The scripted browser run: a GoogleTest program whose one test prints its
// transcript as it goes. GoogleTest's own report is replaced by the
// failures alone and a closing line, so that the transcript reads whole.
#include <gtest/gtest.h>

#include <stdio.h>

namespace {

class FailurePrinter : public testing::EmptyTestEventListener {
public:
    void OnTestPartResult(const testing::TestPartResult& result) override
    {
        if (!result.failed())
            return;
        printf("!! FAILED at %s:%d\n%s\n", result.file_name() ? result.file_name() : "?", result.line_number(),
               result.summary());
        fflush(stdout);
    }
    void OnTestProgramEnd(const testing::UnitTest& unit) override
    {
        printf("\n== %s\n", unit.Passed() ? "The run passed" : "The run FAILED");
        fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
    delete listeners.Release(listeners.default_result_printer());
    listeners.Append(new FailurePrinter);
    return RUN_ALL_TESTS();
}
