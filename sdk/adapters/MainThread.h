#pragma once
// The ad networks call back on threads of their own; the facade hears its adapters only on the
// main thread. OnMainThread runs an answer at once when it comes on the main thread, else at
// the start of the next frame there (and wakes a resting loop).
#include <functional>
#include <memory>

namespace KelvaraSDK {

// Notes the calling thread as the main one; the adapters call it as they start.
void BindMainThread();
void OnMainThread(std::function<void()> fn);

// The same for an answer to one object, dropped when the object is gone by then.
template <class T, class Base>
void OnMainThread(std::weak_ptr<Base> weak, std::function<void(T&)> fn) {
    OnMainThread([weak = std::move(weak), fn = std::move(fn)] {
        if (auto self = weak.lock()) fn(static_cast<T&>(*self));
    });
}

}  // namespace KelvaraSDK
