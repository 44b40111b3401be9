/* Holds a named mutex in a process of its own, for tests of what another
 * process sees: makes the mutex (and with "own" takes it, as a bar does for
 * its turn), sets the ready event, waits for the release event (30 seconds
 * at most) and exits.
 *
 *   velsor_mutex_holder.exe <mutex name> <ready event name> <release event name> [own]
 */
#include <windows.h>

int main(int argc, char** argv)
{
    HANDLE mutex, ready, release;
    if (argc != 4 && !(argc == 5 && lstrcmpA(argv[4], "own") == 0))
        return 2;
    mutex = CreateMutexA(NULL, FALSE, argv[1]);
    ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[2]);
    release = OpenEventA(SYNCHRONIZE, FALSE, argv[3]);
    if (!mutex || !ready || !release)
        return 3;
    if (argc == 5 && WaitForSingleObject(mutex, 30000) != WAIT_OBJECT_0)
        return 5;
    SetEvent(ready);
    if (WaitForSingleObject(release, 30000) != WAIT_OBJECT_0)
        return 4;
    if (argc == 5)
        ReleaseMutex(mutex);
    return 0;
}
