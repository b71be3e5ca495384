#pragma once
// Runs one component hook so that an exception is logged with the object's name and
// the rest of the frame still runs.
#include <exception>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine::detail {

template <class F>
void GuardedHook(const Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("exception in ") + hook + " of " +
                   (c->gameObject() ? c->gameObject()->name() : "?") + ": " + e.what());
    }
}

}  // namespace engine::detail
