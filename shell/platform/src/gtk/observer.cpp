/*
 * Keeps one process-wide observer in a function-local static; installing another destroys the
 * previous one, and null uninstalls it.
 */
#include "gtk/observer.hpp"

namespace platform::gtk {

namespace {
std::unique_ptr<Observer>& slot() {
    static std::unique_ptr<Observer> instance;
    return instance;
}
}  // namespace

void set_observer(std::unique_ptr<Observer> observer) { slot() = std::move(observer); }
Observer* observer() { return slot().get(); }

}  // namespace platform::gtk
