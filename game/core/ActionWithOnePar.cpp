/*
 * Wraps one callback of six possible kinds, and the constructor used sets Type to say which. Each
 * invoke method acts only on the kinds it serves and does nothing for the others, so the caller
 * must pick the method that fits; a default-built object has Type 0 and ignores them all.
 */
#include "game/core/ActionWithOnePar.hpp"

#include <utility>

namespace game {

ActionWithOnePar::ActionWithOnePar(std::function<void(const std::string&)> vaction, std::string value)
    : message(std::move(value)), actionString(std::move(vaction)), Type(1) {}
ActionWithOnePar::ActionWithOnePar(std::function<void(int)> vaction, int value)
    : parInt(value), actionInt(std::move(vaction)), Type(2) {}
ActionWithOnePar::ActionWithOnePar(std::function<void(float)> vaction, float value)
    : parFloat(value), actionFloat(std::move(vaction)), Type(3) {}
// The float carries no value; it only sets this overload apart.
ActionWithOnePar::ActionWithOnePar(ActionFloatPar vaction, float) : actionF(std::move(vaction)), Type(4) {}
ActionWithOnePar::ActionWithOnePar(ActionIntPar vaction) : actionI(std::move(vaction)), Type(5) {}
ActionWithOnePar::ActionWithOnePar(ActionStringPar vaction) : actionS(std::move(vaction)), Type(6) {}

void ActionWithOnePar::Invoke() const {
    // The callable is tested as well as the kind, because calling an empty std::function throws.
    if (Type == 1 && actionString)
        actionString(message);
    else if (Type == 2 && actionInt)
        actionInt(parInt);
    else if (Type == 3 && actionFloat)
        actionFloat(parFloat);
}

void ActionWithOnePar::InvokeI(int par) const {
    if (Type == 5 && actionI) actionI(par);
}

void ActionWithOnePar::InvokeF(float par) const {
    if (Type == 4 && actionF) actionF(par, 0);
}

void ActionWithOnePar::InvokeS(const std::string& par) const {
    if (Type == 6 && actionS) actionS(par);
}

}  // namespace game
