/*
 * Collects the failure messages a callable reports, by intercepting this thread's test results.
 */
#include "gtest/TestFailures.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

std::vector<std::string> FailuresOf(const std::function<void()>& body)
{
    testing::TestPartResultArray results;
    {
        // The reporter is scoped so that interception ends before the results are read.
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        body();
    }
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i) {
        std::string message = results.GetTestPartResult(i).message();
        if (message.compare(0, 7, "Failed\n") == 0)
            message.erase(0, 7);
        // When there is no trace marker, find gives npos and the whole message is kept.
        messages.push_back(message.substr(0, message.find("\nGoogle Test trace:")));
    }
    return messages;
}
