/*
 * Builds two small UI objects in code: each function creates a named object under the given
 * parent, sizes it through a RectTransform, adds one graphic and returns that graphic rather than
 * the object.
 */
#include "framework/UiParts.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

engine::Image* MakePlainImage(engine::GameObject* parent, const std::string& name, engine::Vec2 pos,
                              engine::Vec2 size, engine::Color color) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->setAnchoredPosition(pos);
    rt->setSizeDelta(size);
    auto* img = go->AddComponent<engine::Image>();
    img->setColor(color);
    img->setRaycastTarget(false);
    return img;
}

engine::Text* MakeCentredText(engine::GameObject* parent, const std::string& name, const std::string& text,
                              int fontSize, engine::Vec2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    // Only the size is set, so the label stays where a new RectTransform puts it; a caller that
    // wants it elsewhere moves it afterwards.
    go->AddComponent<engine::RectTransform>()->setSizeDelta(size);
    auto* t = go->AddComponent<engine::Text>();
    t->setText(text);
    t->fontSize = fontSize;
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->setRaycastTarget(false);
    return t;
}
