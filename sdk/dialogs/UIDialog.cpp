/*
 * Translates between the dialog's four public states and the engine machine's phases. The machine
 * reads and writes its phase through state, so the two mappings must stay each other's inverse.
 */
#include "sdk/dialogs/UIDialog.h"

namespace KelvaraSDK {

engine::DialogMachine::Phase UIDialog::ToPhase(ReadyState st) {
    switch (st) {
        case READY:
            return engine::DialogMachine::READY;
        case WILL_CLOSE:
            return engine::DialogMachine::WILL_CLOSE;
        case HIDDEN:
            return engine::DialogMachine::HIDDEN;
        case IDLE:
            break;
    }
    // IDLE and a number outside the enum both end here.
    return engine::DialogMachine::IDLE;
}

void UIDialog::setPhase(Phase p) {
    // Without clip phases the machine only ever asks for these four.
    switch (p) {
        case engine::DialogMachine::READY:
            state = READY;
            break;
        case engine::DialogMachine::WILL_CLOSE:
            state = WILL_CLOSE;
            break;
        case engine::DialogMachine::HIDDEN:
            state = HIDDEN;
            break;
        default:
            state = IDLE;
            break;
    }
}

}  // namespace KelvaraSDK
