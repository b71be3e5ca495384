/*
 * Builds a controller in memory as JSON and attaches it to a new Animator, so tests need no asset
 * file.
 */
#pragma once
// An animator with the clips a test names, each lasting the given seconds.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/Animator.h"
#include "engine/GameObject.h"

inline engine::Animator* AddAnimator(engine::GameObject* go,
                                     std::initializer_list<std::pair<const char*, float>> clips) {
    nlohmann::json json;
    json["default"] = "Idle";
    // The default state names no clip, unless the caller lists one called "Idle", which then
    // replaces this entry.
    json["states"]["Idle"] = nlohmann::json::object();
    for (const auto& [name, length] : clips) {
        json["clips"][name] = {{"length", length}, {"tracks", nlohmann::json::array()}};
        json["states"][name] = {{"clip", name}};
    }
    auto* animator = go->AddComponent<engine::Animator>();
    animator->setController(engine::AnimatorController::FromJson(json, "test"));
    return animator;
}
