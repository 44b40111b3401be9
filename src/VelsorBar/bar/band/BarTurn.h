// One turn of a bar on the bars' named mutex, under which it reads what
// another bar or the updater may be replacing: the page it collects and,
// after a patch, the engine file. Nothing is told to the user while the turn
// is held, as every other bar waiting for its own would freeze until the box
// was answered: what the reading found wrong with the engine file is told
// once the turn is over.
#pragma once

#include <windows.h>

#include "controller/CollectionManager.h"
#include "kit/MutexTurn.h"

class BarTurn {
public:
    BarTurn(HANDLE mutex, CCollectionManager& controller) noexcept : m_turn(mutex), m_controller(controller) {}
    ~BarTurn()
    {
        m_turn.Release();
        m_controller.TellEngineFileProblems();
    }
    BarTurn(const BarTurn&) = delete;
    BarTurn& operator=(const BarTurn&) = delete;

private:
    MutexTurn m_turn;
    CCollectionManager& m_controller;
};
