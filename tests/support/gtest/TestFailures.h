// Failures a piece of a test reports, taken away from the test so that the
// test can check them: for tests of the rules the support code holds tests
// to.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The text of each failure the body adds on this thread (without the
// "Failed" line and the trace), in order.
std::vector<std::string> FailuresOf(const std::function<void()>& body);
