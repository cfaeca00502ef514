#pragma once

#include <optional>
#include <utility>

namespace lv {

// An argument that the routine may write back into the caller's variable.
// A variable of exactly the parameter's type is written back; a literal or
// any other temporary is accepted and what is written into it is dropped.
// A variable of another type (or a const one) does not compile, so a
// write-back is never lost silently: copy it into the right type first.
template <class T>
class InOut {
public:
    // Implicit on purpose: callers pass their variables as they are.
    InOut(T& variable) : m_target(&variable) {}
    InOut(T&& value) : m_temporary(std::move(value)), m_target(&*m_temporary) {}
    template <class U>
    InOut(U&) = delete;

    InOut(const InOut&) = delete;
    InOut& operator=(const InOut&) = delete;

    T& get() const { return *m_target; }
    T& operator*() const { return *m_target; }
    T* operator->() const { return m_target; }

private:
    std::optional<T> m_temporary;
    T* m_target;
};

} // namespace lv
