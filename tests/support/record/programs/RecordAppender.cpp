// Appends lines to a record file from a process of its own, at the moment
// the test chooses, for tests of writers appending at once:
//   velsor_record_appender.exe <variable> <writer> <lines> <ready semaphore> <go event>
// releases the semaphore once, waits for the event (30 seconds at most),
// then appends the lines (RecordLinePayload.h) to the file the variable names.
#include <windows.h>

#include <stdlib.h>

#include "kit/UniqueHandle.h"
#include "record/RecordLinePayload.h"

int main(int argc, char** argv)
{
    if (argc != 6)
        return 2;
    const KernelHandle ready(OpenSemaphoreA(SEMAPHORE_MODIFY_STATE, FALSE, argv[4]));
    const KernelHandle go(OpenEventA(SYNCHRONIZE, FALSE, argv[5]));
    if (!ready || !go)
        return 3;
    ReleaseSemaphore(ready.Get(), 1, nullptr);
    if (WaitForSingleObject(go.Get(), 30000) != WAIT_OBJECT_0)
        return 4;
    const int lines = atoi(argv[3]);
    for (int line = 0; line < lines; ++line)
        AppendPayloadLine(argv[1], argv[2], line);
    return 0;
}
