#include "framework/Messenger.h"

engine::MessageBus& Messenger::Bus() {
    // Never destroyed: tokens held by other statics may still remove themselves at exit.
    static engine::MessageBus* bus = new engine::MessageBus;
    return *bus;
}
