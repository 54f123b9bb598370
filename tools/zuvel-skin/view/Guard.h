// The seam between the player's code and the tool. The player ends its
// process at a fatal guard, and shows a box and breaks at an assertion;
// while the tool judges a skin with that code, both come back to the tool as
// a PlayerFault, which it reports as an error.
//
// The player is built without exceptions or unwind tables, so nothing can be
// thrown through its frames: the guard jumps back (longjmp) to where the
// tool called in and throws from there. Whatever the abandoned frames held
// is left behind, not destroyed, so a guarded call is kept to a call into
// the player's code. The memory managers' locks are the exception: the
// guard lets go of those this thread holds before it jumps, since every
// later allocation waits on them. A manager asserts only where its state is
// whole, as the player's own run past the break in a debugger needs.
#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>

namespace zskin
{

class PlayerFault : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Hooks the fatal guard and the alerts for the rest of the process.
void InstallGuards();

void RunGuarded(void (*pfn)(void*), void* pContext);

// Runs f; a fatal guard or an assertion inside it throws PlayerFault.
template <class F> void Guarded(F&& f)
{
    using Fn = std::remove_reference_t<F>;
    RunGuarded([](void* p) { (*static_cast<Fn*>(p))(); }, &f);
}

} // namespace zskin
